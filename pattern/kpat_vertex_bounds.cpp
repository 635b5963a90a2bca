// Bounding box, corner tangent arcs and first point of a closed outline of vertex records.
#include "pattern/kpat_vertex_bounds.h"

#include <cstdlib>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_vertex.h"

namespace {

// Measures a closed outline straight from its record array. The box walk feeds points and arcs
// into GrowingBox, which writes into the caller's box and tracks whether anything has gone in yet.
// Rounded corners go through KpatVertexTangentArc, which finds their neighbours across the end of
// the array; the first-point query uses the same function.
constexpr std::int32_t kUnset = 0x7fffffff;

// The box as it grows: unseeded until its first point or arc.
struct GrowingBox {
    KgeoBoxRep& box;
    bool seeded = false;

    void Include(const KgeoPoint& p)
    {
        if (!seeded)
            box.SetCorners(p, p);
        else
            box.IncludePoint(p);
        seeded = true;
    }

    // An arc whose start or end lies at least twice its radius inside the box cannot leave it.
    void Include(const KgeoArc& arc)
    {
        KgeoBoxRep arcBox;
        arc.BoundingBox(&arcBox);
        // An unseeded box has no usable corners, so the first arc replaces it instead of being
        // merged.
        if (!seeded) {
            box = arcBox;
            seeded = true;
            return;
        }
        // No two points of a circle are farther apart than twice its radius. With a box from 0 to
        // 100 both ways, radius 10 and an arc start at (50, 50), reach is 20 and 30 to 70 fits, so
        // the arc is skipped. The 64-bit type keeps the doubling from overflowing.
        const std::int64_t reach = 2 * std::llabs(std::int64_t{arc.radius});   // damaged records: r < 0
        auto deepInside = [this, reach](const KgeoPoint& p) {
            return p.x - reach >= box.x1 && p.x + reach <= box.x2 && p.y - reach >= box.y1 && p.y + reach <= box.y2;
        };
        if (deepInside(arc.start) || deepInside(arc.end))
            return;
        box.Include(arcBox);
    }
};

// The point that a record gives as a neighbour of a corner (the start of a following arc triple).
KgeoPoint OutgoingPoint(const KpatVertex* records, int count, int next)
{
    // A triple is stored as centre, start, end, and its centre is not on the curve.
    if (records[next].IsArcCentre() && next + 1 < count)
        return {records[next + 1].x, records[next + 1].y};
    return {records[next].x, records[next].y};
}

}  // namespace

int KpatVertexTangentArc(const KpatVertex* records, int count, int index, KgeoArc& out)
{
    if (index < 0 || index >= count)
        return 0;
    const KpatVertex& r = records[index];
    if (!r.IsRoundedCorner() || r.Has(KpatVertexOmitted))
        return 0;
    const KgeoPoint corner{r.x, r.y};
    const KpatVertex& before = records[index == 0 ? count - 1 : index - 1];
    const KgeoPoint incoming{before.x, before.y};
    KgeoPoint outgoing;
    const int next = index + 1 < count ? index + 1 : 0;
    KgeoArc wrapArc;
    // The nested call passes index 0, which fails the index test here, so the recursion goes one
    // level deep at most.
    if (next == 0 && index != 0 && KpatVertexTangentArc(records, count, 0, wrapArc)) {
        // The first corner is rounded: aim just beyond the start of its tangent arc.
        KgeoLine(corner, wrapArc.start).PointAfterEnd(&outgoing, KgeoGetTolerance());
    } else {
        outgoing = OutgoingPoint(records, count, next);
    }
    const KpatTanArc tangent(corner, r.width, incoming, outgoing, 0);
    if (!tangent.GetArc(out))
        return 0;
    // out may have been filled even when the answer is 0, so callers must test the result first.
    return tangent.IsValid() && out.radius != 0 ? 1 : 0;
}

KgeoBoxRep* KpatVertexBoundingBox(KgeoBoxRep& out, const KpatVertex* records, int count)
{
    out = {kUnset, kUnset, kUnset, kUnset};
    if (count <= 0)
        return &out;
    GrowingBox grow{out};
    const KpatVertex& middle = records[count / 2];
    // Seeds the box from record count / 2, for example record 4 of 8, but only with a point on the
    // outline: a rounded corner is cut off by its arc, and an arc centre is replaced by its start.
    if ((middle.IsPoint() && !middle.Has(KpatVertexRounded)) || (middle.IsArcRecord() && !middle.IsArcCentre()))
        grow.Include(KgeoPoint{middle.x, middle.y});
    else if (middle.IsArcCentre() && count / 2 + 1 < count)
        grow.Include(KgeoPoint{records[count / 2 + 1].x, records[count / 2 + 1].y});
    const KpatVertexSpan span(records, static_cast<std::size_t>(count));
    for (int i = 0; i < count;) {
        const KpatVertex& r = records[i];
        KgeoArc arc;
        if (r.IsArcCentre() && r.GetArc(arc, span)) {
            grow.Include(arc);
            i += 3;
            continue;
        }
        if (r.IsRoundedCorner()) {
            const KgeoPoint corner{r.x, r.y};
            // The seeded test comes first because out holds kUnset until then. A corner already
            // enclosed needs no arc; an omitted or unfitting one counts by its own point.
            if (!(grow.seeded && out.EnclosesPoint(corner))) {
                if (KpatVertexTangentArc(records, count, i, arc))
                    grow.Include(arc);
                else
                    grow.Include(corner);
            }
        } else if (r.IsPoint()) {
            grow.Include(KgeoPoint{r.x, r.y});
        }
        ++i;
    }
    return &out;
}

int KpatVertexFirstPoint(const KpatVertex* records, int count, KgeoPoint& out)
{
    if (count <= 0)
        return 0;
    const KpatVertex& first = records[0];
    if (first.IsArcRecord()) {
        KgeoArc arc;
        if (!first.GetArc(arc, KpatVertexSpan(records, static_cast<std::size_t>(count))))
            return 0;
        out = arc.start;
        return 1;
    }
    if (!first.IsPoint())
        return 0;
    KgeoArc arc;
    out = KpatVertexTangentArc(records, count, 0, arc) ? arc.start : KgeoPoint{first.x, first.y};
    return 1;
}
