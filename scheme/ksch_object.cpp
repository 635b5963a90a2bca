// Constructors, list length, equality and type names of Scheme values (ksch_object.h).
#include "scheme/ksch_object.h"

#include "scheme/ksch_heap.h"
#include "scheme/ksch_number.h"
#include "scheme/ksch_runtime.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

KschWord KschMakeChar(int count, int first, int second)
{
    if (count == 1)
        return KschWord(first & 0xFF) * 256 + 0x56;
    if (count == 2)
        return KschWord(second & 0xFF) * 65536 + KschWord(first & 0xFF) * 256 + 0x66;
    return kKschEof;
}

int KschNumberKind(KschWord w)
{
    if (KschIsSmallInt(w))
        return kKschNumSmall;
    switch (KschKind(w)) {
    case kKschFloat:
        return kKschNumFloat;
    case kKschDouble:
        return kKschNumDouble;
    default:
        return kKschNumLong;
    }
}

KschWord KschMakeInteger(std::int32_t n)
{
    if (KschFitsSmall(n))
        return KschSmall(n);
    return KschMakeLong32(n);
}

KschCell* KschAllocPair()
{
    return g_ksch.heap->AllocateCell();
}

KschWord KschAllocPairOf(KschWord car, KschWord cdr)
{
    KschCell* cell = KschAllocPair();
    if (cell == nullptr)
        return kKschFalse;
    cell->first = car;
    cell->second = cdr;
    return KschWordOf(cell);
}

KschWord KschMakeObject(KschWord header, KschWord payload)
{
    KschCell* cell = g_ksch.heap->AllocateCell();
    if (cell == nullptr)
        return kKschFalse;
    cell->first = header;
    cell->second = payload;
    return KschWordOf(cell);
}

KschWord KschMakeStringN(const char* text, std::uint32_t length, int hasDoubleByte)
{
    if (length > 0xFFFFFFu) {
        KschNoteOutOfMemory();
        return kKschFalse;
    }
    KschCell* cell = g_ksch.heap->Allocate(length + 1);
    if (cell == nullptr)
        return kKschFalse;
    char* bytes = reinterpret_cast<char*>(cell->second);
    if (length > 0)
        std::memcpy(bytes, text, length);
    bytes[length] = '\0';
    cell->first = KschWord(length) * 256 + (hasDoubleByte ? kKschStringDb : kKschString);
    return KschWordOf(cell);
}

KschWord KschMakeString(const char* text, int hasDoubleByte)
{
    return KschMakeStringN(text, text != nullptr ? std::uint32_t(std::strlen(text)) : 0, hasDoubleByte);
}

KschWord KschMakeVector(std::uint32_t count)
{
    if (count > 0xFFFFFFu) {
        KschNoteOutOfMemory();
        return kKschFalse;
    }
    KschCell* cell = g_ksch.heap->Allocate(std::size_t(count) * sizeof(KschWord));
    if (cell == nullptr)
        return kKschFalse;
    if (count == 0)
        cell->second = 0;
    KschWord* items = reinterpret_cast<KschWord*>(cell->second);
    for (std::uint32_t i = 0; i < count; ++i)
        items[i] = kKschUnspecified;
    cell->first = KschWord(count) * 256 + kKschVector;
    return KschWordOf(cell);
}

KschWord KschMakeFloat(float f)
{
    if (!std::isfinite(f))
        return kKschFalse;
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return KschMakeObject(kKschFloat, bits);
}

KschWord KschMakeReal(double d, int preferFloat)
{
    if (!std::isfinite(d))
        return kKschFalse;
    if (preferFloat && d > -double(FLT_MAX) && d < double(FLT_MAX))
        return KschMakeFloat(float(d));
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return KschMakeObject(kKschDouble, KschWord(bits));
}

int KschListLength(KschWord list, std::uint32_t* status)
{
    int length = 0;
    KschWord slow = list;
    while (KschIsPair(list)) {
        ++length;
        list = KschCdr(list);
        if ((length & 1) == 0) {
            slow = KschCdr(slow);
            if (slow == list && KschIsPair(list)) {
                *status &= ~1u;
                return -1;
            }
        }
    }
    if (!KschIsNil(list)) {
        *status &= ~1u;
        return -1;
    }
    return length;
}

