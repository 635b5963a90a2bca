// Stroke and outline font files: glyph look-up, advances, glyph index modes, sharing of font data, and
// damaged files (truncated, entries past the end, stroke runs past their glyph, codes past the index).
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "geometry/kgeo_font.h"
#include "geometry/kgeo_outline_font_data.h"
#include "geometry/tests/font_test_dir.h"

namespace {

using font_maker::ParseStrokes;

font_maker::VectorFont SingleByteFont(bool packed)
{
    font_maker::VectorFont font;
    font.packed = packed;
    font.designWidth = 20;
    font.glyphs = {{'A', ParseStrokes("0,0 10,20 20,0 ; 5,10 15,10"), 14},
                   {' ', {}, 0},
                   {'!', ParseStrokes("5,0 5,1"), 0}};
    return font;
}

font_maker::VectorFont JisFont(int entries)
{
    font_maker::VectorFont font;
    font.kind = 2;
    font.directoryEntries = entries;
    font.glyphs = {{0, ParseStrokes("0,0 1,1"), 0},
                   {100, ParseStrokes("0,0 2,2 3,3"), 0},
                   {font_maker::JisGlyphIndex(0x3021), ParseStrokes("1,1 9,9 ; 9,1 1,9"), 0}};
    std::erase_if(font.glyphs, [&](const font_maker::VectorGlyph& g) { return g.slot >= entries; });
    return font;
}

std::vector<unsigned char> Bytes(const unsigned char* p, int n) { return {p, p + n}; }

class KgeoFontTest : public ::testing::Test {
protected:
    FontTestDir dir;
};

TEST_F(KgeoFontTest, SingleByteStrokesInMemoryAndFromFile)
{
    const std::string path = dir.Write("plain.vec", font_maker::MakeVectorFont(SingleByteFont(false)));
    for (int inMemory = 0; inMemory <= 1; ++inMemory) {
        KgeoVectorFontData data(path.c_str(), inMemory, 1);
        EXPECT_EQ(data.Kind(), 1u);
        unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
        ASSERT_EQ(data.Glyph('A', buffer), 5);
        // Move to (0,0), draw to (10,20) and (20,0); move to (5,10), draw to (15,10).
        EXPECT_EQ(Bytes(buffer, 10), (std::vector<unsigned char>{0, 0, 0x8a, 20, 0x94, 0, 5, 10, 0x8f, 10}));
        EXPECT_EQ(data.Glyph('B', buffer), 0);   // no glyph
        EXPECT_EQ(data.Glyph(200, buffer), 0);   // outside 32..127
        int advance = -1;
        EXPECT_EQ(data.PackedGlyph('A', &advance, buffer), 5);
        EXPECT_EQ(advance, 20);                  // the design width without packed records
    }
}

TEST_F(KgeoFontTest, PackedAdvances)
{
    const std::string bytes = font_maker::MakeVectorFont(SingleByteFont(true));
    // The record of code 32 lies at directory bytes 159..163.
    EXPECT_EQ(static_cast<unsigned char>(bytes[160 + 159 + 3]), 0);   // no strokes for the space
    const std::string path = dir.Write("packed.vec", bytes);
    KgeoVectorFontData data(path.c_str(), 1, 1);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    int advance = -1;
    EXPECT_EQ(data.PackedGlyph('A', &advance, buffer), 5);
    EXPECT_EQ(advance, 14);
    EXPECT_EQ(data.PackedGlyph(' ', &advance, buffer), 0);
    EXPECT_EQ(advance, 0);
    EXPECT_EQ(data.Glyph('!', buffer), 2);
    EXPECT_EQ(data.PackedGlyph(128, &advance, buffer), 0);
}

// A font without any strokes held in memory copied its empty run from a null pointer (undefined
// behaviour that the sanitizers report).
TEST_F(KgeoFontTest, EmptyGlyphOfAFontWithoutStrokes)
{
    font_maker::VectorFont font;
    font.packed = true;
    font.glyphs = {{' ', {}, 7}};
    const std::string path = dir.Write("empty.vec", font_maker::MakeVectorFont(font));
    for (int inMemory = 0; inMemory <= 1; ++inMemory) {
        KgeoVectorFontData data(path.c_str(), inMemory, 1);
        unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
        int advance = -1;
        EXPECT_EQ(data.PackedGlyph(' ', &advance, buffer), 0);
        EXPECT_EQ(advance, 7);
    }
}

TEST_F(KgeoFontTest, TwoByteGlyphIndices)
{
    const std::string path = dir.Write("jis.vec", font_maker::MakeVectorFont(JisFont(1600)));
    KgeoVectorFontData data(path.c_str(), 0, 1);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    EXPECT_EQ(data.GlyphIndex(0x2121), 0);
    EXPECT_EQ(data.GlyphIndex(0x2221), 100);
    EXPECT_EQ(data.Glyph(0x2121, buffer), 2);
    EXPECT_EQ(data.Glyph(0x2221, buffer), 3);
    EXPECT_EQ(data.Glyph(0x3021, buffer), 4);
    EXPECT_EQ(data.Glyph(0x3022, buffer), 0);    // an empty entry
    EXPECT_EQ(data.Glyph(0x3120, buffer), 0);     // index 1599, the last entry: empty
    EXPECT_EQ(data.Glyph(0x3121, buffer), -1);    // index 1600: past the table
    EXPECT_EQ(data.Glyph(0x7f7f, buffer), -1);   // index 9494 of a 1600-entry table
    EXPECT_EQ(data.Glyph(0x0101, buffer), -1);   // below the table base: a large index
    data.SetEncoding(-1);
    EXPECT_EQ(data.Glyph(100, buffer), 3);       // the raw index
    data.SetEncoding(7);                          // refused
    EXPECT_EQ(data.EncodingMode(), -1);
}

TEST_F(KgeoFontTest, IndexEqualToTheEntryCountIsInvalid)
{
    const std::string path = dir.Write("small.vec", font_maker::MakeVectorFont(JisFont(101)));
    // (0x3021 is past this table.)
    KgeoVectorFontData data(path.c_str(), 1, 1);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    EXPECT_EQ(data.Glyph(0x2221, buffer), 3);    // index 100, the last entry
    EXPECT_EQ(data.Glyph(0x2222, buffer), -1);   // index 101
}

TEST_F(KgeoFontTest, GlyphIndexModes)
{
    const std::string path = dir.Write("jis.vec", font_maker::MakeVectorFont(JisFont(10000)));
    KgeoVectorFontData data(path.c_str(), 0, 1);
    struct Row {
        const char* label;
        int mode;
        int code;
        int index;
    };
    const Row rows[] = {
        {"JIS first cell", 1, 0x2121, 0},
        {"JIS row 2", 1, 0x2221, 100},
        {"JIS kanji row", 1, 0x3021, 1500},
        {"ASCII letter", 0, 'A', font_maker::JisGlyphIndex(0x2341)},
        {"ASCII digit", 0, '7', font_maker::JisGlyphIndex(0x2337)},
        {"ASCII symbol", 0, '!', font_maker::JisGlyphIndex(0x212a)},
        {"ASCII space", 0, ' ', 0},
        {"ASCII tilde", 0, '~', font_maker::JisGlyphIndex(0x2141)},
        {"ASCII control", 0, 0x1f, (0xff * 100 + 0xff - 3333) & 0xffff},
        {"Shift-JIS hiragana a", 2, 0x82a0, font_maker::JisGlyphIndex(0x2422)},
        {"Shift-JIS kanji", 2, 0x889f, font_maker::JisGlyphIndex(0x3021)},
        {"Shift-JIS bad lead byte", 2, 0x41a0, -1},
        {"EUC hiragana a", 3, 0xa4a2, font_maker::JisGlyphIndex(0x2422)},
        {"EUC kanji", 3, 0xb0a1, font_maker::JisGlyphIndex(0x3021)},
        {"Korean first cell", 8, 0xa1a1, 1},
        {"Korean second row", 8, 0xa2a1, 97},
        {"Chinese row", 9, 0xb0a1, (0xb0 - 0xa1) * 96 + 1},
        {"raw index", -1, 0x1234, 0x1234},
        {"unknown mode", 5, 0x2121, -1},
    };
    for (const Row& r : rows) {
        if (r.mode == 5)
            continue;   // SetEncoding refuses 5; tested below through the header override
        data.SetEncoding(r.mode);
        EXPECT_EQ(data.GlyphIndex(r.code), r.index) << r.label;
    }
    font_maker::VectorFont odd = JisFont(10);
    odd.kind = 0x12;   // override bit with mode 0x10: a mode no index exists for
    odd.extraFlags = 0x2;
    const std::string oddPath = dir.Write("odd.vec", font_maker::MakeVectorFont(odd));
    KgeoVectorFontData oddData(oddPath.c_str(), 0, 1);
    EXPECT_EQ(oddData.EncodingMode(), 0x10);
    EXPECT_EQ(oddData.GlyphIndex(0x2121), -1);
    // Read in Shift-JIS (0x8140: the first cell), then the header's mode is back, one SetEncoding refuses.
    std::vector<unsigned char> buffer(KgeoVectorFontData::kGlyphBufferSize);
    EXPECT_GE(oddData.GlyphInMode(0x8140, buffer.data(), 2), 0);
    EXPECT_EQ(oddData.EncodingMode(), 0x10);
}

TEST_F(KgeoFontTest, AsciiToJisTable)
{
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis('0'), 0x2330);
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis('z'), 0x237a);
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis('@'), 0x2177);
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis('\\'), 0x216f);
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis(' '), 0x2121);
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis(127), 0xffff);
    EXPECT_EQ(KgeoVectorFontData::AsciiToJis(31), 0xffff);
}

