// Small helpers of the CAM code that the readers, the base handler and the object information share:
// nearness of points and values within the design system's tolerance, the unit of the board resource
// file, and the "comment" property of a layout object.
#pragma once

#include "foundation/k_string.h"
#include "foundation/kgeo_point.h"

class KlayObject;

// 1 when both coordinates differ by at most 3 database units.
int KcamPointsNear(const KgeoPoint& p, const KgeoPoint& q);
// 1 when the values differ by less than 4.
int KcamValuesNear(std::int32_t a, std::int32_t b);
// The unit code of board.rsc (1 inch, 2 mil, 3 micron, else 0 mm), read once per process.
int KcamBoardUnit();
void KcamForgetBoardUnit();
// A point in the unit of board.rsc (millimetres for unit 0, feet for 4); answers the unit code.
int KcamToBoardUnit(double out[2], const KgeoPoint& point);
// The text of the object's "comment" property into *out: 1, or 0 when it has none.
int KcamGetComment(KlayObject* object, KString* out);
