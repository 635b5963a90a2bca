// Touch tests of single figures against vertex-record outlines and board surfaces (the three forms of
// kpat_touch_outline.h). Each kind is a probe: its box, the point tested for containment in the outline,
// the point tested for containment in a window, and its element tests; the three forms are written once
// over the probes.
#include "relations/crossing/kpat_touch_outline.h"

#include <memory>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_bounds.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_vertex_measures.h"
#include "relations/crossing/kpat_pen_outline.h"

// Decides whether one figure touches a closed outline of vertex records or a surface with windows.
// A probe wraps the figure and supplies its box, its containment points and its element tests, and
// three templates do the rest. RecordsForm asks whether the outline holds a point of the figure
// and then walks the outline's elements; BoxedForm compares boxes before that; SurfaceForm adds
// the pen width and the windows. The functions after the templates choose a probe and a form, and
// first replace texts by polygons and, in the outline and surface forms, tapered arcs by their
// outlines.
int KpatBoxRelation(const KgeoBoxRep& a, const KgeoBoxRep& b)
{
    // The comparisons are strict, so boxes that share just a side or a corner are not disjoint:
    // with a.x2 = 10 and b.x1 = 10 the test goes on.
    if (a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1)
        return KpatBoxesDisjoint;
    // Inside means strictly inside on all four sides. A box from 0 to 5 in one from 0 to 10 shares
    // the side at 0 and ends up as an overlap, which SurfaceForm relies on when it decides whether
    // to look at windows.
    if (a.x1 < b.x1 && b.x2 < a.x2 && a.y1 < b.y1 && b.y2 < a.y2)
        return KpatBoxSecondInside;
    if (b.x1 < a.x1 && a.x2 < b.x2 && b.y1 < a.y1 && a.y2 < b.y2)
        return KpatBoxFirstInside;
    // One box is wider and the other taller. With a at x 0..10, y 4..6 and b at x 4..6, y 0..10, a
    // reaches past b to the left and right and b past a below and above, so connected figures
    // filling these boxes must meet.
    if ((a.x1 < b.x1 && b.x2 < a.x2 && b.y1 < a.y1 && a.y2 < b.y2) ||
        (b.x1 < a.x1 && a.x2 < b.x2 && a.y1 < b.y1 && b.y2 < a.y2))
        return KpatBoxesCrossing;
    // What remains, equal boxes and shared sides included, says nothing certain about the figures,
    // so callers go on to the exact tests.
    return KpatBoxesOverlap;
}

KgeoBoxRep KpatBoxOf(const KgeoFigure& figure)
{
    KgeoBoxRep box;
    figure.BoundingBox(&box);
    return box;
}

