// Scheme values: the tagged word every part of the runtime builds and tests, the two-word heap cell, the
// header kinds, constructors and predicates of the basic kinds, type names, and the equality tests.
//
// Word design. The runtime was first written for 32-bit words that hold pointers. Here a value is one
// KschWord = std::uintptr_t (64 bits), so that a word still holds a pointer, and every rule is kept:
//   low 3 bits  000  pointer to a heap cell (cells are 16 bytes, 16-byte aligned)
//               010  symbol: address of the symbol's cell + 2
//               100  small integer n * 8 + 4, n from -2^28 to 2^28 - 1 (not widened: every small integer
//                    stays a signed 32-bit value of the host interface, larger ones are long integers)
//               110  immediate constant (kKschUnbound ... kKschEof below)
//   Bit 0 of a value word is always 0. Bit 0 of a cell's first word is the collector's mark bit; bit 0 of
//   a symbol cell's second word tells the symbol cell apart. A word whose bits 1 to 3 are all set (low
//   nibble 0xE) is a header; no value word has them all set (bit 3 of every immediate is 0).
// Cell: two words {first, second}. A heap page holds 512 cells (8 KB with 16-byte cells); the collector's
//   threshold and growth count cells, so its arithmetic is that of the 4 KB pages of 32-bit cells.
// Header: the low 32 bits carry the header as on 32-bit machines (size fields in bits 8 to 31, so strings
//   and vectors hold at most 2^24 - 1 elements; long integers keep their sign in bit 31 and their digit
//   count in bits 8 to 30); the upper 32 bits are 0.
// Payloads: the second word of a header cell. A double lives in that word itself (64 bits), so unlike on
//   32-bit machines it needs no separate block; a single float keeps its 32 bits in the low half.
// Free cell: first word all ones, second word the next free cell.
// The binary print form (ksch_printer.h) writes exactly the bytes of the 32-bit system; a symbol's 4-byte
//   identity there is a serial number given to it when interned.
#pragma once

#include <cstdint>
#include <cstring>

using KschWord = std::uintptr_t;
static_assert(sizeof(KschWord) >= sizeof(void*), "a value word must hold a pointer");

struct KschCell {
    KschWord first;
    KschWord second;
};
static_assert(sizeof(KschCell) == 2 * sizeof(KschWord));
inline constexpr unsigned kKschCellAlign = 16;

// Tags.
inline constexpr KschWord kKschTagMask = 7;
inline constexpr KschWord kKschTagCell = 0;
inline constexpr KschWord kKschTagSymbol = 2;
inline constexpr KschWord kKschTagInteger = 4;
inline constexpr KschWord kKschTagImmediate = 6;

// Immediates.
inline constexpr KschWord kKschUnbound = 0x06;       // value of a symbol without global definition
inline constexpr KschWord kKschUnspecified = 0x16;
inline constexpr KschWord kKschNil = 0x26;           // the empty list
inline constexpr KschWord kKschFalse = 0x36;
inline constexpr KschWord kKschTrue = 0x136;
inline constexpr KschWord kKschEof = 0x86;
inline constexpr KschWord kKschFree = ~KschWord(0);  // first word of a free cell

inline constexpr std::int32_t kKschSmallMin = -(std::int32_t(1) << 28);
inline constexpr std::int32_t kKschSmallMax = (std::int32_t(1) << 28) - 1;

// Header kinds, compared on (header & 0xFFFE). The first five families carry a size in bits 8 and up.
enum : std::uint32_t {
    kKschString = 0x0E,         // single-byte text; length in bits 8-31; payload: bytes + NUL
    kKschStringDb = 0x1E,       // text with at least one double-byte character
    kKschVector = 0x2E,         // count in bits 8-31; payload: count words (null for 0)
    kKschBignum = 0x3E,         // digit count in bits 8-30, sign in bit 31; payload: 16-bit digits
    kKschLibraryProc = 0x4E,    // procedure index in bits 8-31; payload: KschLibraryRecord*
    kKschTemplate = 0x0FE,
    kKschContinuation = 0x1FE,  // payload: KschActivation* or null
    kKschPromise = 0x2FE,
    kKschInPort = 0x3FE,
    kKschFloat = 0x4FE,         // the float's bits in the low half of the second word
    kKschDouble = 0x5FE,        // the double's bits in the second word
    kKschHandle = 0x6FE,        // payload: KschHandleRecord
    kKschOutPort = 0x7FE,
    kKschPrimitive = 0x8FE,     // second word: index into the primitive table
    kKschLibrary = 0x9FE,       // payload: KschHostObject* made with new; the collector deletes it
    kKschConnection = 0xAFE,
    kKschProcedure = 0xBFE,     // payload: KschProcedure
    kKschHostObj = 0xCFE,       // payload: KschHostObject*
};
inline constexpr std::uint32_t kKschBignumSign = 0x80000000u;

