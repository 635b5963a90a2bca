// The kind the board reader gives a padstack instance's pad: 12 (an edited pad) on a layer where the
// instance keeps its own shapes, 11 elsewhere. A board with two edited instances, one with its own pad on
// the conductive layer it lies on, one (a pin of the hole layer, drawn on every layer it has pads on) with
// its own shapes for its optional pad on the top solder resist, is read alone and through a panel that
// places it twice: each placement shows each edited pad as one, whatever database holds its layers.
#include "demo/demo_designs.h"
#include "demo/demo_stack.h"
#include "demo/tests/demo_read_host.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/primitive_builder.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pcb_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int kLayers = 4;

// The first padstack instance of the wiring layers, given its own pad on the conductive layer whose group
// holds it (the layer it is read on); the display name of that layer ("WIR1" for the first), else "".
std::string EditFirstInstance(const TstBoardLayout& board)
{
    for (std::size_t k = 0; k < board.layers.size(); ++k) {
        KlayPrimOwnerIter it(board.layers[k]);
        for (KlayLayoutPrim* prim = it.First(); prim != nullptr; prim = it.Next()) {
            auto* instance = dynamic_cast<KlayPadstkInst*>(prim);
            if (instance == nullptr || instance->FirstLayer() != 0)
                continue;
            KgeoPoint at;
            instance->ReferencePoint(&at);
            instance->SetListCounts(static_cast<std::uint16_t>(kLayers), 0);
            instance->EnsureLayerList(static_cast<std::int32_t>(k))->AddCircle(KgeoCircle(at, 70000));
            return "WIR" + std::to_string(k + 1);
        }
    }
    return "";
}

// A pin on the hole layer at (1, 1) mm, its padstack given an optional pad on the top solder resist, for
// which it keeps its own shapes; beside it at (2, 1) mm a plain pin of that padstack, whose resist pad is the
// padstack's and so no edited pad.
bool AddPinWithEditedResistPad(const TstBoardLayout& board, const DemoStack& stack)
{
    KlayPrimOwnerIter it(board.layers.back());
    KlayPadstkInst* model = nullptr;
    for (KlayLayoutPrim* prim = it.First(); prim != nullptr && model == nullptr; prim = it.Next())
        model = dynamic_cast<KlayPadstkInst*>(prim);
    KlayPadstk* padstack = model != nullptr ? model->Padstack() : nullptr;
    if (padstack == nullptr || padstack->AddOptPad(stack.resistTop->GetNumber(), 2) == nullptr)
        return false;
    const KgeoPoint at{100000, 100000};
    auto* pin = board.layout->Add<KlayPadstkInst>(stack.HoleGroup(), padstack, at, 0.0, std::uint16_t(0),
                                                  std::uint16_t(kLayers - 1));
    pin->SetListCounts(0, static_cast<std::uint16_t>(padstack->OptPadCount()));
    pin->EnsureOptPadList(padstack->OptPadCount() - 1)->AddCircle(KgeoCircle(at, 80000));
    board.layout->Add<KlayPadstkInst>(stack.HoleGroup(), padstack, KgeoPoint{200000, 100000}, 0.0, std::uint16_t(0),
                                      std::uint16_t(kLayers - 1));
    return true;
}

// The board, and the display layer of its edited pad ("" when it could not be written).
std::string WriteBoardWithEditedPad(const std::string& path, PkClassTable* classes)
{
    TstBoardPlan plan;
    plan.seed = 7;
    plan.primitives = 60;
    plan.layers = kLayers;
    plan.logicalBoard = true;
    std::string edited;
    plan.finish = [&edited](LayoutDbBuilder& builder, TstBoardLayout& board) {
        edited = EditFirstInstance(board);
        const DemoStack stack = DemoAddStack(builder, board.layers);
        if (!AddPinWithEditedResistPad(board, stack))
            edited = "";
        TstParamPlan parameters;
        parameters.adjustLayTools = [](TstLayToolsImage& tools) { DemoLayerDisplay(tools, kLayers); };
        TstAddDemoParamRoot(builder.Base(), parameters);
    };
    return TstGenerateBoard(path, classes, plan) ? edited : "";
}

// The primitives of each display layer read as pads of a kind (edited or plain); empty when the design
// does not open.
std::map<std::string, int> PadsByLayer(const std::string& file, std::int32_t mode, std::int32_t kind)
{
    std::map<std::string, int> pads;
    DemoReadDesign<KhbvPcbRead>(file, mode, [&](KhbvPcbRead&, DemoReadHost& host, bool) {
        for (KChainIterator l(host.DisplayDatabase().Layers()); l.Current() != nullptr; l.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
            for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
                const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
                if (noun->Kind() == kind)
                    pads[layer->Name() != nullptr ? layer->Name() : ""] += noun->Prims().Count();
            }
        }
    });
    return pads;
}

}  // namespace

TEST(ReaderEditedPads, AnInstancesOwnPadIsAnEditedPadOnTheBoardAndInEachPanelPlacement)
{
    TstTempDir dir;
    std::string layer;
    {
        KhbvSchemaScope scope;
        PkClassTable* classes = scope.AcquireClassTable();
        layer = WriteBoardWithEditedPad(dir.File("edited.pcb"), classes);
        ASSERT_NE(layer, "");
        ASSERT_TRUE(DemoWritePanelOf(dir.File("edited.pnl"), classes, {{"A", "edited.pcb"}, {"B", "edited.pcb"}}));
    }
    EXPECT_EQ(PadsByLayer(dir.File("edited.pcb"), 2, KhbvKindPadInst),
              (std::map<std::string, int>{{layer, 1}, {"RESIST-TOP", 1}}));
    EXPECT_EQ(PadsByLayer(dir.File("edited.pnl"), 4, KhbvKindPadInst),
              (std::map<std::string, int>{{layer, 2}, {"RESIST-TOP", 2}}));
    // The plain pin's resist pad stays a pad reference, in each placement too.
    EXPECT_EQ(PadsByLayer(dir.File("edited.pcb"), 2, KhbvKindPadRef)["RESIST-TOP"], 1);
    EXPECT_EQ(PadsByLayer(dir.File("edited.pnl"), 4, KhbvKindPadRef)["RESIST-TOP"], 2);
}
