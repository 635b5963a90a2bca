// The ordered lists of the UI layer: every ordered collection of the layer (a window's cursors and child
// windows, a menu's items, a session's style stacks, a container's children and slot numbers) is one gap
// buffer. The free places of the array stay where the last insertion or removal happened, so runs of
// insertions and removals at one place move no elements; the array grows by a size table tuned to heap
// block sizes (KuiListCapacity).
//
// Invariant: 0 <= gap <= count <= capacity. The element at logical index i is stored at array index i when
// i < gap, and at i + (capacity - count) when i >= gap; the capacity - count free places lie between.
//
// Lists come in the two widths of the layer: KuiPtrList<T> holds pointers (sized as 32-bit elements by the
// capacity rule, whatever the pointer width) and KuiShortList holds 16-bit realisation slot numbers. An
// index outside the list is reported on the standard error stream and answered with an empty element or a
// null address; the process goes on.
#pragma once

#include <algorithm>
#include <cstdint>

// The capacity for n elements of elementSize bytes: the first size of the table 8, 16, ..., 2040 that
// exceeds n * elementSize, else whole 4096-byte pages less an 8-byte block header, in elements.
int KuiListCapacity(int n, int elementSize);

// Writes "internal error: list index <index> out of range" to the standard error stream.
void KuiListIndexError(int index);

// How many of n elements from index lie inside a list of count elements (0 for an index outside it).
inline int KuiClipCount(int index, int n, int count)
{
    return index < 0 || index >= count ? 0 : std::clamp(n, 0, count - index);
}

template <class E, int kElementSize>
class KuiGapList {
public:
    explicit KuiGapList(int initialSize = 0)
    {
        if (initialSize >= 1) {
            capacity_ = KuiListCapacity(initialSize, kElementSize);
            elements_ = new E[static_cast<std::size_t>(capacity_)]();
        }
    }
    // A copy holds the same elements in the same order in an array sized to their count.
    KuiGapList(const KuiGapList& other) : KuiGapList(other.count_)
    {
        for (int i = 0; i < other.count_; ++i)
            elements_[i] = other.At(i);
        count_ = gap_ = other.count_;
    }
    KuiGapList& operator=(const KuiGapList&) = delete;
    ~KuiGapList() { delete[] elements_; }

    void Clear() { count_ = gap_ = 0; }
    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int Gap() const { return gap_; }

    // The element at a logical index; an index outside the list is reported and answers E{}.
    E At(int index) const
    {
        if (!valid(index)) {
            KuiListIndexError(index);
            return E{};
        }
        return elements_[place(index)];
    }
    // The address of the element's place; an index outside the list is reported and answers null.
    E* AtAddress(int index)
    {
        if (!valid(index)) {
            KuiListIndexError(index);
            return nullptr;
        }
        return &elements_[place(index)];
    }

    // Inserts at 0 <= index <= count and answers index; another index inserts nothing (the array may
    // still have grown) and answers -1.
    int Insert(int index, E element)
    {
        if (count_ == capacity_)
            grow(KuiListCapacity(capacity_ + 1, kElementSize));
        if (index < 0 || index > count_)
            return -1;
        moveGapTo(index);
        elements_[index] = element;
        gap_ = index + 1;
        ++count_;
        return index;
    }
    int Append(E element) { return Insert(count_, element); }

    // Removes the element at index; an index outside the list changes nothing.
    void RemoveAt(int index)
    {
        if (!valid(index))
            return;
        if (index < gap_)
            moveBack(index + 1, gap_);
        else
            moveFront(gap_, index);
        gap_ = index;
        --count_;
    }

    // Opens n places at index and answers the address of the first (the caller fills them); an index
    // outside 0..count or a negative n answers null and opens nothing.
    E* InsertRange(int index, int n)
    {
        if (n < 0)
            return nullptr;
        if (count_ + n > capacity_)
            grow(KuiListCapacity(count_ + n, kElementSize));
        if (index < 0 || index > count_)
            return nullptr;
        moveGapTo(index);
        gap_ = index + n;
        count_ += n;
        return elements_ + index;
    }

    // Removes n elements from index; nothing when they are not all inside the list.
    void RemoveRange(int index, int n)
    {
        if (index < 0 || n < 0 || index + n > count_)
            return;
        if (index + n < gap_)
            moveBack(index + n, gap_);
        else if (gap_ < index)
            moveFront(gap_, index);
        gap_ = index;
        count_ -= n;
    }

    // The address of the n logical elements from index, made to lie contiguously in the array; null (and
    // reported) when they are not all inside the list.
    E* ContiguousRange(int index, int n)
    {
        if (index < 0 || n < 0 || index + n > count_) {
            KuiListIndexError(index);
            return nullptr;
        }
        if (index + n <= gap_)
            return elements_ + index;
        if (index >= gap_)
            return elements_ + index + (capacity_ - count_);
        moveFront(gap_, index + n);
        gap_ = index + n;
        return elements_ + index;
    }

private:
    bool valid(int index) const { return index >= 0 && index < count_; }
    int place(int index) const { return index < gap_ ? index : index + (capacity_ - count_); }

    // Logical elements first..last-1 (all before the gap) move, last first, to their back-part places.
    void moveBack(int first, int last)
    {
        const int shift = capacity_ - count_;
        std::copy_backward(elements_ + first, elements_ + last, elements_ + last + shift);
    }
    // Logical elements first..last-1 (all after the gap) move, first first, into the front part.
    void moveFront(int first, int last)
    {
        const int shift = capacity_ - count_;
        std::copy(elements_ + first + shift, elements_ + last + shift, elements_ + first);
    }
    // Puts the free places at logical index (the gap becomes index).
    void moveGapTo(int index)
    {
        if (index < gap_)
            moveBack(index, gap_);
        else if (index > gap_)
            moveFront(gap_, index);
        gap_ = index;
    }
    void grow(int newCapacity)
    {
        E* grown = new E[static_cast<std::size_t>(newCapacity)]();
        if (elements_) {
            std::copy(elements_, elements_ + gap_, grown);
            const int backCount = count_ - gap_;
            std::copy(elements_ + capacity_ - backCount, elements_ + capacity_, grown + newCapacity - backCount);
        }
        delete[] elements_;
        elements_ = grown;
        capacity_ = newCapacity;
    }

    E* elements_ = nullptr;   // owned; null while the capacity is 0
    int capacity_ = 0;
    int count_ = 0;
    int gap_ = 0;
};

template <class T>
using KuiPtrList = KuiGapList<T*, 4>;
using KuiIntList = KuiGapList<std::int32_t, 4>;
using KuiShortList = KuiGapList<std::int16_t, 2>;

// The list's iterator: runs from index 0 while the index is below the list's count.
template <class List>
struct KuiListIterator {
    explicit KuiListIterator(const List& l) : list(&l) {}
    bool Valid() const { return index < list->Count(); }
    auto Current() const { return list->At(index); }
    void Next() { ++index; }

    const List* list;
    int index = 0;
};
