// GdiSurface: a bitmap that the engine draws into: 32 bits per pixel (colours R | G << 8 | B << 16) for
// windows and off-screen buffers, or 1 bit per pixel for masks and overlay planes. A 1-bit pixel is stored
// in a byte of its own (0 or 1); bit 1 reads as white and bit 0 as black, as a monochrome bitmap does.
// Rows are top to bottom, y growing downwards.
//
// Sizes are refused (Create answers null) unless both sides are 1..kGdiMaxSide and the surface holds at most
// kGdiMaxPixels pixels, so that no size from a caller can make a wrong-sized allocation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/gdi_types.h"

constexpr int kGdiMaxSide = 32767;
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

    std::uint32_t* Row32(int y) { return colour_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint32_t* Row32(int y) const { return colour_.data() + static_cast<std::size_t>(y) * width_; }
    std::uint8_t* Row1(int y) { return bits_.data() + static_cast<std::size_t>(y) * width_; }
    const std::uint8_t* Row1(int y) const { return bits_.data() + static_cast<std::size_t>(y) * width_; }

    // The mono value of a colour drawn into a 1-bit surface: 1 (white) when its mean component is at least
    // 128, else 0. Drawing code only ever draws black and white into masks and planes.
    static std::uint8_t MonoOf(GdiColor c) { return GdiRed(c) + GdiGreen(c) + GdiBlue(c) >= 384 ? 1 : 0; }

private:
    GdiSurface(int width, int height, int bitsPerPixel);

    int width_;
    int height_;
    int bitsPerPixel_;
    std::vector<std::uint32_t> colour_;   // 32 bits per pixel: width * height entries, else empty
    std::vector<std::uint8_t> bits_;      // 1 bit per pixel: width * height bytes of 0 or 1, else empty
};
