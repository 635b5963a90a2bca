// Polygonising an arc: points along it at a fixed angular step, written into a point array from index 0.
#include <cmath>
#include <numbers>

#include "foundation/k_arrays.h"
#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_tolerance.h"

namespace {

constexpr double kQuarterPi = 0.7853981633974483;   // the largest step
// A step so small (or not a number) that the points would flood memory is widened: an arc gets at most
// this many points.
constexpr double kMaxPointsPerTurn = 1 << 16;

}  // namespace

int KgeoArcPoints(double step, double sweep, double startAngle, const KgeoRealPoint& c, std::int32_t radius,
                  std::uint16_t flags, KPointArray& points)
{
    auto pointAt = [&](double a) {
        return KgeoPoint{KgeoRound(c.x + radius * std::cos(a)), KgeoRound(c.y + radius * std::sin(a))};
    };
    if (flags & KgeoArc::WholeCircle)
        sweep = 2 * std::numbers::pi;
    if (!(step > sweep / kMaxPointsPerTurn))
        step = sweep / kMaxPointsPerTurn;
    // Room for every point at once: the array grows by at most 256 places at a time.
    points.SetSize((step > 0.0 && sweep > 0.0 ? static_cast<int>(sweep / step) : 0) + 3);
    int n = 0;
    points.ElementAt(n++) = pointAt(startAngle);
    const bool clockwise = (flags & KgeoArc::Clockwise) != 0;
    const double endAngle = clockwise ? startAngle - sweep : startAngle + sweep;
    if (step > 0.0) {
        for (int k = 1;; ++k) {
            const double a = clockwise ? startAngle - k * step : startAngle + k * step;
            const bool before = clockwise ? KgeoAngle(a).IsGreater(endAngle) : KgeoAngle(a).IsLess(endAngle);
            if (!before)
                break;
            points.ElementAt(n++) = pointAt(a);
        }
    }
    points.ElementAt(n++) = pointAt(endAngle);
    points.SetSize(n);
    return n;
}

int KgeoArcPointsByStep(KPointArray& points, double step, double sweep, double startAngle, const KgeoRealPoint& c,
                        std::uint16_t flags, std::int32_t radius, int even)
{
    if (!(step <= kQuarterPi))
        step = kQuarterPi;
    // Even steps: a quotient that exceeds a whole number only by rounding noise counts as that number.
    if (even && step > 0.0 && sweep > 0.0)
        step = sweep / std::ceil(sweep / step - 1e-9);
    return KgeoArcPoints(step, sweep, startAngle, c, radius, flags, points);
}

int KgeoArc::Polygonize(KPointArray& points, double stepAngle, int even) const
{
    if (!HasCentreVector())
        return -1;
    return KgeoArcPointsByStep(points, stepAngle, SweepAngle(), StartAngle(), RealCentre(), flags, radius, even);
}

int KgeoArc::PolygonizeByTolerance(KPointArray& points, double chordTolerance, int even) const
{
    if (!HasCentreVector())
        return -1;
    if (chordTolerance == 0.0)
        chordTolerance = KgeoGetTolerance();
    const double x = (radius - chordTolerance) / radius;
    const double step = std::fabs(x) >= 1.0 || radius == 0 ? kQuarterPi : 2.0 * std::acos(x);
    return Polygonize(points, step, even);
}
