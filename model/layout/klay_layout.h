// KlayLayout (class 12012): the owner of a circular list of primitives (klay_list_links.h): a board, a
// component, a toeprint or heelprint of a footprint. Its factories make new primitives in its database,
// append them to its list and to a primitive owner (a layer). Stored after the object header (big-endian):
//
//   reference to the last primitive (the anchor, -1 for an empty list); i32 count
//
// Deleting a layout unlinks every primitive from it and from its owner and deletes it. Subclasses answer
// their kind (LayoutKind: toeprint 202, heelprint 203, board 204, component 205, component terminal 206,
// component group 207, plain layout 208) and, for components, their placement.
#pragma once

#include "foundation/kgeo_point.h"
#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_prim_owner.h"

#include <utility>

class KgeoBox;
class KgeoCircle;
class KgeoDonut;
class KgeoDot;
class KgeoRectangle;
class KgeoVectorText;
class KlayArea;
class KlayBasePoint;
class KlayDimLeader;
class KlayDimension;
class KlayGrpDimension;
class KlayInformation;
class KlayMessage;
class KlayNounRefer;
class KlayCircle;
class KlayDonut;
class KlayFootPad;
class KlayFootPadstkPos;
class KlayHiePort;
class KlayHole;
class KlayJunction;
class KlayLine;
class KlayObHole;
class KlayPadInst;
class KlayPadRefer;
class KlayPadTemp;
class KlayPadstk;
class KlayPadstkInst;
class KlayPadstkRefer;
class KlaySLine;
class KlaySymbol;
class KlayText;
class KlayMeshPlane;
class KlayRdLand;
class KlayRuleArea;
class KlaySqHole;
class KlaySqLand;
class KlaySurface;
class KpatDimLeaderText;
class KpatMeshPlane;
class KpatPolyline;
class KpatSquareHole;
class KpatSurface;
class KpatThrmRndLand;
class KpatThrmSqrLand;

class KlayLayout : public KlayObject {
    PK_PERSISTENT_CLASS(KlayLayout, KlayClassLayout)

public:
    static constexpr std::int32_t kPlainKind = 208;

    KlayLayout() = default;
    explicit KlayLayout(PkArchive& archive);
    ~KlayLayout() override;

    void Write(PkArchive& archive) override;

    // Virtual operations added after those of KlayObject, in this order.
    // Hands every primitive and then the layout back to its database (drops them from memory).
    virtual void Purge();
    virtual std::int32_t LayoutKind() const { return kPlainKind; }
    virtual double GetAngle() const { return 0.0; }
    virtual const KgeoPoint& GetOrigin() const;
    virtual int StateFlag1() const { return 1; }
    virtual int StateFlag2() const { return 1; }
    // Marks modified and unlinks every primitive from its owner.
    virtual void DetachAllFromOwners();

    // Appends a primitive (detached first); false when the list refuses it.
    bool Append(KlayLayoutPrim* primitive);
    KlayLayoutPrim* First() const;
    std::int32_t Count() const { return m_head.count; }
    KlayListHead& Head() { return m_head; }

    // The factory of every primitive class: marks the layout modified, makes the primitive in the layout's
    // database from the arguments, appends it to this layout and to the owner (when one is given). Null when
    // the database has no room.
    template <class Prim, class... Args>
    Prim* Add(KlayPrimOwner* owner, Args&&... args);

