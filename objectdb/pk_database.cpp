// Opening, flushing and closing a database: see pk_database.h.
#include "objectdb/pk_database.h"

#include "objectdb/pk_database_table.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_local_file.h"
#include "objectdb/pk_trace.h"

#include <csignal>

namespace {

// One value for the whole process, 0 until PkSetWriteVersion changes it.
std::int32_t g_writeVersion = 0;

// Keeps SIGINT from stopping a write of the directory half way.
class InterruptGuard {
public:
    InterruptGuard()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        // The earlier handling is saved for the destructor to put back. A SIGINT that arrives in
        // between is discarded, not delivered later.
        sigaction(SIGINT, &ignore, &m_previous);
    }
    ~InterruptGuard() { sigaction(SIGINT, &m_previous, nullptr); }

private:
    struct sigaction m_previous = {};
};

}  // namespace

void PkSetWriteVersion(std::int32_t version) { g_writeVersion = version; }

std::int32_t PkGetWriteVersion() { return g_writeVersion; }

PkDatabase::PkDatabase(PkClassTable* classes) : m_heap(PkFastHeap::New()), m_classes(classes)
{
    PK_TRACE(kPkTraceLife, "PkDatabase::PkDatabase %p", static_cast<void*>(this));
    if (m_classes)
        m_classes->AddRef();
}

PkDatabase::~PkDatabase()
{
    PK_TRACE(kPkTraceLife, "PkDatabase::~PkDatabase %p", static_cast<void*>(this));
    // Close still needs the heap, which it clears, so it runs before the reference to the heap is
    // given up.
    if (IsOpen())
        Close();
    if (m_classes)
        m_classes->Release();
    m_heap->Release();
}

std::unique_ptr<PkFile> PkDatabase::CreateFile() { return std::make_unique<PkLocalFile>(); }

void PkDatabase::DeleteFile() { m_file.reset(); }

void PkDatabase::ListUpdate(int, int) {}

bool PkDatabase::GetUpdateList(int, std::uint8_t*) { return false; }

bool PkDatabase::Open(const char* path, int mode, std::uint32_t permission, bool exclusive)
{
    PK_TRACE(kPkTraceEntry, "(ENTERING) PkDatabase::Open %s mode %d", path, mode);
    const bool opened = OpenFile(path, mode, permission, exclusive);
    if (opened)
        PK_TRACE(kPkTraceEntry, "(EXITING) PkDatabase::Open %s: index %d", path, m_index);
    else
        PK_TRACE(kPkTraceFailure, "FAILED: PkDatabase::Open %s: last error %d", path, PkGetLastError());
    return opened;
}

bool PkDatabase::OpenFile(const char* path, int mode, std::uint32_t permission, bool exclusive)
{
    if (IsOpen())
        Close();
    // A failed open closes its file but keeps the object, so a retry uses it again; Close drops
    // it, and the next open then calls CreateFile anew.
    if (!m_file)
        m_file = CreateFile();
    if (!m_file)
        m_file = std::make_unique<PkLocalFile>();
    m_store = std::make_unique<PkFileStore>(*m_file, m_cachePages);
    m_index = PkTakeDatabaseId(PkGetDatabaseTable(), this);
    // Index 0 means that the table gave no identifier; Discard tests for it and then has none to
    // release.
    if (m_index == 0) {
        PkSetLastError(kPkErrTooManyFiles);
        Discard();
        return false;
    }
    if (!OpenStore(path, mode, permission, exclusive)) {
        Discard();
        return false;
    }
    return true;
}

// Opens or creates the store, then sets up the directory at the position the store gives. It
// cleans up little itself on failure: OpenFile calls Discard whenever this returns false.
bool PkDatabase::OpenStore(const char* path, int mode, std::uint32_t permission, bool exclusive)
{
    bool opened = false;
    switch (mode) {
    case kCreate: opened = m_store->Create(path, permission, exclusive); break;
    case kReadWrite: opened = m_store->Open(path, true); break;
    case kReadOnly: opened = m_store->Open(path, false); break;
    default: PkSetLastError(kPkErrInvalid); return false;
    }
    if (!opened)
        return false;
    m_directory = std::make_unique<PkDirectory>(m_store->DirectoryPos());
    // A new file has no directory to read yet, so an empty one is made in memory.
    if (mode == kCreate) {
        m_directory->CreateEmpty();
        return true;
    }
    try {
        m_directory->Read(this, PkDirectory::kFirstRead, false);
        return true;
    } catch (const PkException&) {
        // A directory that cannot be read refuses the open; the fault stays recorded.
        m_file->Close();
        // The caller sees this code as the last error, whichever fault the read raised.
        PkSetLastError(kPkErrNotDatabase);
        return false;
    }
}

