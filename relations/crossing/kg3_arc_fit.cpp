// Integer arc fitting: the exactness test, the searches for an exact circle and the quadrant split.
#include "relations/crossing/kg3_arc_fit.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_circle_equation.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Axis directions at the ends of the quadrants, counter-clockwise: +y, -x, -y, +x.
constexpr KgeoPoint kQuadrantAxes[4] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};

double distance(const KgeoPoint& p, const KgeoPoint& q)
{
    // The first coordinate becomes a double before the subtraction, as the difference of two
    // 32-bit coordinates may need 33 bits.
    return std::hypot(static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y);
}

double distance(const KgeoRealPoint& p, const KgeoPoint& q)
{
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Unsigned counter-clockwise angle from (p - c) to (q - c) in degrees, in [0, 360).
double sweepDegrees(const KgeoPoint& c, const KgeoPoint& p, const KgeoPoint& q)
{
    // The difference of two atan2 results lies within one turn either way, so adding a single turn
    // to a negative one is enough.
    double a = std::atan2(static_cast<double>(q.y) - c.y, static_cast<double>(q.x) - c.x)
               - std::atan2(static_cast<double>(p.y) - c.y, static_cast<double>(p.x) - c.x);
    if (a < 0)
        a += kTwoPi;
    // A tiny negative angle plus a turn can round to exactly one turn; it is folded back to 0 to
    // keep the range half open.
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a * kDegreesPerRadian;
}

// Signed angle normalised to [-pi, pi).
double normalised(double a)
{
    // One turn at most is added or taken, so the argument must lie in [-3 pi, 3 pi), as a
    // difference of two atan2 results does.
    if (a < -std::numbers::pi)
        a += kTwoPi;
    if (a >= std::numbers::pi)
        a -= kTwoPi;
    return a;
}

double reduced(double a)
{
    // fmod keeps the sign of its argument, so a negative remainder still needs a turn added.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// The centre search of the exact fit: the last x column of the 3 x 3 neighbourhood that holds a fitting
// centre, and in it the first fitting y.
int searchCentre(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, KgeoPoint* found)
{
    // Differences of 32-bit coordinates need 33 bits.
    const int gx = std::int64_t{b.y} - a.y >= 1 ? 1 : (b.y < a.y ? -1 : (std::int64_t{c.x} - a.x >= 1 ? 1 : -1));
    // gx and gy set the order of the scan, which decides the centre taken when several fit. For a
    // = (0, 0) and b = (10, 10) they are 1 and -1: columns run from c.x - 1 to c.x + 1, and in
    // each y runs from c.y + 1 down to c.y - 1.
    const int gy = (b.x > a.x || (b.x == a.x && std::int64_t{c.y} - a.y < 1)) ? -1 : 1;
    int hit = 0;
    for (int i = -1; i <= 1; ++i) {
        const std::int32_t x = KgeoClamp32(static_cast<std::int64_t>(c.x) + i * gx);
        for (int j = -1; j <= 1; ++j) {
            const std::int32_t y = KgeoClamp32(static_cast<std::int64_t>(c.y) + j * gy);
            if (Kg3CircleFits(x, y, r, a, b)) {
                *found = {x, y};
                hit = 1;
                // Leaves the y loop only: a later column that also fits overwrites *found.
                break;
            }
        }
    }
    return hit;
}

}  // namespace

int Kg3CircleFits(std::int32_t cx, std::int32_t cy, int r, const KgeoPoint& p, const KgeoPoint& q)
{
    KgeoCircleEquation circle;
    circle.Set(cx, cy, r);
    if (!circle.PointRelation(p, 0) || !circle.PointRelation(q, 0))
        return 0;
    const KgeoPoint centre{cx, cy};
    return std::fabs(distance(centre, p) - distance(centre, q)) < 1 ? 1 : 0;
}

int Kg3ArcWithCentre(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, Kg3Arc* out)
{
    // The given circle goes first, since the search below could prefer a moved centre even where
    // the given one fits.
    if (Kg3CircleFits(c.x, c.y, r, a, b)) {
        out->Set(a, c, b, r, 1);
        return 1;
    }
    // In 64 bits: a radius read from a board file may be the largest int, and r + 1 is then no radius.
    for (const std::int64_t radius : {std::int64_t{r}, std::int64_t{r} + 1, std::int64_t{r} - 1}) {
        KgeoPoint centre;
        // With r = 1 the last candidate is 0 and is skipped. A moved centre at radius r is
        // preferred to any circle of radius r + 1 or r - 1.
        if (radius >= 1 && radius <= INT32_MAX && searchCentre(a, c, b, static_cast<int>(radius), &centre)) {
            out->Set(a, centre, b, static_cast<int>(radius), 1);
            return 1;
        }
    }
    return 0;
}

int Kg3ArcByFit(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, Kg3Arc* out)
{
    Kg3Arc fitted;
    if (fitted.SetByCentre(a, c, b, 1) != 0)
        return 0;
    const KgeoRealPoint f(fitted.circle.CentreX(), fitted.circle.CentreY());
    // The centre may move no further than the given centre's distances to the two ends differ:
    // with distances 100 and 103, by at most 3 units. On refusal out stays untouched.
    if (std::fabs(distance(a, c) - distance(b, c)) < distance(f, c))
        return 0;
    *out = fitted;
    return 1;
}

// Mind the parameter order: both ends come before the centre here, unlike in the other steps.
int Kg3ArcRadiusFor(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, int r)
{
    const double chord = distance(a, b);
    double radius;
    if (chord <= 2.0 * r)
        radius = r;
    else if (chord <= 2 * distance(c, a))
        radius = KgeoRoundReal(distance(c, a));
    else
        radius = KgeoRoundReal(std::max(distance(c, b), distance(c, a)));
    // Keeps the diameter slightly longer than the chord, also after a rounding down above, so that
    // circles about both ends cross clearly. Chord 100 with r = 50 gives ceil(50.0005) = 51.
    if (chord * 1.00001 >= 2 * radius)
        radius = std::ceil(chord * 1.00001 / 2);
    // Half of a very long chord can exceed the int range, so the value is capped before the cast.
    return static_cast<int>(std::min(radius, 2147483647.0));
}

int Kg3CirclePoint(KgeoRealPoint* out, const KgeoPoint& a, const KgeoPoint& b, double ra, double rb,
                   const KgeoPoint& ref)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double d = std::hypot(dx, dy);
    if (d == 0 || d > ra + rb || d < std::fabs(ra - rb))
        return 0;
    // along is the distance from a to the foot of the crossing on the line a -> b, h its height
    // over that line. Radii 5 and 5 with d = 6 give along = 3 and h = 4.
    const double along = (d * d + ra * ra - rb * rb) / (2 * d);
    // For touching circles rounding can make the difference slightly negative, and the root would
    // be NaN.
    const double h = std::sqrt(std::max(0.0, ra * ra - along * along));
    const double side = dx * (static_cast<double>(ref.y) - a.y) - dy * (static_cast<double>(ref.x) - a.x);
    const double sense = side < 0 ? -1.0 : 1.0;   // left of a -> b unless ref lies right of it
    out->x = a.x + (along * dx - sense * h * dy) / d;
    out->y = a.y + (along * dy + sense * h * dx) / d;
    return 1;
}

