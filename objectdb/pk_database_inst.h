// PkDatabaseInst: the shared, reference-counted instance of one database path. Application databases
// (PkExtDatabase) that open the same path attach to one instance. This class is the local instance: a
// database on a local disk, opened read-only, guarded against other processes by the lock and save files
// beside it. A data-server instance derives from it, clears the local flag and overrides the virtual
// operations (open, close, save, refresh, sharing, lock files) and the transaction steps.
//
// Life: created by the first Attach of a path with count 1; each further attach retains it; the last
// Release deletes it, and its destructor closes it.
#pragma once

#include "objectdb/pk_database.h"
#include "objectdb/pk_local_file.h"
#include "objectdb/pk_string.h"

#include <cstdint>
#include <vector>

class PkExtDatabase;

// What a transaction asks of a participating instance (sent as data-server commands by a remote instance).
enum class PkTxnStep {
    BeginWrite, BeginRead, PreparePre, PreparePost, CommitRead, CommitWrite, AbortRead, Rollback, PreparePreForce
};

class PkDatabaseInst : public PkDatabase {
public:
    enum Flag : std::uint32_t { kLocal = 1u << 0, kRefreshing = 1u << 1, kLockFile = 1u << 2 };

    explicit PkDatabaseInst(PkClassTable* classes);
    ~PkDatabaseInst() override;

    // Virtual operations, in the order of the original's table. A local instance cannot save.
    virtual bool Save(bool checkDiskLimit);
    virtual bool SaveAs(const char* target, bool overwrite);
    virtual bool SaveTo(const char* target, bool overwrite);
    virtual void Refresh(bool localOnly);
    virtual bool IsSamePath(const char* path);
    // Opens the path read-only. Last error 6 when asked to write, 3 when the file is missing, 5 when its lock
    // or save file exists (found, or met by the lock's exclusive create), 8 when it is no database or is
    // damaged.
    virtual bool Open(const char* path, bool write, int openMode);
    virtual bool Close();
    virtual bool GetKeepFlag();
    virtual void SetKeepFlag(bool keep);
    virtual void Retain() { ++m_refCount; }
    // Drops one user; the last one deletes the instance. The user's ClearInstance runs in every case.
    virtual void Release(PkExtDatabase* user);
    virtual void AttachUser(PkExtDatabase* user);
    virtual void DetachUser(PkExtDatabase* user);
    virtual bool CanShare(bool write);
    // When the instance keeps a lock file (kLockFile): creates it exclusively. False when none was made;
    // the last error is then 5 (busy) when a lock file exists already.
    virtual bool CreateLockFile();
    // Deletes the lock file, only when this instance created it and it is still the file at the lock's name.
    virtual bool RemoveLockFile();
    // One step of the running transaction; a local instance takes no part and answers true.
    virtual bool TxnStep(PkTxnStep step);

    bool AllUsersReadOnly() const;
    PkExtDatabase* GetFirstUser() const { return m_users.empty() ? nullptr : m_users.front(); }
    PkExtDatabase* FirstUser() const override { return GetFirstUser(); }
    bool IsLocal() const { return (m_flags & kLocal) != 0; }
    bool IsRefreshing() const override { return (m_flags & kRefreshing) != 0; }
    void SetFlag(Flag flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool HasFlag(Flag flag) const { return (m_flags & flag) != 0; }
    std::int32_t RefCount() const { return m_refCount; }
    const PkString& Name() const { return m_name; }
    const PkString& Path() const { return m_path; }
    const PkString& RealPath() const { return m_realPath; }

protected:
    std::int32_t m_refCount = 1;
    std::vector<PkExtDatabase*> m_users;   // attached application databases, in attach order
    PkString m_name{PkMemHeap::GetProcHeap()};      // as the caller gave it
    PkString m_path{PkMemHeap::GetProcHeap()};
    PkString m_realPath{PkMemHeap::GetProcHeap()};
    std::uint32_t m_flags = kLocal;
    bool m_ownsLockFile = false;   // set by a successful CreateLockFile, cleared by RemoveLockFile
    PkFileIdentity m_lockFile;     // the lock file this instance made, while m_ownsLockFile
};

// The open instance whose IsSamePath accepts the path, or null.
PkDatabaseInst* PkFindInstance(const char* path);
// The first application database attached to the instance of a path, or null.
PkExtDatabase* PkIsOpenPath(const char* path);
