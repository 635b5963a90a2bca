// Roots of manufacturing libraries: see kmrl_container.h.
#include "model/mrl/kmrl_container.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_lib_prim.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_members.h"
#include "model/mrl/kmrl_messages.h"

KmrlContainer::KmrlContainer(PkArchive& archive) : KlayContainer(archive)
{
    KmrlReadMembers(archive, Members());
}

KmrlContainer::~KmrlContainer()
{
    KmrlDeleting(this, [this] {
        // The line and the entry go before the library: deleting the library deletes every entry it lists,
        // the line and the entry too when it lists them, and neither may be touched once it is gone. The
        // line goes first, so that its processes are deleted with it also when it is the entry.
        if (!m_line.IsNull())
            DeleteLine();
        if (!m_entry.IsNull())
            DeleteEntry();
        for (const KlayRef& owned : m_owned)
            KparaDeleteTarget(owned);
    });
}

void KmrlContainer::Write(PkArchive& archive)
{
    KlayContainer::Write(archive);
    KmrlWriteMembers(archive, Members());
}

void KmrlContainer::DeleteEntry()
{
    KmrlDeletionScope running(this);   // a damaged entry may own the root: it stays
    if (auto* entry = KlayExpectClass<KmrlLibPrim>(m_entry.Get(), this)) {
        if (auto* library = KlayExpectClass<KmrlLib>(m_owned[0].Get(), this))
            library->Remove(entry);
        else
            KReportError(KlayMsgNotManaged);
        KmrlDeleteListed(entry);
    }
    m_entry.Clear();
    SetModified();
}

void KmrlContainer::DeleteLine()
{
    KmrlDeletionScope running(this);   // a damaged line may own the root: it stays
    auto* line = KlayExpectClass<KmrlLine>(m_line.Get(), this);
    if (line && !line->DeleteProcesses()) {
        KmrlPost(KmrlMsgLineNotDeleted);
        return;
    }
    KmrlDeleteListed(line);
    m_line.Clear();
    SetModified();
}
