/*
 * Checks searching, cutting, comparing and in-place editing of wide strings, with attention to who
 * owns the units. A string made from a unit array or by Substring refers to units held elsewhere,
 * so the local vectors must outlive it. One made from narrow text has its own block, and
 * StripLineEnds gives a string such a block when it has to change the text. Results are turned
 * back into narrow text for comparison.
 */
#include "ui/kui_wstring.h"
#include "ui/kui_statics.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<KuiWChar> U(const char* ascii)
{
    // The closing zero lets a WString built from the bare pointer find its end.
    std::vector<KuiWChar> out;
    for (const char* p = ascii; *p != '\0'; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    out.push_back(0);
    return out;
}

std::string Ascii(const WString& s)
{
    std::string out;
    for (int i = 0; i < s.Length(); ++i)
        out += static_cast<char>(s.At(i));
    return out;
}

TEST(WStringTest, SubstringRanges)
{
    std::vector<KuiWChar> ten = U("0123456789");
    const WString text(ten.data());
    struct Case {
        int start, count;
        const char* expected;
    } cases[] = {
        {-3, -1, "789"},        // negative start counts from the end
        {2, 3, "234"},
        {0, -1, "0123456789"},
        {8, 5, "0123456789"},   // passes the end: the whole string
        {10, 1, "0123456789"},  // start not valid
        {-11, 1, "0123456789"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
        WString out;
        text.Substring(out, c.start, c.count);
        EXPECT_EQ(Ascii(out), c.expected);
        EXPECT_FALSE(out.OwnsData());
    }
}

// A negative start counts from the end and searches backwards: -1 begins at index 4, passes the
// 'b' there and finds 'a' at 3. With five units, -6 and 5 are both outside.
TEST(WStringTest, FindForwardAndBackward)
{
    std::vector<KuiWChar> t = U("abcab");
    const WString s(t.data());
    EXPECT_EQ(s.Find(0, 'b'), 1);
    EXPECT_EQ(s.Find(2, 'b'), 4);
    EXPECT_EQ(s.Find(-1, 'a'), 3);
    EXPECT_EQ(s.Find(-3, 'a'), 0);   // backwards from index 2 reaches index 0
    EXPECT_EQ(s.Find(0, 'z'), -1);
    EXPECT_EQ(s.Find(-6, 'a'), -1);
    EXPECT_EQ(s.Find(5, 'a'), -1);
}

TEST(WStringTest, CaseInsensitiveOnlyBelow128)
{
    std::vector<KuiWChar> a = U("Abc"), b = U("aBC");
    EXPECT_TRUE(WString(a.data()).EqualsIgnoreCase(WString(b.data())));
    EXPECT_FALSE(WString(a.data()).Equals(WString(b.data())));
    const KuiWChar upper[] = {0xC9, 0}, lower[] = {0xE9, 0};   // E acute: beyond 127, compared exactly
    EXPECT_FALSE(WString(upper).EqualsIgnoreCase(WString(lower)));
}

TEST(WStringTest, OwnedNarrowKeepsItsOwnBlock)
{
    KuiStatics::Reset();
    WString s("hello world");
    ASSERT_TRUE(s.OwnsData());
    s.Narrow(6, -1);
    EXPECT_EQ(Ascii(s), "world");
    WString view(s);   // copies are views
    EXPECT_FALSE(view.OwnsData());
    s.Reverse();
    EXPECT_EQ(Ascii(s), "dlrow");
}

TEST(WStringTest, StripLineEnds)
{
    std::vector<KuiWChar> t = {'a', 13, 10, 'b', 0};
    // The length given includes the zero. Three of the five units remain, as the carriage return
    // and the zero are dropped.
    WString s(t.data(), 5);
    EXPECT_EQ(s.StripLineEnds(), 1);
    EXPECT_EQ(Ascii(s), "a\nb");
    EXPECT_TRUE(s.OwnsData());
    std::vector<KuiWChar> eof = {'x', 26};
    // This array has no closing zero, so the length is needed; the unit 26 at the end is dropped,
    // yet the result is 0.
    WString e(eof.data(), 2);
    EXPECT_EQ(e.StripLineEnds(), 0);
    EXPECT_EQ(Ascii(e), "x");
}

}  // namespace
