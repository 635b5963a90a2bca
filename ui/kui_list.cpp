// The capacity rule and the index report of the UI layer's ordered lists.
#include "ui/kui_list.h"

#include <cstdint>
#include <cstdio>

namespace {

// Heap block sizes in bytes; a list whose array needs fewer bytes than one of them gets that block.
constexpr int kBlockSizes[] = {8, 16, 24, 40, 56, 88, 120, 184, 248, 376, 504, 760, 1016, 2040};
constexpr std::int64_t kPage = 4096;
constexpr std::int64_t kBlockHeader = 8;

}  // namespace

int KuiListCapacity(int n, int elementSize)
{
    const std::int64_t bytes = std::int64_t{n} * elementSize;
    for (int size : kBlockSizes) {
        if (bytes < size)
            return size / elementSize;
    }
    const std::int64_t pages = (bytes + kBlockHeader + kPage - 1) / kPage;
    return static_cast<int>((pages * kPage - kBlockHeader) / elementSize);
}

void KuiListIndexError(int index)
{
    std::fprintf(stderr, "internal error: list index %d out of range\n", index);
}
