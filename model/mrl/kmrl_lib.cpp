// Manufacturing libraries: see kmrl_lib.h.
#include "model/mrl/kmrl_lib.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_lib_prim.h"

KmrlLib::KmrlLib(PkArchive& archive) : KlayObject(archive)
{
    KpcbReadListHead(m_head, archive);
}

KmrlLib::~KmrlLib()
{
    KmrlDeleting(this, [this] {
        for (KmrlLibIter it(this); it.More();) {
            KmrlLibPrim* entry = it.Current();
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

KmrlLibIter::KmrlLibIter(KmrlLib* library) : m_library(library), m_walk(library, KmrlLibPrim::ListKind())
{
    m_current = Typed(m_walk.First());
}

void KmrlLibIter::Step()
{
    PkObject* next = m_walk.Next();
    // A sound ring never gives the same element twice in a row; a damaged one may, also after the caller
    // took the current element out and deleted it.
    if (next && next == m_current)
        KlayDataFault(m_library);
    m_current = Typed(next);
}

KmrlLibPrim* KmrlLibIter::Typed(PkObject* entry)
{
    return KlayExpectClass<KmrlLibPrim>(entry, m_library);
}
