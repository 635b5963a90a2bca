// Crossing points of board polygon outlines: the element pair functions (exact through the region
// engine's curves, near ones for non-neighbouring elements of one outline) and the collector.
#include "relations/crossing/kpat_outline_cross.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kg3_arc.h"
#include "geometry/kg3_cross_points.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

// A proper element of an outline: a plain segment or a plain arc.
struct Element {
    // Selects which of the two members below holds the element; the other stays default and must
    // not be read.
    bool isArc = false;
    KgeoLine line;
    KgeoArc arc;

    KgeoPoint Start() const { return isArc ? arc.start : line.start; }
    KgeoPoint End() const { return isArc ? arc.end : line.end; }
};

// Copies the plain segments and arcs in outline order and skips everything else. The position in
// this vector is the element number that ends up in the cross point records, so it can differ from
// the number of the vertex.
std::vector<Element> ProperElements(const KpatPolygon& polygon)
{
    std::vector<Element> out;
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || !KpatIsProperSegment(*e))
            continue;
        Element element;
        if (e->TypeCode() == KgeoTypeArc) {
            element.isArc = true;
            element.arc = static_cast<const KgeoArc&>(*e);
        } else if (e->TypeCode() == KgeoTypeLine) {
            element.line = static_cast<const KgeoLine&>(*e);
        } else {
            continue;
        }
        out.push_back(element);
    }
    return out;
}

// The region engine's curves of an element.
Kg3Arc CurveOf(const KgeoArc& arc)
{
    Kg3Arc curve;
    // The whole-circle and tangent marks do not affect the direction and are masked out; with any
    // other flag set the curve is built with ccw 0.
    const int ccw = (arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark)) == 0 ? 1 : 0;
    curve.Set(arc.start, arc.Centre(), arc.end, arc.radius, ccw);
    return curve;
}

bool OnCurve(const Kg3Curve& curve, const KgeoPoint& p)
{
    return curve.PointRelation(p, 0) != 0;
}

// A list of up to `room` distinct points.
struct Points {
    KgeoPoint* out;
    int room;
    int n = 0;

    // Duplicates and points beyond `room` are dropped silently, so n may be smaller than the
    // number of calls. The caller's array must hold at least `room` points.
    void Add(const KgeoPoint& p)
    {
        if (n < room && std::find(out, out + n, p) == out + n)
            out[n++] = p;
    }
};

// The crossing point of two segments inside both (no error posted when there is none).
bool SegmentCrossing(const KgeoLine& a, const KgeoLine& b, KgeoPoint* out)
{
    double s = 0.0, u = 0.0;
    // s runs along a and u along b, and both limits are inclusive, so meeting at an end counts.
    // For a from (0,0) to (10,0) and b from (4,-2) to (4,2), s is 0.4 and u is 0.5, which gives
    // (4,0).
    if (!a.IntersectParams(b, &s, &u) || s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0)
        return false;
    *out = KgeoLineEqu(a).RoundedPointAt(s);
    return true;
}

// The cross product of the directions is zero, as for (2,4) and (3,6): 2*6 - 4*3 = 0. A segment of
// no length has direction (0,0) and therefore counts as parallel to everything.
bool Parallel(const KgeoLineEqu& a, const KgeoLineEqu& b)
{
    return KgeoIsZeroDouble(static_cast<double>(a.dx) * static_cast<double>(b.dy) -
                            static_cast<double>(a.dy) * static_cast<double>(b.dx)) != 0;
}

// Cross product of a's direction with the vector from a's base point to p. With direction (10,0)
// from the origin, the point (3,5) gives 50 and is off the line.
bool SameLine(const KgeoLineEqu& a, const KgeoPoint& p)
{
    return KgeoIsZeroDouble(static_cast<double>(a.dx) * (static_cast<double>(p.y) - a.y0) -
                            static_cast<double>(a.dy) * (static_cast<double>(p.x) - a.x0)) != 0;
}

}  // namespace

