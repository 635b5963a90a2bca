// The banded full redraw gives the window's own picture byte for byte: the demo board as the viewer core
// builds it (tracks, pads, texts in the demo stroke font, the ground pour with its clearances) drawn whole and zoomed so that figures
// straddle the bands' edges, in several band counts and after the edges have moved, against the window's
// DrawAll on one thread; and the viewer's layer drawing (colours, fills, nets, clearances) in bands against
// the same drawing on the window alone, nets in a colour the device refuses among them; with plane colours
// in the table too, drawn in the planes as well.
#include "demo/tests/demo_board_view.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// The demo board opened by the viewer core into its display list, and a window of its own for each way
// of drawing it.
class BandedRedraw : public DemoBoardViewTest<kWidth, kHeight> {
protected:
    void SetUp() override
    {
        DemoBoardViewTest::SetUp();
        if (HasFatalFailure())
            return;
        extent_ = view_->ViewBox();
        list_ = view_->GraphicsContext().DisplayList();
    }

    // The frame of a window showing `world` after `drawings` one after the other (none: the whole list in
    // one colour), drawn on the window alone (bands 0) or in up to `bands` bands, three times over (the
    // band edges move after each redraw).
    std::vector<std::uint32_t> Picture(const KgeoBox& world, int bands, int* used = nullptr, bool clipped = false,
                                       std::vector<KgrBandedRedraw::Drawing> drawings = {})
    {
        KgrHeadlessCanvas canvas(kWidth, kHeight);
        KgrXWindow window(&canvas);
        view_->GraphicsContext().AddDevice(&window);
        window.Resize(0, 0, kHeight, kWidth);
        window.SetWorldBox(world);
        window.DisallowBackingStore(printing_ ? 1 : 0);
        if (clipped)
            window.SetClipBox(100, 50, 300, 200);   // across several bands' edges
        if (bands == 0) {
            for (const auto& drawing : drawings) {
                window.BeginBatch();
                drawing(window);
                window.EndBatch();
            }
            if (drawings.empty()) {
                window.BeginBatch();
                window.ClearAll();
                list_->DrawAll(&window);
                window.EndBatch();
            }
        } else {
            KgrBandedRedraw banded(window, bands);
            for (int i = 0; i < 3; ++i) {
                for (const auto& drawing : drawings) {
                    const int n = banded.Draw(drawing);
                    if (used != nullptr)
                        *used = n;
                }
                if (drawings.empty()) {
                    const int n = banded.Draw(*list_);
                    if (used != nullptr)
                        *used = n;
                }
            }
        }
        view_->GraphicsContext().RemoveDevice(&window);
        const GdiSurface& s = *canvas.Surface();
        return std::vector<std::uint32_t>(s.Row32(0), s.Row32(0) + std::size_t{kWidth} * kHeight);
    }

    // The viewer's drawing of its display layers.
    KgrBandedRedraw::Drawing Layers()
    {
        KhbvDisplayDB& database = view_->DisplayDatabase();
        return [&database](KgrDevice& device) { KhbvDrawDisplayLayers(device, database, {}); };
    }

    KgeoBox Zoomed(int factor, int towardsX, int towardsY) const
    {
        const std::int64_t w = (std::int64_t{extent_.x2} - extent_.x1) / factor, h = (std::int64_t{extent_.y2} - extent_.y1) / factor;
        const std::int64_t x = extent_.x1 + (std::int64_t{extent_.x2} - extent_.x1 - w) * towardsX / 4;
        const std::int64_t y = extent_.y1 + (std::int64_t{extent_.y2} - extent_.y1 - h) * towardsY / 4;
        return KgeoBox(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(x + w),
                       static_cast<std::int32_t>(y + h));
    }

    bool printing_ = false;   // backing store disallowed: planes drawn straight into the frame
    KgeoBox extent_;
    KgrDisplayList* list_ = nullptr;
};

TEST_F(BandedRedraw, EqualsTheWindowsOwnPictureByteForByte)
{
    const struct {
        const char* view;
        KgeoBox world;
        bool clipped;
        bool layers;
    } views[] = {{"whole board", extent_, false, false},
                 {"zoomed 3x, lower left", Zoomed(3, 1, 1), false, false},
                 {"zoomed 6x, middle", Zoomed(6, 2, 2), false, false},
                 {"whole board, clip box", extent_, true, false},
                 {"layers, whole board", extent_, false, true},
                 {"layers, zoomed 6x, middle", Zoomed(6, 2, 2), false, true},
                 {"layers, whole board, clip box", extent_, true, true}};
    for (const auto& v : views) {
        const std::vector<KgrBandedRedraw::Drawing> drawings =
            v.layers ? std::vector<KgrBandedRedraw::Drawing>{Layers()} : std::vector<KgrBandedRedraw::Drawing>{};
        const std::vector<std::uint32_t> alone = Picture(v.world, 0, nullptr, v.clipped, drawings);
        ASSERT_NE(std::count(alone.begin(), alone.end(), 0u), static_cast<std::ptrdiff_t>(alone.size())) << v.view;
        for (int bands : {2, 3, 7, 12}) {
            int used = 0;
            EXPECT_TRUE(Picture(v.world, bands, &used, v.clipped, drawings) == alone) << v.view << ", " << bands << " bands";
            EXPECT_EQ(used, bands) << v.view;
        }
    }
}

