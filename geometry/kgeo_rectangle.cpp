// The turned rectangle: transforms that keep its angle in step, its bounding box, and the local questions
// answered by the axis-parallel box of its size in its own frame.
#include "geometry/kgeo_rectangle.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_figure_store.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The record that maps points into the rectangle's frame (turned by -angle about the centre), or null
// when the angle classifies as 0 and points are used as they are.
bool ToLocal(const KgeoRectangle& r, KgeoAffine* record)
{
    // With angle class 0 the record stays untouched and the answer is false, so a caller must then
    // use its points as they are.
    if (KgeoClassifyRightAngle(r.angle) == 0)
        return false;
    // Turning about the centre leaves the centre where it is, so the box built in the local frame
    // can use the same centre, width and height.
    record->RotateAbout(r.centre, -r.angle);
    return true;
}

// Works on a copy, so the caller's points are not changed. A null array or a count of 0 or less
// gives an empty vector, which is why callers pass on the vector's size and not their own count.
std::vector<KgeoPoint> MapPoints(const KgeoAffine* record, const KgeoPoint* points, int count)
{
    std::vector<KgeoPoint> mapped(points, points + (points && count > 0 ? count : 0));
    if (record) {
        for (KgeoPoint& p : mapped)
            p = record->Apply(p);
    }
    return mapped;
}

}  // namespace

// The sides are subtracted in 64 bits and then saturated: x1 = -2000000000 and x2 = 2000000000
// differ by 4000000000, which a 32-bit subtraction could not hold.
KgeoRectangle::KgeoRectangle(const KgeoBox& box, double a) : angle(a)
{
    box.ReferencePoint(&centre);
    width = KgeoClamp32(std::int64_t{box.x2} - box.x1);
    height = KgeoClamp32(std::int64_t{box.y2} - box.y1);
}

// The angle simply accumulates and may pass a whole turn; EqualValues allows for that by
// normalising the difference.
int KgeoRectangle::Rotate(double a, const KgeoPoint& c)
{
    KgeoRotatePoints(&centre, 1, a, c);
    angle += a;
    return 1;
}

void KgeoRectangle::Transform(const KgeoAffine& t)
{
    centre = t.Apply(centre);
    width = t.ScaleLength(width);
    height = t.ScaleLength(height);
    // The new angle is measured, not computed: a probe line along the width direction goes through
    // the record and its direction is read back, so any turn or mirroring in the record is
    // included. A shrinking ratio lengthens the probe first, because its ends are rounded to whole
    // units: at 1/10 it starts 1000 long and is still about 100 after scaling.
    double probe = 100.0;
    if (t.ratio.num < t.ratio.den && t.ratio.num != 0)
        probe = 100.0 * t.ratio.den / t.ratio.num;
    KgeoLine line({0, 0}, {KgeoRound(probe * std::cos(angle)), KgeoRound(probe * std::sin(angle))});
    line.Transform(t);
    // Only the difference of the two ends counts, so a shift in the record has no effect on the
    // angle.
    angle = KgeoAtan2(line.Dy(), line.Dx());
}

int KgeoRectangle::MirrorPoint(const KgeoPoint& c)
{
    KgeoMirrorPoints(&centre, 1, c, true, true);
    // Mirroring in a point is the same as half a turn about it.
    angle += kPi;
    return 1;
}

int KgeoRectangle::MirrorX(const KgeoPoint& c)
{
    KgeoMirrorPoints(&centre, 1, c, true, false);
    // Reverses the x part of the width direction and keeps its y part: 30 degrees becomes 150.
    angle = kPi - angle;
    return 1;
}

int KgeoRectangle::MirrorY(const KgeoPoint& c)
{
    KgeoMirrorPoints(&centre, 1, c, false, true);
    // Reverses the y part of the width direction: 30 degrees becomes -30.
    angle = -angle;
    return 1;
}

int KgeoRectangle::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    // Two equal points give no line to mirror in; the rectangle is left unchanged.
    if (a == b)
        return 0;
    KgeoDot dot(centre);
    dot.MirrorLine(a, b);
    centre = dot.position;
    // A direction mirrored in a line ends as far beyond the line as it was before it: a line at 45
    // degrees takes 30 to 2 * 45 - 30 = 60.
    KgeoAngle turned(2.0 * (b - a).Angle() - angle);
    turned.NormalizeInto(-kPi, kPi);
    angle = turned.Value();
    return 1;
}

int KgeoRectangle::Scale(double factor, const KgeoPoint& c)
{
    KgeoScalePoints(&centre, 1, factor, c);
    // A negative factor turns the rectangle half a turn about its centre: the same width and height.
    width = KgeoRound(std::fabs(factor) * width);
    height = KgeoRound(std::fabs(factor) * height);
    return 1;
}

KgeoPoint* KgeoRectangle::ReferencePoint(KgeoPoint* out) const
{
    *out = centre;
    return out;
}

KgeoBoxRep* KgeoRectangle::BoundingBox(KgeoBoxRep* out) const
{
    // A negative width or height (from a stored record) spans the same extent as its magnitude.
    const std::int32_t width = KgeoClamp32(std::llabs(std::int64_t{this->width}));
    // These locals hide the members of the same name, so everything below works with magnitudes.
    // The 64-bit step matters for INT32_MIN, whose magnitude does not fit in 32 bits and
    // saturates.
    const std::int32_t height = KgeoClamp32(std::llabs(std::int64_t{this->height}));
    // Multiples of 45 degrees get their own cases so that no sine or cosine enters: quarter turns
    // just swap the sides, and on the diagonals both extents are (width + height) times the root
    // of one half. A 100 by 40 rectangle at 45 degrees gives 140 * 0.7071, rounded to 99.
    switch (KgeoClassifyAngle45(angle)) {
    case 0: case 180: out->SetByCentre(centre, width, height); break;
    case 90: case 270: out->SetByCentre(centre, height, width); break;
    case 45: case 135: case 225: case 315: {
        const std::int32_t s = KgeoRound((static_cast<double>(width) + height) * KgeoSqrtHalf);
        out->SetByCentre(centre, s, s);
        break;
    }
    default: {
        // Absolute values make the four quadrants alike. For 100 by 40 at 30 degrees the extents
        // are 86.6 + 20 = 107 and 50 + 34.6 = 85, rounded.
        const double c = std::fabs(std::cos(angle));
        const double n = std::fabs(std::sin(angle));
        out->SetByCentre(centre, KgeoRound(width * c + height * n), KgeoRound(width * n + height * c));
    }
    }
    return out;
}

