// The process code set, byte kinds in the three code sets, character counts and lengths, and the
// system language.
#include "foundation/k_mb_code_set.h"

#include "foundation/tests/k_test_environment.h"

#include <gtest/gtest.h>

#include <sstream>

// The word is looked for anywhere in the value and in either case: "xjapanx" selects Shift-JIS,
// while "jap" is too short and an unset variable leaves the plain set.
TEST(KMbCodeSet, KlangSelectsShiftJis)
{
    struct Case {
        const char* klang;
        int codeSet;
    } cases[] = {
        {"Japanese", KMbCodeSetSjis}, {"JAPAN", KMbCodeSetSjis}, {"xjapanx", KMbCodeSetSjis},
        {"english", KMbCodeSetPlain}, {"jap", KMbCodeSetPlain}, {nullptr, KMbCodeSetPlain},
    };
    for (const Case& c : cases) {
        KTestEnvironment environment;
        environment.SetLanguage(c.klang);
        EXPECT_EQ(KGetMbCodeSet(), c.codeSet) << (c.klang ? c.klang : "(unset)");
    }
}

// A byte's kind depends on the bytes before it as well as on its value. In "\xb1\x83\x62"
// Shift-JIS reads 0xB1 as a katakana of one byte, so 0x83 at position 1 is a lead; the plain set
// lets 0xB1 take a second byte, so the same 0x83 is a trail. In EUC 0x8E announces one katakana
// byte, and the two have kinds of their own.
TEST(KMbCodeSet, ByteKinds)
{
    struct Case {
        int codeSet;
        const char* text;
        int pos;
        int kind;
    } cases[] = {
        {KMbCodeSetSjis, "a\x83\x62" "b", 0, KMbKindSingle},
        {KMbCodeSetSjis, "a\x83\x62" "b", 1, KMbKindLead},
        {KMbCodeSetSjis, "a\x83\x62" "b", 2, KMbKindTrail},
        {KMbCodeSetSjis, "a\x83\x62" "b", 3, KMbKindSingle},
        {KMbCodeSetSjis, "\xb1\x83\x62", 0, KMbKindKana},
        {KMbCodeSetSjis, "\xb1\x83\x62", 1, KMbKindLead},
        {KMbCodeSetPlain, "\xb1\x83\x62", 1, KMbKindTrail},
        {KMbCodeSetEuc, "\x8e\xb1\xa4\xa2", 0, KMbKindKana},
        {KMbCodeSetEuc, "\x8e\xb1\xa4\xa2", 1, KMbKindEucKana},
        {KMbCodeSetEuc, "\x8e\xb1\xa4\xa2", 2, KMbKindLead},
        {KMbCodeSetEuc, "\x8e\xb1\xa4\xa2", 3, KMbKindTrail},
        {KMbCodeSetSjis, "a\x83", 2, KMbKindTrail},     // the NUL after a cut-off first byte
        {KMbCodeSetSjis, "a", 5, KMbKindSingle},        // past the end: nothing beyond the NUL is read
    };
    for (const Case& c : cases) {
        KTestEnvironment environment;
        KMbResetCodeSet(c.codeSet);
        EXPECT_EQ(KMbCharKind(c.text, c.pos), c.kind) << c.codeSet << " pos " << c.pos;
    }
}

TEST(KMbCodeSet, BackwardKindsMatchForwardOnShiftJis)
{
    KTestEnvironment environment;
    KMbResetCodeSet(KMbCodeSetSjis);
    // The byte 0x62 is a trail at positions 1 and 3 but the letter "b" at position 4, so its value
    // alone can't settle the kind. The literal is split because "b" and "c" are hex digits and
    // would be read into the escape before them.
    const char text[] = "\x83\x62\x83\x62" "b\xb1\x88\x9f" "c";
    for (int pos = 0; pos < static_cast<int>(sizeof text) - 1; ++pos)
        EXPECT_EQ(KMbCharKindBackward(text, pos), KMbCharKind(text, pos)) << pos;
    // The two failures are told apart: -1 for this pair, -2 for a position before the text.
    EXPECT_EQ(KMbCharKindBackward("\xef\x40", 0), -1);
    EXPECT_EQ(KMbCharKindBackward(text, -1), -2);
}

TEST(KMbCodeSet, CharacterCountsAndLengths)
{
    KTestEnvironment environment;
    KMbResetCodeSet(KMbCodeSetSjis);
    // Counted as "a", the pair 82 A0, the katakana B1 and "z".
    EXPECT_EQ(KMbStrLen("a\x82\xa0\xb1z"), 4);
    EXPECT_EQ(KMbStrLen(nullptr), 0);
    // The length table is built for the code set in force, so the test builds it again after
    // changing the set and before asking for lengths. Byte 200 has length 1 under Shift-JIS and 2
    // under the plain set.
    KMbInitCharLengths();
    EXPECT_EQ(KMbCharLength(200), 1);
    EXPECT_EQ(KMbCharLength(127), 0);
    EXPECT_EQ(KMbCharLength(0x82), 2);
    KMbResetCodeSet(KMbCodeSetPlain);
    KMbInitCharLengths();
    EXPECT_EQ(KMbCharLength(200), 2);
    EXPECT_EQ(KMbStrLen("a\x82\xa0\xb1z"), 3);   // \xb1 takes z as its second byte
    KMbResetCodeSet(KMbCodeSetEuc);
    // Two pairs, 8E B1 and A4 A2, and then "x".
    EXPECT_EQ(KMbStrLen("\x8e\xb1\xa4\xa2x"), 3);
}

TEST(KMbCodeSet, CharactersReadAndWriteByTheLengthTable)
{
    KTestEnvironment environment;
    KMbResetCodeSet(KMbCodeSetSjis);
    KMbInitCharLengths();
    std::istringstream in(std::string("a\x82\xa0\xb1\x7f\x82", 6));
    std::ostringstream out;
    const int expected[] = {1, 2, 1, 0, 0};   // 127 has no length; a cut-off pair reads as nothing
    for (int count : expected) {
        KMbChar c;
        EXPECT_EQ(c.Read(in), count);
        // Write is called after the failed reads too. The expected output ends with the fourth
        // byte, so a character that read nothing must write nothing.
        c.Write(out);
    }
    EXPECT_EQ(out.str(), "a\x82\xa0\xb1");
    KMbChar end;
    EXPECT_EQ(end.Read(in), 0);
}

TEST(KMbCodeSet, SystemLanguageFromLang)
{
    // Case doesn't matter, and what follows "ja" or "ko" doesn't change the answer in these rows.
    // Chinese needs more than its first two letters: "zh_CN" gives 3 but "zh_TW" gives 0.
    struct Case {
        const char* lang;
        int language;
    } cases[] = {
        {"ja_JP.UTF-8", 1}, {"Japanese", 1}, {"JA", 1}, {"japan", 1}, {"ko_KR", 2}, {"Korean", 2},
        {"zh_CN", 3},       {"chinese", 3},  {"zh_TW", 0}, {"en_US.UTF-8", 0}, {nullptr, 0},
    };
    for (const Case& c : cases) {
        KTestEnvironment environment;
        environment.Set("LANG", c.lang);
        EXPECT_EQ(KGetSystemLanguage(), c.language) << (c.lang ? c.lang : "(unset)");
    }
}