int KpatCrossSegmentsExact(const KgeoLine& a, const KgeoLine& b, KgeoPoint out[4])
{
    Points points{out, 4};
    // Catches a b whose two ends both count as on a's line even though the directions are not
    // exactly parallel; such a pair is treated as an overlap and not as one crossing.
    const bool bOnLine = a.Side(b.start) == 2 && a.Side(b.end) == 2;
    if (Parallel(KgeoLineEqu(a), KgeoLineEqu(b)) || bOnLine) {
        const auto touching = [&](const KgeoLine& s, const KgeoLine& other) {
            if (s.start == s.end) {
                const bool startNearer = other.RealDistance(KgeoRealPoint(s.start)) <= other.RealDistance(KgeoRealPoint(s.end));
                const KgeoPoint& p = startNearer ? s.start : s.end;
                if (other.Side(p) == 2 && (other.ProjectsInside(p) || p == other.start || p == other.end))
                    points.Add(p);
                return;
            }
            for (const KgeoPoint& p : {s.start, s.end}) {
                // The comparison with the other segment's ends makes a shared end count whatever
                // ProjectsInside answers there.
                if (other.Side(p) == 2 && (other.ProjectsInside(p) || p == other.start || p == other.end))
                    points.Add(p);
            }
        };
        // Both directions are needed to find both ends of an overlap. For a from (0,0) to (10,0)
        // and b from (6,0) to (20,0), the first call adds (10,0) and the second adds (6,0).
        touching(a, b);
        touching(b, a);
        return points.n;
    }
    const Kg3Segment sa(a.start, a.end), sb(b.start, b.end);
    KgeoPoint p1, p2;
    // Segments that are not parallel meet at most once, so the second point is ignored.
    if (Kg3CrossPoints(sa, sb, &p1, &p2) > 0) {
        points.Add(p1);
        return points.n;
    }
    // Without a proper crossing, one touching point is taken, and ends come before starts. A start
    // lying inside the other segment is not looked for here; on a closed outline it is also the
    // end of the element before, whose own pair finds it.
    if (OnCurve(sa, b.end))
        points.Add(b.end);
    else if (OnCurve(sb, a.end))
        points.Add(a.end);
    else if (a.end == b.end || a.end == b.start)
        points.Add(a.end);
    else if (a.start == b.end || a.start == b.start)
        points.Add(a.start);
    return points.n;
}

// Takes the engine's crossings first and then fills the remaining room with ends that touch. Which
// ends are tried depends on how many crossings were found and on whether the arc is a full circle.
// The points come back in order along the arc, not along the segment.
int KpatCrossArcSegmentExact(const KgeoArc& arc, const KgeoLine& segment, KgeoPoint out[2])
{
    const Kg3Arc curve = CurveOf(arc);
    const Kg3Segment seg(segment.start, segment.end);
    KgeoPoint c[2];
    // A negative answer is treated as no crossing.
    const int n = std::max(0, Kg3CrossPoints(seg, curve, &c[0], &c[1]));
    Points points{out, 2};
    for (int i = 0; i < n; ++i)
        points.Add(c[i]);
    // The start is compared by hand so that it counts as part of the circle even if the curve test
    // leaves it out.
    const auto onCircle = [&](const KgeoPoint& p) { return OnCurve(curve, p) || p == arc.start; };
    if (n == 1) {
        if (arc.IsFullCircle()) {
            if (onCircle(segment.start))
                points.Add(segment.start);
            else if (onCircle(segment.end))
                points.Add(segment.end);
            else if (OnCurve(seg, arc.end))
                points.Add(arc.end);
        } else if (OnCurve(seg, arc.end)) {
            points.Add(arc.end);
        } else if (OnCurve(curve, segment.end) || segment.end == arc.end) {
            points.Add(segment.end);
        }
    } else if (n == 0) {
        if (arc.IsFullCircle()) {
            if (OnCurve(seg, arc.end)) {
                points.Add(arc.start);
            } else {
                if (onCircle(segment.end))
                    points.Add(segment.end);
                if (onCircle(segment.start))
                    points.Add(segment.start);
            }
        } else {
            // Both results are taken before anything is added, because a shared end is used only
            // when neither end lies on the other element.
            const bool arcEndOn = OnCurve(seg, arc.end);
            const bool segEndOn = OnCurve(curve, segment.end);
            if (arcEndOn)
                points.Add(arc.end);
            if (segEndOn)
                points.Add(segment.end);
            if (!arcEndOn && !segEndOn && arc.end == segment.end)
                points.Add(arc.end);
        }
    }
    return KpatSortPointsAlongArc(out, points.n, arc);
}

