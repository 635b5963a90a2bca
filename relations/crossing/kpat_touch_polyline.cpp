// Touch tests against board polylines (kpat_touch_polyline.h): element walks for a line, an arc and a box,
// and the tests of the other kinds built on them.
#include "relations/crossing/kpat_touch_polyline.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_bounds.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_vertex_measures.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_clearance.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/crossing/kpat_pen_outline.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/kpat_touch_outline.h"

// Decides whether a figure touches a board polyline, taken as a chain of wide elements: arcs,
// lines and fillets. A box comparison comes first; if it leaves the answer open, the figure is
// tried against each wide element until one touches. Straight elements are measured from their
// centre line against half the width, or taken as a box when the ends are square and the line runs
// along an axis, while fillets are turned into outline polygons. Polygons, texts and open
// polylines are broken down into line tests, and vertex outlines into line and arc tests. The
// surface test adds a window check for a polyline that lies inside the surface's box.
bool KpatPolylineHasSquareEnds(const KpatPolyline& polyline) { return ((polyline.flags >> 4) & 0xF) == 1; }

namespace {

// Rounds an odd width up, so 5 gives 3 and 4 gives 2. The sum is formed in long long, so the
// largest int width does not overflow.
int HalfUp(long long width) { return static_cast<int>((width + 1) >> 1); }
// KgeoNoDistance is refused before the comparison, so a missing distance never counts as contact
// whatever its value. The long long limit lets callers add a radius and a half width without
// overflow.
bool Within(int distance, long long limit) { return distance != KgeoNoDistance && distance <= limit; }

// Calls f on every wide element of the polyline (board arc, board line, fillet) until it answers 1.
template <class F>
int AnyWideElement(const KpatPolyline& p, F f)
{
    // An empty polyline answers 0 before an iterator is built on it.
    if (p.VertexCount() <= 0)
        return 0;
    for (KpatWideVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e != nullptr && f(*e))
            return 1;
    }
    return 0;
}

// A line element taken as its box: square ends, horizontal or vertical.
bool IsSquareLine(const KpatPolyline& p, const KpatLine& l) { return KpatPolylineHasSquareEnds(p) && l.IsHorizontalOrVertical(); }

KgeoLine CentreLine(const KpatLine& l) { return KgeoLine(l.start, l.end); }
// The result carries no width, so callers have to bring the half width into the limit they compare
// with.
KgeoArc CentreArc(const KpatArc& k) { return KgeoArc(k); }

// The outline polygon of a fillet element.
KpatPolygon FilletPolygon(const KpatFillet& f)
{
    KpatPolygon polygon;
    KpatFilletOutline(f, polygon);
    return polygon;
}

KgeoLine FilletAxis(const KpatFillet& f) { return KgeoLine(f.start, f.direction); }

// Returns 1 when the boxes settle the matter and then sets *answer; returns 0 and leaves *answer
// unset when one box is inside the other or they merely overlap. Callers leave answer
// uninitialised, so they may read it only after a return of 1.
int BoxFirst(const KgeoBoxRep& a, const KgeoBoxRep& b, int* answer)
{
    const int r = KpatBoxRelation(a, b);
    if (r == KpatBoxesDisjoint)
        return *answer = 0, 1;
    if (r == KpatBoxesCrossing)
        return *answer = 1, 1;
    return 0;
}

}  // namespace

// Makes no box comparison of its own, so callers filter first: KpatTouchLinePatPolyline by the two
// boxes, KpatTouchPatPolylineVertices by the polyline's box against each outline edge.
int KpatTouchLinePatPolylineElements(const KgeoLine& m, const KpatPolyline& p)
{
    return AnyWideElement(p, [&](const KgeoFigure& e) {
        switch (e.TypeCode()) {
        case KgeoTypePatArc:
            // With a clearance of 0, everything but farther counts as touch, so exact contact
            // answers 1.
            return KpatCompareClearanceWideArcLine(static_cast<const KpatArc&>(e), m, 0) != KpatClearanceFarther ? 1 : 0;
        case KgeoTypePatLine: {
            const KpatLine& l = static_cast<const KpatLine&>(e);
            // Such an element fills its box right to the corners, which a distance from the centre
            // line would round off.
            if (IsSquareLine(p, l))
                return KgeoIntersectsBoxLine(KgeoBox(KpatBoxOf(l)), m);
            const int d = CentreLine(l).DistanceToLine(m);
            // The limit is the unrounded half: a width of 5 gives 2.5, so a distance of 2 touches
            // and 3 does not.
            return d != KgeoNoDistance && d <= l.width * 0.5 ? 1 : 0;
        }
        case KgeoTypePatFillet: {
            const KpatFillet& f = static_cast<const KpatFillet&>(e);
            // A cheap refusal that saves building the outline polygon for a line too far from the
            // fillet's axis.
            if (FilletAxis(f).DistanceToLine(m) > f.tipRadius)
                return 0;
            const KpatPolygon outline = FilletPolygon(f);
            return KpatTouchLineOutline(m, outline.Records(), outline.VertexCount());
        }
        default: return 0;
        }
    });
}

