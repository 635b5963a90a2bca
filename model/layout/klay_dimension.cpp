// Dimensions: see klay_dimension.h.
#include "model/layout/klay_dimension.h"

#include "model/layout/klay_dim_figures.h"
#include "model/layout/klay_dim_records.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_grp_dimension.h"
#include "model/layout/klay_noun_refer.h"
#include "objectdb/pk_archive.h"

namespace {

// Keeps a dimension primitive whose geometry sits in a separately held figure object, which this
// object owns and deletes. Geometry changes pass through OnFigure, which marks the primitive
// modified before it touches the figure, while the queries read the figure directly. Membership in
// a group is held in the list links, and the ring descriptor here tells the shared list functions
// where the group's head and each member's links are. Leaving the group comes before leaving the
// layout or being destroyed.
const KlayListKind kGroupRing{&KlayHeadOf<KlayGrpDimension>, &KlayLinksOf<KlayDimension>};

}  // namespace

const KlayListKind& KlayDimension::GroupKind()
{
    return kGroupRing;
}

KlayDimension::KlayDimension(PkArchive& archive) : KlayLayoutPrim(archive)
{
    KpcbReadListLinks(m_links, archive);
    m_figure = KlayReadDimFigure(archive, KlayDimSlot::Dimension);
    // The destructor does not run for an object whose constructor throws, so a failed read after
    // this point has to delete the figure here.
    try {
        value = archive.ReadBe<std::uint16_t>();
        byte1 = archive.ReadBe<std::uint8_t>();
        byte2 = archive.ReadBe<std::uint8_t>();
    } catch (...) {
        DeleteFigure();
        throw;
    }
}

KlayDimension::~KlayDimension()
{
    // Group() raises when the stored owner is of the wrong class, and an exception leaving a
    // destructor would end the program. The figure is deleted after the handler, so it goes in
    // either case.
    try {
        if (Group()) {
            SetModified();
            UnlinkFromGroup();
        }
    } catch (const PkException&) {
        // A damaged group stays; the store is marked damaged and writes nothing more.
    }
    DeleteFigure();
}

void KlayDimension::DeleteFigure()
{
    delete m_figure;
    // The null lets ReleaseMembers and the destructor both come through here without deleting
    // twice.
    m_figure = nullptr;
}

void KlayDimension::Write(PkArchive& archive)
{
    KlayLayoutPrim::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KlayWriteDimFigure(m_figure, archive);
    archive.WriteBe<std::uint16_t>(value);
    archive.WriteBe<std::uint8_t>(byte1);
    archive.WriteBe<std::uint8_t>(byte2);
}

void KlayDimension::ReleaseMembers()
{
    KlayLayoutPrim::ReleaseMembers();
    DeleteFigure();
}

template <class Op>
int KlayDimension::OnFigure(Op op)
{
    // Marked before the figure is looked at, so a dimension without a figure is marked modified
    // too and answers 1.
    SetModified();
    return m_figure ? op(*m_figure->Figure()) : 1;
}

int KlayDimension::Move(const KgeoPoint& offset)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.Move(offset); });
}

int KlayDimension::MoveTo(const KgeoPoint& point)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.MoveTo(point); });
}

int KlayDimension::Rotate(double angle, const KgeoPoint& centre)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.Rotate(angle, centre); });
}

int KlayDimension::MirrorPoint(const KgeoPoint& point)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.MirrorPoint(point); });
}

int KlayDimension::MirrorX(const KgeoPoint& point)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.MirrorX(point); });
}

int KlayDimension::MirrorY(const KgeoPoint& point)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.MirrorY(point); });
}

int KlayDimension::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    return OnFigure([&](KgeoFigure& figure) { return figure.MirrorLine(a, b); });
}

void KlayDimension::Transform(const KgeoAffine& affine)
{
    // The figure's Transform is not used for a result, but OnFigure needs an int from its
    // operation, hence the constant 1.
    OnFigure([&](KgeoFigure& figure) {
        figure.Transform(affine);
        return 1;
    });
}

KgeoPoint* KlayDimension::ReferencePoint(KgeoPoint* out) const
{
    if (m_figure)
        return m_figure->Figure()->ReferencePoint(out);
    *out = {0, 0};
    return out;
}

const KgeoFigure* KlayDimension::GetFigure() const
{
    return m_figure ? m_figure->Figure() : nullptr;
}

KgeoFigure* KlayDimension::GetMutableFigure()
{
    // Marked when the pointer is handed out, since changes made through it later do not pass
    // through this class.
    SetModified();
    return m_figure ? m_figure->Figure() : nullptr;
}

KgeoFigure* KlayDimension::EditFigure()
{
    return GetMutableFigure();
}

KgeoBoxRep* KlayDimension::BoundingBox(KgeoBoxRep* out) const
{
    if (m_figure)
        return m_figure->Figure()->BoundingBox(out);
    *out = KgeoBoxRep{};
    return out;
}

KlayLayoutPrim* KlayDimension::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    if (Group())
        return nullptr;
    const KpatDimension* figure = Figure();
    KlayDimension* copy = layout->AddDimension(owner, figure, false);
    if (copy)
        copy->CopyAttributes(this);
    return copy;
}

int KlayDimension::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another primitive class passes on only the base attributes; the three fields
    // here keep their values.
    if (auto* dimension = dynamic_cast<KlayDimension*>(source)) {
        value = dimension->value;
        byte1 = dimension->byte1;
        byte2 = dimension->byte2;
    }
    return 1;
}

KgeoFigure* KlayDimension::CreateFigureCopy()
{
    const KgeoFigure* figure = GetFigure();
    return figure ? figure->Clone() : nullptr;
}

int KlayDimension::Detach()
{
    SetModified();
    SetModified();
    // The ring is left first: if that fails, the base Detach is not reached and the dimension
    // stays in its layout.
    if (!UnlinkFromGroup())
        return 0;
    return KlayLayoutPrim::Detach();
}

KlayLayoutPrim* KlayDimension::CreateNounReferIn(KlayLayout* target)
{
    return KlayCreateNounReferTo(*this, target);
}

KpatDimension* KlayDimension::SetFigure(const KgeoFigure& figure, bool)
{
    SetModified();
    // The new figure is made before the old one is deleted, so a refused kind leaves the held
    // figure in place, and the argument may be the held figure itself. It is allocated in the heap
    // this object lives in.
    if (KlayDimBase* made = KlayNewDimFigure(PkMemHeap::Of(this), figure)) {
        DeleteFigure();
        m_figure = made;
    }
    return Figure();
}

KpatDimension* KlayDimension::Figure() const
{
    // The cast answers null as well when the held figure is not a pattern dimension.
    return m_figure ? dynamic_cast<KpatDimension*>(m_figure->Figure()) : nullptr;
}

KlayDimension* KlayDimension::UnlinkFromGroup()
{
    return static_cast<KlayDimension*>(KlayListUnlink(this, kGroupRing));
}

void KlayDimension::ResetGroupLinks()
{
    KpcbResetElementLinks(this, kGroupRing);
}

KlayGrpDimension* KlayDimension::Group() const
{
    return KlayExpectClass<KlayGrpDimension>(m_links.owner.Get(), this);
}
