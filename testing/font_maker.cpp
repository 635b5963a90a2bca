// Font file makers: the byte layouts are those the readers document (geometry/kgeo_vector_font_data.h,
// geometry/kgeo_outline_font_data.h); big-endian for stroke fonts, little-endian for outline fonts.
#include "testing/font_maker.h"

#include <cassert>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/k_config.h"

namespace font_maker {

namespace {

// Builds font files as byte strings and writes them to disk. MakeVectorFont joins a header, a
// glyph directory and stroke bytes; MakeOutlineFile puts an index before streams of 10-bit values.
// ProvideDemoFonts runs the whole path: DemoStrokeFont gets its strokes from ParseStrokes,
// MakeVectorFont encodes them, and WriteFile stores the result. In both makers a glyph's offset is
// the size of the data gathered so far, so it must be taken before the glyph's own bytes are
// appended.
constexpr int kVectorHeaderSize = 160;
constexpr int kPackedRecordSize = 5;
constexpr int kPackedDirectorySize = 640;   // records of codes up to 127 end at byte 639
// 47 rows of 94 codes, which is what OutlineFileIndex yields for rows 0x21 to 0x4F or 0x50 to
// 0x7E.
constexpr int kOutlineIndexEntries = 4418;
// The largest 10-bit value, so a point at 1023,1023 would read as an end mark.
constexpr std::uint32_t kOutlineEnd = 1023;

// Overwrites four bytes in place; the string must already reach at + 4.
void putBe32(std::string* out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

void putLe32(std::string* out, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<char>(v >> (8 * i));
}

std::string strokeBytes(const std::vector<Stroke>& strokes)
{
    std::string bytes;
    for (const Stroke& stroke : strokes) {
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            // The high bit of x says that the point continues a stroke; a clear bit starts a new
            // one. "2,2 7,14" becomes 02 02 87 0E. Coordinates keep seven bits, so they must lie
            // in 0 to 127.
            bytes += static_cast<char>((i == 0 ? 0 : 0x80) | (stroke[i].x & 0x7f));
            bytes += static_cast<char>(stroke[i].y & 0x7f);
        }
    }
    // Both directory forms store this length in one byte.
    assert(bytes.size() <= 255 && "a glyph's strokes must fit in 255 bytes");
    return bytes;
}

// 10-bit values, most significant bit first, packed into little-endian 16-bit words.
class BitWriter {
public:
    void Put(std::uint32_t value)
    {
        // Values run across word borders. 1 and then 2 fill the first word with 0x0040, stored as
        // 40 00, and leave the four bits 0010 for Finish.
        for (int bit = 9; bit >= 0; --bit) {
            m_word = static_cast<std::uint16_t>((m_word << 1) | ((value >> bit) & 1));
            if (++m_bits == 16)
                Flush();
        }
    }
    std::string Finish()
    {
        if (m_bits > 0) {
            // The leftover bits move to the top of the word, where a reader taking the highest bit
            // first expects them: 0010 becomes 0x2000, stored as 00 20.
            m_word = static_cast<std::uint16_t>(m_word << (16 - m_bits));
            Flush();
        }
        return m_bytes;
    }

private:
    void Flush()
    {
        m_bytes += static_cast<char>(m_word & 0xff);
        m_bytes += static_cast<char>(m_word >> 8);
        m_word = 0;
        m_bits = 0;
    }
    std::string m_bytes;
    std::uint16_t m_word = 0;
    int m_bits = 0;
};

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // A quote or backslash in the name would otherwise end or alter the quoted text.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string MakeVectorFont(const VectorFont& font)
{
    const int directorySize = font.packed ? kPackedDirectorySize : 4 * font.directoryEntries;
    std::string strokes;
    // Slots without a glyph keep a zero record.
    std::string directory(static_cast<std::size_t>(directorySize), '\0');
    for (const VectorGlyph& glyph : font.glyphs) {
        const std::string bytes = strokeBytes(glyph.strokes);
        // Offsets count from the start of the file, so the first glyph of a packed font lies at
        // 160 + 640 = 800.
        const std::uint32_t offset = static_cast<std::uint32_t>(kVectorHeaderSize + directorySize + strokes.size());
        strokes += bytes;
        if (font.packed) {
            // A record is three bytes of offset, one of length and one of advance. Slot 32 starts
            // at 5 * 32 - 1 = 159; the slot is checked before the index is used.
            const std::size_t at = static_cast<std::size_t>(kPackedRecordSize * glyph.slot - 1);
            assert(glyph.slot >= 32 && glyph.slot <= 127);
            directory[at] = static_cast<char>(offset >> 16);
            directory[at + 1] = static_cast<char>(offset >> 8);
            directory[at + 2] = static_cast<char>(offset);
            directory[at + 3] = static_cast<char>(bytes.size());
            directory[at + 4] = static_cast<char>(glyph.advance);
        } else {
            assert(glyph.slot >= 0 && glyph.slot < font.directoryEntries);
            // The offset takes the upper 24 bits and the length the low 8: with 256 entries the
            // first glyph lies at 1184, and 10 bytes of strokes give 0x0004A00A.
            putBe32(&directory, 4 * static_cast<std::size_t>(glyph.slot), (offset << 8) | static_cast<std::uint32_t>(bytes.size()));
        }
    }
    std::string header(kVectorHeaderSize, '\0');
    std::uint32_t flags = font.kind | font.extraFlags;
    if (font.baseline)
        flags |= 0x10000;
    if (font.packed)
        flags |= 0x20000;
    // The header fields sit at 16 to 39; the other header bytes stay zero.
    putBe32(&header, 16, flags);
    putBe32(&header, 20, static_cast<std::uint32_t>(font.designWidth));
    putBe32(&header, 24, static_cast<std::uint32_t>(font.designHeight));
    putBe32(&header, 28, static_cast<std::uint32_t>(font.baselineOffset));
    putBe32(&header, 32, static_cast<std::uint32_t>(directorySize));
    putBe32(&header, 36, static_cast<std::uint32_t>(strokes.size()));
    return header + directory + strokes;
}

std::string MakeOutlineFile(const std::vector<OutlineGlyph>& glyphs)
{
    std::string head(2 + 4 * kOutlineIndexEntries, '\0');
    // Unused entries need a mark other than zero, because 0 is the valid offset of the first
    // glyph.
    for (int i = 0; i < kOutlineIndexEntries; ++i)
        putLe32(&head, 2 + 4 * static_cast<std::size_t>(i), 0xffffffffu);
    std::string streams;
    for (const OutlineGlyph& glyph : glyphs) {
        assert(glyph.index >= 0 && glyph.index < kOutlineIndexEntries);
        // Unlike in the stroke font, the offset counts from the end of the index, not from the
        // start of the file.
        putLe32(&head, 2 + 4 * static_cast<std::size_t>(glyph.index), static_cast<std::uint32_t>(streams.size()));
        BitWriter writer;
        for (const std::vector<Point>& contour : glyph.contours) {
            for (const Point& p : contour) {
                writer.Put(static_cast<std::uint32_t>(p.x));
                writer.Put(static_cast<std::uint32_t>(p.y));
            }
            // One pair of end marks closes a contour and a further pair closes the glyph, so a
            // glyph ends with two pairs in a row, or has a single pair if it has no contours.
            writer.Put(kOutlineEnd);
            writer.Put(kOutlineEnd);
        }
        writer.Put(kOutlineEnd);
        writer.Put(kOutlineEnd);
        // Finish pads to a whole word, so the next glyph starts on a byte.
        streams += writer.Finish();
    }
    return head + streams;
}

std::string MakeUserFontRsc(const std::vector<UserFontRow>& rows)
{
    std::string text = "# User vector fonts: font number and font name\nUserFontDefinition 2 {\n";
    for (const UserFontRow& row : rows)
        text += " " + row.number + " " + quoted(row.name) + "\n";
    return text + "}\n";
}

std::vector<Stroke> ParseStrokes(const std::string& text)
{
    // One stroke is open from the start and ";" opens the next: "2,2 7,14 ; 4,7" gives strokes of
    // two points and one. The ";" needs blanks around it, as the text is split at blanks.
    std::vector<Stroke> strokes(1);
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word == ";") {
            strokes.emplace_back();
            continue;
        }
        Point p{0, 0};
        char comma = 0;
        std::istringstream pair(word);
        // A word that does not begin as "x,y" is skipped without an error.
        if (pair >> p.x >> comma >> p.y && comma == ',')
            strokes.back().push_back(p);
    }
    // An empty text or a trailing ";" leaves a stroke without points, which is removed.
    std::erase_if(strokes, [](const Stroke& s) { return s.empty(); });
    return strokes;
}

