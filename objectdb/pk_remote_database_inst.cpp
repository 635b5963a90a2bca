// The data-server database instance: connecting, opening, closing, refreshing, sharing and transaction
// steps. See pk_remote_database_inst.h; saving under another path is in pk_remote_save.cpp.
#include "objectdb/pk_remote_database_inst.h"

#include "objectdb/pk_database_table.h"
#include "objectdb/pk_environment.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_path.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/pk_side_files.h"

#include <optional>

namespace {

// Runs a database whose file lies with a data server: the base class reads and writes through a
// file slot, while locks, flags, side files and transaction steps go as commands over one
// connection. Open connects, authenticates, registers the path and checks for other users before
// the base opens the file; Close undoes this in reverse and ends in Disconnect. A working copy
// keeps a backup beside the file, which Save renews and Close either deletes or puts back.
// Failures are reported through the last error, and a lost connection is told apart from a refusal
// by the server.
constexpr std::uint32_t kPermission = 0666;

// The IPv4 address of this host's name, looked up once.
std::optional<std::uint32_t> LocalHostAddress()
{
    // A failed look-up is kept as well: the empty value stays for the life of the process, and
    // with it direct file access stays off.
    static const std::optional<std::uint32_t> address = [] {
        char name[256];
        return PkGetHostName(name, sizeof name) == 0 ? GetHostEntry(name) : std::nullopt;
    }();
    return address;
}

// The flag word the server keeps for an open database.
std::uint32_t OpenFlagWord(bool write, int openMode)
{
    const auto b = static_cast<std::uint32_t>(openMode);
    // For openMode 0 the first term is 28 when writing (252 & 31) and 16 when reading (1008 & 31);
    // the second adds 32, so the words are 60 and 48. With openMode 1 they are 61 and 53.
    return ((63u << (write ? 2 : 4)) & 31u) | ((b | 8u) * 4u) | b;
}

// The range test comes first because shifting a 32-bit word by a negative count or by 32 and more
// is undefined.
bool HasBit(std::uint32_t word, int bit) { return bit >= 0 && bit < 32 && ((word >> bit) & 1u) != 0; }

}  // namespace

PkExtDatabaseInst::PkExtDatabaseInst(PkClassTable* classes, bool directAccess)
    : PkDatabaseInst(classes), m_extFlags(kKeep | (directAccess ? kDirectAllowed : 0u))
{
    SetFlag(kLocal, false);
    auto slot = std::make_unique<PkExtFileSlot>();
    // The plain pointer is taken before ownership moves to the base. It lets this class switch the
    // slot's target while the base keeps using the same file object.
    m_slot = slot.get();
    SetFile(std::move(slot));
    // The result is dropped; the call fills the cached address, so that later connects need no
    // look-up.
    LocalHostAddress();
}

PkExtDatabaseInst::~PkExtDatabaseInst()
{
    // The second test covers an instance that is connected but has no open database; Close then
    // only disconnects.
    if (IsOpen() || m_connection->IsConnected())
        Close();
}

