// Toeprints: see klay_toeprint.h.
#include "model/layout/klay_toeprint.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_geo_records.h"
#include "model/layout/klay_heap_object.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_rod_table.h"

namespace {

// Loads, stores and edits a layout that carries a table of point pairs. Callers give and receive
// absolute points: AddPointPair subtracts the reference points that KlayFlaggedPoints finds, and
// GetPointPairAt adds them back. ReadFields must take the fields in the order Write puts them.
// AfterRead then gives records older than the table their one pair through the same AddPointPair.
constexpr std::int32_t kPairTableVersion = 812;
constexpr std::int32_t kValue2Version = 1100;
constexpr std::int32_t kOldValue2 = 512;

KlayLayoutPrim* FirstWithFlag(KlayLayout* layout, std::uint16_t flag)
{
    KlayLayoutIter it(layout);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
        if (primitive->Flags() & flag)
            return primitive;
    return nullptr;
}

}  // namespace

KlayLayoutPrim* KlayFirstFlag80Element(KlayLayout* layout)
{
    return FirstWithFlag(layout, KlayLayoutPrim::FlagBit7);
}

KlayLayoutPrim* KpcbFindFirstFlag40(KlayLayout* layout)
{
    return FirstWithFlag(layout, KlayLayoutPrim::FlagBit6);
}

int KlayHasBothFlagElements(KlayLayout* layout)
{
    return KpcbFindFirstFlag40(layout) && KlayFirstFlag80Element(layout) ? 1 : 0;
}

KlayToeprint::KlayToeprint(const char* name)
{
    m_name.AssignText(name);
}

KlayToeprint::KlayToeprint(PkArchive& archive) : KlayLayout(archive)
{
    // A constructor that throws never reaches ~KlayToeprint, so the pair table has to be freed
    // here; the finished KlayLayout base is still destroyed after the rethrow.
    try {
        ReadFields(archive);
    } catch (...) {
        FreePairs();
        ForgetList();
        throw;
    }
}

void KlayToeprint::ReadFields(PkArchive& archive)
{
    RequestAfterRead();
    KparaReadString(archive, m_name);
    value1 = archive.ReadBe<std::int32_t>();
    KlayReadPoint(archive, m_origin);
    KlayReadPoint(archive, m_corner1);
    KlayReadPoint(archive, m_corner2);
    const std::int32_t version = archive.Version();
    // The version is tested before the flag is read, so an older record keeps its place in the
    // archive: version 811 reads neither trailing word, 812 reads the flag only, 1100 reads both.
    if (version >= kPairTableVersion && archive.ReadBe<std::uint32_t>() != 0)
        m_pairs = KlayPointPairTable::ReadNew(archive, this);
    value2 = version >= kValue2Version ? archive.ReadBe<std::int32_t>() : kOldValue2;
}

KlayToeprint::~KlayToeprint()
{
    FreePairs();
}

void KlayToeprint::FreePairs()
{
    KlayPointPairTable::Delete(m_pairs);
}

void KlayToeprint::Write(PkArchive& archive)
{
    KlayLayout::Write(archive);
    KparaWriteString(archive, m_name);
    archive.WriteBe<std::int32_t>(value1);
    KlayWritePoint(archive, m_origin);
    KlayWritePoint(archive, m_corner1);
    KlayWritePoint(archive, m_corner2);
    // The flag and value2 are written whatever version was loaded, which is the form ReadFields
    // expects from version 1100 on.
    archive.WriteBe<std::uint32_t>(m_pairs ? 1 : 0);
    if (m_pairs)
        m_pairs->Write(archive);
    archive.WriteBe<std::int32_t>(value2);
}

void KlayToeprint::ReleaseMembers()
{
    KlayLayout::ReleaseMembers();
    m_name.Clear();
    FreePairs();
}