namespace {

KgeoBoxRep RecordsBox(const KpatVertex* records, int count)
{
    KgeoBoxRep box;
    KpatVertexBoundingBox(box, records, count);
    return box;
}

// Rounds half an odd width up: 7 gives 4, and 8 gives 4 as well. The wide parameter keeps the + 1
// from overflowing at the largest int.
int HalfUp(long long width) { return static_cast<int>((width + 1) >> 1); }

bool IsSegment(const KgeoFigure& e) { return e.TypeCode() == KgeoTypeLine; }
bool IsArc(const KgeoFigure& e) { return e.TypeCode() == KgeoTypeArc; }
// The cast is unchecked, so the type code must have been tested before, here and in AsArc.
const KgeoLine& AsLine(const KgeoFigure& e) { return static_cast<const KgeoLine&>(e); }
const KgeoArc& AsArc(const KgeoFigure& e) { return static_cast<const KgeoArc&>(e); }

// Calls f on each line and arc element of the closed outline until it answers 1.
template <class F>
int AnyElement(const KpatVertex* records, int count, F f)
{
    if (count <= 0)
        return 0;
    for (KpatVertexItr it(records, count, 1); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        // Letting through only lines and arcs is what allows the probes to treat an element that
        // is not a segment as an arc without asking again. Null elements are skipped, and the
        // first hit ends the walk.
        if (e != nullptr && (IsSegment(*e) || IsArc(*e)) && f(*e))
            return 1;
    }
    return 0;
}

// A probe per kind. Members: Box(); HasRecordPoint and RecordPoint (the point tested inside the outline);
// WindowPoint; Walk(records, count) the records form's element part; InWindow(element).

struct LineProbe {
    // The probe keeps a reference, not a copy, so it must not outlive the figure; the functions
    // below build it for the length of one call.
    const KgeoLine& x;
    KgeoBoxRep Box() const { return KpatBoxOf(x); }
    // Any point of the line would do: if the line meets no element of the outline, it lies
    // entirely on one side of it.
    bool RecordPoint(KgeoPoint* p) const { return *p = x.start, true; }
    KgeoPoint WindowPoint() const { return x.start; }
    int Element(const KgeoFigure& e) const
    {
        return IsSegment(e) ? KgeoIntersectsLineLine(AsLine(e), x) : KgeoIntersectsArcLine(AsArc(e), x);
    }
    int Walk(const KpatVertex* r, int n) const { return AnyElement(r, n, [&](const KgeoFigure& e) { return Element(e); }); }
    int InWindow(const KgeoFigure& e) const { return Element(e); }
};

struct BoxProbe {
    const KgeoBox& x;
    KgeoBoxRep Box() const { return x.Rep(); }
    // This corner differs from the one in WindowPoint, but the choice does not affect the answer:
    // when no outline element meets the box, its corners all lie on the same side.
    bool RecordPoint(KgeoPoint* p) const { return *p = {x.x2, x.y1}, true; }
    KgeoPoint WindowPoint() const { return {x.x1, x.y1}; }
    int Element(const KgeoFigure& e) const
    {
        return IsSegment(e) ? KgeoIntersectsLineBox(AsLine(e), x) : KgeoIntersectsArcBox(AsArc(e), x);
    }
    int Walk(const KpatVertex* r, int n) const { return AnyElement(r, n, [&](const KgeoFigure& e) { return Element(e); }); }
    int InWindow(const KgeoFigure& e) const { return Element(e); }
};

struct CircleProbe {
    const KgeoCircle& x;
    KgeoBoxRep Box() const { return KpatBoxOf(x); }
    bool RecordPoint(KgeoPoint* p) const { return *p = x.centre, true; }
    KgeoPoint WindowPoint() const { return x.centre; }
    int Walk(const KpatVertex* r, int n) const
    {
        // The first element's start is tested against the disc because the circle may surround the
        // whole outline. Its centre can then lie outside the outline, so the containment test in
        // RecordsForm would not notice. One point is enough, since an outline only partly in the
        // disc also crosses the circle.
        bool first = true;
        int inside = 0;
        const int hit = AnyElement(r, n, [&](const KgeoFigure& e) {
            if (first) {
                first = false;
                const KgeoPoint s = IsSegment(e) ? AsLine(e).start : AsArc(e).start;
                if (x.ContainsPoint(s))
                    return inside = 1;
            }
            return IsSegment(e) ? KgeoIntersectsLineCircle(AsLine(e), x) : KgeoIntersectsArcCircle(AsArc(e), x);
        });
        return hit != 0 || inside != 0 ? 1 : 0;
    }
    int InWindow(const KgeoFigure& e) const
    {
        // By now the centre is known to lie in the window, so the circle reaches the copper only
        // where the window's edge comes within the radius. With radius 10, an edge at distance 10
        // touches and one at 12 does not.
        return static_cast<double>(e.DistanceToPoint(x.centre)) <= static_cast<double>(x.radius) ? 1 : 0;
    }
};

struct ArcProbe {
    const KgeoArc& x;
    KgeoBoxRep Box() const { return KpatBoxOf(x); }
    bool RecordPoint(KgeoPoint* p) const { return *p = x.start, true; }
    KgeoPoint WindowPoint() const { return x.start; }
    int Element(const KgeoFigure& e) const
    {
        return IsSegment(e) ? KgeoIntersectsLineArc(AsLine(e), x) : KgeoIntersectsArcArc(AsArc(e), x);
    }
    int Walk(const KpatVertex* r, int n) const { return AnyElement(r, n, [&](const KgeoFigure& e) { return Element(e); }); }
    int InWindow(const KgeoFigure& e) const { return Element(e); }
};

// Plain polylines and polygons: the first point; any element by the figure's own intersection test.
template <class Poly>
struct PointsProbe {
    const Poly& x;
    KgeoBoxRep Box() const { return KpatBoxOf(x); }
    bool RecordPoint(KgeoPoint* p) const
    {
        // A figure without points has nothing to test for containment, and RecordsForm then goes
        // straight on to Walk.
        if (x.PointCount() <= 0)
            return false;
        return *p = x.Points()[0], true;
    }
    KgeoPoint WindowPoint() const { return x.PointCount() > 0 ? x.Points()[0] : KgeoPoint{0, 0}; }
    int Walk(const KpatVertex* r, int n) const
    {
        // The choice is made at compile time, so each instantiation compiles only the calls that
        // fit its own figure type.
        if constexpr (std::is_same_v<Poly, KgeoPolyline>) {
            return AnyElement(r, n, [&](const KgeoFigure& e) {
                return IsSegment(e) ? KgeoIntersectsPolylineLine(x, AsLine(e)) : KgeoIntersectsPolylineArc(x, AsArc(e));
            });
        } else {
            // The box is computed once for the whole walk and serves as a cheap filter: the
            // polygon is tested only against elements that meet its box.
            const KgeoBox box(Box());
            return AnyElement(r, n, [&](const KgeoFigure& e) {
                return KgeoIntersectsBoxAny(box, e) && KgeoIntersectsPolygonAny(x, e) ? 1 : 0;
            });
        }
    }
    int InWindow(const KgeoFigure& e) const
    {
        // Here too the box is asked first, so the longer test against the points runs only for
        // window elements near the figure.
        const KgeoBox box(Box());
        return KgeoIntersects(e, box) && KgeoIntersects(e, x) ? 1 : 0;
    }
};

// Oblongs and board lines: a centre segment with a round-ended body of the width.
struct BodyProbe {
    // The ends are copied instead of keeping a reference, so that oblongs and board lines, which
    // are different types, can share this probe.
    KgeoPoint ends[2];
    std::int32_t width;
    // The box of the wide body, not of the centre segment; a box without the width could be called
    // disjoint while the body still touches.
    KgeoBoxRep box;
    // Offers no point, so the answer in RecordsForm rests entirely on the distance that Walk
    // measures.
    bool RecordPoint(KgeoPoint*) const { return false; }
    KgeoBoxRep Box() const { return box; }
    KgeoPoint WindowPoint() const { return ends[0]; }
    int Walk(const KpatVertex* r, int n) const
    {
        // Both ends are passed with a count of 2, so the distance is taken from the centre
        // segment, and the width comes in only through the limit.
        const int d = KpatVertexDistanceToPoint(r, n, ends, 2);
        return d != KgeoNoDistance && d <= HalfUp(width) ? 1 : 0;
    }
    int InWindow(const KgeoFigure& e) const { return e.DistanceToPolyline(ends, 2) <= HalfUp(width) ? 1 : 0; }
};

BodyProbe OblongBody(const KgeoOblong& o) { return {{o.start, o.end}, o.width, KpatBoxOf(o)}; }
// The line has to be made into an oblong of its width to get the box of its body. The braces fill
// ends, width and box in order of declaration, so reordering the members would break both helpers.
BodyProbe LineBody(const KpatLine& l) { return {{l.start, l.end}, l.width, KpatBoxOf(KgeoOblong(l, l.width))}; }

// A uniform board arc: distances from its centre line.
// (The centre arc is a plain copy: the board arc's own distances measure its wide body.)
struct WideArcProbe {
    const KpatArc& x;
    // Initialised from x, which therefore has to be declared before it.
    KgeoArc centre{x};
    KgeoBoxRep Box() const { return KpatBoxOf(x); }
    bool RecordPoint(KgeoPoint* p) const { return *p = x.start, true; }
    KgeoPoint WindowPoint() const { return x.start; }
    int Element(const KgeoFigure& e) const
    {
        const int d = IsSegment(e) ? centre.DistanceToLine(AsLine(e)) : centre.DistanceToArc(AsArc(e));
        // Only startWidth is used, which is correct just for arcs of one width; the outline and
        // surface functions send tapered arcs elsewhere before they build this probe.
        return d != KgeoNoDistance && d <= HalfUp(x.startWidth) ? 1 : 0;
    }
    int Walk(const KpatVertex* r, int n) const { return AnyElement(r, n, [&](const KgeoFigure& e) { return Element(e); }); }
    int InWindow(const KgeoFigure& e) const { return Element(e); }
};

template <class Probe>
int RecordsForm(const Probe& probe, const KpatVertex* records, int count)
{
    KgeoPoint p;
    // Covers a figure lying wholly inside, which meets no element. The order of the conditions
    // matters: p has no value until RecordPoint has answered true, and an empty outline contains
    // nothing.
    if (count > 0 && probe.RecordPoint(&p) && KpatVertexContainsPoint(records, count, p))
        return 1;
    return probe.Walk(records, count);
}

template <class Probe>
int BoxedForm(const Probe& probe, const KpatVertex* records, int count)
{
    // Checked before the box is formed, since an outline without records has no extent to compare.
    if (count <= 0)
        return 0;
    const int r = KpatBoxRelation(probe.Box(), RecordsBox(records, count));
    if (r == KpatBoxesDisjoint)
        return 0;
    // Boxes that cross like a plus sign force a meeting, so the walk over the elements is saved.
    if (r == KpatBoxesCrossing)
        return 1;
    return RecordsForm(probe, records, count);
}

// The first window of the surface whose box encloses `box` and that holds `p`; null when none.
const KpatWindow* EnclosingWindow(const KpatSurface& s, const KgeoBoxRep& box, const KgeoPoint& p)
{
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
        // Both conditions are needed. A figure whose box sticks out of the window's box cannot lie
        // wholly in the window, and a box may fit while the figure lies beside a slanted or curved
        // window edge, which the point reveals.
        if (KpatBoxOf(*w).EnclosesBox(box) && w->ContainsPoint(p))
            return w;
    }
    return nullptr;
}

