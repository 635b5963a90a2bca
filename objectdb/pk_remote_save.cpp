// Saving a data-server database under another path: SaveAs copies the file to the target (perhaps on
// another server) over a second connection and then goes on there; SaveTo leaves a copy and stays. See
// pk_remote_database_inst.h.
#include "objectdb/pk_remote_database_inst.h"

#include "objectdb/pk_error.h"
#include "objectdb/pk_path.h"
#include "objectdb/pk_server_commands.h"
#include "objectdb/pk_side_files.h"

#include <memory>

namespace {

constexpr std::uint32_t kPermission = 0666;
constexpr int kTargetFlagBit = 1 + 3 + 1;   // the busy bit of a database about to be replaced

}  // namespace

bool PkExtDatabaseInst::SaveAs(const char* target, bool overwrite)
{
    return IsOpen() && CopyTo(target ? target : "", overwrite, true);
}

bool PkExtDatabaseInst::SaveTo(const char* target, bool overwrite)
{
    return IsOpen() && CopyTo(target ? target : "", overwrite, false);
}

// The steps shared by SaveAs (moveThere) and SaveTo. Every failure sets the last error and, once the second
// connection is made, unregisters the target, ends that connection and unlocks this database's real path.
// SaveAs makes the target this store's file on the second connection before it lets go of its own file: a
// failure at any step leaves the database open, whole and where it was.
bool PkExtDatabaseInst::CopyTo(const std::string& targetText, bool overwrite, bool moveThere)
{
    if (!PkIsSendableCommand(targetText)) {
        PkSetLastError(kPkErrInvalid);
        return false;
    }
    const PkExtPathMake parsed(targetText.c_str());
    const std::string targetHost = parsed.servName.Text();
    auto second = std::make_unique<PkExtSockClient>();
    Connected other = ConnectTo(targetHost, *second);
    if (!other.file)
        return false;
    const std::string ownPath = m_realPath.Text();
    const std::optional<std::uint32_t> ownFlags = moveThere ? PkCmdDbGetflags(*m_connection, nullptr) : 0u;
    PkCmdDbLock(*m_connection, this, ownPath);
    bool registered = false;
    std::string targetPath = parsed.pathName.Text();
    auto fail = [&](std::int32_t code) {
        if (registered)
            PkCmdDbUnregist(*second, targetPath.c_str(), true);
        other.file.reset();   // ends the second connection
        PkCmdDbUnlock(*m_connection, ownPath, false);
        PkSetLastError(code != 0 ? code : kPkErrSystem);
        return false;
    };
    if (PkLocatorEnabled()) {
        const std::optional<std::string> resolved = PkCmdDbResolve(*second, targetPath);
        if (!resolved)
            return fail(PkGetLastError());
        targetPath = *resolved;
    }
    if (const std::int32_t refused = DiskLimitError(*second, targetPath))
        return fail(refused);
    if (other.address == m_serverAddress && targetPath == ownPath)
        return fail(kPkErrSameDatabase);
    registered = PkCmdDbRegist(*second, nullptr, targetPath, true);
    const std::optional<std::int32_t> users = PkCmdUtlRefcnt(*second, targetPath);
    if (!users || *users != 1)
        return fail(users ? kPkErrInUse : kPkErrConnectionRefused);
    const std::optional<bool> busy =
        IsBusy(*second, targetPath, moveThere ? kTargetFlagBit : -1, true, other.file->Mode());
    if (!busy || *busy)
        return fail(busy ? kPkErrBusy : kPkErrConnectionRefused);
    if (!other.file->Open(targetPath.c_str(), overwrite ? kPkOpenCreateReplace : kPkOpenCreateNew, kPermission))
        return fail(other.file->LastError());
    if (!moveThere)
        PkSendCommand(*m_connection, 0, PkWords("db-saveto", targetPath));
    const bool copied = m_file->CopyContents(*other.file);
    const bool targetClosed = other.file->Close();
    if (!copied || !targetClosed)
        return fail(PkGetLastError());
    if (!moveThere) {
        PkCmdDbUnregist(*second, targetPath.c_str(), true);
        other.file.reset();
        PkCmdDbUnlock(*m_connection, ownPath, false);
        if (IsLost())
            PkSetLastError(kPkErrConnectionRefused);
        return !IsLost();
    }

    // The copy is complete: open it as this store's file on the second connection, registered there.
    const bool wasWritable = File()->IsWritable();
    if (!other.file->Open(targetPath.c_str(), wasWritable ? kPkOpenExisting : kPkOpenReadOnlyShared, kPermission))
        return fail(other.file->LastError());
    other.auth->Impersonate();
    PkCmdDbSetflags(*second, ownFlags.value_or(0));
    PkCmdDbUnlock(*second, targetPath, false);
    if (HasFlag(kLockFile) && !PkCmdUtlLockfileCreate(*second, PkLockFileName(targetPath.c_str())))
        return fail(second->IsBroken() ? kPkErrConnectionRefused : kPkErrBusy);   // the lock goes along

    // Let go of the own file and connection, and go on with the target's (whose lock was made above).
    RemoveLockFile();
    m_ownsLockFile = HasFlag(kLockFile);
    m_file->Close();
    PkCmdDbUnregist(*m_connection, ownPath.c_str(), true);
    m_heartbeat.Stop();
    m_slot->SetTarget(nullptr);
    m_file.reset();   // "exit": the own connection ends
    m_connection->Close();
    m_connection = std::move(second);
    m_file = std::move(other.file);
    SetServerAddress(other.address);
    m_hostName = targetHost;
    m_slot->SetTarget(m_file.get());
    m_heartbeat.Start(*m_connection);
    m_name.AssignText(targetText.c_str());
    m_path.AssignText(targetPath.c_str());
    m_realPath.AssignText(targetPath.c_str());
    if (!Save(false) || IsLost()) {
        PkSetLastError(kPkErrConnectionRefused);
        return false;
    }
    return true;
}
