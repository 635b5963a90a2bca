// Point helpers of the device's drawing routines.
#include "graphics/kgr_point_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/kgeo_round.h"

namespace {

// Supplies the integer geometry behind wide lines, joins, hatching and ring handling. The
// rectangle and side-point helpers scale a segment's direction by a half width h, round the
// offsets and apply them through one clamping routine, so results stay within 32 bits. Ring
// helpers find the orientation, reorder a ring or look for the nearest points, with ties going to
// the lowest index. KgrScanCrossing is the one helper with memory between calls: its caller holds
// the state and must feed it the edges in order.
KgeoPoint Offset(const KgeoPoint& p, std::int64_t dx, std::int64_t dy)
{
    return {KgeoClamp32(p.x + dx), KgeoClamp32(p.y + dy)};
}

}  // namespace

double KgrDistance(const KgeoPoint& a, const KgeoPoint& b)
{
    // Subtracting as doubles avoids the overflow that a 32-bit difference of far points would
    // have.
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The direction comes back as the cosine and sine of the line from a to b. Coinciding points give
// (0, 0) instead of a division by zero, so callers that scale the direction get no offset.
double KgrDistanceAndDirection(const KgeoPoint& a, const KgeoPoint& b, double* c, double* s)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    *c = d > 0 ? dx / d : 0.0;
    *s = d > 0 ? dy / d : 0.0;
    return d;
}

std::int64_t KgrSquaredDistance(const KgeoPoint& a, const KgeoPoint& b)
{
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    return dx * dx + dy * dy;
}

// The cross product of q - p and a - p: 0 when a is on the line, otherwise signed by the side. For
// p (0, 0), q (10, 0) and a (3, 4) it is 40; with a at (3, -4) it is -40.
std::int64_t KgrSideOf(const KgeoPoint& a, const KgeoPoint& p, const KgeoPoint& q)
{
    return (std::int64_t{q.x} - p.x) * a.y + (std::int64_t{p.y} - q.y) * a.x + std::int64_t{p.x} * q.y -
           std::int64_t{q.x} * p.y;
}

// The two points lie h to either side of a, square to the line. For a (0, 0), b (10, 0) and h 3
// they are (0, 3) and (0, -3). When a equals b, k is 0 and both points fall on a.
void KgrButtSidePoints(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint* left, KgeoPoint* right, int h)
{
    const double length = KgrDistance(a, b);
    const double k = length > 0 ? h / length : 0.0;
    const std::int32_t e = KgeoRound((static_cast<double>(b.y) - a.y) * k);
    const std::int32_t f = KgeoRound((static_cast<double>(b.x) - a.x) * k);
    *left = Offset(a, -std::int64_t{e}, f);
    *right = Offset(a, e, -std::int64_t{f});
}

// As for the butt form, but the points are also set back by h behind a, away from b: a (0, 0), b
// (10, 0) and h 3 give (-3, 3) and (-3, -3).
void KgrSquareSidePoints(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint* left, KgeoPoint* right, int h)
{
    const double length = KgrDistance(a, b);
    const double k = length > 0 ? h / length : 0.0;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // The sum and the difference of the components combine the sideways and the backward offset,
    // so each coordinate is rounded once.
    const std::int32_t g = KgeoRound(k * (dx + dy));
    const std::int32_t j = KgeoRound(k * (dx - dy));
    *left = Offset(a, -std::int64_t{g}, j);
    *right = Offset(a, -std::int64_t{j}, -std::int64_t{g});
}

// The corners run round the rectangle, two at a and then two at b, without a closing point: a (0,
// 0), b (10, 0) and h 3 give (0, 3), (0, -3), (10, -3), (10, 3).
void KgrButtRectangle(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint out[4], int h)
{
    const double length = KgrDistance(a, b);
    const double k = length > 0 ? h / length : 0.0;
    const std::int64_t e = KgeoRound((static_cast<double>(b.y) - a.y) * k);
    const std::int64_t f = KgeoRound((static_cast<double>(b.x) - a.x) * k);
    out[0] = Offset(a, -e, f);
    out[1] = Offset(a, e, -f);
    out[2] = Offset(b, e, -f);
    out[3] = Offset(b, -e, f);
}

// Same corner order as KgrButtRectangle, lengthened by h at both ends: the segment (0, 0) to (10,
// 0) with h 3 spans x from -3 to 13.
void KgrSquareRectangle(const KgeoPoint& a, const KgeoPoint& b, KgeoPoint out[4], int h)
{
    const double length = KgrDistance(a, b);
    const double k = length > 0 ? h / length : 0.0;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const std::int64_t g = KgeoRound(k * (dx + dy));
    const std::int64_t j = KgeoRound(k * (dx - dy));
    out[0] = Offset(a, -g, j);
    out[1] = Offset(a, -j, -g);
    out[2] = Offset(b, g, -j);
    out[3] = Offset(b, j, g);
}

