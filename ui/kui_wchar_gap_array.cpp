/*
 * Holds editable 16-bit text in one block with a movable gap. Insert goes through InsertRange,
 * which calls Grow when the block is too small and then MoveGapTo, so that new units are taken
 * from the front of the gap; RemoveRange moves the gap too and lets it swallow the units behind
 * it. GapSize is derived from capacity_ and length_, so a change of length_ alone resizes the gap.
 * Pointers from InsertRange and Contiguous go stale once a later call moves the gap or replaces
 * the block.
 */
#include "ui/kui_wchar_gap_array.h"

#include "ui/kui_statics.h"

#include <cstring>

int KuiBlockCapacity(int count, int elementSize)
{
    static const int kSizes[] = {8, 16, 24, 40, 56, 88, 120, 184, 248, 376, 504, 760, 1016, 2040};
    if (elementSize <= 0)
        return 0;
    const long long needed = static_cast<long long>(count) * elementSize;
    // The comparison is strict, so an exact fit moves up: 4 elements of 2 bytes need 8 bytes and
    // get the 16-byte block, which holds 8.
    for (int size : kSizes)
        if (size > needed)
            return size / elementSize;
    const long long blocks = (needed + 8) / 4096 + 1;
    return static_cast<int>((blocks * 4096 - 8) / elementSize);
}

WCharGapArray::WCharGapArray(int n)
{
    Reset(n);
}

WCharGapArray::~WCharGapArray()
{
    delete[] data_;
}

void WCharGapArray::Reset(int n)
{
    delete[] data_;
    data_ = n >= 1 ? new KuiWChar[static_cast<std::size_t>(n)] : nullptr;
    capacity_ = n >= 1 ? n : 0;
    length_ = 0;
    gap_ = 0;
}

KuiWChar WCharGapArray::At(int index) const
{
    if (index < 0 || index >= length_) {
        KuiMessageStream() << "WCharGapArray::At: index " << index << " out of range 0.." << length_ - 1
                           << std::endl;
        return 0;
    }
    return index < gap_ ? data_[index] : data_[index + GapSize()];
}

void WCharGapArray::MoveGapTo(int index)
{
    // Only the units between the old and the new gap position move; memmove is needed because
    // source and target overlap when that run is longer than the gap.
    const int gapSize = GapSize();
    if (index < gap_)
        std::memmove(data_ + index + gapSize, data_ + index, static_cast<std::size_t>(gap_ - index) * sizeof(KuiWChar));
    else if (index > gap_)
        std::memmove(data_ + gap_, data_ + gap_ + gapSize, static_cast<std::size_t>(index - gap_) * sizeof(KuiWChar));
    gap_ = index;
}

void WCharGapArray::Grow(int needed)
{
    const int capacity = KuiBlockCapacity(needed, static_cast<int>(sizeof(KuiWChar)));
    KuiWChar* block = new KuiWChar[static_cast<std::size_t>(capacity)];
    // gap_ keeps its value, and the units behind it must end flush with the new block, because At
    // finds them by adding GapSize.
    const int after = length_ - gap_;
    if (data_ != nullptr) {
        std::memcpy(block, data_, static_cast<std::size_t>(gap_) * sizeof(KuiWChar));
        std::memcpy(block + capacity - after, data_ + capacity_ - after, static_cast<std::size_t>(after) * sizeof(KuiWChar));
    }
    delete[] data_;
    data_ = block;
    capacity_ = capacity;
}

void WCharGapArray::Insert(int index, KuiWChar unit)
{
    if (KuiWChar* slot = InsertRange(index, 1))
        *slot = unit;
}

KuiWChar* WCharGapArray::InsertRange(int index, int count)
{
    if (index < 0 || index > length_ || count < 0)
        return nullptr;
    if (length_ + count > capacity_)
        Grow(length_ + count);
    MoveGapTo(index);
    KuiWChar* opened = data_ + gap_;
    // With 5 units in a block of 8, inserting 2 at 1 puts the gap at 1..3, answers data_ + 1 and
    // leaves a one-unit gap at 3.
    gap_ += count;
    length_ += count;
    return opened;
}

void WCharGapArray::RemoveRange(int index, int count)
{
    if (index < 0 || index > length_ || count <= 0)
        return;
    if (count > length_ - index)
        count = length_ - index;
    MoveGapTo(index);
    // With 6 units in a block of 8, removing 2 at 3 leaves gap_ at 3 and widens the gap from 2 to
    // 4.
    length_ -= count;
}

void WCharGapArray::Clear()
{
    length_ = 0;
    gap_ = 0;
}

KuiWChar* WCharGapArray::Contiguous(int start, int count)
{
    if (start < 0 || start > length_)
        return nullptr;
    if (count < 0 || count > length_ - start)
        count = length_ - start;
    // A run that ends at the gap or starts at it is already in one piece, so the gap stays where
    // it is.
    if (start < gap_ && gap_ < start + count)
        MoveGapTo(start + count);
    if (data_ == nullptr)
        return nullptr;
    return start < gap_ ? data_ + start : data_ + start + GapSize();
}