// Type numbers of error texts (KschTypeName).
enum : int {
    kKschTypeBoolean = 0, kKschTypeCharacter = 1, kKschTypeEmptyList = 2, kKschTypeEof = 3,
    kKschTypeExactNumber = 4, kKschTypeHandle = 5, kKschTypeInport = 6, kKschTypeLibrary = 7,
    kKschTypeList = 8, kKschTypeNumber = 9, kKschTypeOutport = 10, kKschTypePair = 11,
    kKschTypeProcedure = 12, kKschTypeString = 13, kKschTypeSymbol = 14, kKschTypeUnspecified = 15,
    kKschTypeVector = 16, kKschTypeConnection = 17, kKschTypeUnknown = 18, kKschTypeFloat = 20,
    kKschTypeDouble = 21, kKschTypeSmallInteger = 22, kKschTypeLongInteger = 23,
};

// Number kinds.
enum : int { kKschNumSmall = 0, kKschNumLong = 1, kKschNumFloat = 2, kKschNumDouble = 3 };

// The host-object interface (kind 0xCFE, and the library objects of kind 0x9FE). The slot order is the
// one the runtime was built against; the operations it never calls are kept so that host classes written
// for it keep their shape.
class KschHostObject {
public:
    virtual const char* TypeName() = 0;
    virtual void Unused1() {}
    virtual void Invoke(const char* selector, int argumentCount, struct KschStatus* status) = 0;
    virtual void Release() = 0;
    virtual void* Identity() = 0;
    virtual void Unused2() {}
    virtual void Unused3() {}
    virtual void Unused4() {}
    virtual int IsHandle() { return 0; }
    virtual void Unused5() {}
    virtual void* Handle() { return nullptr; }
    virtual ~KschHostObject() = default;   // library objects are destroyed through it
};

struct KschStatus;
using KschPrimitiveFn = void (*)(KschStatus* status, int argumentCount);

// One entry of the primitive table and of a library's procedure table.
struct KschPrimitiveDef {
    const char* name;
    KschPrimitiveFn function;
    int required;       // required argument count
    int acceptsMore;    // 1: more arguments are accepted
};

// What a loaded library shares with the runtime.
struct KschLibraryData {
    std::uint32_t flags;    // bit 1 (kKschLibraryLoaded): the library is loaded
    KschWord object;        // the library's Scheme object, kept alive by its procedures and handles
};
inline constexpr std::uint32_t kKschLibraryLoaded = 2;

struct KschLibraryRecord {
    KschLibraryData* data;
    const char* name;
    const KschPrimitiveDef* procedures;
};

using KschReleaseFn = void (*)(void* pointer);
struct KschHandleRecord {
    void* pointer;
    KschReleaseFn release;
    KschLibraryRecord* owner;   // null when no library owns the handle
};

// ---- Word access -------------------------------------------------------------------------------------

inline KschCell* KschCellOf(KschWord w) { return reinterpret_cast<KschCell*>(w & ~kKschTagMask); }
inline KschWord KschWordOf(const KschCell* c) { return reinterpret_cast<KschWord>(c); }
inline bool KschIsCellWord(KschWord w) { return (w & kKschTagMask) == kKschTagCell && w != 0; }
inline bool KschIsHeaderWord(KschWord w) { return (w & 0xE) == 0xE; }
inline std::uint32_t KschKindOf(KschWord header) { return std::uint32_t(header) & 0xFFFEu; }
inline std::uint32_t KschSizeOf(KschWord header) { return std::uint32_t(header) >> 8; }
// The header kind of a heap object, or 0 for anything else (pairs, immediates, symbols, integers).
inline std::uint32_t KschKind(KschWord w)
{
    if (!KschIsCellWord(w) || !KschIsHeaderWord(KschCellOf(w)->first))
        return 0;
    const std::uint32_t header = std::uint32_t(KschCellOf(w)->first);
    return (header & 0xFF) == 0xFE ? header & 0xFFFEu : header & 0xFEu;
}

inline bool KschIsPair(KschWord w) { return KschIsCellWord(w) && !KschIsHeaderWord(KschCellOf(w)->first); }
inline bool KschIsSymbol(KschWord w) { return (w & kKschTagMask) == kKschTagSymbol; }
inline bool KschIsSmallInt(KschWord w) { return (w & kKschTagMask) == kKschTagInteger; }
inline bool KschIsChar(KschWord w) { return (w & 0xCE) == 0x46; }
// Outside a collection no value word carries a mark bit, so the constants compare by identity.
inline bool KschIsBoolean(KschWord w) { return w == kKschFalse || w == kKschTrue; }
inline bool KschIsFalse(KschWord w) { return w == kKschFalse; }
inline bool KschIsNil(KschWord w) { return w == kKschNil; }
inline bool KschIsString(KschWord w)
{
    return KschIsCellWord(w) && (KschCellOf(w)->first & 0xEE) == 0x0E && KschIsHeaderWord(KschCellOf(w)->first);
}
inline bool KschIsBignum(KschWord w)
{
    return KschIsCellWord(w) && (KschCellOf(w)->first & 0xFE) == kKschBignum;
}
inline bool KschIsFloat(KschWord w) { return KschKind(w) == kKschFloat; }
inline bool KschIsDouble(KschWord w) { return KschKind(w) == kKschDouble; }
inline bool KschIsVector(KschWord w) { return KschKind(w) == kKschVector; }
inline bool KschIsContinuation(KschWord w) { return KschKind(w) == kKschContinuation; }
inline bool KschIsProcedure(KschWord w) { return KschKind(w) == kKschProcedure; }
inline bool KschIsNumber(KschWord w)
{
    return KschIsSmallInt(w) || KschIsBignum(w) || KschIsFloat(w) || KschIsDouble(w);
}
// 0 small integer, 1 long integer, 2 single float, 3 double; only for numbers.
int KschNumberKind(KschWord w);

