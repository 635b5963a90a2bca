// The dot figure: one position.
#include "geometry/kgeo_dot.h"

#include <cfloat>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"

void KgeoDot::Transform(const KgeoAffine& t)
{
    position = t.Apply(position);
}

KgeoPoint* KgeoDot::ReferencePoint(KgeoPoint* out) const
{
    *out = position;
    return out;
}

KgeoBoxRep* KgeoDot::BoundingBox(KgeoBoxRep* out) const
{
    out->SetCorners(position, position);
    return out;
}

KgeoFigure* KgeoDot::Clone() const { return new KgeoDot(*this); }

int KgeoDot::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return KgeoDistanceToPolylineViaNearest(*this, points, count);
}

int KgeoDot::DistanceToPoint(const KgeoPoint& p) const
{
    return KgeoRound(KgeoRealPoint(p).DistanceToPoint(position));
}

int KgeoDot::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    *nearest = position;
    // The qualified name calls this class's own version directly, without virtual dispatch, so the
    // answer is the rounded distance.
    return KgeoDot::DistanceToPoint(p);
}

int KgeoDot::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    // Set before the empty check, so the first point of the pair is valid even when KgeoNoDistance
    // is answered; the second is then left untouched.
    pair->SetFirst(position);
    if (!points || count < 1)
        return KgeoNoDistance;
    std::int64_t best = KgeoNoDistance;
    KgeoPoint bestPoint = points[0];
    auto offer = [&](std::int64_t d, const KgeoPoint& candidate) {
        // Strictly less, so on a tie the earlier candidate along the list stays.
        if (d < best) {
            best = d;
            bestPoint = candidate;
        }
    };
    // Vertex distances are truncated, not rounded (as the stored clearances were measured).
    auto truncated = [this](const KgeoPoint& p) {
        // A vertex at (2,2) seen from (0,0) is 2.83 away and counts as 2 here, whereas
        // DistanceToPoint would answer 3.
        return static_cast<std::int64_t>(KgeoTruncate(KgeoRealPoint(p).DistanceToPoint(position)));
    };
    for (int i = 0; i + 1 < count; ++i) {
        const KgeoLine segment(points[i], points[i + 1]);
        // When the foot falls outside the segment, only its start is offered. Its end is the start
        // of the next segment, which offers either that point or a foot at least as near.
        if (segment.ProjectsInside(position)) {
            KgeoPoint foot{0, 0};
            segment.Foot(&foot, position);
            offer(segment.DistanceToPoint(position), foot);
        } else {
            offer(truncated(points[i]), points[i]);
        }
    }
    // The last vertex starts no segment, so it has to be offered separately. For a list of one
    // point the loop does not run and this is the only candidate.
    const KgeoPoint& last = points[count < 2 ? 0 : count - 1];
    offer(truncated(last), last);
    pair->SetSecond(bestPoint);
    return static_cast<int>(best);
}

int KgeoDot::IsEqual(const KgeoFigure& other) const
{
    // The type check must precede the cast below, which is unchecked.
    if (other.TypeCode() != TypeCode())
        return 0;
    return KgeoIsSamePoint(position, static_cast<const KgeoDot&>(other).position);
}

int KgeoDot::TypeCode() const { return KgeoTypeDot; }
int KgeoDot::PointCount() const { return 1; }
// Points into the object itself, so the pointer is valid only while the dot lives and shows later
// changes to its position.
const KgeoPoint* KgeoDot::Points() const { return &position; }
