// The printer (ksch_printer.h).
#include "scheme/ksch_printer.h"

#include "foundation/k_mb_code_set.h"
#include "scheme/ksch_activation.h"
#include "scheme/ksch_host.h"
#include "scheme/ksch_number.h"
#include "scheme/ksch_port.h"
#include "scheme/ksch_symbol.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Writes the low `bytes` bytes of value, highest first. Bits above that width are dropped, so the
// caller must pick a width that holds the value: 300 in three bytes is shifted by 16, 8 and 0 and
// goes out as 00 01 2C.
void PutBe(std::ostream& out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.put(char((value >> (8 * i)) & 0xFF));
}

// The same contract with the lowest byte first: 0x1234 in two bytes goes out as 34 12. Shifting,
// rather than copying memory, makes the output the same on machines of either byte order.
void PutLe(std::ostream& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xFF));
}

// Formats through snprintf so that number base flags set on the stream have no effect. The digits
// carry no 0x prefix, and 32 characters leave ample room for a 64-bit address.
void PrintAddress(std::ostream& out, const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    out << text;
}

void PrintNumberBinary(KschWord n, std::ostream& out)
{
    switch (KschNumberKind(n)) {
    case kKschNumSmall:
        out.put(1);
        // A negative value goes out as its 32-bit two's complement: -1 becomes FF FF FF FF.
        PutBe(out, std::uint32_t(KschSmallValue(n)), 4);
        break;
    case kKschNumLong: {
        const KschBigNum big = KschBigOf(n);
        out.put(10);
        out.put(char(big.sign));
        PutBe(out, big.Count(), 3);
        // The digits are already ordered from least significant up, so each is written as it
        // comes. The magnitude 0x100000005 has the digits 5, 0, 1: count 00 00 03, then 05 00 00
        // 00 01 00.
        for (std::uint16_t digit : big.digits)
            PutLe(out, digit, 2);
        break;
    }
    case kKschNumFloat:
        // The cell's second word holds the bit pattern of the float itself, not a pointer; a
        // single uses the low 32 bits, a double all 64.
        out.put(11);
        PutLe(out, std::uint32_t(KschCellOf(n)->second), 4);
        break;
    default:
        out.put(12);
        PutLe(out, KschCellOf(n)->second, 8);
        break;
    }
}

// Handles the three forms in turn. Binary is tested first, so it wins when the display flag is set
// as well.
void PrintString(KschWord s, std::ostream& out, int flags)
{
    const char* text = KschStringText(s);
    const std::uint32_t length = KschStringLength(s);
    if (flags & kKschPrintBinary) {
        out.put(KschKind(s) == kKschStringDb ? 8 : 7);
        PutBe(out, length, 3);
        // The length goes with the text in this form and in the display form, so a NUL inside the
        // string does not end the output early.
        out.write(text, length);
        return;
    }
    if (flags & kKschPrintDisplay) {
        out.write(text, length);
        return;
    }
    out.put('"');
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The second byte of such a character may have the value of a quote or backslash. Escaping
        // it would split the character, so both bytes are copied before the escape test. A lead
        // byte at the very end has no partner and is handled as a single byte.
        if (KMbCharLength(c) == 2 && i + 1 < length) {   // a double-byte character stays whole
            out.put(char(c));
            out.put(text[++i]);
            continue;
        }
        // Only these two are escaped; a newline or tab goes out raw. This matches StringToken in
        // the reader, which drops a backslash and takes the next character literally.
        if (c == '"' || c == '\\')
            out.put('\\');
        out.put(char(c));
    }
    out.put('"');
}

// Atoms: everything but pairs and vectors.
void PrintAtom(KschWord v, std::ostream& out, int flags)
{
    const bool binary = flags & kKschPrintBinary;
    // The order of the tests matters: numbers held in cells and strings are heap cells too, so
    // they must be picked out before the general cell test at the end hands the rest to
    // KschPrintObject.
    if (KschIsNumber(v)) {
        if (binary) {
            PrintNumberBinary(v, out);
        } else {
            std::string text;
            KschNumberText(v, 10, text);
            out << text;
        }
    } else if (KschIsSymbol(v)) {
        if (binary) {
            out.put(0);
            PutBe(out, KschSymbolEntryOf(v)->serial, 4);
        } else {
            out << KschSymbolName(v);
        }
    } else if (v == kKschTrue || v == kKschFalse) {
        if (binary)
            out.put(v == kKschTrue ? 4 : 3);
        else
            out << (v == kKschTrue ? "#t" : "#f");
    } else if (KschIsNil(v)) {
        if (binary)
            out.put(2);
        else
            out << "()";
    } else if (v == kKschUnspecified) {
        out << ((flags & kKschPrintOpaqueTrue) ? "#t" : "#[unspecified]");
    } else if (v == kKschEof) {
        out << ((flags & kKschPrintOpaqueTrue) ? "#t" : "#[EOF]");
    } else if (KschIsChar(v)) {
        KschPrintChar(v, out, flags);
    } else if (KschIsString(v)) {
        PrintString(v, out, flags);
    } else if (KschIsCellWord(v)) {
        KschPrintObject(v, out, flags);
    }
    // the unbound marker prints as nothing
}

