// GdiSurface: the pixel store of the raster engine.
#include "platform/gdi/gdi_surface.h"

#include "platform/gdi/gdi_kept_pixels.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Pixel memory of `bytes` bytes, zero-filled. At least a huge page is mapped, aligned to a huge page and
// advised to be backed by huge pages (*mapped receives the bytes mapped): a mapping of the same size that a
// dropped surface left (gdi_kept_pixels.h) is cleared; else one is mapped afresh, which the system hands
// out zero-filled, so no pixel is written here and a page that is never drawn on is never touched. Less
// comes from the heap and is cleared (*mapped 0). Null when the system has none to give.
void* AllocatePixels(std::size_t bytes, std::size_t* mapped)
{
    *mapped = 0;
    if (bytes < kHugePage) {
        void* p = std::malloc(bytes);
        if (p != nullptr)
            std::memset(p, 0, bytes);
        return p;
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (void* kept = GdiKeptPixels::Take(rounded)) {
        std::memset(kept, 0, bytes);
        *mapped = rounded;
        return kept;
    }
    // A huge page more than needed, so that an aligned run of `rounded` bytes lies inside; the rest is
    // given back.
    void* raw = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (rawStart + kHugePage - 1) / kHugePage * kHugePage;
    if (start > rawStart)
        munmap(raw, start - rawStart);
    const std::uintptr_t rawEnd = rawStart + rounded + kHugePage;
    if (rawEnd > start + rounded)
        munmap(reinterpret_cast<void*>(start + rounded), rawEnd - (start + rounded));
    void* p = reinterpret_cast<void*>(start);
    madvise(p, rounded, MADV_HUGEPAGE);   // only advice: without huge pages the memory works the same
    *mapped = rounded;
    return p;
}

}  // namespace

void GdiSurface::FreePixels::operator()(void* p) const
{
    if (mapped != 0)
        GdiKeptPixels::Give(p, mapped);
    else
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
    std::size_t mapped = 0;
    if (bitsPerPixel == 1) {
        auto* pixels = static_cast<std::uint8_t*>(AllocatePixels(n, &mapped));
        surface->bits_ = std::unique_ptr<std::uint8_t[], FreePixels>(pixels, FreePixels{mapped});
    } else {
        auto* pixels = static_cast<std::uint32_t*>(AllocatePixels(n * sizeof(std::uint32_t), &mapped));
        surface->colour_ = std::unique_ptr<std::uint32_t[], FreePixels>(pixels, FreePixels{mapped});
    }
    if (!surface->bits_ && !surface->colour_)
        return nullptr;
    return surface;
}

// Black (all bits 0) from the zero-filled allocation.
GdiSurface::GdiSurface(int width, int height, int bitsPerPixel)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel)
{
}

void GdiSurface::MapPages()
{
    // Mapped pixels start on a huge page; the system takes the length out to whole pages.
    if (colour_ && colour_.get_deleter().mapped != 0)
        madvise(colour_.get(), PixelCount() * sizeof(std::uint32_t), MADV_POPULATE_WRITE);
    else if (bits_ && bits_.get_deleter().mapped != 0)
        madvise(bits_.get(), PixelCount(), MADV_POPULATE_WRITE);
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
