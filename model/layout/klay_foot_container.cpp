// The footprint library root: see klay_foot_container.h.
#include "model/layout/klay_foot_container.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_dim_settings_record.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_heap_object.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_padstk_grp.h"
#include "model/layout/klay_roots.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_exception.h"

namespace {

// Keeps the library's table of dimension settings next to the references to its managers. Records
// and usage counts lie in two parallel arrays under one index; AddRecordUse and ReleaseRecordUse
// change both, and a freed slot stays in place so that indexes held elsewhere keep their meaning.
// Loading brings older forms to the same state and fills in record 0 when it is missing. The
// destructor deletes the managers before the records, since a dying footprint gives its record use
// back through this table.
constexpr std::int32_t kUsageCountVersion = 803;
constexpr std::int32_t kSlotTableVersion = 802;

}  // namespace

KlayFootContainer::KlayFootContainer(KlayFootprintMgr* footprints, KlayPadstkGrpMgr* groups, KlayPadstkMgr* padstacks,
                                     KlayPadMgr* pads)
{
    m_footprints.Assign(footprints);
    m_groups.Assign(groups);
    m_padstacks.Assign(padstacks);
    m_pads.Assign(pads);
    // The table is still empty here, so this puts the default settings into slot 0 with a count of
    // 1.
    AddRecordUse(nullptr);
}

KlayFootContainer::KlayFootContainer(PkArchive& archive) : KlayContainer(archive)
{
    // The destructor does not run for an object whose constructor throws, so records already in
    // the table have to be freed here.
    try {
        for (KlayRef* ref : {&m_footprints, &m_groups, &m_padstacks, &m_pads})
            KrulReadRef(archive, *ref);
        ReadSettings(archive, archive.Version());
    } catch (...) {
        FreeRecords();
        throw;
    }
}

void KlayFootContainer::ReadSettings(PkArchive& archive, std::int32_t version)
{
    if (version < kSlotTableVersion) {
        if (archive.ReadBe<std::uint32_t>() != 0 && !ReadSlot(archive, 0))
            archive.Corrupt();
    } else {
        const std::uint32_t slots = archive.ReadCount(4);
        if (!m_records.Resize(static_cast<std::int32_t>(slots)) || !m_usage.Resize(static_cast<std::int32_t>(slots)))
            archive.Corrupt();
        for (std::int32_t i = 0; i < m_records.Count(); ++i)
            if (archive.ReadBe<std::uint32_t>() != 0 && !ReadSlot(archive, i))
                archive.Corrupt();
        if (version >= kUsageCountVersion && slots > 0) {
            // A stored count list of another length is brought to the table's length, because a
            // record and its count share one index.
            KparaReadWordArray(archive, m_usage);
            if (!m_usage.Resize(m_records.Count()))
                archive.Corrupt();
        } else {
            for (std::int32_t i = 1; i < m_records.Count(); ++i)
                m_usage.SetValueAt(i, RecordAt(i) ? 1 : 0);
        }
    }
    // Record 0 always exists: a table without it gets the default record there.
    const bool storedCounts = version >= kUsageCountVersion && m_records.Count() > 0;
    if (!RecordAt(0)) {
        auto* record = KlayHeapNew<KpatDimSettings>(PkMemHeap::Of(this), KlayDefaultDimSettings());
        if (!record || (m_records.Count() == 0 && (!m_records.Resize(1) || !m_usage.Resize(1))))
            archive.Corrupt();
        m_records.SetEntryAt(0, reinterpret_cast<PkRodEntry*>(record));
        m_usage.SetValueAt(0, 1);
    }
    // The flag was taken before the default record was added, so a table that came in empty is
    // counted here too. Counting follows the footprint manager's reference while this object is
    // still being built, hence the nested load scope.
    if (!storedCounts) {
        const KlayNestedLoad nested(this);
        m_usage.SetValueAt(0, FootprintCount());
    }
}

bool KlayFootContainer::ReadSlot(PkArchive& archive, std::int32_t index)
{
    // Applies to the one-record form, where the table is still empty when slot 0 is read.
    if (index >= m_records.Count() && (!m_records.Resize(index + 1) || !m_usage.Resize(index + 1)))
        return false;
    auto* record = KlayHeapNew<KpatDimSettings>(PkMemHeap::Of(this));
    if (!record)
        return false;
    // The record enters the table before it is filled: if reading throws, FreeRecords in the
    // constructor's handler finds it there.
    m_records.SetEntryAt(index, reinterpret_cast<PkRodEntry*>(record));
    KlayReadDimSettings(archive, *record);
    return true;
}

KlayFootContainer::~KlayFootContainer()
{
    try {
        for (KlayRef* ref : {&m_footprints, &m_groups, &m_padstacks, &m_pads})
            delete ref->Get();
    } catch (const PkException&) {
        // A damaged manager stays; the store is marked damaged and writes nothing more.
    }
    FreeRecords();
}

void KlayFootContainer::FreeRecords()
{
    // The arrays hold bare pointers, so the records go first, while the table still leads to them.
    for (std::int32_t i = 0; i < m_records.Count(); ++i)
        KlayHeapDelete(RecordAt(i));
    m_records.Free();
    m_usage.Free();
}

void KlayFootContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    for (const KlayRef* ref : {&m_footprints, &m_groups, &m_padstacks, &m_pads})
        KlayWriteRef(archive, *ref);
    archive.WriteBe<std::int32_t>(m_records.Count());
    for (std::int32_t i = 0; i < m_records.Count(); ++i) {
        const KpatDimSettings* record = RecordAt(i);
        // Record 0 is written even at a count of 0. Another record without users is stored as a
        // free slot, which still takes its place so that later indexes do not shift.
        const bool present = record && (i == 0 || UsageCount(i) != 0);
        archive.WriteBe<std::uint32_t>(present ? 1 : 0);
        if (present)
            KlayWriteDimSettings(archive, *record);
    }
    KparaWriteWordArray(archive, m_usage);
}

void KlayFootContainer::ReleaseMembers()
{
    KlayContainer::ReleaseMembers();
    FreeRecords();
}

KlayFootprintMgr* KlayFootContainer::FootprintManager() const
{
    return KlayExpectClass<KlayFootprintMgr>(m_footprints.Get(), this);
}

KlayPadstkGrpMgr* KlayFootContainer::PadstkGrpManager() const
{
    return KlayExpectClass<KlayPadstkGrpMgr>(m_groups.Get(), this);
}

KlayPadstkMgr* KlayFootContainer::PadstkManager() const
{
    return KlayExpectClass<KlayPadstkMgr>(m_padstacks.Get(), this);
}

KlayPadMgr* KlayFootContainer::PadManager() const
{
    return KlayExpectClass<KlayPadMgr>(m_pads.Get(), this);
}

KpatDimSettings* KlayFootContainer::RecordAt(std::int32_t index) const
{
    return index >= 0 && index < m_records.Count() ? reinterpret_cast<KpatDimSettings*>(m_records.EntryAt(index)) : nullptr;
}

const KpatDimSettings* KlayFootContainer::GetRecord(std::int32_t index) const
{
    return RecordAt(index);
}

std::int32_t KlayFootContainer::UsageCount(std::int32_t index) const
{
    return index >= 0 && index < m_usage.Count() ? m_usage.ValueAt(index) : 0;
}

std::int32_t KlayFootContainer::FindRecord(const KpatDimSettings* record) const
{
    for (std::int32_t i = 0; record && i < m_records.Count(); ++i)
        if (const KpatDimSettings* own = RecordAt(i); own && KlayDimSettingsEqual(*own, *record))
            return i;
    return m_records.Count();
}

// With the slots default, A, free and the counts 3, 1, 0, adding A returns 1 and raises its count
// to 2, while adding a different B takes slot 2 with a count of 1. The table grows by one slot
// when none is free.
std::int32_t KlayFootContainer::AddRecordUse(const KpatDimSettings* record)
{
    SetModified();
    const KpatDimSettings wanted = record ? *record : KlayDefaultDimSettings();
    if (const std::int32_t found = FindRecord(&wanted); found < m_records.Count()) {
        m_usage.SetValueAt(found, UsageCount(found) + 1);
        return found;
    }
    std::int32_t slot = 0;
    while (slot < m_records.Count() && RecordAt(slot))
        ++slot;
    if (slot == m_records.Count() && (!m_records.Resize(slot + 1) || !m_usage.Resize(slot + 1)))
        return -1;
    auto* copy = KlayHeapNew<KpatDimSettings>(PkMemHeap::Of(this), wanted);
    // If the table was extended above, the new slot stays free and a later call can take it.
    if (!copy)
        return -1;
    m_records.SetEntryAt(slot, reinterpret_cast<PkRodEntry*>(copy));
    m_usage.SetValueAt(slot, 1);
    return slot;
}

void KlayFootContainer::ReleaseRecordUse(std::int32_t index)
{
    if (index < 0 || index >= m_usage.Count())
        return;
    SetModified();
    const std::int32_t count = UsageCount(index) - 1;
    m_usage.SetValueAt(index, count);
    // The slot is emptied rather than removed, because footprints name their records by index.
    // Setting the count to 0 also covers a release on a free slot, where the subtraction gave -1.
    if (count <= 0 && index != 0) {
        KlayHeapDelete(RecordAt(index));
        m_records.SetEntryAt(index, nullptr);
        m_usage.SetValueAt(index, 0);
    }
}

std::int32_t KlayFootContainer::FootprintCount() const
{
    const KlayFootprintMgr* manager = FootprintManager();
    const KlayDictionary* dictionary = manager ? manager->Dictionary() : nullptr;
    return dictionary ? dictionary->EntryCount() : 0;
}

KlayFootContainer* KlayLibraryOf(const PkObject* object)
{
    if (!object)
        return nullptr;
    // Both ways end in a dynamic_cast, so a root of another class answers null just as a missing
    // one does.
    if (KlayDatabase* database = KlayDatabaseOf(object))
        return dynamic_cast<KlayFootContainer*>(database->GetLibraryRoot());
    return dynamic_cast<KlayFootContainer*>(KlayFindRootObject(object->GetDatabase(), KlayRootLibrary));
}
