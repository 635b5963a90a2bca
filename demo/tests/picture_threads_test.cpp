// A generated board drawn by the viewer core in bands on several threads gives the picture of one thread
// byte for byte: every display layer and every net in a colour of its own, plain, mirrored and in reverse
// layer order; a small board, and one with nets enough that the drawing's look-ups run on the threads,
// each layer's nets split among several tasks.
#include "demo/demo_large_board.h"
#include "graphics/kgr_canvas.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

std::vector<std::uint32_t> Pixels(KhbvPictureView& view)
{
    const GdiSurface& s = *view.Canvas().Surface();
    return std::vector<std::uint32_t>(s.Row32(0), s.Row32(0) + std::size_t{kWidth} * kHeight);
}

class PictureThreads : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(PictureThreads, GeneratedBoardInBandsEqualsOneThread)
{
    TstTempDir dir;
    KhbvSchemaScope scope;
    const std::string path = dir.File("generated.pcb");
    ASSERT_TRUE(DemoWriteLargeBoard(path, scope.AcquireClassTable(), GetParam(), 8));
    KhbvPictureView view(kWidth, kHeight);
    ASSERT_EQ(view.Open(path.c_str()), 1) << view.ErrorText();
    KhbvDisplayDB& database = view.DisplayDatabase();
    for (int i = 0; i < database.LayerListA().Count(); ++i)
        database.LayerListA().At(i)->SetVisible(1);
    KhbvDispNetMgr& nets = database.DisplayNets();
    ASSERT_GT(nets.Count(), 10);
    if (GetParam() > 3000) {
        ASSERT_GT(nets.Count(), 2048) << "a layer's nets in one look-up task";
    }
    for (int i = 0; i < nets.Count(); ++i) {
        nets.At(i)->SetVisible(1);
        nets.At(i)->SetColour(2 + i % 9);
    }
    const struct {
        const char* view;
        int flipX, flipY, reverse;
    } views[] = {{"plain", 0, 0, 0}, {"mirrored", 1, 1, 0}, {"reverse order", 0, 0, 1}};
    for (const auto& v : views) {
        view.SetViewFlags(v.flipX, v.flipY, v.reverse);
        view.SetDrawingThreads(1);
        ASSERT_EQ(view.Draw(), 1);
        const std::vector<std::uint32_t> alone = Pixels(view);
        const auto background = std::count(alone.begin(), alone.end(), alone.front());
        EXPECT_GT(static_cast<std::ptrdiff_t>(alone.size()) - background, 10000) << v.view;
        view.SetDrawingThreads(5);
        for (int redraw = 0; redraw < 2; ++redraw) {   // the second after the bands' edges moved
            ASSERT_EQ(view.Draw(), 1);
            EXPECT_EQ(view.LastDrawingBands(), 5) << v.view;
            EXPECT_TRUE(Pixels(view) == alone) << v.view << ", redraw " << redraw;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, PictureThreads, ::testing::Values(3000, 100000));

}  // namespace
