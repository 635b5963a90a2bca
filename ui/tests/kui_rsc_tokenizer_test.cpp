/*
 * Writes small files into a temporary directory and reads them back with KuiRscTokenizer. NextLine
 * must succeed before NextToken has anything to give; NextToken then returns tokens until it
 * returns null, and the kind it leaves tells how the line closed. In the cases, 1 stands for a
 * regular end and 2 for an unclosed quote or a text that ran out of the buffer. The last tests
 * check how KuiTextLines splits and stores a text, and the values of KuiStrHash.
 */
#include "testing/temp_dir.h"
#include "ui/kui_rsc_tokenizer.h"
#include "ui/kui_str_hash.h"
#include "ui/kui_text_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Every line of the file as its tokens, the closing kind after a '|'.
std::vector<std::string> Tokens(const std::string& content, int* lines = nullptr)
{
    TstTempDir dir;
    const std::string path = dir.File("kui.rsc");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tokenizer opens it.
    std::ofstream(path) << content;
    KuiRscTokenizer t;
    EXPECT_EQ(t.Open(path.c_str()), 1);
    std::vector<std::string> out;
    while (t.NextLine()) {
        std::string line;
        int kind = 0;
        // The kind is read only after the null that ends the loop, so it is the closing one.
        while (const char* token = t.NextToken(&kind))
            line += std::string("[") + token + "]";
        out.push_back(line + "|" + std::to_string(kind));
    }
    // Counts physical lines, so it can exceed the number of entries in `out`: a line joined by a
    // backslash counts twice.
    if (lines != nullptr)
        *lines = t.LineNumber();
    return out;
}

TEST(KuiRscTokenizerTest, Lines)
{
    struct Case {
        const char* content;
        std::vector<std::string> expected;
    } cases[] = {
        {"  # note\n", {"|1"}},
        {"font 'MS Gothic' 12\n", {"[font][MS Gothic][12]|1"}},
        {"name 'x\n", {"[name]|2"}},
        {"a \"b c\"d\n", {"[a][b c][d]|1"}},
        {"key#value rest\n", {"[key][value][rest]|1"}},   // a '#' right after a token ends the token
        {"last", {"[last]|2"}},                            // the token ends the buffer
        {"\n\t\n", {"|1", "|1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.content), c.expected) << c.content;
}

TEST(KuiRscTokenizerTest, BackslashJoinsPhysicalLines)
{
    int lines = 0;
    EXPECT_EQ(Tokens("abc \\\ndef\nnext\n", &lines), (std::vector<std::string>{"[abc][def]|1", "[next]|1"}));
    EXPECT_EQ(lines, 3);
    // A file written with CR LF line ends continues its lines the same way.
    EXPECT_EQ(Tokens("abc \\\r\ndef\r\nnext\r\n"), (std::vector<std::string>{"[abc][def]|1", "[next]|1"}));
    // The end of the file inside a continued line gives no line.
    EXPECT_EQ(Tokens("abc \\\n"), std::vector<std::string>{});
}

TEST(KuiRscTokenizerTest, MissingFileAndNoLine)
{
    KuiRscTokenizer t("/nonexistent/kui.rsc");
    EXPECT_FALSE(t.IsOpen());
    EXPECT_EQ(t.NextLine(), 0);
    int kind = 0;
    EXPECT_EQ(t.NextToken(&kind), nullptr);
    EXPECT_EQ(kind, KuiRscTokenizer::kNoLine);
    // The path is kept although opening failed.
    EXPECT_TRUE(t.PathEquals("/nonexistent/kui.rsc"));
    EXPECT_TRUE(t.PathDiffers("kui.rsc"));
}

TEST(KuiRscTokenizerTest, CloseLeavesNothingToRead)
{
    TstTempDir dir;
    const std::string path = dir.File("kui.rsc");
    std::ofstream(path) << "first second third\n";
    KuiRscTokenizer t(path.c_str());
    ASSERT_EQ(t.NextLine(), 1);
    int kind = -1;
    EXPECT_STREQ(t.NextToken(&kind), "first");
    // Two tokens of the line are still unread here, and closing discards them.
    t.Close();
    EXPECT_FALSE(t.IsOpen());
    EXPECT_EQ(t.NextToken(&kind), nullptr);
    EXPECT_EQ(kind, KuiRscTokenizer::kNoLine);
    EXPECT_EQ(t.NextLine(), 0);
}

TEST(KuiRscTokenizerTest, OverlongLineComesInPieces)
{
    // The first piece holds 2047 characters and closes with kind 2. With pieces of that size, 2047
    // + 2047 + 906 = 5000 accounts for the three lines.
    const std::string longLine(5000, 'x');
    std::vector<std::string> lines = Tokens(longLine + "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[" + std::string(2047, 'x') + "]|2");
}

TEST(KuiTextLinesTest, LineEnds)
{
    // CR, LF and a pair of both in either order each count as one line end, so "\r\n\n\r" is two
    // ends with one empty line between them. The stored text has CR LF throughout, and null is
    // treated like an empty text: one empty line.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        const char* stored;
    } cases[] = {
        {"a\nb", {"a", "b"}, "a\r\nb"},
        {"a\rb\rc", {"a", "b", "c"}, "a\r\nb\r\nc"},
        {"a\r\n\n\rb", {"a", "", "b"}, "a\r\n\r\nb"},
        {"", {""}, ""},
        {nullptr, {""}, ""},
        {"x\n", {"x", ""}, "x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        KuiTextLines t(c.text);
        ASSERT_EQ(t.Count(), static_cast<int>(c.lines.size()));
        for (int i = 0; i < t.Count(); ++i) {
            int n = 0;
            const char* line = t.Line(i, &n);
            // Built with the length, because in the stored text a line is followed by CR LF and
            // not by a terminator.
            EXPECT_EQ(std::string(line, n), c.lines[i]);
        }
        EXPECT_STREQ(t.Text(), c.stored);
        int n = 0;
        EXPECT_EQ(t.Line(t.Count(), &n), nullptr);
        EXPECT_EQ(n, -1);
    }
}

TEST(KuiStrHashTest, SignedBytesAndFolding)
{
    // The fold XORs in h >> 10 and h >> 20, so a value below 1024, such as 97 or 160, comes out
    // unchanged.
    EXPECT_EQ(KuiStrHash(""), 0u);
    EXPECT_EQ(KuiStrHash("a"), 97u);
    // "ab": (97 << 1) ^ 98 = 160.
    EXPECT_EQ(KuiStrHash("ab"), 160u);
    // A byte above 127 is sign-extended: 0xFFFFFF82, folded.
    const std::uint32_t h = 0xFFFFFF82u;
    EXPECT_EQ(KuiStrHash("\x82"), h ^ (h >> 10) ^ (h >> 20));
    // KuiStrHashOf takes the address of a text pointer, not the text itself.
    const char* object[] = {"ab"};
    EXPECT_EQ(KuiStrHashOf(object), 160u);
}

}  // namespace
