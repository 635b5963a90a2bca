// The leaves of the touch tests for board lines and board arcs, the donut and the board polygons with a
// pen width (kpat_touch_figures.h). The dispatch table that reaches them is kpat_touch_table.cpp.
#include "relations/crossing/kpat_touch_figures.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "relations/crossing/kpat_pen_outline.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/crossing/kpat_touch_polyline.h"

namespace {

// Decides whether board lines, board arcs, donuts and polygons with a pen width touch other
// figures. Lines and uniform arcs are reduced to a centre curve, and the distance from it is
// compared with half the width; where both figures are wide, the two widths are added before
// halving. Tapered arcs have no single width, so they become outline records and go on to the
// outline tests, while texts, donuts and pen polygons are first turned into a polygon, surface or
// outline. Functions for the mirrored pair swap the arguments and forward, so both orders give the
// same answer.
int HalfUp(long long width) { return static_cast<int>((width + 1) >> 1); }

// The centre line of a board line and the centre arc of a board arc as plain figures, so that their
// distances are those of the curve (the board figures' own distances measure their wide bodies).
KgeoLine Centre(const KpatLine& l) { return KgeoLine(l.start, l.end); }
KgeoArc Centre(const KpatArc& k) { return KgeoArc(k); }

// The no-distance value is ruled out first, so that it is never compared with a limit as if it
// were a length.
bool Within(int distance, int limit) { return distance != KgeoNoDistance && distance <= limit; }
// Keeps the half of an odd width: for width 7 the limit is 3.5, so distance 4 fails here, while
// Within with HalfUp(7) = 4 accepts it.
bool WithinReal(int distance, double limit) { return distance != KgeoNoDistance && distance <= limit; }

// The closed outline of a tapered board arc.
struct ArcOutline {
    // Must stay declared before count: members are initialised in order of declaration, and the
    // initialiser of count is what fills this array.
    KpatVertex records[KpatArc::kMaxOutlineRecords];
    int count;
    explicit ArcOutline(const KpatArc& k) : count(k.OutlineVertices(records)) {}
    KpatPolygon Polygon() const { return KpatPolygon(records, count); }
};

// A plain polygon against a centre figure within a distance: the polygon holds the figure's start, or the
// figure comes within `limit` of its open point list or its closing edge.
template <class Centre>
int PolygonWithin(const KgeoPolygon& p, const Centre& c, const KgeoPoint& start, int limit)
{
    const int n = p.PointCount();
    // Without points there is neither an area nor a closing edge to index below.
    if (n <= 0)
        return 0;
    // Catches a figure lying deep inside, farther than limit from the edges. One point is enough,
    // because a figure that starts outside and reaches the inside has to meet an edge, which the
    // distances below find.
    if (p.ContainsPoint(start))
        return 1;
    if (Within(c.DistanceToPolyline(p.Points(), n), limit))
        return 1;
    // The point list does not repeat its first point: four corners give three edges, and the
    // fourth, from the last point back to the first, is measured here.
    const KgeoPoint closing[2] = {p.Points()[n - 1], p.Points()[0]};
    return Within(c.DistanceToPolyline(closing, 2), limit) ? 1 : 0;
}

// The polygon with a pen width as its pen outline, or the polygon itself.
struct PenPolygon {
    // Owns the pen outline for as long as the reference below is used. It has to be declared
    // first, since the initialiser of polygon reads it.
    std::unique_ptr<KpatPolygon> outline;
    // Refers either to the outline above or to the caller's own polygon, which must therefore
    // outlive this object.
    const KpatPolygon& polygon;
    explicit PenPolygon(const KpatPolygon& p)
        : outline(p.penWidth > 0 ? KpatPolygonPenOutline(p) : nullptr), polygon(outline ? *outline : p) {}
};

}  // namespace

// ---- board lines

int KpatTouchWideLineLine(const KpatLine& l, const KgeoLine& m)
{
    return WithinReal(Centre(l).DistanceToLine(m), l.width * 0.5) ? 1 : 0;
}
int KpatTouchLineWideLine(const KgeoLine& m, const KpatLine& l) { return KpatTouchWideLineLine(l, m); }

int KpatTouchDistanceWideLine(const KgeoFigure& f, const KpatLine& l)
{
    // The figure measures its own distance to the centre segment, passed as a polyline of two
    // points, so one leaf serves different kinds of figure.
    const KgeoPoint ends[2] = {l.start, l.end};
    return Within(f.DistanceToPolyline(ends, 2), HalfUp(l.width)) ? 1 : 0;
}
int KpatTouchWideLineDistance(const KpatLine& l, const KgeoFigure& f) { return KpatTouchDistanceWideLine(f, l); }

