// Region housekeeping, loop geometry and the split of a region into pieces.
#include "relations/crossing/kg3_region.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "geometry/kg3_cross_points.h"
#include "relations/crossing/kg3_exact.h"
#include "relations/crossing/kg3_segment_loop_sign.h"

// ---- regions --------------------------------------------------------------------------------------

Kg3Region* Kg3Region::Merge(Kg3Region* other)
{
    // The loops of the three lists are only gathered here: nothing is cut or compared, so loops of
    // the two regions that overlap or cross still do so in the result.
    positive.TakeAll(&other->positive);
    negative.TakeAll(&other->negative);
    undecided.TakeAll(&other->undecided);
    return this;
}

bool Kg3Region::IsEmpty() const
{
    return positive.IsEmpty() && negative.IsEmpty() && undecided.IsEmpty();
}

void Kg3Region::Invert()
{
    // The two lists change places through a third one, then each loop in them is reversed, so that
    // its direction agrees with its new list. Kg3RegionFault expects orientation 1 in positive and
    // -1 in negative. Undecided loops are neither moved nor turned.
    Kg3LoopList oldPositive;
    oldPositive.TakeAll(&positive);
    positive.TakeAll(&negative);
    negative.TakeAll(&oldPositive);
    for (Kg3LoopList* list : {&positive, &negative}) {
        for (Kg3CurveList& loop : *list)
            loop.Reverse();
    }
}

void Kg3Region::Prepare()
{
    for (Kg3LoopList* list : {&positive, &negative, &undecided}) {
        for (Kg3CurveList& loop : *list)
            loop.SplitArcsMonotone();
    }
}

std::vector<std::unique_ptr<Kg3Region>> Kg3Region::SplitPieces(Kg3LoopSign outerSign)
{
    // Both lists of this region are used up by the split, while undecided loops stay where they
    // are and reach no piece.
    const Kg3LoopSign holeSign = outerSign == Kg3LoopSign::kPositive ? Kg3LoopSign::kNegative : Kg3LoopSign::kPositive;
    Kg3LoopList& outer = ListOf(outerSign);
    Kg3LoopList& holes = ListOf(holeSign);
    std::vector<std::unique_ptr<Kg3Region>> pieces;
    while (std::unique_ptr<Kg3CurveList> loop = outer.PopFront()) {
        auto piece = std::make_unique<Kg3Region>();
        piece->ListOf(outerSign).Append(std::move(loop));
        pieces.push_back(std::move(piece));
    }
    // The order decides where a hole goes, since the first piece that accepts it takes it: outer
    // loops A, B, C give the pieces C, B, A, and a hole accepted by both A and C goes to C.
    std::reverse(pieces.begin(), pieces.end());   // each new piece went to the front
    while (std::unique_ptr<Kg3CurveList> hole = holes.PopFront()) {
        for (const std::unique_ptr<Kg3Region>& piece : pieces) {
            // Head() is the one outer loop each piece was given above. Only -1 rejects a piece, so
            // a hole whose start points all give 0 is accepted too. The break must follow the
            // move, as the next test would dereference an emptied pointer.
            if (Kg3LoopRelation(*hole, *piece->ListOf(outerSign).Head()) != -1) {
                piece->ListOf(holeSign).Append(std::move(hole));
                break;
            }
        }
    }   // a hole that lies in no piece is deleted here
    return pieces;
}

// ---- loop geometry --------------------------------------------------------------------------------

int Kg3LoopRelation(const Kg3CurveList& a, const Kg3CurveList& b)
{
    // The first start point of a that does not give 0 answers for the whole loop, which holds only
    // when the loops do not cross. Points between the starts, such as the bulge of an arc, are not
    // looked at.
    for (Kg3CurveIterator it = a.Begin(); !it.AtEnd(); it.Next()) {
        const int relation = b.ContainsPoint(it.Curve()->start);
        if (relation != 0)
            return relation;
    }
    return 0;
}

// The signed angle is the end angle minus the start angle, with no correction by a full turn. An
// arc may therefore touch the cut of atan2 (the ray left of the centre) at an end but must not run
// across it.
double Kg3ArcSweep(const Kg3Arc& arc)
{
    const double cx = arc.circle.CentreX(), cy = arc.circle.CentreY();
    // Points are integers but the centre may not be, so the cut is taken at the truncated centre.
    // With cy = 10.4, a counter-clockwise arc ending at y = 10 on the left would get nearly -pi
    // from atan2; it gets pi.
    const double icx = std::trunc(cx), icy = std::trunc(cy);
    const double pi = std::numbers::pi;
    const bool endOnCut = arc.end.y == icy && arc.end.x < icx;
    const double endAngle = endOnCut ? (arc.ccw ? pi : -pi) : std::atan2(arc.end.y - cy, arc.end.x - cx);
    // A start on the cut counts as -pi counter-clockwise and pi clockwise, the opposite of an end
    // there. About centre (0, 0), the counter-clockwise arc from (-5, 0) to (0, -5) sweeps -pi/2 +
    // pi = pi/2.
    if (arc.start.y == icy && arc.start.x < icx)
        return arc.ccw ? endAngle + pi : endAngle - pi;
    return endAngle - std::atan2(arc.start.y - cy, arc.start.x - cx);
}

