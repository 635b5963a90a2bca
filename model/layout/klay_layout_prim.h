// KlayLayoutPrim: the base of every shape placed on a board, footprint or panel (lines, texts, surfaces,
// holes, pads, padstack placements, ...). A primitive is a persistent layout object and, through a second
// base, a figure of the geometry or pattern library (klay_figure_prim.h): the figure operations act on the
// primitive's own geometry and, entered through either interface, mark it modified. It belongs to two
// circular lists (klay_list_links.h): the list of its layout (KlayLayout) and the list of its primitive
// owner (KlayPrimOwner, a layer).
//
// Stored after the object header (big-endian):
//
//   offset  size  field
//   0       2     flags (bit 4 read by surfaces; bits 6 and 7 carried into duplicates)
//   2       1     layer
//   3       1     attribute 1      4  2  attribute 2      6  1  attribute 3      7  1  attribute 4
//   8       12    layout owner, layout previous, layout next (object ids, -1 for none)
//   20      12    owner, owner previous, owner next
//   32      var   property list (klay_prop_list.h)
//
// The concrete class then stores its figure record and its own fields. Primitive kinds (PrimKind) are
// listed in KlayPrimKind. A new primitive is made through a layout's factory (klay_layout.h), which appends
// it to the layout and to a primitive owner.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"
#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_prop_list.h"

#include <cstdint>

class KgeoAffine;
class KgeoFigure;
class KlayLayout;
class KlayPrimOwner;

enum KlayPrimKind : int {
    KlayPrimText = 1, KlayPrimArea, KlayPrimLine, KlayPrimSurface, KlayPrimSymbol, KlayPrimHole, KlayPrimSqHole,
    KlayPrimObHole, KlayPrimNounRefer, KlayPrimFootPad, KlayPrimPadRefer, KlayPrimPadInst, KlayPrimFootPadstkPos,
    KlayPrimPadstkRefer, KlayPrimPadstkInst, KlayPrimNull, KlayPrimBoardAssy, KlayPrimInformation, KlayPrimMessage,
    KlayPrimGrpDimension, KlayPrimDimension, KlayPrimDimLeader, KlayPrimBasePoint, KlayPrimCircle, KlayPrimDonut,
    KlayPrimRdLand, KlayPrimSqLand, KlayPrimMeshPlane, KlayPrimHiePort, KlayPrimRuleArea, KlayPrimJunction,
};

class KlayLayoutPrim : public KlayObject {
public:
    enum : std::uint16_t { FlagBit4 = 0x10, FlagBit6 = 0x40, FlagBit7 = 0x80 };

    // A new primitive: no links, flags, layer and attributes 0, an empty property list it owns.
    KlayLayoutPrim();
    explicit KlayLayoutPrim(PkArchive& archive);
    ~KlayLayoutPrim() override;

    std::int32_t GetClassId() const override { return KlayClassLayoutPrim; }
    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayPropList* GetPropList() override { return &m_props; }
    KlayPropList* GetMutablePropList() override { return &m_props; }