// Collects at most `limit` bytes; further bytes fail the stream.
class BoundedText : public std::streambuf {
public:
    BoundedText(std::string& text, std::size_t limit) : text_(text), limit_(limit) {}
    bool Cut() const { return cut_; }

protected:
    // No put area is ever set up, so each byte written to the stream arrives here. Returning eof
    // makes the ostream go bad, which is what ends the loop in KschPrint. Text of exactly limit_
    // bytes does not count as cut; the next byte does.
    int_type overflow(int_type c) override
    {
        if (text_.size() >= limit_) {
            cut_ = true;
            return traits_type::eof();
        }
        text_ += char(c);
        return c;
    }

private:
    std::string& text_;
    std::size_t limit_;
    bool cut_ = false;
};

// One step of work still to do in KschPrint. The word is the value, the rest of a list or the
// vector, depending on kind; index is used by VectorItem alone, and Close uses neither.
struct Pending {
    enum Kind { Value, ListTail, VectorItem, Close } kind;
    KschWord word;
    std::uint32_t index;
};

} // namespace

void KschPrintChar(KschWord c, std::ostream& out, int flags)
{
    const int count = KschCharCount(c);
    const unsigned char first = KschCharFirst(c);
    if (flags & kKschPrintBinary) {
        out.put(count == 2 ? 6 : 5);
        out.put(char(first));
        if (count == 2)
            out.put(char(KschCharSecond(c)));
        return;
    }
    if (flags & kKschPrintDisplay) {
        out.put(char(first));
        if (count == 2)
            out.put(char(KschCharSecond(c)));
        return;
    }
    out << "#\\";
    // Double-byte characters have no names and no octal form; the raw bytes follow the prefix.
    if (count == 2) {
        out.put(char(first));
        out.put(char(KschCharSecond(c)));
        return;
    }
    // These names are all known to CharToken in the reader, so what is written here reads back. A
    // name added here must be added there too.
    static const struct {
        unsigned char code;
        const char* name;
    } names[] = {{8, "backspace"}, {9, "tab"}, {10, "newline"}, {11, "vtab"}, {13, "return"},
                 {27, "escape"}, {32, "space"}, {92, "backslash"}};
    for (const auto& n : names) {
        if (n.code == first) {
            out << n.name;
            return;
        }
    }
    if (std::isprint(first)) {
        out.put(char(first));
        return;
    }
    char octal[4];
    // Three digits exactly, since the reader accepts an octal code only at that length. Code 7 has
    // no name in the table and prints as #\007.
    std::snprintf(octal, sizeof octal, "%03o", first);
    out << octal;
}

void KschPrintObject(KschWord object, std::ostream& out, int flags)
{
    if (flags & kKschPrintBinary)
        return;
    if (flags & kKschPrintOpaqueTrue) {
        out << "#t";
        return;
    }
    const KschCell* cell = KschCellOf(object);
    const void* payload = reinterpret_cast<const void*>(cell->second);
    // The meaning of the cell's second word depends on the kind: a pointer to a record for most, a
    // table index for a primitive. Each case leaves the closing bracket to the common line after
    // the switch.
    switch (KschKind(object)) {
    case kKschTemplate:
        out << "#<Proc Template -- ";
        PrintAddress(out, payload);
        break;
    case kKschProcedure:
        out << "#<Procedure -- ";
        PrintAddress(out, payload);
        break;
    case kKschPrimitive:
        out << "#<Primitive -- " << KschPrimitiveAt(std::uint32_t(cell->second)).name;
        break;
    case kKschHostObj: {
        auto* host = reinterpret_cast<KschHostObject*>(cell->second);
        char identity[32];
        std::snprintf(identity, sizeof identity, "%p", host->Identity());
        out << "#<C++ Object -- " << host->TypeName() << "," << identity;
        break;
    }
    case kKschLibraryProc: {
        const auto* record = static_cast<const KschLibraryRecord*>(payload);
        const std::uint32_t index = KschSizeOf(cell->first);
        // The procedure's name is looked up only while the library is marked loaded; otherwise the
        // record's address and the procedure's index identify it.
        if (record->data != nullptr && (record->data->flags & kKschLibraryLoaded)) {
            out << "#<Library Proc -- " << record->name << ", " << record->procedures[index].name;
        } else {
            out << "#<Library Proc -- ";
            PrintAddress(out, payload);
            out << ", " << index;
        }
        break;
    }
    case kKschContinuation:
        out << "#<Continuation -- ";
        PrintAddress(out, payload);
        break;
    case kKschPromise:
        out << "#<Promise -- ";
        PrintAddress(out, payload);
        break;
    case kKschInPort:
        out << "#<InPort:" << KschStreamTypeName(static_cast<const KschInPort*>(payload)->streamKind) << " -- ";
        PrintAddress(out, payload);
        break;
    case kKschOutPort:
        out << "#<OutPort:" << KschStreamTypeName(static_cast<const KschOutPort*>(payload)->streamKind) << " -- ";
        PrintAddress(out, payload);
        break;
    case kKschLibrary:
        out << "#<Library -- ";
        PrintAddress(out, payload);
        break;
    case kKschConnection:
        out << "#<Connection -- ";
        PrintAddress(out, payload);
        break;
    case kKschHandle: {
        const auto* handle = static_cast<const KschHandleRecord*>(payload);
        out << "#<Handle -- ";
        // A handle without an owner prints its pointer alone. With one, the library's name comes
        // first, or the address of its data when it is not loaded.
        if (const KschLibraryRecord* owner = handle->owner) {
            if (owner->data != nullptr && (owner->data->flags & kKschLibraryLoaded))
                out << owner->name;
            else
                PrintAddress(out, owner->data);
            out << ", ";
        }
        PrintAddress(out, handle->pointer);
        break;
    }
    // Returns rather than breaks, so an unlisted kind does not leave a stray closing bracket in
    // the output.
    default:
        return;
    }
    out << ">";
}

