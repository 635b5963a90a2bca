// The banded full redraw gives the window's own picture byte for byte: the demo board (tracks, pads,
// texts in the demo stroke font, the ground pour with its window) drawn whole and zoomed so that figures
// straddle the bands' edges, in several band counts and after the edges have moved, against the window's
// DrawAll on one thread.
#include "demo/board_display.h"
#include "demo/board_picture.h"
#include "demo/demo_designs.h"
#include "geometry/kgeo_box.h"
#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_xwindow.h"
#include "testing/font_maker.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 400;

// The demo board in a display list, and a window of its own for each way of drawing it.
class BandedRedraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        font_maker::ProvideDemoFonts(fonts_.Path());
        const std::string board = dir_.File(kDemoBoardFile);
        std::filesystem::copy_file(std::string("../designs/") + kDemoBoardFile, board);
        table_.SetColorRGB(0, 0, 0, 0);
        for (int i = 0; i < kBoardPaletteSize; ++i)
            table_.SetColorRGB(1 + i, kBoardPalette[i][0] * 257, kBoardPalette[i][1] * 257, kBoardPalette[i][2] * 257);
        context_.SetColorTable(&table_);
        KgrDisplayList probe(&context_, 3);
        BoardDisplayBuilder measure(probe, kBoardPaletteSize);
        std::string error;
        ASSERT_TRUE(measure.BuildFile(board, BoardDesignClasses(), &error)) << error;
        extent_ = KgeoBox(measure.Result().extent);
        context_.SetViewBox(extent_);
        list_ = context_.CreateDisplayList(3, nullptr);
        BoardDisplayBuilder builder(*list_, kBoardPaletteSize);
        ASSERT_TRUE(builder.BuildFile(board, BoardDesignClasses(), &error)) << error;
    }

    // The frame of a window showing `world`, drawn by DrawAll (bands 0) or in up to `bands` bands, three
    // times over (the band edges move after each redraw).
    std::vector<std::uint32_t> Picture(const KgeoBox& world, int bands, int* used = nullptr, bool clipped = false)
    {
        KgrHeadlessCanvas canvas(kWidth, kHeight);
        KgrXWindow window(&canvas);
        context_.AddDevice(&window);
        window.Resize(0, 0, kHeight, kWidth);
        window.SetWorldBox(world);
        if (clipped)
            window.SetClipBox(100, 50, 300, 200);   // across several bands' edges
        if (bands == 0) {
            window.BeginBatch();
            window.ClearAll();
            list_->DrawAll(&window);
            window.EndBatch();
        } else {
            KgrBandedRedraw banded(window, bands);
            for (int i = 0; i < 3; ++i) {
                const int n = banded.Draw(*list_);
                if (used != nullptr)
                    *used = n;
            }
        }
        context_.RemoveDevice(&window);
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

    TstTempDir dir_, fonts_;
    KgrContext context_;
    KgrXWinColor table_{"board", 1 + kBoardPaletteSize, 0};
    KgeoBox extent_;
    KgrDisplayList* list_ = nullptr;
};

TEST_F(BandedRedraw, EqualsTheWindowsOwnPictureByteForByte)
{
    const struct {
        const char* view;
        KgeoBox world;
        bool clipped;
    } views[] = {{"whole board", extent_, false},
                 {"zoomed 3x, lower left", Zoomed(3, 1, 1), false},
                 {"zoomed 6x, middle", Zoomed(6, 2, 2), false},
                 {"whole board, clip box", extent_, true}};
    for (const auto& v : views) {
        const std::vector<std::uint32_t> alone = Picture(v.world, 0, nullptr, v.clipped);
        ASSERT_NE(std::count(alone.begin(), alone.end(), 0u), static_cast<std::ptrdiff_t>(alone.size())) << v.view;
        for (int bands : {2, 3, 7, 12}) {
            int used = 0;
            EXPECT_TRUE(Picture(v.world, bands, &used, v.clipped) == alone) << v.view << ", " << bands << " bands";
            EXPECT_EQ(used, bands) << v.view;
        }
    }
}

TEST_F(BandedRedraw, WindowWithPlaneColoursDrawsAlone)
{
    KgrXWinColor planes("board", 1 + kBoardPaletteSize, 2);
    planes.SetColorRGB(0, 0, 0, 0);
    for (int i = 0; i < kBoardPaletteSize; ++i)
        planes.SetColorRGB(1 + i, kBoardPalette[i][0] * 257, kBoardPalette[i][1] * 257, kBoardPalette[i][2] * 257);
    context_.SetColorTable(&planes);
    int used = 0;
    const std::vector<std::uint32_t> banded = Picture(extent_, 4, &used);
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(banded == Picture(extent_, 0));
    context_.SetColorTable(&table_);
}

}  // namespace