// Works on the connection it is given and changes no member, so IsSamePath can use it with a
// temporary one. A null file in the result means failure, with the last error set.
PkExtDatabaseInst::Connected PkExtDatabaseInst::ConnectTo(const std::string& host, PkExtSockClient& connection) const
{
    Connected made;
    if (!connection.Connect(host.c_str(), PkGetPort(), &made.address)) {
        PkSetLastError(kPkErrConnectionRefused);
        return made;
    }
    const std::optional<std::string> version = connection.Request("utl-version-no");
    // No answer counts as a refused connection, while -err or a version below this program's
    // counts as a server too old. An equal version passes.
    if (!version || *version == "-err" || PkVersionNo() > PkReplyVersion(*version)) {
        connection.Close();
        PkSetLastError(version ? kPkErrServerTooOld : kPkErrConnectionRefused);
        return made;
    }
    // An empty local address equals no server address, so an unknown host address leads to the
    // remote file.
    const bool direct = (m_extFlags & kDirectAllowed) && LocalHostAddress() == made.address;
    made.file = direct ? std::make_unique<PkExtDirectFile>(connection) : std::make_unique<PkExtRemoteFile>(connection);
    made.auth = PkCreateAuthClient(connection, host);
    const int result = made.auth ? made.auth->Authenticate() : kPkAuthError;
    if (result != kPkAuthSuccess) {
        // The authentication details and the state of the connection are read before the resets
        // below, which destroy the one and end the other.
        const std::int32_t info = made.auth ? made.auth->GetAuthInfo() : 0;
        const bool lost = connection.IsBroken();
        made.auth.reset();
        made.file.reset();   // ends the connection
        PkSetLastError(lost ? kPkErrConnectionRefused : kPkErrAuthentication);
        PkSetLastInfo(info);
        return made;
    }
    PkCmdTimeout(connection, PkGetDatabaseTable().timeOut);
    // The answer is not looked at; only a connection broken by now turns the result into a
    // failure.
    connection.Request(std::string("utl-progname ") + PkGetDatabaseTable().processName.Text());
    if (connection.IsBroken()) {
        made.auth.reset();
        made.file.reset();
        PkSetLastError(kPkErrConnectionRefused);
    }
    return made;
}

bool PkExtDatabaseInst::ConnectAndRegister(const char* path)
{
    const PkExtPathMake parsed(path);
    m_hostName = parsed.servName.Text();
    Connected made = ConnectTo(m_hostName, *m_connection);
    if (!made.file)
        return false;
    m_file = std::move(made.file);
    m_auth = std::move(made.auth);
    SetServerAddress(made.address);
    // The slot only points at the file that m_file owns, so the target has to be cleared before
    // m_file is reset, as Disconnect does.
    m_slot->SetTarget(m_file.get());
    m_name.AssignText(path);
    // m_name keeps the text as the caller gave it; m_path gets the server's form, resolved by the
    // server when the locator is enabled.
    std::string serverPath = parsed.pathName.Text();
    if (PkLocatorEnabled()) {
        const std::optional<std::string> resolved = PkCmdDbResolve(*m_connection, serverPath);
        if (!resolved)
            return Abandon(PkGetLastError());
        serverPath = *resolved;
    }
    m_path.AssignText(serverPath.c_str());
    const std::optional<std::string> hostFile = PkCmdDbHostfile(*m_connection, serverPath);
    if (!hostFile)
        return Abandon(PkGetLastError());
    m_hostFile = *hostFile;
    PkCmdDbRegist(*m_connection, this, serverPath, true);
    if (IsLost())
        return Abandon(kPkErrConnectionRefused);
    m_auth->Impersonate();
    m_auth.reset();
    m_heartbeat.Start(*m_connection);
    if (const std::int32_t refused = DiskLimitError(*m_connection, serverPath))
        return Abandon(refused);
    return true;
}

void PkExtDatabaseInst::SetServerAddress(std::uint32_t address)
{
    m_serverAddress = address;
    // The flag is only updated when direct access is allowed and the local address is known;
    // otherwise it keeps its value.
    if ((m_extFlags & kDirectAllowed) && LocalHostAddress())
        m_extFlags = *LocalHostAddress() != address ? (m_extFlags | kServerElsewhere) : (m_extFlags & ~kServerElsewhere);
}

std::int32_t PkExtDatabaseInst::DiskLimitError(PkExtSockClient& connection, const std::string& path)
{
    const std::optional<std::int32_t> answer = PkCmdUtlDisklimit(connection, path);
    if (!answer)
        return kPkErrConnectionRefused;
    // Zero means no objection. The default case falls back to the disk limit error when no last
    // error is set, so an unexpected answer is not returned as success.
    switch (*answer) {
    case 0: return 0;
    case 1: return kPkErrDiskLimit;
    case 3: return kPkErrNotFound;
    default: return PkGetLastError() != 0 ? PkGetLastError() : kPkErrDiskLimit;   // the server's own error
    }
}

