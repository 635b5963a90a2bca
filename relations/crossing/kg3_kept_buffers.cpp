// Huge-page advice for the region engine's large working arrays: see kg3_kept_buffers.h.
#include "relations/crossing/kg3_kept_buffers.h"

#include <sys/mman.h>

// Rounds the start up and the end down, so advice stays inside the array: 6 MiB from address 3 MiB
// give [4 MiB, 8 MiB).
Kg3HugePages Kg3HugePagesInside(std::uintptr_t begin, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    // A short range can round to last below first; it comes back empty.
    return first < last ? Kg3HugePages{first, last} : Kg3HugePages{first, first};
}

void Kg3AdviseHugePages(void* data, std::size_t bytes)
{
    if (bytes <= kKg3KeptBytes)
        return;
    const Kg3HugePages pages = Kg3HugePagesInside(reinterpret_cast<std::uintptr_t>(data), bytes);
    // The result is ignored: a refusal just leaves ordinary pages.
    if (pages.first < pages.last)
        madvise(reinterpret_cast<void*>(pages.first), pages.last - pages.first, MADV_HUGEPAGE);
}
