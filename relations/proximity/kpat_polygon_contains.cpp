// Containment in a board polygon's outline taken as a filled area (its drawn outline: the pen outline when
// it has a pen width). Four ideas carry the leaves:
//   chain test     a chain of segments walked against the outline; every place where a segment meets the
//                  outline is probed just before and after it, every piece between meeting points at its
//                  middle;
//   arc test       an arc cut where it touches the outline, every piece probed at its middle;
//   distance test  a wide line, wide arc or circle whose centre lies inside, with every outline element at
//                  least its half width away;
//   edge test      one outline inside another when no element of the inner one crosses the outer one.
// Tolerance: tol = the integer tolerance; points equal when both coordinates differ by at most tol; the
// probe margin of the chain test is tol + 5.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::BoundsOf;
using kpat_proximity::EveryElement;

namespace {

// Returned in 64 bits, so that the sums and differences built on it here, such as the probe margin
// and the reduced half width, are also done in 64 bits.
std::int64_t Tol()
{
    return KgeoGetTolerance();
}

// The half width less tol of a board line or a uniform board arc; 0 or less: tested as the centre line.
std::int64_t ReducedHalf(std::int32_t width)
{
    // With a half width of 50 and tol 1 the result is 49: an outline element may come up to tol
    // closer to the centre line than the pen edge reaches and the figure still counts as inside.
    return KgeoHalfWidthUp(width) - Tol();
}

// The crossing point of two bounded segments, without posting: false for parallel segments, segments of
// no length, and crossings outside either segment.
bool SegmentCrossing(const KgeoLineEqu& segment, const KgeoLineEqu& element, KgeoPoint* out)
{
    if (segment.IsNull() || element.IsNull())
        return false;
    double s = 0.0;
    double u = 0.0;
    // s runs along the segment and u along the element. Both ranges include 0 and 1, so a mere
    // touch at an end is reported as a crossing and left to the caller to judge.
    if (!segment.IntersectParams(element, &s, &u) || s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0)
        return false;
    *out = segment.RoundedPointAt(s);
    return true;
}

// The point at distance t from the segment's start along it (t rounded half away from zero).
KgeoPoint AlongFromStart(const KgeoLine& segment, double t)
{
    KgeoPoint out{0, 0};
    // The distance is negated because PointBeforeStart steps away from the segment: t = 6 is
    // passed as -6 and lands 6 past the start, towards the end.
    segment.PointBeforeStart(&out, -static_cast<double>(KgeoRound(t)));
    return out;
}

// One meeting point X of the segment S -> E with an outline element: probed around X. False when the
// segment leaves the outline there.
bool ProbeMeeting(const KpatPolygon& o, const KgeoLine& segment, const KgeoPoint& x, const KgeoPoint& elementStart,
                  const KgeoPoint& elementEnd)
{
    // The margin exceeds the tolerance so that a probe steps off the meeting point: with tol 1 the
    // probes stand 6 away from X.
    const double margin = static_cast<double>(Tol() + 5);
    // At the segment's own start only the side ahead belongs to the segment, so one probe decides.
    // What lies behind it is the business of the preceding segment, if there is one.
    if (KgeoIsSamePoint(x, segment.start))
        return o.ContainsPoint(AlongFromStart(segment, margin)) != 0;
    // The mirror case at the end: the negative distance makes PointAfterEnd step back into the
    // segment.
    if (KgeoIsSamePoint(x, segment.end)) {
        KgeoPoint back{0, 0};
        segment.PointAfterEnd(&back, -margin);
        return o.ContainsPoint(back) != 0;
    }
    // At a corner of the outline the segment may just graze it and stay inside, so both sides are
    // probed. With X at 100 from the start and a margin of 6, the probes are at 106 and 94.
    if (KgeoIsSamePoint(x, elementStart) || KgeoIsSamePoint(x, elementEnd)) {
        const double m = static_cast<double>(segment.start.DistanceSqrt(x));
        return o.ContainsPoint(AlongFromStart(segment, m + margin)) && o.ContainsPoint(AlongFromStart(segment, m - margin));
    }
    // X lies within both the segment and the element, away from every end, so the segment passes
    // from one side of the outline to the other and no probe is needed.
    return false;
}

// One segment of the chain against the outline (its end already inside).
bool SegmentInside(const KpatPolygon& o, const KgeoLine& segment)
{
    // A segment of no length gives a null equation: it meets no line or arc below, its only piece
    // is skipped, and the answer then rests on the point tests made by ChainInside.
    const KgeoLineEqu equ(segment.start, segment.end);
    std::vector<KgeoPoint> meetings;
    for (KpatVertexItr it(o); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            KgeoPoint x{0, 0};
            if (SegmentCrossing(equ, KgeoLineEqu(line.start, line.end), &x)) {
                meetings.push_back(x);
                if (!ProbeMeeting(o, segment, x, line.start, line.end))
                    return false;
            }
        } else if (e->TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(*e);
            if (!arc.HasCentreVector() || equ.IsNull())
                continue;
            // The crossings are recorded even when they are not probed, because every one of them
            // splits the segment into pieces that are checked further down.
            KgeoPoint found[2];
            int tangent = 0;
            const int n = equ.CrossArcBounded(arc, found, &tangent);
            for (int i = 0; i < n; ++i)
                meetings.push_back(found[i]);
            // A single tangent touch does not carry the segment across the arc, so it is not
            // probed here; the middles of the pieces on either side of it still are.
            if (n == 2 || (n == 1 && !tangent)) {
                for (int i = 0; i < n; ++i) {
                    if (!ProbeMeeting(o, segment, found[i], arc.start, arc.end))
                        return false;
                }
            }
        } else {
            // An element that is neither line nor arc cannot be tested, so the segment counts as
            // not inside.
            return false;
        }
    }
    // Both ends join the meeting points so that the first and last pieces are tested too. Without
    // any meeting the whole segment is one piece, probed once at its middle.
    meetings.push_back(segment.start);
    meetings.push_back(segment.end);
    // Meetings were gathered in the order of the outline's elements. As all of them lie on the
    // segment, sorting by distance from its start makes neighbours in the list neighbours on the
    // segment.
    KpatSortPointsByDistance(meetings.data(), static_cast<int>(meetings.size()), segment.start);
    for (std::size_t k = 0; k + 1 < meetings.size(); ++k) {
        const KgeoPoint& p = meetings[k];
        const KgeoPoint& q = meetings[k + 1];
        // The same place can be listed twice, for instance a corner shared by two elements or a
        // meeting at the segment's end. Such a piece has no middle distinct from its ends.
        if (KgeoIsSamePoint(p, q))
            continue;
        // No outline element is met between two neighbouring meetings, so one point speaks for the
        // whole piece. The sum is taken in 64 bits and halves round up: 3 and 6 give 5, -3 and -6
        // give -4.
        const KgeoPoint middle{KgeoClamp32((std::int64_t{p.x} + q.x + 1) >> 1), KgeoClamp32((std::int64_t{p.y} + q.y + 1) >> 1)};
        if (!o.ContainsPoint(middle))
            return false;
    }
    return true;
}

