// Photo machine specifications: see kmrl_machine_spec.h.
#include "model/mrl/kmrl_machine_spec.h"

#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

// Builds, loads, stores and copies a photo machine specification. The base class handles its part
// of the record first, and Members() then gives reading and writing the same field order.
KmrlPhotoMachineSpec::KmrlPhotoMachineSpec(const char* name) : KmrlMachineSpec(KmrlForPhoto, name) {}

KmrlPhotoMachineSpec::KmrlPhotoMachineSpec(PkArchive& archive) : KmrlMachineSpec(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlPhotoMachineSpec::Write(PkArchive& archive)
{
    KmrlMachineSpec::Write(archive);
    KmrlWriteMembers(archive, Members());
}

PkObject* KmrlPhotoMachineSpec::CloneInto(const PkObject* target) const
{
    auto* copy = new (KmrlTargetDatabase(target)) KmrlPhotoMachineSpec(Name().Text());
    if (!copy) {
        KmrlPost(KmrlMsgPhotoMachineNoCopy);
        return nullptr;
    }
    // The constructor received only the name, so values 3 and 4 have to be carried over by hand.
    copy->m_value3 = m_value3;
    copy->m_value4 = m_value4;
    return copy;
}
