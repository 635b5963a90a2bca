// Tables that own their entry objects: see kpara_owning_table.h.
#include "model/params/kpara_owning_table.h"

#include "model/params/kpara_owned.h"
#include "objectdb/pk_archive.h"

KparaOwningTable::KparaOwningTable(PkArchive& archive) : KparaParaBase(archive)
{
    KrulReadRefArray(archive, m_entries);
}

// Runs before the base destructor unlinks the table from its parameter list; a PkException ends
// the deletion without leaving the destructor.
KparaOwningTable::~KparaOwningTable()
{
    KparaDeleting(this, [this] { DeleteEntries(); });
}

void KparaOwningTable::Write(PkArchive& archive)
{
    KparaParaBase::Write(archive);
    KrulWriteRefArray(archive, m_entries);
}

void KparaOwningTable::ReleaseMembers()
{
    KparaParaBase::ReleaseMembers();
    m_entries.Free();
}

void KparaOwningTable::DeleteEntries()
{
    SetModified();
    // Needed because Assign reaches this outside a destructor: an entry that refers back to this
    // table is then passed over instead of deleting it.
    KparaOwnerDeletion running(this);
    KparaDeleteTargets(m_entries);
    m_entries.RemoveAll();
}

void KparaOwningTable::AppendEntry(const PkObject* entry)
{
    SetModified();
    m_entries.InsertAt(m_entries.Count(), KlayWordArray::FromEntry(entry ? entry->GetRodEntry() : nullptr));
}

void KparaOwningTable::CutEntries(std::int32_t n)
{
    KparaOwnerDeletion running(this);
    // Deletes from the back: with 5 entries and n = 2, indices 4, 3 and 2 go, and only then is the
    // array cut.
    for (std::int32_t i = m_entries.Count() - 1; i >= n; --i)
        KparaDeleteEntryObject(m_entries.EntryAt(i));
    m_entries.Resize(n);
    SetModified();
}
