// Transactions over every open database of the process at once. The check mode tells PkObject::SetModified
// whether a change is recorded (write transaction), ignored (read transaction) or, outside a transaction,
// recorded or refused (when transaction checking is on). Databases served by the data server take part
// through their instances' transaction steps, in the order of their paths; local databases only through the
// check mode. Nested begins and ends only count; the outermost end decides.
#pragma once

#include <cstdint>

class PkDatabaseInst;
class PkExtDatabase;

enum : int { kPkTxnWrite = 0, kPkTxnRead = 1, kPkTxnWriteChecked = 2, kPkTxnNone = 3 };
enum : int { kPkCheckWrite = 0, kPkCheckRead = 1, kPkCheckNone = 2 };

// True when a new outermost transaction began; false for a nested begin (only counted), when a
// transaction is already running, or when a participant refused to begin. A refused begin leaves nothing
// begun: the participants that had begun are rolled back, and the state and the depth are as before.
bool PkTxnBegin(int type);
// The running transaction prepares its commit with "txn-prepare pre_force" instead of "txn-prepare pre";
// the next begin goes back to "pre".
void PkTxnForcePrepare();
// Ends one level; at the outermost level commits every participant. True when it committed and every
// participant did its part.
bool PkTxnCommit();
// Ends one level; at the outermost level rolls every participant back. True when it did.
bool PkTxnAbort();
int PkTxnGetState();
int PkTxnCheckMode();
std::int32_t PkTxnDepth();

// The process switch of transaction checking (the layout database turns it on while libraries are open).
void PkTxnSetChecking(bool on);
bool PkTxnIsChecking();

// The hold: while it is on, a refresh rereads selectively.
bool PkTxnIsHeld();
void PkTxnHoldOn();
void PkTxnHoldOff();

// An instance that attaches during a transaction takes part from now on.
bool PkTxnJoin(PkDatabaseInst* instance);
// Ends an instance's part in the running transaction before it is shared or released.
bool PkTxnLeave(PkDatabaseInst* instance, bool commit);
// Releases of application databases deferred to the end of the running transaction.
void PkTxnDefer(PkExtDatabase* database, bool keep);
// Takes a database's deferred release off the list; its keep flag, or false when it had none.
bool PkTxnTakeDeferred(PkExtDatabase* database);
