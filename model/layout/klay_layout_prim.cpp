// The layout primitive base: see klay_layout_prim.h.
#include "model/layout/klay_layout_prim.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_figure.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_figure_tests.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_ref_ids.h"
#include "model/layout/klay_tech_layers.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_swap.h"

#include <cmath>

namespace {

// A primitive sits in two circular lists at once, its layout's and its owner's, with a separate
// set of links for each. This function and the next pick the set for the shared list code, and
// give null for an object that is not a primitive.
KlayListLinks* LayoutLinksOf(PkObject* element)
{
    auto* prim = KlayClassCast<KlayLayoutPrim>(element);
    return prim ? &prim->LayoutLinks() : nullptr;
}

KlayListLinks* OwnerLinksOf(PkObject* element)
{
    auto* prim = KlayClassCast<KlayLayoutPrim>(element);
    return prim ? &prim->OwnerLinks() : nullptr;
}

// A list kind pairs the way to the head in the container with the way to the links in the element.
// The two must belong to the same list, or an unlink would change one list's links and the other's
// head.
const KlayListKind kLayoutList{&KlayHeadOf<KlayLayout>, &LayoutLinksOf};
const KlayListKind kOwnerList{&KlayHeadOf<KlayPrimOwner>, &OwnerLinksOf};

}  // namespace

const KlayListKind& KlayLayoutPrim::LayoutList()
{
    return kLayoutList;
}

const KlayListKind& KlayLayoutPrim::OwnerList()
{
    return kOwnerList;
}

KlayLayoutPrim::KlayLayoutPrim()
{
    m_props.SetOwner(this);
}

KlayLayoutPrim::KlayLayoutPrim(PkArchive& archive) : KlayObject(archive)
{
    // The property list learns its owner before any entries are read into it.
    m_props.SetOwner(this);
    // The fixed fields decoded where they lie when the image is in memory, else read in one piece: every
    // primitive of a board passes here.
    std::uint8_t copy[kFixedBytes];
    // Null means the bytes cannot be used where they lie; they are then read into the local
    // buffer. Either way the decoding below works from one pointer.
    const std::uint8_t* fixed = archive.ReadInPlace(kFixedBytes);
    if (fixed == nullptr) {
        archive.Read(copy, sizeof copy);
        fixed = copy;
    }
    // Offsets within the fixed part: flags 0-1, layer 2, attribute 1 at 3, attribute 2 at 4-5,
    // attributes 3 and 4 at 6 and 7, link ids from 8. Leading bytes 00 40 05 give flags 0x0040 and
    // layer 5.
    m_flags = PkReadBe16(fixed);
    m_layer = fixed[2];
    m_attribute1 = fixed[3];
    m_attribute2 = PkReadBe16(fixed + 4);
    m_attribute3 = fixed[6];
    m_attribute4 = fixed[7];
    // The order of this array is the stored order of the ids: the layout links first, then the
    // owner links, as Write puts them out.
    KlayRef* const links[] = {&m_layoutLinks.owner, &m_layoutLinks.previous, &m_layoutLinks.next,
                              &m_ownerLinks.owner,  &m_ownerLinks.previous,  &m_ownerLinks.next};
    KlaySetRefsOfStoredIds(archive, fixed + 8, links);
    // Most primitives have no properties: their list's count is read here, and only entries are read by the
    // list.
    const auto propCount = archive.ReadBe<std::uint16_t>();
    if (propCount != 0)
        m_props.ReadEntries(archive, propCount);
}

KlayLayoutPrim::~KlayLayoutPrim()
{
    m_props.Release();
}

void KlayLayoutPrim::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    // The first six fields fill the 8 bytes that the load constructor decodes by offset, so their
    // order and widths are fixed.
    archive.WriteBe<std::uint16_t>(m_flags);
    archive.WriteBe<std::uint8_t>(m_layer);
    archive.WriteBe<std::uint8_t>(m_attribute1);
    archive.WriteBe<std::uint16_t>(m_attribute2);
    archive.WriteBe<std::uint8_t>(m_attribute3);
    archive.WriteBe<std::uint8_t>(m_attribute4);
    KlayWriteListLinks(archive, m_layoutLinks);
    KlayWriteListLinks(archive, m_ownerLinks);
    // Has to begin with the 16-bit entry count, because the load constructor reads that count
    // itself.
    m_props.Write(archive);
}

void KlayLayoutPrim::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    m_props.Release();
}

// The source must not be null. List links are left out on purpose of the copy: this primitive
// stays in the lists it is in, whatever lists the source belongs to.
int KlayLayoutPrim::CopyAttributes(KlayLayoutPrim* source)
{
    SetModified();
    m_flags = source->m_flags;
    m_layer = source->m_layer;
    m_attribute1 = source->m_attribute1;
    m_attribute2 = source->m_attribute2;
    m_attribute3 = source->m_attribute3;
    m_attribute4 = source->m_attribute4;
    CopyProps(source);
    return 1;
}

