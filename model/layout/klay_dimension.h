// KlayDimension (class 12047, primitive kind 21): one dimension on a board or footprint. It has no figure of
// its own: its figure operations go to the dimension figure it holds (a linear, angle, diameter or radius
// dimension of klay_dim_figures.h, in the heap of its database). It may belong to a dimension group
// (klay_grp_dimension.h), whose ring it links. Stored after the primitive base part (big-endian):
//
//   group, previous, next (object ids, -1 for none); the figure (i32 type code 37 to 40 and its record,
//   klay_dim_records.h, or 0 for none); u16 value; u8 byte 1; u8 byte 2
//
// Without a figure it has no geometry: its transforms answer 1 and change nothing, its reference point is
// the origin and its box (0, 0, 0, 0), and its figure accessors answer null.
#pragma once

#include "model/layout/klay_layout.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_list_links.h"

class KlayDimBase;
class KlayGrpDimension;
class KpatDimension;

class KlayDimension : public KlayLayoutPrim {
    PK_PERSISTENT_CLASS(KlayDimension, KlayClassDimension)

public:
    KlayDimension() = default;
    explicit KlayDimension(PkArchive& archive);
    // Takes the dimension out of its group (when the group loads) and deletes its figure.
    ~KlayDimension() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    int PrimKind() const override { return KlayPrimDimension; }
    int Move(const KgeoPoint& offset) override;
    int MoveTo(const KgeoPoint& point) override;
    int Rotate(double angle, const KgeoPoint& centre) override;
    int MirrorPoint(const KgeoPoint& point) override;
    int MirrorX(const KgeoPoint& point) override;
    int MirrorY(const KgeoPoint& point) override;
    int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) override;
    void Transform(const KgeoAffine& affine) override;
    KgeoPoint* ReferencePoint(KgeoPoint* out) const override;
    const KgeoFigure* GetFigure() const override;
    KgeoFigure* GetMutableFigure() override;
    KgeoFigure* EditFigure() override;
    const KgeoFigure* TestFigure() const override { return GetFigure(); }
    const KgeoFigure* PlainFigure() const override { return GetFigure(); }
    KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const override;
    // Null for a dimension of a group (the group copies its members); else a new dimension with a copy of
    // the figure and of the attributes.
    KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) override;
    int CopyAttributes(KlayLayoutPrim* source) override;
    KgeoFigure* CreateFigureCopy() override;
    // Takes the dimension out of its group, then out of its layout and owner; 0 (nothing unlinked) when the
    // group's links disagree.
    int Detach() override;
    KlayLayoutPrim* CreateNounReferIn(KlayLayout* target) override;

    // Marks modified; a copy of a pattern dimension (type code 37 to 40) replaces the held figure, any other
    // figure changes nothing. Answers the held figure (null when none). The code sets of this system need no
    // text conversion, so convert changes nothing.
    KpatDimension* SetFigure(const KgeoFigure& figure, bool convert);
    KpatDimension* Figure() const;
    KlayDimBase* FigureObject() const { return m_figure; }
    // The list unlink on the group's ring: the dimension, or null after pushing 9011; a dimension without a
    // loadable group is answered unchanged.
    KlayDimension* UnlinkFromGroup();
    // Marks modified; no group, previous and next the dimension itself.
    void ResetGroupLinks();
    KlayGrpDimension* Group() const;
    KlayListLinks& Links() { return m_links; }
    static const KlayListKind& GroupKind();

    std::uint16_t value = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;

private:
    // An operation on the figure after marking modified; 1 without a figure.
    template <class Op>
    int OnFigure(Op op);
    void DeleteFigure();

    KlayListLinks m_links;
    KlayDimBase* m_figure = nullptr;
};
