// The global operator new and delete of a test binary, replaced so that the test decides what each
// allocation gets: the including file defines HbvTestAllocate (a block from malloc, or null to fail it) and
// includes this header once, in one file of the binary. Deletion goes to free. The sanitizers' own allocator
// checks (new/delete mismatches) are then off for the whole binary: keep such tests in a binary of their own
// where the rest should keep them.
#pragma once

#include <cstdlib>
#include <new>

void* HbvTestAllocate(std::size_t bytes);

// Every block comes from malloc and goes back to free, which the compiler cannot see through the replaced
// operators: its mismatch warning would be wrong for this binary.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t bytes)
{
    if (void* block = HbvTestAllocate(bytes))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return HbvTestAllocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return HbvTestAllocate(bytes); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