template <class Probe>
int SurfaceForm(const Probe& probe, const KpatSurface& surface)
{
    // Must stay in scope to the end, because s refers to what it hands out. The box, records and
    // windows below are taken from s and not from the argument, so that they belong to the same
    // surface.
    const KpatPenSurface pen(surface);
    const KpatSurface& s = pen.Get();
    const KgeoBoxRep box = probe.Box();
    const int r = KpatBoxRelation(box, KpatBoxOf(s));
    if (r == KpatBoxesDisjoint)
        return 0;
    if (r == KpatBoxesCrossing)
        return 1;
    // The outer outline is tested as if it had no windows; a figure that misses it cannot touch
    // the copper.
    if (!RecordsForm(probe, s.Records(), s.VertexCount()))
        return 0;
    // A figure hidden in a window has a box strictly inside that of the surface. If its box shares
    // a side with the surface's or reaches beyond it, no window can hold the figure and the hit
    // stands.
    if (r != KpatBoxFirstInside)
        return 1;
    const KpatWindow* w = EnclosingWindow(s, box, probe.WindowPoint());
    // The figure is not contained in a window, so some of it lies on copper.
    if (w == nullptr)
        return 1;
    // Inside a window the answer turns round: the figure is clear of the copper unless it reaches
    // an element of the window's edge.
    return AnyElement(w->Records(), w->VertexCount(), [&](const KgeoFigure& e) { return probe.InWindow(e); });
}