TEST_F(KgeoFontTest, EncodingOverrideInTheHeader)
{
    font_maker::VectorFont font = JisFont(10);
    font.kind = 0x0a;   // flags word 0x0000000a: kind 2, encoding mode 8
    const std::string path = dir.Write("korean.vec", font_maker::MakeVectorFont(font));
    KgeoVectorFontData data(path.c_str(), 0, 2);
    EXPECT_EQ(data.Kind(), 2u);
    EXPECT_EQ(data.EncodingMode(), 8);
    EXPECT_EQ(data.GlyphIndex(0xa1a1), 1);
}

TEST_F(KgeoFontTest, LongestGlyph)
{
    font_maker::VectorFont font;
    font_maker::Stroke stroke;
    for (int i = 0; i < 127; ++i)
        stroke.push_back({i, i});
    font.glyphs = {{'W', {stroke}, 0}};
    std::string bytes = font_maker::MakeVectorFont(font);
    // Make the run 255 bytes: one odd byte more, which is ignored.
    bytes += '\x7f';
    bytes[160 + 4 * 'W' + 3] = static_cast<char>(255);
    const std::uint32_t size = 255;
    bytes[36] = 0, bytes[37] = 0, bytes[38] = 0, bytes[39] = static_cast<char>(size);
    const std::string path = dir.Write("long.vec", bytes);
    KgeoVectorFontData data(path.c_str(), 1, 1);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    EXPECT_EQ(data.Glyph('W', buffer), 127);
}