VectorFont DemoStrokeFont()
{
    // Each glyph as strokes on the 16 x 16 grid: baseline y 2, cap height y 14, letters between x 2 and 12.
    static const std::map<char, const char*> kGlyphs = {
        {'A', "2,2 7,14 12,2 ; 4,7 10,7"},
        {'B', "2,2 2,14 9,14 11,13 11,9 9,8 2,8 ; 9,8 12,7 12,3 10,2 2,2"},
        {'C', "12,12 10,14 4,14 2,12 2,4 4,2 10,2 12,4"},
        {'D', "2,2 2,14 8,14 11,12 12,9 12,7 11,4 8,2 2,2"},
        {'E', "12,14 2,14 2,2 12,2 ; 2,8 9,8"},
        {'F', "12,14 2,14 2,2 ; 2,8 9,8"},
        {'G', "12,12 10,14 4,14 2,12 2,4 4,2 10,2 12,4 12,7 8,7"},
        {'H', "2,2 2,14 ; 12,2 12,14 ; 2,8 12,8"},
        {'I', "4,14 10,14 ; 7,14 7,2 ; 4,2 10,2"},
        {'J', "12,14 12,5 10,2 5,2 2,5"},
        {'K', "2,2 2,14 ; 12,14 2,6 ; 5,9 12,2"},
        {'L', "2,14 2,2 12,2"},
        {'M', "2,2 2,14 7,7 12,14 12,2"},
        {'N', "2,2 2,14 12,2 12,14"},
        {'O', "4,2 2,4 2,12 4,14 10,14 12,12 12,4 10,2 4,2"},
        {'P', "2,2 2,14 10,14 12,12 12,10 10,8 2,8"},
        {'Q', "4,2 2,4 2,12 4,14 10,14 12,12 12,4 10,2 4,2 ; 8,5 12,1"},
        {'R', "2,2 2,14 10,14 12,12 12,10 10,8 2,8 ; 7,8 12,2"},
        {'S', "12,12 10,14 4,14 2,12 2,10 4,8 10,8 12,6 12,4 10,2 4,2 2,4"},
        {'T', "2,14 12,14 ; 7,14 7,2"},
        {'U', "2,14 2,4 4,2 10,2 12,4 12,14"},
        {'V', "2,14 7,2 12,14"},
        {'W', "2,14 4,2 7,10 10,2 12,14"},
        {'X', "2,14 12,2 ; 2,2 12,14"},
        {'Y', "2,14 7,8 12,14 ; 7,8 7,2"},
        {'Z', "2,14 12,14 2,2 12,2"},
        {'0', "4,2 2,4 2,12 4,14 10,14 12,12 12,4 10,2 4,2 ; 3,3 11,13"},
        {'1', "4,11 7,14 7,2 ; 4,2 10,2"},
        {'2', "2,12 4,14 10,14 12,12 12,10 2,2 12,2"},
        {'3', "2,12 4,14 10,14 12,12 12,10 10,8 6,8 ; 10,8 12,6 12,4 10,2 4,2 2,4"},
        {'4', "9,2 9,14 2,5 12,5"},
        {'5', "12,14 2,14 2,9 9,9 12,7 12,4 10,2 4,2 2,4"},
        {'6', "11,14 6,14 2,10 2,4 4,2 10,2 12,4 12,6 10,8 2,8"},
        {'7', "2,14 12,14 5,2"},
        {'8', "4,8 2,10 2,12 4,14 10,14 12,12 12,10 10,8 4,8 2,6 2,4 4,2 10,2 12,4 12,6 10,8"},
        {'9', "3,2 8,2 12,6 12,12 10,14 4,14 2,12 2,10 4,8 12,8"},
        {'-', "4,8 10,8"},
        {'+', "7,4 7,12 ; 3,8 11,8"},
        {'.', "6,2 8,2 8,4 6,4 6,2"},
        {',', "8,4 8,2 6,0"},
        {';', "7,11 7,10 ; 8,5 8,3 6,1"},
        {':', "6,10 8,10 8,12 6,12 6,10 ; 6,4 8,4 8,6 6,6 6,4"},
        {'/', "2,2 12,14"},
        {'\\', "2,14 12,2"},
        {'_', "2,1 12,1"},
        {'=', "3,6 11,6 ; 3,10 11,10"},
        {'<', "11,13 3,8 11,3"},
        {'>', "3,13 11,8 3,3"},
        {'(', "9,15 6,12 5,8 6,4 9,1"},
        {')', "5,15 8,12 9,8 8,4 5,1"},
        {'[', "9,15 5,15 5,1 9,1"},
        {']', "5,15 9,15 9,1 5,1"},
        {'{', "9,15 7,14 7,9 5,8 7,7 7,2 9,1"},
        {'}', "5,15 7,14 7,9 9,8 7,7 7,2 5,1"},
        {'*', "7,4 7,12 ; 3,6 11,10 ; 3,10 11,6"},
        {'|', "7,0 7,15"},
        {'\'', "7,14 7,10"},
        {'`', "6,14 8,11"},
        {'"', "5,14 5,10 ; 9,14 9,10"},
        {'#', "5,2 5,14 ; 9,2 9,14 ; 2,6 12,6 ; 2,10 12,10"},
        {'!', "7,14 7,6 ; 7,3 7,2"},
        {'?', "2,12 4,14 10,14 12,12 12,10 7,7 7,5 ; 7,3 7,2"},
        {'%', "2,2 12,14 ; 3,13 4,13 4,12 3,12 3,13 ; 10,3 11,3 11,2 10,2 10,3"},
        {'$', "12,12 10,14 4,14 2,12 2,10 4,8 10,8 12,6 12,4 10,2 4,2 2,4 ; 7,15 7,1"},
        {'&', "12,2 4,10 4,13 5,14 7,14 8,13 8,11 2,5 2,3 3,2 7,2 12,7"},
        {'@', "10,6 8,4 6,4 5,6 5,8 7,10 9,10 10,8 10,4 12,4 12,12 10,14 4,14 2,12 2,4 4,2 11,2"},
        {'^', "4,10 7,14 10,10"},
        {'~', "2,8 4,10 6,10 8,8 10,8 12,10"},
    };
    VectorFont font;
    font.designWidth = 16;
    font.designHeight = 16;
    for (int code = 33; code <= 126; ++code) {
        // Small letters are drawn as capitals but keep their own slot: code 97 takes the drawing
        // of 'A'.
        const char c = static_cast<char>(std::toupper(code));
        const auto it = kGlyphs.find(c);
        // A character without a glyph of its own shows as an empty box.
        VectorGlyph glyph{code, ParseStrokes(it != kGlyphs.end() ? it->second : "2,2 12,2 12,14 2,14 2,2"), 0};
        font.glyphs.push_back(glyph);
    }
    // The blank gets a directory entry with no stroke bytes.
    font.glyphs.push_back({32, {}, 0});
    return font;
}