// Ends that touch complete the engine's result when it has fewer than two crossings. The order in
// which they are gathered matters: with one crossing, the first touching point that differs from
// it becomes the second.
int KpatCrossArcsExact(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2])
{
    const Kg3Arc ca = CurveOf(a), cb = CurveOf(b);
    KgeoPoint c[2];
    const int n = std::max(0, Kg3CrossPointsArcArc(ca, cb, &c[0], &c[1]));
    Points points{out, 2};
    for (int i = 0; i < n; ++i)
        points.Add(c[i]);
    if (n < 2) {
        // Ends that lie on the other arc stand for touching.
        std::vector<KgeoPoint> touching;
        if (a.IsFullCircle() || b.IsFullCircle()) {
            const KgeoArc& circle = a.IsFullCircle() ? a : b;
            const KgeoArc& other = a.IsFullCircle() ? b : a;
            const Kg3Arc& circleCurve = a.IsFullCircle() ? ca : cb;
            const Kg3Arc& otherCurve = a.IsFullCircle() ? cb : ca;
            if (OnCurve(circleCurve, other.end) || other.end == circle.start)
                touching.push_back(other.end);
            if (OnCurve(otherCurve, circle.end))
                touching.push_back(circle.end);
        } else {
            if (OnCurve(ca, b.end))
                touching.push_back(b.end);
            if (OnCurve(cb, a.end))
                touching.push_back(a.end);
            if (OnCurve(ca, b.start))
                touching.push_back(b.start);
            if (OnCurve(cb, a.start))
                touching.push_back(a.start);
            if (a.end == b.end || a.end == b.start)
                touching.push_back(a.end);
            if (a.start == b.end)
                touching.push_back(a.start);
        }
        if (n == 1) {
            for (const KgeoPoint& p : touching) {
                // out[0] is valid here, since n == 1 means that exactly one point has been added.
                if (p != out[0]) {
                    points.Add(p);
                    break;
                }
            }
        } else {
            for (const KgeoPoint& p : touching)
                points.Add(p);
            // A lone touch at the start of either arc is no crossing. This also clears the vertex
            // where one arc ends and the next begins.
            if (points.n == 1 && (out[0] == a.start || out[0] == b.start))
                points.n = 0;
        }
    }
    return KpatSortPointsAlongArc(out, points.n, a);
}

