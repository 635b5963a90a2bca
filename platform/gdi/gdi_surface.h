// GdiSurface: a bitmap that the engine draws into: 32 bits per pixel (colours R | G << 8 | B << 16) for
// windows and off-screen buffers, or 1 bit per pixel for masks and overlay planes. A 1-bit pixel is stored
// in a byte of its own (0 or 1); bit 1 reads as white and bit 0 as black, as a monochrome bitmap does.
// Rows are top to bottom, y growing downwards.
//
// Sizes are refused (Create answers null) unless both sides are 1..kGdiMaxSide and the surface holds at most
// kGdiMaxPixels pixels, so that no size from a caller can make a wrong-sized allocation; Create also answers
// null when the system has no memory for the pixels.
//
// A surface of a window's size is megabytes: its pixels are asked for in huge pages where the system has
// them, since lines and small figures scattered over a frame touch a new page at almost every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gdi/gdi_types.h"

constexpr int kGdiMaxSide = 32767;

// Fills n 32-bit pixels with one colour, four to a store where the run is long enough: the compiler leaves
// a plain fill of 32-bit values scalar, and spans, boxes and clears are most of what is drawn. The colour is
// broadcast in a register (a vector built in memory costs a failed store forward on every call, and most
// spans are short).
inline void GdiFillPixels(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t colour)
{
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(colour));
        auto put = [v](std::uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v); };
        std::uint32_t* const end = p + n;
        // Up to 16 pixels (most spans) without a loop: the first and the last stores overlap as needed.
        if (n <= 8) {
            put(p);
            put(end - 4);
            return;
        }
        if (n <= 16) {
            put(p);
            put(p + 4);
            put(end - 8);
            put(end - 4);
            return;
        }
        for (; end - p > 32; p += 32) {
            put(p);
            put(p + 4);
            put(p + 8);
            put(p + 12);
            put(p + 16);
            put(p + 20);
            put(p + 24);
            put(p + 28);
        }
        if (end - p > 16) {
            put(p);
            put(p + 4);
            put(p + 8);
            put(p + 12);
        }
        put(end - 16);   // the last 1 to 16, overlapping what was written before (the run is over 16 long)
        put(end - 12);
        put(end - 8);
        put(end - 4);
        return;
    }
#endif
    for (std::ptrdiff_t i = 0; i < n; ++i)
        p[i] = colour;
}
constexpr std::int64_t kGdiMaxPixels = std::int64_t{1} << 26;

class GdiSurface {
public:
    // A surface filled with black (bits 0); null for a refused size or depth (only 1 and 32 exist).
    static std::unique_ptr<GdiSurface> Create(int width, int height, int bitsPerPixel);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    bool IsMono() const { return bitsPerPixel_ == 1; }
    GdiRect Bounds() const { return {0, 0, width_, height_}; }

    // Pixels as colours: a mono pixel reads as black or white. Outside the surface: black, and writes do
    // nothing.
    GdiColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, GdiColor c);
    void Fill(GdiColor c);
    // Has the system map every page of the pixels now, as writing them would, but without reading or
    // writing a pixel (so it races no use of them on another thread). Does nothing for pixels from the
    // heap, which were cleared, and so mapped, when the surface was made; where the system does not know
    // the advice, each page is mapped at its first use.
    void MapPages();

    std::uint32_t* Row32(int y) { return colour_.get() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row32(int y) const { return colour_.get() + static_cast<std::size_t>(y) * width_; }
    std::uint8_t* Row1(int y) { return bits_.get() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* Row1(int y) const { return bits_.get() + static_cast<std::size_t>(y) * width_; }

    // The mono value of a colour drawn into a 1-bit surface: 1 (white) when its mean component is at least
    // 128, else 0. Drawing code only ever draws black and white into masks and planes.
    static std::uint8_t MonoOf(GdiColor c) { return GdiRed(c) + GdiGreen(c) + GdiBlue(c) >= 384 ? 1 : 0; }

private:
    GdiSurface(int width, int height, int bitsPerPixel);
    std::size_t PixelCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }

    int width_;
    int height_;
    int bitsPerPixel_;
    struct FreePixels {
        FreePixels() noexcept : mapped(0) {}
        explicit FreePixels(std::size_t bytes) noexcept : mapped(bytes) {}
        void operator()(void* p) const;
        std::size_t mapped;   // the bytes mapped for the pixels (0: allocated from the heap)
    };

    // 32 bits per pixel: width * height colours; 1 bit per pixel: width * height bytes of 0 or 1.
    std::unique_ptr<std::uint32_t[], FreePixels> colour_;
    std::unique_ptr<std::uint8_t[], FreePixels> bits_;
};
