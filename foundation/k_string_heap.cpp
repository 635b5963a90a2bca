// The string heap over the C allocator, with the failure-injection hook used by the tests.
#include "foundation/k_string_heap.h"

#include <cstdlib>

namespace {
int allocationsBeforeFailure = -1;   // -1: never fail on purpose
} // namespace

void* KStringHeapAlloc(std::size_t size) noexcept
{
    if (size == 0)
        return nullptr;
    if (allocationsBeforeFailure == 0)
        return nullptr;
    if (allocationsBeforeFailure > 0)
        --allocationsBeforeFailure;
    return std::malloc(size);
}

void KStringHeapFree(void* block) noexcept
{
    std::free(block);
}

void KStringHeapFailAfter(int successes) noexcept
{
    allocationsBeforeFailure = successes < 0 ? -1 : successes;
}
