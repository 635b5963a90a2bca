// The replaced allocator of the exhaustion tests: see large_failures.h.
#include "testing/exhaustion/large_failures.h"

#include <cstdlib>

#include "testing/replaced_allocator.h"

namespace {

// Keeps one count of armed failures and one size limit for the whole binary: HbvTestAllocate
// answers null to large enough requests until the count is spent or the LargeFailures object goes.
int g_failures = 0;
std::size_t g_largeBytes = 0;

}  // namespace

void* HbvTestAllocate(std::size_t bytes)
{
    if (g_failures > 0 && bytes >= g_largeBytes) {
        --g_failures;
        return nullptr;
    }
    // malloc(0) may return null, which would look like a failure.
    return std::malloc(bytes ? bytes : 1);
}

LargeFailures::LargeFailures(int n, std::size_t bytes)
{
    g_largeBytes = bytes;
    g_failures = n;
}

LargeFailures::~LargeFailures()
{
    g_failures = 0;
}

int LargeFailures::Left() const
{
    return g_failures;
}
