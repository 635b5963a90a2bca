// Clearance comparison: whether two figures lie closer together than a required clearance a, at it,
// farther apart, or touch. The pair is reduced to a simple operand (a point, a segment or an axis-parallel
// box) against the other figure, whose distance comes from its own distance operations; compound figures
// (board polygons, surfaces with windows, wide polylines, thermal lands) are walked element by element.
// Every decision compares under the integer tolerance (KgeoCompare). No figure is changed and nothing is
// posted; work figures (pen outlines, converted polygons, land pieces) live for one call.
//
// Rules, with d the decisive distance:
//   thin    (figures without width): d = 0 and a != 0: touching; else KgeoCompare(a, d): 1 closer,
//           0 equal, -1 farther.
//   reach   (a circle about its centre, an oblong, board line or uniform board arc of width w about its
//           centre line, reach r = radius or (w + 1) >> 1): the skeleton against c = a + r as the thin rule,
//           except that closer becomes equal when a is within the tolerance of zero.
//   combine (compound walks): the running result starts farther; an equal element makes it equal (and
//           ends the walk when a is near zero); a closer or touching element ends it with its result
//           (equal when a is near zero).
// The folded entries turn touching into closer when a exceeds the tolerance, else into equal.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoArc;
class KgeoBox;
class KgeoFigure;
class KgeoLine;
class KpatArc;

enum KpatClearanceRelation : int {
    KpatClearanceNone = 0,       // only for a text whose outline polygon cannot be built
    KpatClearanceCloser = 1,
    KpatClearanceEqual = 2,
    KpatClearanceFarther = 3,
    KpatClearanceTouching = 4,
};

// Folded entries (1, 2, 3; 0 for a text without outline).
int KpatCompareClearanceBoxFigure(const KgeoBox& box, const KgeoFigure& figure, int clearance);
int KpatCompareClearancePointLine(const KgeoPoint& point, const KgeoFigure& line, int clearance);
int KpatCompareClearanceWideArcLine(const KpatArc& arc, const KgeoLine& line, int clearance);
// Unfolded (1 to 4): a plain arc against a point, with the arc's real centre.
int KpatCompareClearanceArcPoint(const KgeoArc& arc, const KgeoPoint& point, int clearance, const KgeoRealPoint& centre);

// The dispatchers of the simple operands (unfolded, 1 to 4 or 0).
int KpatClearancePointFigure(const KgeoPoint& point, const KgeoFigure& figure, int clearance);
int KpatClearanceLineFigure(const KgeoLine& line, const KgeoFigure& figure, int clearance);
int KpatClearanceBoxFigure(const KgeoBox& box, const KgeoFigure& figure, int clearance);

// Touching folded into closer (clearance above the tolerance) or equal.
int KpatFoldTouching(int relation, int clearance);
