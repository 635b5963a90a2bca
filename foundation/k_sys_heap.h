// Private heaps: a heap of our own that remembers every block it serves, so that destroying the heap
// returns all of its blocks at once and the size of a block can be asked. Each heap serializes its own
// calls. A holder names one heap (null when none).
#pragma once

#include <cstddef>

struct KSysHeapState;

struct KSysHeapHolder {
    KSysHeapState* heap = nullptr;
};

// Creates an empty growable heap into holder; 1 on success.
int KSysHeapCreate(KSysHeapHolder& holder);
// Destroys the heap with every block still in it; the holder becomes empty.
void KSysHeapDestroy(KSysHeapHolder& holder);
// n bytes, aligned for any type; null for 0 bytes, without a heap, or when memory runs out.
void* KSysHeapAlloc(KSysHeapHolder& holder, std::size_t n);
// Returns a block; null is ignored, and so (with a warning) is a block of another heap.
void KSysHeapFree(KSysHeapHolder& holder, void* block);
// n = 0 frees the block and gives null; a null block gives a new block of n bytes; otherwise the block
// is resized, keeping its bytes (null and the block unchanged when that fails).
void* KSysHeapRealloc(KSysHeapHolder& holder, void* block, std::size_t n);
// The size asked for the block; 0 for null or a block of another heap.
std::size_t KSysHeapSize(const KSysHeapHolder& holder, const void* block);
