// Reference members: see klay_ref.h.
#include "model/layout/klay_ref.h"

#include "model/layout/klay_ref_ids.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_rod_table.h"

namespace {

// Ties reference members to the directory entries of their targets. Assigning keeps only the
// entry, and loading turns a stored identifier into one; the target itself is fetched in Get. Pins
// go through the table of the database that the entry belongs to, found here by the entry's index.
PkDatabase* DatabaseOfEntry(const PkRodEntry* entry)
{
    return PkDatabaseOfIndex(entry->DatabaseIndex());
}

}  // namespace

std::int32_t KlayRef::Id() const
{
    return m_entry ? m_entry->Id() : -1;
}

PkObject* KlayRef::Get() const
{
    return PkDatabase::ObjectOfEntry(m_entry);
}

void KlayRef::Assign(const PkObject* object)
{
    m_entry = object ? object->GetRodEntry() : nullptr;
}

// A pin on an earlier target is not dropped here, so a member that still holds one must be
// unpinned first.
void KlayRef::AssignPinned(const PkObject* object)
{
    Assign(object);
    Pin();
}

void KlayRef::Pin() const
{
    if (!m_entry)
        return;
    if (PkDatabase* database = DatabaseOfEntry(m_entry))
        database->Rods().PinObject(database, m_entry);
}

void KlayRef::Unpin() const
{
    if (!m_entry)
        return;
    if (PkDatabase* database = DatabaseOfEntry(m_entry))
        database->Rods().UnpinObject(database, m_entry);
}

PkRodEntry* KlayReadEntry(PkArchive& archive)
{
    return KlayReadStoredEntry(archive);
}

void KlayWriteRef(PkArchive& archive, const KlayRef& ref)
{
    archive.WriteBe<std::int32_t>(ref.Id());
}

void KrulReadRef(PkArchive& archive, KlayRef& ref)
{
    if (PkRodEntry* entry = KlayReadStoredEntry(archive))
        ref.SetEntry(entry);
}

void KpcbReadRefPinned(PkArchive& archive, KlayRef& ref)
{
    // A stored -1 pins nothing, so a target that the member already named gains no second pin.
    if (PkRodEntry* entry = KlayReadStoredEntry(archive)) {
        ref.SetEntry(entry);
        ref.Pin();
    }
}