bool KschEqv(KschWord a, KschWord b)
{
    if (a == b)
        return true;
    if (!KschIsNumber(a) || !KschIsNumber(b))
        return false;
    const int kind = KschNumberKind(a);
    if (kind != KschNumberKind(b))
        return false;
    switch (kind) {
    case kKschNumSmall:
        return false;   // identical words were answered above
    case kKschNumLong:
        return KschCompareLong(a, b) == 0;
    case kKschNumFloat:
        return KschFloatValue(a) == KschFloatValue(b);
    default:
        return KschDoubleValue(a) == KschDoubleValue(b);
    }
}

namespace {

// The pointer a handle or host object stands for; null for other words.
void* IdentityOf(KschWord w)
{
    switch (KschKind(w)) {
    case kKschHandle:
        return reinterpret_cast<KschHandleRecord*>(KschCellOf(w)->second)->pointer;
    case kKschHostObj:
        return reinterpret_cast<KschHostObject*>(KschCellOf(w)->second)->Identity();
    default:
        return nullptr;
    }
}

bool SameText(KschWord a, KschWord b)
{
    const std::uint32_t n = KschStringLength(a);
    return n == KschStringLength(b) && std::memcmp(KschStringText(a), KschStringText(b), n) == 0;
}

} // namespace

// Pairs of words still to compare wait on an explicit stack, so deep data do not exhaust the machine's.
// Data that hold themselves (a vector stored in itself) would be compared for ever: past a number of
// comparisons that ordinary data rarely reach, each compared pair of pairs or vectors is remembered, and
// meeting it again counts as equal (any difference below it is found on its first visit). The answer is
// then the one for the infinite trees the data stand for.
bool KschEqual(KschWord a, KschWord b)
{
    constexpr std::size_t kRememberAfter = 1u << 16;
    std::vector<std::pair<KschWord, KschWord>> pending;
    std::set<std::pair<KschWord, KschWord>> seen;
    std::size_t compared = 0;
    for (;;) {
        bool same;
        if (a == b) {
            same = true;
        } else if (++compared > kRememberAfter && (KschIsPair(a) || KschIsVector(a))
                   && !seen.emplace(a, b).second) {
            same = true;
        } else if (KschIsNumber(a) && KschIsNumber(b)) {
            same = KschEqv(a, b);
        } else if (KschIsPair(a) && KschIsPair(b)) {
            pending.emplace_back(KschCdr(a), KschCdr(b));
            a = KschCar(a);
            b = KschCar(b);
            continue;
        } else if (!KschIsCellWord(a) || !KschIsCellWord(b)) {
            same = false;
        } else if (KschIsString(a) && KschIsString(b)) {
            same = SameText(a, b);   // single- and double-byte headers alike: the text decides
        } else if (KschIsVector(a) && KschIsVector(b)) {
            const std::uint32_t n = KschVectorCount(a);
            same = n == KschVectorCount(b);
            for (std::uint32_t i = same ? n : 0; i > 0; --i)
                pending.emplace_back(KschVectorItems(a)[i - 1], KschVectorItems(b)[i - 1]);
        } else {
            void* identity = IdentityOf(a);
            same = identity != nullptr && identity == IdentityOf(b);
        }
        if (!same)
            return false;
        if (pending.empty())
            return true;
        std::tie(a, b) = pending.back();
        pending.pop_back();
    }
}

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t HashBytes(std::uint64_t h, const char* bytes, std::uint32_t n)
{
    for (std::uint32_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3ull;   // FNV-1a step
    return h;
}

// The hash of one number: its kind and its value as KschEqv compares it. Zeros of either sign hash
// alike because they compare equal; long integers are trimmed first as their comparison trims them.
std::uint64_t HashNumber(KschWord w)
{
    const int kind = KschNumberKind(w);
    std::uint64_t h = Mix(0x4E554D, std::uint64_t(kind));
    switch (kind) {
    case kKschNumSmall:
        return Mix(h, w);
    case kKschNumLong: {
        const KschBigNum big = KschBigOf(w);
        h = Mix(h, std::uint64_t(big.sign));
        for (std::uint16_t digit : big.digits)
            h = Mix(h, digit);
        return h;
    }
    case kKschNumFloat: {
        const float f = KschFloatValue(w);
        return f == 0.0f ? h : Mix(h, std::uint32_t(KschCellOf(w)->second));
    }
    default: {
        const double d = KschDoubleValue(w);
        return d == 0.0 ? h : Mix(h, KschCellOf(w)->second);
    }
    }
}

} // namespace

