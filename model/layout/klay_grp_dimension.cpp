// Dimension groups: see klay_grp_dimension.h.
#include "model/layout/klay_grp_dimension.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_figure_tests.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_noun_refer.h"
#include "objectdb/pk_archive.h"
#include "pattern/kpat_dimension.h"

// Turns a call on a dimension group into the same call on its members, which hang in a ring
// reached through m_head. Transforms, queries and copying go through OnMembers, which walks the
// ring with KlayGrpDimensionIter and stops at the first member that answers 0. The destructor and
// Detach walk by hand instead, because they unlink members on the way. The archive constructor and
// Write handle the base part, the list head and value in the same order, so a change to one needs
// the same change in the other.
KlayGrpDimension::KlayGrpDimension(PkArchive& archive) : KlayLayoutPrim(archive)
{
    KpcbReadListHead(m_head, archive);
    value = archive.ReadBe<std::int32_t>();
}

KlayGrpDimension::~KlayGrpDimension()
{
    // An exception that left the destructor would end the program, so one raised while members are
    // loaded or unlinked stops here.
    try {
        KlayGrpDimensionIter it(this);
        for (KlayDimension* member = it.First(); member;) {
            // Fetched before the unlink, because the iterator steps on through the ring links of
            // the current member.
            KlayDimension* next = it.Next();
            SetModified();
            if (member->Group() == this)
                member->UnlinkFromGroup();
            else
                KReportError(KlayMsgNotManaged);
            member = next;
        }
    } catch (const PkException&) {
        // A damaged ring stays; the store is marked damaged and writes nothing more.
    }
}

void KlayGrpDimension::Write(PkArchive& archive)
{
    KlayLayoutPrim::Write(archive);
    KlayWriteListHead(archive, m_head);
    archive.WriteBe<std::int32_t>(value);
}

// Answers 1 for an empty ring. Next runs after op, so op must not take the member out of the ring.
// The const_cast is there because the iterator wants a mutable group, while const queries such as
// BoundingBox also walk through here.
template <class Op>
int KlayGrpDimension::OnMembers(Op op) const
{
    KlayGrpDimensionIter it(const_cast<KlayGrpDimension*>(this));
    for (KlayDimension* member = it.First(); member; member = it.Next())
        if (!op(*member))
            return 0;
    return 1;
}

// Marks the group before the walk, so it counts as modified even when a member refuses. Members
// moved before the refusal stay moved; nothing is rolled back. The other int transforms below work
// the same way.
int KlayGrpDimension::Move(const KgeoPoint& offset)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.Move(offset); });
}

int KlayGrpDimension::MoveTo(const KgeoPoint& point)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.MoveTo(point); });
}

int KlayGrpDimension::Rotate(double angle, const KgeoPoint& centre)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.Rotate(angle, centre); });
}

int KlayGrpDimension::MirrorPoint(const KgeoPoint& point)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.MirrorPoint(point); });
}

int KlayGrpDimension::MirrorX(const KgeoPoint& point)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.MirrorX(point); });
}

int KlayGrpDimension::MirrorY(const KgeoPoint& point)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.MirrorY(point); });
}

int KlayGrpDimension::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    SetModified();
    return OnMembers([&](KlayDimension& member) { return member.MirrorLine(a, b); });
}

void KlayGrpDimension::Transform(const KgeoAffine& affine)
{
    OnMembers([&](KlayDimension& member) {
        member.Transform(affine);
        // A constant 1 keeps the walk going, so the transform reaches the whole ring.
        return 1;
    });
}

// The result depends on ring order and is not the mean: x values 0, 10, 20 give 0, then (10 + 0) /
// 2 = 5, then (20 + 5) / 2 = 12. The sums are 64-bit because two large 32-bit coordinates could
// overflow.
KgeoPoint* KlayGrpDimension::ReferencePoint(KgeoPoint* out) const
{
    *out = {0, 0};
    bool first = true;
    OnMembers([&](KlayDimension& member) {
        KgeoPoint point;
        member.ReferencePoint(&point);
        if (first)
            *out = point;
        else
            *out = {static_cast<std::int32_t>((std::int64_t{point.x} + out->x) / 2),
                    static_cast<std::int32_t>((std::int64_t{point.y} + out->y) / 2)};
        first = false;
        return 1;
    });
    return out;
}

