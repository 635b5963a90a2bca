// KlayHeapArray<T>: the three-field member array that persistent classes of the layout, netlist and
// parameter families embed: capacity, count and an item block. The block lives in the heap that owns the
// array's own address (PkMemHeap::Of): for a member of an object in a database, that database's heap, so the
// items go with the database; elsewhere the process heap.
//
// One growth rule serves every such array (KlayGrowCapacity): a request for n items when the capacity c is
// below n allocates n + min(c, 256) items, at least 1, so a small array about doubles and a large one grows
// by 256 items beyond the request. Growth keeps the items (the heap's reallocation copies bytes, so T must
// be relocatable by a byte copy: every item type here is) and may zero the new room.
//
// Resize constructs added items with T() (zero for numbers) and destroys dropped ones; the readers of stored
// arrays size an array to its stored count with it before they read the items. A heap that cannot grow
// leaves the array as it was and the operation answers false; readers turn that into a refused image.
#pragma once

#include "objectdb/pk_archive.h"
#include "objectdb/pk_mem_heap.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>

// The capacity that a request for `wanted` items gives an array of capacity `capacity` (below `wanted`).
inline std::int64_t KlayGrowCapacity(std::int64_t capacity, std::int64_t wanted)
{
    return std::max<std::int64_t>(wanted + std::min<std::int64_t>(std::max<std::int64_t>(capacity, 0), 256), 1);
}

template <class T>
class KlayHeapArray {
public:
    static constexpr std::int32_t kMaxCapacity = 0x7FFFFFFF;

    KlayHeapArray() = default;
    ~KlayHeapArray() { Free(); }
    KlayHeapArray(const KlayHeapArray&) = delete;
    KlayHeapArray& operator=(const KlayHeapArray&) = delete;

    std::int32_t Capacity() const { return m_capacity; }
    std::int32_t Count() const { return m_count; }
    T* Items() { return m_items; }
    const T* Items() const { return m_items; }
    T& operator[](std::int32_t i) { assert(i >= 0 && i < m_count); return m_items[i]; }
    const T& operator[](std::int32_t i) const { assert(i >= 0 && i < m_count); return m_items[i]; }
    PkMemHeap* Heap() const { return PkMemHeap::Of(this); }

    // Room for n items by the growth rule; nothing when the capacity is already n or more. With zeroFill the
    // bytes of the new items are set to 0. False when the heap cannot grow the block.
    bool Reserve(std::int64_t n, bool zeroFill = false)
    {
        if (n <= m_capacity)
            return true;
        return GrowTo(KlayGrowCapacity(m_capacity, n), zeroFill);
    }
    // Reallocates the block to exactly newCapacity items (more than now), keeping the items.
    bool GrowTo(std::int64_t newCapacity, bool zeroFill)
    {
        if (newCapacity <= m_capacity)
            return true;
        newCapacity = std::min<std::int64_t>(newCapacity, kMaxCapacity);
        void* block = Heap()->Realloc(m_items, static_cast<std::size_t>(newCapacity) * sizeof(T));
        if (!block)
            return false;
        m_items = static_cast<T*>(block);
        if (zeroFill)
            std::memset(static_cast<void*>(m_items + m_capacity), 0, std::size_t(newCapacity - m_capacity) * sizeof(T));
        m_capacity = static_cast<std::int32_t>(newCapacity);
        return true;
    }
    // Count := n: items T() from the count up to n - 1, or the items from n on destroyed. False for a negative
    // n or when the heap has no room.
    bool Resize(std::int32_t n, bool zeroFill = false)
    {
        if (n < 0 || !Reserve(n, zeroFill))
            return false;
        for (std::int32_t i = m_count; i < n; ++i)
            new (&m_items[i]) T();
        for (std::int32_t i = n; i < m_count; ++i)
            m_items[i].~T();
        m_count = n;
        return true;
    }
    // Reserves count + n + 1 items (one more than it fills) and appends n items T().
    bool AppendDefault(std::int32_t n, bool zeroFill = false)
    {
        if (n < 0 || !Reserve(std::int64_t(m_count) + n + 1, zeroFill))
            return false;
        return Resize(m_count + n, zeroFill);
    }
    // Destroys every item and gives the storage back.
    void Free()
    {
        Resize(0);
        ReleaseStorage();
    }
    // Gives the block back to its heap and empties the three fields; the items must be destroyed first.
    void ReleaseStorage()
    {
        if (m_items)
            Heap()->Free(m_items);
        m_items = nullptr;
        m_capacity = 0;
        m_count = 0;
    }

protected:
    void SetCountRaw(std::int32_t n)
    {
        assert(n >= 0 && n <= m_capacity);
        m_count = n;
    }

    std::int32_t m_capacity = 0;   // items the block holds; 0 with no block
    std::int32_t m_count = 0;      // items in use, never above the capacity
    T* m_items = nullptr;
};

// The stored form shared by the arrays: u32 count n, then n items. ReadSized reads the count, refusing one
// that the rest of the image cannot hold at minBytes an item, sizes the array to it and reads each item.
template <class Array, class ReadOne>
void KlayReadSized(PkArchive& archive, Array& array, std::size_t minBytes, ReadOne readOne)
{
    const std::uint32_t count = archive.ReadCount(minBytes);
    if (!array.Resize(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < array.Count(); ++i)
        readOne(array[i]);
}

template <class Array, class WriteOne>
void KlayWriteEach(PkArchive& archive, const Array& array, WriteOne writeOne)
{
    archive.WriteBe<std::int32_t>(array.Count());
    for (std::int32_t i = 0; i < array.Count(); ++i)
        writeOne(array[i]);
}
