// Intersection tests of polylines, polygons and oblongs against the other kinds. A polyline is its
// segments; a polygon its closed outline plus the containment of one point of the other figure; an oblong
// its wide outline polygon plus the two circles about its ends.
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_tolerance.h"

namespace {

// Any segment of the open polyline (zero-length ones included) for which the test answers 1.
template <typename Test>
int AnySegment(const KgeoPolyline& polyline, Test test)
{
    const KgeoPoint* v = polyline.Points();
    // Segments begin at the second point, so a polyline with no point or just one has no segment
    // and answers 0.
    for (int i = 1; i < polyline.PointCount(); ++i) {
        if (test(KgeoLine(v[i - 1], v[i])))
            return 1;
    }
    return 0;
}

// Any edge of the closed outline, walked from the last point to point 0 and on; an edge whose end is the
// same point as its start is skipped and its start kept. A polygon whose points all coincide has no edge
// left: it is tested as the zero-length segment at its point, so that it touches what covers that point.
template <typename Test>
int AnyEdge(const KgeoPolygon& polygon, Test test)
{
    const int n = polygon.PointCount();
    const KgeoPoint* v = polygon.Points();
    if (n < 1)
        return 0;
    // Starting from the last point makes the closing edge the first one tested. If the list
    // already repeats point 0 at its end, that closing edge has no length and is skipped.
    KgeoPoint from = v[n - 1];
    bool tested = false;
    for (int i = 0; i < n; ++i) {
        // from stays where it is on a skip, so the next edge still joins up: points A, B, B, C
        // give the edges C-A, A-B and B-C.
        if (KgeoIsSamePoint(from, v[i]))
            continue;
        if (test(KgeoLine(from, v[i])))
            return 1;
        tested = true;
        from = v[i];
    }
    // tested tells an outline whose edges all missed, which answers 0, from one that had no edge
    // at all, such as a single point.
    return tested ? 0 : test(KgeoLine(v[0], v[0]));
}

// The polygon's edges against the other figure, then the polygon's containment of a point of it.
template <typename Test>
int PolygonTouches(const KgeoPolygon& polygon, const KgeoPoint* pointOfOther, Test edgeTest)
{
    if (polygon.PointCount() < 1)
        return 0;
    // The edges must come first. Once none of them touches, the other figure lies wholly inside or
    // wholly outside the outline, and so one of its points is enough to decide.
    if (AnyEdge(polygon, edgeTest))
        return 1;
    // A null point means that the other figure has no points; only the edges count then.
    return pointOfOther && polygon.ContainsPoint(*pointOfOther) ? 1 : 0;
}

// The pointer leads into the list's own points, so it is good only while the list lives. It is
// null for an empty list, which PolygonTouches accepts.
const KgeoPoint* FirstPoint(const KgeoPolyPoints& list)
{
    return list.PointCount() > 0 ? list.Points() : nullptr;
}

// The oblong's parts: the outline polygon and the circles of radius (w >> 1) + (w & 1) about its ends.
template <typename PolygonTest, typename CircleTest>
int OblongTouches(const KgeoOblong& oblong, PolygonTest polygonTest, CircleTest circleTest)
{
    if (polygonTest(oblong.OutlinePolygon()))
        return 1;
    // Half the width, rounded up: width 4 gives radius 2 and width 5 gives radius 3.
    const std::int32_t r = (oblong.width >> 1) + (oblong.width & 1);
    return circleTest(KgeoCircle(oblong.start, r)) || circleTest(KgeoCircle(oblong.end, r)) ? 1 : 0;
}

}  // namespace

int KgeoIntersectsPolylineArc(const KgeoPolyline& p, const KgeoArc& arc)
{
    return AnySegment(p, [&](const KgeoLine& s) { return KgeoIntersectsLineArc(s, arc); });
}

// The box counts as filled in the segment test, so a polyline wholly inside it touches at its
// first segment.
int KgeoIntersectsPolylineBox(const KgeoPolyline& p, const KgeoBox& box)
{
    return AnySegment(p, [&](const KgeoLine& s) { return KgeoIntersectsLineBox(s, box); });
}

