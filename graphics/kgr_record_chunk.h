// KgrRecordChunk: a piece of a display-list leaf's record memory (kgr_display_list.h), shared by the
// list's insertion and the joining of lists built apart.
#pragma once

#include <cstddef>

// Entries, each followed by its words, from the chunk's data on; chunks of a leaf chain newest first.
struct KgrRecordChunk {
    KgrRecordChunk* next;
    std::size_t used;
    std::size_t capacity;
};
