// Transactions over all open databases: see pk_transaction.h. Participants are the open data-server
// instances, bracketed in the order of their real paths (bytes compared unsigned). A begin that a
// participant refuses is taken back from the participants that had begun, and nothing is begun. A commit
// that a participant refuses to prepare (nothing is written then) or to complete ends as an abort. A step
// that fails at the end of a transaction (rollback, the closing commit) ends it all the same and is
// answered false. The original ended the process in all these cases.
#include "objectdb/pk_transaction.h"

#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_ext_database.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Deferred {
    PkExtDatabase* database;
    bool keep;
};

struct TxnState {
    int state = kPkTxnNone;
    int checkMode = kPkCheckNone;
    bool checking = false;
    std::int32_t depth = 0;
    bool held = false;
    bool forcePrepare = false;   // "txn-prepare pre_force" instead of "txn-prepare pre"
    std::vector<std::int32_t> participants;   // database indices
    std::vector<Deferred> deferred;
};

TxnState g_txn;

PkDatabaseInst* InstanceAt(std::int32_t index)
{
    return dynamic_cast<PkDatabaseInst*>(PkDatabaseOfIndex(index));
}

bool PathBefore(const PkDatabaseInst* a, const PkDatabaseInst* b)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a->RealPath().Text());
    const auto* y = reinterpret_cast<const unsigned char*>(b->RealPath().Text());
    return std::lexicographical_compare(x, x + std::strlen(a->RealPath().Text()), y,
                                        y + std::strlen(b->RealPath().Text()));
}

void CollectParticipants()
{
    std::vector<PkDatabaseInst*> remote;
    for (PkDatabase* database : PkGetDatabaseTable().slots) {
        auto* instance = dynamic_cast<PkDatabaseInst*>(database);
        if (instance && !instance->IsLocal())
            remote.push_back(instance);
    }
    std::stable_sort(remote.begin(), remote.end(), PathBefore);
    g_txn.participants.clear();
    for (PkDatabaseInst* instance : remote)
        g_txn.participants.push_back(instance->Index());
}

bool BeginStep(PkDatabaseInst* instance)
{
    if (g_txn.state == kPkTxnWrite)
        return instance->TxnStep(PkTxnStep::BeginWrite);
    if (g_txn.state == kPkTxnRead)
        return instance->TxnStep(PkTxnStep::BeginRead);
    return true;
}

// Ends the part of a participant whose begin went through, when another refused to begin.
void UndoBegin(PkDatabaseInst* instance)
{
    if (g_txn.state == kPkTxnWrite) {
        instance->TxnStep(PkTxnStep::Rollback);
        instance->TxnStep(PkTxnStep::CommitWrite);
    } else if (g_txn.state == kPkTxnRead) {
        instance->TxnStep(PkTxnStep::AbortRead);
    }
}

bool PrepareStep(PkDatabaseInst* instance)
{
    return g_txn.state != kPkTxnWrite ||
           instance->TxnStep(g_txn.forcePrepare ? PkTxnStep::PreparePreForce : PkTxnStep::PreparePre);
}

bool CommitStep(PkDatabaseInst* instance)
{
    if (g_txn.state == kPkTxnRead)
        return instance->TxnStep(PkTxnStep::CommitRead);
    if (g_txn.state != kPkTxnWrite)
        return true;
    bool done = true;
    if (!instance->AllUsersReadOnly())
        done = instance->Flush();
    return instance->TxnStep(PkTxnStep::PreparePost) && done;
}

bool CloseStep(PkDatabaseInst* instance)
{
    return g_txn.state != kPkTxnWrite || instance->TxnStep(PkTxnStep::CommitWrite);
}

bool AbortStep(PkDatabaseInst* instance)
{
    if (g_txn.state != kPkTxnWrite && g_txn.state != kPkTxnRead)
        return true;
    instance->Refresh(true);
    return instance->TxnStep(g_txn.state == kPkTxnWrite ? PkTxnStep::Rollback : PkTxnStep::AbortRead);
}

// Runs one step on every participant still open, in order; false when any of them failed.
template <class Step>
bool ForEachParticipant(Step step)
{
    bool done = true;
    for (std::int32_t index : g_txn.participants) {
        if (PkDatabaseInst* instance = InstanceAt(index))
            done = step(instance) && done;
    }
    return done;
}

