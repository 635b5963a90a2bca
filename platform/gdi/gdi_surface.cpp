// GdiSurface: the pixel store of the raster engine.
#include "platform/gdi/gdi_surface.h"

#include <algorithm>

std::unique_ptr<GdiSurface> GdiSurface::Create(int width, int height, int bitsPerPixel)
{
    if (width < 1 || height < 1 || width > kGdiMaxSide || height > kGdiMaxSide)
        return nullptr;
    if (std::int64_t{width} * height > kGdiMaxPixels)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32)
        return nullptr;
    return std::unique_ptr<GdiSurface>(new GdiSurface(width, height, bitsPerPixel));
}

GdiSurface::GdiSurface(int width, int height, int bitsPerPixel)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel)
{
    const auto n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bitsPerPixel == 1)
        bits_.assign(n, 0);
    else
        colour_.assign(n, kGdiBlack);
}

GdiColor GdiSurface::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return kGdiBlack;
    if (IsMono())
        return Row1(y)[x] ? kGdiWhite : kGdiBlack;
    return Row32(y)[x];
}

void GdiSurface::SetPixel(int x, int y, GdiColor c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (IsMono())
        Row1(y)[x] = MonoOf(c);
    else
        Row32(y)[x] = c & 0xFFFFFF;
}

void GdiSurface::Fill(GdiColor c)
{
    if (IsMono())
        std::fill(bits_.begin(), bits_.end(), MonoOf(c));
    else
        std::fill(colour_.begin(), colour_.end(), c & 0xFFFFFF);
}