KgeoFigure* KgeoRectangle::Clone() const { return new KgeoRectangle(*this); }
KgeoFigure* KgeoRectangle::CopyInto(KgeoFigureStore& store) const { return KgeoCopyPlainInto(*this, store); }

double KgeoRectangle::Area() const
{
    return static_cast<double>(width) * height;
}

int KgeoRectangle::ContainsPolyline(const KgeoPoint* points, int count) const
{
    KgeoAffine record;
    // The record is declared outside the call because MapPoints reads it through the pointer; null
    // means that the points are already local.
    const std::vector<KgeoPoint> local = MapPoints(ToLocal(*this, &record) ? &record : nullptr, points, count);
    return KgeoBox(centre, width, height).ContainsPolyline(local.data(), static_cast<int>(local.size()));
}

int KgeoRectangle::ContainsPoint(const KgeoPoint& p) const
{
    return ContainsPolyline(&p, 1);
}

int KgeoRectangle::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    KgeoAffine record;
    const std::vector<KgeoPoint> local = MapPoints(ToLocal(*this, &record) ? &record : nullptr, points, count);
    return KgeoBox(centre, width, height).DistanceToPolyline(local.data(), static_cast<int>(local.size()));
}

int KgeoRectangle::DistanceToPoint(const KgeoPoint& p) const
{
    KgeoAffine record;
    // A turn keeps distances, so the local answer is also the real one and nothing has to be
    // mapped back.
    const KgeoPoint local = ToLocal(*this, &record) ? record.Apply(p) : p;
    return KgeoBox(centre, width, height).DistanceToPoint(local);
}

int KgeoRectangle::NearestToPoint(const KgeoPoint& p, KgeoPoint* nearest) const
{
    KgeoAffine record;
    const bool turned = ToLocal(*this, &record);
    const int d = KgeoBox(centre, width, height).NearestToPoint(turned ? record.Apply(p) : p, nearest);
    if (turned) {
        // The record already turns by -angle, and this adds twice the angle on top, so it now
        // turns by +angle and carries the local result back: -30 + 60 = +30 degrees.
        record.RotateAbout(centre, KgeoAngle(angle).Times(2.0));
        *nearest = record.Apply(*nearest);
    }
    return d;
}

int KgeoRectangle::NearestToPolyline(const KgeoPoint* points, int count, KgeoBoxRep* pair) const
{
    KgeoAffine record;
    const bool turned = ToLocal(*this, &record);
    const std::vector<KgeoPoint> local = MapPoints(turned ? &record : nullptr, points, count);
    const int d = KgeoBox(centre, width, height).NearestToPolyline(local.data(), static_cast<int>(local.size()), pair);
    // Without a distance there is no pair to carry back, so it is not mapped.
    if (turned && d != KgeoNoDistance) {
        record.RotateAbout(centre, KgeoAngle(angle).Times(2.0));
        pair->SetFirst(record.Apply(pair->First()));
        pair->SetSecond(record.Apply(pair->Second()));
    }
    return d;
}

int KgeoRectangle::IsDegenerate() const { return width == 0 || height == 0 ? 1 : 0; }

int KgeoRectangle::IsEqual(const KgeoFigure& other) const
{
    // Comparing type codes first makes the cast below valid, and it keeps an oval, which has its
    // own code, from equalling a rectangle with the same values.
    if (other.TypeCode() != TypeCode())
        return 0;
    return EqualValues(static_cast<const KgeoRectangle&>(other));
}

// The angles are equal within the angle tolerance (0.01 degree); angles a whole turn apart are the same.
// A non-finite angle equals nothing.
int KgeoRectangle::EqualValues(const KgeoRectangle& o) const
{
    // The difference is normalised, not each angle, so angles on both sides of the half turn still
    // match: 179.999 and -179.999 degrees differ by 359.998, which becomes -0.002.
    KgeoAngle turn(angle - o.angle);
    const bool sameAngle = turn.NormalizeInto(-kPi, kPi) && turn.IsEqual(0.0);
    return sameAngle && KgeoIsSamePoint(centre, o.centre) && KgeoIsEqual(width, o.width) && KgeoIsEqual(height, o.height)
               ? 1
               : 0;
}

int KgeoRectangle::TypeCode() const { return KgeoTypeRectangle; }
int KgeoRectangle::PointCount() const { return 1; }
// Points into the object itself, so the pointer is valid only as long as the rectangle lives.
const KgeoPoint* KgeoRectangle::Points() const { return &centre; }

void KgeoRectangle::Corners(KgeoPoint out[4]) const
{
    KgeoBox(centre, width, height).Corners(out);
    if (KgeoClassifyRightAngle(angle) == 0)
        return;
    // The corners start in the local frame, so they turn by +angle, opposite to ToLocal.
    KgeoAffine record;
    record.RotateAbout(centre, angle);
    for (int i = 0; i < 4; ++i)
        out[i] = record.Apply(out[i]);
}
