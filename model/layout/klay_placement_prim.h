// KlayPlacementPrim: the placements of pads and padstacks (padstack and pad references and instances,
// footprint pads and padstack positions). A placement is a dot at its position with an angle in degrees
// (a 32-bit float): every transform keeps the angle in step with the dot, and its box and shapes come from
// the library at that position and angle. The classes store and reduce their angle (SetAngle, GetAngle);
// this template turns the transforms into angle updates:
//
//   Rotate (a radians)   rotate the dot; angle = float(a * 180 / pi) + angle
//   MirrorPoint          angle + 180, then the dot mirrored
//   MirrorX / MirrorY    180 - angle / -angle, then the dot mirrored
//   MirrorLine (p, q)    a 100 x 100 rectangle at the position, turned by the angle, mirrored about p-q:
//                        its centre becomes the position and its angle the angle
//   Transform            angle + the affine record's angle in degrees, then the dot transformed
#pragma once

#include "geometry/kgeo_dot.h"
#include "model/layout/klay_figure_prim.h"

inline constexpr double KlayPi = 3.141592653589793;

template <class Derived, int Kind>
class KlayPlacementPrim : public KlayFigurePrim<Derived, KgeoDot, Kind> {
    using Base = KlayFigurePrim<Derived, KgeoDot, Kind>;

public:
    using Base::Base;

    int Rotate(double angle, const KgeoPoint& centre) override;
    int MirrorPoint(const KgeoPoint& point) override;
    int MirrorX(const KgeoPoint& point) override;
    int MirrorY(const KgeoPoint& point) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void Transform(const KgeoAffine& affine) override;
    int IsPadPlacement() const override { return 1; }
    int Detach() override;

    const KgeoPoint& Position() const { return this->position; }
    // The angle in radians, 0 when it is zero within the real tolerance.
    double Radians() const;
    // Turns a box about the origin by the angle (unless zero) and moves it by the position.
    KgeoBoxRep Place(const KgeoBoxRep& box) const;
};

// The stored attach point of a pad placement: an offset from the position in properties 31 and 32, in the
// placement's unturned frame. Get answers the position plus the offset turned by the angle (the position
// without the properties); Set stores the offset of a point and answers 0, or 1 when storing failed.
int KlayGetAttachPoint(const KlayLayoutPrim& placement, KgeoPoint* out);
int KlaySetAttachPoint(KlayLayoutPrim& placement, const KgeoPoint& point);
