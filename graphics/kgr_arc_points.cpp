// Circle and arc approximation: the step rules and the point walks of circles, arc figures and arc records.
#include "graphics/kgr_arc_points.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "foundation/kgeo_round_both.h"
#include "foundation/kgeo_same_point.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_device.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct CircleTable {
    std::array<int, 21> steps;
    std::array<KgrCosSin, 21> rotations;
    CircleTable()
    {
        for (int i = 0; i < 21; ++i) {
            steps[static_cast<std::size_t>(i)] = i < 20 ? 4 + 2 * i : 48;
            const double a = kTwoPi / steps[static_cast<std::size_t>(i)];
            rotations[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
    }
};

const CircleTable& Table()
{
    static const CircleTable table;
    return table;
}

int FromTable(int i, KgrCosSin* rotation)
{
    i = std::clamp(i, 0, 20);
    *rotation = Table().rotations[static_cast<std::size_t>(i)];
    return Table().steps[static_cast<std::size_t>(i)];
}

int Computed(long long n, KgrCosSin* rotation)
{
    const int steps = static_cast<int>(std::clamp<long long>(n, 3, kGrMaxSteps));
    *rotation = KgrStepRotation(steps);
    return steps;
}

// Device points never leave +-20000 (a huge radius, or an arc record whose directions are not unit
// vectors, would otherwise hand the raster engine outlines of billions of pixels); world walks keep 32 bits.
constexpr std::int64_t kDeviceLimit = KgrDeviceLimit();

inline __attribute__((always_inline)) KgeoPoint Add(const KgeoPoint& c, double x, double y, std::int64_t limit = kDeviceLimit)
{
    return {static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{c.x} + KgeoRound(x), -limit, limit)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{c.y} + KgeoRound(y), -limit, limit))};
}

// The closed list of a circle: half the points walked, the other half their mirror images.
void CirclePoints(const KgrDevice& device, const KgeoPoint& c, int r, std::vector<KgeoPoint>& out)
{
    KgrCosSin rot;
    int n = device.StepRule(r, &rot);
    if (n % 2 != 0)
        rot = KgrStepRotation(++n);
    const int h = n / 2;
    out.resize(static_cast<std::size_t>(n) + 1);
    double u = r, v = 0;
    for (int i = 0; i < h; ++i) {
        const std::int32_t du = KgeoRound(u), dv = KgeoRound(v);
        out[static_cast<std::size_t>(i)] = Add(c, du, dv);
        out[static_cast<std::size_t>(h + i)] = Add(c, -static_cast<double>(du), -static_cast<double>(dv));
        const double nu = u * rot.cos - v * rot.sin;
        v = u * rot.sin + v * rot.cos;
        u = nu;
    }
    out[static_cast<std::size_t>(n)] = out[0];
}

}  // namespace

KgrCosSin KgrStepRotation(int n)
{
    // One step count remembered per thread (band windows draw on several).
    thread_local int cachedCount = -99999;
    thread_local KgrCosSin cached;
    if (n != cachedCount && n != 0) {
        const double a = kTwoPi / n;
        cached = {std::cos(a), std::sin(a)};
        cachedCount = n;
    }
    return cached;
}

int KgrStepTableEntry(int i)
{
    return Table().steps[static_cast<std::size_t>(std::clamp(i, 0, 20))];
}

const KgrCosSin& KgrCircleTableEntry(int i)
{
    return Table().rotations[static_cast<std::size_t>(std::clamp(i, 0, 20))];
}

namespace {

int StepCountOf(int precision, int radius, KgrCosSin* rot)
{
    const long long r = std::max(radius, 0);
    auto tiered = [&](long long tableLimit, long long bigLimit, long long computed) {
        if (r <= tableLimit)
            return FromTable(static_cast<int>(r), rot);
        if (r <= bigLimit)
            return FromTable(20, rot);
        return Computed(computed, rot);
    };
    switch (precision) {
    case 0: return FromTable(1, rot);
    case 1: return FromTable(static_cast<int>(std::min(r, 3LL)), rot);
    case 2: return FromTable(static_cast<int>(std::min(r, 4LL)), rot);
    case 3: return FromTable(9, rot);
    case 4: return FromTable(static_cast<int>(std::min(r, 20LL)), rot);
    case 6: return tiered(20, 200, r >> 2);
    case 7: return tiered(20, 175, 2 * r / 3);
    case 8: return tiered(20, 150, r / 3);
    case 9: return tiered(20, 125, 2 * r / 5);
    case 10: return tiered(20, 100, r / 2);
    default:
        if (r <= 10)
            return FromTable(static_cast<int>(r), rot);
        if (r <= 100)
            return FromTable(20, rot);
        return Computed(r <= 500 ? r / 2 : 720, rot);
    }
}

}  // namespace