// Starts at a but takes its direction from s to t, so the pieces of one line share a direction
// however short they are. With a (2, 0), s (0, 0), t (10, 0), length 4 and h 3 the corners are (2,
// 3), (2, -3), (6, -3), (6, 3).
void KgrButtPiece(const KgeoPoint& a, const KgeoPoint& s, const KgeoPoint& t, double length, KgeoPoint out[4], int h)
{
    double ux, uy;
    KgrDistanceAndDirection(s, t, &ux, &uy);
    // The end is rounded before the sides are offset, so both end corners sit evenly about a whole
    // point.
    const KgeoPoint e = Offset(a, KgeoRound(length * ux), KgeoRound(length * uy));
    const std::int64_t ee = KgeoRound(h * uy), f = KgeoRound(h * ux);
    out[0] = Offset(a, -ee, f);
    out[1] = Offset(a, ee, -f);
    out[2] = Offset(e, ee, -f);
    out[3] = Offset(e, -ee, f);
}

// The piece is lengthened by h beyond both ends: the values a (2, 0), length 4 and h 3 along x
// span -1 to 9.
void KgrSquarePiece(const KgeoPoint& a, const KgeoPoint& s, const KgeoPoint& t, double length, KgeoPoint out[4],
                    int h)
{
    double ux, uy;
    KgrDistanceAndDirection(s, t, &ux, &uy);
    const KgeoPoint e = Offset(a, KgeoRound(length * ux), KgeoRound(length * uy));
    const std::int64_t g = KgeoRound(h * (ux + uy)), j = KgeoRound(h * (ux - uy));
    out[0] = Offset(a, -g, j);
    out[1] = Offset(a, -j, -g);
    out[2] = Offset(e, g, -j);
    out[3] = Offset(e, j, g);
}

// Line 1: through O with normal (P - O); line 2: through T with normal (P - T). Solved by Cramer's rule in
// 128 bits, the quotient truncated.
KgeoPoint KgrMiterPoint(const KgeoPoint& p, const KgeoPoint& o, const KgeoPoint& t)
{
    // Points within 2^18 of the origin (all device points): every product and difference below fits in
    // 64 bits (at most 2^58), so the same quotients come from 64-bit arithmetic.
    constexpr std::int32_t kSmall = 1 << 18;
    auto small = [](const KgeoPoint& q) { return q.x > -kSmall && q.x < kSmall && q.y > -kSmall && q.y < kSmall; };
    if (small(p) && small(o) && small(t)) {
        const std::int64_t a1 = std::int64_t{p.x} - o.x, b1 = std::int64_t{p.y} - o.y;
        const std::int64_t a2 = std::int64_t{p.x} - t.x, b2 = std::int64_t{p.y} - t.y;
        const std::int64_t c1 = a1 * o.x + b1 * o.y, c2 = a2 * t.x + b2 * t.y;
        // For p (0, 0), o (0, 3) and t (3, 0), c1, c2 and det are all -9, and both quotients are
        // -27 / -9, the corner (3, 3).
        const std::int64_t det = a1 * b2 - a2 * b1;
        // A zero determinant means parallel offset lines, or o or t equal to p; o then stands in
        // for the corner.
        if (det == 0)
            return o;
        const std::int64_t x = (c1 * b2 - c2 * b1) / det;
        const std::int64_t y = (a1 * c2 - a2 * c1) / det;
        return {KgeoClamp32(x), KgeoClamp32(y)};
    }
    // Over the full 32-bit range c1 and c2 can reach about 2^64 and the numerators 2^97, beyond 64
    // bits.
    const __int128 a1 = std::int64_t{p.x} - o.x, b1 = std::int64_t{p.y} - o.y;
    const __int128 a2 = std::int64_t{p.x} - t.x, b2 = std::int64_t{p.y} - t.y;
    const __int128 c1 = a1 * o.x + b1 * o.y, c2 = a2 * t.x + b2 * t.y;
    const __int128 det = a1 * b2 - a2 * b1;
    if (det == 0)
        return o;
    const __int128 x = (c1 * b2 - c2 * b1) / det;
    const __int128 y = (a1 * c2 - a2 * c1) / det;
    // Limits the value while it is still 128 bits wide; casting first would drop the high bits.
    auto clamp = [](__int128 v) {
        return static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
    };
    return {clamp(x), clamp(y)};
}