int KlayLayoutPrim::IsInside(const KgeoFigure& figure, int) const
{
    const KgeoFigure* own = TestFigure();
    // Asks whether the given figure contains this primitive's own, not the reverse. A primitive
    // without a test figure counts as outside.
    return own ? KlayFigureContains(figure, *own) : 0;
}

int KlayLayoutPrim::GetAttachPoint(KgeoPoint* out) const
{
    ReferencePoint(out);
    return 1;
}

// The base answer ignores the first two arguments and gives the primitive's one layer.
int KlayLayoutPrim::GetLayerFor(int, std::int16_t, std::int16_t* out) const
{
    *out = m_layer;
    return 1;
}

int KlayLayoutPrim::GetLayer(std::int16_t* out) const
{
    *out = m_layer;
    return 1;
}

int KlayLayoutPrim::SetLayer(std::int32_t layer)
{
    const int kind = PrimKind();
    // Text and two ranges of kinds take a layer. The ranges rest on the numeric order of the kind
    // constants, so a kind added between their ends is accepted without a change here.
    const bool kindTakesLayer = kind == KlayPrimText || (kind >= KlayPrimLine && kind <= KlayPrimPadInst) ||
                                (kind >= KlayPrimCircle && kind <= KlayPrimMeshPlane);
    if (m_layer > 30 || !kindTakesLayer)
        return KReportError(KlayMsgBadArgument);
    m_layer = static_cast<std::uint8_t>(layer);
    SetModified();
    return 1;
}

int KlayLayoutPrim::Detach()
{
    SetModified();
    // The two lists are independent, so leaving the layout does not take the primitive from its
    // owner; that needs its own unlink. The result is 1 whatever the unlinks return.
    UnlinkFromLayout();
    SetModified();
    UnlinkFromOwner();
    return 1;
}

void KlayLayoutPrim::SetFlagBit6(bool on)
{
    SetModified();
    m_flags = on ? (m_flags | FlagBit6) : (m_flags & ~FlagBit6);
}

void KlayLayoutPrim::SetFlagBit7(bool on)
{
    SetModified();
    m_flags = on ? (m_flags | FlagBit7) : (m_flags & ~FlagBit7);
}

void KlayLayoutPrim::SetAttributes(std::uint8_t a1, std::uint16_t a2, std::uint8_t a3, std::uint8_t a4)
{
    SetModified();
    m_attribute1 = a1;
    m_attribute2 = a2;
    m_attribute3 = a3;
    m_attribute4 = a4;
}

PkObject* KlayLayoutPrim::UnlinkFromLayout()
{
    return KlayListUnlink(this, kLayoutList);
}

PkObject* KlayLayoutPrim::UnlinkFromOwner()
{
    return KlayListUnlink(this, kOwnerList);
}

void KlayLayoutPrim::ResetOwnerLinks()
{
    KpcbResetElementLinks(this, kOwnerList);
}

int KlayLayoutPrim::OwnerStateFlag1() const
{
    const KlayLayout* layout = Layout();
    // Without a layout the answer is 0, whereas a plain layout answers 1.
    return layout ? layout->StateFlag1() : 0;
}

KlayPrimOwner* KlayLayoutPrim::DuplicateTargetOfOwner()
{
    // Marked modified even when there is no owner and null is returned.
    SetModified();
    const KlayPrimOwner* owner = Owner();
    return owner ? owner->DuplicateTarget() : nullptr;
}

KlayPrimOwner* KlayLayoutPrim::DuplicateTargetOfHoles()
{
    SetModified();
    return KlayHoleDuplicateTarget(this);
}

KlayLayout* KlayLayoutPrim::Layout() const
{
    // Null when the link does not lead to a layout, so callers have to test the result.
    return KlayClassCast<KlayLayout>(m_layoutLinks.owner.Get());
}

KlayPrimOwner* KlayLayoutPrim::Owner() const
{
    return KlayClassCast<KlayPrimOwner>(m_ownerLinks.owner.Get());
}

float KlayLayoutPrim::ReduceAngle(double degrees)
{
    // Every pad drawn asks for its placement's angle, which is nearly always in range already; the
    // remainder of such an angle is the angle itself, so the division is left out for it.
    if (degrees >= 0.0 && degrees < 360.0)
        return static_cast<float>(degrees);
    // The remainder keeps the sign of the angle, so a negative one needs a full turn added: -90
    // stays -90 and becomes 270, 725 becomes 5, and 360 becomes 0.
    double reduced = std::fmod(degrees, 360.0);
    if (reduced < 0)
        reduced += 360.0;
    return static_cast<float>(reduced);
}

bool KlayLayoutPrim::IsRefreshing(PkArchive& archive)
{
    const PkDatabase* database = archive.Database();
    // An archive without a database counts as not refreshing.
    return database && database->IsRefreshing();
}
