// Application databases and their attachment to instances: see pk_ext_database.h.
#include "objectdb/pk_ext_database.h"

#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_transaction.h"

// Connects application databases to instances that several of them can share, and lets go of them
// again. Attach drops the instance held so far, then either joins the one already open for the
// path or creates and opens its own. Data-server instances also take part in the transaction
// through PkTxnJoin and PkTxnLeave, which local ones skip. Inside a transaction Close only defers
// or does nothing; outside one it releases the instance.
PkExtDatabase::PkExtDatabase(PkClassTable* classes, bool local)
    : m_classes(classes), m_flags(kDirectAccess | (local ? kLocal : 0u))
{
    if (m_classes)
        m_classes->AddRef();
}

PkExtDatabase::~PkExtDatabase()
{
    if (m_instance)
        Release(m_instance->IsOpen());
    if (m_classes)
        m_classes->Release();
}

bool PkExtDatabase::Attach(const char* path, bool write, int openMode)
{
    if (m_instance)
        Release(m_instance->IsOpen());
    SetFlag(kWrite, write);
    if (PkDatabaseInst* found = PkFindInstance(path))
        return AttachToOpen(found, write);
    PkDatabaseInst* instance = PkCreateInstance(*this);
    if (!instance)
        return false;
    // Set before Open, the call during which the instance would need to know about its lock file.
    instance->SetFlag(PkDatabaseInst::kLockFile, HasFlag(kLockFile));
    bool opened = false;
    try {
        opened = instance->Open(path, write, openMode);
    } catch (...) {
        // Memory ran out or the file's header is damaged: the instance goes, with the class table it holds.
        instance->Release(this);
        throw;
    }
    if (!opened) {
        instance->Release(this);
        return false;
    }
    instance->AttachUser(this);
    m_instance = instance;
    if (!instance->IsLocal())
        PkTxnJoin(instance);
    return true;
}

bool PkExtDatabase::AttachToOpen(PkDatabaseInst* instance, bool write)
{
    const bool remote = !instance->IsLocal();
    // A data-server instance leaves the transaction before CanShare is asked and joins again below
    // whatever the answer, so a refusal does not end the part of its present users.
    if (remote)
        PkTxnLeave(instance, true);
    const bool shared = instance->CanShare(write);
    if (shared) {
        instance->Retain();
        instance->AttachUser(this);
        m_instance = instance;
    } else if (instance->IsLocal()) {
        // Only a local refusal sets the code here; for a data-server instance this method leaves
        // the error word alone.
        PkSetLastError(kPkErrPermission);
    }
    if (remote)
        PkTxnJoin(instance);
    return shared;
}

void PkExtDatabase::Release(bool fileOpen)
{
    PkDatabaseInst* instance = m_instance;
    if (!instance)
        return;
    if (fileOpen && !instance->IsLocal()) {
        // Hands over the write wish that Close may have deferred, before the leave that follows.
        instance->SetKeepFlag(PkTxnTakeDeferred(this));
        PkTxnLeave(instance, true);
    }
    instance->Release(this);
}

bool PkExtDatabase::Close(bool write)
{
    PkDatabaseInst* instance = m_instance;
    if (!instance)
        return false;
    // Nothing is released on this path: the instance stays attached, and true does not mean that
    // it was closed.
    if (PkTxnGetState() != kPkTxnNone) {
        if (!instance->IsLocal())
            PkTxnDefer(this, write);
        return true;
    }
    bool closed = true;
    if (!instance->IsLocal()) {
        instance->SetKeepFlag(write);
        closed = PkTxnLeave(instance, true);
    }
    // Only the last user closes: the others still read through the shared instance. The close writes what
    // a writing user changed, so its outcome is that user's answer.
    if (instance->RefCount() == 1)
        closed = instance->Close() && closed;
    instance->Release(this);
    // A failure counts only for a writer: with closed false, a reader still gets true and a writer
    // false.
    return closed || !write;
}

const char* PkExtDatabase::GetPathText() const
{
    return m_instance ? m_instance->Name().Text() : nullptr;
}

PkObject* PkExtDatabase::FindRoot(const char* name) const
{
    return m_instance && m_instance->IsOpen() ? m_instance->FindRoot(name) : nullptr;
}
