// The reader: data of every kind, its errors and their texts, bounds on bad input, and include files
// with the line and column of their errors.
#include "foundation/k_config.h"
#include "scheme/tests/ksch_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct ReadResult {
    std::string datum;      // write form of each datum read, separated by " | "
    std::uint32_t status;   // of the last read
    std::string errors;
};

class KschReader : public KschTest {
protected:
    // Reads every datum of a text (or of an include file opened on the port when path is given).
    ReadResult ReadAll(const std::string& text, const char* path = nullptr)
    {
        std::istringstream input(text);
        const KschWord port = KschMakeInPort(nullptr);
        // The port is reachable only through this local, so it is rooted while the reads allocate.
        KschRootPush(port);
        KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
        if (path != nullptr) {
            EXPECT_EQ(KschOpenInclude(KschInPortOf(port), path), 1) << path;
        }
        ReadResult result{"", 0, ""};
        // The cap of 100 ends the loop even if the reader never reports an end or a failure. The
        // read that meets the end yields no datum, so the loop is left before anything is
        // appended.
        for (int i = 0; i < 100; ++i) {
            const KschWord datum = KschRead(port, &result.status);
            if (!(result.status & kKschReadOk) || (result.status & kKschReadEnd))
                break;
            result.datum += (result.datum.empty() ? "" : " | ") + Written(datum);
        }
        // input is about to go out of scope, and the port may live on until a collection, so it
        // has to drop its pointer to the stream first.
        KschInPortOf(port)->stream = nullptr;
        KschRootPop();
        result.errors = TakeErrors();
        return result;
    }
};

} // namespace

TEST_F(KschReader, DataOfEveryKind)
{
    // The written form is often not the source text. Symbols fold to lower case, #\101 is octal
    // for 65 and so A, and a backslash in a string only protects the next character, so \n yields
    // the letter n.
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"(a b . c)", "(a b . c)"},
        {"( a  (b) () )", "(a (b) ())"},
        {"'x", "(quote x)"},
        {",@x", "(unquote-splicing x)"},
        {",x", "(unquote x)"},
        {"`(a ,b)", "(quasiquote (a (unquote b)))"},
        {"FooBar", "foobar"},
        {"-", "-"},
        {"+", "+"},
        {"-5", "-5"},
        {"+7", "7"},
        {"...", "..."},
        {".5", "+5.0e-1"},
        {"#\\A", "#\\A"},
        {"#\\Space", "#\\space"},
        {"#\\NEWLINE", "#\\newline"},
        {"#\\101", "#\\A"},
        {"#\\alarm", "#\\007"},
        {"#\\backslash", "#\\backslash"},
        {"(#\\()", "(#\\()"},
        {"#\\ ", "#\\space"},
        {"#t #F", "#t | #f"},
        {"\"a\\nb\\\"\\\\\"", "\"anb\\\"\\\\\""},
        {"#(1 \"a\" #\\a)", "#(1 \"a\" #\\a)"},
        {"#()", "#()"},
        {"#x-1f #e1.5e1", "-31 | 15"},
        {"; only a comment\n", ""},
        {"1 ; two\n 3", "1 | 3"},
        {"a\tb\r\nc", "a | b | c"},
    };
    for (const auto& c : cases) {
        const ReadResult r = ReadAll(c.text);
        EXPECT_EQ(r.datum, c.written) << c.text;
        EXPECT_EQ(r.status, kKschReadOk | kKschReadEnd) << c.text;
        EXPECT_EQ(r.errors, "") << c.text;
    }
}

TEST_F(KschReader, ErrorsAreReportedAndFailTheRead)
{
    // The status is compared whole, so a failed read must not carry the Ok bit. The last two cases
    // set the end bit alone, which tells input that stops inside a datum from a clean end, where
    // Ok is set too.
    const struct {
        const char* text;
        const char* errors;
        std::uint32_t status;
    } cases[] = {
        {"(a . b c)", "ERROR: Bad list\n", kKschReadError},
        {"( . a)", "ERROR: Bad list\n", kKschReadError},
        {"(a .)", "ERROR: Unexpected input\n", kKschReadError},
        {")", "ERROR: Unexpected input\n", kKschReadError},
        {"#true", "ERROR: Bad # expression\n", kKschReadError},
        {"#q", "ERROR: Bad # expression\n", kKschReadError},
        {"#\\x41", "ERROR: Bad #\\ expression\n", kKschReadError},
        {"#\\", "ERROR: Unexpected end of input\n", kKschReadError},
        {"\"abc", "ERROR: Unexpected end of input\n", kKschReadError},
        {"1.2.3", "ERROR: Bad number\n", kKschReadError},
        {"#xZZ", "ERROR: Bad number\n", kKschReadError},
        {"(1 2", "", kKschReadEnd},   // the input ends inside a list: no text of its own
        {"#(1", "", kKschReadEnd},
    };
    for (const auto& c : cases) {
        const ReadResult r = ReadAll(c.text);
        EXPECT_EQ(r.errors, c.errors) << c.text;
        EXPECT_EQ(r.status, c.status) << c.text;
        // A read that fails halfway has to take its partial data off the root stack again; a
        // leftover would show here as a height above 0.
        EXPECT_EQ(KschRootHeight(), 0) << c.text;
    }
}

