// Private heaps (k_sys_heap.h). Every block carries a header in front of it: the links of the heap's
// list of blocks, the owning heap and the size asked for. The header is 32 bytes on 64-bit systems, so
// the block after it keeps the allocator's alignment for any type.
#include "foundation/k_sys_heap.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>

// A heap is a doubly linked list of headers, each sharing one malloc block with the caller's bytes
// behind it. Allocation links a new header at the front and hands out the address just past it;
// free, resize and size queries step back from that address to the header. The owner field decides
// whether a block may be touched through a given holder. List changes run under the heap's mutex,
// except in KSysHeapDestroy, which takes no lock and so must run after other calls on that heap
// have finished.
struct KSysHeapBlock {
    KSysHeapBlock* prev;
    KSysHeapBlock* next;
    KSysHeapState* owner;
    std::size_t size;
};

struct KSysHeapState {
    std::mutex lock;
    KSysHeapBlock* first = nullptr;
};

// A field added to the header must keep this multiple, or payloads lose their alignment.
static_assert(sizeof(KSysHeapBlock) % alignof(std::max_align_t) == 0);

namespace {

KSysHeapBlock* HeaderOf(const void* block)
{
    return const_cast<KSysHeapBlock*>(static_cast<const KSysHeapBlock*>(block) - 1);
}

void* PayloadOf(KSysHeapBlock* header)
{
    return header + 1;
}

void LinkBlock(KSysHeapState* heap, KSysHeapBlock* header)
{
    header->prev = nullptr;
    header->next = heap->first;
    if (heap->first != nullptr)
        heap->first->prev = header;
    heap->first = header;
}

void UnlinkBlock(KSysHeapState* heap, KSysHeapBlock* header)
{
    if (header->prev != nullptr)
        header->prev->next = header->next;
    else
        heap->first = header->next;
    if (header->next != nullptr)
        header->next->prev = header->prev;
}

bool BelongsTo(const KSysHeapHolder& holder, const void* block, const char* where)
{
    // Reads the bytes in front of the block, so the block must be a live one from some KSysHeap.
    // No lock is needed: the owner is set before the block is handed out and does not change.
    if (holder.heap != nullptr && HeaderOf(block)->owner == holder.heap)
        return true;
    std::fprintf(stderr, "%s: block %p does not belong to this heap\n", where, block);
    return false;
}

} // namespace

int KSysHeapCreate(KSysHeapHolder& holder)
{
    holder.heap = new (std::nothrow) KSysHeapState;
    return holder.heap != nullptr;
}

void KSysHeapDestroy(KSysHeapHolder& holder)
{
    if (holder.heap == nullptr)
        return;
    for (KSysHeapBlock* header = holder.heap->first; header != nullptr;) {
        // The link is read before free releases the header that holds it.
        KSysHeapBlock* next = header->next;
        std::free(header);
        header = next;
    }
    delete holder.heap;
    holder.heap = nullptr;
}

void* KSysHeapAlloc(KSysHeapHolder& holder, std::size_t n)
{
    // Without the last test the sum below would wrap: with a 32-byte header, n = SIZE_MAX would
    // ask malloc for 31 bytes.
    if (n == 0 || holder.heap == nullptr || n > SIZE_MAX - sizeof(KSysHeapBlock))
        return nullptr;
    auto* header = static_cast<KSysHeapBlock*>(std::malloc(sizeof(KSysHeapBlock) + n));
    if (header == nullptr)
        return nullptr;
    header->owner = holder.heap;
    header->size = n;
    const std::lock_guard guard(holder.heap->lock);
    LinkBlock(holder.heap, header);
    return PayloadOf(header);
}

void KSysHeapFree(KSysHeapHolder& holder, void* block)
{
    if (block == nullptr || !BelongsTo(holder, block, "KSysHeapFree"))
        return;
    KSysHeapBlock* header = HeaderOf(block);
    {
        const std::lock_guard guard(holder.heap->lock);
        UnlinkBlock(holder.heap, header);
    }
    std::free(header);
}

void* KSysHeapRealloc(KSysHeapHolder& holder, void* block, std::size_t n)
{
    if (block == nullptr)
        return KSysHeapAlloc(holder, n);
    if (n == 0) {
        KSysHeapFree(holder, block);
        return nullptr;
    }
    if (!BelongsTo(holder, block, "KSysHeapRealloc") || n > SIZE_MAX - sizeof(KSysHeapBlock))
        return nullptr;
    const std::lock_guard guard(holder.heap->lock);
    KSysHeapBlock* header = HeaderOf(block);
    // Unlinked first because realloc may move the header, leaving its neighbours pointing at the
    // old address.
    UnlinkBlock(holder.heap, header);
    auto* moved = static_cast<KSysHeapBlock*>(std::realloc(header, sizeof(KSysHeapBlock) + n));
    if (moved == nullptr) {
        // The old block survives a failed realloc and goes back in, now at the front of the list.
        LinkBlock(holder.heap, header);
        return nullptr;
    }
    // The owner came along with the copied bytes; the size and links are set anew.
    moved->size = n;
    LinkBlock(holder.heap, moved);
    return PayloadOf(moved);
}

std::size_t KSysHeapSize(const KSysHeapHolder& holder, const void* block)
{
    if (block == nullptr || holder.heap == nullptr || HeaderOf(block)->owner != holder.heap)
        return 0;
    return HeaderOf(block)->size;
}