// A text as its outline polygon; no outline touches nothing.
template <class Form>
int ViaTextPolygon(const KgeoText& text, Form form)
{
    KgeoPolygon polygon;
    // The form is called while the local polygon is still alive, so it may use a reference to it
    // but must not keep one.
    return KgeoTextOutline(text, &polygon) ? form(polygon) : 0;
}

}  // namespace

int KpatTouchLineVertices(const KgeoLine& l, const KpatVertex* r, int n) { return RecordsForm(LineProbe{l}, r, n); }
int KpatTouchBoxVertices(const KgeoBox& b, const KpatVertex* r, int n) { return RecordsForm(BoxProbe{b}, r, n); }
int KpatTouchCircleVertices(const KgeoCircle& c, const KpatVertex* r, int n) { return RecordsForm(CircleProbe{c}, r, n); }
int KpatTouchArcVertices(const KgeoArc& a, const KpatVertex* r, int n) { return RecordsForm(ArcProbe{a}, r, n); }
int KpatTouchPolylineVertices(const KgeoPolyline& p, const KpatVertex* r, int n)
{
    return RecordsForm(PointsProbe<KgeoPolyline>{p}, r, n);
}
int KpatTouchPolygonVertices(const KgeoPolygon& p, const KpatVertex* r, int n)
{
    return RecordsForm(PointsProbe<KgeoPolygon>{p}, r, n);
}
int KpatTouchOblongVertices(const KgeoOblong& o, const KpatVertex* r, int n) { return RecordsForm(OblongBody(o), r, n); }
// Has no branch for tapered arcs and would apply startWidth to the whole length, so callers must
// pass a uniform arc.
int KpatTouchWideArcVertices(const KpatArc& a, const KpatVertex* r, int n) { return RecordsForm(WideArcProbe{a}, r, n); }

