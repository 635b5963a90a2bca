// Colour arithmetic (shading, packing, rounding), colour names through the platform, font texts and the
// line reader of the toolkit's text files.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_color.h"
#include "toolkit/ktk_font.h"
#include "toolkit/ktk_line_reader.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(KtkColorTest, ShadeGivesTheExactSinglePrecisionResults)
{
    const struct {
        int component;
        float factor;
        int expected;
    } cases[] = {{32768, 0.2f, 39321}, {32768, -0.2f, 26214}, {0, 0.2f, 13107}, {65535, -1.0f, 0},
                 {65535, 0.5f, 65535}, {1000, 0.0f, 1000},    {0, 1.0f, 65535}};
    for (const auto& c : cases) {
        KtkColor color(c.component, c.component, c.component);
        color.Shade(c.factor);
        int r, g, b;
        color.GetRGB(r, g, b);
        EXPECT_EQ(r, c.expected) << c.component << " " << c.factor;
        EXPECT_EQ(b, c.expected);
    }
}

TEST(KtkColorTest, RoundingIsHalfAwayFromZero)
{
    EXPECT_EQ(KtkRoundHalfAway(2.5f), 3);
    EXPECT_EQ(KtkRoundHalfAway(-2.5f), -3);
    EXPECT_EQ(KtkRoundHalfAway(2.4f), 2);
    EXPECT_EQ(KtkRoundHalfAway(-2.4f), -2);
    EXPECT_EQ(KtkRoundHalfAway(0.0f), 0);
    // The largest float below one half rounds to 0, as the project's one rule rounds it: a sum formed in
    // single precision would reach 1.
    EXPECT_EQ(KtkRoundHalfAway(0.49999997f), 0);
    EXPECT_EQ(KtkRoundHalfAway(-0.49999997f), 0);
}

TEST(KtkColorTest, PackedColoursCarryThePaletteFlagUnlessGivenPacked)
{
    KtkColor fromComponents(65535, 32896, 0);
    // Each 16-bit component gives its high byte, with red lowest: 65535 gives FF, 32896 (0x8080)
    // gives 80 and blue 00. The 02 on top is the palette flag.
    EXPECT_EQ(fromComponents.GetPacked(), 0x020080FFu);
    KtkColor fromPacked(0x0000FFu);
    // A value given packed comes back unchanged, without the flag; its red byte FF widens to 255 *
    // 257 = 65535.
    EXPECT_EQ(fromPacked.GetPacked(), 0x0000FFu);
    int r, g, b;
    fromPacked.GetRGB(r, g, b);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 0);
    KtkColor copy(fromComponents);
    EXPECT_EQ(copy.GetPacked(), 0x020080FFu);
    copy.SetRGB(0, 0, 257);
    // Setting components packs afresh: 257 is 0x0101, so blue becomes 01, and the flag is there.
    EXPECT_EQ(copy.GetPacked(), 0x02010000u);
    EXPECT_EQ(copy.GetName(), nullptr);
    EXPECT_STREQ(KtkColor().GetName(), "black");
}

TEST(KtkColorTest, NamesAreResolvedByThePlatformAndUnknownNamesGiveGrey)
{
    // Has to exist before the named colours below are made, since it is what resolves their names.
    FakePlatform platform;
    KtkColor red("Red");
    int r, g, b;
    red.GetRGB(r, g, b);
    EXPECT_EQ(r, 65535);
    EXPECT_EQ(g, 0);
    EXPECT_STREQ(red.GetName(), "Red");
    KtkColor hex("#102030");
    // The name gives red first, the packed form holds it lowest: 10 20 30 turns into 302010 below
    // the flag.
    EXPECT_EQ(hex.GetPacked(), 0x02302010u);
    KtkColor unknown("no such colour");
    unknown.GetRGB(r, g, b);
    // An unknown name is no error; each component gets 64 * 257 = 16448.
    EXPECT_EQ(r, 64 * 257);
    EXPECT_EQ(b, 64 * 257);
}

