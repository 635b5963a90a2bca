// Pens and brushes: construction and the pattern lookup.
#include "platform/gdi/gdi_objects.h"

#include "platform/gdi/gdi_surface.h"

// Builds pens and brushes with their inputs already normalised, and looks up pattern bits. Both
// pattern builders store one byte per pixel, row after row, and PatternBit indexes them in that
// order. A brush whose pattern width stays 0 is solid, and PatternBit must not be called on it,
// since it divides by that width.
GdiPen GdiPen::Geometric(GdiColor colour, int width, std::vector<int> dashes)
{
    for (int& d : dashes)
        d = d < 1 ? 1 : d;
    if (dashes.size() % 2 != 0)
        dashes.clear();
    return GdiPen(GdiPenStyle::Geometric, colour, width < 1 ? 1 : width, std::move(dashes));
}

GdiBrush GdiBrush::Solid(GdiColor colour)
{
    GdiBrush b;
    b.colour_ = colour & 0xFFFFFF;
    return b;
}

GdiBrush GdiBrush::Pattern(const GdiSurface& mono)
{
    GdiBrush b;
    if (!mono.IsMono())
        return b;
    b.patternWidth_ = mono.Width();
    b.patternHeight_ = mono.Height();
    b.bits_.reserve(static_cast<std::size_t>(mono.Width()) * mono.Height());
    for (int y = 0; y < mono.Height(); ++y)
        b.bits_.insert(b.bits_.end(), mono.Row1(y), mono.Row1(y) + mono.Width());
    return b;
}

GdiBrush GdiBrush::Pattern8x8(const std::uint8_t rows[8])
{
    GdiBrush b;
    b.patternWidth_ = 8;
    b.patternHeight_ = 8;
    b.bits_.resize(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b.bits_[static_cast<std::size_t>(y * 8 + x)] = rows[y] >> (7 - x) & 1;
    return b;
}

std::uint8_t GdiBrush::PatternBit(int x, int y, int ox, int oy) const
{
    // In 64 bits: a brush origin anywhere in the 32-bit range must not overflow the difference.
    int px = static_cast<int>((std::int64_t{x} - ox) % patternWidth_);
    int py = static_cast<int>((std::int64_t{y} - oy) % patternHeight_);
    // The remainder takes the dividend's sign, so it is negative left of the origin: x = -3, ox =
    // 0 and width 8 give -3, moved here to column 5.
    if (px < 0)
        px += patternWidth_;
    if (py < 0)
        py += patternHeight_;
    return bits_[static_cast<std::size_t>(py * patternWidth_ + px)];
}
