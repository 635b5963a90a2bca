// Transaction guards of the layout model over the store's transactions (objectdb/pk_transaction.h), which
// span every open database. After a design opens, the viewer calls KlayTxnNestEnter and KlayTxnBeginRead;
// before it closes the design it calls KlayTxnEnd. In a read transaction changes are not recorded.
#pragma once

// 0 no transaction, 1 in a write transaction, 3 in a read transaction, 2 in a checked write transaction.
int KlayTxnState();
// KlayTxnBeginWrite for kind 1, else KlayTxnBeginRead. All of these answer 1.
int KlayTxnBegin(int kind);
int KlayTxnBeginWrite();
int KlayTxnBeginRead();
// Ends one level with commit, or with abort.
int KlayTxnEnd();
int KlayTxnAbort();
// Adds one to the process nesting count; the first level holds the store's transaction (a refresh then
// rereads selectively).
int KlayTxnNestEnter();
