// HbvQtPageSink: a printed page's drawing as vectors through a QPainter (a printer, a PDF writer or the
// print preview). The page is W x H pixels of the raster engine; the painter maps them onto the device
// (its transform set by the caller). Lines, rectangles, polygons and ellipses become paths in their pen and
// brush, text becomes text in the font's own face (read from the font's file), and blits and pattern
// brushes become images.
//
// Every piece is placed so that the page, rasterised without smoothing at W x H, shows what the raster
// engine draws: a pixel (x, y) is the unit square at (x, y), strokes and fills are laid half a pixel in so
// that a pixel's centre falls inside exactly where the engine inks the pixel.
//
// Paper has no pixels to combine with, so the raster operations are taken as over white paper: an
// exclusive-or pen draws its colour inverted; a blit's pixel is left out where the operation would leave
// both white and black paper as they are (the white of an AND mask, the black of an OR or XOR mask),
// else it is the operation's result on white paper, or on black where that is white (an OR's colour, so
// that the AND-then-OR pair of a mask paints its colour).
#pragma once

#include "platform/gdi/gdi_draw_sink.h"

#include <QRawFont>
#include <QRect>

#include <map>
#include <string>

class GdiFont;
class QPainter;
class QPainterPath;

class HbvQtPageSink final : public GdiDrawSink {
public:
    HbvQtPageSink(QPainter& painter, int width, int height);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Polyline(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count) override;
    void Rectangle(const GdiDC& dc, const GdiRect& clip, const GdiRect& box) override;
    void Polygon(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count) override;
    void PaintRegion(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count,
                     GdiFillRule rule) override;
    void Ellipse(const GdiDC& dc, const GdiRect& clip, const GdiRect& box, bool fill) override;
    void PatBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, std::uint32_t rop) override;
    void BitBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, const GdiSurface& source,
                std::int64_t shiftX, std::int64_t shiftY, std::uint32_t rop) override;
    void Text(const GdiDC& dc, const GdiRect& clip, int x, int y, const char* text, int length) override;

private:
    void Clip(const GdiRect& clip);
    void Stroke(const GdiDC& dc, const GdiPoint* points, int count, bool closed);
    void Fill(const GdiDC& dc, const GdiPoint* points, int count, GdiFillRule rule);
    void FillPath(const GdiDC& dc, const QPainterPath& shape);
    void Blit(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, const GdiSurface* source,
              std::int64_t shiftX, std::int64_t shiftY, std::uint32_t rop);
    const QRawFont& FaceOf(const GdiFont& font);

    QPainter& painter_;
    int width_;
    int height_;
    QRect clip_;                                // the clip set on the painter (null: none yet)
    std::map<std::string, QRawFont> faces_;   // by font file and size
};
