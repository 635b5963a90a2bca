// The growable arrays of the foundation: one template, one growth rule. Every array keeps a count of
// elements in use, a capacity of places in its block and the block itself. Reaching an index at or past
// the capacity grows the block to index + min(capacity, 256) places (a capacity of 0 counts as 1), so
// growth doubles up to 256 places and then adds 256 beyond the index; reaching an index at or past the
// count raises the count to index + 1, which is how callers append (ElementAt(Count())).
//
// Members differ only in their element. New places are value-initialized (null pointers, zeros, (0, 0),
// empty strings), so that places which a growing ElementAt brings into the count never hold garbage.
// An array owns its block; KStringArray owns its strings; KObjArray deletes its objects only on DeleteAll.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Comparison of two elements, given their addresses (the standard library's qsort convention).
using KCompareFn = int (*)(const void* a, const void* b);

// Insertion index of *key in a block of n sorted elements of width bytes; -1 when unique is set and an
// equal element exists.
int KBinarySearchPos(const void* key, const void* base, int n, int width, KCompareFn cmp, bool unique);

template <typename T>
class KArray {
public:
    static constexpr int kMaxGrowthStep = 256;

    KArray() = default;
    explicit KArray(int n)
    {
        if (n > 0)
            ElementAt(n - 1);
    }
    KArray(const KArray& other) { CopyFrom(other); }
    KArray(KArray&& other) noexcept { Swap(other); }
    KArray& operator=(const KArray& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    KArray& operator=(KArray&& other) noexcept
    {
        Swap(other);
        return *this;
    }
    ~KArray() { FreeBlock(); }

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    T* Items() { return m_items; }
    const T* Items() const { return m_items; }

    // Element i, growing the block and raising the count as needed; a negative i counts as 0.
    T& ElementAt(int i)
    {
        if (i < 0)
            i = 0;
        if (i >= m_capacity)
            Grow(i);
        if (i >= m_count)
            m_count = i + 1;
        return m_items[i];
    }
    T& operator[](int i) { return ElementAt(i); }
    // Read access inside the count.
    const T& operator[](int i) const
    {
        assert(i >= 0 && i < m_count);
        return m_items[i];
    }

    // Inserts e before element i (0 <= i <= count); 1, or 0 for another i.
    int InsertAt(int i, const T& e)
    {
        if (i < 0 || i > m_count)
            return 0;
        T copy = e;   // e may live in this array's block, which growing replaces
        ElementAt(m_count);
        for (int k = m_count - 1; k > i; --k)
            m_items[k] = std::move(m_items[k - 1]);
        m_items[i] = std::move(copy);
        return 1;
    }
    int Add(const T& e) { return InsertAt(m_count, e); }

    // Removes element i (0 <= i < count); 1, or 0 for another i.
    int RemoveAt(int i)
    {
        if (i < 0 || i >= m_count)
            return 0;
        for (int k = i; k + 1 < m_count; ++k)
            m_items[k] = std::move(m_items[k + 1]);
        --m_count;
        m_items[m_count] = T();   // a vacated place reads as new again
        return 1;
    }

    // Room for n places and count n.
    void SetSize(int n)
    {
        if (n <= 0) {
            m_count = 0;
            return;
        }
        ElementAt(n - 1);
        m_count = n;
    }

    // Frees the block when the array holds elements; count and capacity 0.
    void RemoveAll()
    {
        if (m_count != 0)
            FreeBlock();
    }

protected:
    void Swap(KArray& other) noexcept
    {
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_items, other.m_items);
    }

private:
    // The block after growth for index i: i + min(capacity, 256) places, the elements copied over.
    void Grow(int i)
    {
        const int step = std::min(std::max(m_capacity, 1), kMaxGrowthStep);
        if (i > INT_MAX - step)
            throw std::bad_alloc();
        const int capacity = i + step;
        T* items = static_cast<T*>(::operator new(sizeof(T) * static_cast<std::size_t>(capacity)));
        for (int k = 0; k < capacity; ++k)
            ::new (static_cast<void*>(items + k)) T();
        for (int k = 0; k < m_count; ++k)
            items[k] = m_items[k];
        const int count = m_count;
        FreeBlock();
        m_items = items;
        m_capacity = capacity;
        m_count = count;
    }

    void FreeBlock()
    {
        if (m_items != nullptr) {
            for (int k = 0; k < m_capacity; ++k)
                m_items[k].~T();
            ::operator delete(m_items);
        }
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    void CopyFrom(const KArray& other)
    {
        if (other.m_count > m_capacity)
            Grow(other.m_count - 1);
        for (int k = 0; k < other.m_count; ++k)
            m_items[k] = other.m_items[k];
        m_count = other.m_count;
    }

    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
    T* m_items = nullptr;
};

// Pointers or pointer-sized integers, with sorting and sorted insertion. Comparisons receive the
// addresses of two elements (void* const*).
class KPtrArray : public KArray<void*> {
public:
    using KArray::KArray;

    // The standard library's quicksort of the count elements.
    void Sort(KCompareFn cmp);
    // Index of an element equal to key in a sorted array, or -1.
    int BinarySearch(const void* key, KCompareFn cmp) const;
    // Inserts e at its sorted position; 0 when unique is set and an equal element exists.
    int InsertSorted(void* e, KCompareFn cmp, bool unique);
};

// Owned polymorphic objects (T has a virtual destructor); they are deleted only by DeleteAll.
template <typename T>
class KObjArray : public KArray<T*> {
public:
    using KArray<T*>::KArray;

    T*& At(int i) { return this->ElementAt(i); }
    // Deletes every element, keeps the block; count 0.
    void DeleteAll()
    {
        for (int i = 0; i < this->Count(); ++i) {
            delete this->Items()[i];
            this->Items()[i] = nullptr;
        }
        this->SetSize(0);
    }
};

// Strings, copied by text assignment.
class KStringArray : public KArray<KString> {
public:
    using KArray::KArray;

    // Appends an empty string and returns it.
    KString& AddEmpty() { return ElementAt(Count()); }
    // Sorts the count strings; cmp receives two const KString*.
    void Sort(KCompareFn cmp);
};

using KPointArray = KArray<KgeoPoint>;
using KShortArray = KArray<std::int16_t>;
using KByteArray = KArray<std::uint8_t>;
using KFloatArray = KArray<float>;
using KDoubleArray = KArray<double>;
