// The small value types of our raster engine: colours, points, rectangles and the raster-operation codes.
//
// Pixel rules that every drawing call of the engine keeps (the window device relies on them):
//   - a pixel (x, y) is the unit square whose top-left corner is the integer point (x, y);
//   - a rectangle [left, right) x [top, bottom) covers its left and top edges, not its right and bottom;
//   - a line leaves out its last pixel, so that a polyline draws each shared vertex once;
//   - a filled area covers the pixels whose top-left corner lies inside it, an edge point counting on the
//     left and top sides only.
// Colours are packed as R | G << 8 | B << 16 (8-bit components), the layout the drawing code keeps.
#pragma once

#include <cstdint>
#include <utility>

using GdiColor = std::uint32_t;

constexpr GdiColor GdiRgb(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
constexpr unsigned GdiRed(GdiColor c) { return c & 0xFF; }
constexpr unsigned GdiGreen(GdiColor c) { return c >> 8 & 0xFF; }
constexpr unsigned GdiBlue(GdiColor c) { return c >> 16 & 0xFF; }

constexpr GdiColor kGdiBlack = 0x000000;
constexpr GdiColor kGdiWhite = 0xFFFFFF;

struct GdiPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const GdiPoint&) const = default;
};

// Half-open: [left, right) x [top, bottom). Empty when right <= left or bottom <= top.
struct GdiRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    GdiRect Intersect(const GdiRect& o) const;
    bool operator==(const GdiRect&) const = default;
};

inline GdiRect GdiRect::Intersect(const GdiRect& o) const
{
    GdiRect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
              bottom < o.bottom ? bottom : o.bottom};
    if (r.IsEmpty())
        return {};
    return r;
}

// The rectangle a blit covers from its origin and size: a negative size extends to the left or upwards, and
// each side is held within 32 bits.
inline GdiRect GdiRectOfSize(int x, int y, int width, int height)
{
    std::int64_t l = x, t = y, r = std::int64_t{x} + width, b = std::int64_t{y} + height;
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    auto clamp = [](std::int64_t v) {
        return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    };
    return {clamp(l), clamp(t), clamp(r), clamp(b)};
}

// Binary raster operations of pens and brushes: the source colour replaces the pixel, or is exclusive-or-ed
// into it.
enum class GdiRop2 { CopyPen, XorPen };

// Ternary raster operations of the blits. The code's bits 16-23 are the truth table: for pattern bit P,
// source bit S and destination bit D the result bit is bit (P << 2 | S << 1 | D) of that byte. Any code is
// evaluated from its table; these five are the ones the drawing code uses.
enum : std::uint32_t {
    kGdiSrcCopy = 0x00CC0020,     // D = S
    kGdiSrcAnd = 0x008800C6,      // D = S & D
    kGdiSrcPaint = 0x00EE0086,    // D = S | D
    kGdiSrcInvert = 0x00660046,   // D = S ^ D
    kGdiPatCopy = 0x00F00021,     // D = P
};

// How a polygon's inside is decided: odd crossing count, or a non-zero winding number.
enum class GdiFillRule { Alternate, Winding };

// Whether text and dotted pens paint their background pixels.
enum class GdiBkMode { Transparent, Opaque };
