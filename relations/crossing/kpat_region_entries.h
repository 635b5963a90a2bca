// The region entries through which board figures reach the region engine for Boolean work: union and
// intersection of a figure list, a surface less a list, the combination of two lists at a winding
// threshold, the test whether an outline or surface is one simple region, and the split of a surface that
// overlaps itself into simple surfaces. Each builds a region (outlines clockwise into the positive list,
// windows into the negative one, or the other way round for the second operand), runs one winding pass and
// appends the resulting pieces as new surfaces to the caller's list; the entries answer how many.
//
// The walk option (0/1) chooses how the engine's loop walk continues where result edges run back along
// each other (Kg3CoincidentMode); the walk flag where several edges leave one point (Kg3TraceMode). Board
// polygons in a list count with their outline, surfaces and mesh planes with their windows; other figures
// are ignored. The source figures are never changed. One operation at a time (process-wide counter).
#pragma once

#include <memory>

#include "foundation/k_arrays.h"

class Kg3Region;
class KgeoFigure;
class KpatPolygon;
class KpatSurface;

int KpatRegionUnite(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& figures, int walkOption);
int KpatRegionIntersect(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& figures, int walkOption);
// The surface (a board polygon counts with its outline alone) less every figure of the list; a figure's
// window gives its part back as material.
int KpatRegionSubtract(KObjArray<KgeoFigure>& out, const KpatPolygon& surface, const KObjArray<KgeoFigure>& figures,
                       int walkOption);
// The points covered by more figures of A than of B by at least the threshold (or at most, below 0).
// Mode 1 also returns the zero-area parts of the result as surfaces (not counted) unless one of the counted
// surfaces contains them.
int KpatRegionCombineLists(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& a, const KObjArray<KgeoFigure>& b,
                           int threshold, int walkFlag, int mode, int walkOption);
int KpatRegionCombine(KObjArray<KgeoFigure>& out, std::unique_ptr<Kg3Region> p, std::unique_ptr<Kg3Region> n,
                      int threshold, int walkFlag, int mode, int walkOption);

// The resolution of a surface by winding into simple surfaces, each with the source's pen width and paint
// angle: mode 1 keeps the parts wound like each loop, mode 2 also the parts wound against it (as material
// of the same kind). With the per-piece flag, a surface without windows is resolved piece by piece.
int KpatSurfaceSplitByWinding(int mode, KObjArray<KgeoFigure>& out, const KpatSurface& surface, int perPiece);
// One loop (clockwise made outline, or counter-clockwise made hole) resolved by itself and merged into w.
void KpatResolveLoopByWinding(bool hole, const KpatPolygon& loop, Kg3Region* w, int mode, int perPiece);