    // The named factories. Texts and symbols given with convert set are made from a copy in Shift-JIS when
    // the process code set is EUC; lines are made from a copy whose records are shrunk to those in use.
    KlayText* AddText(KlayPrimOwner* owner, const KgeoVectorText& text, bool convert);
    KlaySymbol* AddSymbol(KlayPrimOwner* owner, const KgeoVectorText& text, bool convert);
    KlayLine* AddLine(KlayPrimOwner* owner, const KpatPolyline& polyline);
    KlaySLine* AddSLine(KlayPrimOwner* owner, const KpatPolyline& polyline, const char* text);
    KlayHole* AddHole(KlayPrimOwner* owner, const KgeoCircle& circle);
    KlayObHole* AddObHole(KlayPrimOwner* owner, const KgeoRectangle& rectangle);
    KlayCircle* AddCircle(KlayPrimOwner* owner, const KgeoCircle& circle);
    KlayHiePort* AddHiePort(KlayPrimOwner* owner, const KgeoCircle& circle);
    KlayJunction* AddJunction(KlayPrimOwner* owner, const KgeoCircle& circle);
    KlayDonut* AddDonut(KlayPrimOwner* owner, const KgeoDonut& donut);
    KlayFootPad* AddFootPad(KlayPrimOwner* owner, const char* padName, const KgeoPoint& point, double angle);
    KlayPadRefer* AddPadRefer(KlayPrimOwner* owner, KlayPadTemp* pad, const KgeoPoint& point, double angle);
    KlayPadRefer* AddPadReferCopy(KlayPrimOwner* owner, const KlayPadRefer& source);
    KlayPadInst* AddPadInst(KlayPrimOwner* owner, const KgeoPoint& point, double angle);
    KlayFootPadstkPos* AddFootPadstkPos(KlayPrimOwner* owner, const KgeoPoint& point, double angle);
    KlayPadstkRefer* AddPadstkRefer(KlayPrimOwner* owner, KlayPadstk* padstack, const KgeoPoint& point, double angle,
                                    std::uint16_t firstLayer, std::uint16_t lastLayer);
    KlayPadstkRefer* AddPadstkReferCopy(KlayPrimOwner* owner, const KlayPadstkRefer& source);
    KlayPadstkInst* AddPadstkInst(KlayPrimOwner* owner, const KlayPadstkInst& source);
    KlayBasePoint* AddBasePoint(KlayPrimOwner* owner, const KgeoDot& dot);
    // Surfaces and mesh planes are made from a copy whose outline and windows hold only the records in use.
    KlaySurface* AddSurface(KlayPrimOwner* owner, const KpatSurface& surface);
    KlayRuleArea* AddRuleArea(KlayPrimOwner* owner, const KpatSurface& surface);
    KlayMeshPlane* AddMeshPlane(KlayPrimOwner* owner, const KpatMeshPlane& plane);
    KlaySqHole* AddSqHole(KlayPrimOwner* owner, const KpatSquareHole& hole);
    KlayRdLand* AddRdLand(KlayPrimOwner* owner, const KpatThrmRndLand& land);
    KlaySqLand* AddSqLand(KlayPrimOwner* owner, const KpatThrmSqrLand& land);
    // The factories of areas, markers, dimensions and noun references (klay_layout_mark_factories.cpp). A
    // leader text given with convert is made from a copy in Shift-JIS when the process code set is EUC; a
    // dimension is made without a figure and then given a copy of the figure (a pattern dimension); a noun
    // reference takes the layer of the primitive it refers to when that layer is 30 or below.
    KlayArea* AddArea(KlayPrimOwner* owner, const KpatSurface& surface);
    KlayInformation* AddInformation(KlayPrimOwner* owner, const KgeoBox& box);
    KlayMessage* AddMessage(KlayPrimOwner* owner, const KgeoDot& dot);
    KlayDimLeader* AddDimLeader(KlayPrimOwner* owner, const KpatDimLeaderText& text, bool convert);
    KlayGrpDimension* AddGrpDimension(KlayPrimOwner* owner);
    KlayDimension* AddDimension(KlayPrimOwner* owner, const KgeoFigure* figure, bool convert);
    KlayNounRefer* AddNounRefer(KlayPrimOwner* owner, const KlayLayoutPrim* referred);

protected:
    // For the load constructors of subclasses that fail after this part was read: the base destructor then
    // finds an empty list and deletes nothing (the primitives belong to the database, not to the failed
    // copy being thrown away).
    void ForgetList() { m_head = KlayListHead(); }

private:
    KlayListHead m_head;
};

// Iteration over a layout's primitives, first to last; the current primitive may be unlinked and deleted
// after Next has moved past it.
class KlayLayoutIter : public KlayListIter {
public:
    explicit KlayLayoutIter(KlayLayout* layout) : KlayListIter(layout, KlayLayoutPrim::LayoutList()) {}
    KlayLayoutPrim* First();
    KlayLayoutPrim* Next();
};

template <class Prim, class... Args>
Prim* KlayLayout::Add(KlayPrimOwner* owner, Args&&... args)
{
    SetModified();
    Prim* primitive = new (GetDatabase()) Prim(std::forward<Args>(args)...);
    if (!primitive)
        return nullptr;
    Append(primitive);
    if (owner)
        owner->Append(primitive);
    return primitive;
}
