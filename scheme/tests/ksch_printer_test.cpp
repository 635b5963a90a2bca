// The printer: write and display forms, the binary form's bytes, the forms of opaque objects, and a
// differential test of reader and printer against scm on integers, symbols, strings, characters, lists
// and vectors.
#include "scheme/ksch_symbol.h"
#include "scheme/tests/ksch_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

using KschPrinter = KschTest;

TEST_F(KschPrinter, WriteAndDisplayForms)
{
    // The displayed form is a std::string because #\000 displays as a single zero byte, which a C
    // string would take for its end. Characters without a name are written in octal, so #\alarm,
    // code 7, comes back as #\007.
    const struct {
        const char* datum;
        const char* written;
        std::string displayed;
    } cases[] = {
        {"(1 2 3)", "(1 2 3)", "(1 2 3)"},
        {"(1 . 2)", "(1 . 2)", "(1 . 2)"},
        {"(1 2 . 3)", "(1 2 . 3)", "(1 2 . 3)"},
        {"#(1 \"a\" #\\a)", "#(1 \"a\" #\\a)", "#(1 a a)"},
        {"\"q\\\"b\\\\\"", "\"q\\\"b\\\\\"", "q\"b\\"},
        {"'x", "(quote x)", "(quote x)"},
        {"#\\000", "#\\000", std::string(1, '\0')},
        {"#\\alarm", "#\\007", "\a"},
        {"(#\\tab #\\return #\\escape #\\vtab #\\backspace #\\space #\\newline)",
         "(#\\tab #\\return #\\escape #\\vtab #\\backspace #\\space #\\newline)", "(\t \r \x1b \v \b   \n)"},
        {"#\\\x82\xa0", "#\\\x82\xa0", "\x82\xa0"},
        {"(#t #f ())", "(#t #f ())", "(#t #f ())"},
        {"-1234567890123", "-1234567890123", "-1234567890123"},
    };
    // One datum is printed both ways. Writing keeps the quotes, escapes and character names that
    // the reader needs, while display gives the bare text, also for strings and characters nested
    // in lists and vectors.
    for (const auto& c : cases) {
        const KschWord datum = Datum(c.datum);
        EXPECT_EQ(Written(datum), c.written) << c.datum;
        EXPECT_EQ(Written(datum, kKschPrintDisplay), c.displayed) << c.datum;
    }
    EXPECT_EQ(Written(kKschUnspecified), "#[unspecified]");
    EXPECT_EQ(Written(kKschEof), "#[EOF]");
    EXPECT_EQ(Written(KschMakeChar(0, 0, 0)), "#[EOF]");
    // In this mode an object that has no readable form is printed as #t in place of its #[...] or
    // #<...> text.
    EXPECT_EQ(Written(kKschEof, kKschPrintOpaqueTrue), "#t");
    EXPECT_EQ(Written(kKschUnbound), "");
}

