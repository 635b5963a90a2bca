// Allocations made to fail for the exhaustion tests: while a LargeFailures lives, the next n C++
// allocations of at least `bytes` bytes fail (operator new throws, the nothrow form answers null); smaller
// blocks still succeed. However the work it arms ends (an exception, a failed assertion), the failures left
// are taken back, so that no later test of this binary meets them.
//
// Using it replaces the global operator new and delete of the test binary (testing/replaced_allocator.h):
// keep its tests in an exhaustion binary of their own, which defines no allocator of its own.
#pragma once

#include <cstddef>

class LargeFailures {
public:
    LargeFailures(int n, std::size_t bytes);
    ~LargeFailures();
    LargeFailures(const LargeFailures&) = delete;
    LargeFailures& operator=(const LargeFailures&) = delete;
    // The armed failures no allocation has met yet.
    int Left() const;
};
