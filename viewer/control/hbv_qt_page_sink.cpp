// A printed page's drawing as vectors through a QPainter: see hbv_qt_page_sink.h.
#include "viewer/control/hbv_qt_page_sink.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/gdi/gdi_text_codec.h"

#include <QBrush>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>

namespace {

// A pixel's centre: where strokes and fills are laid so that the centres they cover are the pixels the
// raster engine inks.
constexpr double kCentre = 0.5;
// A cosmetic pen's width: within its pixel, so that no device rounds it out to the pixels beside.
constexpr double kHairline = 0.75;

QColor ColourOf(GdiColor c)
{
    return QColor(static_cast<int>(GdiRed(c)), static_cast<int>(GdiGreen(c)), static_cast<int>(GdiBlue(c)));
}

// A pen's or brush's colour as it shows on paper: an exclusive-or inverts the white under it.
GdiColor OnPaper(const GdiDC& dc, GdiColor c)
{
    return dc.Rop2() == GdiRop2::XorPen ? (c ^ kGdiWhite) & kGdiWhite : c & kGdiWhite;
}

// The DC's pattern brush: its bits tiled from the brush origin, bit 0 in the text colour and bit 1 in the
// background colour.
QBrush PatternBrush(const GdiDC& dc)
{
    const GdiBrush& brush = *dc.Brush();
    const QRgb fore = ColourOf(OnPaper(dc, dc.TextColor())).rgb();
    const QRgb back = ColourOf(OnPaper(dc, dc.BkColor())).rgb();
    QImage tile(brush.PatternWidth(), brush.PatternHeight(), QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x)
            row[x] = brush.PatternBit(x, y, 0, 0) ? back : fore;
    }
    QBrush pattern(tile);
    pattern.setTransform(QTransform::fromTranslate(dc.BrushOrigin().x, dc.BrushOrigin().y));
    return pattern;
}

// The truth-table evaluation of a ternary raster operation on 24-bit values.
std::uint32_t Rop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t table = rop >> 16 & 0xFF;
    std::uint32_t out = 0;
    for (int k = 0; k < 8; ++k) {
        if ((table >> k & 1) != 0)
            out |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    }
    return out & kGdiWhite;
}

QPolygonF PolygonOf(const GdiPoint* points, int count)
{
    QPolygonF polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon << QPointF(points[i].x + kCentre, points[i].y + kCentre);
    return polygon;
}

}  // namespace

HbvQtPageSink::HbvQtPageSink(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height)
{
}

void HbvQtPageSink::Clip(const GdiRect& clip)
{
    const QRect rect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    if (rect == clip_)
        return;
    clip_ = rect;
    painter_.setClipRect(rect);
}

