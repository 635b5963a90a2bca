// KlayStringArray: a persistent array of string members (klay_string.h) in the heap that owns the array.
// Stored as an array of string members:
//
//   u32 count n; n string members (u16 L counting the zero, 0 for null; L bytes)
//
// It grows by the rule of every member array (klay_heap_array.h); AppendEmpty asks for one item more than
// it fills. A stored count that the rest of the image cannot hold refuses the image.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_string.h"

#include <cstdint>

class PkArchive;

class KlayStringArray : public KlayHeapArray<KlayString> {
public:
    // Reserves count + n + 1 items and appends n null strings; 1, or 0 when the heap has no room. (Resize
    // adds null strings or destroys the strings beyond n, freeing their texts; Free destroys them all.)
    int AppendEmpty(std::int32_t n) { return AppendDefault(n) ? 1 : 0; }
    // Inserts a copy of the source at index (index = count appends); 0 for an index outside 0 to count.
    int InsertAt(std::int32_t index, const KlayString& source);
    // Makes this array a copy of another one (a distinct array).
    KlayStringArray& CopyFrom(const KlayStringArray& other);
};

void KparaWriteStringArray(PkArchive& archive, const KlayStringArray& array);
void KparaReadStringArray(PkArchive& archive, KlayStringArray& array);
