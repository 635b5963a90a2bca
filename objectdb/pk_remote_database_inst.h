// PkExtDatabaseInst: the instance of a database that a data server holds. It connects to the server of the
// path (version handshake, authentication), registers the database, opens the server's file through a
// remote file (a direct file when the server runs on this host and direct access is allowed) and then uses
// the ordinary file store and directory on it. It takes part in transactions with the server's
// transaction commands, keeps a heartbeat thread on its connection, reports written block records and asks
// which blocks changed, and can save the database under another path.
//
// States: constructed -> connected and registered -> open (store open, heartbeat running) -> closed
// (store closed, unregistered, connection ended, heartbeat joined). A failing open passes through none of
// the later states: it leaves no registration, connection or thread behind. A lost connection (a reply not
// arriving within the time limit, an early close, a malformed frame) fails the step with last error 1001.
//
// Working copy (nothing in the viewer keeps one): KeepBackup copies the file to its backup file on the server
// ("utl-copy <path> <backup> 1"). Each commit that writes the database marks the copy changed; Save announces
// itself ("print 0 db-save") and takes the backup again; Close removes the backup ("utl-unlink <backup>
// force") when nothing changed since or the changes are kept (the keep flag, which a writing user's close
// sets), and otherwise puts it back in the file's place ("utl-rename <backup> <path>"), dropping the changes.
#pragma once

#include "objectdb/pk_auth_client.h"
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_remote_file.h"
#include "objectdb/pk_server_heartbeat.h"
#include "objectdb/pk_server_socket.h"

#include <cstdint>
#include <memory>
#include <string>

class PkExtDatabaseInst final : public PkDatabaseInst {
public:
    // `directAccess`: a server on this host may be reached through a direct file.
    PkExtDatabaseInst(PkClassTable* classes, bool directAccess);
    ~PkExtDatabaseInst() override;

    // Checks the server's disk limit when asked; nothing more to do while no working copy exists.
    bool Save(bool checkDiskLimit) override;
    // Copies the database to `target` (possibly on another server) and goes on there.
    bool SaveAs(const char* target, bool overwrite) override;
    // Copies the database to `target`; it stays where it is.
    bool SaveTo(const char* target, bool overwrite) override;
    // Rereads the header and the directory after a change on the server.
    void Refresh(bool localOnly) override;
    bool IsSamePath(const char* path) override;
    // Last errors: 3 not found, 5 busy, 7 a path that no command may carry, 15 disk limit, 1001 no server
    // (or the server was lost), 1002 authentication refused, 1005 server too old; else the server's own.
    bool Open(const char* path, bool write, int openMode) override;
    bool Close() override;
    bool GetKeepFlag() override { return (m_extFlags & kKeep) != 0; }
    void SetKeepFlag(bool keep) override { m_extFlags = keep ? (m_extFlags | kKeep) : (m_extFlags & ~kKeep); }
    bool CanShare(bool write) override;
    bool CreateLockFile() override;
    bool RemoveLockFile() override;
    bool TxnStep(PkTxnStep step) override;
    void ListUpdate(int page, int block) override;
    // Starts a working copy of the open database (see above); false with the server's error.
    bool KeepBackup();
    bool HasWorkingCopy() const { return (m_extFlags & kWorkingCopy) != 0; }
    bool IsWorkingCopyChanged() const { return (m_extFlags & kWorkingCopyChanged) != 0; }
    // Whether the server runs on another host than this one; found out at connect when direct access is
    // allowed, else false.
    bool ServerOnAnotherHost() const { return (m_extFlags & kServerElsewhere) != 0; }
    bool GetUpdateList(int page, std::uint8_t changed[PkRodPage::kBlockCount]) override;

    const std::string& HostName() const { return m_hostName; }
    const std::string& HostFile() const { return m_hostFile; }
    std::uint32_t ServerAddress() const { return m_serverAddress; }
    PkExtSockClient& Connection() { return *m_connection; }
    bool IsHeartbeatRunning() const { return m_heartbeat.IsRunning(); }
    bool IsDirect() const { return dynamic_cast<PkExtDirectFile*>(m_file.get()) != nullptr; }

protected:
    std::unique_ptr<PkFile> CreateFile() override { return nullptr; }   // the slot is made once
    void DeleteFile() override {}                                        // the connection keeps its file

private:
    enum ExtFlag : std::uint32_t {
        kWorkingCopy = 1u << 0,          // a backup of the file is kept on the server
        kKeep = 1u << 1,                 // the keep flag
        kWorkingCopyChanged = 1u << 2,   // a commit wrote the file since the backup was taken
        kServerElsewhere = 1u << 3,      // the server runs on another host (known when direct access is allowed)
        kDirectAllowed = 1u << 4,
    };
    struct Connected {
        std::unique_ptr<PkExtRemoteFile> file;
        std::unique_ptr<PkExtAuthClient> auth;
        std::uint32_t address = 0;
    };

    // The connect sequence on a connection: greeting, version, file object, authentication, time-out and
    // program name. Null file with the last error set on failure (the connection then closed).
    Connected ConnectTo(const std::string& host, PkExtSockClient& connection) const;
    bool ConnectAndRegister(const char* path);
    // Takes the server's address and, when direct access is allowed, finds out whether the server runs on
    // another host.
    void SetServerAddress(std::uint32_t address);
    // Removes the backup of a working copy, or puts it back in the file's place (see above).
    void EndWorkingCopy();
    // Unregisters, ends the connection and joins the heartbeat; sets `code` as last error when not 0.
    void Disconnect(std::int32_t code);
    bool Abandon(std::int32_t code)
    {
        Disconnect(code);
        return false;
    }
    bool IsLost() const { return !m_connection->IsConnected() || m_connection->IsBroken(); }
    // The disk-limit answer as a last error: 0 when accepted.
    static std::int32_t DiskLimitError(PkExtSockClient& connection, const std::string& path);
    // Whether a path is in use on the server: `flagBit` of its flag word, or a lock or save (and, when
    // asked, backup) file beside it, tested as a file of `fileMode` tests. Nullopt when the server was lost.
    static std::optional<bool> IsBusy(PkExtSockClient& connection, const std::string& path, int flagBit, bool backup,
                                      int fileMode);
    // SaveAs (moveThere) and SaveTo.
    bool CopyTo(const std::string& target, bool overwrite, bool moveThere);

    std::string m_hostName;
    std::string m_hostFile;
    std::uint32_t m_serverAddress = 0;
    // The connection: replaced whole when the database moves to another server (SaveAs), its files and
    // remembered credentials going with it.
    std::unique_ptr<PkExtSockClient> m_connection = std::make_unique<PkExtSockClient>();
    std::unique_ptr<PkExtAuthClient> m_auth;
    std::unique_ptr<PkExtRemoteFile> m_file;   // the current file; the store reads through m_slot
    PkExtFileSlot* m_slot;
    PkExtHeartbeat m_heartbeat;
    std::uint32_t m_extFlags;
};
