// The length, nearest-point and point-list containment operations of the board polyline (and of its edge
// and reference views and the layout's line primitives). The nearest points walk the wide elements in
// order and keep the first strictly nearest one, stopping at 0: a board arc by its own operation (w / 2
// truncated), a board line with round ends by its own operation or, with the square end style on a
// horizontal or vertical line, as its box grown by (w + 1) >> 1, a fillet by its outline polygon.
#include "pattern/kpat_polyline.h"

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_proximity_support.h"

int KpatPolyline::Length() const
{
    const KpatVertexSpan used = UsedRecords();
    const int n = static_cast<int>(used.size());
    double total = 0.0;
    KgeoPoint prev{0, 0};
    for (int i = 0; i < n;) {
        const KpatVertex& r = used[static_cast<std::size_t>(i)];
        KgeoArc arc;
        if (r.IsPoint()) {
            const KgeoPoint p{r.x, r.y};
            if (i > 0 && r.IsRoundedCorner() && r.GetTangentArc(arc, used)) {
                total += static_cast<double>(prev.DistanceSqrt(arc.start)) + arc.Length();
                prev = arc.end;
            } else {
                if (i > 0)
                    total += static_cast<double>(prev.DistanceSqrt(p));
                prev = p;
            }
            ++i;
        } else if (r.IsArcCentre() && r.GetArc(arc, used)) {
            if (i > 0)
                total += static_cast<double>(prev.DistanceSqrt(arc.start));
            total += arc.Length();
            prev = arc.end;
            i += 3;
        } else {
            ++i;
        }
    }
    return KgeoRound(total);
}

namespace {

// Walks the wide elements; `ask` measures one element figure (as it stands, or the square-ended box, or
// the fillet's outline).
template <typename Ask>
int NearestElement(const KpatPolyline& polyline, Ask ask)
{
    const bool square = ((polyline.flags >> 4) & 0xF) == 1;
    KpatPolygon outline;
    int best = KgeoNoDistance;
    for (KpatWideVertexItr it(polyline); it.IsValid() && best != 0; it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        switch (e->TypeCode()) {
        case KgeoTypePatArc: best = ask(*e, best); break;
        case KgeoTypePatLine: {
            const auto& line = static_cast<const KpatLine&>(*e);
            if (square && line.IsHorizontalOrVertical()) {
                KgeoBoxRep rep;
                best = ask(KgeoBox(*line.BoundingBox(&rep)), best);
            } else {
                best = ask(line, best);
            }
            break;
        }
        case KgeoTypePatFillet:
            outline.FreeRecords();
            KpatFilletOutline(static_cast<const KpatFillet&>(*e), outline);
            best = ask(outline, best);
            break;
        default: break;
        }
    }
    return best;
}

}  // namespace

int KpatPolyline::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    return NearestElement(*this, [&](const KgeoFigure& e, int best) {
        KgeoPoint q = p;
        const int d = e.NearestToPoint(p, &q);
        if (d >= 0 && d < best) {
            *nearest = q;
            return d;
        }
        return best;
    });
}

int KpatPolyline::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    if (points == nullptr || count <= 0)
        return KgeoNoDistance;
    return NearestElement(*this, [&](const KgeoFigure& e, int best) {
        KgeoBoxRep candidate = *pair;
        const int d = e.NearestToPolyline(points, count, &candidate);
        if (d >= 0 && d < best) {
            *pair = candidate;
            return d;
        }
        return best;
    });
}

// Every point alone, every segment between consecutive points by the polyline container's line test.
int KpatPolyline::ContainsPolyline(const KgeoPoint* points, int count) const
{
    if (points == nullptr || count <= 0)
        return 0;
    if (count == 1)
        return ContainsPoint(points[0]);
    for (int i = 1; i < count; ++i) {
        if (!KpatPolylineContainsLine(*this, KgeoLine(points[i - 1], points[i])))
            return 0;
    }
    return 1;
}
