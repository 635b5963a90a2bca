// Signed area, ray-crossing containment with its turned retry, and distances of closed outlines of vertex
// records.
#include "pattern/kpat_vertex_measures.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_vertex_transform.h"

namespace {

// Measures a closed outline by walking its elements and summing, counting or comparing one value
// for each. Containment counts ray crossings; when the ray meets a vertex, it hands over to a
// routine that turns a copy of the outline and may call the test again one level deeper, so the
// depth bounds the recursion. The distance functions ask for containment first and measure
// elements only when the probe's first point is not inside. The caller's records are never
// changed.
constexpr double kPi = 3.14159265358979323846;
constexpr double kOneDegree = 0.017453292519943295;
constexpr int kMaxRetryDepth = 3;

const KgeoLine* AsLine(const KgeoFigure* e)
{
    return e != nullptr && e->TypeCode() == KgeoTypeLine ? static_cast<const KgeoLine*>(e) : nullptr;
}

const KgeoArc* AsArc(const KgeoFigure* e)
{
    return e != nullptr && e->TypeCode() == KgeoTypeArc ? static_cast<const KgeoArc*>(e) : nullptr;
}

// The start point of a line or arc element.
bool StartOf(const KgeoFigure* e, KgeoPoint* out)
{
    if (const KgeoLine* line = AsLine(e)) {
        *out = line->start;
        return true;
    }
    if (const KgeoArc* arc = AsArc(e)) {
        *out = arc->start;
        return true;
    }
    return false;
}

// x1 y2 - y1 x2 of a chord, exactly.
__int128 ChordCross(const KgeoPoint& a, const KgeoPoint& b)
{
    // With 32-bit coordinates each product can reach 2^62, so the difference, and the sum over an
    // outline, may leave 64 bits; the casts must stand before the multiplications.
    return static_cast<__int128>(a.x) * b.y - static_cast<__int128>(a.y) * b.x;
}

// The sweep of the arc's area term: the end angle made to run from the start angle in the arc's direction.
double ArcSweepEnd(const KgeoArc& arc, const KgeoRealPoint& c, double* startAngle)
{
    const int direction = arc.flags & ~KgeoArc::TangentMark;
    if (direction != 0 && direction != KgeoArc::Clockwise) {   // a whole circle (or any other flag value)
        *startAngle = 0.0;
        // The sign carries the direction into the area: -2 pi when the clockwise bit is set beside
        // the circle bit, otherwise +2 pi.
        return (arc.flags & ~KgeoArc::TangentMark & ~KgeoArc::WholeCircle) == KgeoArc::Clockwise ? -2 * kPi : 2 * kPi;
    }
    const double a = arc.StartAngle();
    // Adding or taking one turn puts the end on the proper side of the start. Start 0 and end pi/2
    // stay at pi/2 counter-clockwise, but give -3 pi/2 clockwise; equal angles become a full turn,
    // not an empty arc.
    double b = KgeoAtan2(arc.end.y - c.y, arc.end.x - c.x);
    if (direction == KgeoArc::Clockwise && b >= a)
        b -= 2 * kPi;
    else if (direction == 0 && b <= a)
        b += 2 * kPi;
    *startAngle = a;
    return b;
}

// The point lies on the element within the tolerance. A point outside the segment's box grown by the
// tolerance, or off the arc's circle by more, is rejected before the distance is measured.
bool OnLine(const KgeoLine& line, const KgeoPoint& p)
{
    const std::int64_t t = KgeoGetTolerance();
    if (p.x < std::min(line.start.x, line.end.x) - t || p.x > std::max(line.start.x, line.end.x) + t ||
        p.y < std::min(line.start.y, line.end.y) - t || p.y > std::max(line.start.y, line.end.y) + t)
        return false;
    return line.start != line.end && line.DistanceToPoint(p) <= KgeoGetTolerance();
}

bool OnArc(const KgeoArc& arc, const KgeoRealPoint& centre, const KgeoPoint& p)
{
    const double off = std::fabs(KgeoHypot(p.x - centre.x, p.y - centre.y) - std::fabs(static_cast<double>(arc.radius)));
    // The extra unit keeps this quick rejection looser than the measured test below, leaving room
    // for rounding in the stored radius.
    if (off > KgeoGetTolerance() + 1.0)
        return false;
    return arc.DistanceAbout(p, centre) <= KgeoGetTolerance();
}

// The element has non-zero length (a line whose ends differ; any arc).
bool HasLength(const KgeoFigure* e)
{
    const KgeoLine* line = AsLine(e);
    return line == nullptr || line->start != line->end;
}

}  // namespace