// The hash walks the same tree KschEqual compares, in the same order, and mixes in only what KschEqual
// looks at: the shape (pair, vector and its count), numbers by value, strings by text, the identity of
// handles and host objects, and any other word as itself. The walk stops after a fixed number of nodes,
// so data that hold themselves hash in bounded time; two equal values agree on every node visited
// before the stop, so their hashes agree too.
std::uint64_t KschEqualHash(KschWord w)
{
    constexpr std::size_t kNodeLimit = 256;
    std::vector<KschWord> pending;
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::size_t visited = 0; visited < kNodeLimit; ++visited) {
        if (KschIsNumber(w)) {
            h = Mix(h, HashNumber(w));
        } else if (KschIsPair(w)) {
            h = Mix(h, 0x50);
            pending.push_back(KschCdr(w));
            w = KschCar(w);
            continue;
        } else if (!KschIsCellWord(w)) {
            h = Mix(h, w);
        } else if (KschIsString(w)) {
            h = HashBytes(Mix(h, 0x53), KschStringText(w), KschStringLength(w));
        } else if (KschIsVector(w)) {
            const std::uint32_t n = KschVectorCount(w);
            h = Mix(Mix(h, 0x56), n);
            // Items past the node limit would never be visited: only the first ones wait.
            for (std::uint32_t i = std::min<std::uint32_t>(n, kNodeLimit); i > 0; --i)
                pending.push_back(KschVectorItems(w)[i - 1]);
        } else {
            void* identity = IdentityOf(w);
            h = Mix(h, identity != nullptr ? reinterpret_cast<std::uintptr_t>(identity) : w);
        }
        if (pending.empty())
            break;
        w = pending.back();
        pending.pop_back();
    }
    return h;
}

namespace {

KschWord Member(KschWord key, KschWord list, std::uint32_t* status, bool byEqv)
{
    for (; KschIsPair(list); list = KschCdr(list)) {
        const KschWord item = KschCar(list);
        if (item == key || (byEqv && KschEqv(item, key)))
            return list;
    }
    if (!KschIsNil(list))
        *status &= ~1u;
    return kKschFalse;
}

} // namespace

KschWord KschMemberEq(KschWord key, KschWord list, std::uint32_t* status)
{
    return Member(key, list, status, false);
}

KschWord KschMemberEqv(KschWord key, KschWord list, std::uint32_t* status)
{
    return Member(key, list, status, true);
}

const char* KschTypeName(int typeNumber)
{
    static const char* const names[] = {
        "boolean", "character", "empty list", "EOF object", "exact number", "handle", "inport",
        "library", "list", "number", "outport", "pair", "procedure", "string", "symbol",
        "unspecified", "vector", "connection", "**unknown**",
    };
    if (typeNumber >= 0 && typeNumber < int(sizeof names / sizeof names[0]))
        return names[typeNumber];
    switch (typeNumber) {
    case kKschTypeFloat:
        return "float";
    case kKschTypeDouble:
        return "double";
    case kKschTypeSmallInteger:
        return "small integer";
    case kKschTypeLongInteger:
        return "long integer";
    default:
        return "**unknown**";
    }
}

const char* KschClassifyType(KschWord v)
{
    const std::uint32_t kind = KschKind(v);
    if (kind == kKschHandle)
        return KschTypeName(kKschTypeHandle);
    if (kind == kKschHostObj)
        return KschTypeName(kKschTypeUnknown);
    if (KschIsBoolean(v))
        return KschTypeName(kKschTypeBoolean);
    if (KschIsSymbol(v))
        return KschTypeName(kKschTypeSymbol);
    if (KschIsChar(v))
        return KschTypeName(kKschTypeCharacter);
    if (KschIsString(v))
        return KschTypeName(kKschTypeString);
    if (kind == kKschFloat)
        return KschTypeName(kKschTypeFloat);
    if (kind == kKschDouble)
        return KschTypeName(kKschTypeDouble);
    if (KschIsSmallInt(v))
        return KschTypeName(kKschTypeSmallInteger);
    if (KschIsBignum(v))
        return KschTypeName(kKschTypeLongInteger);
    if (KschIsNil(v))
        return KschTypeName(kKschTypeEmptyList);
    if (KschIsPair(v))
        return KschTypeName(kKschTypeList);
    return KschTypeName(kKschTypeUnknown);
}
