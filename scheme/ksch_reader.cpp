// The reader (ksch_reader.h): tokens, hash forms, characters, strings, comments and include directives,
// then data built from the tokens.
#include "scheme/ksch_reader.h"

#include "foundation/k_config.h"
#include "foundation/k_path_search.h"
#include "scheme/ksch_host.h"
#include "scheme/ksch_number.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_runtime.h"
#include "scheme/ksch_symbol.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kOk = kKschReadOk;

// Reads one datum for KschRead by recursive descent with one character of lookahead. ReadToken
// leaves the next token's kind and value in the port, and Datum turns the current token, reading
// more where needed, into one value on the root stack. Methods that return false have given up,
// and their callers pass that straight on; KschRead then cuts the root stack back.
struct Reader {
    KschInPort* port;
    std::uint32_t* status;

    const KMbChar& Look() const { return port->lookahead; }
    bool AtEnd() const { return Look().count == 0; }
    // The count is tested too, so the first byte of a double-byte character cannot pass for an
    // ASCII character.
    bool Is(char c) const { return Look().count == 1 && Look().first == static_cast<unsigned char>(c); }
    bool IsWhite() const
    {
        return Look().count == 1 && (Is('\t') || Is('\n') || Is('\r') || Is(' '));
    }
    // The end of input counts as a delimiter, so loops that run to a delimiter also stop there.
    // Quote, backquote and comma do not count: a'b is read as one symbol.
    bool IsDelimiter() const
    {
        return AtEnd() || IsWhite() || Is('"') || Is('(') || Is(')') || Is(';');
    }
    bool IsDigit() const { return Look().count == 1 && std::isdigit(Look().first); }
    void Advance() { KschAdvance(port); }
    KschTextBuffer& Text() { return *port->text; }

    void Report(const char* text, const char* detail);
    void Fail(const char* text, const char* detail = nullptr);
    void SetToken(int kind, KschWord value = kKschUnspecified);
    bool ReadToken();
    void SkipSpaceAndComments();
    void Comment();
    bool IncludeDirective();
    bool ReadInclude();
    bool FinishText();
    void ReadSymbolRest();
    bool SymbolToken();
    bool NumberToken();
    bool StringToken();
    bool HashToken();
    bool CharToken();
    void SkipToken();

    bool Datum(int depth);
    bool List(int depth);
    bool Vector(int depth);
    bool Quotation(const char* keyword, int depth);
    bool OutOfMemory();
};

// The position is that of the innermost include file at the time of the report, so it lies where
// reading stopped, not where the bad token began. Input outside an include file gives no position.
void Reader::Report(const char* text, const char* detail)
{
    std::string report = std::string("ERROR: ") + text;
    if (const KschIncludeFile* file = port->include) {
        report += " at line " + std::to_string(file->line) + ", column " + std::to_string(file->column)
            + " of file " + KschSymbolName(file->fileName);
    }
    report += "\n";
    if (detail != nullptr)
        report += std::string("  >>>> ") + detail + "\n";
    KschReportText(report.c_str());
}

// Token and data errors: reported, ok cleared, read error set.
void Reader::Fail(const char* text, const char* detail)
{
    Report(text, detail);
    *status = (*status & ~kOk) | kKschReadError;
}

// Turns a pending out-of-memory condition into a read error. Returns true only when there was one,
// so it can be called after an allocation whose result alone does not show failure.
bool Reader::OutOfMemory()
{
    if (!KschTakeOutOfMemory())
        return false;
    Fail("Out of memory");
    return true;
}

void Reader::SetToken(int kind, KschWord value)
{
    port->tokenKind = kind;
    port->tokenValue = value;
}

void Reader::Comment()
{
    // Stops on the newline without consuming it; SkipSpaceAndComments then takes it as white
    // space.
    while (!AtEnd() && !Is('\n'))
        Advance();
}

