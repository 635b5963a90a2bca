// The heap interface of the object store. Every open database owns a heap of its own (a PkFastHeap) so that
// its objects, texts and tables can be traced back to it by address and dropped at once when it closes;
// everything else lives in the one process heap (PkProcHeap, the runtime allocator). PkMemHeap::Of finds the
// heap that owns any address: a database's page heap when its pages hold it, else the process heap.
#pragma once

#include <cstddef>
#include <cstdint>

class PkMemHeap {
public:
    virtual ~PkMemHeap() = default;

    // A block of at least `bytes` bytes, or null. Never throws.
    virtual void* Alloc(std::size_t bytes) = 0;
    // Resizes a block (each heap says how); null block allocates.
    virtual void* Realloc(void* block, std::size_t bytes) = 0;
    virtual void Free(void* block) = 0;
    // Releases every block at once; true when this heap can. The base cannot and answers false.
    virtual bool Clear() { return false; }
    // Reference counting: AddRef returns the count before, Release the count after.
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;

    // A new per-database heap (a PkFastHeap) holding one reference.
    static PkMemHeap* New();
    static PkMemHeap* GetProcHeap();
    // The heap that owns an address; never null.
    static PkMemHeap* Of(const void* address);
};

// The runtime library's allocator behind the heap interface. One instance per process, never destroyed.
class PkProcHeap final : public PkMemHeap {
public:
    static PkProcHeap* Instance();

    void* Alloc(std::size_t bytes) override;
    void* Realloc(void* block, std::size_t bytes) override;
    void Free(void* block) override;
    std::int32_t AddRef() override { return m_refCount++; }
    // Only counts down: the process heap outlives every user.
    std::int32_t Release() override { return --m_refCount; }

private:
    PkProcHeap() = default;
    std::int32_t m_refCount = 0;
};
