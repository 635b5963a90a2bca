// KgeoAffine: the transform record with which figures are placed, rotated, mirrored and scaled. A record
// maps p = (x, y) to (xoff + r xsign (x cos a - y sin a), yoff + r ysign (x sin a + y cos a)) with
// a = angle and r = ratio: turned first, then mirrored, then scaled, then moved. Each change composes a
// further mapping after the present one. Right-angle turns and angle 0 take exact integer paths (the
// scaled value truncated); only the general path rounds. Integer products are formed in 64 bits.
// Also the helpers that map a box, a circle and an arc through a record.
#pragma once

#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_ratio.h"

class KgeoArc;
class KgeoCircle;

class KgeoAffine {
public:
    std::int32_t xsign = 1;
    std::int32_t xoff = 0;
    std::int32_t ysign = 1;
    std::int32_t yoff = 0;
    double angle = 0.0;
    KgeoRatio ratio;

    constexpr KgeoAffine() = default;

    void Reset() { *this = KgeoAffine(); }
    void CopyFrom(const KgeoAffine& other) { *this = other; }

    void Move(const KgeoPoint& v);
    void MoveX(std::int32_t dx);
    void Rotate(double b);                                  // turn about the origin
    void RotateAbout(const KgeoPoint& centre, double b);    // turn about a centre
    void Scale(const KgeoRatio& r);
    void MirrorX(std::int32_t c);                           // about the vertical line x = c
    void MirrorY(std::int32_t c);                           // about the horizontal line y = c
    void MirrorYReal(double c);

    KgeoPoint* Apply(KgeoPoint* out, const KgeoPoint& p) const;
    KgeoPoint Apply(const KgeoPoint& p) const;
    std::int32_t ScaleLength(std::int32_t n) const;         // |trunc(num n / den)|

    KgeoRatio Ratio() const { return ratio; }
    double Angle() const { return angle; }
    KgeoPoint Offset() const { return {xoff, yoff}; }
    int IsMirroredX() const { return xsign != 1 ? 1 : 0; }
    int IsMirroredY() const { return ysign != 1 ? 1 : 0; }
    // The bits with value 1 toggled when x is mirrored and value 2 when y is (text and pattern mirror bits).
    int MirrorFlags(int bits) const;

    // out = the inverse mapping; nothing is written when the ratio's numerator is 0.
    void Invert(KgeoAffine* out) const;
};

// out = b first, then a.
void KgeoComposeAffine(KgeoAffine* out, const KgeoAffine& a, const KgeoAffine& b);

// The process-wide identity record (the proximity code's neutral transform).
const KgeoAffine& KgeoIdentityAffine();

// Figure helpers.
KgeoBoxRep* KgeoTransformBox(KgeoBoxRep* out, const KgeoAffine& t, const KgeoBoxRep& box);
KgeoCircle* KgeoTransformCircle(KgeoCircle* out, const KgeoAffine& t, const KgeoCircle& circle);
KgeoArc* KgeoTransformArc(KgeoArc* out, const KgeoAffine& t, const KgeoArc& arc);
int KgeoArcDirection(const KgeoArc& arc);   // 2 for a whole circle, else the flags without the tangent mark
