// Polygon edge chains: a self-crossing polygon outline is cut at its crossing points into edges, the edges
// are linked into chains that turn at every crossing, and each chain becomes a simple polygon. The tone
// and photo-aperture fills of the drawing modes use this after the crossing code has found the outline's
// self-crossings (KpatCrossPoint records whose two element numbers count the proper elements of the
// outline's closed walk).
//
// KpatEdge (type code 25, a polyline) is one edge: the vertex records from one crossing to the next, with
// the element numbers at which it starts and ends. The caller provides 2n edges for n crossing records
// (every self-crossing is met twice along the outline).
#pragma once

#include <cstdint>

#include "foundation/k_arrays.h"
#include "pattern/kpat_cross_point.h"
#include "pattern/kpat_polyline.h"

class KpatPolygon;

class KpatEdge : public KpatPolyline {
public:
    enum : std::int32_t { WrapsStart = 8 };

    std::int32_t used = 0;           // the edge has been taken into a polygon
    std::int32_t startKey = -1;      // element in which the edge starts (at a crossing)
    std::int32_t endKey = -1;        // element in which it ends
    std::int32_t endPartner = -1;    // second element number of the crossing at its end
    std::int32_t edgeFlags = 0;      // WrapsStart: the edge runs across the start of the outline
    KpatEdge* next = nullptr;        // the edge that follows in its chain

    KpatEdge() = default;
    KpatEdge(const KpatEdge&) = delete;
    KpatEdge& operator=(const KpatEdge&) = delete;
};

// Appends to out every crossing record whose first or second element number is key.
void KpatCollectCrossings(int key, std::vector<KpatCrossPoint>& out, const KpatCrossPoint* records, int n);
// Cuts the polygon's outline into the 2n edges at the n crossing records and links them into chains.
void KpatSplitPolygonAtChains(const KpatPolygon& polygon, KpatEdge* edges, const KpatCrossPoint* records, int n);
// Links the edges: at a crossing the chain leaves the edge that arrives along one element for the edge
// that departs along the other.
void KpatLinkEdgeChains(KpatEdge* edges, const KpatCrossPoint* records, int n);
// One new polygon per chain appended to the list (owned by the caller); answers count.
int KpatCollectChainPolygons(KpatEdge* edges, int count, KObjArray<KgeoFigure>& list);