// Runs a last-in, first-out list of steps, so each case pushes what must print later before what
// must print next. For (1 . 2) it writes the opening bracket, pushes the tail and then 1; the tail
// step finds a 2, writes the dot and pushes Close below the value. A null flagsWord selects the
// write form.
void KschPrint(KschWord value, std::ostream& out, const int* flagsWord)
{
    const int flags = flagsWord != nullptr ? *flagsWord : 0;
    const bool binary = flags & kKschPrintBinary;
    std::vector<Pending> pending{{Pending::Value, value, 0}};
    while (!pending.empty() && out) {
        const Pending item = pending.back();
        pending.pop_back();
        switch (item.kind) {
        case Pending::Value:
            if (KschIsPair(item.word)) {
                out.put(binary ? char(13) : '(');
                pending.push_back({Pending::ListTail, KschCdr(item.word), 0});
                pending.push_back({Pending::Value, KschCar(item.word), 0});
            } else if (KschIsVector(item.word)) {
                if (binary) {
                    out.put(9);
                    PutBe(out, KschVectorCount(item.word), 3);
                } else {
                    out << "#(";
                }
                pending.push_back({Pending::VectorItem, item.word, 0});
            } else {
                PrintAtom(item.word, out, flags);
            }
            break;
        case Pending::ListTail:
            if (KschIsPair(item.word)) {
                if (!binary)
                    out.put(' ');
                // The tail step replaces itself, so a long flat list does not make the pending
                // stack grow; only nesting does.
                pending.push_back({Pending::ListTail, KschCdr(item.word), 0});
                pending.push_back({Pending::Value, KschCar(item.word), 0});
            } else if (binary) {
                // The final cdr is written even when it is the empty list. (1 2) gives 13, the two
                // elements, 14, and then 2 for the empty list.
                out.put(14);
                pending.push_back({Pending::Value, item.word, 0});
            } else if (KschIsNil(item.word)) {
                out.put(')');
            } else {
                out << " . ";
                pending.push_back({Pending::Close, 0, 0});
                pending.push_back({Pending::Value, item.word, 0});
            }
            break;
        case Pending::VectorItem:
            if (item.index < KschVectorCount(item.word)) {
                if (item.index > 0 && !binary)
                    out.put(' ');
                // The same vector is pushed back with the next index below the current element, so
                // the element is finished, however deep, before the next one starts. The binary
                // form needs no end mark because the count was written first.
                pending.push_back({Pending::VectorItem, item.word, item.index + 1});
                pending.push_back({Pending::Value, KschVectorItems(item.word)[item.index], 0});
            } else if (!binary) {
                out.put(')');
            }
            break;
        case Pending::Close:
            out.put(')');
            break;
        }
    }
}

// With limit 5, the list (1 2 3) fills the buffer with "(1 2 " and the byte for 3 is refused,
// which gives "(1 2 ...". The three dots come on top of the limit, so a caller with a fixed buffer
// needs room for limit + 3 bytes.
std::string KschPrintBounded(KschWord value, int flags, std::size_t limit)
{
    std::string text;
    BoundedText buffer(text, limit);
    std::ostream out(&buffer);
    KschPrint(value, out, &flags);
    if (buffer.Cut())
        text += "...";
    return text;
}
