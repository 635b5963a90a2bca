// KlayNounRefer (class 12044, primitive kind 9): a primitive that stands in a layout for another primitive
// (the referred primitive), reported turned by the rotation and moved to the origin of the layout that holds
// it (a component's placement; a plain layout answers origin (0, 0) and angle 0). It has no figure of its
// own: its transforms change nothing and its figure accessors answer null. Stored after the primitive base
// part (big-endian):
//
//   referred primitive (object id, -1 for none); linked object (object id, -1 for none)
//
// Beside the linked object it keeps a link word that is never stored: 0 when it loads, except while its
// database re-reads loaded objects in place. Properties 31 and 32 hold its attach offset, stored unturned.
#pragma once

#include "model/layout/klay_layout.h"
#include "model/layout/klay_figureless_prim.h"
#include "model/layout/klay_ref.h"

class KlayNounRefer : public KlayFigurelessPrim {
    PK_PERSISTENT_CLASS(KlayNounRefer, KlayClassNounRefer)

public:
    explicit KlayNounRefer(const KlayLayoutPrim* referred);
    explicit KlayNounRefer(PkArchive& archive);

    void Write(PkArchive& archive) override;

    int PrimKind() const override { return KlayPrimNounRefer; }
    // The referred primitive's reference point, turned about (0, 0) by the layout's angle and moved by its
    // origin; (0, 0) without a referred primitive.
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    // The referred primitive's box turned and moved as the reference point (the box of the turned box); an
    // empty box is answered unmoved.
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    void SetLinkedObject(const PkObject* object) override;
    PkObject* GetLinkedObject() const override { return m_linked.Get(); }
    void SetLinkWord(std::int32_t value) override { m_linkWord = value; }
    std::int32_t GetLinkWord() const override { return m_linkWord; }
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    // Marks modified and copies the base attributes (not the references); 1.
    int CopyAttributes(KlayLayoutPrim* source) override;
    // 1 when the figure contains a copy of the referred primitive's figure placed as the reference point.
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;
    int GetAttachPoint(KgeoPoint* out) const override;
    // Stores the offset from the reference point, turned back by the angle, in properties 31 and 32: 0 when
    // both were stored, else 1.
    int SetAttachPoint(const KgeoPoint& point) override;
    int Detach() override;

    // The referred primitive, loaded on demand (null for none); a referred noun reference is damaged data.
    KlayLayoutPrim* Referred() const;

private:
    // The placement of the layout that holds the noun reference: origin and angle in radians.
    KgeoPoint PlacementOrigin() const;
    double PlacementRadians() const;

    KlayRef m_linked;
    std::int32_t m_linkWord;   // no initialiser: kept by a load in place during a refresh
    KlayRef m_referred;
};

// What a primitive that may be referred to does in CreateNounReferIn: marks it modified and adds a noun
// reference to it in the target layout, appended to the primitive owner that receives duplicates of its own
// owner (KlayLayoutPrim::DuplicateTargetOfOwner).
KlayLayoutPrim* KlayCreateNounReferTo(KlayLayoutPrim& primitive, KlayLayout* target);
