// Transaction guards: see klay_txn.h.
#include "model/layout/klay_txn.h"

#include "model/layout/klay_database.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_transaction.h"

namespace {

int g_nesting = 0;

// Begins a store transaction; a refusal (the depth stays where it was) is reported. The store's error word
// is cleared first, so that a refusal the server gives no code for is not reported with an older one.
int Begin(int type)
{
    const std::int32_t depth = PkTxnDepth();
    PkSetLastError(0);
    if (!PkTxnBegin(type) && PkTxnDepth() == depth) {
        KlayReportDatabaseError();
        return 0;
    }
    return 1;
}

// Ends one level through `end`; a failed end of the outermost level is reported.
int End(bool (*end)())
{
    const bool outermost = PkTxnDepth() == 1 && PkTxnGetState() != kPkTxnNone;
    if (outermost)
        PkSetLastError(0);
    if (!end() && outermost) {
        KlayReportDatabaseError();
        return 0;
    }
    return 1;
}

}  // namespace

int KlayTxnState()
{
    switch (PkTxnGetState()) {
    case kPkTxnWrite:
        return KlayTxnWrite;
    case kPkTxnRead:
        return KlayTxnRead;
    case kPkTxnWriteChecked:
        return KlayTxnWriteChecked;
    default:
        return KlayTxnNone;
    }
}

int KlayTxnBegin(int kind)
{
    return kind == KlayTxnWrite ? KlayTxnBeginWrite() : KlayTxnBeginRead();
}

int KlayTxnBeginWrite()
{
    return Begin(kPkTxnWrite);
}

int KlayTxnBeginRead()
{
    return Begin(kPkTxnRead);
}

int KlayTxnEnd()
{
    return End(PkTxnCommit);
}

int KlayTxnAbort()
{
    return End(PkTxnAbort);
}

int KlayTxnNestEnter()
{
    if (g_nesting++ == 0)
        PkTxnHoldOn();
    return 1;
}
