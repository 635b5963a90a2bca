// KString construction, assignment, growth and editing, including aliasing and out-of-memory paths.
#include "foundation/k_string.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_string_heap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// The allocation failure switch outlasts the test that sets it, so this guard turns it off on
// every way out of the scope, including an early return. The other tests need no such care: they
// build strings, edit them, and compare text, length, capacity and return values, with the error
// stack read where a call reports.
struct HeapFailureGuard {
    ~HeapFailureGuard() { KStringHeapFailAfter(-1); }
};

} // namespace

TEST(KString, SizedConstructionGivesBlockOrNoText)
{
    // The size counts bytes including the terminator, so 40 gives a capacity of 40 and room for 39
    // characters. Zero is raised to 1 to hold the empty text.
    KString one(0);
    EXPECT_STREQ(one.Text(), "");
    EXPECT_EQ(one.Capacity(), 1);
    // A negative size gives a string with no block at all: Text() is null and not an empty text,
    // which callers of C functions have to allow for.
    KString none(-1);
    EXPECT_EQ(none.Text(), nullptr);
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_EQ(none.UpdateLength(), 0);
    KString sized(40);
    EXPECT_EQ(sized.Capacity(), 40);
    EXPECT_EQ(sized.Length(), 0);
}

TEST(KString, ConstructionFromTexts)
{
    // Counts are upper limits: 10 characters of "ab" stop at its terminator, and the counts 2 and
    // 1 take "ab" from the first text and "d" from the second.
    struct Case {
        KString value;
        const char* expected;
    } cases[] = {
        {KString(static_cast<const char*>(nullptr)), ""},
        {KString("abc"), "abc"},
        {KString("abcdef", 3), "abc"},
        {KString("ab", 10), "ab"},
        {KString("abc", "def"), "abcdef"},
        {KString("abc", "def", 2, 1), "abd"},
        {KString(nullptr, "def"), "def"},
        {KString(KString("x"), KString("yz")), "xyz"},
        {KString("ab") + "cd", "abcd"},
        {KString("ab") + KString(), "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.value.Text(), c.expected);
        EXPECT_EQ(c.value.Length(), static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(KString, AssignGrowsExactlyAndKeepsLargerBlocks)
{
    KString s;
    EXPECT_EQ(s.Assign("hello"), 1);
    // Five characters and the terminator make 6; nothing is added in reserve.
    EXPECT_EQ(s.Capacity(), 6);
    EXPECT_EQ(s.Assign("hi"), 1);
    EXPECT_EQ(s.Capacity(), 6);   // big enough: no new block
    EXPECT_STREQ(s.Text(), "hi");
    EXPECT_EQ(s.Assign("abcdef", 4), 1);
    EXPECT_STREQ(s.Text(), "abcd");
    // Assigning null is no error: it empties the string and returns 1 as other assignments do.
    EXPECT_EQ(s.Assign(nullptr), 1);
    EXPECT_STREQ(s.Text(), "");
    KString none(-1);
    EXPECT_EQ(none.Assign("", 0), 1);   // an empty assignment takes a 1-byte block when there is none
    EXPECT_EQ(none.Capacity(), 1);
}

TEST(KString, OwnTextIsCopiedFirst)
{
    KString s("abcdef");
    // The source lies inside the block being written, so the copy must cope with the overlap.
    s.Assign(s.Text() + 2);
    EXPECT_STREQ(s.Text(), "cdef");
    const KString& same = s;
    s = same;   // self-assignment keeps the text
    EXPECT_STREQ(s.Text(), "cdef");
    s.Append(s.Text());   // must grow while reading from the old block
    EXPECT_STREQ(s.Text(), "cdefcdef");
    // Text() + 4 is "cdef", the second half of "cdefcdef". It replaces the leading "cd", which
    // gives "cdef" followed by "efcdef". The tail has to move to make room, so the source must be
    // secured before that.
    s.Replace(0, 2, s.Text() + 4);
    EXPECT_STREQ(s.Text(), "cdefefcdef");
}

TEST(KString, AppendForms)
{
    KString s;
    s += "n=";
    // The explicit type selects the number form; the blanks around it go in as characters.
    s += std::int32_t{-42};
    s += ' ';
    // The value exceeds INT32_MAX and would come out negative if it were treated as signed.
    s.AppendULong(4000000000u);
    s += ' ';
    // Only the low 16 bits count: 0x12345 becomes 0x2345, which is 9029.
    s.AppendUShort(0x12345);
    s += ' ';
    s.AppendDouble(0.1);
    s += ' ';
    s.AppendFloat(1.5f);
    s.Append("xyz", 1);
    s.Append(nullptr);
    EXPECT_STREQ(s.Text(), "n=-42 4000000000 9029 0.1 1.5x");
    EXPECT_EQ(s.Capacity(), s.Length() + 1);   // growth is exact
}

TEST(KString, ReplaceReturnsZeroOrMinusOne)
{
    // Positions run from 0 to length - 1, so Replace cannot append. In the first case "bc" at
    // position 1 makes way for "XYZW". Success is 0 here, unlike Assign and Append, where 0 means
    // failure.
    struct Case {
        const char* text;
        int pos;
        int count;
        const char* with;
        int result;
        const char* expected;
    } cases[] = {
        {"abcdef", 1, 2, "XYZW", 0, "aXYZWdef"},
        {"abcdef", 4, 99, "!", 0, "abcd!"},    // count clipped to the end
        {"abcdef", 0, 6, "", 0, ""},
        {"abcdef", 6, 1, "x", -1, "abcdef"},   // pos = length is refused
        {"abcdef", -1, 1, "x", -1, "abcdef"},
    };
    for (const Case& c : cases) {
        KString s(c.text);
        EXPECT_EQ(s.Replace(c.pos, c.count, c.with), c.result) << c.text << " @" << c.pos;
        EXPECT_STREQ(s.Text(), c.expected);
        EXPECT_EQ(s.Length(), static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(KString, ReserveShrinkAndUpdateLength)
{
    KString s("abc");
    // Zero means that nothing had to be done: "abc" already has room for 2 characters.
    EXPECT_EQ(s.Reserve(2), 0);
    EXPECT_EQ(s.Reserve(10), 1);
    // Reserve counts characters without the terminator, so 10 gives 11 bytes; the sized
    // constructor counts bytes.
    EXPECT_EQ(s.Capacity(), 11);
    EXPECT_STREQ(s.Text(), "abc");
    // Writing through Text() bypasses the stored length, so UpdateLength has to follow. It finds 1
    // character, and Shrink then cuts the block to 2 bytes.
    s.Text()[1] = '\0';
    EXPECT_EQ(s.UpdateLength(), 1);
    EXPECT_EQ(s.Shrink(), 1);
    EXPECT_EQ(s.Capacity(), 2);
    s.Assign("");
    // Shrinking an empty string gives up the block altogether, so Text() turns null.
    s.Shrink();
    EXPECT_EQ(s.Text(), nullptr);
    EXPECT_EQ(s.Capacity(), 0);
    s.Append("again");   // a string without text can grow again
    EXPECT_STREQ(s.Text(), "again");
}

TEST(KString, TrimCaseMidAndCharAt)
{
    KString s(" \tab c \t");
    // Trim returns 1 when it removed something and 0 when there was nothing to remove; the blank
    // inside stays.
    EXPECT_EQ(s.Trim(), 1);
    EXPECT_STREQ(s.Text(), "ab c");
    EXPECT_EQ(s.Trim(), 0);
    EXPECT_EQ(s.ToUpper(), 1);
    EXPECT_STREQ(s.Text(), "AB C");
    EXPECT_EQ(s.ToLower(), 1);
    EXPECT_STREQ(s.Mid(1, 2).Text(), "b ");
    // A count past the end is clipped, and a start equal to the length gives an empty string.
    EXPECT_STREQ(s.Mid(3, 10).Text(), "c");
    EXPECT_STREQ(s.Mid(4, 1).Text(), "");
    EXPECT_EQ(*s.CharAt(0), 'a');
    // The last index of the block and a negative index both give an empty text, not null.
    EXPECT_STREQ(s.CharAt(s.Capacity() - 1), "");
    EXPECT_STREQ(s.CharAt(-1), "");
    KString none(-1);
    EXPECT_EQ(none.ToUpper(), 0);
}

TEST(KString, ToLongReportsMissingDigits)
{
    std::int32_t value = 7;
    KErrorStack::Clear();
    EXPECT_EQ(KString(" -123x").ToLong(&value), 1);
    EXPECT_EQ(value, -123);
    EXPECT_EQ(KString("ff").ToLong(&value, 16), 1);
    EXPECT_EQ(value, 255);
    // Saturation counts as success and reports nothing, so the caller cannot tell it from a real
    // INT32_MAX by the return value.
    EXPECT_EQ(KString("99999999999").ToLong(&value), 1);
    EXPECT_EQ(value, INT32_MAX);   // 32-bit saturation
    EXPECT_EQ(KErrorStack::Top(), -1);
    EXPECT_EQ(KString("x1").ToLong(&value), 0);
    // A failed conversion overwrites the output with 0, so the INT32_MAX from before does not
    // survive.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KMsgStringNoNumber);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError);
}

TEST(KString, AllocationFailurePushes513AndLeavesNoText)
{
    HeapFailureGuard guard;
    KErrorStack::Clear();
    // This string needs its block before the failure is armed; from the next line on no allocation
    // succeeds.
    KString s("abc");
    KStringHeapFailAfter(0);
    EXPECT_EQ(s.Append("defghij"), 0);
    // A failed growth also loses the old text: "abc" is gone, so a caller cannot fall back on it.
    EXPECT_EQ(s.Text(), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KMsgStringNoMemory);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeveritySevere);
    KString t("xyz");
    EXPECT_EQ(t.Text(), nullptr);
    EXPECT_EQ(std::unique_ptr<KString>(new KString("q")), nullptr);   // operator new gives null, no throw
    KStringHeapFailAfter(-1);
    // A string that failed to get its block stays usable and takes a new one on the next
    // assignment.
    EXPECT_EQ(t.Assign("back"), 1);
    EXPECT_STREQ(t.Text(), "back");
}

TEST(KString, EqualityOrderAndStreams)
{
    KString none(-1);
    EXPECT_EQ(none.IsEqual(""), 1);   // null and empty are equal
    EXPECT_EQ(KString("").IsEqual(nullptr), 1);
    EXPECT_EQ(KStringEqualsText(KString("ab"), "ab"), 1);
    EXPECT_EQ(KStringDiffersText(KString("ab"), "aB"), 1);
    EXPECT_EQ(KStringDiffers(KString("a"), KString("a")), 0);
    // 0x80 is 128 and follows a, which is 97; as signed char it would be -128 and come first.
    EXPECT_EQ(KString("a").IsLess("\x80"), 1);   // bytes compare unsigned
    EXPECT_EQ(KString("b").IsLess("a"), 0);
    EXPECT_EQ(none.IsLess("a"), 1);
    std::ostringstream out;
    // A string without text prints nothing.
    out << KString("text") << none;
    EXPECT_EQ(out.str(), "text");
}

TEST(KString, CStringHelpers)
{
    EXPECT_EQ(KStrCaseCmp("Japanese", "JAPANESE"), 0);
    // Null ranks as an empty text, below "abc" and equal to "".
    EXPECT_LT(KStrCaseCmp(nullptr, "abc"), 0);
    EXPECT_EQ(KStrCaseCmp(nullptr, ""), 0);
    EXPECT_GT(KStrCaseCmp("b", "A"), 0);
    // The first three characters agree apart from case; the fourth, X against y, does not.
    EXPECT_EQ(KStrNCaseCmp("abcX", "ABCy", 3), 0);
    EXPECT_NE(KStrNCaseCmp("abcX", "ABCy", 4), 0);
    EXPECT_EQ(KStrNCaseCmp("ab", "AX", 0), 0);   // n counts as at least 1
    // Trimming and lowering work in place, so this must be a writable array and not a pointer to a
    // literal.
    char text[] = "  MiXed\t";
    EXPECT_EQ(KStrTrim(text), 1);
    KStrToLower(text);
    EXPECT_STREQ(text, "mixed");
    const char* hay = "a.b.c";
    EXPECT_EQ(KStrFindLast(hay, "."), hay + 3);
    EXPECT_EQ(KStrFindLast(hay, "x"), nullptr);
    char buffer[8] = "junk";
    // A null source still writes the terminator, so the former "junk" is cleared.
    EXPECT_STREQ(KgrCopyString(buffer, nullptr), "");
    KString none(-1);
    EXPECT_EQ(KgrIsEmptyString(nullptr), 1);
    EXPECT_EQ(KgrIsEmptyString(&none), 1);
    KString full("x");
    EXPECT_EQ(KgrIsEmptyString(&full), 0);
}
