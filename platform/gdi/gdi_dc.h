// GdiDC: a drawing context of the raster engine. It holds the surface drawn into and the state that every
// call reads: pen, brush, font, binary raster operation, text and background colours, background mode,
// brush origin, one clip rectangle and the current position. The objects selected are not owned: they must
// outlive their selection. A DC without a surface draws nothing.
//
// The calls and the pixels they cover (see gdi_types.h for the general rules):
//   MoveTo/LineTo, Polyline   the cosmetic pen's pixels from each point towards the next, the last pixel of
//                             each segment left out; a dotted pen alternates on and off pixels along the
//                             line, carried over the vertices of one call; a geometric pen strokes filled
//                             pieces of its width with flat ends and bevel joins along its dash.
//   Rectangle (l, t, r, b)    [l, r) x [t, b): the outer ring of pixels in the pen colour, the inside with
//                             the brush. Corners are sorted first; an empty box draws nothing.
//   Polygon                   the inside by the fill rule with the brush, then the closed outline with
//                             the pen; in one colour, the two in one pass (gdi_outline_rows.h), a small one
//                             with its pixels kept by shape (gdi_shape_cache.h).
//   PaintRegion               the inside of a polygon by a fill rule with the brush, no outline.
//   EllipseOutline (box)      the outline of the ellipse inscribed in the box, [l, r) x [t, b) being the
//                             pixels it may touch, with the pen: a full-ellipse arc.
//   EllipseFill (box)         the same ellipse, its outline ring with the pen and the inside with the
//                             brush, disjoint (so an exclusive-or touches every pixel once): a pie whose
//                             start and end radials coincide (a small one in one colour: kept by shape).
//   PatBlt, BitBlt            the ternary raster operations of gdi_types.h over a rectangle; BitBlt's
//                             source is a surface (clipped to its bounds): mono to colour gives 0 bits the
//                             text colour and 1 bits the background colour; colour to mono gives 1 where
//                             the source equals the background colour.
//   TextOut (x, y)            glyphs of the selected font with the baseline at y, the first glyph's origin
//                             at x, in the text colour (opaque mode first fills the text box with the
//                             background colour); the raster operation does not apply to text.
// Pens and brushes draw with the binary raster operation (copy or exclusive-or). Drawing into a 1-bit
// surface turns colours into bits (GdiSurface::MonoOf).
// A DC given a sink (gdi_draw_sink.h) sends every drawing call there instead, with its state, and draws no
// pixels: a printer's page takes the drawing as vectors.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_scan.h"
#include "platform/gdi/gdi_shape_cache.h"
#include "platform/gdi/gdi_short_segments.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/gdi_types.h"

class GdiDrawSink;
class GdiFont;

struct GdiSize {
    int cx = 0;
    int cy = 0;
};

class GdiDC {
public:
    GdiDC();
    explicit GdiDC(GdiSurface* surface);

    // Selection answers the object selected before (null for none).
    // In line, as the other setters: drawing code selects its pen, brush and clip around every call.
    GdiSurface* SelectSurface(GdiSurface* surface) { return std::exchange(surface_, surface); }
    const GdiPen* SelectPen(const GdiPen* pen) { return std::exchange(pen_, pen); }
    const GdiBrush* SelectBrush(const GdiBrush* brush) { return std::exchange(brush_, brush); }
    const GdiFont* SelectFont(const GdiFont* font) { return std::exchange(font_, font); }
    GdiSurface* Surface() const { return surface_; }
    const GdiPen* Pen() const { return pen_; }
    const GdiBrush* Brush() const { return brush_; }
    const GdiFont* Font() const { return font_; }

    GdiRop2 SetRop2(GdiRop2 rop) { return std::exchange(rop2_, rop); }
    GdiRop2 Rop2() const { return rop2_; }
    GdiColor SetTextColor(GdiColor c) { return std::exchange(textColour_, c & 0xFFFFFF); }
    GdiColor SetBkColor(GdiColor c) { return std::exchange(bkColour_, c & 0xFFFFFF); }
    GdiBkMode SetBkMode(GdiBkMode mode) { return std::exchange(bkMode_, mode); }
    GdiColor TextColor() const { return textColour_; }
    GdiColor BkColor() const { return bkColour_; }
    GdiBkMode BkMode() const { return bkMode_; }
    void SetBrushOrigin(int x, int y)
    {
        brushOriginX_ = x;
        brushOriginY_ = y;
    }
    GdiPoint BrushOrigin() const { return {brushOriginX_, brushOriginY_}; }
    GdiFillRule SetPolyFillMode(GdiFillRule rule) { return std::exchange(fillRule_, rule); }
    GdiFillRule PolyFillMode() const { return fillRule_; }
    // The sink that takes this DC's drawing in place of the surface (null: none); not owned.
    void SetSink(GdiDrawSink* sink) { sink_ = sink; }
    GdiDrawSink* Sink() const { return sink_; }
    // One clip rectangle, or none (null): drawing is always cut to the surface as well.
    void SetClipRect(const GdiRect* clip)
    {
        hasClip_ = clip != nullptr;
        clip_ = clip ? *clip : GdiRect{};
    }
    // The part of the surface this DC may draw into at all, whatever the clip rectangle (none: all of it).
    // Several DCs with disjoint bounds can draw into one surface at the same time.
    void SetBounds(const GdiRect* bounds);
    bool HasClipRect() const { return hasClip_; }
    GdiRect ClipRect() const { return clip_; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const GdiPoint* points, int count);
    void Rectangle(int left, int top, int right, int bottom);
    // With a ticket: an outline drawn from its kept shape notes the shape there, any other empties it.
    void Polygon(const GdiPoint* points, int count, GdiShapeTicket* ticket = nullptr);
    // The outline of a ticket drawn with its first point at `first`, as Polygon draws it from its kept shape:
    // while the ticket stands and the outline is one solid colour, inside the clip, under the ticket's fill
    // rule. False, having drawn nothing, otherwise.
    bool PolygonFromTicket(const GdiShapeTicket& ticket, const GdiPoint& first);
    void PaintRegion(const GdiPoint* points, int count, GdiFillRule rule);
    void EllipseOutline(int left, int top, int right, int bottom);
    void EllipseFill(int left, int top, int right, int bottom);
    void PatBlt(int x, int y, int width, int height, std::uint32_t rop);
    void BitBlt(int x, int y, int width, int height, const GdiSurface& source, int sx, int sy, std::uint32_t rop);
    void TextOut(int x, int y, const char* text, int length);
    GdiSize TextExtent(const char* text, int length) const;

private:
    class Painter;
    friend class Painter;

