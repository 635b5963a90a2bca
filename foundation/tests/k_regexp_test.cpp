// Regular expressions: the dialect's own cases, compile errors and refusals, replacement, two-byte
// protection, and agreement with glibc's basic regular expressions where both define the answer.
#include "foundation/k_regexp.h"

#include "foundation/k_string.h"

#include <gtest/gtest.h>

#include <regex.h>

#include <string>

namespace {

struct Found {
    bool matched;
    int start = -1;
    int end = -1;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return f.matched ? out << "[" << f.start << "," << f.end << ")" : out << "no match";
}

Found Search(const KRegexp& re, const char* text)
{
    if (!re.Match(text))
        return {false};
    return {true, static_cast<int>(KRegexpLastMatch().start - text), static_cast<int>(KRegexpLastMatch().end - text)};
}

std::string Replaced(const char* pattern, const char* text, const char* replacement, bool every)
{
    KString result;
    KRegexpReplace(result, text, pattern, replacement, every);
    return result.Text();
}

} // namespace

TEST(KRegexp, DialectCases)
{
    struct Case {
        const char* pattern;
        const char* text;
        Found expected;
    } cases[] = {
        {"[jJ][aA][pP][aA][nN].*", "xJapanese", {true, 1, 9}},
        {"[jJ][aA][pP][aA][nN].*", "jpn", {false}},
        {"^.:/", "C:/dir", {true, 0, 3}},
        {"^.:/", "C:\\dir", {false}},
        {"^.:/", "xC:/", {false}},
        {"a\\{2,\\}", "aa", {true, 0, 2}},
        {"a\\{2,\\}", "aaaa", {true, 0, 4}},
        {"a\\{2,\\}", "a", {false}},
        {"a\\{2,3\\}", "aaaa", {true, 0, 3}},
        {"a\\{0,255\\}b", "aaab", {true, 0, 4}},       // an upper bound of 255 is open
        {"a\\(b\\)c\\1", "abcb", {true, 0, 4}},
        {"a\\(b\\)c\\1", "abcc", {false}},
        {"*a", "x*a", {true, 1, 3}},                     // a leading "*" is literal
        {"\\(*a\\)", "*a", {true, 0, 2}},                // so is one right after "\("
        {"a**", "aaa", {true, 0, 3}},
        {"\\{", "{", {true, 0, 1}},                      // "\{" with nothing before it
        {"a$b", "a$b", {true, 0, 3}},                    // "$" inside is literal
        {"a^", "a^", {true, 0, 2}},
        {"\\n", "n", {true, 0, 1}},                      // "\n" is the letter n
        {"abc\nxyz", "abc", {true, 0, 3}},               // a newline ends the pattern
        {"\\<wo", "a word", {true, 2, 4}},
        {"\\<or", "a word", {false}},
        {"\\<", " x", {true, 0, 0}},                     // holds where the search began
        {"d\\>", "a word.", {true, 5, 6}},
        {"or\\>", "a word", {false}},
        {"[^a]", "a\xb1", {true, 1, 2}},                 // high bytes qualify for a narrow negated set
        {"[^a\xb1]", "\xb1" "b", {true, 1, 2}},
        {"[\xb0-\xb2]x", "a\xb1x", {true, 1, 3}},
        {"[a-]", "-", {true, 0, 1}},
        {"[]]", "]", {true, 0, 1}},
        {"[z-a]", "m", {false}},                         // an inverted range holds nothing
        {"\\(a*\\)*", "*", {true, 0, 1}},
        {"x\\(\\)\\1*y", "xy", {true, 0, 2}},            // repeating an empty group text goes straight on
    };
    for (const Case& c : cases) {
        const KRegexp re(c.pattern);
        ASSERT_TRUE(re.HasProgram()) << c.pattern;
        EXPECT_EQ(Search(re, c.text), c.expected) << c.pattern << " on " << c.text;
    }
}

TEST(KRegexp, AnchoringDoesNotCarryOver)
{
    const KRegexp anchored("^ab");
    const KRegexp free("ab");
    EXPECT_EQ(anchored.Match("xxab"), 0);
    EXPECT_EQ(free.Match("xxab"), 1);
    EXPECT_EQ(Search(free, "xxab"), (Found{true, 2, 4}));
}