int KpatTouchArcPatPolylineElements(const KgeoArc& a, const KpatPolyline& p)
{
    const KgeoPoint c = a.Centre();
    // Held as long long so that adding a half width or a tip radius below cannot overflow an int.
    const long long r = a.radius;
    return AnyWideElement(p, [&](const KgeoFigure& e) {
        switch (e.TypeCode()) {
        case KgeoTypePatArc: {
            const KpatArc& k = static_cast<const KpatArc&>(e);
            // Points of the arc lie at distance r from c, so it cannot reach a band whose centre
            // arc is farther from c than r plus half the width. With r 100 and width 20, a
            // distance of 111 is refused. A tapered arc skips this, since its start width alone
            // does not bound it.
            if (k.IsUniform() && !Within(CentreArc(k).DistanceToPoint(c), r + (k.startWidth >> 1)))
                return 0;
            return KpatTouchArcWideArc(a, k);
        }
        case KgeoTypePatLine: {
            const KpatLine& l = static_cast<const KpatLine&>(e);
            if (IsSquareLine(p, l)) {
                const KgeoBox box(KpatBoxOf(l));
                // The distance from the centre is checked first: a box farther away than the
                // radius cannot meet the arc.
                return Within(box.DistanceToPoint(c), r) && KgeoIntersectsArcBox(a, box) ? 1 : 0;
            }
            const KgeoPoint ends[2] = {l.start, l.end};
            // The qualified call runs KgeoArc's own version even if the object passed in is of a
            // derived class.
            return Within(a.KgeoArc::DistanceToPolyline(ends, 2), HalfUp(l.width)) ? 1 : 0;
        }
        case KgeoTypePatFillet: {
            const KpatFillet& f = static_cast<const KpatFillet&>(e);
            // The same reach argument as for the wide arc, with the tip radius in place of the
            // half width.
            if (!Within(FilletAxis(f).DistanceToPoint(c), static_cast<long long>(f.tipRadius) + r))
                return 0;
            const KpatPolygon outline = FilletPolygon(f);
            return KpatTouchArcOutline(a, outline.Records(), outline.VertexCount());
        }
        default: return 0;
        }
    });
}

int KpatTouchBoxPatPolylineElements(const KgeoBox& b, const KpatPolyline& p)
{
    // Catches a polyline lying wholly inside the box. The arc and line tests below measure to the
    // box's sides, so an element well away from them would be missed. If the start is outside, a
    // polyline that enters the box has to cross a side.
    if (p.VertexCount() > 0 && b.ContainsPoint(p.LineStartPoint()))
        return 1;
    KgeoPoint ring[5];
    b.Corners(ring);
    // Repeats the first corner to close the ring; without it the fourth side would not be
    // measured.
    ring[4] = ring[0];
    return AnyWideElement(p, [&](const KgeoFigure& e) {
        switch (e.TypeCode()) {
        case KgeoTypePatArc: {
            const KpatArc& k = static_cast<const KpatArc&>(e);
            // One half width cannot describe a tapered arc, so it gets its own test instead of the
            // distance to the ring.
            if (!k.IsUniform())
                return KpatTouchBoxWideArc(b, k);
            return Within(CentreArc(k).DistanceToPolyline(ring, 5), HalfUp(k.startWidth)) ? 1 : 0;
        }
        case KgeoTypePatLine: {
            const KpatLine& l = static_cast<const KpatLine&>(e);
            if (IsSquareLine(p, l))
                return KgeoIntersectsBoxBox(b, KgeoBox(KpatBoxOf(l)));
            return Within(CentreLine(l).DistanceToPolyline(ring, 5), HalfUp(l.width)) ? 1 : 0;
        }
        case KgeoTypePatFillet: {
            const KpatPolygon outline = FilletPolygon(static_cast<const KpatFillet&>(e));
            return KpatTouchBoxOutline(b, outline.Records(), outline.VertexCount());
        }
        default: return 0;
        }
    });
}

