// GdiFont: a raster font of a fixed pixel size, found through fontconfig and rendered by FreeType as
// one-bit glyphs (the engine draws without anti-aliasing). A font is asked for by family name, pixel height
// (the em size), weight and slant, and a character set that says how the byte strings given to TextOut
// read (gdi_text_codec.h). Glyphs are rendered once and kept.
// Metrics are whole pixels: ascent above the baseline, descent below it, height = ascent + descent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_text_codec.h"
#include "platform/gdi/gdi_types.h"

class GdiSurface;

struct GdiFontSpec {
    std::string family;        // a fontconfig family name ("DejaVu Sans", "monospace", ...)
    int pixelHeight = 12;      // em size in pixels, 1..1000
    bool bold = false;
    bool italic = false;
    GdiCharset charset = GdiCharset::SingleByte;
};

class GdiFont {
public:
    // Null when fontconfig finds no font file, FreeType cannot open it, or the size is out of range.
    static std::unique_ptr<GdiFont> Create(const GdiFontSpec& spec);
    ~GdiFont();
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;

    const GdiFontSpec& Spec() const { return spec_; }
    const std::string& FilePath() const { return path_; }
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }

    // Width of the text (sum of the advances) and the font height.
    int TextWidth(const char* text, int length) const;
    // Draws the glyphs' set pixels in the colour, the baseline at y, inside the clip; answers the advance.
    int Draw(GdiSurface& surface, const GdiRect& clip, int x, int y, const char* text, int length,
             GdiColor colour) const;

private:
    struct Glyph {
        int left = 0;     // bitmap's left edge from the pen position
        int top = 0;      // bitmap's top row above the baseline
        int width = 0;
        int rows = 0;
        int advance = 0;
        std::vector<std::uint8_t> bits;   // width * rows bytes of 0 or 1
    };
    struct Face;

    GdiFont() = default;
    const Glyph& GlyphOf(char32_t c) const;

    GdiFontSpec spec_;
    std::string path_;
    int ascent_ = 0;
    int descent_ = 0;
    std::unique_ptr<Face> face_;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
};
