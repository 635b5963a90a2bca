// What a layer painter readies beside a display-list build maps the pages of the window's own surface but
// leaves the picture the window shows as it was.
#include "viewer/core/khbv_canvas_draw.h"

#include "graphics/kgr_canvas.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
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
