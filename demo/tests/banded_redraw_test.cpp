// The banded full redraw gives the window's own picture byte for byte: the demo board as the viewer core
// builds it (tracks, pads, texts in the demo stroke font, the ground pour with its clearances) drawn whole and zoomed so that figures
// straddle the bands' edges, in several band counts and after the edges have moved, against the window's
// DrawAll on one thread; and the viewer's layer drawing (colours, fills, nets, clearances) in bands against
// the same drawing on the window alone.
#include "demo/demo_designs.h"
#include "foundation/k_config.h"
#include "geometry/kgeo_box.h"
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
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// The demo board opened by the viewer core into its display list, and a window of its own for each way
// of drawing it.
class BandedRedraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("KFONT_PATH");   // the resource directory's fonts, whatever another test pointed at
        KResetConfigVarCache();
        const std::string board = dir_.File(kDemoBoardFile);
        std::filesystem::copy_file(std::string("../designs/") + kDemoBoardFile, board);
        view_ = std::make_unique<KhbvPictureView>(kWidth, kHeight);
        ASSERT_TRUE(view_->Open(board.c_str())) << view_->ErrorText();
        ASSERT_TRUE(view_->Draw());   // builds the display lists
        extent_ = view_->ViewBox();
        list_ = view_->GraphicsContext().DisplayList();
    }

    // The frame of a window showing `world`, drawn by DrawAll (bands 0) or in up to `bands` bands, three
    // times over (the band edges move after each redraw); with `layers`, drawn as the viewer draws its display
    // layers instead of the whole list in one colour.
    std::vector<std::uint32_t> Picture(const KgeoBox& world, int bands, int* used = nullptr, bool clipped = false,
                                       bool layers = false)
    {
        KhbvDisplayDB& database = view_->DisplayDatabase();
        const auto drawLayers = [&database](KgrDevice& device) { KhbvDrawDisplayLayers(device, database, {}); };
        KgrHeadlessCanvas canvas(kWidth, kHeight);
        KgrXWindow window(&canvas);
        view_->GraphicsContext().AddDevice(&window);
        window.Resize(0, 0, kHeight, kWidth);
        window.SetWorldBox(world);
        if (clipped)
            window.SetClipBox(100, 50, 300, 200);   // across several bands' edges
        if (bands == 0) {
            window.BeginBatch();
            window.ClearAll();
            if (layers)
                drawLayers(window);
            else
                list_->DrawAll(&window);
            window.EndBatch();
        } else {
            KgrBandedRedraw banded(window, bands);
            for (int i = 0; i < 3; ++i) {
                const int n = layers ? banded.Draw(drawLayers) : banded.Draw(*list_);
                if (used != nullptr)
                    *used = n;
            }
        }
        view_->GraphicsContext().RemoveDevice(&window);
        const GdiSurface& s = *canvas.Surface();
        return std::vector<std::uint32_t>(s.Row32(0), s.Row32(0) + std::size_t{kWidth} * kHeight);
    }

    KgeoBox Zoomed(int factor, int towardsX, int towardsY) const
    {
        const std::int64_t w = (std::int64_t{extent_.x2} - extent_.x1) / factor, h = (std::int64_t{extent_.y2} - extent_.y1) / factor;
        const std::int64_t x = extent_.x1 + (std::int64_t{extent_.x2} - extent_.x1 - w) * towardsX / 4;
        const std::int64_t y = extent_.y1 + (std::int64_t{extent_.y2} - extent_.y1 - h) * towardsY / 4;
        return KgeoBox(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), static_cast<std::int32_t>(x + w),
                       static_cast<std::int32_t>(y + h));
    }

    TstTempDir dir_;
    std::unique_ptr<KhbvPictureView> view_;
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
        const std::vector<std::uint32_t> alone = Picture(v.world, 0, nullptr, v.clipped, v.layers);
        ASSERT_NE(std::count(alone.begin(), alone.end(), 0u), static_cast<std::ptrdiff_t>(alone.size())) << v.view;
        for (int bands : {2, 3, 7, 12}) {
            int used = 0;
            EXPECT_TRUE(Picture(v.world, bands, &used, v.clipped, v.layers) == alone) << v.view << ", " << bands << " bands";
            EXPECT_EQ(used, bands) << v.view;
        }
    }
}

TEST_F(BandedRedraw, WindowWithPlaneColoursDrawsAlone)
{
    KgrContext& context = view_->GraphicsContext();
    KgrXWinColor* board = context.ColorTable();
    KgrXWinColor planes("board", board->Count() + 2, 2);
    for (int i = 0; i < planes.Count(); ++i)
        planes.SetColorRGB(i, (i * 37 % 256) * 257, (i * 91 % 256) * 257, (i * 53 % 256) * 257);
    context.SetColorTable(&planes);
    int used = 0;
    const std::vector<std::uint32_t> banded = Picture(extent_, 4, &used);
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(banded == Picture(extent_, 0));
    context.SetColorTable(board);
}

}  // namespace
