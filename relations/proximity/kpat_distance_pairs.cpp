// The distance pairs with computations of their own: box and box in closed form, arc and arc by their
// circles, a board arc and a board line by the centre lines, and board polygons and surfaces among
// themselves, decided on one point chosen by their boxes before any element is walked. See
// kpat_figure_distance.h.
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::BoundsOf;

namespace {

// The corner distance: sqrt(dx^2 + dy^2) in long double, plus 0.5, truncated.
int CornerDistance(const KgeoPoint& p, const KgeoPoint& q)
{
    return KgeoTruncate(static_cast<double>(p.DistanceSqrt(q) + 0.5L));
}

int Gap(std::int32_t from, std::int32_t to)
{
    return KgeoClamp32(std::int64_t{to} - from);
}

}  // namespace

int KpatDistanceBoxBox(const KgeoBox& p, const KgeoBox& q)
{
    if (p.x2 < q.x1) {
        if (p.y2 < q.y1)
            return CornerDistance({p.x2, p.y2}, {q.x1, q.y1});
        if (p.y1 > q.y2)
            return CornerDistance({p.x2, p.y1}, {q.x1, q.y2});
        return Gap(p.x2, q.x1);
    }
    if (p.x1 > q.x2) {
        if (p.y2 < q.y1)
            return CornerDistance({p.x1, p.y2}, {q.x2, q.y1});
        if (p.y1 > q.y2)
            return CornerDistance({p.x1, p.y1}, {q.x2, q.y2});
        return Gap(q.x2, p.x1);
    }
    if (p.y2 < q.y1)
        return Gap(p.y2, q.y1);
    if (p.y1 > q.y2)
        return Gap(q.y2, p.y1);
    return 0;
}

int KpatDistanceArcArc(const KgeoArc& a, const KgeoArc& b)
{
    return a.DistanceToArc(b);
}

int KpatDistancePatArcPatLine(const KpatArc& wide, const KpatLine& line)
{
    if (!wide.IsUniform()) {
        KgeoPointPair pair;
        return KpatNearestPointsPatLinePatPolygon(line, KpatArcOutline(wide).Get(), &pair);
    }
    const KgeoPoint ends[2] = {line.start, line.end};
    const int d = static_cast<const KgeoArc&>(wide).KgeoArc::DistanceToPolyline(ends, 2);
    if (d == KgeoNoDistance || d < 0)
        return d;
    const std::int64_t rest = std::int64_t{d} - ((std::int64_t{line.width} + wide.startWidth + 1) >> 1);
    return rest > 0 ? KgeoClamp32(rest) : 0;
}

namespace {

// The single-point rule: a polygon (or surface) all of whose vertices sit at one point is measured as a
// dot there against the other figure. Answers true with the distance when it applied; a figure without
// vertex records gives -1.
bool SinglePoint(const KpatPolygon& p, const KgeoFigure& q, const KpatPolygon& qAsPolygon, int* d)
{
    if (p.VertexCount() == 0 || qAsPolygon.VertexCount() == 0) {
        *d = -1;
        return true;
    }
    KgeoPoint at{0, 0};
    if (p.IsSinglePoint() && p.FirstPoint(at)) {
        *d = KpatDotDistance(KgeoDot(at), q);
        return true;
    }
    return false;
}

template <typename P, typename Q>
bool EitherSinglePoint(const P& p, const Q& q, int* d)
{
    return SinglePoint(p, q, q, d) || SinglePoint(q, p, p, d);
}

// Windows of a surface from the last to the head; the first that holds the point, or null.
const KpatWindow* LastWindowHolding(const KpatSurface& s, const KgeoPoint& p)
{
    const KRing* head = s.First();
    for (const KRing* r = s.Last(); r != nullptr; r = r == head ? nullptr : r->Prev()) {
        const auto* w = static_cast<const KpatWindow*>(r);
        if (w->ContainsPoint(p))
            return w;
    }
    return nullptr;
}

}  // namespace

int KpatDistancePatPolygonPatPolygon(const KpatPolygon& p, const KpatPolygon& q)
{
    int d = 0;
    if (EitherSinglePoint(p, q, &d))
        return d;
    return KpatDistanceWidenedPolygons(p, q, BoundsOf(p), BoundsOf(q));
}

int KpatDistancePatPolygonPatSurface(const KpatPolygon& p, const KpatSurface& s)
{
    int d = 0;
    if (EitherSinglePoint(p, s, &d))
        return d;
    return KpatDistanceWidenedPolygonSurface(p, s, BoundsOf(p), BoundsOf(s));
}

