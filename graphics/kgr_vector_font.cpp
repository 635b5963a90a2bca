// KgrFont's names and the vector font: opening the font files, laying out a text glyph by glyph in world
// coordinates, stroke and outline glyphs, the box fallback for texts too small to read, and framed texts
// through a drawing mode.
//
// Two-byte characters: a byte is a lead byte only where Shift-JIS has lead bytes (0x81-0x9F, 0xE0-0xFC);
// half-width kana (0xA1-0xDF) are single-byte characters.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/k_config.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_font.h"
#include "geometry/kgeo_font_table.h"
#include "geometry/kgeo_outline_font_data.h"
#include "geometry/kgeo_surface.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_vector_font_data.h"
#include "graphics/kgr_batch.h"
#include "graphics/kgr_drawing_modes.h"
#include "graphics/kgr_font.h"
#include "graphics/kgr_records.h"

namespace {

// A device's fonts hold their strokes in memory: every redraw asks for the same glyphs again, and reading
// each from the file cost more than drawing it.
constexpr int kInMemory = 1;

std::string DefaultName(const char* given, const char* tail)
{
    if (given != nullptr)
        return given;
    const char* root = KGetConfigVar("KLOCALROOT");
    return std::string(root != nullptr ? root : "") + "/" + tail;
}

bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The path of a font name: the name itself when absolute ("/..." or "X:..."), or shorter than 2; else
// under the directory.
std::string FontPath(const std::string& directory, const std::string& name)
{
    if (name.size() < 2 || name[0] == '/' || name[1] == ':')
        return name;
    return directory + name;
}

// Opens a font: under KFONT_PATH by its name first when that is set, then by its path. Every failed open
// reports the system error with the name or path.
bool OpenFont(KgeoFont& font, const char* fontPathVariable, const std::string& name, const std::string& path)
{
    if (fontPathVariable != nullptr) {
        if (font.Open(name.c_str()) >= 0 && font.Kind() != 0)
            return true;
        std::perror(name.c_str());
    }
    if (font.Open(path.c_str()) >= 0 && font.Kind() != 0)
        return true;
    std::perror(path.c_str());
    return false;
}

}  // namespace

KgrFont::KgrFont(const char* primaryName, const char* secondaryName)
    : primary_(DefaultName(primaryName, "font/eng/kafont.vec")), secondary_(DefaultName(secondaryName, "font/jpn/kkfont.vec"))
{
}

KgrFont::~KgrFont() = default;

// ---- Vector font ----

// A text laid out for drawing: start of the first line, advances, cell sizes.
struct KgrVectorFont::Layout {
    const char* string = nullptr;
    KgeoFont* single = nullptr;
    KgeoFont* wide = nullptr;
    int x = 0, y = 0;
    int w = 0, h = 0, s = 0;
    int a1 = 0, a2 = 0, pitch = 0;
    int strokeWidth = 0;
};

KgrVectorFont::KgrVectorFont(const char* singleByteName, const char* twoByteName)
    : KgrFont(singleByteName, twoByteName), singleByte_(std::make_unique<KgeoFont>(nullptr, kInMemory, 0)),
      twoByte_(std::make_unique<KgeoFont>(nullptr, kInMemory, 2)), singleByteName_(singleByteName),
      twoByteName_(twoByteName)
{
}

KgrVectorFont::~KgrVectorFont() = default;

int KgrVectorFont::Realize()
{
    const char* fontPath = KGetConfigVar("KFONT_PATH");
    std::string singleDir, twoDir;
    if (fontPath == nullptr) {
        const char* root = KGetConfigVar("KLOCALROOT");
        singleDir = std::string(root != nullptr ? root : "") + "/ksys/font//eng/";
        twoDir = std::string(root != nullptr ? root : "") + "/ksys/font//jpn/";
    }
    const std::string single = singleByteName_.Length() > 0 ? singleByteName_.Text() : "kafont.vec";
    if (singleByte_ == nullptr)
        singleByte_ = std::make_unique<KgeoFont>(nullptr, kInMemory, 1);
    if (!OpenFont(*singleByte_, fontPath, single, FontPath(singleDir, single)))
        return 0;
    if (twoByte_ == nullptr)
        return 1;
    const std::string wide = twoByteName_.Length() > 0 ? twoByteName_.Text() : "kkfont.vec";
    return OpenFont(*twoByte_, fontPath, wide, FontPath(twoDir, wide)) ? 1 : 0;
}