int KpatTouchWideLinePolyline(const KpatLine& l, const KgeoPolyline& p)
{
    if (p.PointCount() <= 0)
        return 0;
    return Within(Centre(l).DistanceToPolyline(p.Points(), p.PointCount()), HalfUp(l.width)) ? 1 : 0;
}
int KpatTouchPolylineWideLine(const KgeoPolyline& p, const KpatLine& l) { return KpatTouchWideLinePolyline(l, p); }

int KpatTouchPolygonWideLine(const KgeoPolygon& p, const KpatLine& l)
{
    return PolygonWithin(p, Centre(l), l.start, HalfUp(l.width));
}
int KpatTouchWideLinePolygon(const KpatLine& l, const KgeoPolygon& p) { return KpatTouchPolygonWideLine(p, l); }

int KpatTouchTextWideLine(const KgeoText& t, const KpatLine& l)
{
    // A text is tested as its outline polygon; when no outline can be made it touches nothing.
    KgeoPolygon outline;
    return KgeoTextOutline(t, &outline) ? KpatTouchPolygonWideLine(outline, l) : 0;
}
int KpatTouchWideLineText(const KpatLine& l, const KgeoText& t) { return KpatTouchTextWideLine(t, l); }

int KpatTouchWideLines(const KpatLine& l1, const KpatLine& l2)
{
    const KgeoPoint ends[2] = {l1.start, l1.end};
    // The widths are added before rounding: 5 and 5 give a limit of 5, where rounding each half up
    // would give 3 + 3 = 6. The cast comes before the sum so that large widths do not overflow an
    // int.
    return Within(Centre(l2).DistanceToPolyline(ends, 2), HalfUp(static_cast<long long>(l1.width) + l2.width)) ? 1 : 0;
}

int KpatTouchWideLineSurface(const KpatLine& l, const KpatSurface& s)
{
    // The line is passed as the oblong with the same ends and width, so its body is tested by the
    // same code as oblongs.
    return KpatTouchOblongSurface(KgeoOblong(l.start, l.end, l.width), s);
}

// ---- board arcs

int KpatTouchLineWideArc(const KgeoLine& m, const KpatArc& k)
{
    // A tapered arc has no one half width to compare with, so its outline is tested instead. The
    // same branch opens the other arc leaves, and after it startWidth holds for the whole arc.
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchLineOutline(m, o.records, o.count);
    }
    return WithinReal(Centre(k).DistanceToLine(m), k.startWidth * 0.5) ? 1 : 0;
}

int KpatTouchBoxWideArc(const KgeoBox& b, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchBoxOutline(b, o.records, o.count);
    }
    return Within(Centre(k).DistanceToBox(b), HalfUp(k.startWidth)) ? 1 : 0;
}

int KpatTouchCircleWideArc(const KgeoCircle& c, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchCircleOutline(c, o.records, o.count);
    }
    return Within(Centre(k).DistanceToCircle(c), HalfUp(k.startWidth)) ? 1 : 0;
}

int KpatTouchArcWideArc(const KgeoArc& a, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchArcOutline(a, o.records, o.count);
    }
    return Within(Centre(k).DistanceToArc(a), HalfUp(k.startWidth)) ? 1 : 0;
}

int KpatTouchPolylineWideArc(const KgeoPolyline& p, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchPolylineOutline(p, o.records, o.count);
    }
    if (p.PointCount() <= 0)
        return 0;
    return Within(Centre(k).DistanceToPolyline(p.Points(), p.PointCount()), HalfUp(k.startWidth)) ? 1 : 0;
}

int KpatTouchPolygonWideArc(const KgeoPolygon& p, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchPolygonOutline(p, o.records, o.count);
    }
    // The arc's start serves as the containment point, so an arc wholly inside the polygon counts
    // even when it is far from the edges.
    return PolygonWithin(p, Centre(k), k.start, HalfUp(k.startWidth));
}

int KpatTouchOblongWideArc(const KgeoOblong& ob, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchOblongOutline(ob, o.records, o.count);
    }
    // The oblong is reduced to its centre segment, and its width goes into the limit together with
    // that of the arc.
    const KgeoPoint ends[2] = {ob.start, ob.end};
    return Within(Centre(k).DistanceToPolyline(ends, 2), HalfUp(static_cast<long long>(k.startWidth) + ob.width)) ? 1 : 0;
}

