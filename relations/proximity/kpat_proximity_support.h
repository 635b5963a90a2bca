// Steps shared by the proximity leaves: measuring into a copy of the pair so that "none" leaves the
// caller's pair alone, mirrored leaves, the minimum rule of candidate walks, the containment short cut,
// and the start point of a board polyline with its sentinel filtered out. Header-only: the leaves of
// every proximity file inline them.
#pragma once

#include "geometry/kgeo_figure.h"
#include "relations/proximity/kgeo_nearest_points.h"

class KpatPolyline;

namespace kpat_proximity {

// Runs a measure on a copy of the pair and keeps the copy only when the measure found something (neither
// 0x7fffffff nor -1).
template <typename Measure>
int Kept(KgeoPointPair* pair, Measure measure)
{
    KgeoPointPair local = *pair;
    const int d = measure(&local);
    if (d != KgeoNoDistance && d >= 0)
        *pair = local;
    return d;
}

// Runs a measure whose pair comes in the opposite order and writes it back exchanged.
template <typename Measure>
int Exchanged(KgeoPointPair* pair, Measure measure)
{
    KgeoPointPair local = KgeoExchanged(*pair);
    const int d = measure(&local);
    *pair = KgeoExchanged(local);
    return d;
}

// The walk's minimum rule: a candidate replaces the best only when strictly smaller (the first of equal
// candidates keeps its pair). True when the walk may stop (the best is 0).
struct KpatBest {
    int distance = KgeoNoDistance;
    KgeoPointPair pair{};
    bool found = false;
    bool Offer(int d, const KgeoPointPair& candidate)
    {
        if (d >= 0 && d < distance) {
            distance = d;
            pair = candidate;
            found = true;
        }
        return found && distance == 0;
    }
    // The answer: the best distance, the pair written only when something was found.
    int Answer(KgeoPointPair* out) const
    {
        if (found)
            *out = pair;
        return distance;
    }
};

// Both points of the pair at p; answers 0.
inline int Touching(const KgeoPoint& p, KgeoPointPair* pair)
{
    pair->SetFirst(p);
    pair->SetSecond(p);
    return 0;
}

// The point where a board polyline begins (behind a leading fillet); false for a polyline without a
// point (no records, or a first record that is neither a point nor an arc).
bool PolylineStart(const KpatPolyline& polyline, KgeoPoint* out);

// A point that a figure operation gave back as "no point" (both coordinates 0x7fffffff).
inline bool IsNoPoint(const KgeoPoint& p)
{
    return p.x == KgeoNoDistance && p.y == KgeoNoDistance;
}

}  // namespace kpat_proximity