KgeoPoint Kg3CentreNear(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, int* inRange)
{
    // Centres between r and r + 1 away from both ends fill a small four-cornered patch; these
    // pairs of radii give its corners. The range of directions from a to the corners is then
    // compared with the direction to c.
    const double radii[4][2] = {{double(r), double(r)}, {double(r), r + 1.0}, {r + 1.0, double(r)}, {r + 1.0, r + 1.0}};
    double first = 0, lowOffset = 0, highOffset = 0;
    int found = 0;
    for (const auto& pair : radii) {
        KgeoRealPoint p;
        if (!Kg3CirclePoint(&p, a, b, pair[0], pair[1], c))
            continue;
        const double angle = std::atan2(p.y - a.y, p.x - a.x);
        if (found++ == 0) {
            first = angle;
            continue;
        }
        // Angles are taken relative to the first corner so that a patch across the cut of atan2
        // stays narrow: 179 and -179 degrees differ by 2, not 358.
        const double offset = normalised(angle - first);
        lowOffset = std::min(lowOffset, offset);
        highOffset = std::max(highOffset, offset);
    }
    const double lo = first + lowOffset;
    const double span = highOffset - lowOffset;
    double t = reduced(std::atan2(static_cast<double>(c.y) - a.y, static_cast<double>(c.x) - a.x) - lo);
    *inRange = found > 0 && t < span ? 1 : 0;
    // Out of range, the nearer end of the range is taken. With a span of 10 degrees the halfway
    // mark is 185: t = 100 goes to 10, t = 300 to 0.
    if (!*inRange)
        t = t < (span + kTwoPi) / 2 ? span : 0;
    return {KgeoClamp32(a.x + std::int64_t{KgeoRoundTiesUp(r * std::cos(lo + t))}),
            KgeoClamp32(a.y + std::int64_t{KgeoRoundTiesUp(r * std::sin(lo + t))})};
}

