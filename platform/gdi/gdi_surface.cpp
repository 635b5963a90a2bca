// GdiSurface: the pixel store of the raster engine.
#include "platform/gdi/gdi_surface.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Pixel memory of `bytes` bytes, zero-filled; at least a huge page is aligned to one and advised to be
// backed by huge pages. Null when the system has none to give.
void* AllocatePixels(std::size_t bytes)
{
    void* p = nullptr;
    if (bytes >= kHugePage) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
        if (p != nullptr)
            madvise(p, rounded, MADV_HUGEPAGE);   // only advice: without huge pages the memory works the same
    } else {
        p = std::malloc(bytes);
    }
    if (p != nullptr)
        std::memset(p, 0, bytes);
    return p;
}

}  // namespace

void GdiSurface::FreePixels::operator()(void* p) const
{
    std::free(p);
}

std::unique_ptr<GdiSurface> GdiSurface::Create(int width, int height, int bitsPerPixel)
{
    if (width < 1 || height < 1 || width > kGdiMaxSide || height > kGdiMaxSide)
        return nullptr;
    if (std::int64_t{width} * height > kGdiMaxPixels)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 32)
        return nullptr;
    std::unique_ptr<GdiSurface> surface(new GdiSurface(width, height, bitsPerPixel));
    const std::size_t n = surface->PixelCount();
    if (bitsPerPixel == 1)
        surface->bits_.reset(static_cast<std::uint8_t*>(AllocatePixels(n)));
    else
        surface->colour_.reset(static_cast<std::uint32_t*>(AllocatePixels(n * sizeof(std::uint32_t))));
    if (!surface->bits_ && !surface->colour_)
        return nullptr;
    return surface;
}

// Black (all bits 0) from the zero-filled allocation.
GdiSurface::GdiSurface(int width, int height, int bitsPerPixel)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel)
{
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
        std::memset(bits_.get(), MonoOf(c), PixelCount());
    else
        GdiFillPixels(colour_.get(), static_cast<std::ptrdiff_t>(PixelCount()), c & 0xFFFFFF);
}
