// KparaRecArray: a persistent array of items that are themselves word arrays (KlayWordArray, for example a
// list of references per item), in the heap that owns the array. An empty item is the empty word array. The
// shared operations of the member arrays (klay_heap_array.h) serve it: Resize (the parameter classes'
// SetSize) frees the word arrays it drops, AppendDefault (their AppendEmpty) adds empty ones. It is not
// stored as such: its owners write each item with the word-array helpers.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_word_array.h"

using KparaRecArray = KlayHeapArray<KlayWordArray>;
