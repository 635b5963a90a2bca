// Transaction guards: see klay_txn.h.
#include "model/layout/klay_txn.h"

#include "objectdb/pk_transaction.h"

namespace {

int g_nesting = 0;

}  // namespace

int KlayTxnState()
{
    switch (PkTxnGetState()) {
    case kPkTxnWrite:
        return 1;
    case kPkTxnRead:
        return 3;
    case kPkTxnWriteChecked:
        return 2;
    default:
        return 0;
    }
}

int KlayTxnBegin(int kind)
{
    return kind == 1 ? KlayTxnBeginWrite() : KlayTxnBeginRead();
}

int KlayTxnBeginWrite()
{
    PkTxnBegin(kPkTxnWrite);
    return 1;
}

int KlayTxnBeginRead()
{
    PkTxnBegin(kPkTxnRead);
    return 1;
}

int KlayTxnEnd()
{
    PkTxnCommit();
    return 1;
}

int KlayTxnAbort()
{
    PkTxnAbort();
    return 1;
}

int KlayTxnNestEnter()
{
    if (g_nesting++ == 0)
        PkTxnHoldOn();
    return 1;
}