// Returns 0 for a null or empty chain; a chain of one point is decided by the point test alone.
int ChainInside(const KpatPolygon& o, const KgeoPoint* points, int n)
{
    if (points == nullptr || n < 1 || !o.ContainsPoint(points[0]))
        return 0;
    for (int i = 1; i < n; ++i) {
        // The end point is tested before its segment, and the start was tested as the end of the
        // previous one, so SegmentInside can rely on both ends being inside.
        if (!o.ContainsPoint(points[i]) || !SegmentInside(o, KgeoLine(points[i - 1], points[i])))
            return 0;
    }
    return 1;
}

}  // namespace

// The drawn outline is obtained once and shared by all segments of the chain.
int KpatPolygonContainsPointChain(const KpatPolygon& p, const KgeoPoint* points, int n)
{
    const KpatDrawnOutline o(p);
    return ChainInside(o.Get(), points, n);
}

int KpatPolygonContainsBox(const KpatPolygon& p, const KgeoBox& box)
{
    KgeoPoint ring[5];
    box.Corners(ring);
    // The first corner is repeated to close the ring; without it the side from the fourth corner
    // back to the first would go untested.
    ring[4] = ring[0];
    return KpatPolygonContainsPointChain(p, ring, 5);
}

// Tests the bare centre line; any width is ignored, which is why KpatPolygonContainsPatLine comes
// here once its reduced half width is 0 or less.
int KpatPolygonContainsLine(const KpatPolygon& p, const KgeoLine& line)
{
    const KgeoPoint ends[2] = {line.start, line.end};
    return KpatPolygonContainsPointChain(p, ends, 2);
}

