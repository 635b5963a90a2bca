// Noun references: see klay_noun_refer.h.
#include "model/layout/klay_noun_refer.h"

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_figure.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_figure_tests.h"
#include "objectdb/pk_archive.h"

#include <memory>

namespace {

// Answers position, box and containment for a primitive that stands in for another. Each answer
// starts from the referred primitive's own geometry, turns it about (0, 0) by the layout's angle,
// then moves it by the layout's origin; swapping the two steps would turn the origin as well. The
// placement is asked for anew on each call, so a changed layout shows at once.
constexpr double kPi = 3.141592653589793;

}  // namespace

KlayNounRefer::KlayNounRefer(const KlayLayoutPrim* referred) : m_linkWord(0)
{
    m_referred.Assign(referred);
}

KlayNounRefer::KlayNounRefer(PkArchive& archive) : KlayFigurelessPrim(archive)
{
    KrulReadRef(archive, m_referred);
    KrulReadRef(archive, m_linked);
    // Outside a refresh the word holds no earlier value and must be set here; clearing it in every
    // case would lose the value a refresh keeps.
    if (!IsRefreshing(archive))
        m_linkWord = 0;
}

void KlayNounRefer::Write(PkArchive& archive)
{
    KlayLayoutPrim::Write(archive);
    KlayWriteRef(archive, m_referred);
    KlayWriteRef(archive, m_linked);
}

KlayLayoutPrim* KlayNounRefer::Referred() const
{
    KlayLayoutPrim* referred = KlayExpectClass<KlayLayoutPrim>(m_referred.Get(), this);
    // Noun references are never referred to: one that names another is damaged data, and a ring of them
    // would answer its position without end.
    if (dynamic_cast<KlayNounRefer*>(referred))
        KlayDataFault(this);
    return referred;
}

KgeoPoint KlayNounRefer::PlacementOrigin() const
{
    const KlayLayout* layout = Layout();
    return layout ? layout->GetOrigin() : KgeoPoint{0, 0};
}

double KlayNounRefer::PlacementRadians() const
{
    const KlayLayout* layout = Layout();
    // Turns degrees into radians, 90 giving about 1.5708. The angle passes through float first, so
    // every rotation here uses the same single precision value.
    return layout ? static_cast<float>(layout->GetAngle()) * kPi / 180.0 : 0.0;
}

KgeoPoint* KlayNounRefer::ReferencePoint(KgeoPoint* out) const
{
    *out = {0, 0};
    const KlayLayoutPrim* referred = Referred();
    if (!referred)
        return out;
    referred->ReferencePoint(out);
    KgeoRotatePoints(out, 1, PlacementRadians(), {0, 0});
    *out += PlacementOrigin();
    return out;
}

KgeoBoxRep* KlayNounRefer::BoundingBox(KgeoBoxRep* out) const
{
    const KlayLayoutPrim* referred = Referred();
    if (!referred) {
        *out = KgeoBoxRep();
        return out;
    }
    referred->BoundingBox(out);
    // In an empty box x1 is a marker, not a coordinate, and turning or moving it would make the
    // box look filled.
    if (out->x1 == KgeoNoDistance)
        return out;
    // The upright box around the turned box can be larger than the figure needs: at 45 degrees a
    // 10 by 10 box becomes about 14 by 14.
    KgeoBox box = KgeoBox(*out).RotatedBoundingBox(PlacementRadians(), {0, 0});
    box.Move(PlacementOrigin());
    return box.BoundingBox(out);
}

void KlayNounRefer::SetLinkedObject(const PkObject* object)
{
    SetModified();
    m_linked.Assign(object);
}

KlayLayoutPrim* KlayNounRefer::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayLayoutPrim* copy = layout->AddNounRefer(owner, Referred());
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayNounRefer::CopyAttributes(KlayLayoutPrim* source)
{
    SetModified();
    return KlayLayoutPrim::CopyAttributes(source);
}

int KlayNounRefer::IsInside(const KgeoFigure& figure, int) const
{
    KlayLayoutPrim* referred = Referred();
    if (!referred)
        return 0;
    // The turn and move are done on an owned copy, so the referred primitive stays where it is.
    const std::unique_ptr<KgeoFigure> copy(referred->CreateFigureCopy());
    if (!copy)
        return 0;
    if (const double radians = PlacementRadians(); radians != 0.0)
        copy->Rotate(radians, {0, 0});
    copy->Move(PlacementOrigin());
    return KlayFigureContains(figure, *copy);
}

int KlayNounRefer::GetAttachPoint(KgeoPoint* out) const
{
    ReferencePoint(out);
    auto* self = const_cast<KlayNounRefer*>(this);
    int both = 0;
    KgeoPoint offset = self->GetPropPair(&both);
    if (!both)
        return 1;
    // The offset is a difference between points, so it is turned but not moved; the reference
    // point already includes the origin.
    if (const double radians = PlacementRadians(); radians != 0.0)
        offset.RotateAbout(radians, {0, 0});
    *out += offset;
    return 1;
}

int KlayNounRefer::SetAttachPoint(const KgeoPoint& point)
{
    SetModified();
    KgeoPoint reference;
    ReferencePoint(&reference);
    KgeoPoint offset{point.x - reference.x, point.y - reference.y};
    // The inverse of the turn in GetAttachPoint. With an angle of 180, reference (100, 50) and
    // point (110, 50), the difference (10, 0) is stored as (-10, 0) and later turned back to give
    // (110, 50).
    if (const double radians = PlacementRadians(); radians != 0.0)
        offset.RotateAbout(-radians, {0, 0});
    return SetPropPair(offset) ? 0 : 1;
}

int KlayNounRefer::Detach()
{
    SetModified();
    return KlayLayoutPrim::Detach();
}

KlayLayoutPrim* KlayCreateNounReferTo(KlayLayoutPrim& primitive, KlayLayout* target)
{
    primitive.SetModified();
    return target->AddNounRefer(primitive.DuplicateTargetOfOwner(), &primitive);
}
