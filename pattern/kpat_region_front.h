// The region front-ends of the pattern figures: union, intersection and difference of figure lists and the
// offset of a figure, each a thin call into the region entries and offsets of relations/crossing/. Results
// are new surfaces appended to the caller's list, which owns them.
#pragma once

#include "foundation/k_arrays.h"

class KgeoFigure;
class KpatSurface;

// The union of the figures (board polygons, surfaces, mesh planes) appended to out; 1.
int KpatUniteFigureList(const KObjArray<KgeoFigure>& figures, KObjArray<KgeoFigure>& out);
// What both figures cover appended to out; 1.
int KpatIntersectFigures(const KgeoFigure& a, const KgeoFigure& b, KObjArray<KgeoFigure>& out);
// The surface cut to the bounding box of the box figure, appended to out; 1.
int KpatIntersectAsSurfaces(const KpatSurface& surface, const KgeoFigure& box, KObjArray<KgeoFigure>& out);

// Flag bits of KpatOffsetFigure.
enum : int {
    KpatOffsetInward = 0x01,     // style B: the copper shrinks
    KpatOffsetCorners = 0x08,    // sharp corners (corner limit 1)
    KpatOffsetPolygons = 0x10,   // rounded corners adjusted, results split into simple pieces
};
// The figure (a surface, mesh plane, board polygon or window) offset by d into out through the entry the
// flags select; with extra > 0 the arcs of a copy too small to survive d + extra are flattened first
// (counter-clockwise ones for style A, clockwise ones for B). d = 0 appends a surface copy. 1 when
// something was appended; 0, and nothing appended, for other figures.
int KpatOffsetFigure(const KgeoFigure& figure, int d, int flags, KObjArray<KgeoFigure>& out, int extra);