int KpatTouchLineOutline(const KgeoLine& l, const KpatVertex* r, int n) { return BoxedForm(LineProbe{l}, r, n); }
int KpatTouchBoxOutline(const KgeoBox& b, const KpatVertex* r, int n) { return BoxedForm(BoxProbe{b}, r, n); }
int KpatTouchCircleOutline(const KgeoCircle& c, const KpatVertex* r, int n) { return BoxedForm(CircleProbe{c}, r, n); }
int KpatTouchArcOutline(const KgeoArc& a, const KpatVertex* r, int n) { return BoxedForm(ArcProbe{a}, r, n); }
int KpatTouchPolylineOutline(const KgeoPolyline& p, const KpatVertex* r, int n)
{
    return BoxedForm(PointsProbe<KgeoPolyline>{p}, r, n);
}
int KpatTouchPolygonOutline(const KgeoPolygon& p, const KpatVertex* r, int n)
{
    return BoxedForm(PointsProbe<KgeoPolygon>{p}, r, n);
}
int KpatTouchOblongOutline(const KgeoOblong& o, const KpatVertex* r, int n) { return BoxedForm(OblongBody(o), r, n); }
int KpatTouchTextOutline(const KgeoText& t, const KpatVertex* r, int n)
{
    // Goes through the polygon function, so a text gets the same box comparison and element tests
    // as a plain polygon.
    return ViaTextPolygon(t, [&](const KgeoPolygon& p) { return KpatTouchPolygonOutline(p, r, n); });
}
int KpatTouchWideLineOutline(const KpatLine& l, const KpatVertex* r, int n) { return BoxedForm(LineBody(l), r, n); }

int KpatTouchWideArcOutline(const KpatArc& a, const KpatVertex* r, int n)
{
    // A tapered arc is written into a local array as its own outline, and the question becomes one
    // between two outlines. The array has room for the largest number of records an arc outline
    // may have.
    if (!a.IsUniform()) {
        KpatVertex outline[KpatArc::kMaxOutlineRecords];
        const int m = a.OutlineVertices(outline);
        return KpatTouchOutlines(outline, m, r, n);
    }
    return BoxedForm(WideArcProbe{a}, r, n);
}