int KpatPolygonContainsGeoPolyline(const KpatPolygon& p, const KgeoPolyline& g)
{
    // The polyline is taken as open: no segment joins its last point to its first. One without
    // points is not contained.
    return KpatPolygonContainsPointChain(p, g.Points(), g.PointCount());
}

int KpatPolygonContainsGeoPolygon(const KpatPolygon& p, const KgeoPolygon& g)
{
    const KpatDrawnOutline o(p);
    const int n = g.PointCount();
    const KgeoPoint* v = g.Points();
    if (!ChainInside(o.Get(), v, n))
        return 0;
    // The chain test leaves out the side between the last and first points, so it follows as a
    // chain of its own. Reading v[0] and v[n - 1] is valid only after the first test succeeded,
    // since that rules out a null array and n < 1.
    const KgeoPoint closing[2] = {v[0], v[n - 1]};
    return ChainInside(o.Get(), closing, 2);
}

int KpatPolygonContainsText(const KpatPolygon& p, const KgeoText& text)
{
    KgeoPolygon outline;
    // A text that yields no outline is reported as not contained.
    return KgeoTextOutline(text, &outline) ? KpatPolygonContainsGeoPolygon(p, outline) : 0;
}

int KpatPolygonContainsOblong(const KpatPolygon& p, const KgeoOblong& oblong)
{
    // An oblong covers the points within half its width of its centre line, which is just what the
    // distance test for a wide board line measures.
    return KpatPolygonContainsPatLine(p, KpatLine(oblong.start, oblong.end, oblong.width, 0));
}

int KpatPolygonContainsSquareHole(const KpatPolygon& p, const KpatSquareHole& hole)
{
    const std::unique_ptr<KpatPolygon> outline = hole.ToPolygon();
    // The local owner keeps the converted polygon alive during the test; a hole that gives no
    // polygon is not contained.
    return outline != nullptr ? KpatPolygonContainsPolygon(p, *outline) : 0;
}

int KpatPolygonContainsPatLine(const KpatPolygon& p, const KpatLine& line)
{
    const std::int64_t a = ReducedHalf(line.width);
    // A pen no wider than the tolerance allows is treated as having no width, which also keeps a
    // positive for the distance test below.
    if (a <= 0)
        return KpatPolygonContainsLine(p, line);
    const KpatDrawnOutline o(p);
    // The start alone is enough: the test below keeps every outline element at least a > 0 from
    // the whole centre line, so the line cannot cross the outline and its end lies on the same
    // side.
    if (!o.Get().ContainsPoint(line.start))
        return 0;
    const KgeoPoint ends[2] = {line.start, line.end};
    // With a = 49, an element at distance 49 passes and one at 48 fails.
    return EveryElement(o.Get(), [&](const KgeoFigure& e) { return e.DistanceToPolyline(ends, 2) >= a; }) ? 1 : 0;
}

int KpatPolygonContainsCircle(const KpatPolygon& p, const KgeoCircle& circle)
{
    const KpatDrawnOutline o(p);
    if (!o.Get().ContainsPoint(circle.centre))
        return 0;
    // The full radius is required here, with no tolerance taken off: for radius 50 an element at
    // distance 50 passes and one at 49 fails.
    return EveryElement(o.Get(), [&](const KgeoFigure& e) { return e.DistanceToPoint(circle.centre) >= circle.radius; })
               ? 1
               : 0;
}

int KpatPolygonContainsPatArc(const KpatPolygon& p, const KpatArc& arc)
{
    // An arc whose width varies has no single half width to compare with, so its outline is tested
    // as a polygon instead.
    if (!arc.IsUniform())
        return KpatPolygonContainsPolygon(p, KpatArcOutline(arc).Get());
    const std::int64_t a = ReducedHalf(arc.startWidth);
    const KgeoArc centre = KpatCentreArc(arc);
    if (a < 1)
        return KpatPolygonContainsArc(p, centre);
    const KpatDrawnOutline o(p);
    // As for a wide line, one point of the centre arc settles the side, since the distance test
    // keeps the rest of it from reaching the outline.
    if (!o.Get().ContainsPoint(arc.start))
        return 0;
    return EveryElement(o.Get(),
                        [&](const KgeoFigure& e) {
                            if (e.TypeCode() == KgeoTypeArc)
                                return centre.DistanceToArc(static_cast<const KgeoArc&>(e)) >= a;
                            if (e.TypeCode() == KgeoTypeLine)
                                return centre.DistanceToLine(static_cast<const KgeoLine&>(e)) >= a;
                            return true;
                        })
               ? 1
               : 0;
}