// Three results: true for a database in use, false for a free one, and empty when the server gave
// no answer, which callers must not take for free.
std::optional<bool> PkExtDatabaseInst::IsBusy(PkExtSockClient& connection, const std::string& path, int flagBit,
                                              bool backup, int fileMode)
{
    // A negative bit skips the question about flags and leaves the decision to the side files.
    if (flagBit >= 0) {
        const std::optional<std::uint32_t> flags = PkCmdDbGetflags(connection, path.c_str());
        if (!flags)
            return std::nullopt;
        if (HasBit(*flags, flagBit))
            return true;
    }
    // The order matters: the loop takes the first two names, and the backup, placed last, only
    // when asked for. An access result of 0 means the file is there, and so the database is busy.
    const std::string sides[] = {PkLockFileName(path.c_str()), PkSaveFileName(path.c_str()),
                                 PkBackupFileName(path.c_str())};
    for (int i = 0; i < (backup ? 3 : 2); ++i) {
        const std::optional<std::int32_t> access = PkCmdUtlAccess(connection, sides[i], 0, fileMode);
        if (!access)
            return std::nullopt;
        if (*access == 0)
            return true;
    }
    return false;
}

bool PkExtDatabaseInst::Open(const char* path, bool write, int openMode)
{
    if (!PkIsSendableCommand(path)) {
        PkSetLastError(kPkErrInvalid);   // refused before anything is sent
        return false;
    }
    if (!ConnectAndRegister(path))
        return false;
    const std::string serverPath = m_path.Text();
    const std::optional<std::int32_t> access = PkCmdUtlAccess(*m_connection, serverPath, 0, m_file->Mode());
    if (!access || *access != 0)
        return Abandon(access ? kPkErrNotFound : kPkErrConnectionRefused);
    m_realPath.AssignText(serverPath.c_str());
    // The bit asked for is 0 for reading and 1 for writing in openMode 0, and 2 and 3 in openMode
    // 1. The backup file counts as a sign of use only when writing.
    const std::optional<bool> busy =
        IsBusy(*m_connection, serverPath, int(write) + openMode + (openMode & 1), write, m_file->Mode());
    if (!busy || *busy)
        return Abandon(busy ? kPkErrBusy : kPkErrConnectionRefused);
    if (!PkDatabase::Open(serverPath.c_str(), write ? kReadWrite : kReadOnly, kPermission, false)) {
        // A header that could not be read because the server was lost is no reason to call it no database.
        const std::int32_t code = IsLost() ? kPkErrConnectionRefused : PkGetLastError();
        // The error code was taken before this command, so nothing the command sets can replace
        // the cause of the failed open.
        PkCmdDbUnregist(*m_connection, serverPath.c_str(), true);
        return Abandon(code);
    }
    // The lock file is made before the server's lock is given up, so others find one or the other.
    // Close keeps the same order: it locks first and then removes the file.
    CreateLockFile();
    PkCmdDbUnlock(*m_connection, serverPath, false);
    PkCmdDbSetflags(*m_connection, OpenFlagWord(write, openMode));
    if (write)
        PkCmdDbRlogEnable(*m_connection, PkSaveFileName(serverPath.c_str()));
    // The results of the commands above are not checked one by one; a connection lost during any
    // of them is caught here, and the open database is closed again.
    if (IsLost()) {
        PkDatabase::Close();
        return Abandon(kPkErrConnectionRefused);
    }
    return true;
}

bool PkExtDatabaseInst::Close()
{
    if (!IsOpen()) {
        Disconnect(0);
        return false;
    }
    const std::string realPath = m_realPath.Text();
    if (!AllUsersReadOnly())
        PkCmdDbRlogDisable(*m_connection);
    PkCmdDbLock(*m_connection, this, realPath);
    const bool closed = PkDatabase::Close();
    // The lock file, the flags and the backup are dealt with only once the file is closed, since
    // EndWorkingCopy may rename the backup over it. All of this needs the connection, hence before
    // Disconnect.
    if (closed) {
        RemoveLockFile();
        PkCmdDbSetflags(*m_connection, 0);
        EndWorkingCopy();
        SetFlag(kLockFile, false);
    }
    PkCmdDbUnlock(*m_connection, realPath, false);
    Disconnect(0);
    return closed;
}

