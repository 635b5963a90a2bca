// Manufacturing libraries: see kmrl_lib.h.
#include "model/mrl/kmrl_lib.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_lib_prim.h"

// Loads and saves the head of a library's circular entry list and takes entries out of it.
// Deleting the library walks the list, unlinking each entry through Remove before deleting it.
KmrlLib::KmrlLib(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListHead(m_head, archive);
}

KmrlLib::~KmrlLib()
{
    KmrlDeleting(this, [this] {
        for (KmrlLibIter it(this); it.More();) {
            KmrlLibPrim* entry = it.Current();
            // Steps on while the entry is still linked and alive; after the next two lines the
            // walk could not continue from it.
            it.Step();
            Remove(entry);
            KmrlDeleteListed(entry);
        }
    });
}

void KmrlLib::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteListHead(archive, m_head);
}

KmrlLibPrim* KmrlLib::First()
{
    return KlayExpectClass<KmrlLibPrim>(KlayListFirst(this, KmrlLibPrim::ListKind()), this);
}

KmrlLibPrim* KmrlLib::Remove(KmrlLibPrim* entry)
{
    if (!entry || entry->Links().owner.Entry() != GetRodEntry()) {
        KReportError(KlayMsgNotManaged);
        return nullptr;
    }
    return entry->Unlink();
}