// The outline of S against T; when they touch, T lying in one of S's windows is measured from inside it.
int KpatDistancePatSurfacePatSurface(const KpatSurface& s, const KpatSurface& t)
{
    int d = 0;
    if (EitherSinglePoint(s, t, &d))
        return d;
    // The boxes of the surfaces as drawn (a pen outline outgrows the figure's own box).
    const KpatPenSurface rs(s);
    const KpatPenSurface rt(t);
    const KgeoBox boxS = BoundsOf(rs.Get());
    const KgeoBox boxT = BoundsOf(rt.Get());
    const KpatOutlineView viewT(rt.Get());
    d = KpatDistanceWidenedPolygonSurface(KpatOutlineView(rs.Get()), rt.Get(), boxS, boxT);
    KgeoPoint first{0, 0};
    if (d != 0 || rs.Get().WindowCount() == 0 || !boxS.EnclosesBox(boxT) || !viewT.FirstPoint(first))
        return d;
    const KpatWindow* w = LastWindowHolding(rs.Get(), first);
    return w != nullptr ? KpatDistancePatPolygonEdges(viewT, KpatOutlineView(*w), boxT) : 0;
}

int KpatDistanceWidenedPolygons(const KpatPolygon& p, const KpatPolygon& q, const KgeoBox& boxP, const KgeoBox& boxQ)
{
    const KpatDrawnOutline drawnP(p);
    const KpatDrawnOutline drawnQ(q);
    const KpatPolygon& pp = drawnP.Get();
    const KpatPolygon& qq = drawnQ.Get();
    KgeoPoint first{0, 0};
    if (!pp.FirstPoint(first))
        return -1;
    bool testP = true;
    if (boxQ.EnclosesBox(boxP)) {
        testP = true;
    } else if (boxP.EnclosesBox(boxQ)) {
        testP = false;
    } else {
        KgeoPoint cP{0, 0}, cQ{0, 0};
        boxP.ReferencePoint(&cP);
        boxQ.ReferencePoint(&cQ);
        testP = KgeoSquaredDistance(first, cQ) >= KgeoSquaredDistance(cP, cQ);
    }
    // The element walk prunes by the box of the drawn outline it measures against (the boxes passed in
    // are those of the figures, which a pen outline outgrows).
    if (testP)
        return qq.ContainsPoint(first) ? 0 : KpatDistancePatPolygonEdges(pp, qq, drawnP.IsNew() ? BoundsOf(pp) : boxP);
    KgeoPoint other{0, 0};
    if (!qq.FirstPoint(other))
        return -1;
    return pp.ContainsPoint(other) ? 0 : KpatDistancePatPolygonEdges(qq, pp, drawnQ.IsNew() ? BoundsOf(qq) : boxQ);
}

int KpatDistanceWidenedPolygonSurface(const KpatPolygon& p, const KpatSurface& s, const KgeoBox& boxP,
                                      const KgeoBox& boxS)
{
    const KpatDrawnOutline drawnP(p);
    const KpatPolygon& pp = drawnP.Get();
    KgeoPoint first{0, 0};
    if (!pp.FirstPoint(first))
        return -1;
    const KpatPenSurface resolved(s);
    const KpatSurface& ss = resolved.Get();
    // P′ and S′ are measured by the boxes of their drawn outlines, which a pen outline outgrows.
    const KgeoBox boxDrawn = drawnP.IsNew() ? BoundsOf(pp) : boxP;
    const KgeoBox boxOutline = &ss != &s ? BoundsOf(ss) : boxS;
    const int d = KpatDistanceWidenedPolygons(KpatOutlineView(ss), pp, boxOutline, boxDrawn);
    if (d != 0 || ss.WindowCount() == 0 || !boxS.EnclosesBox(boxP))
        return d;
    const KpatWindow* w = LastWindowHolding(ss, first);
    return w != nullptr ? KpatDistancePatPolygonEdges(pp, KpatOutlineView(*w), boxDrawn) : 0;
}

// Q's elements of non-zero length against P, each first measured against P's box (a lower bound); the
// walk stops at 0.
int KpatDistancePatPolygonEdges(const KpatPolygon& p, const KpatPolygon& q, const KgeoBox& boxP)
{
    int best = KgeoNoDistance;
    for (KpatVertexItr it(q); it.IsValid() && best != 0; it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || e->Length() == 0)
            continue;
        KgeoPointPair pair;
        int candidate = KgeoNoDistance;
        if (e->TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(*e);
            if (KgeoNearestPointsArcBox(arc, boxP, &pair) < best)
                candidate = p.DistanceToArc(arc);
        } else if (e->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            if (KgeoNearestPointsLineBox(line, boxP, &pair) < best) {
                const KgeoPoint ends[2] = {line.start, line.end};
                candidate = p.DistanceToPolyline(ends, 2);
            }
        }
        if (candidate >= 0 && candidate < best)
            best = candidate;
    }
    return best;
}