void PkExtDatabaseInst::Disconnect(std::int32_t code)
{
    // A lost connection is sent nothing more; the local clean-up below runs in either case.
    if (!IsLost())
        PkCmdDbUnregist(*m_connection, nullptr, true);
    // The heartbeat was started on this connection and has to stop before the connection is
    // closed.
    m_heartbeat.Stop();
    m_slot->SetTarget(nullptr);
    m_file.reset();   // "exit", then the connection is shut and closed
    m_auth.reset();
    m_connection->Close();
    // Set last, so that the steps above cannot overwrite the reason. A code of 0 leaves the last
    // error as it is.
    if (code != 0)
        PkSetLastError(code);
}

bool PkExtDatabaseInst::Save(bool checkDiskLimit)
{
    if (checkDiskLimit) {
        if (const std::int32_t refused = DiskLimitError(*m_connection, m_path.Text())) {
            PkSetLastError(refused);
            return false;
        }
    }
    m_extFlags &= ~kWorkingCopyChanged;
    // Without a working copy there is no backup to renew. With one, the copy below makes the
    // present file the state that a later close without keeping returns to.
    if (!HasWorkingCopy())
        return true;
    PkSendCommand(*m_connection, 0, "db-save");
    return PkCmdUtlCopy(*m_connection, m_realPath.Text(), PkBackupFileName(m_realPath.Text()), true);
}

bool PkExtDatabaseInst::KeepBackup()
{
    if (!IsOpen() || !PkCmdUtlCopy(*m_connection, m_realPath.Text(), PkBackupFileName(m_realPath.Text()), true))
        return false;
    // The flags change only after the copy succeeded, so a working copy is never marked without
    // its backup.
    m_extFlags = (m_extFlags | kWorkingCopy) & ~kWorkingCopyChanged;
    return true;
}

void PkExtDatabaseInst::EndWorkingCopy()
{
    if (!HasWorkingCopy())
        return;
    const std::string backup = PkBackupFileName(m_realPath.Text());
    // An unchanged file equals its backup, so deleting the backup is enough. Only changes that are
    // not to be kept need the rename, which puts the state of the last KeepBackup or Save back in
    // place.
    if (GetKeepFlag() || !IsWorkingCopyChanged())
        PkCmdUtlUnlink(*m_connection, backup, true);
    else
        PkCmdUtlRename(*m_connection, backup, m_realPath.Text());
    m_extFlags &= ~(kWorkingCopy | kWorkingCopyChanged);
}

void PkExtDatabaseInst::Refresh(bool localOnly)
{
    if (!IsOpen() || Store()->DirectoryPos() == PkFileStore::kNone)
        return;
    SetFlag(kRefreshing, true);
    try {
        // The directory is read again only when the reload reports true; otherwise the objects in
        // memory stay as they are.
        if (Store()->Reload())
            Directory()->ReadAt(this, Store()->DirectoryPos(), localOnly);
    } catch (const PkException&) {
        // Recorded as the last fault; the store is damaged and writes nothing more.
    }
    SetFlag(kRefreshing, false);
}