int KgeoIntersectsPolylineLine(const KgeoPolyline& p, const KgeoLine& line)
{
    return AnySegment(p, [&](const KgeoLine& s) { return KgeoIntersectsLineLine(s, line); });
}

int KgeoIntersectsPolylineCircle(const KgeoPolyline& p, const KgeoCircle& circle)
{
    return AnySegment(p, [&](const KgeoLine& s) { return KgeoIntersectsLineCircle(s, circle); });
}

// Every segment of p1 may be held against every segment of p2, with no earlier rejection by
// bounds: 4 points against 5 points cost up to 3 * 4 = 12 segment tests.
int KgeoIntersectsPolylinePolyline(const KgeoPolyline& p1, const KgeoPolyline& p2)
{
    return AnySegment(p1, [&](const KgeoLine& s) { return KgeoIntersectsPolylineLine(p2, s); });
}

int KgeoIntersectsPolygonArc(const KgeoPolygon& polygon, const KgeoArc& arc)
{
    // The start stands for the whole arc: an arc that touches no edge cannot have its start inside
    // the outline and another part outside.
    return PolygonTouches(polygon, &arc.start, [&](const KgeoLine& e) { return KgeoIntersectsLineArc(e, arc); });
}

// A segment lying wholly inside the polygon crosses no edge and is found only through its start
// point.
int KgeoIntersectsPolygonLine(const KgeoPolygon& polygon, const KgeoLine& line)
{
    return PolygonTouches(polygon, &line.start, [&](const KgeoLine& e) { return KgeoIntersectsLineLine(e, line); });
}

int KgeoIntersectsPolygonBox(const KgeoPolygon& polygon, const KgeoBox& box)
{
    // Any corner would do, since it is used only when no edge touches the box. The reverse case, a
    // polygon wholly inside the box, is already found by the edge test, because
    // KgeoIntersectsLineBox answers 1 for an edge with an end in the box.
    const KgeoPoint corner{box.x1, box.y1};
    return PolygonTouches(polygon, &corner, [&](const KgeoLine& e) { return KgeoIntersectsLineBox(e, box); });
}

int KgeoIntersectsPolygonCircle(const KgeoPolygon& polygon, const KgeoCircle& circle)
{
    // If no edge reaches the disc, the disc is inside the polygon exactly when its centre is. A
    // polygon inside the disc is found by its edges, whose ends the disc contains.
    return PolygonTouches(polygon, &circle.centre,
                          [&](const KgeoLine& e) { return KgeoIntersectsLineCircle(e, circle); });
}

int KgeoIntersectsPolygonPolyline(const KgeoPolygon& polygon, const KgeoPolyline& polyline)
{
    // A polyline of a single point has no segment for the edges to meet, but it still touches when
    // that point is inside the polygon. An empty one touches nothing.
    return PolygonTouches(polygon, FirstPoint(polyline),
                          [&](const KgeoLine& e) { return KgeoIntersectsPolylineLine(polyline, e); });
}

int KgeoIntersectsPolygonPolygon(const KgeoPolygon& polygon1, const KgeoPolygon& polygon2)
{
    // Both nestings are covered. KgeoIntersectsPolygonLine also checks whether the edge's start is
    // inside polygon2, which finds polygon1 within polygon2; the first point of polygon2 then
    // settles polygon2 within polygon1.
    return PolygonTouches(polygon1, FirstPoint(polygon2),
                          [&](const KgeoLine& e) { return KgeoIntersectsPolygonLine(polygon2, e); });
}

// The end circles are areas here, so an arc lying wholly within a rounded end touches the oblong
// even if it misses the outline polygon.
int KgeoIntersectsOblongArc(const KgeoOblong& o, const KgeoArc& arc)
{
    return OblongTouches(o, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonArc(p, arc); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsCircleArc(c, arc); });
}

int KgeoIntersectsOblongBox(const KgeoOblong& o, const KgeoBox& box)
{
    // KgeoIntersectsBoxCircle adds the tolerance to the radius, so a box just short of a rounded
    // end can still touch.
    return OblongTouches(o, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonBox(p, box); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsBoxCircle(box, c); });
}