int JisGlyphIndex(unsigned jis)
{
    // Rows are 100 apart here, not 94 as in OutlineFileIndex: 0x3021 gives 15 * 100 + 0 = 1500.
    return static_cast<int>((jis >> 8) - 0x21) * 100 + static_cast<int>((jis & 0xff) - 0x21);
}

int OutlineFileIndex(unsigned jis)
{
    // Codes from 0x5000 count from zero again, so that either half fits one index: 0x3021 gives 15
    // * 94 = 1410 and 0x5021 gives 0.
    const int firstRow = jis >= 0x5000 ? 0x50 : 0x21;
    return (static_cast<int>(jis >> 8) - firstRow) * 94 + static_cast<int>(jis & 0xff) - 0x21;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    const std::filesystem::path target(path);
    // The error is not looked at, because a folder that could not be made shows up when the file
    // fails to open.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void ProvideDemoFonts(const std::string& folder)
{
    // A font path or local root that is already configured wins, and then no files are written.
    if (KGetConfigVar("KFONT_PATH") != nullptr || KGetConfigVar("KLOCALROOT") != nullptr)
        return;
    // This font has no glyphs; its file is a header and an empty directory.
    VectorFont wide;
    wide.kind = 2;
    WriteFile(folder + "/kafont.vec", MakeVectorFont(DemoStrokeFont()));
    WriteFile(folder + "/kkfont.vec", MakeVectorFont(wide));
    setenv("KFONT_PATH", folder.c_str(), 1);
    // The lookups above may have been cached, so the cache is reset after KFONT_PATH has been set.
    KResetConfigVarCache();
}

}  // namespace font_maker