// The rule answers the same for the same precision and radius: the last answers are remembered (per thread),
// since every round end, join and arc of a redraw asks for a few radii again and again.
int KgrStepCount(int precision, int radius, KgrCosSin* rot)
{
    struct Answer {
        bool kept = false;
        int precision = 0, radius = 0, steps = 0;
        KgrCosSin rotation;
    };
    thread_local std::array<Answer, 64> answers;
    Answer& answer = answers[static_cast<std::size_t>((static_cast<unsigned>(radius) ^ static_cast<unsigned>(precision) << 4) & 63)];
    if (answer.kept && answer.precision == precision && answer.radius == radius) {
        *rot = answer.rotation;
        return answer.steps;
    }
    const int steps = StepCountOf(precision, radius, rot);
    answer = {true, precision, radius, steps, *rot};
    return steps;
}

// The last answer is kept on the device as well: round ends and joins of one width ask for one radius again
// and again, and the device's own copy is nearer than the thread's table.
int KgrDevice::StepRule(int radius, KgrCosSin* rotation) const
{
    if (circlePrecision_ == 5 && radiusInWorld_ == 1)
        radius = TransformLength(radius);
    StepAnswer& last = lastSteps_;
    if (!last.kept || last.precision != circlePrecision_ || last.radius != radius) {
        last.steps = KgrStepCount(circlePrecision_, radius, &last.rotation);
        last.kept = true;
        last.precision = circlePrecision_;
        last.radius = radius;
    }
    *rotation = last.rotation;
    return last.steps;
}

int KgrDevice::CircleToPoints(const KgeoCircle& circle, std::vector<KgeoPoint>& out) const
{
    CirclePoints(*this, circle.centre, circle.radius, out);
    return 1;
}

int KgrDevice::CircleRecordToPoints(const KgrCircle& circle, std::vector<KgeoPoint>& out) const
{
    CirclePoints(*this, {circle.cx, circle.cy}, circle.radius, out);
    return 1;
}

int KgrDevice::ArcToPoints(const KgeoArc& arc, std::vector<KgeoPoint>& out) const
{
    KgeoPoint c;
    arc.ReferencePoint(&c);
    if (arc.flags & KgeoArc::WholeCircle) {
        std::vector<KgeoPoint> circle;
        CirclePoints(*this, c, arc.radius, circle);
        out.insert(out.end(), circle.begin(), circle.end());
        return 1;
    }
    KgeoBoxRep box;
    arc.BoundingBox(&box);
    if (box.x1 == box.x2 || box.y1 == box.y2) {
        out.push_back(arc.start);
        out.push_back(arc.end);
        return 1;
    }
    KgrCosSin rot;
    const int n = StepRule(arc.radius, &rot);
    double sweep = arc.SweepAngle();
    if (!std::isfinite(sweep))
        sweep = 0;
    const int k = static_cast<int>(std::clamp(std::trunc(std::fabs(sweep) / kTwoPi * n), 0.0, double(kGrMaxSteps))) + 1;
    const double r = arc.radius;
    double sx = -arc.toCentre.x / KgeoUnitScale * r, sy = -arc.toCentre.y / KgeoUnitScale * r;
    double ex = r * arc.EndCos(), ey = r * arc.EndSin();
    if (arc.flags & KgeoArc::Clockwise) {
        std::swap(sx, ex);
        std::swap(sy, ey);
    }
    out.push_back(Add(c, sx, sy));
    double u = sx, v = sy;
    for (int i = 1; i < k; ++i) {
        const double nu = u * rot.cos - v * rot.sin;
        v = u * rot.sin + v * rot.cos;
        u = nu;
        out.push_back(Add(c, u, v));
    }
    out.push_back(Add(c, ex, ey));
    return 1;
}

