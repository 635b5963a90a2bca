// The shelf of recycled blocks: see k_recycled_blocks.h.
#include "foundation/k_recycled_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define K_SHELF_HAVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define K_SHELF_HAVE_ASAN 1
#endif
#endif

#ifdef K_SHELF_HAVE_ASAN
#include <sanitizer/asan_interface.h>
#define K_SHELF_POISON(block) ASAN_POISON_MEMORY_REGION(block, KRecycledBlocks::kBlockBytes)
#define K_SHELF_UNPOISON(block) ASAN_UNPOISON_MEMORY_REGION(block, KRecycledBlocks::kBlockBytes)
#else
#define K_SHELF_POISON(block) ((void)(block))
#define K_SHELF_UNPOISON(block) ((void)(block))
#endif

namespace {

// The blocks kept, in a vector reserved once for the most the shelf may hold, so that giving a block back
// (from a destructor) never allocates. A shelf whose room could not be reserved keeps nothing. Under the
// address sanitizer a kept block is poisoned, so that a pool's memory used after the pool went is still
// caught as it was when the block was freed.
class Shelf {
public:
    Shelf()
    {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageBytes = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageBytes <= 0)
            return;
        const std::size_t most = std::size_t(pages) / 4 * std::size_t(pageBytes) / KRecycledBlocks::kBlockBytes;
        try {
            kept_.reserve(most);
        } catch (const std::bad_alloc&) {
            kept_.shrink_to_fit();
        }
    }

    void* Take()
    {
        const std::lock_guard<std::mutex> held(lock_);
        if (kept_.empty())
            return nullptr;
        void* block = kept_.back();
        kept_.pop_back();
        K_SHELF_UNPOISON(block);
        return block;
    }

    void Give(void* block)
    {
        {
            const std::lock_guard<std::mutex> held(lock_);
            if (kept_.size() < kept_.capacity()) {
                K_SHELF_POISON(block);   // under the lock: a taker unpoisons it only after this
                kept_.push_back(block);
                block = nullptr;
            }
        }
        if (block != nullptr)
            std::free(block);
    }

    std::size_t KeptBytes()
    {
        const std::lock_guard<std::mutex> held(lock_);
        return kept_.size() * KRecycledBlocks::kBlockBytes;
    }

private:
    std::mutex lock_;
    std::vector<void*> kept_;
};

// Never destroyed: pools emptied by static objects at exit give their blocks back after it would be gone.
// Made in static storage: a pool's destructor may be the first to ask for it, and must not meet bad_alloc.
Shelf& TheShelf()
{
    alignas(Shelf) static unsigned char storage[sizeof(Shelf)];
    static Shelf* const shelf = new (storage) Shelf;
    return *shelf;
}

}  // namespace

namespace KRecycledBlocks {

void* Take()
{
    return TheShelf().Take();
}

void Give(void* block)
{
    if (block == nullptr)
        return;
    // Takers rely on the alignment (a display block finds its record by masking an address): an allocation
    // of the block's size that is not aligned, as a large request can be, is freed instead.
    if (reinterpret_cast<std::uintptr_t>(block) % kBlockBytes != 0) {
        std::free(block);
        return;
    }
#ifdef MADV_FREE
    madvise(block, kBlockBytes, MADV_FREE);   // only advice: a system without it keeps the pages
#endif
    TheShelf().Give(block);
}

std::size_t KeptBytes()
{
    return TheShelf().KeptBytes();
}

}  // namespace KRecycledBlocks
