// Huge-page advice for the region engine's large working arrays: see kg3_kept_buffers.h.
#include "relations/crossing/kg3_kept_buffers.h"

#include <sys/mman.h>

#include <cstdint>

void Kg3AdviseHugePages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (bytes <= kKg3KeptBytes)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