namespace {

KgeoInterval exact(double v) { return KgeoExactInterval(v); }

// The area between an arc and its chord, counter-clockwise positive, as an interval.
KgeoInterval circularSegment(const Kg3Arc& arc)
{
    const double r = arc.circle.Radius(), cx = arc.circle.CentreX(), cy = arc.circle.CentreY();
    const double sx = arc.start.x, sy = arc.start.y, ex = arc.end.x, ey = arc.end.y;
    const KgeoInterval half = exact(0.5);
    const KgeoInterval sector = KgeoIntervalProduct(
        KgeoIntervalProduct(KgeoMakeInterval(Kg3ArcSweep(arc)), KgeoIntervalProduct(exact(r), exact(r))), half);
    // Twice the clockwise-signed area of the triangle centre, start, end.
    const KgeoInterval t1 = KgeoIntervalProduct(exact(cx), exact(ey - sy));
    const KgeoInterval t2 = KgeoIntervalProduct(exact(ex), exact(sy - cy));
    const KgeoInterval t3 = KgeoIntervalProduct(exact(sx), exact(cy - ey));
    const KgeoInterval triangle = KgeoIntervalSum(KgeoIntervalSum(t1, t2), t3);
    // The triangle has the opposite sign to the sector, so the sum takes it away. Centre (0, 0),
    // from (10, 0) to (0, 10) counter-clockwise: sector 78.54, triangle term -100, segment 28.54.
    return KgeoIntervalSum(sector, KgeoIntervalProduct(triangle, half));
}

}  // namespace

KgeoInterval Kg3LoopArea(const Kg3CurveList& loop)
{
    // Sums the trapezoids between each chord and the x axis, which makes clockwise loops positive
    // with y upwards. The square (0, 0), (10, 0), (10, 10), (0, 10) gets -10 * 20 / 2 = -100 from
    // its top edge and 0 from the others.
    KgeoInterval sum{0.0, 0.0};
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve& c = *it.Curve();
        const double dx = static_cast<double>(c.end.x) - c.start.x;   // exact: 33 bits
        const double ys = static_cast<double>(c.start.y) + c.end.y;
        sum = KgeoIntervalSum(sum, KgeoIntervalProduct(KgeoIntervalProduct(exact(dx), exact(ys)), exact(0.5)));
        if (!c.IsArc())
            continue;
        const auto& arc = static_cast<const Kg3Arc&>(c);
        const KgeoInterval s = circularSegment(arc);
        const double halfChord = std::hypot(dx, static_cast<double>(c.end.y) - c.start.y) / 2;
        // A flat arc counts as its chord: its segment must exceed half the chord length to be
        // included. The quarter circle of radius 10 has 28.54 against 7.07 and counts. What is
        // dropped does not widen the interval.
        const bool bulges = arc.ccw ? s.lo > halfChord : -s.lo > halfChord;
        // Subtracted because segments are counter-clockwise positive and this sum is clockwise
        // positive.
        if (bulges)
            sum = KgeoIntervalDifference(sum, s);
    }
    return sum;
}

namespace {

// The sign of a loop of segments, 0 when the loop holds an arc or when its exact area lies too close to
// zero for the shortcut (Kg3SegmentLoopSign).
int segmentLoopSign(const Kg3CurveList& loop)
{
    Kg3SegmentLoopSign sign;
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve& c = *it.Curve();
        if (c.IsArc())
            return 0;
        sign.Add(c.start, c.end);
    }
    return sign.Sign();
}

}  // namespace

int Kg3LoopOrientation(const Kg3CurveList& loop)
{
    if (const int sign = segmentLoopSign(loop); sign != 0)
        return sign;
    // Reached for loops with arcs and for near-zero sums. An interval that holds or touches zero
    // proves no sign and gives 0.
    const KgeoInterval area = Kg3LoopArea(loop);
    if (area.lo > 0)
        return 1;
    if (area.hi < 0)
        return -1;
    return 0;
}

// ---- checker --------------------------------------------------------------------------------------

