// Processes of production lines: see kmrl_process.h.
#include "model/mrl/kmrl_process.h"

#include "model/layout/klay_fault.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_list_walk.h"
#include "model/mrl/kmrl_machine_spec.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

namespace {

// Unlink and the destructor both pass this one description, so they work on the same list: its
// head in a KmrlLine, its links in the processes.
const KlayListKind kLineList{&KlayHeadOf<KmrlLine>, &KlayLinksOf<KmrlProcess>};

}  // namespace

const KlayListKind& KmrlProcess::ListKind()
{
    return kLineList;
}

KmrlProcess::KmrlProcess(PkArchive& archive) : KlayObject(archive)
{
    // Write puts the links out between the object header and the members, so they must be read at
    // this point.
    ReadLinks(archive);
    KmrlReadMembers(archive, Members());
}

KmrlProcess::~KmrlProcess()
{
    KmrlLeaveList(this, kLineList);
}

void KmrlProcess::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListLinks(archive, m_links);
    KmrlWriteMembers(archive, Members());
}

void KmrlProcess::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    KmrlReleaseMembers(Members());
}

void KmrlProcess::ReadLinks(PkArchive& archive)
{
    KpcbReadListLinks(m_links, archive);
}

KmrlProcess* KmrlProcess::Unlink()
{
    return static_cast<KmrlProcess*>(KlayListUnlink(this, kLineList));
}

PkObject* KmrlProcess::RemoveMachineSpec(std::int16_t index)
{
    if (!KmrlIsListIndex(index, m_machineSpecs.Count()))
        return nullptr;
    // Index 1 is slot 0 of the array. The object is fetched before RemoveAt, because afterwards
    // the slot no longer names it.
    PkObject* spec = m_machineSpecs.ObjectAt(index - 1);
    m_machineSpecs.RemoveAt(index - 1);
    SetModified();
    return spec;
}

int KmrlProcess::DeleteWithDependants()
{
    if (!Unlink())
        return 0;
    DeleteMachineSpecs();
    return 1;
}

void KmrlProcess::DeleteMachineSpecs()
{
    KmrlDeletionScope running(this);
    // Item 1 is taken out on every pass, before any test, so the count falls and the loop ends
    // even when an item is null, of another class or already marked.
    while (m_machineSpecs.Count() > 0) {
        PkObject* removed = RemoveMachineSpec(1);
        auto* spec = KlayExpectClass<KmrlMachineSpec>(removed, this);
        // A marked specification is already being deleted by a running scope, so it only leaves
        // the list here.
        if (!spec || KmrlDeletionScope::IsMarked(spec))
            continue;
        // The contents go first, while the specification that leads to them still exists.
        spec->DeleteContents();
        KmrlDeleteListed(spec);
    }
}
