// Region conversion: board outlines into loops of exact engine curves and back.
//   into the engine: each element of a polygon (line, arc, rounded corner, omitted rounded corner) becomes
//     curves tagged with one serial per element (the process-wide serial counter), the curves of a
//     rounded corner marked at both ends; outlines and windows go into a region's lists by a sign flag;
//   out of the engine: a loop becomes figures (lines, arcs, tangent arcs), the pieces the engine cut from
//     one element joined again; a region becomes one outline polygon per outer loop with its windows.
// Surfaces are handed over as an outline polygon with its window polygons (Kg3SurfacePiece).
#pragma once

#include <iosfwd>
#include <memory>
#include <span>
#include <vector>

#include "foundation/k_arrays.h"
#include "geometry/kgeo_figure.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"
#include "relations/crossing/kg3_region.h"

// Curves with a serial and end markers.
Kg3Curve* Kg3NewSegment(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& end);
Kg3Curve* Kg3NewArc(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& centre,
                    const KgeoPoint& end, int radius, int ccw);
Kg3Curve* Kg3CopyCurve(const Kg3Curve& curve, int serial, std::uint32_t markers);

// Appends the curves of one outline element to the loop. Answers the element's type code as kept (1, 6,
// 49 or 50), 1 for a rounded corner whose enlarged copy does not fit, 0 when nothing was added. Fit mode 1
// appends arcs as monotone pieces. A non-zero offset enlarges the rounded corners that turn to the side
// the side flag selects (side 0: clockwise corners, side 1: counter-clockwise ones).
int Kg3FigureToCurves(int serial, const KgeoFigure& element, Kg3CurveList* loop, int fitMode, int offset, int side);
int Kg3FigureToCurvesPlain(int serial, const KgeoFigure& element, Kg3CurveList* loop, int fitMode);

// The outline of a polygon as a new loop (empty when no element yields a curve; a single segment gets a
// second one back along it).
Kg3CurveList* Kg3LoopFromPolygon(const KpatPolygon& polygon, int offset, int side);
Kg3CurveList* Kg3LoopFromPolygonPlain(const KpatPolygon& polygon);

// 1 when the polygon runs clockwise: signed area <= 0 for an outline, < 0 for a window.
int Kg3PolygonIsClockwise(const KpatPolygon& polygon, bool window);

// A new region from an outline and its windows: the outline goes to the positive list with sign 1 (the
// negative with 0), turned to run clockwise (counter-clockwise); the windows the other way into the other
// list.
Kg3Region* Kg3RegionFromPolygon(const KpatPolygon& outline, std::span<const KpatPolygon* const> windows, int sign);
// A new region from a board surface (or mesh plane): its outline and windows as Kg3RegionFromPolygon takes
// them.
Kg3Region* Kg3RegionFromSurface(const KpatSurface& surface, int sign);
// A new region from a figure list: board polygons as outlines, board surfaces and mesh planes with their
// windows; other figures are ignored.
Kg3Region* Kg3RegionFromFigures(const KObjArray<KgeoFigure>& figures, int sign);

// The loop as figures appended to the emptied array (the engine's pieces of one element joined again);
// answers their count. The stream, when given, gets the joined curves.
int Kg3LoopToFigures(const Kg3CurveList& loop, KObjArray<KgeoFigure>* figures, int offset, int side, std::ostream* stream);
int Kg3RegionLoopsToList(const Kg3CurveList& loop, KObjArray<KgeoFigure>* figures);
// A polygon whose records follow the figures of a closed outline (lines, arcs, tangent arcs).
KpatPolygon* Kg3PolygonFromFigures(const KObjArray<KgeoFigure>& figures);

struct Kg3SurfacePiece {
    std::unique_ptr<KpatPolygon> outline;
    std::vector<std::unique_ptr<KpatPolygon>> windows;
};

// One piece of a region (its outer loop first in the positive list for sign 1, the negative for 0; holes
// in the other list) as an outline with windows.
std::unique_ptr<Kg3SurfacePiece> Kg3RegionToSurface(const Kg3Region& piece, int sign, int offset, int side);
// The region's pieces as surfaces appended to out (those whose outline has more than two vertex records);
// answers how many. The region's loops are consumed.
int Kg3RegionToSurfaces(Kg3Region* region, std::vector<std::unique_ptr<Kg3SurfacePiece>>* out, int sign, int offset,
                        int side);
int Kg3RegionExtract(Kg3Region* region, std::vector<std::unique_ptr<Kg3SurfacePiece>>* out, int sign);
// A piece as a board surface: its outline, and one window per window polygon allocated through it.
std::unique_ptr<KpatSurface> Kg3SurfaceFromPiece(const Kg3SurfacePiece& piece);
// The region's pieces as board surfaces (as Kg3RegionToSurfaces selects them); answers how many.
int Kg3RegionToPatSurfaces(Kg3Region* region, std::vector<std::unique_ptr<KpatSurface>>* out, int sign, int offset,
                           int side);
