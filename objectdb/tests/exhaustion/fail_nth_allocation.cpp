// FailNth: the binary's operator new counts allocations while a FailNth lives and fails the one it names.
#include "objectdb/tests/exhaustion/fail_nth_allocation.h"

#include "testing/replaced_allocator.h"

namespace {

long g_seen = 0;
long g_failAt = 0;   // 0: no allocation fails
bool g_failed = false;

}  // namespace

void* HbvTestAllocate(std::size_t bytes)
{
    if (g_failAt > 0 && ++g_seen == g_failAt) {
        g_failed = true;
        return nullptr;
    }
    return std::malloc(bytes ? bytes : 1);
}

FailNth::FailNth(long n)
{
    g_seen = 0;
    g_failed = false;
    g_failAt = n;
}

FailNth::~FailNth() { g_failAt = 0; }

bool FailNth::Met() const { return g_failed; }