TEST_F(KgeoFontTest, HandlesShareFontData)
{
    const std::string path = dir.Write("shared.vec", font_maker::MakeVectorFont(SingleByteFont(false)));
    auto first = std::make_unique<KgeoFont>(path.c_str(), 1, 1);
    KgeoFont second(path.c_str(), 0, 1);
    EXPECT_EQ(first->Data(), second.Data());
    EXPECT_EQ(second.Data()->referenceCount, 2);
    EXPECT_EQ(KgeoFont::FindLoaded(path.c_str()), second.Data());
    EXPECT_EQ(second.FixedAdvance(), 20);
    EXPECT_EQ(second.HeaderMetric24(), 16);
    EXPECT_EQ(second.Kind(), 1u);
    EXPECT_EQ(second.FormatFlags(), 0u);
    first.reset();
    EXPECT_EQ(second.Glyph('A'), 5);
    EXPECT_EQ(KgeoFont::GlyphBuffer()[2], 0x8a);
    KgeoFont missing((dir.Path() + "/none.vec").c_str(), 1, 1);
    EXPECT_EQ(missing.Kind(), 0u);   // data of kind 0: no glyphs
    EXPECT_EQ(missing.Glyph('A'), 0);
    KgeoFont empty("", 1, 1);
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.EncodingMode(), -1);
    EXPECT_EQ(empty.Open(nullptr), -1);
}