namespace {

// The cutting points of a line element on the arc; false when the element crosses the arc.
bool LineCuts(const KgeoArc& a, const KgeoLine& e, std::vector<KgeoPoint>* cuts)
{
    KgeoLineEqu equ;
    equ.SetDiagonal(KgeoBoxRep{e.start.x, e.start.y, e.end.x, e.end.y});
    // An element of no length, or an arc without a centre vector, contributes no cut and does not
    // stop the test.
    if (equ.IsNull() || !a.HasCentreVector())
        return true;
    KgeoPoint found[2];
    int tangent = 0;
    const int n = equ.CrossArcBounded(a, found, &tangent);
    auto atArcEnd = [&](const KgeoPoint& x) { return KgeoIsSamePoint(x, a.start) || KgeoIsSamePoint(x, a.end); };
    auto atElementEnd = [&](const KgeoPoint& x) { return KgeoIsSamePoint(x, e.start) || KgeoIsSamePoint(x, e.end); };
    if (n == 2) {
        // With two crossings each is judged by itself. One at the arc's end needs no cut; one at
        // the element's end is a corner of the outline touching the arc, so the arc is cut there
        // and its pieces decide; anything else is a true crossing.
        for (const KgeoPoint& x : found) {
            if (atArcEnd(x))
                continue;
            if (!atElementEnd(x))
                return false;
            cuts->push_back(x);
        }
    } else if (n == 1 && !tangent) {
        return atArcEnd(found[0]) || atElementEnd(found[0]);
    } else if (n == 1 && !atArcEnd(found[0])) {
        // A tangent touch inside the arc does not leave the outline by itself, but the arc is cut
        // there so that both sides get probed.
        cuts->push_back(found[0]);
    }
    return true;
}

// The cutting points of an arc element on the arc; false when they cross inside both spans.
bool ArcCuts(const KgeoArc& a, const KgeoArc& e, const KgeoPoint& centre, std::vector<KgeoPoint>* cuts)
{
    KgeoPoint found[2];
    int codes[2] = {0, 0};
    const int n = KpatArcArcCrossings(a, e, found, codes, centre);
    for (int i = 0; i < n; ++i) {
        // 0x44 means the point is inside the span of both arcs, away from their ends: a true
        // crossing. A point inside a but at the start of e gives 0x14 and passes.
        if ((codes[i] & 0x44) == 0x44)
            return false;
    }
    if (n == 1)
        cuts->push_back(found[0]);
    // With two common points only those strictly inside a (low half of the code is 4) cut it. A
    // count of -1, for an arc without centre vector, skips all the loops and adds nothing.
    for (int i = 0; n == 2 && i < 2; ++i) {
        if (codes[i] & 4)
            cuts->push_back(found[i]);
    }
    return true;
}

}  // namespace

int KpatPolygonContainsArc(const KpatPolygon& p, const KgeoArc& arc)
{
    const KpatDrawnOutline drawn(p);
    const KpatPolygon& o = drawn.Get();
    // Three cheap probes reject many arcs before the outline is walked.
    if (!o.ContainsPoint(arc.start) || !o.ContainsPoint(arc.end) || !o.ContainsPoint(arc.MidPoint()))
        return 0;
    KgeoPoint centre{0, 0};
    // The centre is worked out once here and handed to each arc comparison in the loop.
    arc.ReferencePoint(&centre);
    std::vector<KgeoPoint> cuts;
    for (KpatVertexItr it(o); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        // Stays false for an element that is neither line nor arc, so such an element makes the
        // answer 0.
        bool clear = false;
        if (e->TypeCode() == KgeoTypeArc)
            clear = ArcCuts(arc, static_cast<const KgeoArc&>(*e), centre, &cuts);
        else if (e->TypeCode() == KgeoTypeLine)
            clear = LineCuts(arc, static_cast<const KgeoLine&>(*e), &cuts);
        if (!clear)
            return 0;
    }
    std::vector<KgeoArc> pieces;
    KpatSplitArcAtPoints(cuts.data(), static_cast<int>(cuts.size()), pieces, arc);
    for (const KgeoArc& piece : pieces) {
        // Pieces of no length, as left by a cut at the arc's end or by repeated cuts, are skipped.
        // A whole circle left in one piece also has equal ends; its midpoint was already probed
        // above.
        if (!KgeoIsSamePoint(piece.start, piece.end) && !o.ContainsPoint(piece.MidPoint()))
            return 0;
    }
    return 1;
}

