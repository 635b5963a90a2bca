// PkLocalFile: a database file on a local or network disk through the POSIX file calls, and the file
// services the store needs beside it (access, status, rename, copy, the database probe IsDB). Opens share
// the file with other readers and writers; new files are readable and writable by their owner only.
#pragma once

#include "objectdb/pk_environment.h"
#include "objectdb/pk_file.h"

#include <string>

struct PkFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const PkFileIdentity&) const = default;
};

class PkLocalFile final : public PkFile {
public:
    PkLocalFile() = default;
    ~PkLocalFile() override;
    PkLocalFile(const PkLocalFile&) = delete;
    PkLocalFile& operator=(const PkLocalFile&) = delete;

    bool Open(const char* name, std::uint32_t flags, std::uint32_t mask) override;
    bool Close() override;
    std::int64_t GetPos() override;
    bool SetPos(std::int64_t position) override;
    bool Read(std::int64_t position, void* buffer, std::size_t n) override;
    bool Read(void* buffer, std::size_t n) override;
    bool Write(std::int64_t position, const void* buffer, std::size_t n) override;
    bool Write(const void* buffer, std::size_t n) override;
    // A span of kPieceReadMin bytes or more is read in up to kReadPieces pieces of whole huge pages, each
    // on a thread of its own (the calling thread takes the first): the copy out of the system's cache and,
    // into fresh memory, the fault and the cleared page behind every 4 KB, which cost one thread some 70 ms
    // for a design of 160 MB, are then shared. The position is left after the span, as Read leaves it.
    bool ReadFromStart(void* buffer, std::size_t n) override;
    static constexpr std::size_t kPieceReadMin = std::size_t(16) << 20;
    static constexpr unsigned kReadPieces = 3;
    // Syncs the file to the disk.
    bool Flush() override;
    std::int64_t GetSize() override;
    bool SetSize(std::int64_t size) override;
    // The device and inode of the open file, which tell it from any file later made under its name.
    bool Identity(PkFileIdentity* identity) const;
    // The device and inode of what is at the path, a link itself rather than the file it points to; false
    // when nothing is there.
    static bool IdentityAt(const std::string& path, PkFileIdentity* identity);

    std::int32_t RefCnt() const { return 1; }
    static int Access(const char* path, int mode);
    static int Stat(const char* path, PkStatRecord* status) { return PkStat(path, status); }
    static int Chmod(const char* path, unsigned mode);
    bool Unlink(const char* path);
    // Moves the file; an open file is closed first and reopened under the new name.
    bool Rename(const char* source, const char* target);
    // Closes this file and opens `target` with the remembered flags.
    bool Replace(const char* target);
    // Copies `source` to `target`; an open file is closed for the copy and reopened.
    bool Copy(const char* source, const char* target, bool overwrite);
    bool BkupCopy(const char* source, const char* target, bool overwrite);
    bool BkupCopy2(const char* source, const char* target, bool overwrite);
    // True when `name` starts with a database magic word; else the file's last error is 8.
    bool IsDB(const char* name);
    // Syncs a file opened for direct access.
    bool PkFsync() { return Flush(); }

private:
    bool ReadAll(void* buffer, std::size_t n);
    bool WriteAll(const void* buffer, std::size_t n);
    void PreRead();

    int m_fd = -1;
    std::string m_name;   // the name of the last open
};