// A line of an include file that starts ";#", blanks, "include": reads the include; any other ";" line
// is a comment. Returns false when the include failed.
bool Reader::IncludeDirective()
{
    Advance();   // the ';'
    if (!Is('#')) {
        Comment();
        return true;
    }
    Advance();
    while (Is(' ') || Is('\t'))
        Advance();
    for (const char* letter = "include"; *letter != '\0'; ++letter) {
        // A mismatch part of the way through makes the line an ordinary comment. The letters
        // already read need not be put back, since the rest of the line is skipped anyway.
        if (!Is(*letter)) {
            Comment();
            return true;
        }
        Advance();
    }
    while (Is(' ') || Is('\t'))
        Advance();
    if (ReadInclude())
        return true;
    *status = (*status & ~kOk) | kKschReadIncludeError;
    return false;
}

// The file name between double quotes, then nothing but the rest of the line and its newline.
bool Reader::ReadInclude()
{
    const bool opened = Is('"');
    if (opened)
        Advance();
    if (opened && Is('"')) {
        Report("Bad include", nullptr);
        return false;
    }
    std::string name;
    // Stops at a newline as well, so a missing closing quote cannot swallow the lines that follow.
    while (!AtEnd() && !Is('"') && !Is('\n')) {
        name += char(Look().first);
        if (Look().count == 2)
            name += char(Look().second);
        Advance();
    }
    if (!opened || !Is('"')) {
        Report("Bad include", nullptr);
        return false;
    }
    Advance();
    while (!AtEnd() && !Is('\n'))
        Advance();
    // The newline must be there and stays as the lookahead when the include is opened. A directive
    // on an unterminated last line is therefore refused.
    if (AtEnd()) {
        Report("Bad include", nullptr);
        return false;
    }
    const char* path = KGetConfigVar("KSYSPATH");
    if (path == nullptr) {
        Report("KSYSPATH is not set", nullptr);
        return false;
    }
    KString found;
    KFindFileInPathMode(found, path, name.c_str(), 4);
    if (found.Length() == 0 || found.Text() == nullptr) {
        Report("Could not find include in $KSYSPATH", name.c_str());
        return false;
    }
    int depth = 0;
    // Counts the files now open, the current one included, before another is added.
    for (const KschIncludeFile* file = port->include; file != nullptr; file = file->enclosing)
        ++depth;
    if (depth >= kKschMaxIncludeDepth) {   // a file including itself would open files without end
        Report("Includes nested too deeply", name.c_str());
        return false;
    }
    if (!KschOpenInclude(port, found.Text())) {
        // Takes any out-of-memory condition and ignores the answer, so that both causes of failure
        // end in the one report below and nothing stays pending for a later OutOfMemory call.
        KschTakeOutOfMemory();
        Report("Could not open include", found.Text());
        return false;
    }
    return true;
}

void Reader::SkipSpaceAndComments()
{
    // The status is tested on each round because a failed include clears ok; that is why the
    // result of IncludeDirective can be ignored in the loop. Directives count only inside an
    // include file and only with the semicolon in column 1; elsewhere the line is a comment.
    while ((*status & kOk) && (IsWhite() || Is(';'))) {
        if (!Is(';'))
            Advance();
        else if (port->include != nullptr && port->include->column == 1)
            IncludeDirective();
        else
            Comment();
    }
}

// NUL-terminates the token text; a token that did not fit the buffer is refused.
bool Reader::FinishText()
{
    // Overflow is checked once here, not at each append, so a long token is consumed to its end
    // before it is refused.
    Text().Terminate();
    if (!Text().overflow)
        return true;
    Fail("Token too long");
    return false;
}

void Reader::ReadSymbolRest()
{
    // Adds to whatever the caller has already put in the buffer, such as a sign, a dot or a hash.
    while (!IsDelimiter()) {
        Text().AppendCharLower(Look().count, Look().first, Look().second);
        Advance();
    }
}

bool Reader::SymbolToken()
{
    ReadSymbolRest();
    if (!FinishText())
        return false;
    const KschWord symbol = KschInternWord(Text().storage);
    if (KschIsFalse(symbol)) {
        OutOfMemory();
        return false;
    }
    SetToken(kKschTokDatum, symbol);
    return true;
}