TEST_F(KgeoFontTest, FontPathSearch)
{
    dir.Write("fonts/found.vec", font_maker::MakeVectorFont(SingleByteFont(true)));
    setenv("KFONT_PATH", ("/nonexistent;" + dir.Path() + "/fonts").c_str(), 1);
    KgeoFont font("found.vec", 1, 1);
    unsetenv("KFONT_PATH");
    EXPECT_EQ(font.FormatFlags(), 0x20000u);
    EXPECT_EQ(std::string(font.Data()->Path().Text()), dir.Path() + "/fonts/found.vec");
}

// ---- damaged files ------------------------------------------------------------------------------

TEST_F(KgeoFontTest, TruncatedFilesGiveMissingGlyphs)
{
    for (bool packed : {false, true}) {
        const std::string whole = font_maker::MakeVectorFont(SingleByteFont(packed));
        const std::size_t glyphEnd = 160 + (packed ? 640 : 512) + 10;   // the strokes of 'A' come first
        for (std::size_t length = 0; length <= whole.size(); ++length) {
            const std::string path = dir.Write("cut.vec", whole.substr(0, length));
            for (int inMemory = 0; inMemory <= 1; ++inMemory) {
                KgeoVectorFontData data(path.c_str(), inMemory, 1);
                unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
                const int points = data.Glyph('A', buffer);
                EXPECT_EQ(points, length >= glyphEnd ? 5 : 0) << length;
                int advance = 0;
                EXPECT_GE(data.PackedGlyph('!', &advance, buffer), 0);
                EXPECT_EQ(data.Kind(), length < 96 ? 0u : 1u);
            }
        }
    }
}

TEST_F(KgeoFontTest, DamagedDirectoryEntries)
{
    std::string bytes = font_maker::MakeVectorFont(SingleByteFont(false));
    auto putEntry = [&](int code, std::uint32_t entry) {
        for (int i = 0; i < 4; ++i)
            bytes[160 + 4 * code + i] = static_cast<char>(entry >> (24 - 8 * i));
    };
    const std::uint32_t strokeStart = 160 + 4 * 128;
    putEntry('B', (0xfffff0u << 8) | 40);                 // past the end of the file
    putEntry('C', ((strokeStart + 10) << 8) | 200);      // a stroke run past its glyph and the data
    putEntry('D', (8u << 8) | 20);                        // into the header
    const std::string path = dir.Write("damaged.vec", bytes);
    for (int inMemory = 0; inMemory <= 1; ++inMemory) {
        KgeoVectorFontData data(path.c_str(), inMemory, 1);
        unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
        EXPECT_EQ(data.Glyph('B', buffer), 0);
        EXPECT_EQ(data.Glyph('C', buffer), 0);
        EXPECT_EQ(data.Glyph('D', buffer), 0);
        EXPECT_EQ(data.Glyph('A', buffer), 5);
    }
    // A header that claims more directory and strokes than the file holds.
    bytes[32] = 0x7f;
    bytes[36] = 0x7f;
    const std::string liar = dir.Write("liar.vec", bytes);
    KgeoVectorFontData data(liar.c_str(), 1, 1);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    EXPECT_EQ(data.Glyph('A', buffer), 0);
    // Negative sizes (found by fuzzing: the stroke data once reached back before the file's start).
    bytes[32] = '\x80';
    bytes[36] = '\x7f';
    const std::string negative = dir.Write("negative.vec", bytes);
    for (int inMemory = 0; inMemory <= 1; ++inMemory) {
        KgeoVectorFontData broken(negative.c_str(), inMemory, 1);
        EXPECT_EQ(broken.Glyph('A', buffer), 0);
    }
}

