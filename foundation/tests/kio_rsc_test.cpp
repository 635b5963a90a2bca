// Resource text files: the syntax by table, token kinds, value kinds, header codings, refusals of bad
// input (overlong lines, unterminated quotes, absurd column counts) and the print-and-reread round trip.
#include "foundation/k_mb_code_set.h"
#include "foundation/kio_rsc_file.h"

#include "foundation/k_mb_convert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Puts a test's text into a real file, because the readers under test take a path rather than a
// stream. The file is deleted with the object and Path() points into it, so an RscFile must
// outlive the reads made through it; the tests declare it before the reader for that reason.
class RscFile {
public:
    explicit RscFile(const std::string& content)
    {
        // mkstemp writes the chosen name over the X's, so this has to be a writable array, and
        // path_ is copied only after the call.
        char name[] = "/tmp/hbv_rsc_XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        if (fd >= 0) {
            // The size is passed explicitly, so no terminator reaches the file. A short write is
            // reported with EXPECT because gtest's ASSERT macros return from the function and
            // cannot be used in a constructor.
            EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
            close(fd);
        }
    }
    ~RscFile() { std::remove(path_.c_str()); }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
};

// Gives a value in its file syntax, which is what the expected strings here are written in.
// Without a name a string or list starts with a space and a table with its column count, and no
// newline follows; with a name the result is a whole entry, such as "n : -3.5" and its newline.
std::string Printed(const KioRscValue& value, const char* name = nullptr)
{
    std::ostringstream out;
    value.Print(out, nullptr, name);
    return out.str();
}

// The value found for name, printed without a name ("null" when none).
std::string Found(const std::string& content, const char* name)
{
    // A new file and reader for each call, so nothing carries over between lookups. The "null"
    // result cannot be mistaken for a value, since the word null would print with a leading space
    // and quotes.
    const RscFile file(content);
    KioRscFile reader(file.Path());
    const auto value = reader.Lookup(name);
    return value ? Printed(*value) : "null";
}

} // namespace