void KgrVectorFont::DrawTextBoxes(KgrDevice* device, int x, int y, int w, int pitch, int spacing, const char* string)
{
    if (string == nullptr)
        return;
    const int saved = device->FillPattern();
    device->SetFillPattern(0);
    auto box = [&](std::int64_t length) {
        if (length <= 0)
            return;
        const std::int32_t right = KgeoClamp32(x + length - spacing);
        const KgeoPoint ring[5] = {{x, KgeoClamp32(std::int64_t{y} + pitch)}, {right, KgeoClamp32(std::int64_t{y} + pitch)},
                                   {right, y}, {x, y}, {x, KgeoClamp32(std::int64_t{y} + pitch)}};
        device->DrawFigurePolygon(KgeoPolygon(ring, 5));
    };
    std::int64_t length = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(string); *p != 0; ++p) {
        if (*p == '\n') {
            box(length);
            length = 0;
            y = KgeoClamp32(std::int64_t{y} - pitch);
        } else if (IsLeadByte(*p) && p[1] != 0) {
            length += 2 * std::int64_t{w} + spacing;
            ++p;
        } else {
            length += std::int64_t{w} + spacing;
        }
    }
    box(length);
    device->SetFillPattern(saved);
}

// One glyph of the thread's glyph buffer in the cell (x0, y0, W, H).
void KgrVectorFont::DrawGlyph(KgrDevice* device, const KgeoFont& font, int count, int x0, int y0, int cellWidth,
                              int cellHeight, int strokeWidth)
{
    const unsigned char* data = KgeoFont::GlyphBuffer();
    const std::int64_t c = font.FixedAdvance() > 0 ? font.FixedAdvance() : 1;
    const std::int64_t d = font.HeaderMetric24() > 0 ? font.HeaderMetric24() : 1;
    if (font.Kind() == 3) {
        // Outline contours: the first the outline of an area, the others its holes (at most kContours).
        const int words = std::min(count, KgeoVectorFontData::kGlyphBufferSize / 4);
        // Contours past the held ones are left out whole.
        std::vector<std::vector<KgeoPoint>> contours(1);
        int separators = 0;
        bool full = false;
        for (int i = 0; i < words && separators < 2; ++i) {
            std::uint32_t word;
            std::memcpy(&word, data + 4 * i, 4);
            if (word == KgeoOutlineFontData::kContourEnd) {
                ++separators;
                if (separators == 1 && !full) {
                    if (static_cast<int>(contours.size()) < kContours)
                        contours.emplace_back();
                    else
                        full = true;
                }
                continue;
            }
            separators = 0;
            if (full)
                continue;
            const std::int64_t u = word >> 16, v = word & 0xFFFF;
            contours.back().push_back({KgeoClamp32(x0 + u * cellWidth / c), KgeoClamp32(y0 + (1024 - v) * cellHeight / d)});
        }
        while (!contours.empty() && contours.back().empty())
            contours.pop_back();
        if (contours.empty())
            return;
        const int saved = device->FillPattern();
        device->SetFillPattern(0);
        if (contours.size() == 1) {
            device->DrawFigurePolygon(KgeoPolygon(contours[0].data(), static_cast<int>(contours[0].size())));
        } else {
            KgeoSurface area(KgeoPolyPoints(contours[0].data(), static_cast<int>(contours[0].size())));
            for (std::size_t i = 1; i < contours.size(); ++i)
                area.AddWindow(KgeoPolyPoints(contours[i].data(), static_cast<int>(contours[i].size())));
            device->DrawAreaRecord(area);
        }
        device->SetFillPattern(saved);
        return;
    }
    // Strokes: byte pairs, bit 7 of the x byte set on the points that continue a stroke. A glyph's strokes
    // are at most 255 bytes (their length is one byte of the font's directory), so one stroke always fits.
    static_assert(kStrokePoints >= 255 / 2);
    const int savedWidth = device->LineWidthAttribute();
    device->SetLineWidth(strokeWidth);
    std::array<KgeoPoint, kStrokePoints> gathered;   // each call its own: texts draw on several threads
    const std::int64_t base = (font.FormatFlags() & KgeoVectorFontData::kBaselineFlag) != 0 ? font.HeaderMetric28() : 0;
    const bool quotientsFirst = cellWidth > 100 * c;
    int n = 0;
    auto flush = [&] {
        if (n > 0)
            device->DrawPolylineRecord(gathered.data(), -n);
        n = 0;
    };
    const int pairs = std::min(count, KgeoVectorFontData::kGlyphBufferSize / 2);
    for (int i = 0; i < pairs; ++i) {
        const unsigned char xb = data[2 * i], yb = data[2 * i + 1];
        const std::int64_t xbits = xb & 0x7F, ybits = (yb & 0x7F) - base;
        const KgeoPoint p = quotientsFirst
                                ? KgeoPoint{KgeoClamp32(x0 + (cellWidth / c) * xbits), KgeoClamp32(y0 + (cellHeight / d) * ybits)}
                                : KgeoPoint{KgeoClamp32(x0 + xbits * cellWidth / c), KgeoClamp32(y0 + ybits * cellHeight / d)};
        gathered[static_cast<std::size_t>(n++)] = p;
        const bool continues = (xb & 0x80) != 0;
        const bool nextStarts = i + 1 == pairs || (data[2 * (i + 1)] & 0x80) == 0;
        if (continues && nextStarts)
            flush();
    }
    flush();
    device->SetLineWidth(savedWidth);
}