// 0 when p is outside the arc's span, 1 at its start, 2 at its end, 4 in between. The start is
// tested first, so the closing point of a whole circle gives 1.
int KpatArcPointPosition(const KgeoArc& arc, const KgeoPoint& p)
{
    if (!arc.InSpanQuick(p))
        return 0;
    if (KgeoIsSamePoint(p, arc.start))
        return 1;
    return KgeoIsSamePoint(p, arc.end) ? 2 : 4;
}

// The position on c1 fills the low four bits and that on c2 the next four: the end of c1 inside c2
// gives 2 | (4 << 4) = 0x42.
int KpatArcCrossingCode(const KgeoArc& c1, const KgeoArc& c2, const KgeoPoint& p)
{
    return KpatArcPointPosition(c1, p) | (KpatArcPointPosition(c2, p) << 4);
}

// Returns the number of common points, or -1 when either arc has no centre vector. The codes are
// cleared first, so unused entries read 0, while unused points are left as they were.
int KpatArcArcCrossings(const KgeoArc& b, const KgeoArc& e, KgeoPoint points[2], int codes[2], const KgeoPoint& centreB)
{
    codes[0] = codes[1] = 0;
    if (!b.HasCentreVector() || !e.HasCentreVector())
        return -1;
    KgeoPoint centreE{0, 0};
    centreE.SetRounded(e.RealCentre());
    KgeoPoint found[2];
    const int n = KgeoCrossPointsCircleCircle(KgeoCircle(centreB, b.radius), KgeoCircle(centreE, e.radius), found);
    int kept = 0;
    for (int i = 0; i < n && i < 2; ++i) {
        const int code = KpatArcCrossingCode(b, e, found[i]);
        // A crossing of the full circles counts only if it lies on both arcs, so both halves of
        // the code must be nonzero. Kept points are packed to the front: if only found[1]
        // qualifies, it becomes points[0].
        if ((code & 0x0F) != 0 && (code & 0xF0) != 0) {
            points[kept] = found[i];
            codes[kept] = code;
            ++kept;
        }
    }
    return kept;
}

// ---- Polygon in polygon.

namespace {

// The copies of P's elements that meet the clip box.
std::vector<std::unique_ptr<KgeoFigure>> ElementsNear(const KpatPolygon& p, const KgeoBox& clip)
{
    // The elements are copied because the list is used after this iterator is gone.
    std::vector<std::unique_ptr<KgeoFigure>> near;
    for (KpatVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            if (line.start != line.end && KgeoIntersectsBoxLine(clip, line))
                near.push_back(std::make_unique<KgeoLine>(line));
        } else if (e->TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(*e);
            if (KgeoIntersectsBoxArc(clip, arc))
                near.push_back(std::make_unique<KgeoArc>(arc));
        }
    }
    return near;
}

// Answers 1 when the two do not cross, 2 when they touch at an end or need a closer look, 3 when
// they truly cross. Whatever is not a line is cast to an arc, so callers must pass only lines and
// arcs.
int Relation(const KgeoFigure& e, const KgeoFigure& f)
{
    const bool eLine = e.TypeCode() == KgeoTypeLine;
    const bool fLine = f.TypeCode() == KgeoTypeLine;
    if (eLine && fLine)
        return KpatLineLineRelation(static_cast<const KgeoLine&>(e), static_cast<const KgeoLine&>(f));
    if (eLine)
        return KpatLineArcRelation(static_cast<const KgeoLine&>(e), static_cast<const KgeoArc&>(f));
    if (fLine)
        return KpatLineArcRelation(static_cast<const KgeoLine&>(f), static_cast<const KgeoArc&>(e));
    return KpatArcArcRelation(static_cast<const KgeoArc&>(e), static_cast<const KgeoArc&>(f));
}