namespace {

// The crossings of two circles for the two-outline pair test: none when one lies inside the other or they
// are apart by half a unit; otherwise always two (equal for a tangent), rounded.
int CircleCrossPointsNear(const KgeoRealPoint& c1, double r1, const KgeoRealPoint& c2, double r2, KgeoPoint out[2])
{
    const double dx = c2.x - c1.x, dy = c2.y - c1.y;
    const double d = KgeoHypot(dx, dy);
    // The test for equal centres also protects the division by d below.
    if (std::fabs(r1 - r2) - d >= 0.5 || r1 + r2 - d <= -0.5 || d == 0.0)
        return 0;
    // Angle at c1 between the line of centres and a crossing, by the law of cosines. Radii 5 and 5
    // at distance 6 give 0.6 and so the points (3,4) and (3,-4) from a c1 at the origin. At
    // distance 10.4 the value is 1.04; the clamp makes it 1 and both points become (5,0).
    const double cosA = std::clamp((d * d + r1 * r1 - r2 * r2) / (2 * r1 * d), -1.0, 1.0);
    const double a = std::acos(cosA);
    const double base = std::atan2(dy, dx);
    for (int i = 0; i < 2; ++i) {
        const double t = base + (i == 0 ? a : -a);
        out[i] = {KgeoRound(c1.x + r1 * std::cos(t)), KgeoRound(c1.y + r1 * std::sin(t))};
    }
    return 2;
}

// Two segments of two outlines: their crossing, or the ends of their common part; nothing when the second
// lies wholly within the first.
int CrossOutlineSegments(const KgeoLine& a, const KgeoLine& b, KgeoPoint out[2])
{
    const KgeoLineEqu ea(a), eb(b);
    if (!Parallel(ea, eb))
        return SegmentCrossing(a, b, &out[0]) ? 1 : 0;
    // One point of b is enough, because the lines are already known to be parallel.
    if (!SameLine(ea, b.start))
        return 0;
    // The order of the arguments matters. With a from 0 to 10 on the x axis and b from 2 to 8
    // nothing is reported; with the two exchanged, the ends at 2 and 8 are.
    if (a.ProjectsInside(b.start) && a.ProjectsInside(b.end))
        return 0;
    Points points{out, 2};
    for (const KgeoPoint& p : {a.start, a.end}) {
        if (b.ProjectsInside(p))
            points.Add(p);
    }
    for (const KgeoPoint& p : {b.start, b.end}) {
        if (a.ProjectsInside(p))
            points.Add(p);
    }
    return points.n;
}

// Two arcs of two outlines: their crossings inside both spans, or the ends of their overlap on one
// circle; nothing when the first covers the second.
int CrossOutlineArcs(const KgeoArc& a, const KgeoArc& b, KgeoPoint out[2])
{
    const KgeoRealPoint ca = a.RealCentre(), cb = b.RealCentre();
    if (a.Centre() != b.Centre()) {
        KgeoPoint c[2];
        const int n = CircleCrossPointsNear(ca, a.radius, cb, b.radius, c);
        Points points{out, 2};
        for (int i = 0; i < n; ++i) {
            // The circles are crossed as wholes, so each point must still lie in both spans. A
            // tangent's two equal points become one in Add.
            if (a.InSpan(c[i]) && b.InSpan(c[i]))
                points.Add(c[i]);
        }
        return points.n;
    }
    if (!KgeoIsEqual(a.radius, b.radius))
        return 0;
    // The middle point is needed because two arcs of one circle can overlap at both ends. If a
    // spans 0 to 270 degrees and b runs from 225 through 315 to 45, both ends of b lie in a but
    // its middle does not, so b is not covered.
    if (a.InSpan(b.start) && a.InSpan(b.end) && a.InSpan(b.MidPoint()))
        return 0;
    if (a.InSpan(b.start)) {
        out[0] = b.start;
        // The overlap begins at b.start; it ends at b.end if a reaches that far, otherwise at the
        // end of a that lies within b.
        out[1] = a.InSpan(b.end) ? b.end : b.InSpan(a.start) ? a.start : a.end;
        return 2;
    }
    if (a.InSpan(b.end)) {
        out[0] = b.end;
        out[1] = b.InSpan(a.start) ? a.start : a.end;
        return 2;
    }
    return 0;
}

}  // namespace

// Reduces elements with a width to their centre lines and picks the test for the pair of shapes. A
// mixed pair always goes to the arc–segment function with the arc first, so its points are ordered
// along the arc even when a is the segment. Any other type gives 0.
int KpatCrossElements(const KgeoFigure& a, const KgeoFigure& b, KgeoPoint out[2])
{
    const auto asLine = [](const KgeoFigure& f) -> const KgeoLine* {
        const int t = f.TypeCode();
        return t == KgeoTypeLine || t == KgeoTypePatLine || t == KgeoTypeOblong ? static_cast<const KgeoLine*>(&f) : nullptr;
    };
    const auto asArc = [](const KgeoFigure& f) -> const KgeoArc* {
        const int t = f.TypeCode();
        return t == KgeoTypeArc || t == KgeoTypePatArc ? static_cast<const KgeoArc*>(&f) : nullptr;
    };
    const KgeoLine* la = asLine(a);
    const KgeoLine* lb = asLine(b);
    const KgeoArc* aa = asArc(a);
    const KgeoArc* ab = asArc(b);
    if (la && lb)
        return CrossOutlineSegments(KgeoLine(la->start, la->end), KgeoLine(lb->start, lb->end), out);
    if (aa && ab)
        return CrossOutlineArcs(*aa, *ab, out);
    if (aa && lb)
        return KpatCrossArcSegmentExact(*aa, KgeoLine(lb->start, lb->end), out);
    if (la && ab)
        return KpatCrossArcSegmentExact(*ab, KgeoLine(la->start, la->end), out);
    return 0;
}