int KpatTouchLinePatPolyline(const KgeoLine& m, const KpatPolyline& p)
{
    int answer;
    return BoxFirst(KpatBoxOf(m), KpatBoxOf(p), &answer) ? answer : KpatTouchLinePatPolylineElements(m, p);
}
// The forms with the polyline first only swap the arguments, so a change to the other order
// reaches both.
int KpatTouchPatPolylineLine(const KpatPolyline& p, const KgeoLine& m) { return KpatTouchLinePatPolyline(m, p); }

int KpatTouchArcPatPolyline(const KgeoArc& a, const KpatPolyline& p)
{
    int answer;
    return BoxFirst(KpatBoxOf(a), KpatBoxOf(p), &answer) ? answer : KpatTouchArcPatPolylineElements(a, p);
}
int KpatTouchPatPolylineArc(const KpatPolyline& p, const KgeoArc& a) { return KpatTouchArcPatPolyline(a, p); }

int KpatTouchBoxPatPolyline(const KgeoBox& b, const KpatPolyline& p)
{
    int answer;
    return BoxFirst(b.Rep(), KpatBoxOf(p), &answer) ? answer : KpatTouchBoxPatPolylineElements(b, p);
}
int KpatTouchPatPolylineBox(const KpatPolyline& p, const KgeoBox& b) { return KpatTouchBoxPatPolyline(b, p); }

int KpatTouchPolylinePatPolyline(const KgeoPolyline& l, const KpatPolyline& p)
{
    int answer;
    if (BoxFirst(KpatBoxOf(l), KpatBoxOf(p), &answer))
        return answer;
    const KgeoPoint* pts = l.Points();
    // Each segment goes through the boxed line test, so segments away from the polyline's box cost
    // only a box comparison. Fewer than two points give no segment, and the answer is then 0.
    for (int i = 1; i < l.PointCount(); ++i) {
        if (KpatTouchLinePatPolyline(KgeoLine(pts[i - 1], pts[i]), p))
            return 1;
    }
    return 0;
}
int KpatTouchPatPolylinePolyline(const KpatPolyline& p, const KgeoPolyline& l) { return KpatTouchPolylinePatPolyline(l, p); }

int KpatTouchPolygonPatPolyline(const KgeoPolygon& g, const KpatPolyline& p)
{
    int answer;
    if (BoxFirst(KpatBoxOf(g), KpatBoxOf(p), &answer))
        return answer;
    const int n = g.PointCount();
    if (n <= 0)
        return 0;
    // Needed for a polyline lying wholly inside the polygon, where no edge comes near it.
    if (p.VertexCount() > 0 && g.ContainsPoint(p.LineStartPoint()))
        return 1;
    const KgeoPoint* pts = g.Points();
    for (int i = 0; i < n; ++i) {
        // Index 0 pairs with the last point to close the polygon: three points give the edges 2-0,
        // 0-1 and 1-2.
        if (KpatTouchLinePatPolyline(KgeoLine(pts[i == 0 ? n - 1 : i - 1], pts[i]), p))
            return 1;
    }
    return 0;
}
int KpatCrossesReversed(const KpatPolyline& p, const KgeoPolygon& g) { return KpatTouchPolygonPatPolyline(g, p); }

int KpatTouchTextPatPolyline(const KgeoText& t, const KpatPolyline& p)
{
    KgeoPolygon outline;
    // A text whose outline cannot be formed answers 0; otherwise its outline polygon stands in for
    // it.
    return KgeoTextOutline(t, &outline) ? KpatTouchPolygonPatPolyline(outline, p) : 0;
}
int KpatTouchPatPolylineText(const KpatPolyline& p, const KgeoText& t) { return KpatTouchTextPatPolyline(t, p); }