// The byte 0x5C is a backslash when it stands alone. A reader that went byte by byte would take it
// as an escape here, swallow the closing quote and run to the end of the input. String length
// counts bytes, so one double-byte character gives 2.
TEST_F(KschReader, DoubleByteTextStaysWhole)
{
    const ReadResult r = ReadAll("(\x82\xa0\x82\xA2 \"x\x82\x5c\")");   // a backslash as a second byte
    EXPECT_EQ(r.datum, "(\x82\xa0\x82\xa2 \"x\x82\x5c\")");
    const KschWord s = Datum("\"\x82\xa0\"");
    EXPECT_EQ(KschKind(s), kKschStringDb);
    EXPECT_EQ(KschStringLength(s), 2u);
}

TEST_F(KschReader, BadInputIsBounded)
{
    const ReadResult longToken = ReadAll(std::string(30000, 'a') + " b");
    EXPECT_EQ(longToken.errors, "ERROR: Token too long\n");
    EXPECT_EQ(longToken.status, kKschReadError);
    EXPECT_EQ(ReadAll("\"" + std::string(30000, 'x') + "\"").errors, "ERROR: Token too long\n");
    // The nesting limit lies between these two cases: 5000 levels fail with a message, 900
    // succeed. Each level writes one opening and one closing parenthesis, so 900 levels give 1800
    // characters.
    const ReadResult deep = ReadAll(std::string(5000, '(') + std::string(5000, ')'));
    EXPECT_EQ(deep.errors, "ERROR: Too deeply nested\n");
    EXPECT_EQ(ReadAll(std::string(900, '(') + std::string(900, ')')).datum.size(), 1800u);
    EXPECT_EQ(KschRootHeight(), 0);
}

// Long data wait on the root stack while they are read; its growth must keep reading them linear.
TEST_F(KschReader, LongDataAreReadWhole)
{
    std::string items;
    for (int i = 0; i < 400000; ++i)
        items += "7 ";
    const KschWord vector = Datum("#(" + items + ")");
    ASSERT_TRUE(KschIsVector(vector));
    EXPECT_EQ(KschVectorCount(vector), 400000u);
    EXPECT_EQ(Written(KschVectorItems(vector)[399999]), "7");
    const ReadResult list = ReadAll("(" + items + ")");
    EXPECT_EQ(list.status & kKschReadOk, kKschReadOk);
    // 400000 digits, 399999 spaces between them and two parentheses make 800001 characters.
    EXPECT_EQ(list.datum.size(), 2 * 400000u + 1);
}

// The text buffer refuses bytes beyond its largest size but always keeps room for the terminating NUL.
TEST_F(KschReader, OverLongTokenKeepsItsTerminator)
{
    KschTextBuffer& buffer = g_ksch.textBuffer;
    buffer.Reset();
    for (int i = 0; i < 30000; ++i)
        buffer.Append('z');
    EXPECT_TRUE(buffer.overflow);
    // One byte of the capacity is held back for the NUL, so the cursor stops one short of it,
    // however many more bytes are appended.
    EXPECT_EQ(buffer.capacity, kKschTextMax);
    EXPECT_EQ(buffer.cursor, kKschTextMax - 1);
    EXPECT_EQ(std::string(buffer.Terminate()).size(), kKschTextMax - 1);
    // Reset has to clear the overflow mark too, or one long token would spoil the tokens after it.
    buffer.Reset();
    EXPECT_FALSE(buffer.overflow);
}

