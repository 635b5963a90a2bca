// The cell set's string heap: chunks carved in 8-byte granules, with free lists of small blocks.
#include "toolkit/grid/ktk_grid_text_heap.h"

#include <cstdint>
#include <cstring>

char* KtkGridTextHeap::allocate(std::size_t bytes)
{
    const std::size_t granules = (bytes + kGranule - 1) / kGranule;
    if (granules <= kListedGranules && !freeLists_[granules].empty()) {
        char* block = freeLists_[granules].back();
        freeLists_[granules].pop_back();
        return block + kGranule;
    }
    const std::size_t need = (granules + 1) * kGranule;
    if (need > left_) {
        // A string larger than a chunk gets a chunk of its own; the current chunk's rest stays usable.
        const std::size_t size = need > kChunkBytes ? need : kChunkBytes;
        chunks_.emplace_back(new char[size]);
        reserved_ += size;
        if (need > kChunkBytes) {
            char* block = chunks_.back().get();
            std::memcpy(block, &granules, sizeof granules);
            return block + kGranule;
        }
        next_ = chunks_.back().get();
        left_ = size;
    }
    char* block = next_;
    next_ += need;
    left_ -= need;
    std::memcpy(block, &granules, sizeof granules);
    return block + kGranule;
}

char* KtkGridTextHeap::CopyN(const char* text, std::size_t n)
{
    char* copy = allocate(n + 1);
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

char* KtkGridTextHeap::Copy(const char* text) { return text ? CopyN(text, std::strlen(text)) : nullptr; }

void KtkGridTextHeap::Free(const char* text, int really)
{
    if (!text || really != 1)
        return;
    char* block = const_cast<char*>(text) - kGranule;
    std::size_t granules;
    std::memcpy(&granules, block, sizeof granules);
    if (granules <= kListedGranules)
        freeLists_[granules].push_back(block);
}
