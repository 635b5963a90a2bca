// Heaps with a process-wide registry. A KHeap made while the registry exists joins the front of the
// registry's list; destroying the registry destroys every heap still registered, so a registered heap may
// not be used after that. KHeapFast owns one private heap (k_sys_heap.h) and is made only while a
// registry exists. Constructors report through a caller's status word: bit 0 set means success.
//
// States of a KHeapFast: made by Create (registered, private heap created) -> deleted by its owner
// (unlinked, its blocks returned) or by the registry's destruction, whichever comes first.
#pragma once

#include "foundation/k_double_ll_item.h"
#include "foundation/k_sys_heap.h"

#include <cstddef>
#include <cstdint>

class KHeap : public KDoubleLLItem {
public:
    // Clears status bit 0; links the heap into the registry and sets bit 0 when a registry exists.
    explicit KHeap(std::uint32_t& status);
    KHeap(const KHeap&) = delete;
    KHeap& operator=(const KHeap&) = delete;
    virtual ~KHeap();   // unlinks from the registry

    virtual void* Alloc(std::size_t n) = 0;
    virtual int Free(void* block) = 0;
    virtual void* Realloc(void* block, std::size_t n) = 0;
};

class KHeapFast : public KHeap {
public:
    // A registered fast heap with its private heap, or null (status bit 0 clear) when there is no
    // registry or the private heap cannot be made.
    static KHeapFast* Create(std::uint32_t& status);
    ~KHeapFast() override;   // destroys the private heap with every block in it

    void* Alloc(std::size_t n) override { return KSysHeapAlloc(m_holder, n); }
    int Free(void* block) override
    {
        KSysHeapFree(m_holder, block);
        return 1;
    }
    void* Realloc(void* block, std::size_t n) override { return KSysHeapRealloc(m_holder, block, n); }
    virtual std::size_t Size(const void* block) const { return KSysHeapSize(m_holder, block); }

private:
    explicit KHeapFast(std::uint32_t& status) : KHeap(status) {}
    KSysHeapHolder m_holder;
};

// The process-wide list of heaps. The first registry made becomes the current one; its destruction
// destroys the heaps still registered.
class KHeapRegistry {
public:
    // Clears status bit 0 and sets it when the registry became the current one.
    explicit KHeapRegistry(std::uint32_t& status);
    KHeapRegistry(const KHeapRegistry&) = delete;
    KHeapRegistry& operator=(const KHeapRegistry&) = delete;
    ~KHeapRegistry();

    static KHeapRegistry* Current();
    // The sentinel of the list of registered heaps.
    KDoubleLLItem& Heaps() { return m_heaps; }

private:
    KDoubleLLItem m_heaps;
};

// A page of the interpreter's collected heap.
class KHeapPage {
public:
    virtual ~KHeapPage() = default;
};

inline constexpr std::size_t kHeapPageSize = 4096;
// A block of (n modulo 2^24) x 4096 bytes from the general allocator (release with std::free); null for
// no pages or when memory runs out.
void* KAllocPages(std::uint32_t n);