void ReleaseDeferred()
{
    const std::vector<Deferred> deferred = std::move(g_txn.deferred);
    g_txn.deferred.clear();
    for (const Deferred& entry : deferred) {
        if (PkDatabaseInst* instance = entry.database->Instance()) {
            instance->SetKeepFlag(entry.keep);
            instance->Release(entry.database);
        }
    }
}

// Ends one level of nesting; true when it was the outermost level of a running transaction. An end without
// a begin leaves the depth at 0.
bool EndLevel()
{
    const std::int32_t was = g_txn.depth;
    if (g_txn.depth > 0)
        --g_txn.depth;
    return was == 1 && g_txn.state != kPkTxnNone;
}

void EndTransaction()
{
    g_txn.state = kPkTxnNone;
    g_txn.checkMode = kPkCheckNone;
    g_txn.forcePrepare = false;
}

}  // namespace

bool PkTxnBegin(int type)
{
    if (g_txn.depth++ > 0 || g_txn.state != kPkTxnNone)
        return false;
    CollectParticipants();
    g_txn.state = type == kPkTxnWriteChecked ? kPkTxnWrite : type;
    g_txn.forcePrepare = false;
    g_txn.checkMode = type == kPkTxnWrite || type == kPkTxnWriteChecked ? kPkCheckWrite
                      : type == kPkTxnRead                              ? kPkCheckRead
                                                                        : kPkCheckNone;
    std::vector<PkDatabaseInst*> begun;
    for (std::int32_t index : g_txn.participants) {
        PkDatabaseInst* instance = InstanceAt(index);
        if (!instance)
            continue;
        if (!BeginStep(instance)) {
            for (PkDatabaseInst* done : begun)
                UndoBegin(done);
            EndTransaction();
            g_txn.participants.clear();
            g_txn.depth = 0;
            return false;
        }
        begun.push_back(instance);
    }
    return true;
}

void PkTxnForcePrepare()
{
    if (g_txn.state != kPkTxnNone)
        g_txn.forcePrepare = true;
}

bool PkTxnCommit()
{
    if (!EndLevel())
        return false;
    // A participant that refuses to prepare (then nothing is written) or fails its commit step (its write
    // or "txn-prepare post") fails the whole commit: every part is rolled back as by an abort, local
    // changes reread from the file, so that no participant commits while another does not.
    const bool committed = ForEachParticipant(PrepareStep) && ForEachParticipant(CommitStep);
    if (!committed)
        ForEachParticipant(AbortStep);
    const bool done = ForEachParticipant(CloseStep) && committed;
    EndTransaction();
    ReleaseDeferred();
    return done;
}

bool PkTxnAbort()
{
    if (!EndLevel())
        return false;
    bool done = ForEachParticipant(AbortStep);
    ReleaseDeferred();
    done = ForEachParticipant(CloseStep) && done;
    EndTransaction();
    return done;
}

int PkTxnGetState() { return g_txn.state; }

int PkTxnCheckMode() { return g_txn.checkMode; }

std::int32_t PkTxnDepth() { return g_txn.depth; }

void PkTxnSetChecking(bool on) { g_txn.checking = on; }

bool PkTxnIsChecking() { return g_txn.checking; }

bool PkTxnIsHeld() { return g_txn.held; }

void PkTxnHoldOn() { g_txn.held = true; }

void PkTxnHoldOff() { g_txn.held = false; }

bool PkTxnJoin(PkDatabaseInst* instance)
{
    const std::int32_t index = instance->Index();
    if (std::find(g_txn.participants.begin(), g_txn.participants.end(), index) == g_txn.participants.end())
        g_txn.participants.push_back(index);
    return BeginStep(instance);
}

bool PkTxnLeave(PkDatabaseInst* instance, bool commit)
{
    bool done = true;
    if (commit) {
        done = PrepareStep(instance) && CommitStep(instance);
        if (!done)
            AbortStep(instance);
    } else {
        done = AbortStep(instance);
    }
    return CloseStep(instance) && done;
}

void PkTxnDefer(PkExtDatabase* database, bool keep) { g_txn.deferred.push_back(Deferred{database, keep}); }

bool PkTxnTakeDeferred(PkExtDatabase* database)
{
    for (auto it = g_txn.deferred.begin(); it != g_txn.deferred.end(); ++it) {
        if (it->database == database) {
            const bool keep = it->keep;
            g_txn.deferred.erase(it);
            return keep;
        }
    }
    return false;
}
