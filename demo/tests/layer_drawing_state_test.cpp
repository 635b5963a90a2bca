// The device state the viewer's layer drawing leaves behind: the colour and fill of the last pass it
// drew, the clearance outline of the last net on the last shown layer, whether that layer holds figures of
// the net or not (what is drawn over the layers afterwards starts from it).
#include "demo/tests/demo_board_view.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kHollow = 0;

class LayerDrawingState : public DemoBoardViewTest<kWidth, kHeight> {
protected:
    // Shows the built display layer alone whose records hold (or lack) the last net; null when none does.
    KhbvDispLayer* ShowOnlyALayerThat(bool holdsLastNet)
    {
        KhbvDisplayDB& database = view_->DisplayDatabase();
        const KgrDisplayList& list = *view_->GraphicsContext().DisplayList();
        const KhbvDispNet& last = *LastNet();
        KhbvDispLayerList& layers = database.LayerListA();
        KhbvDispLayer* chosen = nullptr;
        for (int i = 0; i < layers.Count() && chosen == nullptr; ++i) {
            KhbvDispLayer* layer = layers.At(i);
            const KgrDisplayNode* node = layer->Key() > 0 ? list.FindNode1(layer->Key()) : nullptr;
            if (node != nullptr && (list.FindChild(node, 1, last.Key()) != nullptr) == holdsLastNet)
                chosen = layer;
        }
        for (int i = 0; i < layers.Count(); ++i)
            layers.At(i)->SetVisible(layers.At(i) == chosen ? 1 : 0);
        return chosen;
    }

    KhbvDispNet* LastNet()
    {
        KhbvDispNetMgr& nets = view_->DisplayDatabase().DisplayNets();
        return nets.Count() > 0 ? nets.At(nets.Count() - 1) : nullptr;
    }

    // The window's colour and fill after the layers are drawn on it.
    std::pair<int, int> StateAfterDrawing()
    {
        KgrHeadlessCanvas canvas(kWidth, kHeight);
        KgrXWindow window(&canvas);
        view_->GraphicsContext().AddDevice(&window);
        window.Resize(0, 0, kHeight, kWidth);
        window.SetWorldBox(view_->ViewBox());
        window.BeginBatch();
        KhbvDrawDisplayLayers(window, view_->DisplayDatabase(), {});
        window.EndBatch();
        const std::pair<int, int> state{window.Color(), window.FillPattern()};
        view_->GraphicsContext().RemoveDevice(&window);
        return state;
    }
};

TEST_F(LayerDrawingState, LastNetsClearanceOutlineSetsTheColourWhetherTheLayerHoldsTheNetOrNot)
{
    ASSERT_NE(LastNet(), nullptr);
    for (const bool holds : {false, true}) {
        SCOPED_TRACE(holds ? "the layer holds the last net" : "the layer lacks the last net");
        KhbvDispLayer* layer = ShowOnlyALayerThat(holds);
        ASSERT_NE(layer, nullptr);
        layer->SetColour(3);
        layer->SetMode(1);   // filled: a fill other than the outline's
        KhbvDispNet& net = *LastNet();
        net.SetVisible(1);
        net.SetColour(5);
        EXPECT_EQ(StateAfterDrawing(), std::make_pair(5, kHollow));
        net.SetVisible(0);   // a net not shown in its own colour takes the layer's
        EXPECT_EQ(StateAfterDrawing(), std::make_pair(3, kHollow));
    }
}

}  // namespace
