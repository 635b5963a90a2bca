// KpcbShortArray: a persistent array of 16-bit items in the heap that owns the array. Stored form:
//
//   u32 count n; n i16 items (big-endian)
//
// SetSize grows by the rule of every member array (klay_heap_array.h); new items are 0. A stored count that
// the rest of the image cannot hold refuses the image.
#pragma once

#include "model/layout/klay_heap_array.h"

#include <cstdint>

class PkArchive;

class KpcbShortArray : public KlayHeapArray<std::int16_t> {
public:
    bool SetSize(std::int32_t n) { return Resize(n); }
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
};
