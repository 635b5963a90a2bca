// KparaBoxArray: a persistent array of boxes (KgeoBox) in the heap that owns the array, and the stored
// forms of boxes:
//
//   box             i32 x1, y1, x2, y2; on reading the corners are sorted (x1 <= x2, y1 <= y2)
//   array of boxes  u32 count n; n boxes
//
// It grows by the rule of every member array (klay_heap_array.h); new boxes are default boxes. A stored
// count that the rest of the image cannot hold refuses the image.
#pragma once

#include "geometry/kgeo_box.h"
#include "model/layout/klay_heap_array.h"

#include <cstdint>

class PkArchive;

using KparaBoxArray = KlayHeapArray<KgeoBox>;

void KparaWriteBox(PkArchive& archive, const KgeoBox& box);
void KparaReadBox(PkArchive& archive, KgeoBox& box);
void KparaWriteBoxArray(PkArchive& archive, const KparaBoxArray& array);
void KparaReadBoxArray(PkArchive& archive, KparaBoxArray& array);