// Compares squared distances, which order as the distances do. The first of equally near points
// wins, and a count of 0 answers 0, so the caller must know that there is a point.
int KgrNearestIndex(const KgeoPoint& a, const KgeoPoint* points, int count)
{
    int best = 0;
    double bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const double dx = static_cast<double>(points[i].x) - a.x, dy = static_cast<double>(points[i].y) - a.y;
        const double d = dx * dx + dy * dy;
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// The first point of a (in order) with the nearest point of b, and for it the first of its nearest. The
// points of b are sorted by x, then y; from each point of a the search goes column by column outwards in x,
// and within a column outwards in y, only as far as the best distance so far reaches: rings of tens of
// thousands of points each (large circles at a fine precision, or rings pressed onto the device limits)
// would otherwise take billions of comparisons.
void KgrNearestPair(const KgeoPoint* a, int countA, const KgeoPoint* b, int countB, int* i, int* j)
{
    *i = 0;
    *j = 0;
    // An empty ring leaves both indices at 0, which then name no real pair.
    if (countA <= 0 || countB <= 0)
        return;
    std::vector<int> order(static_cast<std::size_t>(countB));
    for (int m = 0; m < countB; ++m)
        order[static_cast<std::size_t>(m)] = m;
    // The index as last sort key puts the first of equal points in front, and unique keeps that
    // one.
    std::sort(order.begin(), order.end(), [b](int l, int r) {
        return b[l].x != b[r].x ? b[l].x < b[r].x : b[l].y != b[r].y ? b[l].y < b[r].y : l < r;
    });
    // Of equal points only the first can be chosen.
    order.erase(std::unique(order.begin(), order.end(), [b](int l, int r) { return b[l] == b[r]; }), order.end());
    const auto xBelow = [b](int m, std::int32_t x) { return b[m].x < x; };
    const auto xAbove = [b](std::int32_t x, int m) { return x < b[m].x; };
    const auto yBelow = [b](int m, std::int32_t y) { return b[m].y < y; };
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < countA; ++k) {
        const KgeoPoint& p = a[k];
        // Only a strictly nearer pair replaces the best one: a later point of a never wins a tie.
        double found = best;
        int foundIndex = -1;
        // One column of equal x, [lo, hi) of the order: outwards in y from p's height.
        auto column = [&](std::vector<int>::const_iterator lo, std::vector<int>::const_iterator hi) {
            const double dx = static_cast<double>(b[*lo].x) - p.x;
            // Distance grows from here in both directions, so each walk can stop at its first
            // point that is too far.
            const auto mid = std::lower_bound(lo, hi, p.y, yBelow);
            auto visit = [&](int m) {
                const double dy = static_cast<double>(b[m].y) - p.y;
                const double d = dx * dx + dy * dy;
                if (d > found)
                    return false;
                // Among points of b equally near to this p the lower index wins. Requiring
                // foundIndex keeps a mere tie with an earlier point of a from counting.
                const bool earlierTie = d == found && foundIndex >= 0 && m < foundIndex;
                if (d < found || earlierTie) {
                    found = d;
                    foundIndex = m;
                }
                return true;
            };
            for (auto it = mid; it != hi && visit(*it); ++it) {
            }
            for (auto it = mid; it != lo && visit(*(it - 1)); --it) {
            }
        };
        auto reaches = [&](int m) {
            const double dx = static_cast<double>(b[m].x) - p.x;
            // Equality has to pass too, since a column at exactly this distance may hold a tie
            // with a lower index.
            return dx * dx <= found;
        };
        // The rightward walk takes the column at p's own x if there is one; the leftward walk
        // begins with the column before it, so none is visited twice.
        const auto start = std::lower_bound(order.cbegin(), order.cend(), p.x, xBelow);
        for (auto lo = start; lo != order.cend() && reaches(*lo);) {
            const auto hi = std::upper_bound(lo, order.cend(), b[*lo].x, xAbove);
            column(lo, hi);
            lo = hi;
        }
        for (auto hi = start; hi != order.cbegin() && reaches(*(hi - 1));) {
            const auto lo = std::lower_bound(order.cbegin(), hi, b[*(hi - 1)].x, xBelow);
            column(lo, hi);
            hi = lo;
        }
        if (foundIndex >= 0 && found < best) {
            best = found;
            *i = k;
            *j = foundIndex;
        }
    }
}

// Sums the cross products of a fan of triangles from the first point, which is twice the signed
// area. The answer is 1 for a negative sum, 2 for a positive one and 0 for no area: (0, 0), (4,
// 0), (4, 4) sums to 16 and gives 2. A closing point equal to the first adds nothing.
int KgrPointsOrientation(const KgeoPoint* points, int count)
{
    if (count < 3)
        return 0;
    __int128 s = 0;
    const KgeoPoint& p0 = points[0];
    for (int i = 1; i + 1 < count; ++i) {
        const __int128 ax = std::int64_t{points[i].x} - p0.x, ay = std::int64_t{points[i].y} - p0.y;
        const __int128 bx = std::int64_t{points[i + 1].x} - p0.x, by = std::int64_t{points[i + 1].y} - p0.y;
        s += ax * by - ay * bx;
    }
    return s < 0 ? 1 : s > 0 ? 2 : 0;
}