double KpatVertexSignedArea(const KpatVertex* records, int count)
{
    if (count < 3)
        return 0.0;
    __int128 chords = 0;
    double arcs = 0.0;
    for (KpatVertexItr it(records, count, 1); it.IsValid(); it.Next()) {
        if (const KgeoLine* line = AsLine(it.Current())) {
            chords += ChordCross(line->start, line->end);
        } else if (const KgeoArc* arc = AsArc(it.Current())) {
            const KgeoRealPoint c = arc->RealCentre();
            double a = 0.0;
            const double b = ArcSweepEnd(*arc, c, &a);
            const double r = arc->radius;
            // The integral of x dy - y dx along the arc, twice its share of the area, so it joins
            // the chord terms before the halving. A counter-clockwise whole circle of radius 10
            // has equal ends, so 2 pi * 100 remains and the area is about 314.16.
            arcs += (static_cast<double>(arc->end.y) - arc->start.y) * c.x -
                    (static_cast<double>(arc->end.x) - arc->start.x) * c.y + (b - a) * r * r;
        }
    }
    return (static_cast<double>(chords) + arcs) / 2.0;
}

int KpatLineRayCrossing(const KgeoPoint& p, const KgeoPoint& s, const KgeoPoint& e)
{
    const std::int64_t dy = std::int64_t{e.y} - s.y;
    const __int128 py = std::int64_t{p.y} - s.y;
    const __int128 px = std::int64_t{p.x} - s.x;
    if (dy > 0) {
        if (p.y < s.y || p.y > e.y)
            return 0;
        // The crossing lies right of p when py * (e.x - s.x) / dy > px; multiplying by the
        // positive dy avoids a division. With s (10,0), e (10,10) and p (0,5) this reads 0 > -100,
        // one crossing.
        return py * (std::int64_t{e.x} - s.x) > px * dy ? 1 : 0;
    }
    if (p.y < e.y || p.y > s.y)
        return 0;
    // Both differences are negated so that the factor on px stays positive for a falling segment.
    // For a horizontal one at p's height both sides are 0, which gives no crossing.
    return py * (std::int64_t{s.x} - e.x) > px * (std::int64_t{s.y} - e.y) ? 1 : 0;
}

int KpatVertexRayCrossings(const KpatVertex* records, int count, const KgeoPoint& p)
{
    int crossings = 0;
    for (KpatVertexItr it(records, count, 1); it.IsValid(); it.Next()) {
        if (const KgeoLine* line = AsLine(it.Current())) {
            crossings += KpatLineRayCrossing(p, line->start, line->end);
        } else if (const KgeoArc* arc = AsArc(it.Current())) {
            const int n = arc->CrossAt(p);
            // A result of 3 marks an arc that passes through p and is not a count, so it must not
            // enter the sum.
            crossings += n == 3 ? 0 : n;
        }
    }
    return crossings;
}

namespace {

// The ray count with its retry; onOutline is the answer for a point on the outline (1 for containment,
// 0 for strict containment).
int ContainsPoint(const KpatVertex* records, int count, const KgeoPoint& p, int depth, int onOutline);
int RotatedCrossings(const KpatVertex* records, int count, int elements, const KgeoPoint& p, int depth, int onOutline);

int ContainsPoint(const KpatVertex* records, int count, const KgeoPoint& p, int depth, int onOutline)
{
    int crossings = 0;
    int elements = 0;
    bool ambiguous = false;
    for (KpatVertexItr it(records, count, 1); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        ++elements;
        const KgeoLine* line = AsLine(e);
        const KgeoArc* arc = AsArc(e);
        KgeoRealPoint centre;
        if (arc != nullptr)
            centre = arc->RealCentre();
        // Runs for every element, even once the ray is known to be ambiguous, because a later
        // element may still pass through p and that answer outranks the count.
        if ((line != nullptr && OnLine(*line, p)) || (arc != nullptr && OnArc(*arc, centre, p)))
            return onOutline;
        if (ambiguous)
            continue;
        KgeoPoint start;
        // Testing starts is enough, since in a closed walk each end is the next element's start.
        // Without this, two rising segments meeting at p's height would both count the shared
        // vertex, and 2 crossings would read as outside.
        if (StartOf(e, &start) && start.x > p.x && KgeoIsEqual(start.y, p.y)) {
            ambiguous = true;   // the ray passes through a vertex
        } else if (line != nullptr) {
            crossings += KpatLineRayCrossing(p, line->start, line->end);
        } else if (arc != nullptr) {
            const int n = arc->CrossAtCoordinate(p, centre);
            crossings += n == 3 ? 0 : n;
        }
    }
    if (elements < 2)
        return 0;
    if (!ambiguous)
        return crossings & 1;
    return RotatedCrossings(records, count, elements, p, depth, onOutline) & 1;
}

// Turns a copy about p, which leaves p in place, so that a direction between vertices falls on +x.
// For starts (10,0), (0,10), (-10,0), (0,-10) around p (0,0) the sorted angles are -pi/2, 0, pi/2,
// pi; the first gap wins, the turn is pi/4 and one side is crossed.
int RotatedCrossings(const KpatVertex* records, int count, int elements, const KgeoPoint& p, int depth, int onOutline)
{
    // The directions from p to the element starts, in ascending order.
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(std::max(elements, 0)));
    for (KpatVertexItr it(records, count, 1); it.IsValid() && static_cast<int>(angles.size()) < elements; it.Next()) {
        KgeoPoint s{0, 0};
        if (!StartOf(it.Current(), &s))
            s = p;
        const double dx = static_cast<double>(s.x) - p.x;
        const double dy = static_cast<double>(s.y) - p.y;
        if (dx == 0.0 && dy == 0.0)
            angles.push_back(0.0);
        else if (dx == 0.0)
            angles.push_back(dy > 0.0 ? kPi / 2 : -kPi / 2);
        else
            angles.push_back(std::atan2(dy, dx));
    }
    std::sort(angles.begin(), angles.end());
    // Turn the middle of the widest gap between neighbours towards +x (the first widest wins).
    double turn = kPi / 2;
    double widest = -1.0;
    for (std::size_t k = 0; k + 1 < angles.size(); ++k) {
        const double gap = angles[k + 1] - angles[k];
        if (gap > widest) {
            widest = gap;
            // Equal neighbours can win only when all angles are the same, since any wider gap
            // replaces a gap of 0; a quarter turn is used then.
            turn = angles[k] == angles[k + 1] ? kPi / 2 : -(angles[k] + angles[k + 1]) / 2;
        }
    }
    // A turn classed as 0 degrees would make KpatRotateVertices return at once and leave the
    // vertex on the ray. One degree is not aimed at the middle of a gap, so that copy is tested
    // for vertices again below.
    const bool oneDegree = KgeoClassifyAngle45(turn) == 0;
    if (oneDegree)
        turn = kOneDegree;
    std::vector<KpatVertex> copy;
    try {
        copy.assign(records, records + count);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    KpatRotateVertices(copy.data(), count, turn, p, KpatArcWidthsDropped, nullptr);
    // Depths 0 to 2 may go round again; at depth 3 the plain count is taken, vertex or not, which
    // ends the recursion.
    if (oneDegree && depth < kMaxRetryDepth)
        return ContainsPoint(copy.data(), count, p, depth + 1, onOutline);
    return KpatVertexRayCrossings(copy.data(), count, p);
}

}  // namespace