TEST_F(KschPrinter, BinaryFormBytes)
{
    const KschWord a = Datum("a");
    // The binary form stands for a symbol by its serial number, which is known only at run time,
    // so the expected bytes are put together here, highest byte first.
    const std::uint32_t id = KschSymbolEntryOf(a)->serial;
    const std::string idBytes{char(id >> 24), char(id >> 16), char(id >> 8), char(id)};
    // A pair is 0d, its car, 0e, its cdr, and 02 is the empty list, so (a) ends in 0e 02. Small
    // integers go highest byte first and reals lowest byte first. A long integer is 0a, a sign
    // byte, a three-byte count and 16-bit digits from the lowest: 4294967297 is the digits 1, 0,
    // 1, each low byte first. The lengths are spelled out because the bytes contain zeros.
    const struct {
        const char* datum;
        std::string bytes;
    } cases[] = {
        {"(a . 5)", std::string("\x0d\x00", 2) + idBytes + std::string("\x0e\x01\x00\x00\x00\x05", 6)},
        {"(a)", std::string("\x0d\x00", 2) + idBytes + std::string("\x0e\x02", 2)},
        {"(#t #f)", std::string("\x0d\x04\x03\x0e\x02", 5)},
        {"-2", std::string("\x01\xff\xff\xff\xfe", 5)},
        {"-65537", std::string("\x01\xff\xfe\xff\xff", 5)},
        {"-4294967297", std::string("\x0a\x01\x00\x00\x03\x01\x00\x00\x00\x01\x00", 11)},
        {"#\\A", std::string("\x05\x41", 2)},
        {"#\\\x82\xa0", std::string("\x06\x82\xa0", 3)},
        {"\"ab\"", std::string("\x07\x00\x00\x02" "ab", 6)},
        {"\"\x82\xa0\"", std::string("\x08\x00\x00\x02\x82\xa0", 6)},
        {"#(1 ())", std::string("\x09\x00\x00\x02\x01\x00\x00\x00\x01\x02", 10)},
        {"1.5", std::string("\x0b\x00\x00\xc0\x3f", 5)},
        {"1.5d0", std::string("\x0c\x00\x00\x00\x00\x00\x00\xf8\x3f", 9)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(Datum(c.datum), kKschPrintBinary), c.bytes) << c.datum;
    EXPECT_EQ(Written(kKschUnspecified, kKschPrintBinary), "#[unspecified]");
    // One tag byte and the four-byte serial, whatever the length of the symbol's name.
    EXPECT_EQ(Written(Datum("car"), kKschPrintBinary).size(), 5u);
}

namespace {

// A host object that answers its own address as its identity, which is the pointer the printed
// form is expected to show.
class Widget : public KschHostObject {
public:
    const char* TypeName() override { return "Widget"; }
    void Invoke(const char*, int, KschStatus*) override {}
    void Release() override { ++releases; }
    void* Identity() override { return this; }
    int releases = 0;
};

// Cuts the text to its fixed prefix, for forms whose tail changes from run to run.
std::string Start(const std::string& text, std::size_t n)
{
    return text.substr(0, n);
}

} // namespace

TEST_F(KschPrinter, OpaqueObjectsNameTheirKind)
{
    Eval("(define (f) 1)");
    EXPECT_EQ(Start(Eval("f"), 15), "#<Procedure -- ");
    EXPECT_EQ(Eval("car"), "#<Primitive -- car>");
    EXPECT_EQ(Eval("(list car)"), "(#<Primitive -- car>)");
    EXPECT_EQ(Written(KschSymbolCell(Datum("f"))->first, kKschPrintOpaqueTrue), "#t");

    static Widget widget;   // outlives the runtime, whose shutdown releases it
    const KschWord host = KschMakeObject(kKschHostObj, reinterpret_cast<KschWord>(&widget));
    // Roots host while further objects are made. It and the port rooted below are released by the
    // two pops at the end, so every push added here needs its own pop.
    KschRootPush(host);
    char identity[32];
    std::snprintf(identity, sizeof identity, "%p", static_cast<void*>(&widget));
    EXPECT_EQ(Written(host), std::string("#<C++ Object -- Widget,") + identity + ">");

    const KschWord port = KschMakeInPort(nullptr);
    KschRootPush(port);
    // The name in the port's text comes from the stream kind passed here and not from the stream,
    // which is null.
    KschAttachStream(KschInPortOf(port), nullptr, kKschCinStream);
    EXPECT_EQ(Written(port).substr(0, 22), "#<InPort:cinStream -- ");
    const KschWord out = KschMakeOutPort(new std::ostringstream, kKschOutStringStream, nullptr);
    EXPECT_EQ(Written(out).substr(0, 29), "#<OutPort:outStringStream -- ");

    static KschLibraryData data{kKschLibraryLoaded, kKschUnspecified};
    static const KschPrimitiveDef procedures[] = {{"open", nullptr, 0, 0}, {"close", nullptr, 0, 0}};
    static KschLibraryRecord library{&data, "plotlib", procedures};
    // The part of the header above the low byte is the procedure's index in its library: 1 * 256
    // selects procedures[1], which is "close".
    const KschWord proc = KschMakeObject(KschWord(1) * 256 + kKschLibraryProc, reinterpret_cast<KschWord>(&library));
    EXPECT_EQ(Written(proc), "#<Library Proc -- plotlib, close>");
    // With the loaded flag cleared the printer no longer takes the name from the table and shows
    // the index instead, hence the ending ", 1>".
    data.flags = 0;
    EXPECT_EQ(Written(proc).substr(0, 18), "#<Library Proc -- ");
    EXPECT_EQ(Written(proc).substr(Written(proc).size() - 4), ", 1>");
    const KschWord continuation = KschMakeObject(kKschContinuation, 0);
    EXPECT_EQ(Written(continuation), "#<Continuation -- 0>");
    // The word is printed in hexadecimal without a prefix, so 0x10 shows as 10.
    EXPECT_EQ(Written(KschMakeObject(kKschPromise, 0x10)), "#<Promise -- 10>");
    KschCell* connection = g_ksch.heap->Allocate(sizeof(KschConnection));
    // Both fields of the connection point to this one buffer, and the cell gets its type only
    // after the record is filled in.
    void* buffer = g_ksch.payloadAlloc->Alloc(16);
    *reinterpret_cast<KschConnection*>(connection->second) = KschConnection{buffer, buffer};
    connection->first = kKschConnection;
    EXPECT_EQ(Written(KschWordOf(connection)).substr(0, 16), "#<Connection -- ");
    KschRootPop();
    KschRootPop();
}

namespace {

// Random data within the kinds on which both Schemes agree.
class CorpusMaker {
public:
    explicit CorpusMaker(unsigned seed) : random_(seed) {}

    // Makes the text of one random datum. Depth falls by one for each nested sequence, and at 0
    // only the first five choices, which do not nest, remain, so the recursion ends.
    std::string Datum(int depth)
    {
        // Above depth 0 a datum is a leaf in five cases of eight, a list in two and a vector in
        // one; a quarter of the lists get a dotted tail.
        switch (Pick(depth > 0 ? 8 : 5)) {
        case 0:
            return Integer();
        case 1:
            return Symbol();
        case 2:
            return String();
        case 3:
            return Character();
        case 4:
            return Pick(2) ? "()" : "#()";
        case 5:
        case 6:
            return Sequence("(", depth, Pick(4) == 0);
        default:
            return Sequence("#(", depth, false);
        }
    }

private:
    // The remainder is taken unsigned and only then converted, so the result lies in 0 to n - 1. n
    // must be positive.
    int Pick(int n) { return int(random_() % unsigned(n)); }

    std::string Integer()
    {
        std::string text = Pick(2) ? "-" : "";
        // One integer in four has 20 to 79 digits, the others 1 to 10, so both sides of the small
        // range come up.
        const int length = Pick(4) == 0 ? 20 + Pick(60) : 1 + Pick(10);
        text += char('1' + Pick(9));
        for (int i = 1; i < length; ++i)
            text += char('0' + Pick(10));
        return text;
    }

    std::string Symbol()
    {
        // The first character is never a digit, sign, dot or @, so a symbol cannot be read as a
        // number or as the dot of a pair. Those characters are allowed from the second place on.
        static const std::string first = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!$%&*/:<=>?^_~";
        static const std::string rest = first + "0123456789+-.@";
        std::string text(1, first[Pick(int(first.size()))]);
        for (int i = Pick(8); i > 0; --i)
            text += rest[Pick(int(rest.size()))];
        return text;
    }

    std::string String()
    {
        static const std::string plain = "abc XYZ 019 !#$%&'()*+,-./:;<=>?@[]^_`{|}~";
        std::string text = "\"";
        for (int i = Pick(12); i > 0; --i) {
            const int kind = Pick(10);
            // A quote or backslash enters only in its escaped form, and plain contains neither, so
            // the string ends at the closing quote and nowhere earlier.
            text += kind == 0 ? "\\\"" : kind == 1 ? "\\\\" : std::string(1, plain[Pick(int(plain.size()))]);
        }
        return text + "\"";
    }

    std::string Character()
    {
        // A space is spelled by name, and plain leaves out parentheses, the double quote, the
        // semicolon and the backslash.
        static const std::string plain = "aZ09!$%&*+-./:<=>?@^_~[]{}|',`";
        return Pick(8) == 0 ? "#\\space" : std::string("#\\") + plain[Pick(int(plain.size()))];
    }

    std::string Sequence(const char* open, int depth, bool dotted)
    {
        std::string text = open;
        // There is at least one element, so a dotted tail always has something before it. The
        // empty forms come from Datum directly.
        const int n = 1 + Pick(4);
        for (int i = 0; i < n; ++i)
            text += (i ? " " : "") + Datum(depth - 1);
        // The tail may itself be a list, in which case the text read is not the text written: (1 .
        // (2 3)) is written as (1 2 3).
        if (dotted)
            text += " . " + Datum(depth - 1);
        return text + ")";
    }

    std::mt19937 random_;
};

// Has scm write each datum on a line of its own. The generated data contains no newline, so line i
// of the answer belongs to datum i.
std::vector<std::string> ScmWrites(const std::vector<std::string>& data)
{
    char path[] = "/tmp/ksch_scm_XXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    {
        // The enclosing block ends the stream's life, so the script is flushed and closed before
        // scm reads it.
        std::ofstream script(path);
        // The quote keeps scm from evaluating the datum, which would turn a list into a procedure
        // call.
        for (const std::string& datum : data)
            script << "(write '" << datum << ")(newline)\n";
    }
    // Error output is merged into the lines, so a complaint from scm shows up as a wrong count or
    // a mismatch in the comparison.
    const std::vector<std::string> lines = KschCommandLines("scm -f " + std::string(path) + " 2>&1");
    std::remove(path);
    return lines;
}

} // namespace

TEST_F(KschPrinter, ReaderAndPrinterAgreeWithScm)
{
    // A fixed seed with plain remainders of the generator's output gives the same data on every
    // run, so a failing datum can be reproduced.
    CorpusMaker maker(26);
    std::vector<std::string> data;
    for (int i = 0; i < 400; ++i)
        data.push_back(maker.Datum(3));
    const std::vector<std::string> expected = ScmWrites(data);
    // Has to stop the test here, because the loop below indexes expected by the position in data.
    ASSERT_EQ(expected.size(), data.size()) << "scm did not answer: install Debian's scm (scripts/packages.txt)";
    // The comparison is with scm's output and not with the generated text, since writing may
    // normalise a datum, as it does for a dotted tail that is a list.
    for (std::size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(Written(Datum(data[i])), expected[i]) << data[i];
}
