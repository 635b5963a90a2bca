// The small record arrays of the rule, parameter and layout classes, and their stored forms (big-endian):
//
//   KrulShortPair   4 bytes: i16 first, i16 second
//   KrulRec8        8 bytes: i32 value, i16 first, i16 second
//   KrulStringPair  two string members (klay_string.h), first then second
//   KrulPairArray   8-byte items, each stored as one big-endian 8-byte unit: an item holding the 32-bit
//                   integers a then b in memory is stored as b then a, each big-endian
//   any of them     u32 count n, then n records
//
// The arrays grow by the rule of every member array (klay_heap_array.h). Records that an array adds are
// cleared (all fields 0, or two null strings). A stored count that the rest of the image cannot hold refuses
// the image. The manufacturing library's KmrlShortPairArray and KmrlRec8Array (and their Resize) are
// these arrays.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"

#include <cstdint>

class PkArchive;

struct KrulShortPair {
    std::int16_t first = 0;
    std::int16_t second = 0;
    void Clear() { *this = KrulShortPair(); }
};

struct KrulRec8 {
    std::int32_t value = 0;
    std::int16_t first = 0;
    std::int16_t second = 0;
    void Clear() { *this = KrulRec8(); }
};

struct KrulWordPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
};

// Two string members bound to the heap that owns the record.
struct KrulStringPair {
    KlayString first;
    KlayString second;
};

// The record arrays: the shared operations of the member arrays (Resize, AppendDefault, which the rule
// classes call AppendCleared, and Free) on records that start cleared.
using KrulShortPairArray = KlayHeapArray<KrulShortPair>;
using KrulRec8Array = KlayHeapArray<KrulRec8>;
using KrulWordPairArray = KlayHeapArray<KrulWordPair>;
using KrulStringPairArray = KlayHeapArray<KrulStringPair>;

// The array of opaque 8-byte items (pairs of 32-bit integers or 64-bit values).
class KrulPairArray : public KlayHeapArray<std::uint64_t> {
public:
    // The growth rule; new items left as the heap gives them, or zeroed.
    bool ReserveZeroed(std::int64_t n) { return Reserve(n, true); }
    // Makes this array a copy of another one (a distinct array).
    KrulPairArray& CopyFrom(const KrulPairArray& other);
    void SetCount(std::int32_t n) { SetCountRaw(n); }
};

void KrulReadShortPair(PkArchive& archive, KrulShortPair& record);
void KrulWriteShortPair(PkArchive& archive, const KrulShortPair& record);
void KrulReadRec8(PkArchive& archive, KrulRec8& record);
void KrulWriteRec8(PkArchive& archive, const KrulRec8& record);

void KrulReadShortPairArray(PkArchive& archive, KrulShortPairArray& array);
void KrulWriteShortPairArray(PkArchive& archive, const KrulShortPairArray& array);
void KrulReadRec8Array(PkArchive& archive, KrulRec8Array& array);
void KrulWriteRec8Array(PkArchive& archive, const KrulRec8Array& array);
void KrulReadStringPairArray(PkArchive& archive, KrulStringPairArray& array);
void KrulWriteStringPairArray(PkArchive& archive, const KrulStringPairArray& array);
void KparaReadPairArray(PkArchive& archive, KrulPairArray& array);
void KparaWritePairArray(PkArchive& archive, const KrulPairArray& array);