TEST(KRegexp, CompileErrorsAreRefused)
{
    const std::string tooLong(2048, 'a');   // 2 program bytes each, past 4095 with the end
    const std::string longest(2047, 'a');
    const std::string manySets = [] {
        std::string s;
        for (int i = 0; i < 241; ++i)
            s += "[a]";
        return s;
    }();
    const std::string tenGroups = "\\(\\(\\(\\(\\(\\(\\(\\(\\(\\(a\\)\\)\\)\\)\\)\\)\\)\\)\\)\\)";
    const char* bad[] = {
        "",           "[abc",         "[a\nb]",       "\\(a",      "a\\)",          "\\(a\\(b\\)",
        "a\\{x\\}",   "a\\{256\\}",   "a\\{1,2,3\\}", "a\\{1",     "a\\{1\\",       "a\\{3,2\\}",
        "a\\{,2\\}",  "a*\\{2\\}",    "\\1",          "\\(a\\2\\)", "\\(a\\1\\)",  "a\\",
        "a\\\nb",     "[a-",          tooLong.c_str(), manySets.c_str(), tenGroups.c_str(),
    };
    for (const char* pattern : bad) {
        auto program = std::make_unique<KRegexpProgram>();
        EXPECT_EQ(KRegexpCompilePattern(pattern, *program, '\0'), 0) << pattern;
        const KRegexp re(pattern);
        EXPECT_FALSE(re.HasProgram()) << pattern;
        EXPECT_EQ(re.Match("a"), 0);
    }
    const KRegexp fits(longest.c_str());
    ASSERT_TRUE(fits.HasProgram());
    EXPECT_EQ(fits.Program()->code.size(), 4095u);
}

TEST(KRegexp, FailedCompileKeepsThePreviousProgram)
{
    KRegexp re("ab");
    EXPECT_EQ(re.Compile("\\(ab"), 0);
    EXPECT_STREQ(re.Text(), "ab");
    EXPECT_EQ(re.Match("xab"), 1);
    EXPECT_EQ(re.Compile(nullptr), 0);
    EXPECT_EQ(re.Match(nullptr), 0);
    EXPECT_EQ(re.Compile("c"), 1);
    EXPECT_STREQ(re.Text(), "c");
    EXPECT_EQ(re.Match("xab"), 0);
}

TEST(KRegexp, OverlongJoinedPatternIsRefused)
{
    const std::string half(2048, 'a');
    EXPECT_EQ(KRegexpCompileStrings({half.c_str(), half.c_str()}), nullptr);
    EXPECT_NE(KRegexpCompileStrings({"a", "b", nullptr, "(("}), nullptr);   // a null piece ends the list
}

TEST(KRegexp, Replace)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* replacement;
        bool every;
        const char* expected;
    } cases[] = {
        {"b", "abcb", "x", true, "axcx"},
        {"b", "abcb", "x", false, "axcb"},
        {"b*", "abc", "-", true, "-a-c-"},        // empty matches advance, also right after a match
        {"^a", "aaa", "x", true, "xaa"},          // "^" holds only at the start of the text
        {"\\<a", "aa a", "x", true, "xx x"},      // "\<" holds where each continued search starts
        {"\\<a", "ba a", "x", true, "ba x"},      // but not in the middle of the first search's word
        {"\\<a", "aa a", "x", false, "xa a"},
        {"x*$", "ab", "!", true, "ab!"},
        {"\\(", "ab", "!", true, "ab"},           // no program: the text unchanged
        {"\\.", "a.b.c", "\\&", true, "a\\&b\\&c"},   // the replacement is literal
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replaced(c.pattern, c.text, c.replacement, c.every), c.expected) << c.pattern << " in " << c.text;

    KString result("left over");
    KRegexpReplace(result, nullptr, "a", "b", true);
    EXPECT_STREQ(result.Text(), "");
    KString self("abcb");
    KRegexp("b").Replace(self, self.Text(), "xyz", true);   // the text may be the result's own
    EXPECT_STREQ(self.Text(), "axyzcxyz");
}