// A net shown in a colour the device refuses is drawn in the colour set before it, by the pass before it
// in the drawing's order, whether that pass reaches a band or not: every band, and the window alone whole
// or zoomed, paints it alike (nets in colours of the table between them, so that the colour before each
// refused one changes from net to net).
TEST_F(BandedRedraw, NetInARefusedColourTakesTheColourSetBeforeItInEveryBand)
{
    const KgrXWinColor& table = *view_->GraphicsContext().ColorTable();
    const int refused = table.Total() + table.PlaneCount();
    KhbvDispNetMgr& nets = view_->DisplayDatabase().DisplayNets();
    ASSERT_GT(nets.Count(), 3);
    for (int i = 0; i < nets.Count(); ++i) {
        nets.At(i)->SetVisible(1);
        nets.At(i)->SetColour(i % 2 == 0 ? refused : 2 + i % (table.Total() - 2));
    }
    const std::vector<KgrBandedRedraw::Drawing> layers{Layers()};
    for (const KgeoBox& world : {extent_, Zoomed(3, 1, 1)}) {
        const std::vector<std::uint32_t> alone = Picture(world, 0, nullptr, false, layers);
        for (int bands : {3, 7})
            EXPECT_TRUE(Picture(world, bands, nullptr, false, layers) == alone) << bands << " bands";
    }
}

// With plane colours the window draws through its buffers: the bands draw the base colours into the
// composite bitmap and the window the planes (marks in both planes over the layers, a plane cleared in
// part, a plane erased through its raw colour), then a redraw of the layers alone clears the planes.
TEST_F(BandedRedraw, WindowWithPlaneColoursEqualsItsOwnPicture)
{
    KgrContext& context = view_->GraphicsContext();
    KgrXWinColor* board = context.ColorTable();
    KgrXWinColor planes("board", board->Count() + 2, 2);
    for (int i = 0; i < planes.Count(); ++i)
        planes.SetColorRGB(i, (i * 37 % 256) * 257, (i * 91 % 256) * 257, (i * 53 % 256) * 257);
    context.SetColorTable(&planes);
    const int first = planes.FirstPlaneIndex();
    const auto at = [](int x, int y) { return KgeoPoint{kWidth * x / 10, kHeight * y / 10}; };   // in tenths of the window
    const KgrBandedRedraw::Drawing layers = Layers();
    const KgrBandedRedraw::Drawing marks = [&](KgrDevice& device) {
        layers(device);
        device.SetFillPattern(1);
        device.SetColor(first);
        device.FillRectangle(KgeoBox(at(1, 1), at(4, 8)).Rep());
        device.SetColor(first + 1);
        device.FillCircle(KgeoCircle(at(5, 5), kHeight / 4));
        device.DrawLine(at(0, 0), at(10, 10));
        device.ClearPlaneBox(KgeoBox(at(2, 2), at(3, 7)).Rep(), 0);
        device.SetColor(3);      // a base colour again, over the planes' area
        device.FillRectangle(KgeoBox(at(3, 4), at(7, 6)).Rep());
        device.SetRawColor(1);   // erases plane 2; the window is left in a plane's colour for the next drawing
        device.FillRectangle(KgeoBox(at(5, 2), at(6, 8)).Rep());
    };
    const struct {
        const char* drawing;
        std::vector<KgrBandedRedraw::Drawing> drawings;
    } cases[] = {{"whole list", {}},
                 {"layers", {layers}},
                 {"marks in planes", {marks}},
                 {"marks, then the layers alone", {marks, layers}}};
    for (const auto& c : cases) {
        const std::vector<std::uint32_t> alone = Picture(extent_, 0, nullptr, false, c.drawings);
        for (int bands : {3, 7}) {
            int used = 0;
            EXPECT_TRUE(Picture(extent_, bands, &used, false, c.drawings) == alone) << c.drawing << ", " << bands;
            EXPECT_EQ(used, bands) << c.drawing;
        }
    }
    // The marks in their plane colours are there at all (the pictures above do not lose them alike).
    const std::vector<std::uint32_t> marked = Picture(extent_, 3, nullptr, false, {marks});
    const std::uint32_t plane1 = planes.GetColor(first) & 0xFFFFFF, plane2 = planes.GetColor(first + 1) & 0xFFFFFF;
    EXPECT_GT(std::count_if(marked.begin(), marked.end(), [&](std::uint32_t p) { return (p & 0xFFFFFF) == plane1; }), 1000);
    EXPECT_GT(std::count_if(marked.begin(), marked.end(), [&](std::uint32_t p) { return (p & 0xFFFFFF) == plane2; }), 1000);

    // Printing: planes go straight into the frame among the base colours, so the window draws alone.
    printing_ = true;
    int used = 0;
    EXPECT_TRUE(Picture(extent_, 4, &used, false, {marks}) == Picture(extent_, 0, nullptr, false, {marks}));
    EXPECT_EQ(used, 1);
    context.SetColorTable(board);
}

}  // namespace