inline std::int32_t KschSmallValue(KschWord w) { return std::int32_t(std::intptr_t(w) >> 3); }
inline KschWord KschSmall(std::int32_t n) { return KschWord(std::intptr_t(n) * 8 + 4); }
inline bool KschFitsSmall(std::int64_t n) { return n >= kKschSmallMin && n <= kKschSmallMax; }

inline KschWord KschCar(KschWord pair) { return KschCellOf(pair)->first; }
inline KschWord KschCdr(KschWord pair) { return KschCellOf(pair)->second; }

// Symbols: the cell's first word is the global value.
inline KschCell* KschSymbolCell(KschWord symbol) { return reinterpret_cast<KschCell*>(symbol - kKschTagSymbol); }
inline KschWord KschSymbolWord(KschCell* cell) { return KschWordOf(cell) + kKschTagSymbol; }
inline bool KschIsUnbound(KschWord value) { return value == kKschUnbound; }

// Strings and vectors.
inline const char* KschStringText(KschWord s) { return reinterpret_cast<const char*>(KschCellOf(s)->second); }
inline std::uint32_t KschStringLength(KschWord s) { return KschSizeOf(KschCellOf(s)->first); }
inline KschWord* KschVectorItems(KschWord v) { return reinterpret_cast<KschWord*>(KschCellOf(v)->second); }
inline std::uint32_t KschVectorCount(KschWord v) { return KschSizeOf(KschCellOf(v)->first); }

inline float KschFloatValue(KschWord f)
{
    const std::uint32_t bits = std::uint32_t(KschCellOf(f)->second);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
inline double KschDoubleValue(KschWord d)
{
    const std::uint64_t bits = KschCellOf(d)->second;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Characters: count 1 gives first * 256 + 0x56, count 2 second * 65536 + first * 256 + 0x66, count 0 EOF.
KschWord KschMakeChar(int count, int first, int second);
inline int KschCharCount(KschWord c) { return (c & 0xF0) == 0x60 ? 2 : 1; }
inline unsigned char KschCharFirst(KschWord c) { return (c >> 8) & 0xFF; }
inline unsigned char KschCharSecond(KschWord c) { return (c >> 16) & 0xFF; }

// ---- Constructors ------------------------------------------------------------------------------------
// Every constructor may collect. On allocation failure it notes the exhaustion (KschNoteOutOfMemory) and
// answers false, so callers never see a null cell; the reader, compiler and machine turn the note into
// their error.

// A small integer, or a two-digit long integer beyond the small range.
KschWord KschMakeInteger(std::int32_t n);
// A cell for a pair, taken straight from the free list when it has cells, else from the heap's general
// allocation (which may collect); null when memory runs out. The caller stores car and cdr.
KschCell* KschAllocPair();
// A pair of car and cdr (both must be reachable by the collector during the call).
KschWord KschAllocPairOf(KschWord car, KschWord cdr);
// A string of length bytes copied from text (null: empty); header 0x1E when hasDoubleByte.
KschWord KschMakeString(const char* text, int hasDoubleByte);
KschWord KschMakeStringN(const char* text, std::uint32_t length, int hasDoubleByte);
// A vector of count elements, each set to the unspecified value (the caller fills them).
KschWord KschMakeVector(std::uint32_t count);
// A single float; false when not finite.
KschWord KschMakeFloat(float f);
// A single float when preferFloat and |d| is below the largest float, else a double; false when d is
// not finite.
KschWord KschMakeReal(double d, int preferFloat);
// A heap object of kind `header` whose second word is `payload` (no block).
KschWord KschMakeObject(KschWord header, KschWord payload);

// ---- Lists and equality ------------------------------------------------------------------------------

// Pairs of a proper list; -1 with the status's ok bit cleared for an improper or circular list.
int KschListLength(KschWord list, std::uint32_t* status);
bool KschEqv(KschWord a, KschWord b);
bool KschEqual(KschWord a, KschWord b);
// A hash that agrees with KschEqual: equal values always hash alike (unequal ones may too).
std::uint64_t KschEqualHash(KschWord w);
// The first tail of list whose car is the key (by identity, or by eqv); false when none. A list that ends
// in anything but the empty list clears the status's ok bit.
KschWord KschMemberEq(KschWord key, KschWord list, std::uint32_t* status);
KschWord KschMemberEqv(KschWord key, KschWord list, std::uint32_t* status);

// ---- Type names --------------------------------------------------------------------------------------

const char* KschTypeName(int typeNumber);
// The type of a value as error texts name it ("handle", "boolean", ..., "**unknown**").
const char* KschClassifyType(KschWord value);