// The single whole-circle arc of a polygon of three records, when it is one.
bool SingleCircle(const KpatPolygon& p, KgeoCircle* circle)
{
    const KpatVertexSpan used = p.UsedRecords();
    KgeoArc arc;
    // The size is tested first, which makes reading used[0] valid. On false the circle is left
    // untouched.
    if (used.size() != 3 || !used[0].IsArcRecord() || !used[0].GetArc(arc, used) || !arc.IsFullCircle())
        return false;
    *circle = KgeoCircle(arc.Centre(), arc.radius);
    return true;
}

}  // namespace

int KpatPolygonContainsPolygon(const KpatPolygon& p, const KpatPolygon& q)
{
    const KpatDrawnOutline drawnP(p);
    const KpatDrawnOutline drawnQ(q);
    const KpatPolygon& pp = drawnP.Get();
    const KpatPolygon& qq = drawnQ.Get();
    KgeoPoint first{0, 0};
    if (!qq.FirstPoint(first) || pp.VertexCount() == 0)
        return 0;
    const KgeoBox boxP = BoundsOf(pp);
    const KgeoBox boxQ = BoundsOf(qq);
    // The box tests are cheap rejections, but the point test is essential: a polygon lying in a
    // notch of p, or outside it within its box, crosses no edge either.
    if (!boxP.ContainsPoint(first) || !boxP.ContainsBox(boxQ) || !pp.ContainsPoint(first))
        return 0;
    return KpatPolygonContainsEdges(pp, qq, boxQ);
}

// Precondition: some point of q is already known to be inside p. This function looks only for
// crossings, and clip must cover q, since elements of p outside it are ignored.
int KpatPolygonContainsEdges(const KpatPolygon& p, const KpatPolygon& q, const KgeoBox& clip)
{
    KgeoCircle circle;
    if (SingleCircle(q, &circle))
        return KpatPolygonContainsCircle(p, circle);
    if (SingleCircle(p, &circle))
        return KpatCircleContainsPolygon(circle, q);
    const std::vector<std::unique_ptr<KgeoFigure>> near = ElementsNear(p, clip);
    // Nothing of p's outline reaches the clip box, so q cannot cross it and the known inside point
    // decides.
    if (near.empty())
        return 1;
    for (KpatVertexItr it(q); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || (e->TypeCode() != KgeoTypeLine && e->TypeCode() != KgeoTypeArc))
            continue;
        if (e->TypeCode() == KgeoTypeLine) {
            const auto& line = static_cast<const KgeoLine&>(*e);
            if (line.start == line.end)
                continue;
        }
        for (const std::unique_ptr<KgeoFigure>& f : near) {
            const int r = Relation(*e, *f);
            // Code 1 clears only this pair, so the next near element is tried; code 3 ends the
            // whole test with 0.
            if (r == 1)
                continue;
            if (r != 2)
                return 0;
            // A touch at an end does not tell whether the edge then goes outside, so the edge is
            // tested in full against p.
            const int inside = e->TypeCode() == KgeoTypeLine ? KpatPolygonContainsLine(p, static_cast<const KgeoLine&>(*e))
                                                              : KpatPolygonContainsArc(p, static_cast<const KgeoArc&>(*e));
            if (!inside)
                return 0;
            // That test covered all of p's outline, so the remaining near elements need no
            // comparison with this edge.
            break;
        }
    }
    return 1;
}

// ---- Relations of two outline elements.

int KpatLineLineRelation(const KgeoLine& l1, const KgeoLine& l2)
{
    auto apart = [](std::int32_t a1, std::int32_t a2, std::int32_t b1, std::int32_t b2) {
        // The comparison is strict, so ranges that only touch, such as 0..10 and 10..20, are not
        // apart and go on to the crossing test.
        return std::max(a1, a2) < std::min(b1, b2) || std::max(b1, b2) < std::min(a1, a2);
    };
    if (apart(l1.start.x, l1.end.x, l2.start.x, l2.end.x) || apart(l1.start.y, l1.end.y, l2.start.y, l2.end.y))
        return 1;
    KgeoPoint x{0, 0};
    // Parallel segments have no crossing point, so they give 1 even where they lie on each other.
    if (!SegmentCrossing(KgeoLineEqu(l1.start, l1.end), KgeoLineEqu(l2.start, l2.end), &x))
        return 1;
    for (const KgeoPoint& end : {l1.start, l1.end, l2.start, l2.end}) {
        if (KgeoIsSamePoint(x, end))
            return 2;
    }
    return 3;
}

