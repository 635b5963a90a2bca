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
#include "relations/crossing/kg3_offset_curves.h"
#include "relations/crossing/kg3_region.h"

// How an arc element enters a loop: as whole fitted arcs, or already cut into monotone pieces.
enum class Kg3ArcFit { kWholeArcs = 0, kMonotonePieces = 1 };

// Curves with a serial and end markers.
std::unique_ptr<Kg3Curve> Kg3NewSegment(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& end);
std::unique_ptr<Kg3Curve> Kg3NewArc(int serial, std::uint32_t markers, const KgeoPoint& start, const KgeoPoint& centre,
                                    const KgeoPoint& end, int radius, bool ccw);
std::unique_ptr<Kg3Curve> Kg3CopyCurve(const Kg3Curve& curve, int serial, std::uint32_t markers);

// Appends the curves of one outline element to the loop. Answers the element's type code as kept (1, 6,
// 49 or 50), 1 for a rounded corner whose enlarged copy does not fit, 0 when nothing was added. A
// non-zero offset enlarges the rounded corners that turn to the side the side flag selects (left:
// clockwise corners, right: counter-clockwise ones).
int Kg3FigureToCurves(int serial, const KgeoFigure& element, Kg3CurveList* loop, Kg3ArcFit fit, int offset,
                      Kg3OffsetSide side);
int Kg3FigureToCurvesPlain(int serial, const KgeoFigure& element, Kg3CurveList* loop, Kg3ArcFit fit);

// The outline of a polygon as a new loop (empty when no element yields a curve; a single segment gets a
// second one back along it).
Kg3LoopPtr Kg3LoopFromPolygon(const KpatPolygon& polygon, int offset, Kg3OffsetSide side);
Kg3LoopPtr Kg3LoopFromPolygonPlain(const KpatPolygon& polygon);

// True when the polygon runs clockwise: signed area <= 0 for an outline, < 0 for a window.
bool Kg3PolygonIsClockwise(const KpatPolygon& polygon, bool window);

// A new region from an outline and its windows: with the positive sign the outline goes to the positive
// list turned to run clockwise and the windows, counter-clockwise, to the negative list; with the
// negative sign the other way round.
std::unique_ptr<Kg3Region> Kg3RegionFromPolygon(const KpatPolygon& outline, std::span<const KpatPolygon* const> windows,
                                                Kg3LoopSign sign);
// A new region from a board surface (or mesh plane): its outline and windows as Kg3RegionFromPolygon takes
// them.
std::unique_ptr<Kg3Region> Kg3RegionFromSurface(const KpatSurface& surface, Kg3LoopSign sign);
// A new region from a figure list: board polygons as outlines, board surfaces and mesh planes with their
// windows; other figures are ignored.
std::unique_ptr<Kg3Region> Kg3RegionFromFigures(const KObjArray<KgeoFigure>& figures, Kg3LoopSign sign);

// The loop as figures appended to the emptied array (the engine's pieces of one element joined again);
// answers their count. The stream, when given, gets the joined curves.
int Kg3LoopToFigures(const Kg3CurveList& loop, KObjArray<KgeoFigure>* figures, int offset, Kg3OffsetSide side,
                     std::ostream* stream);
int Kg3RegionLoopsToList(const Kg3CurveList& loop, KObjArray<KgeoFigure>* figures);
// A polygon whose records follow the figures of a closed outline (lines, arcs, tangent arcs).
std::unique_ptr<KpatPolygon> Kg3PolygonFromFigures(const KObjArray<KgeoFigure>& figures);

struct Kg3SurfacePiece {
    std::unique_ptr<KpatPolygon> outline;
    std::vector<std::unique_ptr<KpatPolygon>> windows;
};

// One piece of a region (its outer loop first in the list of the sign; holes in the other list) as an
// outline with windows.
std::unique_ptr<Kg3SurfacePiece> Kg3RegionToSurface(const Kg3Region& piece, Kg3LoopSign sign, int offset,
                                                    Kg3OffsetSide side);
// The region's pieces as surfaces appended to out (those whose outline has more than two vertex records);
// answers how many. The region's loops are consumed.
int Kg3RegionToSurfaces(Kg3Region* region, std::vector<std::unique_ptr<Kg3SurfacePiece>>* out, Kg3LoopSign sign,
                        int offset, Kg3OffsetSide side);
int Kg3RegionExtract(Kg3Region* region, std::vector<std::unique_ptr<Kg3SurfacePiece>>* out, Kg3LoopSign sign);
// A piece as a board surface: its outline, and one window per window polygon allocated through it.
std::unique_ptr<KpatSurface> Kg3SurfaceFromPiece(const Kg3SurfacePiece& piece);
// The region's pieces as board surfaces (as Kg3RegionToSurfaces selects them); answers how many.
int Kg3RegionToPatSurfaces(Kg3Region* region, std::vector<std::unique_ptr<KpatSurface>>* out, Kg3LoopSign sign,
                           int offset, Kg3OffsetSide side);
