// KpatWArc (kpat_warc.h).
#include "pattern/kpat_warc.h"

#include <cmath>
#include <numbers>

#include "foundation/k_error_stack.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_numeric.h"

namespace {

// Builds an arc in real coordinates from an integer one and answers its sweep, area, length and
// box. Filling has a fixed order: the mean radius is set first, then the centre search reads it,
// and may enlarge it, before one of the two candidates is chosen. The measures work from the
// stored values, with area and length both resting on the sweep.
constexpr std::int32_t kCollinearPoints = 773;

KgeoPoint Rounded(const KgeoRealPoint& p) { return {KgeoRound(p.x), KgeoRound(p.y)}; }


}  // namespace

KpatWArc& KpatWArc::SetFromArc(const KgeoArc& arc)
{
    start = KgeoRealPoint(arc.start);
    end = KgeoRealPoint(arc.end);
    centre = arc.RealCentre();
    flags = arc.flags;
    radius = (KgeoHypot(centre.x - end.x, centre.y - end.y) + KgeoHypot(centre.x - start.x, centre.y - start.y)) / 2;
    KgeoRealPoint first;
    KgeoRealPoint second;
    if (!CentresFromChord(start, end, &first, &second)) {
        KReportError(kCollinearPoints);
        return *this;
    }
    double toCentre = 0.0;
    double toFirst = 0.0;
    KgeoRealCrossProductPair(start, end, centre, first, &toCentre, &toFirst);
    // A product of 0 fits either sign, so a centre on the chord itself takes the first candidate.
    centre = (toCentre >= 0 && toFirst >= 0) || (toCentre <= 0 && toFirst <= 0) ? first : second;
    return *this;
}

int KpatWArc::CentresFromChord(const KgeoRealPoint& a, const KgeoRealPoint& b, KgeoRealPoint* first,
                               KgeoRealPoint* second)
{
    if (a.IsNear(b, 1.0))
        return 0;
    const double d = KgeoHypot(b.x - a.x, b.y - a.y);
    double s = 2 * radius - d;
    if (s < -1.5)
        return 0;
    if (s < 0) {
        radius = d / 2;
        s = 0;
    }
    // Offset of the centre from the chord's middle in units of the chord, sqrt(R^2 - d^2/4) / d.
    // For R 5 and d 6 it is sqrt(4 * 16) / 12 = 2/3, and 2/3 of 6 is 4.
    const double h = std::sqrt(s * (d + 2 * radius)) / (2 * d);
    const double mx = (a.x + b.x) / 2;
    const double my = (a.y + b.y) / 2;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    *first = {mx - h * dy, my + h * dx};
    *second = {mx + h * dy, my - h * dx};
    return 1;
}

double KpatWArc::SweepAngle() const
{
    if (radius == 0)
        return 0.0;
    if ((flags & KgeoArc::WholeCircle) != 0 || (flags & ~4) == 2)
        return 2 * std::numbers::pi;
    const double c = KgeoRealCrossProduct(start, centre, end);   // (centre - start) x (end - start)
    const double k = KgeoHypot(start.x - end.x, start.y - end.y);
    if (c == 0)
        return k > 0 ? std::numbers::pi : 2 * std::numbers::pi;
    // Rounding may push the value for a chord near the diameter below -1, where acos has no
    // result.
    const double a = std::acos(std::max(-1.0, 1 - k * k / (2 * radius * radius)));
    const double turn = (flags & KgeoArc::Clockwise) != 0 ? -c : c;
    // With start (10,0), centre (0,0) and end (0,10), c is -100: counter-clockwise gives a = pi/2,
    // clockwise 3 pi/2.
    return turn < 0 ? a : 2 * std::numbers::pi - a;
}

KgeoPoint* KpatWArc::ReferencePoint(KgeoPoint* out) const
{
    *out = Rounded(centre);
    return out;
}

KgeoBoxRep* KpatWArc::BoundingBox(KgeoBoxRep* out) const
{
    const KgeoPoint c = Rounded(centre);
    if ((flags & KgeoArc::WholeCircle) != 0) {
        const std::int64_t w = KgeoRound(2 * radius);
        // Adding w to the lower side keeps an odd width whole: w 5 about 0 runs from -2 to 3.
        out->SetCoords(KgeoClamp32(c.x - w / 2), KgeoClamp32(c.y - w / 2), KgeoClamp32(c.x - w / 2 + w),
                       KgeoClamp32(c.y - w / 2 + w));
        return out;
    }
    const KgeoArc rounded(Rounded(start), c, Rounded(end), KgeoRound(radius), static_cast<std::uint16_t>(flags & ~4));
    return rounded.BoundingBox(out);
}

double KpatWArc::Area() const { return SweepAngle() * radius * radius / 2; }

int KpatWArc::Length() const { return KgeoRound(SweepAngle() * radius); }

int KpatWArc::TypeCode() const { return KgeoTypePatWArc; }
