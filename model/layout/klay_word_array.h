// KlayWordArray: the persistent array of 32-bit items (numbers, or references held as directory entries) of
// the layout, netlist and parameter classes. Its items are pointer-wide words here, since a reference item
// holds a directory-entry pointer; a number item holds its 32 bits zero-extended. Stored forms:
//
//   array of 32-bit integers   u32 count n; n u32 values                   (KparaRead/WriteWordArray)
//   reference array            u32 count n; n u32 object identifiers, -1 for a null item  (KrulRead/WriteRefArray)
//
// Growth (Reserve) follows the rule of every member array (klay_heap_array.h) and zero-fills the new room,
// so new items read as 0 or as null references. A stored count that the rest of the image cannot hold, or
// a reference to an identifier outside the directory, refuses the image. KparaItemArray, the parameter
// classes' array of 32-bit items, is the same array.
#pragma once

#include "model/layout/klay_heap_array.h"

#include <cstdint>

class PkArchive;
class PkObject;
struct PkRodEntry;

using KlayWord = std::uintptr_t;

class KlayWordArray : public KlayHeapArray<KlayWord> {
public:
    // Room for n items (growth rule, new items 0); the count is kept. False when the heap has no room.
    bool Reserve(std::int64_t n) { return KlayHeapArray<KlayWord>::Reserve(n, true); }
    // Count := n; items from the old count up to n - 1 become 0. A smaller n only lowers the count.
    bool Resize(std::int32_t n) { return KlayHeapArray<KlayWord>::Resize(n, true); }
    bool SetSize(std::int32_t n) { return Resize(n); }
    // Reserves count + n + 1 items and appends n zero items; 1, or 0 when the heap has no room.
    int AppendNull(std::int32_t n) { return AppendDefault(n, true) ? 1 : 0; }
    // The address of the item at index, appending zero items up to it; null for a negative index or when
    // the heap has no room.
    KlayWord* ElementAt(std::int32_t index);
    // Stores a value at a 16-bit index; an index at or past the count first reserves index + 1 items and
    // makes the count index + 1 (the items between stay 0). False when the heap has no room.
    bool SetAt(std::uint16_t index, KlayWord value);
    // Moves the items from index up by one and stores the value there; index = count appends. 1, or 0 for an
    // index below 0 or above the count (nothing changes).
    int InsertAt(std::int32_t index, KlayWord value);
    // Count 0, storage kept (Free, of every member array, also returns the storage).
    void RemoveAll() { m_count = 0; }
    // Makes this array a copy of another one (a distinct array); storage this array had is reused.
    KlayWordArray& CopyFrom(const KlayWordArray& other);

    std::int32_t ValueAt(std::int32_t i) const { return static_cast<std::int32_t>(static_cast<std::uint32_t>((*this)[i])); }
    void SetValueAt(std::int32_t i, std::int32_t value) { (*this)[i] = FromValue(value); }
    PkRodEntry* EntryAt(std::int32_t i) const { return reinterpret_cast<PkRodEntry*>((*this)[i]); }
    void SetEntryAt(std::int32_t i, PkRodEntry* entry) { (*this)[i] = FromEntry(entry); }
    // The object that a reference item names, loaded on demand; null for a null item or a deleted object.
    PkObject* ObjectAt(std::int32_t i) const;

    static KlayWord FromValue(std::int32_t value) { return static_cast<std::uint32_t>(value); }
    static KlayWord FromEntry(PkRodEntry* entry) { return reinterpret_cast<KlayWord>(entry); }
};

using KparaItemArray = KlayWordArray;

void KparaWriteWordArray(PkArchive& archive, const KlayWordArray& array);
void KparaReadWordArray(PkArchive& archive, KlayWordArray& array);
void KrulWriteRefArray(PkArchive& archive, const KlayWordArray& array);
// Reads a reference array: count n, the array sized to n (new items null), then each identifier; a stored
// -1 leaves the item as it was.
void KrulReadRefArray(PkArchive& archive, KlayWordArray& array);