// ---- outline fonts ------------------------------------------------------------------------------

class KgeoOutlineFontTest : public KgeoFontTest {
protected:
    void SetUp() override
    {
        const font_maker::OutlineGlyph triangle{font_maker::OutlineFileIndex(0x3021), {{{10, 10}, {500, 1000}, {1000, 10}}}};
        const font_maker::OutlineGlyph ring{1, {{{0, 0}, {0, 100}, {100, 100}}, {{10, 10}, {20, 20}, {10, 20}}}};
        vf1 = font_maker::MakeOutlineFile({triangle});
        vf2 = font_maker::MakeOutlineFile({ring});
        base = dir.Path() + "/kanji";
        dir.Write("kanji.vf1", vf1);
        dir.Write("kanji.vf2", vf2);
    }
    std::string vf1, vf2, base;
};

std::vector<std::uint32_t> Words(const unsigned char* buffer, int n)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(n) + 1);
    std::memcpy(words.data(), buffer, words.size() * 4);
    return words;
}

TEST_F(KgeoOutlineFontTest, ContoursOfBothFiles)
{
    KgeoFont font(base.c_str(), 1, 1);
    ASSERT_EQ(font.Kind(), 3u);
    EXPECT_EQ(font.FixedAdvance(), 1024);
    EXPECT_EQ(font.HeaderMetric24(), 1024);
    ASSERT_EQ(font.Glyph(0x3021), 4);   // entry 1410 of the ".vf1" index
    EXPECT_EQ(Words(KgeoFont::GlyphBuffer(), 4),
              (std::vector<std::uint32_t>{(10u << 16) | 10, (500u << 16) | 1000, (1000u << 16) | 10,
                                          KgeoOutlineFontData::kContourEnd, 0}));
    ASSERT_EQ(font.Glyph(0x5022), 8);   // entry 1 of the ".vf2" index: two contours
    EXPECT_EQ(Words(KgeoFont::GlyphBuffer(), 8)[3], KgeoOutlineFontData::kContourEnd);
    EXPECT_EQ(font.Glyph(0x2121), 0);   // index 0 never yields a glyph
    EXPECT_EQ(font.Glyph(0x5021), 0);
    EXPECT_EQ(font.Glyph(0x3022), 0);   // absent
    EXPECT_EQ(font.Glyph(0x7f7f), 0);   // past the index table
}

TEST_F(KgeoOutlineFontTest, ShiftJisAndEucSelectTheSameEntry)
{
    KgeoOutlineFontData sjis(base.c_str(), 0, 2), euc(base.c_str(), 0, 3), other(base.c_str(), 0, 8);
    EXPECT_EQ(sjis.GlyphIndex(0x889f), 1410);
    EXPECT_EQ(euc.GlyphIndex(0xb0a1), 1410);
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    EXPECT_EQ(sjis.Glyph(0x889f, buffer), 4);
    EXPECT_EQ(euc.Glyph(0xb0a1, buffer), 4);
    EXPECT_EQ(other.GlyphIndex(0xb0a1), -1);
    EXPECT_EQ(other.Glyph(0xb0a1, buffer), 0);
}

