// Functions and their gate tables: see kpart_function.h.
#include "model/layout/kpart_function.h"

#include "model/layout/klay_heap_object.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_pin_assign.h"
#include "objectdb/pk_archive.h"

namespace {

// Loads, stores and frees a function with its records and optional gate table. The table lives in
// the function's own heap and points back to it as owner. FreeMembers is the one place that drops
// this storage, shared by the failed load, the destructor and ReleaseMembers. The 8 bytes here are
// four 16-bit values.
constexpr std::size_t kOldRecordSize = 8;

}  // namespace

void KpartGateTable::Read(PkArchive& archive)
{
    functions.Read(archive);
    // Every gate record stores at least its reference count and head count.
    KlayReadSized(archive, records, 8, [&](KpartGateRecord& record) { record.Read(archive); });
    // The record count picks the form of the groups, so the records must be read first; Write
    // applies the same test to the same count.
    groups.Read(archive, records.Count() >= KpartGroupTable::kShortFormLimit);
}

void KpartGateTable::Write(PkArchive& archive) const
{
    functions.Write(archive);
    KlayWriteEach(archive, records, [&](const KpartGateRecord& record) { record.Write(archive); });
    groups.Write(archive, records.Count() >= KpartGroupTable::kShortFormLimit);
}

void KpartGateTable::Free()
{
    // Each record frees its own storage before the array that holds it goes.
    for (std::int32_t i = 0; i < records.Count(); ++i)
        records[i].Free();
    records.Free();
    groups.Free();
    functions.Free();
}

KpartFunction::KpartFunction(const char* name) : KpartCodedObject(name)
{
    m_owned.Bind(GetDatabase());
}

KpartFunction::KpartFunction(PkArchive& archive) : KpartCodedObject(archive)
{
    // The destructor does not run for an object whose constructor throws, so members read so far
    // are freed here and the exception passed on.
    try {
        m_useCount = archive.ReadBe<std::int32_t>();
        m_codes = archive.ReadBe<std::uint32_t>();
        m_owned.Read(archive);
        const bool wide = archive.Version() >= kWideRecordVersion;
        // The stored size depends on the version: 3 * 4 + 2 = 14 bytes, or 8 in the old form.
        KlayReadSized(archive, m_records, wide ? kRecordSize : kOldRecordSize, [&](KpartFuncRecord& record) {
            if (wide) {
                record.first = archive.ReadBe<std::int32_t>();
                record.second = archive.ReadBe<std::int32_t>();
                record.third = archive.ReadBe<std::int32_t>();
            } else {
                record.first = archive.ReadBe<std::int16_t>();
                record.second = archive.ReadBe<std::int16_t>();
                record.third = archive.ReadBe<std::int16_t>();
            }
            record.fourth = archive.ReadBe<std::int16_t>();
        });
        if (archive.ReadBe<std::uint32_t>() != 0) {
            // Assigned to the member before its content is read, so a failure inside Read still
            // frees the table.
            m_gates = KlayHeapNew<KpartGateTable>(PkMemHeap::Of(this));
            if (!m_gates)
                archive.Corrupt();
            m_gates->owner = this;
            m_gates->Read(archive);
        }
    } catch (...) {
        FreeMembers();
        throw;
    }
}

KpartFunction::~KpartFunction()
{
    // Both steps need the lists that FreeMembers drops, so they come first; after an exception the
    // freeing still takes place.
    try {
        m_owned.DeleteAll();
        if (m_gates)
            KpartReleaseFunctionUses(m_gates->functions);
    } catch (const PkException&) {
        // A damaged object stays; the store is marked damaged and writes nothing more.
    }
    FreeMembers();
}

void KpartFunction::FreeMembers()
{
    m_owned.Free();
    m_records.Free();
    KlayHeapDelete(m_gates);
    // Cleared so that a later call, such as the destructor's after ReleaseMembers, does not delete
    // the table twice.
    m_gates = nullptr;
}

void KpartFunction::Write(PkArchive& archive)
{
    KlayIDObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_useCount);
    archive.WriteBe<std::uint32_t>(m_codes);
    m_owned.Write(archive);
    KlayWriteEach(archive, m_records, [&](const KpartFuncRecord& record) {
        archive.WriteBe<std::int32_t>(record.first);
        archive.WriteBe<std::int32_t>(record.second);
        archive.WriteBe<std::int32_t>(record.third);
        archive.WriteBe<std::int16_t>(record.fourth);
    });
    archive.WriteBe<std::uint32_t>(m_gates ? 1 : 0);
    if (m_gates)
        m_gates->Write(archive);
}

void KpartFunction::ReleaseMembers()
{
    KlayIDObject::ReleaseMembers();
    FreeMembers();
}

KlayDictionary* KpartFunction::GetDictionary()
{
    return KpartDictionaryOf(this, KpartFunctionDict);
}

KpartGateTable* KpartFunction::EnsureGateTable()
{
    // Marks the function modified even when the table already exists, since the caller gets it for
    // changing.
    SetModified();
    if (!m_gates && (m_gates = KlayHeapNew<KpartGateTable>(PkMemHeap::Of(this))) != nullptr) {
        m_gates->owner = this;
        // Only a table made here is bound to the database at this point; a loaded one gets its
        // list through Read.
        m_gates->functions.Bind(GetDatabase());
    }
    return m_gates;
}
