// Offsets of board surfaces: the boundary moved outwards (style A: the copper grows) or inwards (style B:
// it shrinks) by a distance, through the region engine. Each loop (the outline, then every window) becomes
// a region of its own, offset by parallel curves joined at the corners and resolved by winding
// (Kg3OffsetLoop); a window moves the opposite way to the outline. The regions are merged; an inward offset
// with holes is resolved once more as a whole, since grown holes may overlap each other and the shrunk
// outline. The pieces come back as new surfaces appended to the caller's list (the caller owns them).
//
// Orientation: a loop is clockwise when KpatPolygon::IsClockwise says so (signed area <= 0, a window's < 0).
// The corner limit (degrees) keeps every outer corner round at 0; otherwise a corner between two straight
// pieces is made sharp (a mitre), or cut when it turns by more than 180.5 - limit degrees.
//
// Only surfaces and mesh planes carry windows; a board polygon or window given to an entry is offset as its
// outline alone, and any other figure gives nothing. One build at a time: the engine's curve serial counter
// is process-wide.
#pragma once

#include <memory>

#include "foundation/k_arrays.h"
#include "relations/crossing/kg3_offset_entries.h"

class KgeoFigure;
class KpatPolygon;
class KpatSurface;
class Kg3Region;

// The option record of the offsets: corner limit, distance (a magnitude), flags (1 hole loop, 2 keep flat
// loops, 4 walk choice); the empty record holds 0, 0, 4.
using KpatOffsetOptions = Kg3OffsetOptions;
KpatOffsetOptions* KpatMakeOffsetOptionsA(KpatOffsetOptions* record, int distance, int keepFlat, int corner);
KpatOffsetOptions* KpatMakeOffsetOptionsB(KpatOffsetOptions* record, int distance, int keepFlat, int corner);
// The options for the windows of a loop: flag 1 inverted, and for the swapped form flag 4 as well.
KpatOffsetOptions* KpatOffsetOptionsForWindows(const KpatOffsetOptions& source, KpatOffsetOptions* copy);
KpatOffsetOptions* KpatOffsetOptionsForWindowsSwapped(const KpatOffsetOptions& source, KpatOffsetOptions* copy);

// The entries; each answers how many surfaces it appended. A distance of -d acts as +d.
int KpatOffsetSurfaceA(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance);
int KpatOffsetSurfaceB(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance);
int KpatOffsetSurfaceACorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner);
int KpatOffsetSurfaceBCorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner);
// The polygon entries also enlarge or shrink the radii of the rounded corners by the distance and split
// every result into simple pieces (KpatSurface::SplitSimple).
int KpatOffsetPolygonA(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance);
int KpatOffsetPolygonB(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance);
int KpatOffsetPolygonACorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner);
int KpatOffsetPolygonBCorner(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int distance, int corner);
// Inwards by half the width (the surface's pen width when width <= 0), w * 0.5 truncated, with round
// corners; parts thinner than the pen survive as flat loops.
int KpatOffsetByPenWidth(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, int width);

// The shared steps.
std::unique_ptr<Kg3Region> KpatOffsetLoopRegion(const KpatOffsetOptions& options, const KpatPolygon& loop, bool grow,
                                                bool adjust);
std::unique_ptr<Kg3Region> KpatOffsetSurfaceRegion(const KpatOffsetOptions& options, const KgeoFigure& surface,
                                                   bool grow, bool adjust);
int KpatOffsetAndExtract(KObjArray<KgeoFigure>& list, const KgeoFigure& surface, const KpatOffsetOptions& options,
                         bool adjust);

// Appends the region's pieces (outer loops of the positive list with their holes) as new surfaces; the
// rounded corners of a loop come back at their radius less `distance` on the side the flag selects.
int KpatAppendRegionSurfaces(KObjArray<KgeoFigure>& list, Kg3Region* region, int distance, bool adjust);