int KpatVertexContainsPointAtDepth(const KpatVertex* records, int count, const KgeoPoint& p, int depth)
{
    return ContainsPoint(records, count, p, depth, 1);
}

int KpatVertexContainsPoint(const KpatVertex* records, int count, const KgeoPoint& p)
{
    return ContainsPoint(records, count, p, 0, 1);
}

int KpatVertexStrictlyContainsPoint(const KpatVertex* records, int count, const KgeoPoint& p)
{
    return ContainsPoint(records, count, p, 0, 0);
}

// The one-degree retry gives containment, 0 or 1, and the other path a raw count, so only the low
// bit means the same in both cases.
int KpatVertexRotatedCrossings(const KpatVertex* records, int count, int elements, const KgeoPoint& p, int depth)
{
    return RotatedCrossings(records, count, elements, p, depth, 1);
}

int KpatVertexDistanceToSinglePoint(const KpatVertex* records, int count, const KgeoPoint& p)
{
    return KpatVertexDistanceToPoint(records, count, &p, 1);
}

namespace {

// The smallest distance of the outline's elements of non-zero length, 0 as soon as one touches; 0 when
// `inside` holds. measure(element) gives one element's distance.
template <typename Measure>
int OutlineDistance(const KpatVertex* records, int count, const KgeoPoint& inside, Measure measure)
{
    // One point stands for the whole probe. A probe that starts outside and reaches in has to meet
    // an element, whose distance of 0 then gives the answer.
    if (KpatVertexContainsPoint(records, count, inside))
        return 0;
    int best = KgeoNoDistance;
    for (KpatVertexItr it(records, count, 1); it.IsValid() && best > 0; it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e != nullptr && HasLength(e))
            best = std::min(best, measure(*e));
    }
    return best;
}

}  // namespace

int KpatVertexDistanceToPoint(const KpatVertex* records, int count, const KgeoPoint* points, int n)
{
    if (n <= 0)
        return KgeoNoDistance;
    return OutlineDistance(records, count, points[0], [&](const KgeoFigure& e) {
        return n == 1 ? e.DistanceToPoint(points[0]) : e.DistanceToPolyline(points, n);
    });
}

int KpatVertexDistanceToArc(const KpatVertex* records, int count, const KgeoArc& arc)
{
    return OutlineDistance(records, count, arc.start, [&](const KgeoFigure& e) {
        if (const KgeoLine* line = AsLine(&e))
            return arc.DistanceToLine(*line);
        if (const KgeoArc* other = AsArc(&e))
            return arc.DistanceToArc(*other);
        return KgeoNoDistance;
    });
}

int KpatPenReducedDistance(int distance, int penWidth)
{
    // The no-distance value passes through untouched, as reducing it would turn it into an
    // ordinary large distance.
    if (penWidth <= 0 || distance == KgeoNoDistance)
        return distance;
    // Distance 10 with pen 5 gives 10 - 3 = 7; with pen 25 it is 10 - 13, clamped to 0. The 64-bit
    // sum keeps the largest pen width from overflowing.
    const std::int64_t reduced = std::int64_t{distance} - ((std::int64_t{penWidth} + 1) >> 1);
    return reduced > 0 ? static_cast<int>(reduced) : 0;
}