bool PkExtDatabaseInst::IsSamePath(const char* path)
{
    if (!IsOpen() || !PkIsSendableCommand(path))
        return false;
    // The comparison may fail to connect or to resolve, which would set the last error; both
    // values are put back below, so a mere question leaves no trace.
    const std::int32_t savedError = PkGetLastError();
    const std::int32_t savedInfo = PkGetLastInfo();
    const PkExtPathMake parsed(path);
    bool same = false;
    // Hosts are compared by address, so two names of one machine match. A name that cannot be
    // looked up gives an empty value and matches nothing.
    if (GetHostEntry(parsed.servName.Text()) == m_serverAddress) {
        std::string resolved = parsed.pathName.Text();
        if (PkLocatorEnabled()) {
            // The server alone knows its real path: ask it on a connection of its own.
            PkExtSockClient temporary;
            // made is declared after temporary and so is destroyed first, which its file needs
            // because it was built on that connection.
            Connected made = ConnectTo(parsed.servName.Text(), temporary);
            const std::optional<std::string> answer =
                made.file ? PkCmdDbResolve(temporary, resolved) : std::optional<std::string>();
            resolved = answer.value_or(std::string());
        }
        same = !resolved.empty() && resolved == m_path.Text();
    }
    PkSetLastError(savedError);
    PkSetLastInfo(savedInfo);
    return same;
}

bool PkExtDatabaseInst::CanShare(bool write)
{
    // Only a first writer among readers needs work: the file was opened read-only and has to be
    // opened again for writing. If that fails, it is opened read-only again for the present users.
    if (!write || !AllUsersReadOnly())
        return true;
    const std::string realPath = m_realPath.Text();
    PkCmdDbLock(*m_connection, this, realPath);
    const bool writable = File()->Open(realPath.c_str(), kPkOpenExisting, kPermission);
    if (!writable)
        File()->Open(realPath.c_str(), kPkOpenReadOnly, kPermission);
    PkCmdDbUnlock(*m_connection, realPath, false);
    return writable;
}

bool PkExtDatabaseInst::CreateLockFile()
{
    // Ownership is recorded only when this instance created the file, so RemoveLockFile cannot
    // delete one that belongs to another user.
    m_ownsLockFile = HasFlag(kLockFile) && PkCmdUtlLockfileCreate(*m_connection, PkLockFileName(m_path.Text()));
    return m_ownsLockFile;
}

bool PkExtDatabaseInst::RemoveLockFile()
{
    if (!HasFlag(kLockFile) || !m_ownsLockFile)
        return false;
    m_ownsLockFile = false;
    return PkCmdUtlLockfileDestroy(*m_connection, PkLockFileName(m_path.Text()));
}

bool PkExtDatabaseInst::TxnStep(PkTxnStep step)
{
    const std::string realPath = m_realPath.Text();
    switch (step) {
    case PkTxnStep::BeginWrite: return PkCmdTxnBeginWrite(*m_connection, this, realPath);
    case PkTxnStep::BeginRead: return PkCmdTxnBeginRead(*m_connection, this);
    case PkTxnStep::PreparePre: return PkCmdTxnPreparePre(*m_connection, this);
    case PkTxnStep::PreparePreForce: return PkCmdTxnPreparePreForce(*m_connection, this);
    case PkTxnStep::PreparePost:
        // The mark makes EndWorkingCopy restore the backup unless the changes are kept or Save has
        // cleared it since.
        if (!AllUsersReadOnly())
            m_extFlags |= kWorkingCopyChanged;   // the commit step has just written the file
        return PkCmdTxnPreparePost(*m_connection, this, realPath);
    case PkTxnStep::CommitRead: return PkCmdTxnCommitRead(*m_connection);
    case PkTxnStep::CommitWrite: {
        // An instance without a file has nothing to sync and counts as synced.
        const bool synced = !m_file || m_file->Fsync();   // a direct file reaches the disk before the commit
        return PkCmdTxnCommitWrite(*m_connection) && synced;
    }
    case PkTxnStep::AbortRead: return PkCmdTxnAbortRead(*m_connection);
    case PkTxnStep::Rollback: return PkCmdTxnRollback(*m_connection, this, realPath);
    }
    return false;
}

void PkExtDatabaseInst::ListUpdate(int page, int block) { PkCmdDbListUpdate(*m_connection, page, block); }

// The array bound is not enforced by the language: the caller must supply room for kBlockCount
// entries.
bool PkExtDatabaseInst::GetUpdateList(int page, std::uint8_t changed[PkRodPage::kBlockCount])
{
    return PkCmdDbGetUlist(*m_connection, page, changed);
}