TEST(KioRscFile, Syntax)
{
    // A word that reads as a number prints bare, another word prints in quotes. A list fills one
    // cell, so "a ( b c ) d e" in two columns makes two rows, while "a b" in three columns leaves
    // a row short and the entry is refused. In the \x95 cases the backslash is the second byte of
    // a Shift-JIS character, so it neither escapes nor continues the line. In the unreadable list
    // case cell (0, 0) stays empty, x lands in (0, 1), and y and z make the next row.
    struct Case {
        const char* content;
        const char* name;
        const char* expected;
    } cases[] = {
        {"k : word\n", "k", " \"word\""},
        {"k: 12\n", "k", " 12"},
        {"k : \"two words\"\n", "k", " \"two words\""},
        {"k : ( a b )\n", "k", " ( \"a\" \"b\" )"},
        {"k 3 { a b c d e f }\n", "k", "3 {\n \"a\" \"b\" \"c\"\n \"d\" \"e\" \"f\"\n}"},
        {"k 3 { a b }\n", "k", "null"},
        {"k { }\n", "k", "1 {\n}"},
        {"k {\n x\n y\n}\n", "k", "1 {\n \"x\"\n \"y\"\n}"},
        {"k 2 { a ( b c ) d e }\n", "k", "2 {\n \"a\" ( \"b\" \"c\" )\n \"d\" \"e\"\n}"},
        {"t 2 { k v }\nj : x\n", "k", "null"},              // words of a table are not names
        {"a : x\nk : y\nk : z\n", "k", " \"y\""},           // the first entry wins
        {"k : va\\\nlue\n", "k", " \"value\""},             // a line ending in "\" continues
        {"k : \x95\\\nj : x\n", "j", " \"x\""},              // not after a two-byte character
        {"k : \x95\\\nj : x\n", "k", " \"\x95\\\""},
        {"k : \\\nj : x\n", "k", " \"j\""},                  // joined: "k : j : x"
        {"k : v # comment\n", "k", " \"v\""},
        {"# k : no\nk : yes\n", "k", " \"yes\""},
        {"k : a#b\n", "k", " \"a\""},                        // a comment may start inside a word
        {"k : ab\"c d\"\n", "k", " \"abc d\""},              // a quote inside a word continues it
        {"k : \"\"\n", "k", " \"\""},
        {"k : a\\ b\n", "k", " \"a b\""},
        {"k : \"q\\\"x\"\n", "k", " \"q\\\"x\""},
        {"k : v\r\n", "k", " \"v\""},
        {"k : v\x1a", "k", " \"v\""},
        {"k\t:\t\x01v\n", "k", " \"v\""},                    // other control bytes are skipped
        {"x : : y\nk : v\n", "k", "null"},                   // an error on the way
        {"k : v\nx : : y\n", "k", " \"v\""},                 // an error after the entry does not matter
        {"k : ( a ( b ) )\n", "k", "null"},                  // lists do not nest
        {"k : ( a\n", "k", "null"},
        {"k abc { a }\n", "k", "null"},
        {"k 0 { }\n", "k", "null"},
        {"k 99999999999 { a }\n", "k", "null"},
        {"k 4000000000 { a }\n", "k", "null"},               // an absurd column count costs nothing
        {"k 2 { a ( b { ) c d }\n", "k", "null"},
        {"k 2 { ( b ( x y z }\n", "k", "2 {\n \"x\"\n \"y\" \"z\"\n}"},   // an unreadable list leaves its cell empty
        {"k\n", "k", "null"},
        {"", "k", "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(c.content, c.name), c.expected) << c.content;
}

TEST(KioRscTokenizer, TokenKindsFollowTheState)
{
    const RscFile file("a : b\nc 2 { x ( y ) }\nd : ( e ) f : g\n");
    KioRscTokenizer tokenizer;
    ASSERT_EQ(tokenizer.Open(file.Path(), KioRscCodingSjis, KioRscCodingSjis), 1);
    std::vector<int> kinds;
    std::string text;
    // Starting from -1 lets the loop run at least once, and the end token is recorded too. The
    // limit of 40, twice the 20 tokens expected, stops the test if the end never comes.
    for (int kind = -1; kind != KioRscTokenEnd && kinds.size() < 40;) {
        kind = tokenizer.NextToken(text);
        kinds.push_back(kind);
    }
    // The first three are "a : b": a name is 2, the colon 8, a value word 9. The table "c 2 { x (
    // y ) }" gives 2 3 4 9 6 9 7 5, so the column count has a kind of its own and words inside
    // braces are values. After the list of d closes, f is a name again although no line end comes
    // between.
    EXPECT_EQ(kinds, (std::vector<int>{2, 8, 9, 2, 3, 4, 9, 6, 9, 7, 5, 2, 8, 6, 9, 7, 2, 8, 9, 1}));
    EXPECT_EQ(tokenizer.NextToken(text), KioRscTokenEnd);   // and stays at the end
    // Rewinding has to reset the state as well as the position: the first word must come back as a
    // name, not as whatever was expected at the end.
    tokenizer.Rewind();
    EXPECT_EQ(tokenizer.NextToken(text), KioRscTokenName);
    EXPECT_EQ(text, "a");
}

TEST(KioRscFile, UnterminatedQuoteEndsAtTheLineEnd)
{
    // The missing quote costs nothing beyond its own line: k keeps the text read so far and j on
    // the next line is still an entry.
    const std::string content = "k : \"abc\nj : x\n";
    EXPECT_EQ(Found(content, "k"), " \"abc\"");
    EXPECT_EQ(Found(content, "j"), " \"x\"");
}

// A line longer than the limit (alone or joined with its continuations) loses only the entry that
// holds it; the entries before and after it are found.
TEST(KioRscFile, OverlongLineLosesOnlyItsEntry)
{
    // One row alone is over the 4095 byte limit. A half is under it, and only two halves joined by
    // a continuation go over.
    const std::string row(6000, 'w');
    const std::string half(3000, 'h');
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"string", "k : before\nz : " + row + "\nj : x\n"},
        {"table row", "k : before\nz 2 {\n a b\n " + row + " c\n d e\n}\nj : x\n"},
        {"two table rows", "k : before\nz 1 {\n" + row + "\n" + row + "\n}\nj : x\n"},
        {"list", "k : before\nz : ( a\n" + row + "\n b )\nj : x\n"},
        {"joined line", "k : before\nz : " + half + "\\\n" + half + "\nj : x\n"},
        {"continued overlong line", "k : before\nz : " + row + "\\\nmore\nj : x\n"},
        {"overlong line with CR", "k : before\r\nz : " + row + "\r\nj : x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RscFile file(c.content);
        KioRscFile reader(file.Path());
        // The refused entry is looked up first on its own reader; Found then reads j and k with
        // new readers, so their results do not depend on this lookup.
        EXPECT_EQ(reader.Lookup("z"), nullptr);
        EXPECT_EQ(Found(c.content, "j"), " \"x\"");
        EXPECT_EQ(Found(c.content, "k"), " \"before\"");
    }
    const RscFile reported(cases[1].content);
    KioRscFile reader(reported.Path());
    // Both lookups meet the same long row, the fourth line of the "table row" case, yet one
    // message is expected: a reader reports the line once, not once per lookup.
    testing::internal::CaptureStderr();
    reader.Lookup("j");
    reader.Lookup("z");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(reported.Path()) + ": line 4 is longer than 4095 bytes: the entry that holds it is refused\n");
    // The four bytes of "z : " and 4091 letters make exactly 4095, the longest line accepted; the
    // newline is not counted. The printed value is three bytes longer than its text, for the
    // leading space and two quotes.
    const std::string fits = "z : " + std::string(4091, 'f') + "\nj : x\n";   // 4095 bytes
    EXPECT_EQ(Found(fits, "j"), " \"x\"");
    EXPECT_EQ(Found(fits, "z").size(), 4091u + 3);
    EXPECT_EQ(Found("k : a\\\n", "k"), "null");   // the file ends inside a continuation
}

