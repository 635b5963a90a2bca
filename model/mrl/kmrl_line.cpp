// Production lines: see kmrl_line.h.
#include "model/mrl/kmrl_line.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_process.h"

KmrlLine::KmrlLine(PkArchive& archive) : KmrlLibPrim(archive)
{
    KpcbReadListHead(m_head, archive);
}

void KmrlLine::Write(PkArchive& archive)
{
    KmrlLibPrim::Write(archive);
    KlayWriteListHead(archive, m_head);
}

KmrlProcess* KmrlLine::First()
{
    return KlayExpectClass<KmrlProcess>(KlayListFirst(this, KmrlProcess::ListKind()), this);
}

int KmrlLine::DeleteProcesses()
{
    KmrlDeletionScope running(this);
    try {
        for (KmrlLineIter it(this); it.More();) {
            KmrlProcess* process = it.Current();
            it.Step();
            if (process->Links().owner.Entry() == GetRodEntry())
                process->Unlink();
            else
                KReportError(KlayMsgNotManaged);
            process->DeleteMachineSpecs();
            KmrlDeleteListed(process);
        }
    } catch (const PkException&) {
        return 0;   // a damaged list: the store is marked damaged, what remains stays
    }
    return 1;
}

KmrlLineIter::KmrlLineIter(KmrlLine* line) : m_line(line), m_walk(line, KmrlProcess::ListKind())
{
    m_current = Typed(m_walk.First());
}

void KmrlLineIter::Step()
{
    PkObject* next = m_walk.Next();
    // A sound ring never gives the same element twice in a row; a damaged one may, also after the caller
    // took the current element out and deleted it.
    if (next && next == m_current)
        KlayDataFault(m_line);
    m_current = Typed(next);
}

KmrlProcess* KmrlLineIter::Typed(PkObject* process)
{
    return KlayExpectClass<KmrlProcess>(process, m_line);
}
