// KpatRecordStore: the vertex-record array of a board polygon or polyline. The figure sees `Capacity()`
// slots; the records in use form a prefix of them and every slot behind the last record in use is empty
// (flag half 0), so the count of records in use is found by binary search and never stored.
//
// The block behind the slots is obtained and freed through the owning figure's Alloc and Free (a persistent
// figure keeps it in its database's heap). It may be larger than the capacity: slots between the capacity
// and the end of the block are kept empty, so an insertion that grows the capacity by the records it adds
// (as every insertion of a polygon or polyline does) shifts records in place, and a block that is too small
// is replaced by one twice as large. Appending n records one at a time therefore copies O(n) records in
// all. A block handed in by a caller (Borrow) is used as it is and never freed here; Detach hands it back.
#pragma once

#include "pattern/kpat_vertex.h"

class KgeoFigure;
class KgeoFigureStore;

class KpatRecordStore {
public:
    KpatRecordStore() = default;
    KpatRecordStore(const KpatRecordStore&) = delete;
    KpatRecordStore& operator=(const KpatRecordStore&) = delete;

    KpatVertex* Data() const { return records_; }
    int Capacity() const { return capacity_; }
    // Records in use: the index of the first empty slot, by binary search over the prefix rule.
    int Count() const;   // inline below: counted several times for each track drawn
    KpatVertexSpan Used() const { return {records_, static_cast<std::size_t>(Count())}; }
    KpatVertexSpan Slots() const { return {records_, static_cast<std::size_t>(capacity_)}; }

    // A new block of `capacity` empty slots replacing the old one; false (unchanged) without memory.
    bool Reset(const KgeoFigure& owner, int capacity);
    // Replaces the slots by a copy of n records in a block of exactly `capacity` slots (the rest empty).
    bool Assign(const KgeoFigure& owner, const KpatVertex* records, int n, int capacity);
    // Inserts n records before index (0 <= index <= capacity): written in place when index + n - 1 lies
    // below the capacity and the slot at index is empty, otherwise the capacity grows by n and the slots
    // from index on move up. False (unchanged) without memory or for a bad index.
    bool Insert(const KgeoFigure& owner, int index, const KpatVertex* records, int n);
    // Removes n slots from index; the capacity shrinks by n, the block stays.
    void Remove(int index, int n);
    // A block of exactly Count() slots; false (unchanged) without memory.
    bool Shrink(const KgeoFigure& owner);
    // Frees the block (a borrowed one is only forgotten); capacity 0.
    void Release(const KgeoFigure& owner);
    // Uses the caller's block of `capacity` slots as the array (the old block is released first).
    void Borrow(const KgeoFigure& owner, KpatVertex* block, int capacity);
    // Hands the array back to the caller (borrowed or not) and leaves the store empty.
    KpatVertex* Detach();

private:
    KpatVertex* NewBlock(const KgeoFigure& owner, int slots) const;
    void FreeBlock(const KgeoFigure& owner);

    KpatVertex* records_ = nullptr;
    int capacity_ = 0;     // slots the figure sees
    int allocated_ = 0;    // slots of the block (>= capacity_)
    bool borrowed_ = false;
};

// A copy of the slots in a block of the store (null for none), for a figure that borrows it.
KpatVertex* KpatCopySlotsInto(KpatVertexSpan slots, KgeoFigureStore& store);
// The binary search of the record count over `capacity` slots.
inline int KpatRecordCount(const KpatVertex* records, int capacity)
{
    if (capacity <= 0 || records == nullptr || records[0].IsEmpty())
        return 0;
    int lo = 0, hi = capacity;
    int mid = capacity >> 1;
    while (mid != lo) {
        if (records[mid].IsEmpty())
            hi = mid;
        else
            lo = mid;
        mid = lo + ((hi - lo) >> 1);
    }
    return mid + 1;
}

inline int KpatRecordStore::Count() const
{
    return KpatRecordCount(records_, capacity_);
}