// Undoes a failed open: no index, no store, an empty heap.
void PkDatabase::Discard()
{
    if (m_index != 0)
        PkReleaseDatabaseId(PkGetDatabaseTable(), m_index);
    m_index = 0;
    // The directory and the store go before the file they work on is closed.
    m_directory.reset();
    m_store.reset();
    if (m_file && m_file->IsOpen())
        m_file->Close();
    // A directory read that failed part way may have left objects in the heap; clearing it lets
    // the same database be opened again.
    m_heap->Clear();
}

// Writes the directory and, when anything was written, the header, through the write protocol.
bool PkDatabase::WriteDirectory()
{
    InterruptGuard guard;
    try {
        const PkDirectoryWrite result = m_directory->Write(this);
        // With nothing written the directory has not moved, so the header keeps its position and
        // no write has to be ended.
        if (!result.written)
            return result.flushed;
        m_store->SetDirectoryPos(result.position);
        // The new position is set and the pages are flushed before EndWrite; a second flush
        // follows it. The first result is kept, so if this flush fails and the last one succeeds,
        // the answer is still false.
        bool flushed = result.flushed && m_store->FlushCache();
        m_store->EndWrite();
        return m_store->FlushCache() && flushed;
    } catch (const PkException& fault) {
        // Recorded by PkRaise. Images may have moved already: what was written half way must not reach
        // the file, so the store writes nothing more.
        PK_TRACE(kPkTraceFailure, "FAILED: PkDatabase::WriteDirectory: %s", fault.what());
        // From here on IsDamaged makes Flush refuse and Close skip the directory, so a later call
        // does not try the write again.
        m_store->MarkDamaged(fault.Code());
        return false;
    }
}

bool PkDatabase::Flush()
{
    // IsOpen comes first because m_file is null after a Close.
    if (!IsOpen() || IsDamaged() || !m_file->IsWritable())
        return false;
    return WriteDirectory();
}

bool PkDatabase::Close()
{
    if (!IsOpen())
        return false;
    PK_TRACE(kPkTraceEntry, "(ENTERING) PkDatabase::Close index %d", m_index);
    bool clean = true;
    // A read-only or damaged database skips the directory write, which leaves clean true; the
    // result then rests on closing the store alone.
    if (m_file->IsWritable() && !IsDamaged())
        clean = WriteDirectory();
    // The store's Close stands on the left of && so that it runs even when the directory write
    // failed.
    clean = m_store->Close() && clean;
    m_directory.reset();
    // The store was built on *m_file, so it is destroyed before DeleteFile frees the file.
    m_store.reset();
    DeleteFile();
    PkReleaseDatabaseId(PkGetDatabaseTable(), m_index);
    m_index = 0;
    // The heap is emptied but kept, so this object can open another file; pointers to objects
    // loaded from this database are invalid afterwards.
    m_heap->Clear();
    if (clean)
        PK_TRACE(kPkTraceEntry, "(EXITING) PkDatabase::Close");
    else
        PK_TRACE(kPkTraceFailure, "FAILED: PkDatabase::Close: not everything was written");
    return clean;
}

// Finds the heap that holds the address, then the database in the table with that same heap. Empty
// slots are skipped, and a heap that no listed database has gives null.
PkDatabase* PkDatabase::OfAddress(const void* address)
{
    PkMemHeap* heap = PkMemHeap::Of(address);
    for (PkDatabase* database : PkGetDatabaseTable().slots) {
        if (database && database->m_heap == heap)
            return database;
    }
    return nullptr;
}

PkExtDatabase* PkDatabase::AppDataOf(const void* address)
{
    PkDatabase* database = OfAddress(address);
    return database ? database->FirstUser() : nullptr;
}