int KpatTouchCirclePatPolyline(const KgeoCircle& c, const KpatPolyline& p)
{
    int answer;
    if (BoxFirst(KpatBoxOf(c), KpatBoxOf(p), &answer))
        return answer;
    // One distance from the centre replaces the element walk. With a radius of 50, a distance of
    // 50 touches and 51 does not.
    const int d = p.DistanceToPoint(c.centre);
    return d != KgeoNoDistance && c.radius >= d ? 1 : 0;
}
int KpatTouchPatPolylineCircle(const KpatPolyline& p, const KgeoCircle& c) { return KpatTouchCirclePatPolyline(c, p); }

int KpatTouchOblongPatPolyline(const KgeoOblong& o, const KpatPolyline& p)
{
    int answer;
    if (BoxFirst(KpatBoxOf(o), KpatBoxOf(p), &answer))
        return answer;
    // Has to come before the two points are read, as an empty polyline has none.
    if (p.VertexCount() <= 0)
        return 0;
    if (o.ContainsPoint(p.FirstPoint()) || o.ContainsPoint(p.LineStartPoint()))
        return 1;
    // The oblong is taken as its centre segment widened by half its width, so a width of 7 allows
    // a distance of 4.
    const KgeoPoint ends[2] = {o.start, o.end};
    return Within(p.DistanceToPolyline(ends, 2), HalfUp(o.width)) ? 1 : 0;
}
int KpatTouchPatPolylineOblong(const KpatPolyline& p, const KgeoOblong& o) { return KpatTouchOblongPatPolyline(o, p); }

int KpatTouchWideLinePatPolyline(const KpatLine& l, const KpatPolyline& p)
{
    int answer;
    return BoxFirst(KpatBoxOf(l), KpatBoxOf(p), &answer) ? answer : KpatTouchWideLineDistance(l, p);
}
int KpatTouchPatPolylineWideLine(const KpatPolyline& p, const KpatLine& l) { return KpatTouchWideLinePatPolyline(l, p); }

// Expects pbox to be the box of p and rbox that of the records; both only filter, and the relation
// between them is not checked here. The polyline's start inside the outline answers 1 at once,
// otherwise each outline edge that reaches pbox is run against all the wide elements.
int KpatTouchPatPolylineVertices(const KpatPolyline& p, const KpatVertex* r, int n, const KgeoBoxRep& pbox,
                                 const KgeoBoxRep& rbox)
{
    if (n <= 0 || p.VertexCount() <= 0)
        return 0;
    const KgeoPoint start = p.LineStartPoint();
    // The box check spares the costlier containment test for a start that is plainly outside.
    if (rbox.ContainsPoint(start) && KpatVertexContainsPoint(r, n, start))
        return 1;
    const KgeoBox box(pbox);
    for (KpatVertexItr it(r, n, 1); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypeLine) {
            const KgeoLine& l = static_cast<const KgeoLine&>(*e);
            // An edge of length 0 is passed over, and the box filter comes before the walk because
            // that walk repeats for each edge.
            if (l.start != l.end && KgeoIntersectsBoxLine(box, l) && KpatTouchLinePatPolylineElements(l, p))
                return 1;
        } else if (e->TypeCode() == KgeoTypeArc) {
            const KgeoArc& a = static_cast<const KgeoArc&>(*e);
            if (KgeoIntersectsBoxArc(box, a) && KpatTouchArcPatPolylineElements(a, p))
                return 1;
        }
    }
    return 0;
}

int KpatTouchPatPolylineOutline(const KpatPolyline& p, const KpatVertex* r, int n)
{
    // Checked before the bounding box is formed, so no box is taken of an empty outline.
    if (n <= 0)
        return 0;
    KgeoBoxRep rbox;
    KpatVertexBoundingBox(rbox, r, n);
    const KgeoBoxRep pbox = KpatBoxOf(p);
    int answer;
    return BoxFirst(pbox, rbox, &answer) ? answer : KpatTouchPatPolylineVertices(p, r, n, pbox, rbox);
}

