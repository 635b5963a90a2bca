// The view boxes of a viewer context: the home view (the data's extent enlarged by 1.1 about its centre,
// kept as it is for data of 1000 units or less across) and the whole area (the board outline "BOARD",
// else the layout area "LAYOUT", enlarged by 1.1; the home view when neither has an extent).
#pragma once

#include "geometry/kgeo_box.h"

class KhbvDisplayDB;

// The sheet box, the home view before any data: 420 by 297 mm.
KgeoBox KhbvSheetBox();
// A box enlarged by a factor about its centre.
KgeoBox KhbvScaledBox(const KgeoBox& box, double factor);
// The home view box of a data extent; `home` stays when the extent is too small.
KgeoBox KhbvHomeViewBox(const KgeoBox& extent, const KgeoBox& home);
// The whole-area box: the footprint's extent for footprint data, else BOARD or LAYOUT enlarged; `home`
// when none gives a box.
KgeoBox KhbvWholeAreaBox(KhbvDisplayDB& database, bool footprint, const KgeoBox& home);
