// Identifier lists of the part and package libraries: see kpart_id_list.h.
#include "model/layout/kpart_id_list.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_rod_table.h"

// Keeps lists of object identifiers and turns an identifier into its object through the database's
// entry table at each request. The list holds no object pointers, so GetAt needs the database that
// Bind, Read or ReadIds has set. A negative identifier is answered with null before the table is
// asked, and so is an entry that is free.
PkObject* KpartObjectOfId(PkDatabase* database, std::int32_t id)
{
    PkRodEntry* entry = id < 0 || !database ? nullptr : database->Rods().GetEntry(database, id);
    return entry && !entry->IsFree() ? PkDatabase::ObjectOfEntry(entry) : nullptr;
}

PkObject* KpartIdList::GetAt(std::int32_t i) const
{
    return i >= 0 && i < m_ids.Count() ? KpartObjectOfId(m_database, m_ids.ValueAt(i)) : nullptr;
}

bool KpartIdList::Append(const PkObject* object)
{
    if (!m_ids.AppendNull(1))
        return false;
    // The new item is the last one: a list that had 2 identifiers now counts 3 and is filled at
    // index 2.
    m_ids.SetValueAt(m_ids.Count() - 1, object ? object->GetId() : -1);
    return true;
}

void KpartIdList::DeleteAll()
{
    // The identifiers stay in place until the loop ends, and an item without an object gives null,
    // which delete ignores.
    for (std::int32_t i = 0; i < m_ids.Count(); ++i)
        delete GetAt(i);
    m_ids.RemoveAll();
}

void KpartIdList::Read(PkArchive& archive)
{
    m_database = archive.Database();
    KparaReadWordArray(archive, m_ids);
}

void KpartIdList::Write(PkArchive& archive) const
{
    KparaWriteWordArray(archive, m_ids);
}

void KpartIdList::ReadIds(PkArchive& archive, std::int32_t n)
{
    m_database = archive.Database();
    if (!m_ids.Resize(n))
        archive.Corrupt();
    for (std::int32_t i = 0; i < n; ++i)
        m_ids.SetValueAt(i, archive.ReadBe<std::int32_t>());
}

void KpartIdList::WriteIds(PkArchive& archive) const
{
    for (std::int32_t i = 0; i < m_ids.Count(); ++i)
        archive.WriteBe<std::int32_t>(m_ids.ValueAt(i));
}