void KlayToeprint::AfterRead()
{
    const KlayNestedLoad nested(this);
    KgeoPoint first;
    KgeoPoint second;
    // The points passed are the reference points themselves, so the stored entry is all zeros:
    // with a first reference of (100, 50), AddPointPair stores (0, 0) and GetPointPairAt gives
    // (100, 50) back.
    if (GetVersion() < kPairTableVersion && KlayFlaggedPoints(this, &first, &second))
        AddPointPair(first.x, first.y, second.x, second.y);
    // Must follow AddPointPair, which calls SetModified.
    if (PkRodEntry* entry = GetRodEntry())
        entry->flags &= ~kPkEntryModified;
}

bool KlayFlaggedPoints(const KlayLayout* constLayout, KgeoPoint* first, KgeoPoint* second)
{
    // The cast serves the two finders, which take a non-const layout. An element carrying both
    // bits can be found by both, and then supplies both points.
    auto* layout = const_cast<KlayLayout*>(constLayout);
    const KlayLayoutPrim* with40 = KpcbFindFirstFlag40(layout);
    const KlayLayoutPrim* with80 = KlayFirstFlag80Element(layout);
    if (!with40 || !with80)
        return false;
    with40->ReferencePoint(first);
    with80->ReferencePoint(second);
    return true;
}

std::int32_t KlayToeprint::GetPairCount() const
{
    KgeoPoint first;
    KgeoPoint second;
    return m_pairs && KlayFlaggedPoints(this, &first, &second) ? (m_pairs->Count() & 0xFFFF) : 0;
}

int KlayToeprint::GetPointPairAt(KgeoPoint* first, KgeoPoint* second, std::int32_t index) const
{
    if (!m_pairs)
        return KReportError(KlayMsgNotSettingData);
    KgeoPoint from40;
    KgeoPoint from80;
    if (!KlayFlaggedPoints(this, &from40, &from80) || index < 0 || index >= m_pairs->Count())
        return KReportError(KlayMsgBadArgument);
    // An entry (5, 0, -5, 0) with reference points (100, 50) and (300, 50) gives (105, 50) and
    // (295, 50).
    const KlayPointPairEntry& entry = m_pairs->Entry(index);
    *first = KgeoPoint{entry.x1, entry.y1} + from40;
    *second = KgeoPoint{entry.x2, entry.y2} + from80;
    return 1;
}

int KlayToeprint::FindPointPair(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::int32_t* index) const
{
    KgeoPoint from40;
    KgeoPoint from80;
    if (m_pairs && KlayFlaggedPoints(this, &from40, &from80)) {
        // Pairs are compared in absolute coordinates and in order, so a pair with its ends swapped
        // does not match.
        for (std::int32_t i = 0; i < m_pairs->Count(); ++i) {
            KgeoPoint first;
            KgeoPoint second;
            if (GetPointPairAt(&first, &second, i) && first == KgeoPoint{x1, y1} && second == KgeoPoint{x2, y2}) {
                *index = i;
                return 1;
            }
        }
    }
    return KReportError(KlayMsgNotSettingData);
}

int KlayToeprint::AddPointPair(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    std::int32_t index = 0;
    if (FindPointPair(x1, y1, x2, y2, &index))
        return KReportError(KlayMsgAlreadyExist);
    KgeoPoint from40;
    KgeoPoint from80;
    if (!KlayFlaggedPoints(this, &from40, &from80))
        return KReportError(KlayMsgNotSettingData);
    // The refusals for a duplicate or a missing element come earlier, so they leave the toeprint
    // unmarked.
    SetModified();
    const KgeoPoint first = KgeoPoint{x1, y1} - from40;
    const KgeoPoint second = KgeoPoint{x2, y2} - from80;
    if (m_pairs)
        return m_pairs->Add(first.x, first.y, second.x, second.y);
    // The table is made only when the first pair arrives, in the same heap as this object.
    m_pairs = KlayHeapNew<KlayPointPairTable>(PkMemHeap::Of(this));
    if (!m_pairs)
        return 0;
    m_pairs->InitOne(first.x, first.y, second.x, second.y, this);
    return 1;
}

void KlayToeprint::SetGeometry(const KgeoPoint& origin, const KgeoPoint& corner1, const KgeoPoint& corner2)
{
    SetModified();
    m_origin = origin;
    m_corner1 = corner1;
    m_corner2 = corner2;
}