TEST_F(KgeoOutlineFontTest, DamagedOutlineFiles)
{
    unsigned char buffer[KgeoVectorFontData::kGlyphBufferSize];
    // Truncated first file: short index (load fails) or short stream (decoding stops at the end).
    for (std::size_t length : {std::size_t(0), std::size_t(1), std::size_t(100), std::size_t(17674), vf1.size() - 2}) {
        dir.Write("kanji.vf1", vf1.substr(0, length));
        KgeoOutlineFontData data(base.c_str(), 0, 1);
        EXPECT_EQ(data.Load(base.c_str()), length < 17674 ? -1 : 3) << length;
        EXPECT_EQ(data.Kind(), length < 17674 ? 0u : 3u) << length;
        EXPECT_EQ(data.Glyph(0x3021, buffer), length == vf1.size() - 2 ? 4 : 0) << length;   // the end is cut
    }
    // An index entry past the end of the file, and a negative one.
    std::string bad = vf1;
    const std::size_t at = 2 + 4 * 1410;
    bad[at] = '\x00', bad[at + 1] = '\x00', bad[at + 2] = '\x00', bad[at + 3] = '\x10';
    dir.Write("kanji.vf1", bad);
    KgeoOutlineFontData past(base.c_str(), 0, 1);
    EXPECT_EQ(past.Glyph(0x3021, buffer), 0);
    bad[at + 3] = '\xf0';
    dir.Write("kanji.vf1", bad);
    KgeoOutlineFontData negative(base.c_str(), 0, 1);
    EXPECT_EQ(negative.Glyph(0x3021, buffer), 0);
    // A stream without end marks fills the glyph buffer, keeping its last word for the terminating 0.
    std::string endless = vf1.substr(0, 17674) + std::string(20000, '\x11');
    endless[at] = endless[at + 1] = endless[at + 2] = endless[at + 3] = '\x00';
    dir.Write("kanji.vf1", endless);
    KgeoOutlineFontData longest(base.c_str(), 0, 1);
    const int limit = KgeoVectorFontData::kGlyphBufferSize / 4 - 1;
    ASSERT_EQ(longest.Glyph(0x3021, buffer), limit);
    EXPECT_EQ(Words(buffer, limit).back(), 0u);
    EXPECT_EQ(longest.Glyph(0x2122, buffer), 0);   // entry -1 is absent
    // A missing second file: the font loads as no font (kind 0) and yields no glyphs.
    dir.Write("kanji.vf1", vf1);
    std::remove((base + ".vf2").c_str());
    KgeoFont half(base.c_str(), 0, 1);
    EXPECT_EQ(half.Kind(), 0u);
    EXPECT_EQ(half.Glyph(0x3021), 0);
}

// The Shift-JIS and EUC-JP paths of the glyph index agree with iconv's mapping of the same characters:
// every character that iconv writes as a two-byte code in both code sets gets one index by both paths,
// the index of its JIS code.
TEST(KgeoGlyphIndexTest, ShiftJisAndEucAgreeWithIconv)
{
    iconv_t toSjis = iconv_open("SHIFT_JIS", "UTF-32LE");
    iconv_t toEuc = iconv_open("EUC-JP", "UTF-32LE");
    ASSERT_NE(toSjis, reinterpret_cast<iconv_t>(-1));
    ASSERT_NE(toEuc, reinterpret_cast<iconv_t>(-1));
    auto convert = [](iconv_t cd, char32_t c, unsigned char out[4]) {
        char in[4];
        std::memcpy(in, &c, 4);
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = 4, outLeft = 4;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            return 0;
        return static_cast<int>(4 - outLeft);
    };
    KgeoVectorFontData jis, sjis, euc;
    jis.SetEncoding(1);
    sjis.SetEncoding(2);
    euc.SetEncoding(3);
    int checked = 0;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
        unsigned char s[4], e[4];
        if (convert(toSjis, c, s) != 2 || convert(toEuc, c, e) != 2 || e[0] < 0xa1)
            continue;
        const int sjisCode = (s[0] << 8) | s[1];
        const int eucCode = (e[0] << 8) | e[1];
        const int expected = jis.GlyphIndex(eucCode & 0x7f7f);
        ASSERT_EQ(sjis.GlyphIndex(sjisCode), expected) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(euc.GlyphIndex(eucCode), expected) << std::hex << static_cast<unsigned>(c);
        ++checked;
    }
    iconv_close(toSjis);
    iconv_close(toEuc);
    EXPECT_GT(checked, 6800);   // the characters of JIS X 0208
}

}  // namespace
