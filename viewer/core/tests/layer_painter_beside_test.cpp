// What a layer painter readies beside a display-list build maps the pages of the window's own surface but
// leaves the picture the window shows as it was.
#include "viewer/core/khbv_canvas_draw.h"

#include "graphics/kgr_canvas.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_surface.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <vector>

TEST(LayerPainterBesideBuild, LeavesTheWindowsPictureAsItWas)
{
    // Megabytes of pixels, so that the surface is memory mapped for it alone (where wrong advice would
    // hand back zeroed pages), with rows that are not whole pages.
    KgrHeadlessCanvas canvas(1001, 777);
    GdiSurface& screen = *canvas.Surface();
    for (int y = 0; y < screen.Height(); ++y) {
        for (int x = 0; x < screen.Width(); ++x)
            screen.Row32(y)[x] = (static_cast<std::uint32_t>(x) * 31 + static_cast<std::uint32_t>(y) * 977) & 0xFFFFFF;
    }
    const std::size_t pixels = static_cast<std::size_t>(screen.Width()) * static_cast<std::size_t>(screen.Height());
    const std::vector<std::uint32_t> before(screen.Row32(0), screen.Row32(0) + pixels);

    KgrXWindow window(&canvas);
    const KhbvLayerPainter painter(4);
    const std::function<void()> beside = painter.BesideBuild(window);
    ASSERT_TRUE(beside);
    beside();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), screen.Row32(0)));
}

// A fresh surface of mapped pixels has none of its pages yet; after the work beside the build every page
// of its pixels is there.
TEST(LayerPainterBesideBuild, MapsEveryPageOfAFreshSurface)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const bool known = madvise(probe, page, MADV_POPULATE_WRITE) == 0 || errno != EINVAL;
    munmap(probe, page);
    if (!known)
        GTEST_SKIP() << "the system does not know the advice to map pages";

    KgrHeadlessCanvas canvas(1001, 777);
    GdiSurface& screen = *canvas.Surface();
    KgrXWindow window(&canvas);
    const KhbvLayerPainter painter(4);
    const std::function<void()> beside = painter.BesideBuild(window);
    ASSERT_TRUE(beside);
    beside();
    const std::size_t bytes =
        static_cast<std::size_t>(screen.Width()) * static_cast<std::size_t>(screen.Height()) * sizeof(std::uint32_t);
    std::vector<unsigned char> resident((bytes + page - 1) / page);
    ASSERT_EQ(mincore(screen.Row32(0), bytes, resident.data()), 0);
    EXPECT_TRUE(std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
}
