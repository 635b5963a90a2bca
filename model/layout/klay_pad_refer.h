// KlayPadRefer (class 12050, primitive kind 11): a pad template of the library placed at a point with an
// angle; its shapes, box and containment come from the template. KlayPadInst (class 12074, kind 12) is a pad
// reference that carries its own shapes, already placed in board coordinates, which move with it.
//
// Stored after the primitive base part (big-endian):
//
//   KlayPadRefer  dot record (position); linked object (reference); pad template (reference); angle (float,
//                 degrees, stored as given)
//   KlayPadInst   the KlayPadRefer fields, then its shapes: u32 count, one shape record per slot, read with
//                 the shape-reading version set to the instance's stored version
#pragma once

#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_placement_prim.h"

class KlayPadTemp;

class KlayPadRefer : public KlayPlacementPrim<KlayPadRefer, KlayPrimPadRefer> {
    PK_PERSISTENT_CLASS(KlayPadRefer, KlayClassPadRefer)

public:
    // The angle is stored as given; every reader reduces it.
    KlayPadRefer(KlayPadTemp* pad, const KgeoPoint& point, double angle);
    explicit KlayPadRefer(const KlayPadRefer& source);
    explicit KlayPadRefer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    void SetAngle(double degrees) override;
    double GetAngle() const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    KgeoFigure* CreateFigureCopy() override { return nullptr; }
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;
    int GetAttachPoint(KgeoPoint* out) const override { return KlayGetAttachPoint(*this, out); }
    int SetAttachPoint(const KgeoPoint& point) override { return KlaySetAttachPoint(*this, point); }

    // The operation added after those of the primitive base: a new list of placed copies of the pad's
    // shapes, or null; 1.
    virtual int GetShapes(KlayGeoList** out) const;

    KlayPadTemp* Pad() const;
    void SetPad(const KlayRef& pad) { SetModified(); m_pad = pad; }
    const KlayRef& PadRef() const { return m_pad; }
    float StoredAngle() const { return m_angle; }
    int PlaceShapes(KlayGeoList& list) const;

private:
    KlayRef m_pad;
    float m_angle = 0;
};

class KlayPadInst : public KlayPadRefer {
    PK_PERSISTENT_CLASS(KlayPadInst, KlayClassPadInst)

public:
    KlayPadInst(const KgeoPoint& point, double angle) : KlayPadRefer(nullptr, point, angle) {}
    explicit KlayPadInst(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    int PrimKind() const override { return KlayPrimPadInst; }
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& point) override;
    int Rotate(double angle, const KgeoPoint& centre) override;
    int MirrorPoint(const KgeoPoint& point) override;
    int MirrorX(const KgeoPoint& point) override;
    int MirrorY(const KgeoPoint& point) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void Transform(const KgeoAffine& affine) override;
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override { return KlayLayoutPrim::CopyAttributes(source); }
    int GetShapes(KlayGeoList** out) const override;

    KlayGeoList& Shapes() { return m_shapes; }

private:
    KlayGeoList m_shapes;
};
