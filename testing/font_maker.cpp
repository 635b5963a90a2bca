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

constexpr int kVectorHeaderSize = 160;
constexpr int kPackedRecordSize = 5;
constexpr int kPackedDirectorySize = 640;   // records of codes up to 127 end at byte 639
constexpr int kOutlineIndexEntries = 4418;
constexpr std::uint32_t kOutlineEnd = 1023;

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
            bytes += static_cast<char>((i == 0 ? 0 : 0x80) | (stroke[i].x & 0x7f));
            bytes += static_cast<char>(stroke[i].y & 0x7f);
        }
    }
    assert(bytes.size() <= 255 && "a glyph's strokes must fit in 255 bytes");
    return bytes;
}

// 10-bit values, most significant bit first, packed into little-endian 16-bit words.
class BitWriter {
public:
    void Put(std::uint32_t value)
    {
        for (int bit = 9; bit >= 0; --bit) {
            m_word = static_cast<std::uint16_t>((m_word << 1) | ((value >> bit) & 1));
            if (++m_bits == 16)
                Flush();
        }
    }
    std::string Finish()
    {
        if (m_bits > 0) {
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
    std::string directory(static_cast<std::size_t>(directorySize), '\0');
    for (const VectorGlyph& glyph : font.glyphs) {
        const std::string bytes = strokeBytes(glyph.strokes);
        const std::uint32_t offset = static_cast<std::uint32_t>(kVectorHeaderSize + directorySize + strokes.size());
        strokes += bytes;
        if (font.packed) {
            const std::size_t at = static_cast<std::size_t>(kPackedRecordSize * glyph.slot - 1);
            assert(glyph.slot >= 32 && glyph.slot <= 127);
            directory[at] = static_cast<char>(offset >> 16);
            directory[at + 1] = static_cast<char>(offset >> 8);
            directory[at + 2] = static_cast<char>(offset);
            directory[at + 3] = static_cast<char>(bytes.size());
            directory[at + 4] = static_cast<char>(glyph.advance);
        } else {
            assert(glyph.slot >= 0 && glyph.slot < font.directoryEntries);
            putBe32(&directory, 4 * static_cast<std::size_t>(glyph.slot), (offset << 8) | static_cast<std::uint32_t>(bytes.size()));
        }
    }
    std::string header(kVectorHeaderSize, '\0');
    std::uint32_t flags = font.kind | font.extraFlags;
    if (font.baseline)
        flags |= 0x10000;
    if (font.packed)
        flags |= 0x20000;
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
    for (int i = 0; i < kOutlineIndexEntries; ++i)
        putLe32(&head, 2 + 4 * static_cast<std::size_t>(i), 0xffffffffu);
    std::string streams;
    for (const OutlineGlyph& glyph : glyphs) {
        assert(glyph.index >= 0 && glyph.index < kOutlineIndexEntries);
        putLe32(&head, 2 + 4 * static_cast<std::size_t>(glyph.index), static_cast<std::uint32_t>(streams.size()));
        BitWriter writer;
        for (const std::vector<Point>& contour : glyph.contours) {
            for (const Point& p : contour) {
                writer.Put(static_cast<std::uint32_t>(p.x));
                writer.Put(static_cast<std::uint32_t>(p.y));
            }
            writer.Put(kOutlineEnd);
            writer.Put(kOutlineEnd);
        }
        writer.Put(kOutlineEnd);
        writer.Put(kOutlineEnd);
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
        if (pair >> p.x >> comma >> p.y && comma == ',')
            strokes.back().push_back(p);
    }
    std::erase_if(strokes, [](const Stroke& s) { return s.empty(); });
    return strokes;
}

VectorFont DemoStrokeFont()
{
    // Segment end points on the 16 x 16 grid: a top, b/c right, d bottom, e/f left, g middle, G and H its
    // halves, i the centre line, I and L its halves, h j k m the diagonals from the centre.
    static const std::map<char, const char*> kSegments = {
        {'a', "2,14 12,14"}, {'b', "12,14 12,8"}, {'c', "12,8 12,2"}, {'d', "12,2 2,2"},   {'e', "2,2 2,8"},
        {'f', "2,8 2,14"},   {'g', "2,8 12,8"},   {'G', "2,8 7,8"},   {'H', "7,8 12,8"},   {'i', "7,14 7,2"},
        {'I', "7,14 7,8"},   {'L', "7,8 7,2"},    {'h', "2,14 7,8"},  {'j', "12,14 7,8"},  {'k', "7,8 2,2"},
        {'m', "7,8 12,2"},   {'.', "6,2 8,2 8,4 6,4 6,2"},           {':', "6,10 8,10 8,12 6,12 6,10 ; 6,4 8,4 8,6 6,6 6,4"},
    };
    static const std::map<char, const char*> kGlyphs = {
        {'0', "abcdefjk"}, {'1', "bc"},     {'2', "abged"},  {'3', "abcdH"},  {'4', "fgbc"},    {'5', "afgcd"},
        {'6', "afgcde"},   {'7', "abc"},    {'8', "abcdefg"}, {'9', "abcdfg"}, {'A', "abcefg"},  {'B', "abcdiH"},
        {'C', "adef"},     {'D', "abcdi"},  {'E', "adefG"},  {'F', "aefG"},   {'G', "acdefH"},  {'H', "bcefg"},
        {'I', "adi"},      {'J', "bcde"},   {'K', "efGjm"},  {'L', "def"},    {'M', "bcefhj"},  {'N', "bcefhm"},
        {'O', "abcdef"},   {'P', "abefg"},  {'Q', "abcdefm"}, {'R', "abefgm"}, {'S', "afgcd"},   {'T', "ai"},
        {'U', "bcdef"},    {'V', "efkj"},   {'W', "bcefkm"}, {'X', "hjkm"},   {'Y', "hjL"},     {'Z', "ajkd"},
        {'-', "g"},        {'+', "gi"},     {'.', "."},      {',', "."},      {'/', "jk"},      {'\\', "hm"},
        {'_', "d"},        {'=', "gd"},     {'<', "hk"},     {'>', "jm"},     {'(', "hk"},      {')', "jm"},
        {'*', "ghijkm"},   {':', ":"},      {'|', "i"},      {'\'', "I"},     {'"', "I"},       {'#', "gdbcef"},
    };
    VectorFont font;
    font.designWidth = 16;
    font.designHeight = 16;
    for (int code = 33; code <= 126; ++code) {
        const char c = static_cast<char>(std::toupper(code));
        const auto it = kGlyphs.find(c);
        const std::string segments = it != kGlyphs.end() ? it->second : "abcdef";
        VectorGlyph glyph{code, {}, 0};
        for (char s : segments) {
            for (Stroke& stroke : ParseStrokes(kSegments.at(s)))
                glyph.strokes.push_back(stroke);
        }
        font.glyphs.push_back(glyph);
    }
    font.glyphs.push_back({32, {}, 0});
    return font;
}

int JisGlyphIndex(unsigned jis)
{
    return static_cast<int>((jis >> 8) - 0x21) * 100 + static_cast<int>((jis & 0xff) - 0x21);
}

int OutlineFileIndex(unsigned jis)
{
    const int firstRow = jis >= 0x5000 ? 0x50 : 0x21;
    return (static_cast<int>(jis >> 8) - firstRow) * 94 + static_cast<int>(jis & 0xff) - 0x21;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void ProvideDemoFonts(const std::string& folder)
{
    if (KGetConfigVar("KFONT_PATH") != nullptr || KGetConfigVar("KLOCALROOT") != nullptr)
        return;
    VectorFont wide;
    wide.kind = 2;
    WriteFile(folder + "/kafont.vec", MakeVectorFont(DemoStrokeFont()));
    WriteFile(folder + "/kkfont.vec", MakeVectorFont(wide));
    setenv("KFONT_PATH", folder.c_str(), 1);
    KResetConfigVarCache();
}

}  // namespace font_maker
