// The shelf of kept pixel memory: see gdi_kept_pixels.h.
#include "platform/gdi/gdi_kept_pixels.h"

#include <sys/mman.h>

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GDI_KEPT_HAVE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GDI_KEPT_HAVE_ASAN 1
#endif
#endif

#ifdef GDI_KEPT_HAVE_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Under the address sanitizer a kept mapping is poisoned, so that pixels used after their surface went are
// still caught, as the unmapped memory would have been.
void Poison(void* memory, std::size_t bytes)
{
#ifdef GDI_KEPT_HAVE_ASAN
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

void Unpoison(void* memory, std::size_t bytes)
{
#ifdef GDI_KEPT_HAVE_ASAN
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

struct Kept {
    void* memory = nullptr;
    std::size_t bytes = 0;
};

// A fixed array, so that giving a mapping back (from a surface's destructor) never allocates; the newest
// last.
class Shelf {
public:
    void* Take(std::size_t bytes)
    {
        const std::lock_guard<std::mutex> held(lock_);
        for (std::size_t i = count_; i-- > 0;) {
            if (kept_[i].bytes != bytes)
                continue;
            void* memory = kept_[i].memory;
            for (std::size_t j = i + 1; j < count_; ++j)
                kept_[j - 1] = kept_[j];
            --count_;
            Unpoison(memory, bytes);
            return memory;
        }
        return nullptr;
    }

    // The oldest kept when the shelf was full, which its caller unmaps; else nothing.
    Kept Give(void* memory, std::size_t bytes)
    {
        const std::lock_guard<std::mutex> held(lock_);
        Kept oldest;
        if (count_ == kept_.size()) {
            oldest = kept_[0];
            for (std::size_t j = 1; j < count_; ++j)
                kept_[j - 1] = kept_[j];
            --count_;
        }
        Poison(memory, bytes);   // under the lock: a taker unpoisons it only after this
        kept_[count_++] = {memory, bytes};
        return oldest;
    }

private:
    std::mutex lock_;
    std::array<Kept, GdiKeptPixels::kMostKept> kept_{};
    std::size_t count_ = 0;
};

// Never destroyed: surfaces dropped by static objects at exit give their memory back after it would be gone.
Shelf& TheShelf()
{
    alignas(Shelf) static unsigned char storage[sizeof(Shelf)];
    static Shelf* const shelf = new (storage) Shelf;
    return *shelf;
}

}  // namespace

namespace GdiKeptPixels {

void* Take(std::size_t bytes)
{
    return TheShelf().Take(bytes);
}

void Give(void* memory, std::size_t bytes)
{
    if (memory == nullptr)
        return;
    if (bytes > kLargestKept) {
        munmap(memory, bytes);
        return;
    }
#ifdef MADV_FREE
    madvise(memory, bytes, MADV_FREE);   // only advice: a system without it keeps the pages
#endif
    const Kept oldest = TheShelf().Give(memory, bytes);
    if (oldest.memory != nullptr) {
        Unpoison(oldest.memory, oldest.bytes);
        munmap(oldest.memory, oldest.bytes);
    }
}

}  // namespace GdiKeptPixels