KgeoBoxRep* KlayGrpDimension::BoundingBox(KgeoBoxRep* out) const
{
    *out = KgeoBoxRep{};
    // The first box replaces the zero box instead of joining it; otherwise the origin would be
    // pulled into the union.
    bool first = true;
    OnMembers([&](KlayDimension& member) {
        KgeoBoxRep box;
        member.BoundingBox(&box);
        if (first)
            *out = box;
        else
            out->Include(box);
        first = false;
        return 1;
    });
    return out;
}

KgeoFigure* KlayGrpDimension::GetMutableFigure()
{
    SetModified();
    return nullptr;
}

KgeoFigure* KlayGrpDimension::EditFigure()
{
    SetModified();
    return nullptr;
}

// Builds the copy through the layout, then walks this group and appends a new dimension for each
// member. A member for which AddDimension answers null is skipped, so the copy can hold fewer
// members than the source.
KlayLayoutPrim* KlayGrpDimension::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayGrpDimension* copy = layout->AddGrpDimension(owner);
    if (!copy)
        return nullptr;
    copy->SetModified();
    copy->value = value;
    OnMembers([&](KlayDimension& member) {
        if (KlayDimension* made = layout->AddDimension(owner, member.Figure(), false)) {
            made->value = member.value;
            copy->Append(made);
            made->CopyAttributes(&member);
        }
        return 1;
    });
    // The qualified call runs just the base version; value was already copied above.
    copy->KlayLayoutPrim::CopyAttributes(this);
    return copy;
}

int KlayGrpDimension::CopyAttributes(KlayLayoutPrim* source)
{
    KlayLayoutPrim::CopyAttributes(source);
    // A source of another class passes on its base attributes alone and leaves value as it was;
    // the answer is still 1.
    if (auto* group = dynamic_cast<KlayGrpDimension*>(source))
        value = group->value;
    return 1;
}

KgeoFigure* KlayGrpDimension::CreateFigureCopy()
{
    SetModified();
    return nullptr;
}

// An empty group answers 1, as no member fails the test. A member without a figure makes the
// answer 0.
int KlayGrpDimension::IsInside(const KgeoFigure& figure, int) const
{
    return OnMembers([&](KlayDimension& member) {
        const KgeoFigure* own = member.GetFigure();
        return own && KlayFigureContains(figure, *own);
    });
}

// Unlike OnMembers, this goes on after a failed unlink, so one bad member does not keep the rest
// in the group; the failure shows only in the result.
int KlayGrpDimension::Detach()
{
    int result = 1;
    KlayGrpDimensionIter it(this);
    for (KlayDimension* member = it.First(); member;) {
        KlayDimension* next = it.Next();
        member->SetModified();
        if (!member->UnlinkFromGroup())
            result = 0;
        member = next;
    }
    return result;
}

KlayLayoutPrim* KlayGrpDimension::CreateNounReferIn(KlayLayout* target)
{
    return KlayCreateNounReferTo(*this, target);
}

KlayDimension* KlayGrpDimension::Append(KlayDimension* dimension)
{
    return KlayListAppend(this, dimension, KlayDimension::GroupKind()) ? dimension : nullptr;
}

KlayDimension* KlayGrpDimension::First() const
{
    auto* self = const_cast<KlayGrpDimension*>(this);
    return KlayExpectClass<KlayDimension>(KlayListFirst(self, KlayDimension::GroupKind()), this);
}

KlayGrpDimensionIter::KlayGrpDimensionIter(KlayGrpDimension* group) : KlayListIter(group, KlayDimension::GroupKind()) {}

KlayDimension* KlayGrpDimensionIter::First()
{
    return KlayExpectClass<KlayDimension>(KlayListIter::First(), Current());
}

KlayDimension* KlayGrpDimensionIter::Next()
{
    // Saved before the step, because KlayListIter::Next changes the current object and the class
    // check is given the one the step started from.
    PkObject* from = Current();
    return KlayExpectClass<KlayDimension>(KlayListIter::Next(), from);
}