bool Reader::NumberToken()
{
    ReadSymbolRest();
    if (!FinishText())
        return false;
    const KschWord number = KschParseNumber(Text().storage, 10);
    // Checked before the false test below, because a false result can also come from lack of
    // memory and would then be reported as a bad number.
    if (OutOfMemory())
        return false;
    // The whole token must parse: one that starts with a digit is not tried again as a symbol.
    if (KschIsFalse(number)) {
        Fail("Bad number");
        return false;
    }
    SetToken(kKschTokDatum, number);
    return true;
}

bool Reader::StringToken()
{
    bool doubleByte = false;
    // Called with the opening quote already consumed. Newlines are kept as part of the string.
    while (!Is('"')) {
        if (AtEnd()) {
            Fail("Unexpected end of input");
            return false;
        }
        // The backslash is dropped and the next character is taken as it is, even a quote, so \n
        // gives the letter n and not a newline.
        if (Is('\\')) {
            Advance();
            if (AtEnd()) {
                Fail("Unexpected end of input");
                return false;
            }
        }
        doubleByte = doubleByte || Look().count == 2;
        Text().AppendChar(Look().count, Look().first, Look().second);
        Advance();
    }
    Advance();
    if (!FinishText())
        return false;
    // The length comes from the cursor rather than the terminator, so a string may hold NUL
    // characters.
    const KschWord s = KschMakeStringN(Text().storage, std::uint32_t(Text().cursor), doubleByte);
    if (OutOfMemory())
        return false;
    SetToken(kKschTokDatum, s);
    return true;
}

void Reader::SkipToken()
{
    while (!IsDelimiter())
        Advance();
}

bool Reader::CharToken()
{
    if (AtEnd()) {
        Fail("Unexpected end of input");
        return false;
    }
    // Taken before any delimiter test, so that a bracket, a semicolon or a space can itself be the
    // character.
    const KMbChar c = Look();
    Advance();
    if (IsDelimiter()) {
        SetToken(kKschTokDatum, KschMakeChar(c.count, c.first, c.second));
        return true;
    }
    // More text follows, so this must be a name or an octal code; the first character joins the
    // rest in the buffer for the comparison.
    Text().AppendCharLower(c.count, c.first, c.second);
    ReadSymbolRest();
    if (!FinishText())
        return false;
    static const struct {
        const char* name;
        int code;
    } names[] = {{"space", 32}, {"newline", 10}, {"return", 13}, {"alarm", 7}, {"escape", 27},
                 {"vtab", 11},  {"tab", 9},      {"backspace", 8}, {"backslash", 92}};
    const char* name = Text().storage;
    for (const auto& n : names) {
        if (std::strcmp(name, n.name) == 0) {
            SetToken(kKschTokDatum, KschMakeChar(1, n.code, 0));
            return true;
        }
    }
    if (std::strlen(name) == 3 && std::strspn(name, "01234567") == 3) {
        // The remainder keeps the code within one byte: 101 gives 64 + 0 + 1 = 65, and 777 gives
        // 511 and then 255.
        const int code = ((name[0] - '0') * 64 + (name[1] - '0') * 8 + (name[2] - '0')) % 256;
        SetToken(kKschTokDatum, KschMakeChar(1, code, 0));
        return true;
    }
    Fail("Bad #\\ expression");
    return false;
}

bool Reader::HashToken()
{
    if (Is('(')) {
        Advance();
        SetToken(kKschTokVector);
        return true;
    }
    if (Is('\\')) {
        Advance();
        return CharToken();
    }
    // A double-byte character or the end of input gives 0. The test for 0 before strchr is needed
    // because strchr would find the terminating NUL.
    const int letter = Look().count == 1 ? std::tolower(Look().first) : 0;
    if (letter == 'f' || letter == 't') {
        Advance();
        if (IsDelimiter()) {
            SetToken(kKschTokDatum, letter == 't' ? kKschTrue : kKschFalse);
            return true;
        }
    } else if (letter != 0 && std::strchr("bdeiox", letter) != nullptr) {
        // The hash goes back into the text because the number parser needs the whole prefix; the
        // letter is still the lookahead and is added by NumberToken.
        Text().Append('#');
        return NumberToken();
    }
    // Also reached by #t or #f with more text behind it. The rest of the bad token is consumed so
    // that the next read does not start in its middle.
    SkipToken();
    Fail("Bad # expression");
    return false;
}