namespace {

// A plain walk watches nothing.
struct NoWatch {
    void Rounded(double) {}
    void Tested(double) {}
};

// The least margin of a walk's decisions: how near a value it rounds came to a tie (a half), in pixels, and
// how near a cross product whose sign it tests came to zero, over the radius squared (both scale with it).
// A walk from directions that differ by less than the margin allows rounds and tests every value the same
// way, so it gives the same points (KgrDevice::ArcRecordToPointsWithMargin says by how much).
struct MarginWatch {
    double perSquare;   // 1 / radius^2
    double least = 0.5;
    void Rounded(double x)
    {
        const double a = std::fabs(x);
        least = std::min(least, std::fabs(a - std::floor(a) - 0.5));
    }
    void Tested(double f) { least = std::min(least, std::fabs(f) * perSquare); }
};

// Walks from the start direction in the direction of increasing angle and stops at the first step past the
// end direction (the sign change of the cross product with it); a full circle walks a whole turn. At most
// one turn's steps are taken, so a record with broken directions still ends. `add` turns an offset from the
// centre into a point; `watch` sees every cross product tested. With Unique, a point that repeats the one
// before is dropped; the last point is kept in hand for that test rather than read back from the list.
// `wholeTurn` is the record's IsFullCircle, asked by the caller; ArcRecordWalk asks it before the step rule,
// so that none of the walk's values is kept across either call.
template <bool Unique, class AddPoint, class Watch = NoWatch>
inline __attribute__((always_inline)) void WalkArc(const KgrArc& arc, bool wholeTurn, int n, const KgrCosSin& rot,
                                                   std::vector<KgeoPoint>& out, AddPoint add, Watch&& watch = NoWatch{})
{
    const double r = arc.radius;
    const double sx = r * arc.startX, sy = r * arc.startY;
    const double ex = r * arc.endX, ey = r * arc.endY;
    out.clear();
    KgeoPoint last = add(sx, sy);
    out.push_back(last);
    auto append = [&](const KgeoPoint& p) {
        if (!Unique || !KgeoSamePointBits(p, last)) {
            out.push_back(p);
            last = p;
        }
    };
    double q = wholeTurn ? 1.0 : sy * ex - sx * ey;
    watch.Tested(q);
    double u = sx, v = sy;
    for (int step = 0; step <= n; ++step) {
        const double nu = u * rot.cos - v * rot.sin;
        v = u * rot.sin + v * rot.cos;
        u = nu;
        const double f = v * ex - u * ey;
        watch.Tested(f);
        if (f >= 0 && q <= 0)
            break;
        q = f;
        append(add(u, v));
    }
    append(add(ex, ey));
}

// Whether every point of the walk is the centre plus its offset rounded, with no clamping to the limit and
// no saturation: the ends' offsets are finite and, with the walk's offsets (the start's turned, so of its
// length give or take the rounding of the turns), stay well inside the limit about the centre and under
// 10^9, so KgeoRoundBothInRange may round them. In line, so that the walk that follows takes the offsets of
// the ends from here.
inline __attribute__((always_inline)) bool WalkStaysInside(const KgrArc& arc, std::int64_t limit)
{
    const double r = arc.radius;
    const double reach = std::fabs(r * arc.startX) + std::fabs(r * arc.startY) + std::fabs(r * arc.endX) +
                         std::fabs(r * arc.endY) + 2;
    const double room = static_cast<double>(limit - std::max(std::llabs(arc.cx), std::llabs(arc.cy)));
    return reach < room && reach < 1e9;   // false for NaN too
}

template <bool Unique>
void ArcRecordWalk(const KgrDevice& device, const KgrArc& arc, std::int64_t limit, std::vector<KgeoPoint>& out)
{
    const bool wholeTurn = arc.IsFullCircle() != 0;
    KgrCosSin rot;
    const int n = device.StepRule(arc.radius, &rot);
    const KgeoPoint c{arc.cx, arc.cy};
    if (WalkStaysInside(arc, limit)) {
        WalkArc<Unique>(arc, wholeTurn, n, rot, out, [&](double x, double y) {
            const KgeoRoundedPair offset = KgeoRoundBothInRange(x, y);
            return KgeoPoint{c.x + offset.x, c.y + offset.y};
        });
        return;
    }
    WalkArc<Unique>(arc, wholeTurn, n, rot, out, [&](double x, double y) { return Add(c, x, y, limit); });
}

}  // namespace

int KgrDevice::ArcRecordToPoints(const KgrArc& arc, std::vector<KgeoPoint>& out) const
{
    ArcRecordWalk<false>(*this, arc, kDeviceLimit, out);
    return 1;
}

int KgrDevice::ArcRecordToPointsUnique(const KgrArc& arc, std::vector<KgeoPoint>& out, bool worldUnits) const
{
    ArcRecordWalk<true>(*this, arc, worldUnits ? INT32_MAX : kDeviceLimit, out);
    return 1;
}

double KgrDevice::ArcRecordToPointsWithMargin(const KgrArc& arc, std::vector<KgeoPoint>& out) const
{
    KgrCosSin rot;
    const int n = StepRule(arc.radius, &rot);
    if (arc.radius <= 0 || !WalkStaysInside(arc, kDeviceLimit)) {
        ArcRecordWalk<true>(*this, arc, kDeviceLimit, out);
        return 0;
    }
    const double r = arc.radius;
    MarginWatch watch{1.0 / (r * r)};
    const KgeoPoint c{arc.cx, arc.cy};
    WalkArc<true>(arc, arc.IsFullCircle() != 0, n, rot, out, [&](double x, double y) {
        watch.Rounded(x);
        watch.Rounded(y);
        const KgeoRoundedPair offset = KgeoRoundBothInRange(x, y);
        return KgeoPoint{c.x + offset.x, c.y + offset.y};
    }, watch);
    return watch.least;
}
