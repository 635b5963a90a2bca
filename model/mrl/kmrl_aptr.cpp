// The base of the apertures: see kmrl_aptr.h.
#include "model/mrl/kmrl_aptr.h"

#include "model/mrl/kmrl_messages.h"
#include "model/mrl/kmrl_text_checks.h"

// Creates, loads, stores and releases the type, number and name that apertures share. KmrlAptrOf
// runs each of these steps before handling its own values, so this part comes first in the image.
// Reading and writing use the same Members() list, which keeps their order equal.
KmrlAptr::KmrlAptr(std::int16_t type, const char* name) : m_type(type)
{
    if (KmrlTextIsPrintable(name)) {
        SetModified();
        m_name.AssignText(name);
    } else {
        KReportError(KmrlMsgNotPrintable);
        m_name.AssignText("");
    }
}

KmrlAptr::KmrlAptr(PkArchive& archive) : KlayObject(archive)
{
    KmrlReadMembers(archive, Members());
}

void KmrlAptr::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlAptr::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    KmrlReleaseMembers(Members());
}

PkObject* KmrlAptr::CloneInto(const PkObject*) const
{
    return nullptr;
}
