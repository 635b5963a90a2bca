// Footprint padstack positions: see klay_foot_padstk_pos.h.
#include "model/layout/klay_foot_padstk_pos.h"

#include "geometry/kgeo_status.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_refer.h"
#include "objectdb/pk_archive.h"

namespace {

// Holds a list of candidate padstacks at one position and settles on a single one when the
// footprint is placed. The methods read the pairs differently: the box takes in pairs with a
// number whatever their key, CopyTo goes by the key, and CreateNounReferIn needs both. Growth of
// the list passes through ResizePairs, which does not mark the object modified, while AddPair
// does. Pairs hold numbers and no pointers, so the padstack is looked up in the library at each
// use.
KlayPadstkMgr* PadstkManagerOf(const PkObject* object)
{
    KlayFootContainer* library = KlayLibraryOf(object);
    return library ? library->PadstkManager() : nullptr;
}

}  // namespace

KlayFootPadstkPos::KlayFootPadstkPos(const KgeoPoint& point, double angle) : KlayPlacementPrim(KgeoDot(point))
{
    m_pairs.Reserve(1);
    m_angle = ReduceAngle(angle);
}

KlayFootPadstkPos::KlayFootPadstkPos(PkArchive& archive) : KlayPlacementPrim(archive)
{
    ReadPairs(archive);
    m_angle = archive.ReadBe<float>();
}

void KlayFootPadstkPos::ReadPairs(PkArchive& archive)
{
    // A stored pair takes 4 bytes, and the array gets its full length before the pairs are filled
    // in.
    const std::uint32_t count = archive.ReadCount(4);
    if (!ResizePairs(static_cast<std::int32_t>(count)))
        archive.Corrupt();
    for (std::int32_t i = 0; i < m_pairs.Count(); ++i) {
        m_pairs[i].key = archive.ReadBe<std::uint16_t>();
        m_pairs[i].number = archive.ReadBe<std::uint16_t>();
    }
}

void KlayFootPadstkPos::Write(PkArchive& archive)
{
    KlayPlacementPrim::Write(archive);
    archive.WriteBe<std::int32_t>(m_pairs.Count());
    for (std::int32_t i = 0; i < m_pairs.Count(); ++i) {
        archive.WriteBe<std::uint16_t>(m_pairs[i].key);
        archive.WriteBe<std::uint16_t>(m_pairs[i].number);
    }
    archive.WriteBe<float>(m_angle);
}

void KlayFootPadstkPos::ReleaseMembers()
{
    KlayPlacementPrim::ReleaseMembers();
    m_pairs.Free();
}

void KlayFootPadstkPos::SetAngle(double degrees)
{
    SetModified();
    m_angle = ReduceAngle(degrees);
}

double KlayFootPadstkPos::GetAngle() const
{
    // Reduced again because the archive constructor takes the stored angle as it is: a 725 read
    // from there answers 5.
    return ReduceAngle(m_angle);
}

KgeoBoxRep* KlayFootPadstkPos::BoundingBox(KgeoBoxRep* out) const
{
    const KlayPadstkMgr* padstacks = PadstkManagerOf(this);
    bool found = false;
    KgeoBoxRep result;
    // Without a padstack manager the loop does not start, and the dot's own box is the answer.
    // Otherwise the boxes are united unplaced, and the union is turned and moved once at the end.
    for (std::int32_t i = 0; padstacks && i < m_pairs.Count(); ++i) {
        KgeoBoxRep box;
        const KlayPadstk* padstack = m_pairs[i].number ? padstacks->GetByNumber(m_pairs[i].number) : nullptr;
        if (padstack && padstack->GetFullBox(&box))
            KlayUniteBox(&found, &result, box);
    }
    if (!found)
        return KgeoDot::BoundingBox(out);
    *out = Place(result);
    return out;
}

KlayLayoutPrim* KlayFootPadstkPos::CopyTo(KlayLayout* layout, KlayPrimOwner* owner)
{
    KlayFootPadstkPos* copy = layout->AddFootPadstkPos(owner, position, GetAngle());
    if (!copy)
        return nullptr;
    // Pairs with key 0 are empty and are dropped, so the copy's list can be shorter: (0, 0), (5,
    // 2) becomes (5, 2).
    for (std::int32_t i = 0; i < m_pairs.Count(); ++i)
        if (m_pairs[i].key != 0)
            copy->AddPair(m_pairs[i].key, m_pairs[i].number);
    copy->CopyAttributes(this);
    return copy;
}

int KlayFootPadstkPos::IsInside(const KgeoFigure& figure, int) const
{
    // The position alone decides; the padstacks' shapes play no part, unlike in KlayFootPad.
    return figure.ContainsPoint(position);
}

KlayLayoutPrim* KlayFootPadstkPos::CreateNounReferIn(KlayLayout* target)
{
    KlayPrimOwner* owner = DuplicateTargetOfHoles();
    const KlayPadstkPair* chosen = nullptr;
    // From (0, 4), (3, 0), (7, 2) the third pair is chosen, which names padstack 2. The choice is
    // final: when that padstack is missing, later pairs are not tried.
    for (std::int32_t i = 0; i < m_pairs.Count() && !chosen; ++i)
        if (m_pairs[i].key != 0 && m_pairs[i].number != 0)
            chosen = &m_pairs[i];
    if (!chosen) {
        KgeoPostError(KlayMsgNoPadstackPair);
        return nullptr;
    }
    const KlayPadstkMgr* padstacks = PadstkManagerOf(this);
    KlayPadstk* padstack = padstacks ? padstacks->GetByNumber(chosen->number) : nullptr;
    if (!padstack) {
        KgeoPostError(KlayMsgNoPadstack);
        return nullptr;
    }
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    padstack->GetLayerRange(&first, &last);
    KgeoPoint placed;
    double angle = 0;
    KlayPlaceIntoTarget(*target, position, GetAngle(), &placed, &angle);
    KlayPadstkRefer* made = target->AddPadstkRefer(owner, padstack, placed, angle, first, last);
    if (made)
        KlayCarryPlacementFlags(*this, *made);
    return made;
}

const KlayPadstkPair* KlayFootPadstkPos::FindKey(std::uint16_t key) const
{
    // Key 0 gets no special treatment and finds the first empty pair. The pointer leads into the
    // array, so do not keep it across a resize or FreePairs.
    for (std::int32_t i = 0; i < m_pairs.Count(); ++i)
        if (m_pairs[i].key == key)
            return &m_pairs[i];
    return nullptr;
}

bool KlayFootPadstkPos::AppendPairs(std::int32_t n)
{
    // The sign is tested first so that a negative n cannot shrink the list.
    return n >= 0 && ResizePairs(m_pairs.Count() + n);
}

bool KlayFootPadstkPos::ResizePairs(std::int32_t n)
{
    return m_pairs.Resize(n);
}

bool KlayFootPadstkPos::AddPair(std::uint16_t key, std::uint16_t number)
{
    SetModified();
    if (!AppendPairs(1))
        return false;
    m_pairs[m_pairs.Count() - 1] = {key, number};
    return true;
}
