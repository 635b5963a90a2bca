// Vector text through a drawing mode: each glyph's strokes become board polylines of the text's stroke
// width, laid out from the text's start point and then mirrored and turned about its origin like the
// text; the mode draws them (DrawPolyline) or, collected, they go straight into the stream. A framed text
// (flag value 2) adds a closed polyline around its box; a reversed text (flag value 1) is a filled box with
// the characters cut out (kpat_dsm_knockout.cpp).
//
// Glyph points are byte pairs of the shared glyph buffer: the x byte's bit 7 is set on every point that
// continues a stroke; the low 7 bits of both bytes are the coordinates on the font's design grid.
#include <cstring>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_vector_font_data.h"
#include "geometry/kgeo_tolerance.h"
#include "geometry/kgeo_vector_text.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"

namespace {

constexpr std::uint8_t kReversed = 1;
constexpr std::uint8_t kFramed = 2;
constexpr std::uint8_t kMirrorX = 1;
constexpr std::uint8_t kMirrorY = 2;

struct GlyphScale {
    double x = 0;
    double y = 0;
    double base = 0;
    bool usable = false;   // the font gives a cell to scale by
};

GlyphScale ScaleOf(const KgeoFont* font, double width, double height, bool wide)
{
    GlyphScale s;
    if (font == nullptr || font->FixedAdvance() <= 0 || font->HeaderMetric24() <= 0)
        return s;
    s.x = (wide ? 2 * width : width) / font->FixedAdvance();
    s.y = height / font->HeaderMetric24();
    if (!wide && (font->FormatFlags() & KgeoVectorFontData::kBaselineFlag) != 0)
        s.base = font->HeaderMetric28();
    s.usable = true;
    return s;
}

}  // namespace

// The strokes of one text, in the order of its characters.
class KpatTextStrokes {
public:
    KpatTextStrokes(KpatDsmBase& mode, const KgeoVectorText& text, bool direct)
        : mode_(mode), text_(text), direct_(direct)
    {
    }

    void Draw(KgeoFont* font, KgeoFont* wideFont);
    // The mode's own treatment of a finished polyline: into the stream, or through DrawPolyline.
    void Finish(KpatPolyline& polyline);

private:
    void DrawGlyph(int points, double penX, double penY, const GlyphScale& scale);

    KpatDsmBase& mode_;
    const KgeoVectorText& text_;
    const bool direct_;
};

void KpatTextStrokes::Finish(KpatPolyline& polyline)
{
    if ((text_.mirrorFlags & kMirrorX) != 0)
        polyline.MirrorX(text_.origin);
    if ((text_.mirrorFlags & kMirrorY) != 0)
        polyline.MirrorY(text_.origin);
    if (text_.angle != 0)
        polyline.Rotate(text_.angle, text_.origin);
    if (direct_)
        mode_.AddVertexPolyline(polyline.Records(), polyline.VertexCount(), KpatPrimSolid);
    else
        mode_.DrawPolyline(polyline);
}

void KpatTextStrokes::DrawGlyph(int points, double penX, double penY, const GlyphScale& scale)
{
    const unsigned char* buffer = KgeoFont::GlyphBuffer();
    std::vector<KpatVertex> stroke;
    stroke.reserve(static_cast<std::size_t>(points));
    auto finish = [&] {
        if (stroke.empty())
            return;
        KpatPolyline polyline(stroke.data(), static_cast<int>(stroke.size()));
        Finish(polyline);
        stroke.clear();
    };
    for (int i = 0; i < points; ++i) {
        const unsigned char xb = buffer[2 * i], yb = buffer[2 * i + 1];
        if ((xb & 0x80) == 0)
            finish();
        KpatVertex v;
        v.SetPoint({KgeoRound(penX + (xb & 0x7F) * scale.x), KgeoRound(penY + ((yb & 0x7F) - scale.base) * scale.y)});
        v.width = text_.penWidth;
        stroke.push_back(v);
    }
    finish();
}