namespace {

class KschInclude : public KschReader {
protected:
    void SetUp() override
    {
        KschReader::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("ksch_include_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // Semicolons separate the directories. The first one does not exist, so the search has to
        // go on past it to find the files.
        setenv("KSYSPATH", ("/nonexistent;" + dir_.string()).c_str(), 1);
        // Configuration values are cached, so a change of the environment needs this reset before
        // the reader can see it.
        KResetConfigVarCache();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir_);
        unsetenv("KSYSPATH");
        KResetConfigVarCache();
        KschReader::TearDown();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(KschInclude, NestedFilesContinueTheirIncluder)
{
    const std::string top = Write("top.scm", "(a)\n;#include \"mid.scm\"\n(d)\n");
    // Only the third line is a directive: a space between the semicolon and # makes the second a
    // comment, while spaces after # and words after the closing quote are accepted. The file ends
    // without a newline, so its end must also return to the includer.
    Write("mid.scm", "(b)\n; #include \"not a directive\"\n;#  include   \"inner.scm\"   trailing words\n(c)");
    Write("inner.scm", "x");
    // The end of the file opened on the port ends the reading: the stream's own text, (ignored),
    // never appears.
    const ReadResult r = ReadAll("(ignored)", top.c_str());
    EXPECT_EQ(r.datum, "(a) | (b) | x | (c) | (d)");
    EXPECT_EQ(r.status, kKschReadOk | kKschReadEnd);
    EXPECT_EQ(r.errors, "");
    // At the top level a directive is only a comment.
    EXPECT_EQ(ReadAll(";#include \"mid.scm\"\n5").datum, "5");
}

// A directive's errors name the position of the newline that ends its line.
TEST_F(KschInclude, ErrorsNameLineColumnAndFile)
{
    const std::string bad = Write("bad.scm", "(a)\n  (b .)\n");
    EXPECT_EQ(ReadAll("", bad.c_str()).errors, "ERROR: Unexpected input at line 2, column 8 of file " + bad + "\n");
    // The directive has 23 characters, so its newline stands in column 24. The name that was not
    // found follows on a line of its own.
    const std::string missing = Write("missing.scm", "1\n;#include \"nowhere.scm\"\n2\n");
    EXPECT_EQ(ReadAll("", missing.c_str()).errors,
              "ERROR: Could not find include in $KSYSPATH at line 2, column 24 of file " + missing
                  + "\n  >>>> nowhere.scm\n");
    const std::string unquoted = Write("unquoted.scm", ";#include mid.scm\n");
    EXPECT_EQ(ReadAll("", unquoted.c_str()).errors, "ERROR: Bad include at line 1, column 18 of file " + unquoted + "\n");
    // An empty name is refused at its closing quote, the 12th character of the line.
    const std::string empty = Write("empty.scm", ";#include \"\"\n");
    EXPECT_EQ(ReadAll("", empty.c_str()).errors, "ERROR: Bad include at line 1, column 12 of file " + empty + "\n");
    unsetenv("KSYSPATH");
    KResetConfigVarCache();
    const std::string unset = Write("unset.scm", ";#include \"mid.scm\"\n");
    const ReadResult r = ReadAll("", unset.c_str());
    EXPECT_EQ(r.errors, "ERROR: KSYSPATH is not set at line 1, column 20 of file " + unset + "\n");
    EXPECT_EQ(r.status & (kKschReadOk | kKschReadIncludeError), kKschReadIncludeError);
}

// A file that includes itself would open files until none can be opened: nesting is bounded.
TEST_F(KschInclude, SelfIncludeStopsWithAnError)
{
    // Each open copy yields its 1 before it reaches the directive, so the number of data read
    // equals the number of files open at the failure, the first included. The loop is written out
    // because ReadAll would stop after 100 data.
    const std::string self = Write("self.scm", "1\n;#include \"self.scm\"\n");
    std::istringstream input("");
    const KschWord port = KschMakeInPort(nullptr);
    KschRootPush(port);
    KschAttachStream(KschInPortOf(port), &input, kKschCinStream);
    ASSERT_EQ(KschOpenInclude(KschInPortOf(port), self.c_str()), 1);
    std::uint32_t status = 0;
    int data = 0;
    while (data < 100000) {
        KschRead(port, &status);
        if (!(status & kKschReadOk) || (status & kKschReadEnd))
            break;
        ++data;
    }
    EXPECT_EQ(data, kKschMaxIncludeDepth);
    EXPECT_EQ(status & (kKschReadOk | kKschReadIncludeError), kKschReadIncludeError);
    EXPECT_EQ(TakeErrors(), "ERROR: Includes nested too deeply at line 2, column 21 of file " + self + "\n  >>>> self.scm\n");
    KschInPortOf(port)->stream = nullptr;
    KschRootPop();
}