// Compacts the array in place and keeps the order of the rest. Every record at p goes, whichever
// elements it names; *count is lowered to match, and the entries beyond it are left over.
void KpatRemoveCrossPoint(KpatCrossPoint* records, int* count, const KgeoPoint& p)
{
    int kept = 0;
    for (int i = 0; i < *count; ++i) {
        if (records[i].Point() != p)
            records[kept++] = records[i];
    }
    *count = kept;
}

namespace {

// The near arc–segment crossing: crossings of the segment's line with the arc inside both; an arc start
// on the segment is no crossing, an arc end on it is one (exactly at the end).
int CrossArcSegmentNear(const KgeoArc& arc, const KgeoLine& segment, KgeoPoint out[2], int* tangent)
{
    const KgeoLineEqu line(segment);
    const auto onSegment = [&](const KgeoPoint& p) {
        if (!segment.ProjectsInside(p))
            return false;
        // The cross product divided by the length is the distance from the line. For the segment
        // (0,0) to (3,4) and the point (2,2) it is 2 / 5 = 0.4, which counts as on it. The length
        // test avoids a division by zero.
        const double length = segment.RealLength();
        return length > 0.0 && std::fabs(KgeoRealCrossProduct(KgeoRealPoint(segment.start), KgeoRealPoint(segment.end),
                                                                KgeoRealPoint(p))) / length < 0.5;
    };
    const bool startOn = onSegment(arc.start);
    const bool endOn = onSegment(arc.end);
    *tangent = 0;
    // An arc with both ends on the segment counts once, at its end. Below this point at most one
    // of startOn and endOn is true.
    if (startOn && endOn) {
        out[0] = arc.end;
        return 1;
    }
    KgeoPoint c[2];
    int raw = line.CrossArcBounded(arc, c, tangent);
    int n = 0;
    for (int i = 0; i < raw; ++i) {
        if (segment.ProjectsInside(c[i]))
            out[n++] = c[i];
    }
    const auto nearerStart = [&](const KgeoPoint& p) {
        return KgeoSquaredDistance(p, arc.start) < KgeoSquaredDistance(p, arc.end);
    };
    // The crossing that belongs to the arc's start is removed: a single one if it is nearer to the
    // start than to the end, otherwise the nearer of the two, with the survivor moved to out[0].
    if (startOn && n > 0) {
        if (n == 1) {
            if (nearerStart(out[0]))
                n = 0;
        } else {
            const int drop = KgeoSquaredDistance(out[0], arc.start) <= KgeoSquaredDistance(out[1], arc.start) ? 0 : 1;
            out[0] = out[1 - drop];
            n = 1;
        }
    }
    if (endOn) {
        if (n == 0) {
            out[n++] = arc.end;
        } else {
            // The crossing nearest to the arc's end is replaced by the exact end point, so that
            // rounding does not leave two points for one touch. If that crossing belongs to the
            // start side instead, the end is added as a further point while there is room.
            int nearest = 0;
            if (n == 2 && KgeoSquaredDistance(out[1], arc.end) < KgeoSquaredDistance(out[0], arc.end))
                nearest = 1;
            if (!nearerStart(out[nearest]))
                out[nearest] = arc.end;
            else if (n < 2)
                out[n++] = arc.end;
        }
    }
    return n;
}

// The near crossing of an arc and a segment that are not neighbours: no point at the start of either.
int CrossApart(const KgeoArc& arc, const KgeoLine& segment, KgeoPoint out[2], bool arcFirst)
{
    int tangent = 0;
    KgeoPoint found[2];
    const int raw = CrossArcSegmentNear(arc, segment, found, &tangent);
    int n = 0;
    for (int i = 0; i < raw; ++i) {
        if (found[i] != segment.start && found[i] != arc.start)
            out[n++] = found[i];
    }
    // A single tangent touch at the arc's end is dropped when the arc comes first and both segment
    // ends lie on or outside the circle, or when the segment comes first and ends at that same
    // point.
    if (n == 1 && out[0] == arc.end && tangent) {
        const KgeoRealPoint c = arc.RealCentre();
        const auto outside = [&](const KgeoPoint& p) { return c.DistanceToPoint(p) >= std::fabs(static_cast<double>(arc.radius)); };
        if (arcFirst ? outside(segment.start) && outside(segment.end) : out[0] == segment.end)
            n = 0;
    }
    // Tests raw and not n: if points were found but dropped as starts, the fallback must not bring
    // one back. Two elements that share only their starts still give nothing.
    if (raw == 0) {
        if (arc.end == segment.end || arc.end == segment.start) {
            out[n++] = arc.end;
        } else if (arc.start == segment.end) {
            out[n++] = arc.start;
        } else if (tangent && segment.RealDistance(KgeoRealPoint(arc.end)) <= 1.0 &&
                   segment.Side(arc.end) != segment.Side(arc.Centre())) {
            out[n++] = arc.end;
        }
    }
    // Points are ordered along whichever element came first in the pair: along the arc, or by
    // distance from the segment's start.
    if (arcFirst)
        return KpatSortPointsAlongArc(out, n, arc);
    KpatSortPointsByDistance(out, n, segment.start);
    return n;
}

// The neighbours of element k lie on the same side of its line.
bool NeighboursSameSide(const std::vector<Element>& elements, std::size_t k)
{
    const std::size_t n = elements.size();
    const Element& before = elements[(k + n - 1) % n];
    const Element& after = elements[(k + 1) % n];
    const KgeoPoint p = before.isArc ? before.arc.MidPoint() : before.line.start;
    const KgeoPoint q = after.isArc ? after.arc.MidPoint() : after.line.end;
    const KgeoLine& s = elements[k].line;
    return s.Side(p) == s.Side(q);
}

// The dot product is positive for segments running the same way; perpendicular or opposite ones
// answer false.
bool SameWay(const KgeoLine& a, const KgeoLine& b)
{
    return a.Dx() * b.Dx() + a.Dy() * b.Dy() > 0.0;
}

// Compares projections only, so it means containment just for segments already known to be
// collinear.
bool CoversBothEnds(const KgeoLine& container, const KgeoLine& s)
{
    return container.ProjectsInside(s.start) && container.ProjectsInside(s.end);
}

// The self-crossings of one pair of elements K < L.
class SelfPairs {
public:
    // Keeps references to both vectors, so they must outlive the object. The records are not only
    // appended to: a later overlap can remove points that earlier pairs added.
    SelfPairs(const std::vector<Element>& elements, bool near, std::vector<KpatCrossPoint>& records)
        : e_(elements), near_(near), records_(records)
    {
    }

