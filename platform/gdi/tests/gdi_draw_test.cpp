// Pixel rules of the raster engine's drawing calls on 16 x 16 surfaces, as ASCII art.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/tests/gdi_test_art.h"

namespace {

constexpr GdiColor kRed = GdiRgb(255, 0, 0);
constexpr GdiColor kGreen = GdiRgb(0, 255, 0);

class GdiDrawTest : public testing::Test {
protected:
    std::unique_ptr<GdiSurface> surface_ = Surface16();
    GdiDC dc_{surface_.get()};
    GdiPen white_ = GdiPen::Solid(kGdiWhite);
    GdiPen red_ = GdiPen::Solid(kRed);
    GdiBrush green_ = GdiBrush::Solid(kGreen);
};

TEST_F(GdiDrawTest, Dump)
{
    dc_.SelectPen(&white_);
    const GdiPoint box[5] = {{2, 2}, {9, 2}, {9, 6}, {2, 6}, {2, 2}};
    dc_.Polyline(box, 5);
    dc_.MoveTo(1, 9);
    dc_.LineTo(14, 13);
    dc_.SelectPen(&red_);
    dc_.SelectBrush(&green_);
    dc_.EllipseFill(10, 0, 16, 6);
    std::cout << ArtOf(*surface_);
}

}  // namespace