void KgrVectorFont::DrawLines(KgrDevice* device, const Layout& layout)
{
    int x = layout.x, y = layout.y;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(layout.string);
    for (; *p != 0; ++p) {
        if (*p == '\n') {
            x = layout.x;
            y = KgeoClamp32(std::int64_t{y} - layout.pitch);
            continue;
        }
        const bool wide = IsLeadByte(*p);
        if (wide && p[1] == 0)
            break;
        const int code = wide ? (p[0] << 8) | p[1] : p[0];
        KgeoFont* font = wide && layout.single->Kind() != 3 ? layout.wide : layout.single;
        const int cell = wide ? 2 * layout.w : layout.w;
        int count = 0;
        int advance = 0;
        if (font != nullptr) {
            if ((font->FormatFlags() & KgeoVectorFontData::kPackedFlag) != 0) {
                count = font->PackedGlyph(code, &advance);
                const std::int64_t design = font->FixedAdvance() > 0 ? font->FixedAdvance() : 1;
                advance = advance == 0 ? cell : KgeoClamp32(advance * std::int64_t{cell} / design);
                advance = KgeoClamp32(std::int64_t{advance} + layout.s);
            } else {
                // A wide character of an outline font is read as Shift-JIS.
                count = wide && font == layout.single ? font->GlyphInMode(code, 2) : font->Glyph(code);
                advance = wide ? layout.a2 : layout.a1;
            }
            if (count > 0)
                DrawGlyph(device, *font, count, x, y, cell, layout.h, layout.strokeWidth);
        } else {
            advance = wide ? layout.a2 : layout.a1;
        }
        x = KgeoClamp32(std::int64_t{x} + advance);
        if (wide)
            ++p;
    }
}

void KgrVectorFont::DrawTextRecord(KgrDevice* device, const KgrText& record)
{
    Layout layout;
    layout.string = record.String();
    layout.single = record.fontNumber != 0 ? KgeoFontTable::Instance().Font(record.fontNumber) : singleByte_.get();
    layout.wide = record.wideFontNumber != 0 ? KgeoFontTable::Instance().Font(record.wideFontNumber) : twoByte_.get();
    if (layout.single == nullptr || layout.string == nullptr)
        return;
    layout.w = record.charWidth;
    layout.h = record.charHeight;
    layout.s = record.spacing;
    layout.a1 = KgeoClamp32(std::int64_t{layout.w} + layout.s);
    layout.a2 = KgeoClamp32(2 * std::int64_t{layout.w} + layout.s);
    layout.pitch = KgeoClamp32(std::int64_t{layout.h} + record.lineGap);
    layout.strokeWidth = record.penWidth;
    layout.x = record.alignedX;
    layout.y = KgeoClamp32(std::int64_t{record.alignedY} + record.boxHeight - layout.h);
    if (device->TransformLength(std::abs(layout.pitch)) < kMinimumTextPitch || (device->AttributeOverrides() & 0x10) != 0) {
        DrawTextBoxes(device, layout.x, layout.y, layout.w, layout.pitch, layout.s, layout.string);
        return;
    }
    DrawLines(device, layout);
}

void KgrVectorFont::DrawText(KgrDevice* device, const KgeoText& text)
{
    // The drawing mode writes the text's primitives, the device plays them back.
    KpatDsmBase* mode = device->GetDrawingMode();
    KpatDsmBase* temporary = mode == nullptr ? KgrCreateMode(KgrModeDraw) : nullptr;
    if (KgrModeDrawFigure(mode != nullptr ? mode : temporary, KgrModeEntry::Text, text) != 0) {
        int cursor = 0;
        const std::int32_t* stream = KgrPrimitiveStream(&cursor);
        device->PlayPrimitiveBuffer(stream, cursor);
    }
    if (device->GetDrawingModeType() == 0)
        KgrDestroyMode(temporary);
}
