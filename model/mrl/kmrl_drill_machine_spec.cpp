// Drill machine specifications: see kmrl_machine_spec.h.
#include "model/mrl/kmrl_machine_spec.h"

#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

// Creates, loads, stores and copies machine specifications for drills. The base part goes through
// the archive first in both directions. The kind is passed only for a new specification; a loaded
// one goes through the archive constructor.
KmrlDrillMachineSpec::KmrlDrillMachineSpec(const char* name) : KmrlMachineSpec(KmrlForDrill, name) {}

KmrlDrillMachineSpec::KmrlDrillMachineSpec(PkArchive& archive) : KmrlMachineSpec(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlDrillMachineSpec::Write(PkArchive& archive)
{
    KmrlMachineSpec::Write(archive);
    KmrlWriteMembers(archive, Members());
}

PkObject* KmrlDrillMachineSpec::CloneInto(const PkObject* target) const
{
    auto* copy = new (KmrlTargetDatabase(target)) KmrlDrillMachineSpec(Name().Text());
    if (!copy) {
        KmrlPost(KmrlMsgDrillMachineNoCopy);
        return nullptr;
    }
    // The constructor receives just the name, so this value has to be carried over separately.
    copy->m_value3 = m_value3;
    return copy;
}