// Reads the next token into the port. False at the end of input (ok cleared, 0x2 set) and on errors.
bool Reader::ReadToken()
{
    // The first character is fetched here and not when the stream is attached. Afterwards the
    // lookahead is always one character past the last token.
    if (port->firstReadPending) {
        port->firstReadPending = 0;
        if (port->stream == nullptr || port->lookahead.Read(*port->stream) == 0)
            port->stream = nullptr;
    }
    SkipSpaceAndComments();
    if (!(*status & kOk))
        return false;
    if (AtEnd()) {
        *status = (*status & ~kOk) | kKschReadEnd;
        return false;
    }
    // The text buffer serves one token at a time, and this also clears the overflow mark of the
    // previous one.
    Text().Reset();
    if (Look().count == 2)
        return SymbolToken();
    switch (Look().first) {
    case '"':
        Advance();
        return StringToken();
    case '#':
        Advance();
        return HashToken();
    case '\'':
        Advance();
        SetToken(kKschTokQuote);
        return true;
    case '(':
        Advance();
        SetToken(kKschTokOpen);
        return true;
    case ')':
        Advance();
        SetToken(kKschTokClose);
        return true;
    case '`':
        Advance();
        SetToken(kKschTokQuasiquote);
        return true;
    case ',':
        Advance();
        if (Is('@')) {
            Advance();
            SetToken(kKschTokUnquoteSplicing);
        } else {
            SetToken(kKschTokUnquote);
        }
        return true;
    case '+':
    case '-':
        Text().Append(char(Look().first));
        Advance();
        // A sign followed by a digit starts a number, as in -5; a sign alone, or before anything
        // else, starts a symbol.
        return IsDigit() ? NumberToken() : SymbolToken();
    case '.':
        Advance();
        // A dot on its own is the pair dot. Otherwise it goes into the text and the next character
        // decides: .5 is a number, ... is a symbol.
        if (IsDelimiter()) {
            SetToken(kKschTokDot);
            return true;
        }
        Text().Append('.');
        return IsDigit() ? NumberToken() : SymbolToken();
    default:
        return IsDigit() ? NumberToken() : SymbolToken();
    }
}

// Conses the elements pushed since height onto the top word (the tail), leaving one list.
bool ConsOnto(int height)
{
    KschValueStack& roots = g_ksch.rootStack;
    while (roots.Depth() > height + 1) {
        // Both parts stay on the root stack during the allocation and are dropped only afterwards,
        // so a collection can still find them. With a, b, c and the empty list on the stack, the
        // rounds give (c), (b c) and (a b c).
        const KschWord pair = KschAllocPairOf(roots.top[-1], *roots.top);
        if (KschIsFalse(pair))
            return false;
        roots.top -= 1;
        *roots.top = pair;
    }
    return true;
}

// Builds a two-element list: 'x pushes the symbol quote, then x, then the empty list, and ConsOnto
// joins them into (quote x). The symbol is rooted before reading goes on, since that may allocate.
bool Reader::Quotation(const char* keyword, int depth)
{
    const int height = KschRootHeight();
    const KschWord symbol = KschInternWord(keyword);
    if (KschIsFalse(symbol) || !KschRootPush(symbol)) {
        OutOfMemory();
        return false;
    }
    if (!ReadToken() || !Datum(depth + 1))
        return false;
    if (!KschRootPush(kKschNil) || !ConsOnto(height)) {
        OutOfMemory();
        return false;
    }
    return true;
}

