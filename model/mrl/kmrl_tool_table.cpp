// The tool-table part of photo and drill tool tables: see kmrl_tool_tables.h.
#include "model/mrl/kmrl_tool_tables.h"

#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

// Holds what photo and drill tool tables share: the common stored fields and the removal of items
// from a list. The lists themselves belong to the derived classes, which pass them in by
// reference.
KmrlToolTable::KmrlToolTable(std::int16_t tableKind, const char* name)
    : KmrlLibPrim(KmrlEntryToolTable), m_tableKind(tableKind)
{
    m_text1.AssignText("");
    m_text2.AssignText("");
    SetName(name);
}

KmrlToolTable::KmrlToolTable(PkArchive& archive) : KmrlLibPrim(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlToolTable::Write(PkArchive& archive)
{
    KmrlLibPrim::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlToolTable::ReleaseMembers()
{
    KmrlLibPrim::ReleaseMembers();
    KmrlReleaseMembers(Members());
}

PkObject* KmrlToolTable::CloneInto(const PkObject*) const
{
    return nullptr;
}

PkObject* KmrlToolTable::RemoveItem(KmrlPtrArray& list, std::int16_t index)
{
    if (!KmrlIsListIndex(index, list.Count()))
        return nullptr;
    // Callers count from 1, so index 1 reads slot 0. The object is fetched first, since RemoveAt
    // drops the item that names it.
    PkObject* object = list.ObjectAt(index - 1);
    list.RemoveAt(index - 1);
    SetModified();
    return object;
}

void KmrlToolTable::DeleteItems(KmrlPtrArray& list)
{
    while (list.Count() > 0) {
        PkRodEntry* entry = list.EntryAt(0);
        // The item leaves the list before its object is deleted, so the list does not name a
        // deleted object.
        list.RemoveAt(0);
        KparaDeleteEntryObject(entry);
    }
}