TEST(KtkFontTest, BlanksAfterATabAreDropped)
{
    EXPECT_STREQ(KtkFont("Lucida Console/12/Normal").GetSpec(), "Lucida Console/12/Normal");
    EXPECT_STREQ(KtkFont("a\t  b").GetSpec(), "a\tb");
    // Only blanks directly behind the tab go; the one before it and the one between b and c stay.
    EXPECT_STREQ(KtkFont("a \t b c").GetSpec(), "a \tb c");
    EXPECT_STREQ(KtkFont(nullptr).GetSpec(), "");
}

class KtkLineReaderTest : public ::testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        const std::string path = env.Directory() + "/lines.txt";
        // Binary mode keeps the line ends as written, so \r\n reaches the reader on every
        // platform.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<std::string> Words(KtkLineReader& reader)
    {
        std::vector<std::string> words;
        int status = 0;
        while (const char* word = reader.NextToken(status, 0))
            words.emplace_back(word);
        // The final status is added as a last entry, so one comparison covers both the words and
        // the way the line ended: 1 for a normal end, 2 for an error such as an unclosed quote.
        words.push_back("status " + std::to_string(status));
        return words;
    }
    KTestEnvironment env;
};

// One file holds all the cases, read in order. In its first line the # inside abc#def merely
// separates two words, while the one standing between blanks starts a comment.
TEST_F(KtkLineReaderTest, WordsQuotesCommentsAndContinuations)
{
    KtkLineReader reader(Write("abc#def # comment\n"
                               "a b \\\nc\n"
                               "\"quoted word\" 'x y' tail\r\n"
                               "\"unclosed\n"
                               "last\\\n").c_str());
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_EQ(reader.ReadLine(), 1);
    EXPECT_EQ(Words(reader), (std::vector<std::string>{"abc", "def", "status 1"}));
    ASSERT_EQ(reader.ReadLine(), 1);
    EXPECT_EQ(Words(reader), (std::vector<std::string>{"a", "b", "c", "status 1"}));
    // The continued line used up two lines of the file, and the number counts those, not the
    // ReadLine calls, of which there were two.
    EXPECT_EQ(reader.GetLineNumber(), 3);
    ASSERT_EQ(reader.ReadLine(), 1);
    EXPECT_EQ(Words(reader), (std::vector<std::string>{"quoted word", "x y", "tail", "status 1"}));
    ASSERT_EQ(reader.ReadLine(), 1);
    EXPECT_EQ(Words(reader), (std::vector<std::string>{"status 2"}));
    EXPECT_EQ(reader.ReadLine(), 0);     // a continuation cut off by the end of the file
    int status = 0;
    EXPECT_EQ(reader.NextToken(status, 0), nullptr);
    EXPECT_EQ(status, 2);
}

TEST_F(KtkLineReaderTest, RestOfLineKeepsBlanksInsideAWord)
{
    KtkLineReader reader(Write("255 0 0 dark red\tcomment\n").c_str());
    ASSERT_EQ(reader.ReadLine(), 1);
    int status = 0;
    EXPECT_STREQ(reader.NextToken(status, 0), "255");
    reader.NextToken(status, 0);
    reader.NextToken(status, 0);
    // The last argument 1 takes the rest as one word up to the tab; with 0 the blank would end it
    // after "dark".
    EXPECT_STREQ(reader.NextToken(status, 1), "dark red");
}

TEST_F(KtkLineReaderTest, AnOverlongLineIsReadInPieces)
{
    KtkLineReader reader(Write(std::string(5000, 'x') + "\nend\n").c_str());
    int pieces = 0;
    while (reader.ReadLine())
        ++pieces;
    EXPECT_EQ(pieces, 4);     // 2047 + 2047 + 906 bytes, then "end"
    EXPECT_EQ(KtkLineReader().Open(nullptr), 0);
}

}  // namespace
