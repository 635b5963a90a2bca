// GdiDrawSink: where a drawing context sends its drawing when it has one, in place of drawing pixels into a
// surface: a printer or a vector file takes the calls as they come and draws them in its own terms. Each
// call gives the DC, whose current state the sink reads (pen, brush, font, text and background colours,
// background mode, binary raster operation, fill rule, brush origin) together with the clip that applies:
// the DC's clip rectangle and bounds cut to the sink's page. Coordinates and the pixel rules are those of
// the raster engine (gdi_types.h, gdi_dc.h), in pixels of the sink's page.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

class GdiDC;
class GdiSurface;

class GdiDrawSink {
public:
    virtual ~GdiDrawSink() = default;

    // The page drawn on, in pixels: the DC's drawing is cut to [0, width) x [0, height).
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // A cosmetic or geometric polyline in the DC's pen (LineTo sends its one segment here).
    virtual void Polyline(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count) = 0;
    // [left, right) x [top, bottom), corners sorted: the ring in the pen (if any), the inside with the brush.
    virtual void Rectangle(const GdiDC& dc, const GdiRect& clip, const GdiRect& box) = 0;
    // The inside by the DC's fill rule with the brush, then the closed outline with the pen (if any).
    virtual void Polygon(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count) = 0;
    // The inside by the rule with the brush, no outline.
    virtual void PaintRegion(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count,
                             GdiFillRule rule) = 0;
    // The ellipse inscribed in the box (corners sorted): its outline with the pen, and with fill its inside
    // with the brush.
    virtual void Ellipse(const GdiDC& dc, const GdiRect& clip, const GdiRect& box, bool fill) = 0;
    // A ternary raster operation over the area (sorted, not yet clipped) from the brush alone, or with the
    // source surface: page pixel (x, y) reads source pixel (x + shiftX, y + shiftY); the area is already cut
    // to where source pixels exist.
    virtual void PatBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, std::uint32_t rop) = 0;
    virtual void BitBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, const GdiSurface& source,
                        std::int64_t shiftX, std::int64_t shiftY, std::uint32_t rop) = 0;
    // The text in the DC's font (never null here), baseline at y, the first glyph's origin at x.
    virtual void Text(const GdiDC& dc, const GdiRect& clip, int x, int y, const char* text, int length) = 0;
};
