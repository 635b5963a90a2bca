// The record array of board polygons and polylines: insertion with amortised
// growth of the block, removal, shrinking and borrowed blocks.
#include "pattern/kpat_record_store.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_figure_store.h"

namespace {

// Keeps an array of vertex records in one block that is owned or borrowed, and changes it by
// shifting slots in place or by moving to a new block. A replacement block is obtained before the
// old one is given up, so running out of memory leaves the array as it was. Slots no longer in use
// are zeroed again, because the binary search for the count relies on empty slots following the
// last record.
constexpr int kMinimumBlock = 4;

void ClearSlots(KpatVertex* records, int n)
{
    // A negative count turned into size_t would become a huge length, so it has to stop here; zero
    // also covers the null block of an empty array.
    if (n > 0)
        std::memset(static_cast<void*>(records), 0, sizeof(KpatVertex) * static_cast<std::size_t>(n));
}

void CopySlots(KpatVertex* to, const KpatVertex* from, int n)
{
    // memmove rather than memcpy, since Insert and Remove shift records within one block and the
    // ranges can overlap.
    if (n > 0)
        std::memmove(static_cast<void*>(to), from, sizeof(KpatVertex) * static_cast<std::size_t>(n));
}

// A block of `slots` slots from the figure's Alloc, not cleared; null for none or without memory.
KpatVertex* AllocSlots(const KgeoFigure& owner, int slots)
{
    if (slots <= 0)
        return nullptr;
    return static_cast<KpatVertex*>(owner.Alloc(sizeof(KpatVertex) * static_cast<std::size_t>(slots)));
}

}  // namespace

KpatVertex* KpatCopySlotsInto(KpatVertexSpan slots, KgeoFigureStore& store)
{
    if (slots.empty())
        return nullptr;
    // Empty slots in the span are copied as well, so a figure borrowing the block can use the same
    // capacity.
    auto* block = static_cast<KpatVertex*>(store.Allocate(sizeof(KpatVertex) * slots.size()));
    CopySlots(block, slots.data(), static_cast<int>(slots.size()));
    return block;
}

KpatVertex* KpatRecordStore::NewBlock(const KgeoFigure& owner, int slots) const
{
    KpatVertex* block = AllocSlots(owner, slots);
    if (block != nullptr)
        ClearSlots(block, slots);
    return block;
}

void KpatRecordStore::FreeBlock(const KgeoFigure& owner)
{
    // A borrowed block belongs to the caller and is only forgotten. The fields are reset in both
    // cases, so callers that install a new block set them again afterwards.
    if (records_ != nullptr && !borrowed_)
        owner.Free(records_);
    records_ = nullptr;
    capacity_ = allocated_ = 0;
    borrowed_ = false;
}

bool KpatRecordStore::Reset(const KgeoFigure& owner, int capacity)
{
    return Assign(owner, nullptr, 0, capacity);
}

bool KpatRecordStore::Assign(const KgeoFigure& owner, const KpatVertex* records, int n, int capacity)
{
    capacity = std::max(capacity, 0);
    n = std::clamp(n, 0, capacity);
    // Every figure loaded or copied passes here: the records are written once, only the rest cleared.
    KpatVertex* block = AllocSlots(owner, capacity);
    if (capacity > 0 && block == nullptr)
        return false;
    // Copied before FreeBlock, so the source may lie in the block being replaced.
    CopySlots(block, records, n);
    if (block != nullptr)
        ClearSlots(block + n, capacity - n);
    FreeBlock(owner);
    records_ = block;
    capacity_ = allocated_ = capacity;
    return true;
}

bool KpatRecordStore::Insert(const KgeoFigure& owner, int index, const KpatVertex* records, int n)
{
    if (index < 0 || index > capacity_ || n <= 0)
        return false;
    std::vector<KpatVertex> copy;
    // std::less gives a total order even for pointers into different arrays, which the plain <
    // operator does not promise.
    std::less<const KpatVertex*> before;
    if (!before(records, records_) && before(records, records_ + allocated_)) {
        copy.assign(records, records + n);   // the source lies in this block, which moves
        records = copy.data();
    }
    // By the prefix rule an empty slot at index means that the slots behind it are empty too, so
    // no record is overwritten. The range check comes first and keeps index == capacity_ from
    // being read.
    if (index + n - 1 < capacity_ && records_[index].IsEmpty()) {
        CopySlots(records_ + index, records, n);
        return true;
    }
    if (capacity_ > INT_MAX - n)
        return false;
    const int capacity = capacity_ + n;
    if (capacity <= allocated_ && !borrowed_) {
        CopySlots(records_ + index + n, records_ + index, capacity_ - index);
    } else {
        const int doubled = static_cast<int>(std::min<std::int64_t>(2 * std::int64_t{allocated_}, INT_MAX));
        // Adding one record to an empty store gives 4 slots; adding a fifth to a full block of 4
        // gives max(5, 8, 4) = 8, and the next three fit without a new block.
        const int slots = std::max({capacity, doubled, kMinimumBlock});
        KpatVertex* block = NewBlock(owner, slots);
        if (block == nullptr)
            return false;
        CopySlots(block, records_, index);
        CopySlots(block + index + n, records_ + index, capacity_ - index);
        FreeBlock(owner);
        records_ = block;
        allocated_ = slots;
    }
    CopySlots(records_ + index, records, n);
    capacity_ = capacity;
    return true;
}

void KpatRecordStore::Remove(int index, int n)
{
    if (index < 0 || index >= capacity_ || n <= 0)
        return;
    // Limits the removal to the existing slots: with capacity 6, index 4 and n 5, two slots go,
    // nothing is shifted and the capacity becomes 4.
    n = std::min(n, capacity_ - index);
    CopySlots(records_ + index, records_ + index + n, capacity_ - index - n);
    capacity_ -= n;
    ClearSlots(records_ + capacity_, n);
}

bool KpatRecordStore::Shrink(const KgeoFigure& owner)
{
    const int count = Count();
    // Slack behind the capacity also counts as excess, so a full array in a larger block is still
    // moved. With no records in use the store ends up with a null block.
    if (count == capacity_ && count == allocated_)
        return true;
    KpatVertex* block = NewBlock(owner, count);
    if (count > 0 && block == nullptr)
        return false;
    CopySlots(block, records_, count);
    FreeBlock(owner);
    records_ = block;
    capacity_ = allocated_ = count;
    return true;
}

void KpatRecordStore::Release(const KgeoFigure& owner)
{
    FreeBlock(owner);
}

void KpatRecordStore::Borrow(const KgeoFigure& owner, KpatVertex* block, int capacity)
{
    FreeBlock(owner);
    records_ = block;
    capacity_ = allocated_ = block == nullptr ? 0 : std::max(capacity, 0);
    borrowed_ = true;
}

KpatVertex* KpatRecordStore::Detach()
{
    // The capacity is not handed back with the block, so a caller that needs it must read it
    // before this call.
    KpatVertex* block = records_;
    records_ = nullptr;
    capacity_ = allocated_ = 0;
    borrowed_ = false;
    return block;
}