int KpatLineArcRelation(const KgeoLine& line, const KgeoArc& arc)
{
    // No two points of an arc are further apart than its diameter, which bounds how far the arc
    // can reach from its ends.
    const std::int64_t r2 = 2 * std::int64_t{arc.radius};
    auto beyond = [&](std::int32_t l1, std::int32_t l2, std::int32_t c1, std::int32_t c2) {
        // For radius 10 and arc ends at x = 0 and 10, lo is 10 - 20 = -10 and hi is 0 + 20 = 20; a
        // line wholly left of -10 or right of 20 cannot meet the arc.
        const std::int64_t lo = std::int64_t{std::max(c1, c2)} - r2;
        const std::int64_t hi = std::int64_t{std::min(c1, c2)} + r2;
        return std::max(l1, l2) < lo || std::min(l1, l2) > hi;
    };
    if (beyond(line.start.x, line.end.x, arc.start.x, arc.end.x) ||
        beyond(line.start.y, line.end.y, arc.start.y, arc.end.y))
        return 1;
    // The qualified call uses KgeoLine's own distance even if the object is of a derived class
    // with a version of its own.
    const int d = line.KgeoLine::DistanceToPoint(arc.start);
    if (d == 0)
        return 2;
    if (d > r2)
        return 1;
    if (!arc.HasCentreVector() || (line.start == line.end))
        return 1;
    KgeoPoint found[2];
    int tangent = 0;
    const int n = line.CrossArcBounded(arc, found, &tangent);
    if (n <= 0)
        return 1;
    // A meeting at any of the four ends takes precedence over the tangent answer below.
    for (int i = 0; i < n; ++i) {
        for (const KgeoPoint& end : {line.end, line.start, arc.start, arc.end}) {
            if (KgeoIsSamePoint(found[i], end))
                return 2;
        }
    }
    // A tangent touch away from the ends stays on one side of the arc, so it ranks as no crossing.
    return tangent ? 1 : 3;
}

int KpatArcArcRelation(const KgeoArc& c1, const KgeoArc& c2)
{
    const std::int64_t s = std::int64_t{c1.radius} + c2.radius;
    // Arcs that meet have starts at most the sum of both diameters apart: radii 10 and 20 give s =
    // 30, so starts more than 60 apart rule out a meeting.
    if (KgeoRound(KgeoDistance(c1.start, c2.start)) > 2 * s)
        return 1;
    KgeoPoint m1{0, 0}, m2{0, 0};
    c1.ReferencePoint(&m1);
    c2.ReferencePoint(&m2);
    // Centres further apart than the sum of the radii mean that the full circles do not reach each
    // other.
    if (KgeoRound(KgeoDistance(m1, m2)) > s)
        return 1;
    KgeoPoint found[2];
    const int n = KgeoCrossPointsCircleCircle(KgeoCircle(m1, c1.radius), KgeoCircle(m2, c2.radius), found);
    // Without crossing points the arcs may still run along each other, so each end is tried on the
    // other arc. SetStart changes the arc it is called on, hence the copy.
    if (n <= 0) {
        auto passes = [](const KgeoArc& arc, const KgeoPoint& p) {
            KgeoArc copy = arc;
            return copy.SetStart(p) != 0;
        };
        // The conditional applies to the whole chain of ors: one end accepted by the other arc is
        // enough for 2.
        return passes(c1, c2.start) || passes(c1, c2.end) || passes(c2, c1.start) || passes(c2, c1.end) ? 2 : 1;
    }
    int kept = 0;
    KgeoPoint keptPoints[2];
    for (int i = 0; i < n && i < 2; ++i) {
        // Crossings of the full circles count only where they fall in both spans; when none does,
        // the arcs themselves stay clear of each other.
        if (c1.InSpanQuick(found[i]) && c2.InSpanQuick(found[i]))
            keptPoints[kept++] = found[i];
    }
    if (kept == 0)
        return 1;
    for (int i = 0; i < kept; ++i) {
        // One kept point near an end is enough for 2, even if the other is a true crossing; the
        // caller's full arc test then decides.
        for (const KgeoPoint& end : {c1.start, c1.end, c2.start, c2.end}) {
            if (KgeoIsSamePoint(keptPoints[i], end))
                return 2;
        }
    }
    return 3;
}
