// Transaction guards of the layout model over the store's transactions (objectdb/pk_transaction.h), which
// span every open database. After a design opens, the viewer calls KlayTxnNestEnter and KlayTxnBeginRead;
// before it closes the design it calls KlayTxnEnd. In a read transaction changes are not recorded.
//
// A begin, commit or abort that a data server refuses answers 0 with the store's error mapped onto the
// error stack (KlayReportDatabaseError); a refused begin leaves nothing begun. A nested begin or end only
// counts and answers 1.
#pragma once

// The transaction state as the layout model names it.
enum KlayTxnStateCode : int {
    KlayTxnNone = 0,
    KlayTxnWrite = 1,
    KlayTxnWriteChecked = 2,
    KlayTxnRead = 3,
};

// KlayTxnNone, KlayTxnWrite, KlayTxnRead, or KlayTxnWriteChecked.
int KlayTxnState();
// KlayTxnBeginWrite for kind KlayTxnWrite, else KlayTxnBeginRead.
int KlayTxnBegin(int kind);
int KlayTxnBeginWrite();
int KlayTxnBeginRead();
// Ends one level with commit, or with abort.
int KlayTxnEnd();
int KlayTxnAbort();
// Adds one to the process nesting count; the first level holds the store's transaction (a refresh then
// rereads selectively).
int KlayTxnNestEnter();
