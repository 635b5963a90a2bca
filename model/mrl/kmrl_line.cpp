// Production lines: see kmrl_line.h.
#include "model/mrl/kmrl_line.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_lib_object.h"
#include "model/mrl/kmrl_process.h"

KmrlLine::KmrlLine(PkArchive& archive) : KmrlLibPrim(archive)
{
    // The base constructor has already consumed the entry part, so the archive now stands at the
    // list head.
    KpcbReadListHead(m_head, archive);
}

void KmrlLine::Write(PkArchive& archive)
{
    KmrlLibPrim::Write(archive);
    KlayWriteListHead(archive, m_head);
}

KmrlProcess* KmrlLine::First()
{
    // A first element of another class is damaged data and throws instead of being returned.
    return KlayExpectClass<KmrlProcess>(KlayListFirst(this, KmrlProcess::ListKind()), this);
}

int KmrlLine::DeleteProcesses()
{
    KmrlDeletionScope running(this);
    // The walk's constructor already loads the first process and can throw, so it sits inside the
    // try too. Processes deleted before a fault stay deleted.
    try {
        for (KmrlLineIter it(this); it.More();) {
            KmrlProcess* process = it.Current();
            // Step needs the links of the current process, so it runs before the deletion. With
            // processes A, B, C it makes B current while A is deleted; if that also deletes B,
            // More starts again at C.
            it.Step();
            // A foreign owner is only reported; the process and its machine specifications are
            // deleted either way.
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
