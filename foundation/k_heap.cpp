// Heaps and the heap registry (k_heap.h).
#include "foundation/k_heap.h"

#include <cstdlib>
#include <new>

namespace {

KHeapRegistry* g_registry = nullptr;

} // namespace

KHeap::KHeap(std::uint32_t& status)
{
    status &= ~1u;
    // Without a registry prev stays null, so the destructor's Unlink does nothing.
    if (g_registry != nullptr) {
        LinkAfter(&g_registry->Heaps());
        status |= 1u;
    }
}

KHeap::~KHeap()
{
    Unlink();
}

KHeapFast* KHeapFast::Create(std::uint32_t& status)
{
    auto* heap = new (std::nothrow) KHeapFast(status);
    if (heap == nullptr) {
        status &= ~1u;
        return nullptr;
    }
    // A failed private heap clears the bit registration set, so both failures leave through the
    // delete below, which also unlinks the heap.
    if ((status & 1u) != 0 && !KSysHeapCreate(heap->m_holder))
        status &= ~1u;
    if ((status & 1u) == 0) {
        delete heap;
        return nullptr;
    }
    return heap;
}

KHeapFast::~KHeapFast()
{
    KSysHeapDestroy(m_holder);   // nothing when the private heap was never made
}

KHeapRegistry::KHeapRegistry(std::uint32_t& status)
{
    status &= ~1u;
    if (g_registry == nullptr) {
        g_registry = this;
        status |= 1u;
    }
}

KHeapRegistry::~KHeapRegistry()
{
    // The head is read afresh each round, as the heap just deleted has left the list.
    while (m_heaps.next != nullptr)
        delete static_cast<KHeap*>(m_heaps.next);   // its destructor unlinks it
    // A registry made while another was current must not clear that one's pointer.
    if (g_registry == this)
        g_registry = nullptr;
}

KHeapRegistry* KHeapRegistry::Current()
{
    return g_registry;
}

void* KAllocPages(std::uint32_t n)
{
    // Only the low 24 bits count: 16777217 gives one page, 16777216 none and so null.
    const std::size_t pages = n % (std::uint32_t(1) << 24);
    return pages != 0 ? std::malloc(pages * kHeapPageSize) : nullptr;
}
