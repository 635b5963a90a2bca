// KtkGridTextHeap: the private heap of a cell set, holding the copies of cell texts and font descriptions.
// Strings are carved from large chunks, so that filling a table of a hundred thousand cells costs a few
// allocations, and a whole table's strings go at once when the heap is destroyed (clearing, deleting rows
// with compaction, emptying a partial set's cache) instead of one by one.
//
// Free(text, really): with really 1 the block goes back to a free list of its size and is reused by the
// next copy of that size; with 0 it stays until the heap is destroyed (the owner is about to destroy it).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class KtkGridTextHeap {
public:
    KtkGridTextHeap() = default;
    KtkGridTextHeap(const KtkGridTextHeap&) = delete;
    KtkGridTextHeap& operator=(const KtkGridTextHeap&) = delete;

    // A copy of text in the heap; null for null.
    char* Copy(const char* text);
    // A copy of the first n bytes of text, terminated.
    char* CopyN(const char* text, std::size_t n);
    void Free(const char* text, int really);
    // Bytes taken from the system, for tests of compaction.
    std::size_t ReservedBytes() const { return reserved_; }

private:
    // A block: an 8-byte header holding its granule count, then the text.
    static constexpr std::size_t kGranule = 8;
    static constexpr std::size_t kListedGranules = 64;        // blocks up to 512 bytes are reused
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    char* allocate(std::size_t bytes);

    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;         // free space of the newest chunk
    std::size_t left_ = 0;
    std::size_t reserved_ = 0;
    std::vector<char*> freeLists_[kListedGranules + 1];
};
