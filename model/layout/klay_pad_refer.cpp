// Pad references and pad instances: see klay_pad_refer.h.
#include "model/layout/klay_pad_refer.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_pad_temp.h"
#include "objectdb/pk_archive.h"

// Places pads on the board in two ways. A pad reference keeps a position, an angle and a reference
// to its template, and derives shapes and box from the template at each request. A pad instance
// keeps placed shapes of its own, so its transforms run first on the reference part and then on
// the shapes; leaving out either would let the two drift apart.
KlayPadRefer::KlayPadRefer(KlayPadTemp* pad, const KgeoPoint& point, double angle) : KlayPlacementPrim(KgeoDot(point))
{
    m_pad.Assign(pad);
    m_angle = static_cast<float>(angle);
}

KlayPadRefer::KlayPadRefer(const KlayPadRefer& source) : KlayPlacementPrim(KgeoDot(source.position))
{
    m_pad = source.m_pad;
    m_angle = source.m_angle;
}

KlayPadRefer::KlayPadRefer(PkArchive& archive) : KlayPlacementPrim(archive)
{
    KrulReadRef(archive, m_pad);
    m_angle = archive.ReadBe<float>();
}

void KlayPadRefer::Write(PkArchive& archive)
{
    KlayPlacementPrim::Write(archive);
    KlayWriteRef(archive, m_pad);
    archive.WriteBe<float>(m_angle);
}

KlayPadTemp* KlayPadRefer::Pad() const
{
    return KlayExpectClass<KlayPadTemp>(m_pad.Get(), this);
}

void KlayPadRefer::SetAngle(double degrees)
{
    SetModified();
    // Unlike the constructors, this stores the reduced angle.
    m_angle = ReduceAngle(degrees);
}

double KlayPadRefer::GetAngle() const
{
    return ReduceAngle(m_angle);
}

int KlayPadRefer::PlaceShapes(KlayGeoList& list) const
{
    // Turning must come before moving, because the template's shapes lie around their own origin.
    // With position (100, 50) and a turn that takes (10, 0) to (0, 10), the point ends at (100,
    // 60); moving first would swing it around the board origin.
    if (const double radians = Radians(); radians != 0.0)
        list.Rotate(radians, {0, 0});
    list.Move(position);
    return 1;
}

KgeoBoxRep* KlayPadRefer::BoundingBox(KgeoBoxRep* out) const
{
    const KlayPadTemp* pad = Pad();
    KgeoBoxRep box;
    if (pad && pad->GetShapesBox(&box)) {
        *out = Place(box);
        return out;
    }
    // Without a template, or without a box from its shapes, the box is that of the position dot.
    return KgeoDot::BoundingBox(out);
}

KlayLayoutPrim* KlayPadRefer::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayPadRefer* copy = layout->AddPadReferCopy(owner, *this);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayPadRefer::GetShapes(KlayGeoList** out) const
{
    *out = nullptr;
    const KlayPadTemp* pad = Pad();
    const std::int32_t count = pad ? pad->Shapes().ItemCount() : 0;
    // No template and an empty template both give a null list with result 1, so callers must test
    // the list, not the result.
    if (count == 0)
        return 1;
    KlayGeoList* list = KlayGeoList::New(nullptr, static_cast<std::uint16_t>(count));
    if (!list)
        return 1;
    // The shapes are cloned because placing changes them, and the template is shared by its
    // references.
    KlayCloneGeoList(pad->Shapes(), *list);
    PlaceShapes(*list);
    *out = list;
    return 1;
}

int KlayPadRefer::IsInside(const KgeoFigure& figure, int) const
{
    KlayGeoList* list = nullptr;
    // This is a virtual call, so a pad instance is tested with its own shapes.
    if (!GetShapes(&list))
        return 0;
    // A pad with no shapes to test counts as inside.
    if (!list)
        return 1;
    const int inside = list->IsInside(figure);
    // The list from GetShapes belongs to the caller, which must delete it.
    KlayGeoList::Delete(list);
    return inside;
}

KlayPadInst::KlayPadInst(PkArchive& archive) : KlayPadRefer(archive)
{
    // The shape reader takes its format from this shared variable, so it must be set before the
    // shapes are read.
    KlayShapeReadVersion = archive.Version();
    m_shapes.Read(archive);
}

void KlayPadInst::Write(PkArchive& archive)
{
    KlayPadRefer::Write(archive);
    m_shapes.Write(archive);
}

void KlayPadInst::ReleaseMembers()
{
    KlayPadRefer::ReleaseMembers();
    m_shapes.DeleteAll();
}

int KlayPadInst::Move(const KgeoPoint& offset)
{
    KlayPadRefer::Move(offset);
    return m_shapes.Move(offset);
}

int KlayPadInst::MoveTo(const KgeoPoint& point)
{
    KlayPadRefer::MoveTo(point);
    return m_shapes.MoveTo(point);
}

int KlayPadInst::Rotate(double angle, const KgeoPoint& centre)
{
    KlayPadRefer::Rotate(angle, centre);
    return m_shapes.Rotate(angle, centre);
}

int KlayPadInst::MirrorPoint(const KgeoPoint& point)
{
    KlayPadRefer::MirrorPoint(point);
    return m_shapes.MirrorPoint(point);
}

int KlayPadInst::MirrorX(const KgeoPoint& point)
{
    KlayPadRefer::MirrorX(point);
    return m_shapes.MirrorX(point);
}

int KlayPadInst::MirrorY(const KgeoPoint& point)
{
    KlayPadRefer::MirrorY(point);
    return m_shapes.MirrorY(point);
}

int KlayPadInst::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    KlayPadRefer::MirrorLine(a, b);
    return m_shapes.MirrorLine(a, b);
}

void KlayPadInst::Transform(const KgeoAffine& affine)
{
    KlayPadRefer::Transform(affine);
    m_shapes.Transform(affine);
}

KgeoBoxRep* KlayPadInst::BoundingBox(KgeoBoxRep* out) const
{
    // The fallback goes straight to the dot and passes over the template's box.
    return m_shapes.BoundingBox(out) ? out : KgeoDot::BoundingBox(out);
}

KlayLayoutPrim* KlayPadInst::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    // The new instance starts without a template and gets the reference at the end; the angle is
    // passed on unreduced.
    KlayPadInst* copy = layout->AddPadInst(owner, position, StoredAngle());
    if (!copy)
        return nullptr;
    copy->SetModified();
    copy->m_shapes.Reserve(m_shapes.ItemCount());
    if (!copy->m_shapes.Copy(m_shapes)) {
        // The copy is already with its owner, so it must be detached before deletion or the owner
        // would keep a dangling pointer.
        copy->Detach();
        delete copy;
        return nullptr;
    }
    copy->CopyAttributes(this);
    copy->SetPad(PadRef());
    return copy;
}

int KlayPadInst::GetShapes(KlayGeoList** out) const
{
    *out = nullptr;
    if (m_shapes.ItemCount() == 0)
        return 1;
    // These shapes are already in board coordinates, so the clones are not placed again.
    KlayGeoList* list = KlayGeoList::New(nullptr, static_cast<std::uint16_t>(m_shapes.ItemCount()));
    if (list)
        KlayCloneGeoList(m_shapes, *list);
    *out = list;
    return 1;
}