TEST(KioRscFile, MissingFileOrNullPathFindsNothing)
{
    KioRscFile missing("/nonexistent/hbv/file.rsc");
    EXPECT_EQ(missing.Lookup("k"), nullptr);
    KioRscFile none(nullptr);
    EXPECT_EQ(none.Lookup("k"), nullptr);
    // With no header to read, the version falls back to this text rather than to null.
    EXPECT_STREQ(none.Version().Text(), "2.1x");
}

// A lookup that finds nothing tells an absent entry from one that may be there but cannot be read, so
// that a caller writing the file back never writes over an entry it could not read.
TEST(KioRscFile, LookupTellsAbsentFromUnreadable)
{
    const std::string overlong = "z : " + std::string(6000, 'w') + "\n";
    // Three outcomes are told apart: found, absent (both flags false) and unreadable. An error
    // matters only when the name is not found: a dropped overlong line might have held the entry,
    // so a missing name is then unreadable, but finding k after that line clears the doubt.
    struct Case {
        const char* what;
        std::string content;
        const char* name;
        bool found;
        bool unreadable;
    } cases[] = {
        {"found", "k : v\n", "k", true, false},
        {"absent", "a : x\nt 2 { k v }\n", "k", false, false},
        {"empty file", "", "k", false, false},
        {"found before a later error", "k : v\nx : : y\n", "k", true, false},
        {"row cut short", "k 3 { a b }\n", "k", false, true},
        {"file ends inside the table", "k 2 {\n a b\n", "k", false, true},
        {"list where a word must be", "k : ( a ( b ) )\n", "k", false, true},
        {"no value", "k\n", "k", false, true},
        {"syntax error on the way", "x : : y\nk : v\n", "k", false, true},
        {"syntax error, name absent", "x : : y\n", "k", false, true},
        {"overlong line, name absent", "a : x\n" + overlong, "k", false, true},
        {"overlong line before the entry", overlong + "k : v\n", "k", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RscFile file(c.content);
        KioRscFile reader(file.Path());
        testing::internal::CaptureStderr();   // the overlong line's report
        const auto value = reader.Lookup(c.name);
        // Ends the capture before the checks. gtest allows one stderr capture at a time, so the
        // next pass could not start its own without this.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(value != nullptr, c.found);
        EXPECT_EQ(reader.LastLookupUnreadable(), c.unreadable);
    }
    // A table with a short row is refused, but reading goes on after its closing brace, so j is
    // still found. A syntax error such as "x : : y" instead hides what follows it.
    const RscFile broken("k 3 { a b }\nj : x\n");
    KioRscFile reader(broken.Path());
    reader.Lookup("k");
    EXPECT_TRUE(reader.LastLookupUnreadable());
    EXPECT_NE(reader.Lookup("j"), nullptr);
    EXPECT_FALSE(reader.LastLookupUnreadable()) << "each lookup tells its own";
    KioRscFile missing("/nonexistent/hbv/file.rsc");
    missing.Lookup("k");
    // A file that does not exist counts as absent, not unreadable: there is no entry in it that a
    // caller could overwrite.
    EXPECT_FALSE(missing.LastLookupUnreadable());
    // A folder in the file's place exists but gives no bytes.
    char folder[] = "/tmp/hbv_rsc_dir_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    KioRscFile unreadable(folder);
    EXPECT_EQ(unreadable.Lookup("k"), nullptr);
    EXPECT_TRUE(unreadable.LastLookupUnreadable());
    rmdir(folder);
}

TEST(KioRscFile, HeaderCodingAndVersion)
{
    // The header is read loosely: the second line is indented, has no space after the "#" and ends
    // in CR, which must not become part of the version.
    const RscFile euc("# Japanese coding: euc\n  #Resource version: 3.0\r\n\nk : \xb0\xa1\n");
    KioRscFile reader(euc.Path());
    EXPECT_EQ(reader.FileCoding(), KioRscCodingEuc);
    EXPECT_EQ(reader.ProcessCoding(), KioRscCodingSjis);
    EXPECT_STREQ(reader.Version().Text(), "3.0");
    const auto value = reader.Lookup("k");
    ASSERT_NE(value, nullptr);
    // Both byte pairs are row 16, cell 1 of JIS X 0208; in EUC that is 0xb0 - 0xa0 = 16 and 0xa1 -
    // 0xa0 = 1.
    EXPECT_STREQ(value->StringValue(), "\x88\x9f");   // EUC read by a Shift-JIS process

    // Case and the underscore in the coding's name make no difference, and the entry between the
    // two header lines does not end the header.
    const RscFile sjis("#JAPANESE_CODING: sjis\nk : v\n# Resource version: late\n");
    KioRscFile plain(sjis.Path());
    EXPECT_EQ(plain.FileCoding(), KioRscCodingSjis);
    EXPECT_STREQ(plain.Version().Text(), "late");   // the header runs to the first empty line
}

// A process in the EUC code set 513 reads a Shift-JIS file's characters as EUC, and an EUC file's
// unchanged.
TEST(KioRscFile, ShiftJisFileReadByAnEucProcess)
{
    // The code set belongs to the whole process, so it stays EUC while both readers are built and
    // used, and is reset before the assertions: a failing ASSERT returns at once and would leave
    // EUC set for later tests.
    KMbResetCodeSet(KMbCodeSetEuc);
    const RscFile sjis("# Japanese coding: sjis\n\nk : \x88\x9f\"a \x82\xa0\"\n");
    KioRscFile reader(sjis.Path());
    EXPECT_EQ(reader.ProcessCoding(), KioRscCodingEuc);
    const auto value = reader.Lookup("k");
    const RscFile euc("# Japanese coding: euc\n\nk : \xb0\xa1\n");
    // The reader is a temporary, gone at the end of this statement, while the value is used
    // further down. What Lookup returns must therefore not depend on its reader.
    const auto same = KioRscFile(euc.Path()).Lookup("k");
    KMbResetCodeSet();
    ASSERT_NE(value, nullptr);
    // The literal is split because "a" is a hex digit and would otherwise be taken into the \xa1
    // escape.
    EXPECT_STREQ(value->StringValue(), "\xb0\xa1" "a \xa4\xa2");
    ASSERT_NE(same, nullptr);
    EXPECT_STREQ(same->StringValue(), "\xb0\xa1");
}

TEST(KioRscString, KindsAndNumbers)
{
    // Kind 1 is a string, 2 an integer, 3 a real. The kind judges the whole text but the numbers
    // come from its leading part: "1.2.3" is a string, yet gives 1 and 1.2. Integers too large for
    // an int stop at 2147483647, while the double keeps the full size, as 4294967295 for
    // 0xFFFFFFFF. A lone "-" counts as the integer 0.
    struct Case {
        const char* text;
        int kind;
        int integer;
        double real;
    } cases[] = {
        {"0x1F", 2, 31, 31.0}, {"0X10", 2, 16, 16.0},  {"-", 2, 0, 0.0},     {"1.", 3, 1, 1.0},
        {"1.2.3", 1, 1, 1.2},  {"", 1, 0, 0.0},       {"-12", 2, -12, -12}, {".5", 3, 0, 0.5},
        {"-.5", 3, 0, -0.5},   {"0xZZ", 1, 0, 0.0},   {"12a", 1, 12, 12.0}, {"abc", 1, 0, 0.0},
        {"99999999999", 2, 2147483647, 99999999999.0}, {"0xFFFFFFFF", 2, 2147483647, 4294967295.0},
    };
    for (const Case& c : cases) {
        const KioRscString s(c.text);
        EXPECT_EQ(s.Kind(), c.kind) << c.text;
        EXPECT_EQ(s.IntValue(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(s.DoubleValue(), c.real) << c.text;
    }
    // A null text stays null instead of turning into an empty string, so StringValue() has to be
    // checked before use, though Kind() and IntValue() still answer.
    const KioRscString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.Kind(), 1);
    EXPECT_EQ(none.StringValue(), nullptr);
    EXPECT_EQ(none.IntValue(), 0);
    // The second argument is how many characters to test: the first six are hex digits, the
    // seventh is the "g".
    EXPECT_EQ(KioRscIsHexDigits("09afAFg", 6), 1);
    EXPECT_EQ(KioRscIsHexDigits("09afAFg", 7), 0);
}

TEST(KioRscValue, PrintsEntries)
{
    EXPECT_EQ(Printed(KioRscString("a\"b"), "name"), "name : \"a\\\"b\"\n");
    EXPECT_EQ(Printed(KioRscString("-3.5"), "n"), "n : -3.5\n");
    KioRscList list;
    list.Append("x");
    list.Append("7");
    EXPECT_EQ(Printed(list, "l"), "l : ( \"x\" 7 )\n");
    KioRscTable table(2);
    table.SetAt(std::make_unique<KioRscString>("a"), 0, 0);
    // Setting a cell in row 1 makes the table grow to two rows. An empty cell prints nothing at
    // all, so each row shows just its one word.
    table.SetAt(std::make_unique<KioRscString>("b"), 1, 1);   // (0, 1) and (1, 0) stay empty
    EXPECT_EQ(Printed(table, "t"), "t 2 {\n \"a\"\n \"b\"\n}\n");
    // Two columns allow only 0 and 1. A refused SetAt returns 0 and leaves the table as it was,
    // still with two rows.
    EXPECT_EQ(table.SetAt(std::make_unique<KioRscString>("c"), 0, 2), 0);
    EXPECT_EQ(table.SetAt(std::make_unique<KioRscTable>(1), 0, 0), 0);   // tables hold no tables
    EXPECT_EQ(table.Rows(), 2u);
    EXPECT_EQ(table.At(5, 0), nullptr);
    const std::string huge(5000, 'x');
    // Printing cuts a string's text at 4095 bytes, not counting the space and quotes around it.
    EXPECT_EQ(Printed(KioRscString(huge.c_str())), " \"" + std::string(4095, 'x') + "\"");
    std::ostringstream converted;
    // The second argument converts the text on its way out; Printed passes null there to leave the
    // bytes alone.
    KioRscString("\x88\x9f").Print(converted, KMbSjisToEucString);
    EXPECT_EQ(converted.str(), " \"\xb0\xa1\"");
}

TEST(KioRscValue, ClonesAreDeep)
{
    KioRscTable table(2);
    auto list = std::make_unique<KioRscList>();
    list->Append("in");
    table.SetAt(std::move(list), 0, 1);
    table.SetAt(std::make_unique<KioRscString>("s"), 0, 0);
    const auto clone = table.Clone();
    // Begins with five columns to show that Assign takes over the source's column count, not just
    // its cells.
    KioRscTable assigned(5);
    assigned.Assign(table);
    // The source's inner list is changed only after both copies exist. A copy that shared the list
    // would now count two words instead of one.
    table.At(0, 1)->AsList()->Append("more");
    EXPECT_EQ(clone->AsTable()->At(0, 1)->AsList()->Count(), 1);
    EXPECT_EQ(assigned.Columns(), 2u);
    EXPECT_EQ(Printed(assigned), "2 {\n \"s\" ( \"in\" )\n}");
    EXPECT_EQ(clone->Kind(), KioRscKindTable);
    // Asking a value for a kind it is not gives null, so the As calls can serve as a test of kind.
    EXPECT_EQ(clone->AsList(), nullptr);
}

// Every value printed as a named entry reads back as the same value.
TEST(KioRscValue, PrintAndRereadRoundTrip)
{
    std::vector<std::pair<std::string, std::unique_ptr<KioRscValue>>> entries;
    // Texts that would break the syntax if printed unquoted or unescaped. In "\x95\\" the
    // backslash is the second half of a Shift-JIS character, but a quote cannot be one, so in
    // "\x95\"" it is a real quote. The entries are named s0 to s14 from the current size; names
    // must differ, as a lookup returns the first match.
    for (const char* text : {"plain", "two words", "q\"uote", "back\\slash", "hash#in", "(paren)", "a:b", "{x}",
                             "", "-", "0x1f", "-1.5", "\x95\\", "\x95\"", "tab\there"})
        entries.emplace_back("s" + std::to_string(entries.size()), std::make_unique<KioRscString>(text));
    auto list = std::make_unique<KioRscList>();
    for (const char* text : {"a b", "12", "\"", "}"})
        list->Append(text);
    entries.emplace_back("list", std::move(list));
    auto table = std::make_unique<KioRscTable>(3);
    int n = 0;
    for (unsigned row = 0; row < 3; ++row) {
        for (unsigned column = 0; column < 3; ++column) {
            // The middle cell holds a list, so lists are also tested inside a row. It does not
            // advance n, and the other eight cells get 0, 7, 14 up to 49.
            if (row == 1 && column == 1) {
                auto cell = std::make_unique<KioRscList>();
                cell->Append("in list");
                table->SetAt(std::move(cell), row, column);
            } else {
                table->SetAt(std::make_unique<KioRscString>(std::to_string(n++ * 7).c_str()), row, column);
            }
        }
    }
    entries.emplace_back("table", std::move(table));
    // A table without rows still has to keep its column count of 4 through the file.
    entries.emplace_back("empty", std::make_unique<KioRscTable>(4));

    // The entries go into one file, so each lookup must also read past the tables, lists and
    // quoted words before its own entry.
    std::ostringstream out;
    for (const auto& [name, value] : entries)
        value->Print(out, nullptr, name.c_str());
    const RscFile file(out.str());
    KioRscFile reader(file.Path());
    for (const auto& [name, value] : entries) {
        const auto reread = reader.Lookup(name.c_str());
        ASSERT_NE(reread, nullptr) << name;
        EXPECT_EQ(reread->Kind(), value->Kind()) << name;
        EXPECT_EQ(Printed(*reread), Printed(*value)) << name;
        // Both sides print through the same code, which could hide a difference, so the raw text
        // is compared as well. Values that have no string text are skipped.
        if (value->StringValue() != nullptr) {
            EXPECT_STREQ(reread->StringValue(), value->StringValue()) << name;
        }
    }
}