int KpatTouchPatPolylinePatPolygon(const KpatPolyline& p, const KpatPolygon& g)
{
    return KpatTouchPatPolylineOutline(p, g.Records(), g.VertexCount());
}
int KpatTouchPatPolygonPatPolyline(const KpatPolygon& g, const KpatPolyline& p) { return KpatTouchPatPolylinePatPolygon(p, g); }

int KpatTouchPatPolylines(const KpatPolyline& p1, const KpatPolyline& p2)
{
    const KgeoBoxRep box2 = KpatBoxOf(p2);
    int answer;
    if (BoxFirst(KpatBoxOf(p1), box2, &answer))
        return answer;
    const KgeoBox b2(box2);
    // Walks the elements of p1 and drops those that do not reach the box of p2, so the full test
    // against p2 is made only for the rest.
    return AnyWideElement(p1, [&](const KgeoFigure& e) {
        switch (e.TypeCode()) {
        case KgeoTypePatArc: {
            const KpatArc& k = static_cast<const KpatArc&>(e);
            return KpatTouchBoxWideArc(b2, k) ? KpatTouchWideArcPatPolylineBody(k, p2) : 0;
        }
        case KgeoTypePatLine: {
            const KpatLine& l = static_cast<const KpatLine&>(e);
            // The square ends are those of p1, the polyline that owns the element; the ends of p2
            // are looked at inside the element walk.
            if (IsSquareLine(p1, l)) {
                const KgeoBox lb(KpatBoxOf(l));
                return KgeoIntersectsBoxBox(lb, b2) && KpatTouchBoxPatPolylineElements(lb, p2) ? 1 : 0;
            }
            // The same distance test is asked twice, first against the box of p2 as the cheap
            // filter and then against p2 itself.
            return KpatTouchWideLineDistance(l, b2) && KpatTouchWideLineDistance(l, p2) ? 1 : 0;
        }
        case KgeoTypePatFillet: {
            const KpatPolygon outline = FilletPolygon(static_cast<const KpatFillet&>(e));
            if (!KpatTouchBoxOutline(b2, outline.Records(), outline.VertexCount()))
                return 0;
            // The outline plays the part of the records here, so p2's box goes first and the
            // outline's box second. Both have the same type, so a swap would compile unnoticed.
            return KpatTouchPatPolylineVertices(p2, outline.Records(), outline.VertexCount(), box2, KpatBoxOf(outline));
        }
        default: return 0;
        }
    });
}

int KpatTouchPatPolylineSurface(const KpatPolyline& p, const KpatSurface& surface)
{
    const KpatPenSurface pen(surface);
    const KpatSurface& s = pen.Get();
    const KgeoBoxRep pbox = KpatBoxOf(p);
    const KgeoBoxRep sbox = KpatBoxOf(s);
    const int r = KpatBoxRelation(pbox, sbox);
    if (r == KpatBoxesDisjoint)
        return 0;
    if (r == KpatBoxesCrossing)
        return 1;
    // Contact with the outer outline is required before the windows matter. An empty polyline also
    // answers 0 here, so its start point is not read below.
    if (!KpatTouchPatPolylineVertices(p, s.Records(), s.VertexCount(), pbox, sbox))
        return 0;
    // A polyline whose box is not strictly inside the surface's box cannot lie wholly in a window,
    // so the contact found stands.
    if (r != KpatBoxFirstInside)
        return 1;
    const KgeoPoint start = p.LineStartPoint();
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
        // Box and start point must both be in the window. For a window of 20..80 a polyline box of
        // 30..70 qualifies, while 10..70 sticks out and leaves the answer at 1 unless another
        // window encloses it.
        if (!KpatBoxOf(*w).EnclosesBox(pbox) || !w->ContainsPoint(start))
            continue;
        const KgeoBox box(pbox);
        for (KpatVertexItr it(*w); it.IsValid(); it.Next()) {
            const KgeoFigure* e = it.Current();
            // Window edges clear of the polyline's box are dropped before the full test against
            // the polyline.
            if (e != nullptr && KpatCompareClearanceBoxFigure(box, *e, 0) != KpatClearanceFarther &&
                KpatTouchPatPolylineFigure(p, *e))
                return 1;
        }
        // The first window that encloses the polyline decides: no edge of it is touched, so the
        // polyline lies in the hole and later windows are not asked.
        return 0;
    }
    return 1;
}