    // Expects k < l. Neighbours, including the last element with the first, use the exact
    // functions even in near mode, because they share a vertex that the near tests are not meant
    // for.
    void Test(std::size_t k, std::size_t l)
    {
        const bool adjacent = l == k + 1 || (k == 0 && l == e_.size() - 1);
        const bool useNear = near_ && !adjacent;
        const Element& a = e_[k];
        const Element& b = e_[l];
        // Four places, since KpatCrossSegmentsExact may write that many.
        KgeoPoint p[4];
        int n = 0;
        if (!a.isArc && !b.isArc) {
            if (!useNear) {
                n = KpatCrossSegmentsExact(a.line, b.line, p);
            } else {
                n = KpatCompareLineLineClearance(a.line, b.line, p);
                // Two points from a pair of segments mean a collinear overlap, as two straight
                // lines cannot cross twice.
                if (n == 2 && !Overlap(k, l, p, &n))
                    return;
            }
        } else if (a.isArc && b.isArc) {
            if (!useNear) {
                n = KpatCrossArcsExact(a.arc, b.arc, p);
            } else {
                n = KpatCompareArcArcClearance(a.arc, b.arc, p);
                n = Without(p, n, [&](const KgeoPoint& q) { return q == a.arc.start || q == b.arc.start; });
            }
        } else {
            const KgeoArc& arc = a.isArc ? a.arc : b.arc;
            const KgeoLine& line = a.isArc ? b.line : a.line;
            n = useNear ? CrossApart(arc, line, p, a.isArc) : KpatCrossArcSegmentExact(arc, line, p);
        }
        // Neighbours meet at a vertex of the outline (L's start; K's start for the last and the first
        // element), which is not a crossing.
        const bool follows = l == k + 1, wraps = k == 0 && l == e_.size() - 1;
        // In an outline of two elements both conditions hold, and both shared vertices are
        // dropped.
        n = Without(p, n, [&](const KgeoPoint& q) { return (follows && q == b.Start()) || (wraps && q == a.Start()); });
        for (int i = 0; i < n; ++i)
            records_.push_back({p[i].x, p[i].y, static_cast<std::int32_t>(k), static_cast<std::int32_t>(l)});
    }

private:
    // Keeps the points for which drop answers false, in their order, and returns how many there
    // are.
    template <typename Drop>
    static int Without(KgeoPoint* p, int n, Drop drop)
    {
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            if (!drop(p[i]))
                p[kept++] = p[i];
        }
        return kept;
    }

