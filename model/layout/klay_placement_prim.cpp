// Placements of pads and padstacks: see klay_placement_prim.h.
#include "model/layout/klay_placement_prim.h"

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_tolerance.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_padstk_refer.h"

namespace {

double ToDegrees(double radians)
{
    return radians * 180.0 / KlayPi;
}

}  // namespace

template <class Derived, int Kind>
int KlayPlacementPrim<Derived, Kind>::Rotate(double angle, const KgeoPoint& centre)
{
    // Marked modified even if the dot then refuses the rotation; in that case the angle stays as
    // it was, in step with the unmoved dot.
    this->SetModified();
    if (!KgeoDot::Rotate(angle, centre))
        return 0;
    // The turn is rounded to a float before it is added. A quarter turn on an angle of 300 passes
    // 390 to SetAngle, which brings it into range.
    this->SetAngle(static_cast<float>(ToDegrees(angle)) + this->GetAngle());
    return 1;
}

template <class Derived, int Kind>
int KlayPlacementPrim<Derived, Kind>::MirrorPoint(const KgeoPoint& point)
{
    // Mirroring about a point is a half turn, so 30 becomes 210.
    this->SetAngle(this->GetAngle() + 180.0);
    return KgeoDot::MirrorPoint(point);
}

template <class Derived, int Kind>
int KlayPlacementPrim<Derived, Kind>::MirrorX(const KgeoPoint& point)
{
    // The horizontal part of the direction is reversed: 30 becomes 150, and 90 stays 90.
    this->SetAngle(180.0 - this->GetAngle());
    return KgeoDot::MirrorX(point);
}

template <class Derived, int Kind>
int KlayPlacementPrim<Derived, Kind>::MirrorY(const KgeoPoint& point)
{
    this->SetAngle(-this->GetAngle());
    return KgeoDot::MirrorY(point);
}

template <class Derived, int Kind>
int KlayPlacementPrim<Derived, Kind>::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    this->SetModified();
    // The rectangle only carries the position and angle through the mirroring. Its size of 100 is
    // never read back.
    KgeoRectangle frame(this->position, 100, 100, this->GetAngle() * KlayPi / 180.0);
    frame.MirrorLine(a, b);
    frame.ReferencePoint(&this->position);
    this->SetAngle(static_cast<float>(ToDegrees(frame.angle)));
    return 1;
}

template <class Derived, int Kind>
void KlayPlacementPrim<Derived, Kind>::Transform(const KgeoAffine& affine)
{
    this->SetAngle(static_cast<float>(ToDegrees(affine.Angle())) + this->GetAngle());
    KgeoDot::Transform(affine);
}

template <class Derived, int Kind>
int KlayPlacementPrim<Derived, Kind>::Detach()
{
    this->SetModified();
    return KlayLayoutPrim::Detach();
}

template <class Derived, int Kind>
double KlayPlacementPrim<Derived, Kind>::Radians() const
{
    // An angle within the tolerance gives exactly 0.0, which lets Place compare with 0.0 directly.
    const double angle = this->GetAngle();
    return KgeoIsRealZero(angle) ? 0.0 : angle * KlayPi / 180.0;
}

template <class Derived, int Kind>
KgeoBoxRep KlayPlacementPrim<Derived, Kind>::Place(const KgeoBoxRep& box) const
{
    // The turn comes before the move because it is about the origin. A box of -10..10 by -5..5 at
    // 90 degrees becomes -5..5 by -10..10, and a position of (100, 0) then gives 95..105 by
    // -10..10.
    KgeoBox placed(box);
    if (const double radians = Radians(); radians != 0.0)
        placed = placed.RotatedBoundingBox(radians, {0, 0});
    placed.Move(this->position);
    return placed.Rep();
}

// The member bodies are in this source file, so a further placement class needs its own
// instantiation here to link.
template class KlayPlacementPrim<KlayPadstkRefer, KlayPrimPadstkRefer>;
template class KlayPlacementPrim<KlayPadRefer, KlayPrimPadRefer>;
template class KlayPlacementPrim<KlayFootPad, KlayPrimFootPad>;
template class KlayPlacementPrim<KlayFootPadstkPos, KlayPrimFootPadstkPos>;

int KlayGetAttachPoint(const KlayLayoutPrim& placement, KgeoPoint* out)
{
    // The position is stored first, so it is already the answer when the properties are missing.
    placement.ReferencePoint(out);
    int found = 0;
    KgeoPoint offset = const_cast<KlayLayoutPrim&>(placement).GetPropPair(&found);
    if (!found)
        return 1;
    // With position (1000, 500), offset (100, 0) and angle 180, the answer is (900, 500).
    if (const double angle = placement.GetAngle(); angle != 0.0)
        offset.RotateAbout(angle * KlayPi / 180.0, {0, 0});
    *out = *out + offset;
    return 1;
}

int KlaySetAttachPoint(KlayLayoutPrim& placement, const KgeoPoint& point)
{
    placement.SetModified();
    KgeoPoint position;
    placement.ReferencePoint(&position);
    KgeoPoint offset = point - position;
    // Undoes the turn KlayGetAttachPoint applies: (900, 500) on that placement gives (-100, 0),
    // stored as (100, 0).
    if (const double angle = placement.GetAngle(); angle != 0.0)
        offset.RotateAbout(-angle * KlayPi / 180.0, {0, 0});
    // Success is 0 here, whereas KlayGetAttachPoint answers 1.
    return placement.SetPropPair(offset) ? 0 : 1;
}
