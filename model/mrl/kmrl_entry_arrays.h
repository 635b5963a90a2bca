// The arrays of references that the manufacturing library (and some rule-database classes) keep: items are
// directory entries of objects (PkRodEntry, null allowed), the item block in the heap that owns the array's
// own address. Unlike the growing arrays of the layout model they grow to exactly the size needed.
//
//   KmrlPtrArray   plain references: an item neither loads nor keeps its object
//   KmrlRefArray   pinned references: every non-null item holds exactly one pin on its object for as long
//                  as it is in the array; removing, shrinking, releasing or destroying drops the pins
//
// Both are stored the same way (KpartWriteRefList, KmrlReadPtrArray, KmrlReadRefArray):
//
//   u32 count n; n u32 object identifiers, 0xFFFFFFFF for a null item
//
// A stored count that the rest of the image cannot hold, or an identifier that names no object of the
// directory, refuses the image (PkArchive::Corrupt) before anything is allocated for it.
#pragma once

#include "model/layout/klay_heap_array.h"

#include <cstdint>

class PkArchive;
class PkObject;
struct PkRodEntry;

// What the two arrays share: the exact growth and the moves.
class KmrlEntryList : protected KlayHeapArray<PkRodEntry*> {
public:
    using KlayHeapArray::Capacity;
    using KlayHeapArray::Count;
    using KlayHeapArray::Heap;

    PkRodEntry* EntryAt(std::int32_t index) const { return m_items[index]; }
    // The object an item names, loaded on demand; null for a null item or a deleted object.
    PkObject* ObjectAt(std::int32_t index) const;
    // Makes room for count + k items (reallocating to exactly that many) and moves the items from index
    // up by k; the count is left to the caller. False when the heap has no room.
    bool OpenGap(std::int32_t index, std::int32_t k);

protected:
    // Room for exactly n items when the capacity is below n; the count stays.
    bool ReserveExact(std::int64_t n) { return GrowTo(n, false); }
    // Takes the item at index out, moving the items above it down (an index at or past the count: nothing).
    void RemoveSlot(std::int32_t index);
    void SetEntry(std::int32_t index, PkRodEntry* entry) { m_items[index] = entry; }
};

class KmrlPtrArray : public KmrlEntryList {
public:
    // Count := n: a larger n reallocates to exactly n items and nulls the items from the old count on; a
    // smaller n only lowers the count. False when the heap has no room.
    bool Resize(std::int32_t n);
    // Inserts an item at index (index = count appends). False for an index outside 0 to count or when the
    // heap has no room.
    bool InsertAt(std::int32_t index, PkRodEntry* entry);
    void RemoveAt(std::int32_t index) { RemoveSlot(index); }
    // Count 0 and the storage given back.
    void Free() { KlayHeapArray::Free(); }
};

class KmrlRefArray : public KmrlEntryList {
public:
    KmrlRefArray() = default;
    ~KmrlRefArray() { Free(); }
    KmrlRefArray(const KmrlRefArray&) = delete;
    KmrlRefArray& operator=(const KmrlRefArray&) = delete;

    // As KmrlPtrArray::Resize; the items dropped by shrinking lose their pins.
    bool Resize(std::int32_t n);
    // Inserts an item at index and pins its object when it is not null. False (nothing pinned) for an
    // index outside 0 to count or when the heap has no room.
    bool InsertPinned(std::int32_t index, PkRodEntry* entry);
    // Drops the item's pin and takes it out (an index at or past the count: nothing).
    void RemoveAt(std::int32_t index);
    // Every pin dropped, count 0 and the storage given back.
    void Free();
};

// Whether an index that counts from 1 (as the family's removal operations take them) names an item of a list
// of `count` items; an index of 0, below 0 or above the count is reported (21218).
bool KmrlIsListIndex(std::int16_t index, std::int32_t count);

// Appends the stored items to the array: room for them is made at once, then each identifier becomes an
// item (-1 a null one).
void KmrlReadPtrArray(PkArchive& archive, KmrlPtrArray& array);
// The same for pinned references: each item holds one pin.
void KmrlReadRefArray(PkArchive& archive, KmrlRefArray& array);
// The reference-list writer of the part family, for the arrays of this family.
void KpartWriteRefList(PkArchive& archive, const KmrlEntryList& array);

inline void KmrlReadMember(PkArchive& archive, KmrlPtrArray& array) { KmrlReadPtrArray(archive, array); }
inline void KmrlReadMember(PkArchive& archive, KmrlRefArray& array) { KmrlReadRefArray(archive, array); }
inline void KmrlWriteMember(PkArchive& archive, const KmrlEntryList& array) { KpartWriteRefList(archive, array); }
inline void KmrlReleaseMember(KmrlPtrArray& array) { array.Free(); }
inline void KmrlReleaseMember(KmrlRefArray& array) { array.Free(); }