    // A collinear overlap of segments K and L: false when nothing is to be added (records at a shared
    // start may have been removed); true with the points that remain.
    bool Overlap(std::size_t k, std::size_t l, KgeoPoint* p, int* n)
    {
        const KgeoLine& a = e_[k].line;
        const KgeoLine& b = e_[l].line;
        if (SameWay(a, b)) {
            // The contained segment's neighbours lie on one side, so the outline touches the
            // longer segment and leaves again without passing through; the points already recorded
            // at its start are taken back.
            if (CoversBothEnds(b, a) && NeighboursSameSide(e_, k))
                Remove(a.start);
            else if (CoversBothEnds(a, b) && NeighboursSameSide(e_, l))
                Remove(b.start);
            return false;
        }
        *n = Without(p, *n, [&](const KgeoPoint& q) { return q == a.start || q == a.end; });
        return *n > 0;
    }

    void Remove(const KgeoPoint& p)
    {
        int count = static_cast<int>(records_.size());
        KpatRemoveCrossPoint(records_.data(), &count, p);
        records_.resize(static_cast<std::size_t>(count));
    }

    const std::vector<Element>& e_;
    bool near_;
    std::vector<KpatCrossPoint>& records_;
};

}  // namespace

// Has two modes. With self set, the elements come from b alone, a is not read, a negative offsetA
// selects the near tests, and the records hold plain element numbers. Otherwise each element of a
// is tested against each of b and the offsets are added to the numbers: offsetA 10 and element 3
// give 13.
int KpatOutlineCrossPoints(const KpatPolygon& a, const KpatPolygon& b, int offsetA, int offsetB,
                           std::vector<KpatCrossPoint>* out, int self)
{
    const std::vector<Element> elements = ProperElements(b);
    if (self) {
        if (out == nullptr)
            return 0;
        const std::size_t before = out->size();
        SelfPairs pairs(elements, offsetA < 0, *out);
        for (std::size_t k = 0; k < elements.size(); ++k) {
            // Starting at k + 1 tests each pair once and never an element against itself.
            for (std::size_t l = k + 1; l < elements.size(); ++l)
                pairs.Test(k, l);
        }
        return static_cast<int>(out->size() - before);
    }
    int count = 0;
    const std::vector<Element> first = &a == &b ? elements : ProperElements(a);
    for (std::size_t j = 0; j < first.size(); ++j) {
        const KgeoFigure& ea = first[j].isArc ? static_cast<const KgeoFigure&>(first[j].arc) : first[j].line;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const KgeoFigure& eb = elements[i].isArc ? static_cast<const KgeoFigure&>(elements[i].arc) : elements[i].line;
            KgeoPoint p[2];
            const int n = KpatCrossElements(ea, eb, p);
            // Without an output list the points are still counted. Points are not compared between
            // pairs, so a vertex of one outline lying on the other can be recorded for both
            // elements that meet there.
            for (int m = 0; m < n && out != nullptr; ++m)
                out->push_back({p[m].x, p[m].y, offsetA + static_cast<std::int32_t>(j), offsetB + static_cast<std::int32_t>(i)});
            count += n;
        }
    }
    return count;
}

// In self mode the outline examined is `other`, not this polygon.
int KpatPolygon::OutlineCrossPoints(const KpatPolygon& other, int offsetA, int offsetB, std::vector<KpatCrossPoint>* out,
                                    int self) const
{
    return KpatOutlineCrossPoints(*this, other, offsetA, offsetB, out, self);
}