namespace {

std::string describe(const char* what, int list, int index)
{
    static const char* const kLists[3] = {"positive", "negative", "undecided"};
    return std::string(what) + " (" + kLists[list] + " loop " + std::to_string(index) + ")";
}

std::string pointText(const KgeoPoint& p)
{
    std::ostringstream out;
    out << '(' << p.x << ", " << p.y << ')';
    return out.str();
}

std::string curveText(const Kg3Curve& c)
{
    std::ostringstream out;
    c.Print(out);
    std::string text = out.str();
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

bool sameCurve(const Kg3Curve& a, const Kg3Curve& b)
{
    if (a.IsArc() != b.IsArc())
        return false;
    const bool same = a.start == b.start && a.end == b.end;
    const bool reverse = a.start == b.end && a.end == b.start;
    if (!a.IsArc())
        return same || reverse;
    // The same arc run backwards has its ends swapped and the other turning sense. Equal ends with
    // only one of these changed mean the complementary arc of the circle.
    const auto& p = static_cast<const Kg3Arc&>(a);
    const auto& q = static_cast<const Kg3Arc&>(b);
    return p.circle.D == q.circle.D && p.circle.E == q.circle.E && p.circle.F == q.circle.F
           && ((same && p.ccw == q.ccw) || (reverse && p.ccw != q.ccw));
}

// A point where two segments meet other than at an end of both: a crossing, or an end of one inside the
// other. Crossings are rounded to integer points: two segments that leave a common end at a small angle
// can give a crossing in the cell next to it, which is the same meeting.
bool segmentsMeetInside(const Kg3Curve& a, const Kg3Curve& b, KgeoPoint* where)
{
    if (sameCurve(a, b))
        return false;
    const auto nearCommonEnd = [&](const KgeoPoint& p) {
        for (const KgeoPoint& e : {a.start, a.end}) {
            if ((e == b.start || e == b.end) && std::abs(std::int64_t{p.x} - e.x) <= 1 && std::abs(std::int64_t{p.y} - e.y) <= 1)
                return true;
        }
        return false;
    };
    KgeoPoint p;
    // One variable serves for both outputs because the caller passes segments only, which cross in
    // at most one point unless they are collinear.
    if (Kg3CrossPoints(a, b, &p, &p) > 0 && !nearCommonEnd(p)) {
        *where = p;
        return true;
    }
    for (const Kg3Curve* c : {&a, &b}) {
        const Kg3Curve& other = c == &a ? b : a;
        for (const KgeoPoint& end : {c->start, c->end}) {
            if (end == other.start || end == other.end || Kg3Cross(other.start, other.end, end) != 0)
                continue;
            const std::int64_t dx = std::int64_t{other.end.x} - other.start.x, dy = std::int64_t{other.end.y} - other.start.y;
            // The end is on the line of the other segment; its projection must fall strictly
            // between 0 and the squared length. On (0, 0) to (10, 0), the end (4, 0) gives 40 of
            // 100 and is inside, while (12, 0) gives 120. Coordinate differences take 33 bits, so
            // the products need more than 64.
            const Kg3Int128 along = static_cast<Kg3Int128>(end.x - std::int64_t{other.start.x}) * dx
                                    + static_cast<Kg3Int128>(end.y - std::int64_t{other.start.y}) * dy;
            if (along > 0 && along < static_cast<Kg3Int128>(dx) * dx + static_cast<Kg3Int128>(dy) * dy) {
                *where = end;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string Kg3RegionFault(const Kg3Region& region, bool listsByOrientation)
{
    struct Placed {
        const Kg3Curve* curve;
        std::int32_t xMin, xMax;
    };
    std::vector<Placed> curves;
    const Kg3LoopList* lists[3] = {&region.positive, &region.negative, &region.undecided};
    for (int l = 0; l < 3; ++l) {
        int index = 0;
        for (const Kg3CurveList& loop : *lists[l]) {
            if (loop.IsEmpty() || !loop.IsChained())
                return describe("a loop is not a closed chain", l, index);
            // With listsByOrientation set, an undecided loop must really have orientation 0; one
            // with a provable sign is a fault.
            const int want = l == 0 ? 1 : l == 1 ? -1 : 0;
            if (listsByOrientation && Kg3LoopOrientation(loop) != want)
                return describe("a loop runs the wrong way for its list", l, index);
            for (const Kg3Curve& c : loop)
                curves.push_back({&c, std::min(c.start.x, c.end.x), std::max(c.start.x, c.end.x)});
            ++index;
        }
    }
    // Pairs of segments whose x ranges overlap, found by a sweep over the curves sorted by their left end.
    std::sort(curves.begin(), curves.end(), [](const Placed& a, const Placed& b) { return a.xMin < b.xMin; });
    // Later curves start no further left, so the first one beyond xMax ends the inner loop. A
    // curve over x 0 to 10 is still paired with one starting at 10, but not at 11.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        for (std::size_t j = i + 1; j < curves.size() && curves[j].xMin <= curves[i].xMax; ++j) {
            KgeoPoint where;
            const Kg3Curve& a = *curves[i].curve;
            const Kg3Curve& b = *curves[j].curve;
            if (!a.IsArc() && !b.IsArc() && segmentsMeetInside(a, b, &where))
                return "two segments meet inside one of them at " + pointText(where) + ": " + curveText(a) + " and " + curveText(b);
        }
    }
    // An empty string means no fault was found; pairs with an arc in them were not tested for
    // meeting.
    return {};
}
