// GdiFont: fontconfig matching, FreeType rendering and the glyph cache.
#include "platform/gdi/gdi_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/gdi/gdi_surface.h"

namespace {

// One FreeType library for the process, opened on first use and closed at exit.
class FreeTypeLibrary {
public:
    FreeTypeLibrary()
    {
        // A failed start leaves the handle null, which Create tests before it asks fontconfig for
        // anything.
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
    }
    ~FreeTypeLibrary()
    {
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
    }
    FT_Library Get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

FT_Library Library()
{
    // Built by the first call and shared by every face opened after it.
    static FreeTypeLibrary library;
    return library.Get();
}

// A fontconfig configuration of our own, loaded on first use and destroyed at exit. fontconfig's global state
// is shared by every user in the process (Qt's font database among them), so it is never finished here:
// finishing it at exit while another user still holds a cache aborts in fontconfig's own teardown.
class FontConfig {
public:
    FontConfig() : config_(FcInitLoadConfigAndFonts()) {}
    ~FontConfig()
    {
        if (config_ != nullptr)
            FcConfigDestroy(config_);
    }
    FcConfig* Get() const { return config_; }

private:
    FcConfig* config_;
};

// The file and face index fontconfig chooses for the spec; false when it finds none.
bool MatchFont(const GdiFontSpec& spec, std::string& path, int& index)
{
    // Loading the configuration reads the installed font list, so one instance serves every match.
    static FontConfig fontConfig;
    FcConfig* config = fontConfig.Get();
    if (config == nullptr)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    // An empty family is left out of the pattern, so the substitutions below supply a default one.
    if (!spec.family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(spec.family.c_str()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, spec.pixelHeight);
    FcPatternAddInteger(pattern, FC_WEIGHT, spec.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (spec.charset == GdiCharset::ShiftJis)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Both substitutions must come before FcFontMatch: they apply the configuration's rules and
    // fill in the properties the spec leaves unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    // The match is a pattern of its own, so the request is released here, ahead of the null test,
    // and no path leaks it.
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
    if (found) {
        // The file string belongs to the match, so it is copied before the match is destroyed.
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

// Owns the FreeType face, so each early return in Create after a successful open still closes it.
struct GdiFont::Face {
    FT_Face face = nullptr;
    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face(face);
    }
};

std::unique_ptr<GdiFont> GdiFont::Create(const GdiFontSpec& spec)
{
    if (spec.pixelHeight < 1 || spec.pixelHeight > 1000 || Library() == nullptr)
        return nullptr;
    std::string path;
    int index = 0;
    if (!MatchFont(spec, path, index))
        return nullptr;
    std::unique_ptr<GdiFont> font(new GdiFont);
    font->spec_ = spec;
    font->path_ = path;
    font->face_ = std::make_unique<Face>();
    if (FT_New_Face(Library(), path.c_str(), index, &font->face_->face) != 0) {
        // Null keeps ~Face from releasing a face that was never opened.
        font->face_->face = nullptr;
        return nullptr;
    }
    FT_Face face = font->face_->face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixelHeight)) != 0)
        return nullptr;
    // FreeType metrics are in 64ths of a pixel; both are rounded up so that no part of a row is
    // lost. An ascender of 592 (9.25 pixels) gives 655 >> 6 = 10. The descender is negative below
    // the baseline, hence the sign change.
    font->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    font->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    return font;
}

// Defined here because destroying face_ needs the complete Face type.
GdiFont::~GdiFont() = default;

// Renders a character on its first use and answers the kept copy afterwards. The reference stays
// valid as more glyphs are added, since an unordered_map does not move its elements. Though const,
// a call may write to glyphs_ and to the face's glyph slot.
const GdiFont::Glyph& GdiFont::GlyphOf(char32_t c) const
{
    auto found = glyphs_.find(c);
    if (found != glyphs_.end())
        return found->second;
    Glyph g;
    FT_Face face = face_->face;
    // A character the font lacks gives index 0, the font's missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face, c);
    // When loading fails or the bitmap is not one-bit, g stays empty with advance 0 and is kept
    // like that, so the character is not tried again.
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.width = static_cast<int>(bitmap.width);
        g.rows = static_cast<int>(bitmap.rows);
        // Rounded to the nearest pixel: 480 (7.5 pixels) gives 512 >> 6 = 8.
        g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        g.bits.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
            // Rows are stepped by pitch, since a row's bytes may be padded beyond the glyph's
            // width.
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted
            // right by 5.
            for (int x = 0; x < g.width; ++x)
                g.bits[static_cast<std::size_t>(y * g.width + x)] = row[x >> 3] >> (7 - (x & 7)) & 1;
        }
    }
    return glyphs_.emplace(c, std::move(g)).first->second;
}

int GdiFont::TextWidth(const char* text, int length) const
{
    // Sums the same rounded advances that Draw steps by, so measured and drawn widths agree.
    int width = 0;
    for (char32_t c : GdiDecodeText(text, length, spec_.charset))
        width += GlyphOf(c).advance;
    return width;
}

int GdiFont::Draw(GdiSurface& surface, const GdiRect& clip, int x, int y, const char* text, int length,
                  GdiColor colour) const
{
    // Cut to the surface as well, so SetPixel gets only coordinates inside it, whatever clip is
    // passed.
    const GdiRect area = clip.Intersect(surface.Bounds());
    // Kept in 64 bits so that a start near the int limits cannot overflow as advances are added.
    std::int64_t pen = x;
    for (char32_t c : GdiDecodeText(text, length, spec_.charset)) {
        const Glyph& g = GlyphOf(c);
        for (int row = 0; row < g.rows; ++row) {
            // With y = 100 and top = 9, row 0 lands on 91 and row 9 on the baseline row 100.
            const std::int64_t py = std::int64_t{y} - g.top + row;
            if (py < area.top || py >= area.bottom)
                continue;
            for (int col = 0; col < g.width; ++col) {
                const std::int64_t px = pen + g.left + col;
                if (px < area.left || px >= area.right || !g.bits[static_cast<std::size_t>(row * g.width + col)])
                    continue;
                surface.SetPixel(static_cast<int>(px), static_cast<int>(py), colour);
            }
        }
        // Advances for clipped glyphs too, so the answer does not depend on the clip.
        pen += g.advance;
    }
    return static_cast<int>(std::clamp<std::int64_t>(pen - x, 0, INT32_MAX));
}