void KpatTextStrokes::Draw(KgeoFont* font, KgeoFont* wideFont)
{
    const double w = text_.characterWidth, h = text_.characterHeight;
    const GlyphScale single = ScaleOf(font, w, h, false), wide = ScaleOf(wideFont, w, h, true);
    KgeoPoint start = text_.AlignmentOffset();
    if (text_.angle != 0)
        start.RotateAbout(-text_.angle, text_.origin);
    if ((text_.mirrorFlags & kMirrorX) != 0)
        start.x = KgeoClamp32(2LL * text_.origin.x - start.x);
    if ((text_.mirrorFlags & kMirrorY) != 0)
        start.y = KgeoClamp32(2LL * text_.origin.y - start.y);
    double penX = start.x, penY = start.y;
    const char* s = text_.String();
    const int length = s != nullptr ? static_cast<int>(std::strlen(s)) : 0;
    const int maxPoints = KgeoVectorFontData::kGlyphBufferSize / 2;
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            penX = start.x;
            penY -= static_cast<double>(text_.lineGap) + h;
            continue;
        }
        double advance = w;
        int points = 0;
        const GlyphScale* scale = &single;
        if ((c & 0x80) != 0 && i + 1 < length) {
            const int code = c * 256 + static_cast<unsigned char>(s[++i]);
            advance = 2 * w;
            scale = &wide;
            points = wideFont != nullptr && wide.usable ? wideFont->Glyph(code) : 0;
        } else if (font != nullptr && single.usable) {
            if ((font->FormatFlags() & KgeoVectorFontData::kPackedFlag) != 0) {
                int a = 0;
                points = font->PackedGlyph(c, &a);
                if (a >= 1)
                    advance = font->FixedAdvance() != 0 ? w * a / font->FixedAdvance() : w * a;
            } else {
                points = font->Glyph(c);
            }
        }
        if (points > 0)
            DrawGlyph(std::min(points, maxPoints), penX, penY, *scale);
        penX += advance + text_.spacing;
    }
}

void KpatDsmBase::DrawVectorText(const KgeoVectorText& text, KgeoFont* font, KgeoFont* wideFont, int collect)
{
    if (font == nullptr)
        font = KgeoFontTable::Instance().Font(text.fontNumber);
    if (font == nullptr)
        font = defaultFont_;
    if (wideFont == nullptr)
        wideFont = KgeoFontTable::Instance().Font(text.wideFontNumber);
    if (wideFont == nullptr)
        wideFont = defaultWideFont_;
    if (font == nullptr && wideFont == nullptr)
        return;
    const bool reversed = (text.frameFlags & kReversed) != 0;
    const bool knockOut = reversed && (text.frameFlags & kFramed) == 0 && collect == 0;
    const int textStart = Buffer().Cursor();
    KpatTextStrokes strokes(*this, text, collect != 0 || (reversed && text.penWidth != 0));
    strokes.Draw(font, wideFont);
    if ((text.frameFlags & kFramed) != 0) {
        KgeoVectorText copy(text);
        copy.margin2 >>= 1;
        KgeoPolygon outline;
        if (copy.OutlinePolygon(&outline) != 0 && outline.PointCount() >= 4) {
            KpatPolyline frame(static_cast<int>(5));
            for (int k = 0; k < 5; ++k)
                frame.AppendPoint(outline.Points()[k % 4]);
            frame.SetWidth(text.margin2, -1);
            const KgeoVectorText placed;   // the outline is mirrored and turned already
            KpatTextStrokes(*this, placed, collect != 0).Finish(frame);
        }
    }
    if (knockOut)
        DrawReversedBox(text, textStart);
}

void KpatDsmBase::DrawText(const KgeoVectorText& text)
{
    const KpatDsmBatch batch(*this);
    DrawVectorText(text, nullptr, nullptr, 0);
}