// Entered with the opening bracket as the current token. Leaves one value above height on success;
// on failure, partial elements stay on the stack for KschRead to cut.
bool Reader::List(int depth)
{
    const int height = KschRootHeight();
    if (!ReadToken())
        return false;
    if (port->tokenKind == kKschTokDot) {
        Fail("Bad list");
        return false;
    }
    while (port->tokenKind != kKschTokClose && port->tokenKind != kKschTokDot) {
        if (!Datum(depth + 1) || !ReadToken())
            return false;
    }
    if (port->tokenKind == kKschTokClose) {
        // For () this pushes the empty list and ConsOnto has nothing to do.
        if (!KschRootPush(kKschNil)) {
            OutOfMemory();
            return false;
        }
    } else {
        // After a dot exactly one datum serves as the tail in place of the empty list, and the
        // closing bracket must follow: (a . b c) is refused.
        if (!ReadToken() || !Datum(depth + 1) || !ReadToken())
            return false;
        if (port->tokenKind != kKschTokClose) {
            Fail("Bad list");
            return false;
        }
    }
    if (!ConsOnto(height)) {
        OutOfMemory();
        return false;
    }
    return true;
}

bool Reader::Vector(int depth)
{
    const int height = KschRootHeight();
    if (!ReadToken())
        return false;
    while (port->tokenKind != kKschTokClose) {
        if (!Datum(depth + 1) || !ReadToken())
            return false;
    }
    KschValueStack& roots = g_ksch.rootStack;
    // The elements are counted from the stack, since the vector can be made only once its size is
    // known. They stay rooted during that allocation and are copied in the order in which they
    // were pushed.
    const std::uint32_t count = std::uint32_t(roots.Depth() - height);
    const KschWord vector = KschMakeVector(count);
    if (OutOfMemory())
        return false;
    for (std::uint32_t i = 0; i < count; ++i)
        KschVectorItems(vector)[i] = roots.base[height + int(i)];
    KschRootCut(height);
    KschRootPush(vector);   // room was there: the elements just left
    return true;
}

// Builds the datum of the current token on the root stack.
bool Reader::Datum(int depth)
{
    // Lists, vectors and quotations each pass depth + 1, so this one test bounds the recursion of
    // all of them, including a long run of quote marks.
    if (depth > kKschMaxNesting) {
        Fail("Too deeply nested");
        return false;
    }
    switch (port->tokenKind) {
    case kKschTokDatum:
        if (!KschRootPush(port->tokenValue)) {
            OutOfMemory();
            return false;
        }
        return true;
    case kKschTokOpen:
        return List(depth);
    case kKschTokVector:
        return Vector(depth);
    case kKschTokQuote:
        return Quotation("quote", depth);
    case kKschTokQuasiquote:
        return Quotation("quasiquote", depth);
    case kKschTokUnquote:
        return Quotation("unquote", depth);
    case kKschTokUnquoteSplicing:
        return Quotation("unquote-splicing", depth);
    // A closing bracket or a dot where a datum must start, such as a bracket right after a quote
    // mark.
    default:
        Fail("Unexpected input");
        return false;
    }
}

} // namespace

// Clears the low 16 bits of the status and keeps the high ones. On success one datum is returned;
// otherwise the end-of-file object comes back and the status tells why.
KschWord KschRead(KschWord portWord, std::uint32_t* status)
{
    *status &= 0xFFFF0000u;
    *status |= kOk;
    Reader reader{KschInPortOf(portWord), status};
    const int height = KschRootHeight();
    if (!reader.ReadToken()) {
        // Input that ends between data is not an error: ok is set again beside the end bit. Input
        // that ends inside a list leaves the end bit without ok, which lets the caller tell the
        // two apart.
        if ((*status & kKschReadEnd) && !(*status & (kKschReadError | kKschReadIncludeError))) {
            *status |= kOk;
            return kKschEof;
        }
        KschRootCut(height);
        return kKschEof;
    }
    if (!reader.Datum(0) || !(*status & kOk)) {
        *status &= ~kOk;
        KschRootCut(height);
        return kKschEof;
    }
    // The datum is complete on the root stack, so the port drops its reference to the last token's
    // value.
    reader.port->tokenValue = kKschUnspecified;
    return KschRootPop();
}