int KgeoIntersectsOblongCircle(const KgeoOblong& o, const KgeoCircle& circle)
{
    return OblongTouches(o, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonCircle(p, circle); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsCircleCircle(c, circle); });
}

int KgeoIntersectsOblongLine(const KgeoOblong& o, const KgeoLine& line)
{
    return OblongTouches(o, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonLine(p, line); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsLineCircle(line, c); });
}

int KgeoIntersectsOblongPolyline(const KgeoOblong& o, const KgeoPolyline& polyline)
{
    return OblongTouches(o, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonPolyline(p, polyline); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsPolylineCircle(polyline, c); });
}

int KgeoIntersectsOblongPolygon(const KgeoOblong& o, const KgeoPolygon& polygon)
{
    // The roles differ between the two tests: the oblong's outline is the first polygon in one,
    // while in the other the given polygon is tested against each end circle.
    return OblongTouches(o, [&](const KgeoPolygon& p) { return KgeoIntersectsPolygonPolygon(p, polygon); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsPolygonCircle(polygon, c); });
}

int KgeoIntersectsOblongOblong(const KgeoOblong& o1, const KgeoOblong& o2)
{
    // o1 is split into its outline and two circles, and each part is tested against the whole of
    // o2, which splits in the same way. That makes up to nine pair tests, the last being end
    // circle against end circle.
    return OblongTouches(o1, [&](const KgeoPolygon& p) { return KgeoIntersectsOblongPolygon(o2, p); },
                         [&](const KgeoCircle& c) { return KgeoIntersectsOblongCircle(o2, c); });
}

// As with the basic pairs, the swapped forms hold no logic of their own; a change to a pair
// belongs in the function they forward to.
int KgeoIntersectsLinePolyline(const KgeoLine& l, const KgeoPolyline& p) { return KgeoIntersectsPolylineLine(p, l); }
int KgeoIntersectsLinePolygon(const KgeoLine& l, const KgeoPolygon& p) { return KgeoIntersectsPolygonLine(p, l); }
int KgeoIntersectsBoxPolyline(const KgeoBox& b, const KgeoPolyline& p) { return KgeoIntersectsPolylineBox(p, b); }
int KgeoIntersectsBoxPolygon(const KgeoBox& b, const KgeoPolygon& p) { return KgeoIntersectsPolygonBox(p, b); }
int KgeoIntersectsBoxOblong(const KgeoBox& b, const KgeoOblong& o) { return KgeoIntersectsOblongBox(o, b); }
int KgeoIntersectsArcPolyline(const KgeoArc& a, const KgeoPolyline& p) { return KgeoIntersectsPolylineArc(p, a); }
int KgeoIntersectsArcPolygon(const KgeoArc& a, const KgeoPolygon& p) { return KgeoIntersectsPolygonArc(p, a); }
int KgeoIntersectsArcOblong(const KgeoArc& a, const KgeoOblong& o) { return KgeoIntersectsOblongArc(o, a); }
int KgeoIntersectsLineOblong(const KgeoLine& l, const KgeoOblong& o) { return KgeoIntersectsOblongLine(o, l); }
int KgeoIntersectsCirclePolyline(const KgeoCircle& c, const KgeoPolyline& p) { return KgeoIntersectsPolylineCircle(p, c); }
int KgeoIntersectsCirclePolygon(const KgeoCircle& c, const KgeoPolygon& p) { return KgeoIntersectsPolygonCircle(p, c); }
int KgeoIntersectsCircleOblong(const KgeoCircle& c, const KgeoOblong& o) { return KgeoIntersectsOblongCircle(o, c); }
int KgeoIntersectsPolylinePolygon(const KgeoPolyline& l, const KgeoPolygon& p) { return KgeoIntersectsPolygonPolyline(p, l); }
int KgeoIntersectsPolylineOblong(const KgeoPolyline& l, const KgeoOblong& o) { return KgeoIntersectsOblongPolyline(o, l); }
int KgeoIntersectsPolygonOblong(const KgeoPolygon& p, const KgeoOblong& o) { return KgeoIntersectsOblongPolygon(o, p); }