int KpatTouchTextWideArc(const KgeoText& t, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchTextOutline(t, o.records, o.count);
    }
    KgeoPolygon outline;
    // The arc is known to be uniform here, so the call goes to the centre distance branch of the
    // polygon leaf.
    return KgeoTextOutline(t, &outline) ? KpatTouchPolygonWideArc(outline, k) : 0;
}

int KpatTouchWideLineWideArc(const KpatLine& l, const KpatArc& k)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchWideLineOutline(l, o.records, o.count);
    }
    const KgeoPoint ends[2] = {l.start, l.end};
    return Within(Centre(k).DistanceToPolyline(ends, 2), HalfUp(static_cast<long long>(k.startWidth) + l.width)) ? 1 : 0;
}

int KpatTouchWideArcPatPolygon(const KpatArc& k, const KpatPolygon& p)
{
    // The temporary ArcOutline lives until the whole call has returned, so its records remain
    // valid while the polygon made from them is tested.
    if (!k.IsUniform())
        return KpatTouchPatPolygons(ArcOutline(k).Polygon(), p);
    return KpatTouchWideArcOutline(k, p.Records(), p.VertexCount());
}

int KpatTouchWideArcPatPolylineBody(const KpatArc& k, const KpatPolyline& p)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchPatPolylineOutline(p, o.records, o.count);
    }
    // Does no box comparison of its own; the limit holds the arc's half width only.
    return Within(KpatWidePolylineDistanceToArc(p, Centre(k)), HalfUp(k.startWidth)) ? 1 : 0;
}

int KpatTouchWideArcPatPolyline(const KpatArc& k, const KpatPolyline& p)
{
    if (!k.IsUniform()) {
        const ArcOutline o(k);
        return KpatTouchPatPolylineOutline(p, o.records, o.count);
    }
    // The boxes are compared first because two of the outcomes settle the answer without
    // measuring; the others leave it to the body test.
    const int r = KpatBoxRelation(KpatBoxOf(k), KpatBoxOf(p));
    if (r == KpatBoxesDisjoint)
        return 0;
    // One box spans the other from side to side and is itself spanned from top to bottom, so the
    // two connected figures must meet somewhere.
    if (r == KpatBoxesCrossing)
        return 1;
    return KpatTouchWideArcPatPolylineBody(k, p);
}

int KpatTouchWideArcs(const KpatArc& k1, const KpatArc& k2)
{
    // Two uniform arcs need only the distance between their centre arcs. Widths 4 and 7 give the
    // limit HalfUp(11) = 6.
    if (k1.IsUniform() && k2.IsUniform())
        return Within(Centre(k2).DistanceToArc(Centre(k1)), HalfUp(static_cast<long long>(k1.startWidth) + k2.startWidth)) ? 1 : 0;
    if (k1.IsUniform())
        return KpatTouchWideArcPatPolygon(k1, ArcOutline(k2).Polygon());
    // The arguments change places so that the uniform arc comes first and keeps its distance test;
    // touching is symmetric, so the answer is the same.
    if (k2.IsUniform())
        return KpatTouchWideArcPatPolygon(k2, ArcOutline(k1).Polygon());
    return KpatTouchPatPolygons(ArcOutline(k1).Polygon(), ArcOutline(k2).Polygon());
}

// ---- board polygons with a pen width, donuts

int KpatTouchPatPolygons(const KpatPolygon& p1, const KpatPolygon& p2)
{
    // Both holders must stay in scope until the call returns, since the records passed on may
    // belong to the outlines they own.
    const PenPolygon a(p1);
    const PenPolygon b(p2);
    return KpatTouchOutlines(a.polygon.Records(), a.polygon.VertexCount(), b.polygon.Records(), b.polygon.VertexCount());
}

int KpatTouchPatPolygonSurface(const KpatPolygon& p, const KpatSurface& s)
{
    const PenPolygon a(p);
    return KpatTouchOutlineSurface(s, a.polygon.Records(), a.polygon.VertexCount());
}

std::unique_ptr<KpatSurface> KpatDonutSurface(const KgeoDonut& donut)
{
    auto surface = std::make_unique<KpatSurface>(KgeoCircle(donut.centre, donut.radius));
    // The hole is a window, so a figure lying wholly within the inner circle does not touch the
    // donut.
    surface->AddNewWindow(KgeoCircle(donut.centre, donut.inner));
    return surface;
}

int KpatTouchDonutFigure(const KgeoDonut& d, const KgeoFigure& f)
{
    // The surface is built anew for each call and is released only after the test has returned.
    return KpatTouchSurfaceFigure(*KpatDonutSurface(d), f);
}
