// PkDirectory: the directory of a database, the rod table and the root table, read at open and written at
// each commit. The directory record names the other two:
//
//   directory record (8 payload bytes): u32 rod table record position; u32 root table record position
//   rod table record (16 + 4p + 8q): u32 next new identifier; u32 free-list head (-1 none); u32 page count p
//       (at most 256); p u32 page record positions; u32 pin count q; q pairs {u32 identifier, u32 pins}
//   page record (2048): 512 u32 block record positions (-1 or 0x7FFFFFFF: none)
//   block record and root records: see pk_rod_table.cpp and pk_root_table.h
//
// Opening reads the directory, rod table and page records, then walks the head tags of the block area once
// and checks the block of every stored image (reading the block records, but making no entries and
// loading no objects). A write stores
// every loaded, modified object and frees deleted ones, then rewrites only the records that changed.
#pragma once

#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_root_table.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class PkDatabase;
class PkFileStore;
class PkObject;

// One write of the directory: the first record written starts the write protocol of the file store.
class PkWriteSession {
public:
    explicit PkWriteSession(PkFileStore& store) : m_store(store) {}
    // Call before writing a record: marks the file as being written and flushes, once per session.
    void BeforeRecord();
    bool Wrote() const { return m_begun; }
    bool FlushedCleanly() const { return m_flushed; }

private:
    PkFileStore& m_store;
    bool m_begun = false;
    bool m_flushed = true;
};

struct PkDirectoryWrite {
    std::uint32_t position;   // the directory record
    bool written;             // anything was written
    bool flushed;             // every flush of the write protocol succeeded so far
};

class PkDirectory {
public:
    enum ReadMode { kFirstRead = 0, kFullReread = 1, kSelectiveReread = 2 };

    explicit PkDirectory(std::uint32_t position) : m_position(position) {}

    // The empty tables of a new database.
    void CreateEmpty();
    // Reads the directory at its position. Damaged records raise PkException (the store is then damaged);
    // a rod table in the wrong state for the mode raises PkException 4.
    void Read(PkDatabase* database, ReadMode mode, bool localOnly);
    // Rereads after a change on the data server: selective while the transaction hold is on, else full;
    // then calls AfterRead of every object reloaded in place.
    void ReadAt(PkDatabase* database, std::uint32_t position, bool localOnly);
    PkDirectoryWrite Write(PkDatabase* database);

    PkRodTable& Rods() { return *m_rods; }
    bool HasRods() const { return m_rods != nullptr; }
    PkRootTable& Roots() { return m_roots; }
    std::uint32_t Position() const { return m_position; }
    // Queues an object reloaded in place for AfterRead.
    void QueueAfterRead(PkObject* object) { m_afterRead.push_back(object); }

private:
    void ReadRodTable(PkDatabase* database, std::uint32_t record, ReadMode mode, bool localOnly);
    // `seen` collects the page and block record positions of the table: a position named twice is damage.
    void ReadPage(PkDatabase* database, int page, std::uint32_t record, std::unordered_set<std::uint32_t>& seen);
    void RereadBlocks(PkDatabase* database, int page, ReadMode mode, bool localOnly);
    void RereadBlock(PkDatabase* database, int page, int block, ReadMode mode, bool localOnly);
    static void DropObject(PkDatabase* database, PkRodEntry& entry);
    void ReadPins(PkDatabase* database, std::uint32_t record, std::uint32_t at, std::uint32_t count);
    // At open: every image the tables name is a block in use of its own, overlapping no table and no other
    // image (pk_directory_check.cpp); raises PkException, the store damaged, at the first that is not.
    void CheckImages(PkDatabase* database);
    // Raises the fault of a block whose head tag is broken, naming the object whose image it holds.
    [[noreturn]] void ReportBrokenBlock(PkDatabase* database, std::uint32_t start);
    void WriteBlocks(PkDatabase* database, PkWriteSession& session, int page);
    void WriteRodTable(PkDatabase* database, PkWriteSession& session);

    std::uint32_t m_position;
    std::unique_ptr<PkRodTable> m_rods;
    PkRootTable m_roots;
    std::vector<PkObject*> m_afterRead;
};
