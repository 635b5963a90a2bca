// The local database instance: see pk_database_inst.h.
#include "objectdb/pk_database_inst.h"

#include "objectdb/pk_database_table.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_ext_database.h"
#include "objectdb/pk_local_file.h"
#include "objectdb/pk_path.h"
#include "objectdb/pk_side_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

PkDatabaseInst::PkDatabaseInst(PkClassTable* classes) : PkDatabase(classes) {}

PkDatabaseInst::~PkDatabaseInst()
{
    if (IsOpen())
        Close();
}

bool PkDatabaseInst::Save(bool) { return false; }

bool PkDatabaseInst::SaveAs(const char*, bool) { return false; }

bool PkDatabaseInst::SaveTo(const char*, bool) { return false; }

void PkDatabaseInst::Refresh(bool) {}

bool PkDatabaseInst::GetKeepFlag() { return false; }

void PkDatabaseInst::SetKeepFlag(bool) {}

bool PkDatabaseInst::TxnStep(PkTxnStep) { return true; }

bool PkDatabaseInst::IsSamePath(const char* path)
{
    const PkExtPathMake parsed(path);
    return std::strcmp(parsed.pathName.Text(), m_path.Text()) == 0;
}

bool PkDatabaseInst::Open(const char* path, bool write, int)
{
    if (write) {
        PkSetLastError(kPkErrPermission);
        return false;
    }
    const PkExtPathMake parsed(path);
    const char* local = parsed.pathName.Text();
    if (::access(local, F_OK) != 0) {
        PkSetLastError(kPkErrNotFound);
        return false;
    }
    if (!PkIsPathFree(local, false)) {
        PkSetLastError(kPkErrBusy);
        return false;
    }
    if (!PkDatabase::Open(local, kReadOnly, 0666, false)) {
        PkSetLastError(kPkErrNotDatabase);
        return false;
    }
    m_name.AssignText(path);
    m_path.AssignText(local);
    m_realPath.AssignText(local);
    // The presence check above and this create are not one step: another process may take the lock in
    // between, and its lock answers busy as one found by the check would.
    if (!CreateLockFile() && HasFlag(kLockFile) && PkGetLastError() == kPkErrBusy) {
        PkDatabase::Close();
        PkSetLastError(kPkErrBusy);
        return false;
    }
    return true;
}

bool PkDatabaseInst::Close()
{
    const bool closed = PkDatabase::Close();
    RemoveLockFile();
    SetFlag(kLockFile, false);
    return closed;
}

bool PkDatabaseInst::CreateLockFile()
{
    if (!HasFlag(kLockFile))
        return false;
    PkLocalFile lock;
    if (!lock.Open(PkLockFileName(m_path.Text()).c_str(), kPkOpenCreateNew, 0666)) {
        // A lock that exists is another's: busy. Any other failure (a read-only folder or file system)
        // leaves the database viewable without a lock.
        PkSetLastError(lock.LastError() == kPkErrExists ? kPkErrBusy : lock.LastError());
        return false;
    }
    // Without its identity the lock could not be told from another's later, so it is never removed.
    m_ownsLockFile = lock.Identity(&m_lockFile);
    return lock.Close();
}

bool PkDatabaseInst::RemoveLockFile()
{
    if (!HasFlag(kLockFile) || !m_ownsLockFile)
        return false;
    m_ownsLockFile = false;
    // Someone may have deleted this lock while the database was open and another process made its own
    // since: that one stays. The check and the unlink are two steps, and POSIX has no unlink-if-same-file:
    // a lock swapped in between them would still be removed (only a lock folder would close that window).
    const std::string name = PkLockFileName(m_path.Text());
    PkFileIdentity found;
    return PkLocalFile::IdentityAt(name, &found) && found == m_lockFile && ::unlink(name.c_str()) == 0;
}

bool PkDatabaseInst::CanShare(bool write) { return !write; }

void PkDatabaseInst::Release(PkExtDatabase* user)
{
    if (m_refCount == 1) {
        delete this;
    } else {
        --m_refCount;
        DetachUser(user);
    }
    user->ClearInstance();
}

void PkDatabaseInst::AttachUser(PkExtDatabase* user) { m_users.push_back(user); }

void PkDatabaseInst::DetachUser(PkExtDatabase* user)
{
    const auto found = std::find(m_users.begin(), m_users.end(), user);
    if (found != m_users.end())
        m_users.erase(found);
}

bool PkDatabaseInst::AllUsersReadOnly() const
{
    return std::none_of(m_users.begin(), m_users.end(),
                        [](const PkExtDatabase* user) { return user->IsWritable(); });
}

PkDatabaseInst* PkFindInstance(const char* path)
{
    for (PkDatabase* database : PkGetDatabaseTable().slots) {
        auto* instance = dynamic_cast<PkDatabaseInst*>(database);
        if (instance && instance->IsSamePath(path))
            return instance;
    }
    return nullptr;
}

PkExtDatabase* PkIsOpenPath(const char* path)
{
    PkDatabaseInst* instance = PkFindInstance(path);
    return instance ? instance->GetFirstUser() : nullptr;
}