TEST(KRegexp, SecondByteOfTwoByteCharacterIsProtected)
{
    // 0x95 0x5C is a Shift-JIS character whose second byte is a backslash; 0x83 0x5B ends in "[".
    const KRegexp set("[\x95\x5c]");
    ASSERT_TRUE(set.HasProgram());
    EXPECT_EQ(set.Match("\\"), 1);   // the protecting backslash joined the set
    const KRegexp literal("\x95\x5c" "a");
    ASSERT_TRUE(literal.HasProgram());
    EXPECT_STREQ(literal.Text(), "\x95\x5c" "a");
    EXPECT_EQ(Search(literal, "x\x95\x5c" "a"), (Found{true, 1, 4}));
    const KRegexp bracket("\x83\x5b" "b");
    ASSERT_TRUE(bracket.HasProgram());
    EXPECT_EQ(bracket.Match("\x83\x5b" "b"), 1);
    const KRegexp digit("\x83" "1");   // a quote would make "\1" a back-reference
    ASSERT_TRUE(digit.HasProgram());
    EXPECT_EQ(digit.Match("\x83" "1"), 1);
}

TEST(KRegexp, ManyRepetitionsStayPolynomial)
{
    const std::string pattern = ".*.*.*.*.*.*.*.*.*.*.*.*x";
    const std::string text(500, 'a');
    EXPECT_EQ(KRegexp(pattern.c_str()).Match(text.c_str()), 0);
}

TEST(KRegexp, BacktrackingBeforeABackReferenceIsAbandonedWithinItsBudget)
{
    std::string pattern;
    for (int i = 0; i < 12; ++i)
        pattern += ".*";
    pattern += "\\(b\\)\\1x";
    const std::string text = std::string(40, 'a') + "bb";
    const KRegexp re(pattern.c_str());
    ASSERT_TRUE(re.HasProgram());
    EXPECT_EQ(re.Match(text.c_str()), 0);
    EXPECT_EQ(re.Match((text + "x").c_str()), 1);   // found early: the budget does not get in the way
}

// Patterns on which this dialect and POSIX basic expressions agree (no "\<", "\>", group repetition,
// character classes, or bounds of 255).
TEST(KRegexp, AgreesWithGlibcBasicExpressions)
{
    const char* patterns[] = {
        "abc",        "a.c",          "a*",          "ab*c",          ".*",           "^ab",
        "bc$",        "^$",           "^a*$",        "[abc]",         "[^abc]",       "[a-c]x",
        "[]a]",       "[^]a]",        "[a-]",        "x[0-9]*y",      "\\(a*\\)b\\1", "\\(a\\)\\(b\\)\\2\\1",
        "a\\{2\\}",   "a\\{2,\\}",    "a\\{1,3\\}b", "\\.",           "a\\*b",        "\\[x\\]",
        "*a",         "^*",          "[.]",           "a$b",          "a^b",
        "x\\{0\\}y",  "a\\{0,1\\}b",  ".\\{3\\}",    "[a-z]*[0-9]\\{2\\}", "\\(ab\\)c", "b*a*b",
        "\\(b*\\)\\(a*\\)\\2",        "[^b]*b",      "a.*b",          ".b.",          "\\(.\\)\\1",
    };
    const char* subjects[] = {
        "",      "a",      "abc",   "aabcc", "xabcx", "ab",       "ac",     "aaa",   "aaaa",  "b",
        "x123y", "xy",     "]",     "-",     "a*b",   "[x]",      "abab",   "aabaa", "*a",    "a$b",
        "a^b",   "abba",   "cab",   "..",    "hello world 42",    "baab",   "xx99",  "aab",   "bbaab",
    };
    for (const char* pattern : patterns) {
        regex_t posix;
        ASSERT_EQ(regcomp(&posix, pattern, 0), 0) << pattern;
        const KRegexp ours(pattern);
        ASSERT_TRUE(ours.HasProgram()) << pattern;
        for (const char* subject : subjects) {
            regmatch_t m[1];
            const Found theirs = regexec(&posix, subject, 1, m, 0) == 0
                                     ? Found{true, static_cast<int>(m[0].rm_so), static_cast<int>(m[0].rm_eo)}
                                     : Found{false};
            EXPECT_EQ(Search(ours, subject), theirs) << pattern << " on \"" << subject << "\"";
        }
        regfree(&posix);
    }
}
