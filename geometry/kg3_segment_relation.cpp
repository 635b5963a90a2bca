// The exact unit-cell test of an integer point against a segment curve. Along the segment's major axis
// the line moves at most one unit across a cell, so the point's cell is met exactly when the line's minor
// coordinate over the cell's major span [D - 0.5, D + 0.5] reaches into [C - 0.5, C + 0.5]. A floating
// filter (offsets beyond 1.05 or within 0.45) and an interval stage decide most points; the exact stage
// compares doubled integers.
#include <cmath>
#include <cstdlib>

#include "geometry/kg3_curve.h"
#include "geometry/kgeo_big_int.h"
#include "geometry/kgeo_interval.h"

namespace {

constexpr double kSurelyOff = 1.05;
constexpr double kSurelyOn = 0.45;

struct MajorMinor {
    double a, b;     // major and minor difference of the segment, a > 0 after Orient
    double d, c;     // the point's major and minor offset from the start
};

MajorMinor split(const KgeoPoint& p, const Kg3Segment& s)
{
    const double dx = static_cast<double>(s.end.x) - s.start.x;
    const double dy = static_cast<double>(s.end.y) - s.start.y;
    const double px = static_cast<double>(p.x) - s.start.x;
    const double py = static_cast<double>(p.y) - s.start.y;
    if (std::fabs(dy) >= std::fabs(dx))
        return {dy, dx, py, px};
    return {dx, dy, px, py};
}

// -1 undecided, else the answer: the line's minor values at the cell's low and high major ends.
int intervalRelation(const MajorMinor& m, double dLow, double dHigh)
{
    const KgeoInterval slope = KgeoMakeInterval(m.b / m.a);
    const KgeoInterval low = KgeoIntervalProduct(slope, KgeoExactInterval(dLow));
    const KgeoInterval high = KgeoIntervalProduct(slope, KgeoExactInterval(dHigh));
    if (low.lo > m.c + 0.5 || high.hi < m.c - 0.5)
        return 0;
    if (low.hi < m.c + 0.5 && high.lo > m.c - 0.5)
        return 1;
    return -1;
}

}  // namespace

int Kg3SegmentPointRelation(const KgeoPoint& point, const Kg3Segment& segment, int mode)
{
    if (!segment.HasInteriorPoint(KgeoRealPoint(point)))
        return 0;
    MajorMinor m = split(point, segment);
    if (m.a == 0)
        return 0;
    if (mode == 0) {
        const double offset = std::fabs(m.d * m.b / m.a - m.c);
        if (offset > kSurelyOff)
            return 0;
        if (offset < kSurelyOn)
            return 1;
    }
    const bool rising = m.b == 0 || ((m.b > 0) == (m.a > 0));   // B / A >= 0
    const double dLow = rising ? m.d - 0.5 : m.d + 0.5;
    const double dHigh = rising ? m.d + 0.5 : m.d - 0.5;
    if (mode <= 1) {
        const int decided = intervalRelation(m, dLow, dHigh);
        if (decided >= 0)
            return decided;
    }
    if (m.a < 0) {
        m.a = -m.a;
        m.b = -m.b;
    }
    // Doubled: B 2Dlow < A (2C + 1) and A (2C - 1) < B 2Dhigh; the second comparison includes equality for
    // a segment that runs towards larger coordinates on exactly one axis (the region engine's convention
    // for lines through the lower edge of a cell).
    const KgeoBigInt a(m.a), b(m.b);
    const bool firstBelow = KgeoBigIntLess(b * KgeoBigInt(2 * dLow), a * KgeoBigInt(2 * m.c + 1));
    const KgeoBigInt lowerEdge = a * KgeoBigInt(2 * m.c - 1);
    const KgeoBigInt highEnd = b * KgeoBigInt(2 * dHigh);
    const bool oneAxisForward = (segment.start.x < segment.end.x) != (segment.start.y < segment.end.y);
    const bool secondAbove = oneAxisForward ? KgeoBigIntLessEqual(lowerEdge, highEnd) : KgeoBigIntLess(lowerEdge, highEnd);
    return (firstBelow && secondAbove) ? 1 : 0;
}