int KpatTouchLineSurface(const KgeoLine& l, const KpatSurface& s) { return SurfaceForm(LineProbe{l}, s); }
int KpatTouchBoxSurface(const KgeoBox& b, const KpatSurface& s) { return SurfaceForm(BoxProbe{b}, s); }
int KpatTouchCircleSurface(const KgeoCircle& c, const KpatSurface& s) { return SurfaceForm(CircleProbe{c}, s); }
int KpatTouchArcSurface(const KgeoArc& a, const KpatSurface& s) { return SurfaceForm(ArcProbe{a}, s); }
int KpatTouchPolylineSurface(const KgeoPolyline& p, const KpatSurface& s)
{
    return SurfaceForm(PointsProbe<KgeoPolyline>{p}, s);
}
int KpatTouchPolygonSurface(const KgeoPolygon& p, const KpatSurface& s) { return SurfaceForm(PointsProbe<KgeoPolygon>{p}, s); }
int KpatTouchOblongSurface(const KgeoOblong& o, const KpatSurface& s) { return SurfaceForm(OblongBody(o), s); }
int KpatTouchTextSurface(const KgeoText& t, const KpatSurface& s)
{
    return ViaTextPolygon(t, [&](const KgeoPolygon& p) { return KpatTouchPolygonSurface(p, s); });
}

int KpatTouchWideArcSurface(const KpatArc& a, const KpatSurface& s)
{
    // The tapered arc again becomes an outline, this time handed to the outline against surface
    // test, which takes the surface first.
    if (!a.IsUniform()) {
        KpatVertex outline[KpatArc::kMaxOutlineRecords];
        const int m = a.OutlineVertices(outline);
        return KpatTouchOutlineSurface(s, outline, m);
    }
    return SurfaceForm(WideArcProbe{a}, s);
}

// Swaps the arguments for callers that have the surface first; touching does not depend on the
// order.
int KpatTouchSurfaceLine(const KpatSurface& s, const KgeoLine& l) { return KpatTouchLineSurface(l, s); }
int KpatTouchSurfaceWideArc(const KpatSurface& s, const KpatArc& a) { return KpatTouchWideArcSurface(a, s); }

// This and the following functions take the polygon by its records alone. A pen width plays no
// part here, so a polygon that has one must be replaced by its pen outline beforehand.
int KpatTouchLinePatPolygon(const KgeoLine& l, const KpatPolygon& p) { return KpatTouchLineOutline(l, p.Records(), p.VertexCount()); }
int KpatTouchBoxPatPolygon(const KgeoBox& b, const KpatPolygon& p) { return KpatTouchBoxOutline(b, p.Records(), p.VertexCount()); }
int KpatTouchCirclePatPolygon(const KgeoCircle& c, const KpatPolygon& p)
{
    return KpatTouchCircleOutline(c, p.Records(), p.VertexCount());
}
int KpatTouchArcPatPolygon(const KgeoArc& a, const KpatPolygon& p) { return KpatTouchArcOutline(a, p.Records(), p.VertexCount()); }
int KpatTouchPolylinePatPolygon(const KgeoPolyline& l, const KpatPolygon& p)
{
    return KpatTouchPolylineOutline(l, p.Records(), p.VertexCount());
}
int KpatTouchPolygonPatPolygon(const KgeoPolygon& g, const KpatPolygon& p)
{
    return KpatTouchPolygonOutline(g, p.Records(), p.VertexCount());
}
int KpatTouchOblongPatPolygon(const KgeoOblong& o, const KpatPolygon& p)
{
    return KpatTouchOblongOutline(o, p.Records(), p.VertexCount());
}
int KpatTouchTextPatPolygon(const KgeoText& t, const KpatPolygon& p) { return KpatTouchTextOutline(t, p.Records(), p.VertexCount()); }
int KpatTouchWideLinePatPolygon(const KpatLine& l, const KpatPolygon& p)
{
    return KpatTouchWideLineOutline(l, p.Records(), p.VertexCount());
}
// Crossing means touching here: a line lying wholly inside the polygon also answers 1, without
// meeting its edge.
int KpatPolygonCrossesFigure(const KpatPolygon& p, const KgeoLine& l) { return KpatTouchLinePatPolygon(l, p); }
int KpatTouchPatPolygonOutline(const KpatPolygon& p, const KpatVertex* r, int n)
{
    // The polygon is itself a list of vertex records, so no probe is needed and both lists go to
    // the test of two outlines.
    return KpatTouchOutlines(p.Records(), p.VertexCount(), r, n);
}
