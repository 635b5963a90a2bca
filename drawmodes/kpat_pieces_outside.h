// Cutting a wide polyline where it crosses a surface and keeping the pieces outside it, regrouped into
// polylines (the dimension drawing stops its lines at the frame of a framed text this way), and the
// crossing points of the outlines of two surfaces.
//
// A polyline is walked element by element (wide lines, wide arcs, tangent arcs, fillets). Each element is
// cut at its crossings with the obstacles of its width (the surface, or for offset styles 1 and 2 the
// surface offset by half that width); each piece is tested with the keep test, and consecutive kept
// pieces become one polyline. An element that was not cut takes the decision of the element before it
// without a test. Results are new figures appended to the caller's list, which owns them.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/k_arrays.h"
#include "foundation/kgeo_point.h"
#include "pattern/kpat_cross_point.h"

class KgeoFigure;
class KpatPolygon;
class KpatPolyline;
class KpatSurface;

using KpatKeepTest = int (*)(const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& piece, const KpatSurface& surface);

// The pieces of the polyline outside the polygon taken as a surface, appended to out as polylines.
void KpatPolylinePiecesOutside(const KpatPolyline& polyline, const KpatPolygon& polygon, KObjArray<KgeoFigure>& out);
// Cuts, tests and regroups (offset style 0, 1 or 2; strict: a piece of a cut element other than a fillet or
// a tapered arc is dropped).
void KpatSplitPolyline(KObjArray<KgeoFigure>& result, const KpatPolyline& polyline, const KpatSurface& surface,
                       int offsetStyle, KpatKeepTest keep, int strict);
// The distinct widths of the polyline's point records, arc ends and fillets.
int KpatPolylineCountWidths(const KpatPolyline& polyline);
// Cuts one element against the obstacles: 1 when it was cut (or is a fillet or tapered arc, always
// tested), 0 when it was appended whole.
int KpatSplitElement(KObjArray<KgeoFigure>& pieces, const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& element);
int KpatSplitLine(const KObjArray<KgeoFigure>& obstacles, KObjArray<KgeoFigure>& pieces, const KgeoFigure& line);
int KpatSplitArc(const KObjArray<KgeoFigure>& obstacles, KObjArray<KgeoFigure>& pieces, const KgeoFigure& arc,
                 std::int32_t width);
int KpatPieceInside(const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& piece, const KpatSurface& surface);
// The keep test of the pieces outside: 1 when the piece goes into the result.
int KpatKeepPieceOutside(const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& piece, const KpatSurface& surface);
// The crossing points of a polygon's outline and of its windows (a surface's) with a figure, appended to
// points; their number.
int KpatPolygonCrossPoints(const KpatPolygon& polygon, const KgeoFigure& figure, std::vector<KgeoPoint>& points);
// The crossing points of two elements (segments, wide lines, oblongs, arcs) into out (room for 4).
int KpatElementCrossPoints(KgeoPoint* out, const KgeoFigure& element, const KgeoFigure& figure);
// Every crossing of the outlines of two surfaces (outline with outline, with every window, and every window
// with every window), numbered by the elements of each surface's outline and then its windows; appended.
int KpatSurfaceCrossPoints(const KpatSurface& a, const KpatSurface& b, std::vector<KpatCrossPoint>& out);
