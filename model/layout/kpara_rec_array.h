// KparaRecArray: a persistent array of items that are themselves word arrays (KlayWordArray, for example a
// list of references per item), in the heap that owns the array. An empty item is the empty word array. The
// array grows by the rule of every member array (klay_heap_array.h); it is not stored as such: its owners
// write each item with the word-array helpers.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_word_array.h"

class KparaRecArray : public KlayHeapArray<KlayWordArray> {
public:
    KparaRecArray() = default;
    ~KparaRecArray() { Free(); }

    bool Reserve(std::int64_t n) { return KlayHeapArray<KlayWordArray>::Reserve(n, false); }
    // Reserves count + n + 1 items and appends n empty word arrays; 1, or 0 when the heap has no room.
    int AppendEmpty(std::int32_t n);
    // Count := n: empty word arrays added, or the items from n on freed (their storage returned).
    bool SetSize(std::int32_t n);
    void Free();
};
