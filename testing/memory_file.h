// TstMemoryFile: a PkFile held in memory, for tests and the fuzz target: opens are instant and failures can
// be injected (a read or write that fails after a given number of successful ones, a failing sync).
// TstMemoryDatabase is a PkDatabase whose file is such a memory file, the way a data-server instance
// supplies its remote file. The bytes are shared, so a file can be closed and opened again.
#pragma once

#include "objectdb/pk_database.h"
#include "objectdb/pk_file.h"

#include <cstdint>
#include <memory>
#include <vector>

class TstMemoryFile final : public PkFile {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit TstMemoryFile(std::shared_ptr<Bytes> bytes) : m_bytes(std::move(bytes)) {}

    bool Open(const char* name, std::uint32_t flags, std::uint32_t mask) override;
    bool Close() override;
    std::int64_t GetPos() override { return m_open ? m_position : -1; }
    bool SetPos(std::int64_t position) override;
    bool Read(std::int64_t position, void* buffer, std::size_t n) override;
    bool Read(void* buffer, std::size_t n) override { return Read(m_position, buffer, n); }
    bool Write(std::int64_t position, const void* buffer, std::size_t n) override;
    bool Write(const void* buffer, std::size_t n) override { return Write(m_position, buffer, n); }
    bool Flush() override;
    std::int64_t GetSize() override { return m_open ? std::int64_t(m_bytes->size()) : -1; }
    bool SetSize(std::int64_t size) override;

    // Failure injection: -1 never fails; n lets n more calls succeed, then every call fails.
    void FailReadsAfter(int n) { m_readsLeft = n; }
    void FailWritesAfter(int n) { m_writesLeft = n; }
    void FailFlush(bool fail) { m_failFlush = fail; }
    int Flushes() const { return m_flushes; }

private:
    static bool Spend(int& left);

    std::shared_ptr<Bytes> m_bytes;
    std::int64_t m_position = 0;
    int m_readsLeft = -1;
    int m_writesLeft = -1;
    bool m_failFlush = false;
    int m_flushes = 0;
};

class TstMemoryDatabase : public PkDatabase {
public:
    TstMemoryDatabase(PkClassTable* classes, std::shared_ptr<TstMemoryFile::Bytes> bytes)
        : PkDatabase(classes), m_bytes(std::move(bytes)) {}
    ~TstMemoryDatabase() override;

    // The memory file of the current open (null while none was made).
    TstMemoryFile* MemoryFile() const { return static_cast<TstMemoryFile*>(File()); }

protected:
    std::unique_ptr<PkFile> CreateFile() override { return std::make_unique<TstMemoryFile>(m_bytes); }

private:
    std::shared_ptr<TstMemoryFile::Bytes> m_bytes;
};