    // In line, as the state tests below: every drawing call asks.
    GdiRect EffectiveClip() const
    {
        if (surface_ == nullptr)
            return {};
        const GdiRect limit = hasBounds_ ? bounds_.Intersect(surface_->Bounds()) : surface_->Bounds();
        return hasClip_ ? clip_.Intersect(limit) : limit;
    }
    // The drawing calls sent to the sink (gdi_draw_sink.cpp).
    GdiRect SinkClip() const;
    void SinkPolyline(const GdiPoint* points, int count);
    void SinkRectangle(int left, int top, int right, int bottom);
    void SinkPolygon(const GdiPoint* points, int count);
    void SinkPaintRegion(const GdiPoint* points, int count, GdiFillRule rule);
    void SinkEllipse(int left, int top, int right, int bottom, bool fill);
    void SinkPatBlt(int x, int y, int width, int height, std::uint32_t rop);
    void SinkBitBlt(int x, int y, int width, int height, const GdiSurface& source, int sx, int sy, std::uint32_t rop);
    void SinkTextOut(int x, int y, const char* text, int length);
    // A solid pen copied into a 32-bit surface (pen and surface present).
    bool IsSolidCopyPen() const
    {
        return pen_->Style() == GdiPenStyle::Solid && rop2_ == GdiRop2::CopyPen && !surface_->IsMono();
    }
    // A solid pen copied into a surface of either depth (pen and surface present).
    bool PenWritesDirectly() const { return pen_->Style() == GdiPenStyle::Solid && rop2_ == GdiRop2::CopyPen; }
    // The cosmetic segments of a path wholly inside the clip in a solid pen copied (PenWritesDirectly), closed
    // or not: written directly into the surface.
    void SolidPathInside(const GdiPoint* points, int count, bool closed);
    // The same path reaching outside the clip (EffectiveClip): each segment cut to it.
    void SolidPathClipped(const GdiPoint* points, int count, bool closed, const GdiRect& clip);
    // Polygon may draw a small outline of this DC's state from its shape.
    bool ShapesDrawable() const
    {
        return sink_ == nullptr && surface_ != nullptr && pen_ != nullptr && brush_ != nullptr && !brush_->IsPattern() &&
               brush_->Colour() == pen_->Colour() && IsSolidCopyPen();
    }
    bool PolygonFromShapes(const GdiPoint* points, int count, GdiShapeTicket* ticket);
    void PaintRuns(const GdiShapeCache::Run* runs, int runCount, const GdiPoint& first);
    bool EllipseFromShapes(int l, int t, int r, int b);
    void PolygonDrawn(const GdiPoint* points, int count);
    // Outline and fill land as one: a solid pen and a solid brush copied, of one value in the surface (pen,
    // brush and surface present). The colours are compared first: most outlines of two colours stop there.
    bool OutlineJoinsFill() const
    {
        const GdiColor pen = pen_->Colour(), brush = brush_->Colour();
        const bool oneValue =
            pen == brush || (surface_->IsMono() && GdiSurface::MonoOf(pen) == GdiSurface::MonoOf(brush));
        return oneValue && !brush_->IsPattern() && PenWritesDirectly();
    }
    bool FillRingWithOutline(const GdiPoint* points, int count);
    bool FillRing(const GdiPoint* points, int count, GdiFillRule rule, GdiRect* box);
    void Segment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, const GdiRect& clip, int& dotPhase);
    void GeometricPolyline(const GdiPoint* points, int count);
    void EllipseRing(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, bool fill);

    GdiSurface* surface_ = nullptr;
    GdiDrawSink* sink_ = nullptr;
    const GdiPen* pen_ = nullptr;
    const GdiBrush* brush_ = nullptr;
    const GdiFont* font_ = nullptr;
    GdiRop2 rop2_ = GdiRop2::CopyPen;
    GdiColor textColour_ = kGdiBlack;
    GdiColor bkColour_ = kGdiWhite;
    GdiBkMode bkMode_ = GdiBkMode::Opaque;
    GdiFillRule fillRule_ = GdiFillRule::Alternate;
    int brushOriginX_ = 0;
    int brushOriginY_ = 0;
    bool hasClip_ = false;
    GdiRect clip_;
    bool hasBounds_ = false;
    GdiRect bounds_;
    GdiPoint position_;

    GdiPolygonScanner scanner_;          // reused by every fill, so that fills allocate once
    std::unique_ptr<GdiShapeCache> shapes_;   // made at the first small outline
    GdiShortSegments shortSegments_;          // the short segments' pixels on the surface's rows
    std::vector<std::int64_t> spanLeft_, spanRight_;
    std::vector<std::uint32_t> blitRow_;   // one row of blit source in the destination's form
};
