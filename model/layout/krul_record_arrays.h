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
// the image. The manufacturing library's KmrlShortPairArray and KmrlRec8Array are these arrays.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"

#include <cstdint>
#include <new>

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

// An array of plain records whose added records are cleared.
template <class T>
class KrulRecordArray : public KlayHeapArray<T> {
public:
    ~KrulRecordArray() { Free(); }

    // Count := n, growing by the rule when the capacity is below n; added records cleared. False when the
    // heap has no room.
    bool Resize(std::int32_t n)
    {
        if (n < 0 || !this->Reserve(n, false))
            return false;
        for (std::int32_t i = this->m_count; i < n; ++i)
            new (&this->m_items[i]) T();
        this->m_count = n;
        return true;
    }
    // Room for count + n + 1 records; n cleared records appended.
    bool AppendCleared(std::int32_t n)
    {
        if (n < 0 || !this->Reserve(std::int64_t(this->m_count) + n + 1, false))
            return false;
        return Resize(this->m_count + n);
    }
    void Free() { this->ReleaseStorage(); }
};

using KrulShortPairArray = KrulRecordArray<KrulShortPair>;
using KrulRec8Array = KrulRecordArray<KrulRec8>;
using KrulWordPairArray = KrulRecordArray<KrulWordPair>;

class KrulStringPairArray : public KlayHeapArray<KrulStringPair> {
public:
    ~KrulStringPairArray() { Free(); }
    // Count := n: new pairs hold two null strings, pairs beyond n are destroyed (texts freed).
    bool Resize(std::int32_t n);
    void Free();
};

// The array of opaque 8-byte items (pairs of 32-bit integers or 64-bit values).
class KrulPairArray : public KlayHeapArray<std::uint64_t> {
public:
    ~KrulPairArray() { Free(); }
    // The growth rule; new items left as the heap gives them, or zeroed.
    bool Reserve(std::int64_t n) { return KlayHeapArray<std::uint64_t>::Reserve(n, false); }
    bool ReserveZeroed(std::int64_t n) { return KlayHeapArray<std::uint64_t>::Reserve(n, true); }
    void Free() { ReleaseStorage(); }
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
