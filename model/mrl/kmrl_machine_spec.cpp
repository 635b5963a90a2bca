// The machine part of photo and drill machine specifications: see kmrl_machine_spec.h.
#include "model/mrl/kmrl_machine_spec.h"

#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"
#include "objectdb/pk_rod_table.h"

KmrlMachineSpec::KmrlMachineSpec(std::int16_t machineKind, const char* name)
    : KmrlLibPrim(KmrlEntryMachineSpec), m_machineKind(machineKind)
{
    SetName(name);
}

KmrlMachineSpec::KmrlMachineSpec(PkArchive& archive) : KmrlLibPrim(archive)
{
    // This Members() hides the one of KmrlLibPrim, so only this class's own fields are read,
    // following the entry part.
    KmrlReadMembers(archive, Members());
}

void KmrlMachineSpec::Write(PkArchive& archive)
{
    KmrlLibPrim::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlMachineSpec::ReleaseMembers()
{
    KmrlLibPrim::ReleaseMembers();
    KmrlReleaseMembers(Members());
}

PkObject* KmrlMachineSpec::CloneInto(const PkObject*) const
{
    return nullptr;   // the abstract base: only its two kinds are copied
}

// Callers count from 1 and the array from 0: index 1 is position 0.
PkObject* KmrlMachineSpec::RemoveFrom(KmrlRefArray& list, std::int16_t index)
{
    if (!KmrlIsListIndex(index, list.Count()))
        return nullptr;
    SetModified();
    const PkRodEntry* entry = list.EntryAt(index - 1);
    // The deleted mark is checked first, so a deleted object is never asked for. The object is
    // fetched before RemoveAt because the item is gone afterwards.
    PkObject* object = entry && !entry->IsDeleted() ? list.ObjectAt(index - 1) : nullptr;
    list.RemoveAt(index - 1);
    if (!object)
        KmrlPost(KmrlMsgNoListedObject);
    return object;
}

void KmrlMachineSpec::DeleteListed(KmrlRefArray& list)
{
    // Each pass shortens the list by one, even when the item names no object, so the loop ends.
    // Taking item 1 each time keeps the 16-bit index valid for a list of any length, and an item
    // has left the list before its object is deleted.
    while (list.Count() > 0)
        KmrlDeleteWithDependants(RemoveFrom(list, 1), this);
}

int KmrlMachineSpec::DeleteContents()
{
    KmrlDeletionScope running(this);
    DeleteListed(m_toolTables);
    DeleteListed(m_formats);
    // Neither machine kind overrides this, so the answer is 1. Nothing here deletes the
    // specification itself.
    return DeleteDependants();
}
