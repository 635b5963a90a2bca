// Wildcards: the translation into expressions and agreement with fnmatch(3).
#include "foundation/k_glob.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

TEST(KGlob, Translation)
{
    // The expected text is anchored at both ends, "*" becomes ".*", "?" becomes "." and a plain
    // dot is escaped. A "[" that is never closed is escaped as a literal. In the last row 0x83
    // takes the following "]" as its second byte, so the next "]" closes the set and "x]" follows
    // as plain text.
    struct Case {
        const char* wildcard;
        const char* expected;
    } cases[] = {
        {"*.pcb", "^.*\\.pcb$"},
        {"[ab", "^\\[ab$"},
        {"a?[x-z]b", "^a.[x-z]b$"},
        {nullptr, "^$"},
        {"a\\*", "^a\\*$"},
        {"f\\(1\\)", "^f(1)$"},                     // a quoted parenthesis stays a literal
        {"ab\\", "^ab\\\\$"},                        // a lone trailing backslash stands for itself
        {"\x83\x5b*[", "^\x83\x5b.*\\[$"},           // a two-byte character passes whole
        {"[\x83]]x]", "^[\x83]]x]$"},                // two-byte characters are skipped looking for "]"
    };
    for (const Case& c : cases) {
        KString result;
        EXPECT_EQ(KGlobToRegexp(result, c.wildcard), 1);
        EXPECT_STREQ(result.Text(), c.expected) << (c.wildcard ? c.wildcard : "(null)");
    }
}

TEST(KGlob, OverlongTranslationIsRefused)
{
    // The stars alone translate to 4096 bytes, before the anchors are added.
    const std::string stars(2048, '*');   // 2 bytes each
    KString result;
    EXPECT_EQ(KGlobToRegexp(result, stars.c_str()), 0);
    EXPECT_STREQ(result.Text(), "");
    KGlob glob(stars.c_str());
    // Compile answers 1 even though no program results, so its return value doesn't tell whether
    // the glob can match. HasProgram does; without a program Match gives 0, here for a name that
    // the stars would otherwise accept, and the wildcard text is still kept.
    EXPECT_EQ(glob.Compile(stars.c_str()), 1);
    EXPECT_FALSE(glob.HasProgram());
    EXPECT_EQ(glob.Match("x"), 0);
    EXPECT_STREQ(glob.Text(), stars.c_str());
}

TEST(KGlob, KeepsItsWildcardText)
{
    KGlob glob("*.pcb");
    EXPECT_STREQ(glob.Text(), "*.pcb");
    EXPECT_EQ(glob.Match("board.pcb"), 1);
    // The closing anchor refuses the extra "x".
    EXPECT_EQ(glob.Match("board.pcbx"), 0);
}

// Wildcards without "[!...]", quoting inside brackets or a trailing backslash, which fnmatch reads
// differently.
TEST(KGlob, AgreesWithFnmatch)
{
    const char* wildcards[] = {
        "*.pcb", "*",    "?",     "a?c",   "[ab]x", "[a-c]*", "[^a]*", "*.*",  "a*b*c",  "\\*",
        "\\?",   "file.txt",      "[ab",   "*[0-9]", "a.b",   "x\\(1\\)", "a^b", "a$b",  "$",      "^a",
        "a+b",   "{a}",  "[]a]*", "*a*",   "??",    "",       "\\.x",  "*/*",  "x\\{2\\}", "[.]b",
    };
    const char* names[] = {
        "board.pcb", "pcb",  ".pcb", "a.b",  "axb",   "abc",      "ac",   "ax",   "bx",    "cx",
        "x",         "",     "*",    "?",    "a",     "b",        "file.txt", "file_txt", "[ab", "a9",
        "x(1)",      "a^b",  "a$b",  "$",    "^a",    "a+b",      "aab",  "{a}",  "bbb",   "/dir/file.pcb",
        "]x",        ".x",   "x{2}", "xx",   ".b",
    };
    for (const char* wildcard : wildcards) {
        const KGlob glob(wildcard);
        // Without a program Match answers 0, which would look like agreement on each name that
        // fnmatch refuses too.
        ASSERT_TRUE(glob.HasProgram()) << wildcard;
        for (const char* name : names) {
            // fnmatch returns 0 for a match, so the comparison turns it into the 1 or 0 that Match
            // gives. With no flags set, "*" also covers slashes and a leading dot: "*.pcb" matches
            // "/dir/file.pcb" and ".pcb".
            const int expected = fnmatch(wildcard, name, 0) == 0;
            EXPECT_EQ(glob.Match(name), expected) << wildcard << " on \"" << name << "\"";
        }
    }
}