int Kg3SplitAtQuadrants(const KgeoPoint& a, const KgeoPoint& c, const KgeoPoint& b, int r, Kg3Arc out[kKg3MaxFittedArcs])
{
    int q = 0, n = 0;
    Kg3SplitArcAtQuadrants(a, c, b, r, &q, &n);
    const auto quadrantPoint = [&](int k) {
        const KgeoPoint& axis = kQuadrantAxes[(q + k) % 4];
        return c + KgeoPoint{r * axis.x, r * axis.y};
    };
    // The start, at most two cuts and the end: four points, hence no more than kKg3MaxFittedArcs
    // arcs.
    KgeoPoint points[4] = {a};
    int count = 1;
    const double total = sweepDegrees(c, a, b);
    // An arc of up to 120 degrees stays whole. Below, e is the angle from a to the first quadrant
    // point and d the angle from the last one to b; cuts that would leave an end piece under 30
    // degrees are mostly avoided.
    if (n > 0 && total > 120) {
        const double e = sweepDegrees(c, a, quadrantPoint(0));
        const double d = sweepDegrees(c, quadrantPoint(n - 1), b);
        if (n == 1) {
            points[count++] = quadrantPoint(0);
        } else if (n == 2) {
            // At least one of the two tests holds, whichever of e and d is larger. e = 10, d = 50
            // cuts only at the second point (pieces of 100 and 50); e = 40, d = 35 cuts at both.
            if (e >= 30 || d <= e)
                points[count++] = quadrantPoint(0);
            if (d >= 30 || d >= e)
                points[count++] = quadrantPoint(1);
        } else if (n == 3 && e <= 30 && d <= 30) {
            // Both short ends join their neighbours, so each half is at most 120 degrees.
            points[count++] = quadrantPoint(1);
        } else {
            // With three points, e = 10 and d = 50 this skips the first point and leaves pieces of
            // 100, 90 and 50 degrees.
            points[count++] = quadrantPoint(e >= 30 ? 0 : 1);
            points[count++] = quadrantPoint(n - 1);
        }
    }
    points[count++] = b;
    for (int i = 0; i + 1 < count; ++i)
        out[i].SetByCentre(points[i], c, points[i + 1], 1);
    return count - 1;
}

int Kg3FitArc(const KgeoPoint& s, const KgeoPoint& c, const KgeoPoint& e, int r, bool ccw, Kg3Arc out[kKg3MaxFittedArcs])
{
    const KgeoPoint& a = ccw ? s : e;
    const KgeoPoint& b = ccw ? e : s;
    if (Kg3ArcWithCentre(a, c, b, r, &out[0]) || Kg3ArcByFit(a, c, b, &out[0]))
        return 1;
    const int r2 = Kg3ArcRadiusFor(a, b, c, r);
    int inRange = 0;
    const KgeoPoint m = Kg3CentreNear(a, c, b, r2, &inRange);
    // The cut is made about the given centre c, because m is then only a point at the end of the
    // range.
    if (!inRange)
        return Kg3SplitAtQuadrants(a, c, b, r2, out);
    if (Kg3ArcWithCentre(a, m, b, r2, &out[0]) || Kg3ArcByFit(a, m, b, &out[0]))
        return 1;
    return Kg3SplitAtQuadrants(a, m, b, r2, out);
}

Kg3LoopPtr Kg3FitArcList(const KgeoPoint& s, const KgeoPoint& c, const KgeoPoint& e, int r, bool ccw)
{
    Kg3Arc arcs[kKg3MaxFittedArcs];
    const int n = Kg3FitArc(s, c, e, r, ccw, arcs);
    auto list = std::make_unique<Kg3CurveList>();
    for (int i = 0; i < n; ++i) {
        // A clockwise request was fitted from e to s, so its arcs are taken last to first and each
        // is reversed: e-p, p-s becomes s-p, p-e.
        auto* arc = new Kg3Arc(arcs[ccw ? i : n - 1 - i]);
        if (!ccw)
            arc->Reverse();
        list->Append(arc);
    }
    return list;
}

void Kg3FitArcMonotone(const KgeoPoint& s, const KgeoPoint& c, const KgeoPoint& e, int r, bool ccw, Kg3CurveList* list)
{
    Kg3Arc arcs[kKg3MaxFittedArcs];
    const int n = Kg3FitArc(s, c, e, r, ccw, arcs);
    for (int i = 0; i < n; ++i) {
        Kg3Arc arc = arcs[ccw ? i : n - 1 - i];
        // The reversal must come before the split, so that the monotone pieces are appended in the
        // direction from s to e.
        if (!ccw)
            arc.Reverse();
        arc.SplitMonotoneInto(list);
    }
}

KgeoArc* KgeoArcFromCentre(const KgeoEVector& startDirection, KgeoArc* out, const KgeoPoint& centre,
                           const KgeoPoint& end, std::int32_t radius, std::uint16_t flags)
{
    *out = KgeoArc::FromCentre(centre, startDirection, end, radius, flags);
    return out;
}
