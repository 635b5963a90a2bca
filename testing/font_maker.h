// Makers of small font files in the formats the geometry library reads, for the tests and the demo: stroke
// fonts (".vec"), outline font file pairs (".vf1", ".vf2") and the user-font table "userfont.rsc". Glyphs
// are described as strokes of points on the font's design grid; DemoStrokeFont gives a complete printable
// ASCII font drawn as strokes. No font file of another system is used anywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace font_maker {

struct Point {
    int x;
    int y;
};
using Stroke = std::vector<Point>;   // the first point moves the pen, the others draw

struct VectorGlyph {
    int slot;                        // character code (single-byte fonts) or glyph index (two-byte fonts)
    std::vector<Stroke> strokes;     // coordinates 0..127
    int advance = 0;                 // packed fonts: advance in design units (0: the design width)
};

struct VectorFont {
    std::uint32_t kind = 1;          // 1 single-byte, 2 two-byte
    bool packed = false;             // packed directory with advances (single-byte fonts)
    bool baseline = false;           // glyph y measured from the baseline offset
    std::uint32_t extraFlags = 0;    // further bits of the flags word (the encoding override)
    std::int32_t designWidth = 16;
    std::int32_t designHeight = 16;
    std::int32_t baselineOffset = 0;
    int directoryEntries = 128;      // plain directories: number of 4-byte entries
    std::vector<VectorGlyph> glyphs;
};

// The bytes of a ".vec" file: 160 header bytes, the directory, then the strokes of the glyphs in order.
std::string MakeVectorFont(const VectorFont& font);

struct OutlineGlyph {
    int index;                                  // entry of the file's index (row * 94 + cell, from 0)
    std::vector<std::vector<Point>> contours;   // coordinates 0..1022; the first is the outer boundary
};

// The bytes of one file of an outline pair: header, 4418 index entries, contour streams.
std::string MakeOutlineFile(const std::vector<OutlineGlyph>& glyphs);

struct UserFontRow {
    std::string number;   // an integer, or "-"
    std::string name;     // written quoted
};

// The text of a userfont.rsc holding the table "UserFontDefinition".
std::string MakeUserFontRsc(const std::vector<UserFontRow>& rows);

// Strokes from a short text: points "x,y" separated by blanks, strokes separated by ";".
std::vector<Stroke> ParseStrokes(const std::string& text);

// A single-byte font of every printable ASCII character (lower case drawn as upper case) on a 16 x 16
// grid, as stroke glyphs of capitals, digits and punctuation.
VectorFont DemoStrokeFont();

// Glyph indices as the fonts address them: JIS fonts in rows of 100 from 0x2121, outline files in rows
// of 94 from 0x2121 (".vf1") or 0x5021 (".vf2").
int JisGlyphIndex(unsigned jis);
int OutlineFileIndex(unsigned jis);

// Writes bytes to path, making its directories; false when that fails.
bool WriteFile(const std::string& path, const std::string& bytes);

// For programs that draw texts without font files of their own (the demo picture, the drawing
// benchmarks): unless fonts are configured (KFONT_PATH or KLOCALROOT), writes the demo stroke font as the
// default single-byte font and an empty wide font into `folder` and points KFONT_PATH there.
void ProvideDemoFonts(const std::string& folder);

}  // namespace font_maker
