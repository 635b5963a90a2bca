// Pens and brushes of the raster engine: what a drawing DC strokes outlines and fills areas with.
//
// Pens: a solid cosmetic pen (one pixel wide whatever the transform), a dotted cosmetic pen (pixels on
// and off in turn along the line's major axis, the off pixels left alone in transparent background mode and
// painted in the background colour in opaque mode), and a geometric pen of a width in pixels with flat
// ends, bevel joins and a user dash of on/off lengths in pixels.
// Brushes: a solid colour, or a monochrome pattern bitmap tiled from the DC's brush origin; drawn into a
// colour surface a pattern's 0 bits take the DC's text colour and its 1 bits the background colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi_types.h"

class GdiSurface;

enum class GdiPenStyle { Solid, Dot, Geometric };

class GdiPen {
public:
    static GdiPen Solid(GdiColor colour) { return GdiPen(GdiPenStyle::Solid, colour, 1, {}); }
    static GdiPen Dot(GdiColor colour) { return GdiPen(GdiPenStyle::Dot, colour, 1, {}); }
    // Dash lengths below 1 count as 1; an empty or odd-length dash list draws solid.
    static GdiPen Geometric(GdiColor colour, int width, std::vector<int> dashes);

    GdiPenStyle Style() const { return style_; }
    GdiColor Colour() const { return colour_; }
    int Width() const { return width_; }
    const std::vector<int>& Dashes() const { return dashes_; }

private:
    GdiPen(GdiPenStyle style, GdiColor colour, int width, std::vector<int> dashes)
        : style_(style), colour_(colour & 0xFFFFFF), width_(width), dashes_(std::move(dashes)) {}

    GdiPenStyle style_;
    GdiColor colour_;
    int width_;
    std::vector<int> dashes_;
};

class GdiBrush {
public:
    static GdiBrush Solid(GdiColor colour);
    // A pattern brush from a monochrome surface (the bits are copied); a colour surface gives a solid black
    // brush, since only monochrome patterns exist here.
    static GdiBrush Pattern(const GdiSurface& mono);
    // A pattern brush from 8 rows of 8 bits, the most significant bit leftmost.
    static GdiBrush Pattern8x8(const std::uint8_t rows[8]);

    bool IsPattern() const { return patternWidth_ > 0; }
    GdiColor Colour() const { return colour_; }
    int PatternWidth() const { return patternWidth_; }
    int PatternHeight() const { return patternHeight_; }
    // The pattern bit under pixel (x, y) with the pattern's top-left corner at the origin (ox, oy).
    std::uint8_t PatternBit(int x, int y, int ox, int oy) const;

private:
    GdiColor colour_ = 0;
    int patternWidth_ = 0;
    int patternHeight_ = 0;
    std::vector<std::uint8_t> bits_;   // patternWidth_ * patternHeight_ bytes of 0 or 1
};