// Here last is the index of the final point, not one past it. Points of equal x end up in no
// particular order.
void KgrSortByX(KgeoPoint* points, int first, int last)
{
    // An introsort: crossings of a comb-shaped outline arrive already in order, and many share one x,
    // which a plain quicksort takes quadratic time over.
    if (first < last)
        std::sort(points + first, points + last + 1, [](const KgeoPoint& a, const KgeoPoint& b) { return a.x < b.x; });
}

// Makes the point at start the first one and the orientation the wanted one, 1 or 2 as
// KgrPointsOrientation counts them. A start outside the ring or a ring without area answers 0 and
// leaves the points as they were.
int KgrReorderRing(KgeoPoint* points, int count, int wanted, int start)
{
    if (start < 0 || start >= count)
        return 0;
    const int o = KgrPointsOrientation(points, count);
    if (o == 0)
        return 0;
    if (o != wanted) {
        // Mirrors the ring about start, which stays in place: A B C D E with start 1 becomes C B A
        // E D, and the rotation below makes it B A E D C.
        for (int i = 1; i < (count + 1) / 2; ++i)
            std::swap(points[(start + i) % count], points[(start - i + count) % count]);
    }
    std::rotate(points, points + start, points + count);
    return 1;
}

// Answers 1 with the crossing in out when the edge a-b counts for the line y. The state is 0
// outside a run along the scan line, 1 in a run entered from larger y and -1 in one entered from
// smaller y.
int KgrScanCrossing(const KgeoPoint& prev, const KgeoPoint& a, const KgeoPoint& b, int y, KgeoPoint* out, int* state)
{
    const std::int64_t ya = a.y, yb = b.y;
    if (*state == 0) {
        // An edge lying on the line is not counted yet; whether the outline passes through shows
        // only when the run is left.
        if (ya == y && yb == y && a.x != b.x) {
            if (prev.y > y)
                *state = 1;
            else if (prev.y < y)
                *state = -1;
            return 0;
        }
        const std::int64_t ca = std::clamp<std::int64_t>(ya, -40000, 40000);
        const std::int64_t cb = std::clamp<std::int64_t>(yb, -40000, 40000);
        if ((cb - y) * (ca - y) > 0)
            return 0;
        if (y == ya) {
            out->x = a.x;
            out->y = y;
            // A vertex on the line counts only when its neighbours lie on opposite sides, so a
            // peak that touches the line gives no crossing.
            return (std::int64_t{prev.y} - y) * (yb - y) < 0 ? 1 : 0;
        }
        // The end vertex is left to the next edge, which has it as its start; counting it here as
        // well would upset the pairing.
        if (y == yb)
            return 0;
        // Interpolates x in whole numbers and truncates: from (0, 0) to (10, 20) at y = 5 it is
        // -50 / -20 = 2.
        out->x = static_cast<std::int32_t>((ya * b.x - std::int64_t{y} * (std::int64_t{b.x} - a.x) - yb * a.x) / (ya - yb));
        out->y = y;
        return 1;
    }
    if (ya != yb) {
        const int old = *state;
        *state = 0;
        // Entered from y 0, a run at 5 counts when it leaves towards 9 but not when it turns back
        // to 2. The crossing is placed at the run's last point.
        if ((y < yb && old == -1) || (y >= yb && old == 1)) {
            out->x = a.x;
            out->y = y;
            return 1;
        }
        return 0;
    }
    return 0;
}

// Answers 1, 2 or 3 for a quarter, half or three-quarter turn within 0.0001 radians. No turn,
// other angles and non-finite values all give 0, so 0 does not prove an angle of zero.
int KgrRightAngleQuadrant(double angle)
{
    constexpr double kTwoPi = 6.283185307179586;
    if (!std::isfinite(angle))
        return 0;
    angle = std::fmod(angle, kTwoPi);   // into [0, 2 pi) without a loop, whatever the angle's size
    // fmod keeps the sign of its argument: minus a quarter turn becomes three quarters here and
    // answers 3.
    if (angle < 0)
        angle += kTwoPi;
    if (std::fabs(angle - kTwoPi / 4) <= 0.0001)
        return 1;
    if (std::fabs(angle - kTwoPi / 2) <= 0.0001)
        return 2;
    if (std::fabs(angle - 4.7123989803847) <= 0.0001)
        return 3;
    return 0;
}
