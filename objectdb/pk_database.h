// PkDatabase: one open database file with its own heap, the class table it loads through, its file, file
// store and directory, and its index in the table of open databases. Objects are loaded on demand through
// their directory entries and stored when the directory is written (Flush, Close).
//
// States: closed (index 0, no store) --Open--> open --Close--> closed. Open on an open database closes it
// first. A structural fault found while the database is open leaves it damaged: it still reads what it can
// but writes nothing more, and Flush and Close answer false.
//
// Subclasses supply the file (CreateFile; a data-server instance holds a remote file instead) and hear of
// written block records (ListUpdate) or answer which blocks changed (GetUpdateList).
#pragma once

#include "objectdb/pk_class.h"
#include "objectdb/pk_directory.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_file.h"
#include "objectdb/pk_file_store.h"
#include "objectdb/pk_fast_heap.h"

#include <cstdint>
#include <memory>

class PkExtDatabase;
class PkObject;
struct PkRodEntry;

// The format version written into every object word (0 at start; the layout database sets 1201).
void PkSetWriteVersion(std::int32_t version);
std::int32_t PkGetWriteVersion();

class PkDatabase {
public:
    enum OpenMode { kCreate = 1, kReadWrite = 2, kReadOnly = 3 };

    explicit PkDatabase(PkClassTable* classes);
    virtual ~PkDatabase();
    PkDatabase(const PkDatabase&) = delete;
    PkDatabase& operator=(const PkDatabase&) = delete;

    // Creates (mode 1), or opens for reading and writing (2) or reading (3). False with the store's last
    // error: the file's own error, 8 for a file that is no database or is damaged (PkLastFault says what
    // was found), 10 when all 127 slots of the table of open databases are taken.
    bool Open(const char* path, int mode, std::uint32_t permission, bool exclusive);
    // Writes the directory (when writable and sound), flushes, syncs and closes; the heap is cleared, which
    // frees every object. True only when everything was written and closed cleanly.
    bool Close();
    // Writes the changed objects and the directory, then the header, through the write protocol of the
    // file store, and syncs the file. True only when all of it reached the disk.
    bool Flush();
    bool IsOpen() const { return m_store != nullptr; }
    bool IsDamaged() const { return m_store && m_store->IsDamaged(); }

    // The object of an entry, loaded on first access; null for an entry with no stored image.
    PkObject* LoadObject(PkRodEntry* entry);
    void StoreObject(PkRodEntry* entry);
    void ReleaseEntry(PkRodEntry* entry);
    void ReloadEntry(PkRodEntry* entry);
    // The root object of a name, loaded on demand; null when there is no such root.
    PkObject* FindRoot(const char* name);
    // The object of an identifier, loaded on demand; null for -1 or an identifier without an object.
    PkObject* ObjectOfId(std::int32_t id);

    // Loading on demand through a reference's entry: the loaded object, else the object loaded by the
    // database its handle names; null for a deleted entry, an entry without an object, or a closed database.
    static PkObject* ObjectOfEntry(PkRodEntry* entry);
    // The open database whose heap owns an address, or null.
    static PkDatabase* OfAddress(const void* address);
    // The first application database attached to the database that owns an address, or null.
    static PkExtDatabase* AppDataOf(const void* address);
    virtual PkExtDatabase* FirstUser() const { return nullptr; }
    // True while the database re-reads its loaded objects in place (a refresh from the data server). Asked
    // by every load of a primitive, so a virtual call and not a cast to the instance class.
    virtual bool IsRefreshing() const { return false; }

    // Tells the data server that a block record was written; nothing for a local file.
    virtual void ListUpdate(int page, int block);
    // Fills one byte per block of a page, 1 for a block changed on the data server; false for a local file.
    virtual bool GetUpdateList(int page, std::uint8_t changed[PkRodPage::kBlockCount]);

    // The database's own heap, as its class: loads allocate through it without a virtual call.
    PkFastHeap* Heap() const { return m_heap; }
    PkClassTable* Classes() const { return m_classes; }
    PkFile* File() const { return m_file.get(); }
    PkFileStore* Store() const { return m_store.get(); }
    PkDirectory* Directory() const { return m_directory.get(); }
    PkRodTable& Rods() const { return m_directory->Rods(); }
    std::int32_t Index() const { return m_index; }
    // The page cache limit of the next open (tests use small caches).
    void SetCachePages(std::size_t pages) { m_cachePages = pages; }

protected:
    // The file object of the next open; null keeps the file already held (a data-server instance).
    virtual std::unique_ptr<PkFile> CreateFile();
    // Drops the file object at close.
    virtual void DeleteFile();
    void SetFile(std::unique_ptr<PkFile> file) { m_file = std::move(file); }

private:
    bool OpenFile(const char* path, int mode, std::uint32_t permission, bool exclusive);
    bool OpenStore(const char* path, int mode, std::uint32_t permission, bool exclusive);
    bool WriteDirectory();
    void Discard();

    PkFastHeap* m_heap;
    PkClassTable* m_classes;
    std::unique_ptr<PkFile> m_file;
    std::unique_ptr<PkFileStore> m_store;
    std::unique_ptr<PkDirectory> m_directory;
    std::int32_t m_index = 0;
    std::size_t m_cachePages = PkPageCache::kDefaultMaxPages;
};
