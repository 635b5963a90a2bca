// Lengths in the display unit, the splitting of texts into words and the "[DOC]" prefix of layer names.
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_units.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Runs tables of inputs through the formatting and text helpers. KhbvSetUnit sets a unit that
// later formatting calls read, so each test that formats lengths sets its own first and holds an
// HbvTestEnvironment while it does. The word and prefix test depends on no unit.
TEST(Units, LengthsInEachDisplayUnit)
{
    const HbvTestEnvironment environment;
    const struct {
        int unit;
        double value;
        const char* text;
        const char* withUnit;
        const char* fixed;
    } cases[] = {
        {1, 150000, "1.5", "1.5 mm", "   1.50000"},        // a short fraction stays
        {1, 100000, "1.0", "1.0 mm", "   1.00000"},        // no point: ".0" appended
        {1, -2500, "-0.025", "-0.025 mm", "  -0.02500"},
        {2, 100000, "0.039370", "0.039370 inch", "  0.039370"},   // cut to the unit's six decimals
        {3, 254000, "100.0", "100.0 mil", "   100.000"},
        {4, 123456, "1234.56", "1234.56 micron", "   1234.56"},
    };
    // 100000 internal units make a millimetre, so 254000 is 2.54 mm or 100 mil, and 123456 is
    // 1234.56 micron. The fixed texts are all ten characters wide, padded on the left.
    for (const auto& c : cases) {
        KhbvSetUnit(c.unit);
        EXPECT_STREQ(KhbvFormatLength(c.value), c.text) << c.unit << " " << c.value;
        EXPECT_STREQ(KhbvFormatLengthUnit(c.value), c.withUnit);
        EXPECT_STREQ(KhbvFormatLengthFixed(c.value), c.fixed);
    }
    KhbvSetUnit(2);
    EXPECT_STREQ(KhbvCursorPositionFormat(), "%10.6lf,%10.6lf inch");
    // Plain numbers are not scaled: 3.0 stays "3.0" although inches are set.
    EXPECT_STREQ(KhbvFormatReal(3.0), "3.0");
    EXPECT_STREQ(KhbvFormatReal(0.125), "0.125");
}

TEST(Units, UnsetUnitTakesMillimetresWithoutABoardResource)
{
    const HbvTestEnvironment environment;
    KhbvSetUnit(0);
    EXPECT_STREQ(KhbvFormatLengthUnit(100000), "1.0 mm");
    // After the formatting call the unit reads as 1, no longer 0.
    EXPECT_EQ(KhbvGetUnit(), 1);
}

TEST(Units, WordsAndDocumentationPrefix)
{
    // Runs of delimiters yield no empty words, but a text without any word, null included, adds
    // one empty string.
    const struct {
        const char* text;
        const char* delimiters;
        std::vector<std::string> words;
    } cases[] = {
        {"U1 1  U2 3", " ", {"U1", "1", "U2", "3"}},
        {"", " ", {""}},
        {nullptr, " ", {""}},
        {"  ,, ", " ,", {""}},
        {",a,,b,", ",", {"a", "b"}},
    };
    for (const auto& c : cases) {
        KStringArray words;
        // Splitting appends to the array, so this entry must survive and the new words start at
        // index 1.
        words.Add(KString("kept"));
        KhbvSplitString(c.text, words, c.delimiters);
        std::vector<std::string> got;
        for (int i = 1; i < words.Count(); ++i)
            got.emplace_back(words[i].Text() != nullptr ? words[i].Text() : "");
        EXPECT_EQ(got, c.words) << (c.text != nullptr ? c.text : "null");
        EXPECT_EQ(words[0], KString("kept"));
    }
    const struct {
        const char* name;
        const char* rest;
        int documentation;
    } names[] = {{"[DOC]TOP", "TOP", 1}, {"[doc]TOP", "TOP", 1}, {"TOP", "TOP", 0}, {"[DOC]", "", 1}};
    // The prefix matches in either case, and a name without it is passed on whole.
    for (const auto& n : names) {
        KString rest;
        EXPECT_EQ(KhbvStripDocPrefix(n.name, rest), n.documentation) << n.name;
        EXPECT_EQ(std::string(rest.Text() != nullptr ? rest.Text() : ""), n.rest) << n.name;
    }
}
