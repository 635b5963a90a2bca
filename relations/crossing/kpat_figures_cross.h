// The crossing test: whether two figures of any kind overlap by more than the integer tolerance tol. A
// constant matrix of cells indexed by the two type codes (kpat_figures_cross.cpp) picks the rule; the cells
// shrink boxes, circles, donut rings and widths by the tolerance and hand the shrunk figures to the touch
// tests (kpat_touch_figures.h), or go to the region-like leaves (kpat_surface_cross.h):
//   - figures without area (arcs, dots, lines, polylines, board lines and arcs at most 2 tol + 2 wide)
//     cross when they touch;
//   - a box, circle or donut ring is shrunk by tol + 1 on every side first, so the other figure must reach
//     at least one unit inside; a board line, board arc or oblong wider than 2 tol + 2 loses that much width;
//   - two boxes cross when they overlap by more than tol, two circles when their centres are nearer than
//     r1 + r2 - tol; figures the matrix does not know (codes above 43 included) by their bounding
//     boxes, except a tangent arc: it crosses as the board arc it draws.
// A round thermal land crosses only through its copper: past the donut rule, one of its pieces between the
// spokes must cross. The matrix is not symmetric: the argument order decides the cell. Answers 1 or 0.
#pragma once

class KgeoFigure;
class KpatArc;
class KpatLine;

int KpatFiguresCross(const KgeoFigure& a, const KgeoFigure& b);

// The cells the other crossing code calls directly.
int KpatCrossBoundingBoxes(const KgeoFigure& a, const KgeoFigure& b);
int KpatCrossWideLineFigure(const KpatLine& line, const KgeoFigure& figure);
int KpatCrossWideArcFigure(const KpatArc& arc, const KgeoFigure& figure);

// The cells of the matrix, named by the rule they apply (A the first figure, B the second).
enum class KpatCrossCell : unsigned char {
    kBB, kTH, kBoxBox, kBoxDot, kBoxA, kBoxB, kCircleA, kCircleB, kCircleCircle, kDonutA, kDonutB, kOblongA,
    kOblongB, kOvalA, kOvalB, kBoundsA, kBoundsB, kWideLineA, kWideLineB, kWideLineLine, kWideLineBox,
    kBoxWideLine, kWideLineCircle, kCircleWideLine, kWideArcA, kWideArcB, kSurfaceA, kSurfaceB, kRectangleA,
    kRectangleB, kGeoRectangleA, kGeoRectangleB, kPointsA, kPointsB, kPolygonA, kPolygonB, kFilletA, kFilletB,
    kSquareHoleA, kSquareHoleB, kPolylineA, kPolylineB, kPolygonPolygon, kFilletFillet, kSquareHoleSquareHole,
    kCount
};
// The cell of a pair of type codes (BB for codes above 43 or below 0).
KpatCrossCell KpatCrossCellOf(int codeA, int codeB);