    // Virtual operations added after those of KlayObject, in this order. The figure operations carry the
    // figure interface's signatures, so one override in a concrete class serves both interfaces.
    virtual int PrimKind() const = 0;
    virtual int Move(const KgeoPoint& offset) = 0;
    virtual int MoveTo(const KgeoPoint& point) = 0;
    virtual int Rotate(double angle, const KgeoPoint& centre) = 0;
    virtual int MirrorPoint(const KgeoPoint& point) = 0;
    virtual int MirrorX(const KgeoPoint& point) = 0;
    virtual int MirrorY(const KgeoPoint& point) = 0;
    virtual int MirrorLine(const KgeoPoint& a, const KgeoPoint& b) = 0;
    virtual void Transform(const KgeoAffine& affine) = 0;
    virtual KgeoPoint* ReferencePoint(KgeoPoint* out) const = 0;
    virtual const KgeoFigure* GetFigure() const = 0;
    virtual KgeoFigure* GetMutableFigure() = 0;
    virtual KgeoFigure* EditFigure() = 0;
    virtual const KgeoFigure* TestFigure() const = 0;
    virtual const KgeoFigure* PlainFigure() const = 0;
    virtual KgeoBoxRep* BoundingBox(KgeoBoxRep* out) const = 0;
    // Degrees, kept in [0, 360) by the classes that store an angle.
    virtual void SetAngle(double) {}
    virtual double GetAngle() const { return 0.0; }
    virtual void SetLinkedObject(const PkObject*) {}
    virtual PkObject* GetLinkedObject() const { return nullptr; }
    // The entry of the linked object, without loading it; null in the classes without one.
    virtual PkRodEntry* GetLinkedEntry() const { return nullptr; }
    // A transient word beside the linked object, never stored.
    virtual void SetLinkWord(std::int32_t) {}
    virtual std::int32_t GetLinkWord() const { return 0; }
    // A copy made by the target layout's factory and appended to the owner; null when none was made.
    virtual KlayLayoutPrim* CopyTo(KlayLayout* layout, KlayPrimOwner* owner) = 0;
    // Marks modified; flags, layer, the four attributes and the properties of the other primitive (and, in
    // the classes, their own fields); 1.
    virtual int CopyAttributes(KlayLayoutPrim* source);
    // A new figure (owned by the caller) copied from the primitive's figure; null in the base.
    virtual KgeoFigure* CreateFigureCopy() { return nullptr; }
    virtual int IsPadPlacement() const { return 0; }
    virtual int TestFlagBit4() const { return 0; }
    virtual int IsHole() const { return 0; }
    // 1 when the figure contains the primitive's test figure (0 without one); `optional` widens a padstack
    // placement's test to its optional pads.
    virtual int IsInside(const KgeoFigure& figure, int optional = 0) const;
    virtual int OptionBit4() const { return 0; }
    virtual int OptionBit5() const { return 0; }
    virtual int OptionBit6() const { return 0; }
    virtual std::int32_t GetTestPadId() const { return 0; }
    virtual std::int32_t GetProbeId() const { return 0; }
    // The reference point (pad placements add their stored attach offset turned by their angle).
    virtual int GetAttachPoint(KgeoPoint* out) const;
    virtual int SetAttachPoint(const KgeoPoint&) { return 1; }
    virtual int GetLayerFor(int kind, std::int16_t key, std::int16_t* out) const;
    virtual int GetLayer(std::int16_t* out) const;
    // Allowed for a primitive on layer 30 or below of kind 1, 3 to 12 or 24 to 28; else 20004 and 0.
    virtual int SetLayer(std::int32_t layer);
    // Marks modified and unlinks the primitive from its layout and from its owner.
    virtual int Detach();
    // A noun reference to the primitive in the layout; 0 for the classes that cannot be referred.
    virtual KlayLayoutPrim* CreateNounReferIn(KlayLayout*) { return nullptr; }

    void SetFlagBit6(bool on);
    void SetFlagBit7(bool on);
    void SetFlags(std::uint16_t flags) { SetModified(); m_flags = flags; }
    std::uint16_t Flags() const { return m_flags; }
    std::uint8_t Layer() const { return m_layer; }
    // The four attribute fields, set together (kept, not read here).
    void SetAttributes(std::uint8_t a1, std::uint16_t a2, std::uint8_t a3, std::uint8_t a4);
    // Attribute 2, the 16-bit field the viewer reads as the primitive's pen number. (A primitive reaches its
    // net through its linked object, GetLinkedObject, in the classes that have one.)
    std::uint16_t Attribute2() const { return m_attribute2; }

    PkObject* UnlinkFromLayout();
    PkObject* UnlinkFromOwner();
    // Marks modified; no owner, owner previous and next the primitive itself.
    void ResetOwnerLinks();
    int OwnerStateFlag1() const;
    // Mark modified and answer the primitive owner that receives a noun reference to this primitive: the
    // one the primitive's own owner names, and for holes the one the technology names.
    KlayPrimOwner* DuplicateTargetOfOwner();
    KlayPrimOwner* DuplicateTargetOfHoles();
    KlayLayout* Layout() const;
    KlayPrimOwner* Owner() const;
    KlayListLinks& LayoutLinks() { return m_layoutLinks; }
    KlayListLinks& OwnerLinks() { return m_ownerLinks; }

    // The list kinds of primitives in their layout and in their primitive owner.
    static const KlayListKind& LayoutList();
    static const KlayListKind& OwnerList();

protected:
    static constexpr std::size_t kFixedBytes = 32;   // flags to the six references

    // The angle of a placement kept in [0, 360): the floating remainder of a division by 360, plus 360
    // when negative.
    static float ReduceAngle(double degrees);
    // True while the database reading the archive re-reads loaded objects in place (a data-server refresh):
    // transient fields keep their values then.
    static bool IsRefreshing(PkArchive& archive);

private:
    std::uint16_t m_flags = 0;
    std::uint8_t m_layer = 0;
    std::uint8_t m_attribute1 = 0;
    std::uint16_t m_attribute2 = 0;
    std::uint8_t m_attribute3 = 0;
    std::uint8_t m_attribute4 = 0;
    KlayListLinks m_layoutLinks;
    KlayListLinks m_ownerLinks;
    KlayPropList m_props;
};