// A cosmetic pen is one pixel wide (dotted: one on, one off, the off pixels in the background colour when
// the background is opaque); a geometric pen has its width, flat ends, bevel joins and its dash in pixels.
void HbvQtPageSink::Stroke(const GdiDC& dc, const GdiPoint* points, int count, bool closed)
{
    const GdiPen& pen = *dc.Pen();
    QPolygonF line = PolygonOf(points, count);
    if (closed)
        line << line.front();
    QPen stroke(ColourOf(OnPaper(dc, pen.Colour())), kHairline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    if (pen.Style() == GdiPenStyle::Dot) {
        stroke.setCapStyle(Qt::FlatCap);
        if (dc.BkMode() == GdiBkMode::Opaque) {
            QPen back = stroke;
            back.setColor(ColourOf(OnPaper(dc, dc.BkColor())));
            painter_.setPen(back);
            painter_.drawPolyline(line);
        }
        stroke.setDashPattern({1.0 / kHairline, 1.0 / kHairline});
    } else if (pen.Style() == GdiPenStyle::Geometric) {
        const double width = std::max(1, pen.Width());
        stroke.setWidthF(width);
        stroke.setCapStyle(Qt::FlatCap);
        stroke.setJoinStyle(Qt::BevelJoin);
        if (!pen.Dashes().empty() && pen.Dashes().size() % 2 == 0) {
            QList<qreal> dashes;
            for (const int length : pen.Dashes())
                dashes << std::max(1, length) / width;
            stroke.setDashPattern(dashes);
        }
    }
    painter_.setPen(stroke);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPolyline(line);
}

void HbvQtPageSink::Fill(const GdiDC& dc, const GdiPoint* points, int count, GdiFillRule rule)
{
    if (dc.Brush() == nullptr || count < 3)
        return;
    QPainterPath shape;
    shape.addPolygon(PolygonOf(points, count));
    shape.setFillRule(rule == GdiFillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    FillPath(dc, shape);
}

// The shape in the DC's brush.
void HbvQtPageSink::FillPath(const GdiDC& dc, const QPainterPath& shape)
{
    const GdiBrush& brush = *dc.Brush();
    if (brush.IsPattern())
        painter_.fillPath(shape, PatternBrush(dc));
    else
        painter_.fillPath(shape, ColourOf(OnPaper(dc, brush.Colour())));
}

void HbvQtPageSink::Polyline(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count)
{
    Clip(clip);
    Stroke(dc, points, count, false);
}

// The ring is one pixel wide in the pen's colour whatever its style; the inside takes the brush.
void HbvQtPageSink::Rectangle(const GdiDC& dc, const GdiRect& clip, const GdiRect& box)
{
    Clip(clip);
    const QRectF outer(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const QRectF inner = dc.Pen() != nullptr ? outer.adjusted(1, 1, -1, -1) : outer;
    if (dc.Brush() != nullptr && inner.isValid()) {
        QPainterPath inside;
        inside.addRect(inner);
        FillPath(dc, inside);
    }
    if (dc.Pen() == nullptr)
        return;
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(outer);
    if (inner.isValid())
        ring.addRect(inner);
    painter_.fillPath(ring, ColourOf(OnPaper(dc, dc.Pen()->Colour())));
}

void HbvQtPageSink::Polygon(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count)
{
    Clip(clip);
    Fill(dc, points, count, dc.PolyFillMode());
    if (dc.Pen() != nullptr)
        Stroke(dc, points, count, true);
}

void HbvQtPageSink::PaintRegion(const GdiDC& dc, const GdiRect& clip, const GdiPoint* points, int count,
                                GdiFillRule rule)
{
    Clip(clip);
    Fill(dc, points, count, rule);
}

// The ellipse fills its box; its ring is a one-pixel stroke just inside the box, in the pen's colour (the
// brush's when a filled ellipse has no pen).
void HbvQtPageSink::Ellipse(const GdiDC& dc, const GdiRect& clip, const GdiRect& box, bool fill)
{
    Clip(clip);
    const QRectF whole(box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (fill && dc.Brush() != nullptr) {
        QPainterPath inside;
        inside.addEllipse(whole);
        FillPath(dc, inside);
    }
    if (dc.Pen() == nullptr)
        return;
    painter_.setPen(QPen(ColourOf(OnPaper(dc, dc.Pen()->Colour())), kHairline));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(whole.adjusted(kCentre, kCentre, -kCentre, -kCentre));
}

void HbvQtPageSink::PatBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, std::uint32_t rop)
{
    if (rop == kGdiPatCopy && dc.Brush() != nullptr) {
        Clip(clip);
        QPainterPath box;
        box.addRect(QRectF(area.left, area.top, area.right - area.left, area.bottom - area.top));
        FillPath(dc, box);
        return;
    }
    Blit(dc, clip, area, nullptr, 0, 0, rop);
}

void HbvQtPageSink::BitBlt(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, const GdiSurface& source,
                           std::int64_t shiftX, std::int64_t shiftY, std::uint32_t rop)
{
    Blit(dc, clip, area, &source, shiftX, shiftY, rop);
}

// A blit as an image of the clipped area: each pixel the operation's result on paper (see the header), or
// left out.
void HbvQtPageSink::Blit(const GdiDC& dc, const GdiRect& clip, const GdiRect& area, const GdiSurface* source,
                         std::int64_t shiftX, std::int64_t shiftY, std::uint32_t rop)
{
    const GdiRect cut = area.Intersect(clip);
    if (cut.IsEmpty())
        return;
    const GdiBrush* brush = dc.Brush();
    const GdiPoint origin = dc.BrushOrigin();
    auto patternAt = [&](int x, int y) -> std::uint32_t {
        if (brush == nullptr)
            return 0;
        if (!brush->IsPattern())
            return brush->Colour();
        return brush->PatternBit(x, y, origin.x, origin.y) ? dc.BkColor() : dc.TextColor();
    };
    auto sourceAt = [&](int x, int y) -> std::uint32_t {
        if (source == nullptr)
            return 0;
        const int sx = static_cast<int>(x + shiftX), sy = static_cast<int>(y + shiftY);
        if (source->IsMono())
            return source->Row1(sy)[sx] != 0 ? dc.BkColor() : dc.TextColor();
        return source->Row32(sy)[sx] & kGdiWhite;
    };
    QImage image(cut.right - cut.left, cut.bottom - cut.top, QImage::Format_ARGB32);
    if (image.isNull())   // no memory for it: the piece is left out rather than the page
        return;
    for (int y = cut.top; y < cut.bottom; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y - cut.top));
        for (int x = cut.left; x < cut.right; ++x) {
            const std::uint32_t p = patternAt(x, y), s = sourceAt(x, y);
            const std::uint32_t onWhite = Rop3(rop, p, s, kGdiWhite);
            const std::uint32_t onBlack = Rop3(rop, p, s, kGdiBlack);
            if (onWhite == kGdiWhite && onBlack == kGdiBlack) {
                row[x - cut.left] = qRgba(0, 0, 0, 0);
                continue;
            }
            row[x - cut.left] = ColourOf(onWhite != kGdiWhite ? onWhite : onBlack).rgb();
        }
    }
    Clip(clip);
    painter_.drawImage(QPointF(cut.left, cut.top), image);
}

// The face of the font's own file (registered with Qt's font database, so that a PDF embeds it as a font)
// at its em size in page pixels, unhinted: a printer's page has no pixel grid to fit it to.
const QRawFont& HbvQtPageSink::FaceOf(const GdiFont& font)
{
    const std::string key = font.FilePath() + "/" + std::to_string(font.Spec().pixelHeight);
    auto found = faces_.find(key);
    if (found != faces_.end())
        return found->second;
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(font.FilePath()));
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    QFont qfont(families.isEmpty() ? QString::fromStdString(font.Spec().family) : families.front());
    qfont.setPixelSize(font.Spec().pixelHeight);
    qfont.setBold(font.Spec().bold);
    qfont.setItalic(font.Spec().italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return faces_.emplace(key, QRawFont::fromFont(qfont)).first->second;
}

// The text in its colour (an opaque background first fills the text box), each character at the pen
// position the raster engine gives it, so that the words are exactly as wide as on the screen's page.
void HbvQtPageSink::Text(const GdiDC& dc, const GdiRect& clip, int x, int y, const char* text, int length)
{
    const GdiFont& font = *dc.Font();
    const QRawFont& face = FaceOf(font);
    if (!face.isValid())
        return;
    Clip(clip);
    if (dc.BkMode() == GdiBkMode::Opaque)
        painter_.fillRect(QRectF(x, y - font.Ascent(), font.TextWidth(text, length), font.Height()),
                          ColourOf(dc.BkColor()));
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const bool shiftJis = font.Spec().charset == GdiCharset::ShiftJis;
    int at = 0;
    double penX = x;   // the sum of the advances before the character
    while (at < length) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const bool pair =
            shiftJis && at + 1 < length && ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC));
        const int size = pair ? 2 : 1;
        const std::u32string codes = GdiDecodeText(text + at, size, font.Spec().charset);
        const QString character = QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size()));
        const QList<quint32> indexes = face.glyphIndexesForString(character);
        if (!indexes.isEmpty() && indexes.front() != 0) {
            glyphs << indexes.front();
            positions << QPointF(penX, y);
        }
        penX += font.TextWidth(text + at, size);
        at += size;
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter_.setPen(ColourOf(dc.TextColor()));
    painter_.drawGlyphRun(QPointF(0, 0), run);
}
