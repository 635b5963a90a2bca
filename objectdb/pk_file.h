// PkFile, the file interface of the object store: the file store reads and writes a database only through
// it. PkLocalFile implements it on a local file; a data-server file implements the same operations over the
// network. Open flags are a word of the store's own, also sent to the data server. Failures are answered
// false (or -1 for sizes and positions) and the store's code of the failure is kept in LastError.
#pragma once

#include <cstddef>
#include <cstdint>

// Open flags. Bits 0, 5 and 12 mean something to the data server only.
enum : std::uint32_t {
    kPkOpenReadWrite = 0x2,
    kPkOpenCreate = 0x10,
    kPkOpenTruncate = 0x40,
    kPkOpenExclusive = 0x80,
};

// The flag words the store uses.
enum : std::uint32_t {
    kPkOpenExisting = 35,        // read-write open of an existing database
    kPkOpenReadOnlyShared = 4129,
    kPkOpenReadOnly = 33,
    kPkOpenCreateReplace = 19,   // create, read-write; an existing file is reused (the store truncates it)
    kPkOpenCreateNew = 147,      // create exclusively
    kPkOpenProbe = 1,            // read-only probe of IsDB
};

class PkFile {
public:
    virtual ~PkFile() = default;

    virtual bool Open(const char* name, std::uint32_t flags, std::uint32_t mask) = 0;
    virtual bool Close() = 0;
    virtual std::int64_t GetPos() = 0;
    virtual bool SetPos(std::int64_t position) = 0;
    // Reads or writes exactly n bytes (at `position` when given); false for anything less.
    virtual bool Read(std::int64_t position, void* buffer, std::size_t n) = 0;
    virtual bool Read(void* buffer, std::size_t n) = 0;
    virtual bool Write(std::int64_t position, const void* buffer, std::size_t n) = 0;
    virtual bool Write(const void* buffer, std::size_t n) = 0;
    // Read(0, buffer, n): the file's first n bytes, for a reader that takes in the whole file at once. A
    // local file reads a large span in pieces side by side.
    virtual bool ReadFromStart(void* buffer, std::size_t n) { return Read(0, buffer, n); }
    // Makes the written bytes durable; true when they are.
    virtual bool Flush() = 0;
    virtual std::int64_t GetSize() = 0;
    virtual bool SetSize(std::int64_t size) = 0;

    // Copies a file with its permission bits. Without overwrite an existing target is refused. The copy is
    // made in a new temporary file beside the target and renamed over it, so a failed copy leaves the target
    // as it was. On failure errno tells why.
    static bool Copy_File(const char* source, const char* target, bool overwrite);

    std::uint32_t OpenFlags() const { return m_flags; }
    bool IsOpen() const { return m_open; }
    bool IsWritable() const { return m_open && (m_flags & kPkOpenReadWrite) != 0; }
    std::int32_t LastError() const { return m_lastError; }

protected:
    std::uint32_t m_flags = 0;       // flags of the last successful open
    bool m_open = false;
    std::int32_t m_lastError = 0;    // store code of this file's last failing call
};
