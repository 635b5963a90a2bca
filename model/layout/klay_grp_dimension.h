// KlayGrpDimension (class 12046, primitive kind 20): a group of dimensions (klay_dimension.h) that move,
// mirror and copy together: the owner of their ring (klay_list_links.h). It has no figure: its transforms
// act on every member in ring order (stopping at the first member that refuses), its box is the union of
// the members' boxes and its reference point their running average: the first member's point, then for
// each further member each coordinate becomes (member + current) / 2, truncated toward zero. An empty
// group answers the origin and the box (0, 0, 0, 0). Stored after the primitive base part (big-endian):
//
//   reference to the last dimension (-1 for an empty group); i32 count; i32 value
//
// Deleting a group takes its members out of it; they are not deleted.
#pragma once

#include "model/layout/klay_layout.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_list_links.h"

class KlayDimension;

class KlayGrpDimension : public KlayLayoutPrim {
    PK_PERSISTENT_CLASS(KlayGrpDimension, KlayClassGrpDimension)

public:
    KlayGrpDimension() = default;
    explicit KlayGrpDimension(PkArchive& archive);
    ~KlayGrpDimension() override;

    void Write(PkArchive& archive) override;

    int PrimKind() const override { return KlayPrimGrpDimension; }
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& point) override;
    int Rotate(double angle, const KgeoPoint& centre) override;
    int MirrorPoint(const KgeoPoint& point) override;
    int MirrorX(const KgeoPoint& point) override;
    int MirrorY(const KgeoPoint& point) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void Transform(const KgeoAffine& affine) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    const KgeoFigure* GetFigure() const override { return nullptr; }
    KgeoFigure* GetMutableFigure() override;
    KgeoFigure* EditFigure() override;
    const KgeoFigure* TestFigure() const override { return nullptr; }
    const KgeoFigure* PlainFigure() const override { return nullptr; }
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    // A new group of copies of the members in ring order, each with its member's value and attributes, the
    // group's value and the base attributes.
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    KgeoFigure* CreateFigureCopy() override;
    // 1 when the figure contains the figure of every member.
    int IsInside(const KgeoFigure& figure, int optional = 0) const override;
    // Takes every member out of the group (each marked modified); 1 when every unlink succeeded. The group
    // stays in its layout and owner.
    int Detach() override;
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    // Appends a dimension to the ring (its group links reset first); answers it, null after pushing 9012.
    KlayDimension* Append(KlayDimension* dimension);
    // The first member (the anchor's next), loaded on demand; null for an empty group.
    KlayDimension* First() const;
    std::int32_t Count() const { return m_head.count; }
    KlayListHead& Head() { return m_head; }

    std::int32_t value = 0;

private:
    // An operation on every member in ring order after marking modified: 0 at the first member that answers
    // 0, else 1.
    template <class Op>
    int OnMembers(Op op) const;

    KlayListHead m_head;
};

// Iteration over the members of a dimension group, from the first to the anchor; the current member may be
// taken out of the ring after Next has moved past it.
class KlayGrpDimensionIter : public KlayListIter {
public:
    explicit KlayGrpDimensionIter(KlayGrpDimension* group);
    KlayDimension* First();
    KlayDimension* Next();
};
