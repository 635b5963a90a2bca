// Double-byte aware searches and the string hash. "\x83\x62" is a Shift-JIS character whose second byte
// equals the letter b; "\xb1" is half-width katakana in Shift-JIS.
#include "foundation/k_string.h"

#include "foundation/k_error_stack.h"
#include "foundation/k_mb_code_set.h"
#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

namespace {

// Runs a test body under a chosen KLANG.
class CodeSetScope {
public:
    explicit CodeSetScope(const char* klang) { environment_.SetLanguage(klang); }

private:
    KTestEnvironment environment_;
};

} // namespace

TEST(KStringSearch, FindSkipsSecondBytes)
{
    CodeSetScope scope("japanese");
    const KString s("\x83\x62" "b\x83\x62" "ab");
    struct Case {
        const char* sub;
        int pos;
        int expected;
    } cases[] = {
        {"b", 0, 2},          // offset 1 is the second byte of a character
        {"b", 3, 6},
        {"\x62\x83", 0, 2},   // starts on a single byte: fine
        {"ab", 0, 5},
        {"zz", 0, -1},
        {nullptr, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Find(c.sub, c.pos), c.expected) << (c.sub ? c.sub : "(null)") << " from " << c.pos;
}

TEST(KStringSearch, BadStartPositionsPush514)
{
    const KString s("abc");
    KErrorStack::Clear();
    EXPECT_EQ(s.Find("a", 3), -2);   // pos = length
    EXPECT_EQ(KErrorStack::CodeAt(0), KMsgStringBadPosition);
    EXPECT_EQ(KErrorStack::SeverityAt(0), KSeverityError);
    EXPECT_EQ(s.FindLast("a", -1), -2);
    EXPECT_EQ(KErrorStack::Top(), 1);
    KErrorStack::Clear();
    EXPECT_EQ(s.FindChar('a', 3), -1);   // FindChar refuses quietly
    EXPECT_EQ(s.FindChar('a', -1), -1);
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST(KStringSearch, FindLastCutsBeforeSecondBytes)
{
    CodeSetScope scope("japanese");
    const KString s("b\x83\x62" "c\x83\x62");
    EXPECT_EQ(s.FindLast("b"), 0);
    EXPECT_EQ(s.FindLast("c"), 3);
    EXPECT_EQ(s.FindLast("c", 3), -1);   // only the first 3 bytes are searched
    EXPECT_EQ(KString("abab").FindLast("ab"), 2);
    EXPECT_EQ(KString("abab").FindLast("ab", 1), 0);
}

TEST(KStringSearch, FindCharSeesOnlySingleByteCharacters)
{
    CodeSetScope scope("japanese");
    const KString s("\x83\x62" "b\xb1" "b\x83\x62");
    EXPECT_EQ(s.FindChar('b'), 2);
    EXPECT_EQ(s.FindChar('b', 3), 4);
    EXPECT_EQ(s.FindChar('\xb1'), -1);   // katakana is no single-byte character of kind 0
    EXPECT_EQ(s.FindLastChar('b'), 4);
    EXPECT_EQ(s.FindLastChar('b', 3), 2);
    EXPECT_EQ(KString("x\x83\x62").FindLastChar('b'), -1);
}

TEST(KStringSearch, CodeSetDecidesAboutKatakana)
{
    const char text[] = "\xb1" "b";
    {
        CodeSetScope scope("japanese");
        EXPECT_EQ(KString(text).Find("b"), 1);   // \xb1 is one character
    }
    {
        CodeSetScope scope("english");
        EXPECT_EQ(KString(text).Find("b"), -1);   // \xb1 starts a two-byte character
    }
}

TEST(KStringSearch, CaseChangeLeavesTwoByteCharactersAlone)
{
    CodeSetScope scope("japanese");
    KString s("a\x83\x62" "b");
    s.ToUpper();
    EXPECT_STREQ(s.Text(), "A\x83\x62" "B");
}

TEST(KStringHash, Table)
{
    struct Case {
        const char* text;
        std::uint32_t hash;
    } cases[] = {
        {"a", 97},
        {"ab", 97 * 16 + 98},
        {"abc", 26499},
        {"KSYSROOT", 149452612},
        {"abcdefghijklmnop", 196715280},   // the top nibble folds back in
        {"\x82\xa0", 0x0ffff630},          // high bytes enter as negative numbers
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KString(c.text).Hash(), c.hash) << c.text;
    EXPECT_EQ(KString(-1).Hash(), 0u);
}
