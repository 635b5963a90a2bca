// The database file of a data-server instance. PkExtRemoteFile turns every file operation into a command
// on the instance's connection, with page data travelling as raw 8192-byte blocks whatever byte count the
// caller gives (a longer request goes as several blocks). PkExtDirectFile, used when the server runs on this
// host, opens the very same file locally and only announces its opens and closes to the server.
//
//   Open     "db-open path flags mask" (error reply)     Read     "db-read [pos]", then 8192 raw bytes in
//   Close    "db-close" (error reply)                     Write    "db-write [pos]", reply, 8192 raw bytes
//   GetPos   "db-getpos" (decimal)                                 out (even after a "-" reply), reply
//   SetPos   "db-setpos pos" ("+")                       GetSize  "db-getsize" (decimal)
//   Flush    nothing is sent                              SetSize  "db-setsize size" ("+")
//
// Positions and sizes travel as unsigned 32-bit numbers; anything outside is refused (last error 7).
// Deleting a remote file ends the connection: "exit", then the sending side is shut and the socket closed.
//
// Announce mode (SetMode(kPkFileModeAnnounce)): a direct file announces its opens under its direct name
// ("print 0 db-open <direct name> [C]", then "print 5 db-open <path> [C]"), "utl-access" tests on this
// connection are checked against the same test on this host (PkCmdUtlAccess), and the file is forced to disk
// before each "txn-commit write" (Fsync). Nothing in the viewer turns it on.
#pragma once

#include "objectdb/pk_file.h"
#include "objectdb/pk_local_file.h"

#include <optional>
#include <string>
#include <utility>

class PkExtSockClient;

enum PkExtFileMode : int { kPkFileModeNormal = 0, kPkFileModeAnnounce = 1 };

class PkExtRemoteFile : public PkFile {
public:
    explicit PkExtRemoteFile(PkExtSockClient& connection) : m_connection(connection) {}
    ~PkExtRemoteFile() override;
    PkExtRemoteFile(const PkExtRemoteFile&) = delete;
    PkExtRemoteFile& operator=(const PkExtRemoteFile&) = delete;

    bool Open(const char* name, std::uint32_t flags, std::uint32_t mask) override;
    bool Close() override;
    std::int64_t GetPos() override;
    bool SetPos(std::int64_t position) override;
    bool Read(std::int64_t position, void* buffer, std::size_t n) override;
    bool Read(void* buffer, std::size_t n) override;
    bool Write(std::int64_t position, const void* buffer, std::size_t n) override;
    bool Write(const void* buffer, std::size_t n) override;
    bool Flush() override { return true; }
    std::int64_t GetSize() override;
    bool SetSize(std::int64_t size) override;
    // Copies the whole file into `target`, 8192 bytes at a time from the start; the last block is written
    // whole, so the target's length is rounded up to a multiple of 8192. False when anything failed.
    bool CopyContents(PkFile& target);
    PkExtSockClient& Connection() const { return m_connection; }

    void SetMode(int mode) { m_mode = mode; }
    int Mode() const { return m_mode; }
    // The name a direct file announces its opens under in announce mode.
    void SetDirectName(const char* name) { m_directName = name ? name : ""; }
    const std::string& DirectName() const { return m_directName; }
    // Forces what was written to disk: nothing for a remote file (the server writes it).
    virtual bool Fsync() { return true; }

protected:
    // Stores the store's current last error as this file's.
    bool Fail();

private:
    std::int64_t AskNumber(const char* command);
    bool SendNumber(const char* verb, std::int64_t value);
    bool ReadBlocks(std::optional<std::int64_t> position, void* buffer, std::size_t n);
    bool WriteBlocks(std::optional<std::int64_t> position, const void* buffer, std::size_t n);
    bool WriteBlock(std::optional<std::int64_t> position, const std::uint8_t* data, std::size_t n);

    PkExtSockClient& m_connection;
    int m_mode = kPkFileModeNormal;
    std::string m_directName;
};

class PkExtDirectFile final : public PkExtRemoteFile {
public:
    explicit PkExtDirectFile(PkExtSockClient& connection) : PkExtRemoteFile(connection) {}

    bool Open(const char* name, std::uint32_t flags, std::uint32_t mask) override;
    bool Close() override;
    std::int64_t GetPos() override { return m_local.GetPos(); }
    bool SetPos(std::int64_t position) override { return m_local.SetPos(position); }
    bool Read(std::int64_t position, void* buffer, std::size_t n) override { return m_local.Read(position, buffer, n); }
    bool Read(void* buffer, std::size_t n) override { return m_local.Read(buffer, n); }
    bool Write(std::int64_t position, const void* buffer, std::size_t n) override
    {
        return m_local.Write(position, buffer, n);
    }
    bool Write(const void* buffer, std::size_t n) override { return m_local.Write(buffer, n); }
    std::int64_t GetSize() override { return m_local.GetSize(); }
    bool SetSize(std::int64_t size) override { return m_local.SetSize(size); }
    bool Fsync() override { return !m_local.IsOpen() || m_local.PkFsync(); }

private:
    PkLocalFile m_local;   // the twin that does the real input and output
};

// The file that a data-server instance gives its file store. It passes every operation on to the
// instance's current remote file (none: every operation fails), so that saving under another path can
// replace that file while the store stays open on this one.
class PkExtFileSlot final : public PkFile {
public:
    void SetTarget(PkExtRemoteFile* target);
    PkExtRemoteFile* Target() const { return m_target; }

    bool Open(const char* name, std::uint32_t flags, std::uint32_t mask) override;
    bool Close() override;
    std::int64_t GetPos() override;
    bool SetPos(std::int64_t position) override;
    bool Read(std::int64_t position, void* buffer, std::size_t n) override;
    bool Read(void* buffer, std::size_t n) override;
    bool Write(std::int64_t position, const void* buffer, std::size_t n) override;
    bool Write(const void* buffer, std::size_t n) override;
    bool Flush() override;
    std::int64_t GetSize() override;
    bool SetSize(std::int64_t size) override;

private:
    // Passes a call on and takes over the target's state afterwards.
    template <class Call>
    auto Pass(Call call, decltype(call(std::declval<PkExtRemoteFile&>())) none);

    PkExtRemoteFile* m_target = nullptr;
};
