// KlayFootPad (class 12048, primitive kind 10): a pad template of the library's pad manager placed in a
// footprint, by number, at a position with an angle. Placing the footprint into a component turns it into
// a pad reference (CreateNounReferIn). Stored after the primitive base part (big-endian):
//
//   dot record (x, y); u16 pad number (0 = none); u16 attribute (kept); angle (float, degrees)
//
// The angle is stored as set: SetAngle adds 360 once to a negative angle and takes 360 off once from an
// angle of 360 or more; GetAngle applies the same two corrections to the stored value.
#pragma once

#include "model/layout/klay_placement_prim.h"

class KlayFootPad : public KlayPlacementPrim<KlayFootPad, KlayPrimFootPad> {
    PK_PERSISTENT_CLASS(KlayFootPad, KlayClassFootPad)

public:
    // The pad number is the number of the name in the pad manager's name table (added when missing).
    KlayFootPad(const KgeoPoint& point, const char* padName, double angle);
    explicit KlayFootPad(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    void SetAngle(double degrees) override;
    double GetAngle() const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;
    // A pad reference in the target layout at the position and angle carried through the target's
    // placement; null after posting 20606 (pad number 0) or 20604 (no such template).
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    const KgeoDot* GetDot() const { return this; }
    std::uint16_t PadNumber() const { return m_padNumber; }
    float StoredAngle() const { return m_angle; }
    std::uint16_t attribute = 0;

private:
    KlayPadTemp* PadTemplate() const;

    std::uint16_t m_padNumber = 0;
    float m_angle = 0;
};

// The position and angle of a footprint element placed into a target layout: the position turned about
// the origin by the target's rotation (when not zero) plus its origin; the angle the target's rotation plus
// the element's, less 360 once when it reaches 360.
void KlayPlaceIntoTarget(const KlayLayout& target, const KgeoPoint& position, double angle, KgeoPoint* placed,
                         double* placedAngle);
// Carries flag bit 0x40, or else 0x80, of a footprint element to the primitive made for it.
void KlayCarryPlacementFlags(const KlayLayoutPrim& element, KlayLayoutPrim& made);
