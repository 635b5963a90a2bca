// The string heap: where the text blocks of every KString (and KString objects made with `new`) live.
// It stands for the private process heap of the original; here it is the C allocator behind a narrow
// door, so that string traffic has one place to count, fail on purpose in tests, and report from.
// The capacity a string reports is the size it asked for: that is the usable size of its block.
#pragma once

#include <cstddef>

// A block of `size` bytes, or null for 0 bytes and when the heap cannot serve the request.
void* KStringHeapAlloc(std::size_t size) noexcept;
// Returns a block to the heap; null is ignored.
void KStringHeapFree(void* block) noexcept;

// Test hook: after `successes` more allocations succeed, every further one fails until the hook is reset
// with -1 (the default). Lets tests reach the out-of-memory paths (message 513) without exhausting memory.
void KStringHeapFailAfter(int successes) noexcept;
