// Persistent objects: handles, creation in a database, deletion, modification marks. See pk_object.h.
#include "objectdb/pk_object.h"

#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_transaction.h"

#include <cstdlib>
#include <string>

namespace {

// The object under construction: set by operator new (database) for the constructor that follows, and by
// ~PkObject for the operator delete that follows. One at a time, on the thread that uses the databases.
struct UnderConstruction {
    PkDatabase* database = nullptr;
    std::int32_t id = -1;
    void* memory = nullptr;
    std::size_t size = 0;
    PkRodEntry* entry = nullptr;

    bool Holds(const void* address) const
    {
        const auto* at = static_cast<const char*>(address);
        const auto* start = static_cast<const char*>(memory);
        return memory && at >= start && at < start + size;
    }
};

UnderConstruction g_constructing;

std::uint32_t HandleOf(const PkDatabase* database, std::int32_t id)
{
    return (static_cast<std::uint32_t>(id) << 7) | static_cast<std::uint32_t>(database->Index());
}

}  // namespace

PkObject::PkObject() : m_handle(kNoHandle)
{
    if (g_constructing.database && g_constructing.Holds(this)) {
        m_handle = HandleOf(g_constructing.database, g_constructing.id);
        g_constructing.entry->SetObject(this);
    }
}

PkObject::PkObject(PkArchive& archive)
    : m_handle((static_cast<std::uint32_t>(archive.ObjectId()) << 7) |
               static_cast<std::uint32_t>(archive.Database() ? archive.Database()->Index() : 0))
{
}

PkObject::~PkObject()
{
    if (m_handle >= kNoHandle) {
        g_constructing = UnderConstruction{};
        return;
    }
    // While a constructor throws, the entry reserved for the object stays known to the delete that follows.
    PkRodEntry* reserved = g_constructing.Holds(this) ? g_constructing.entry : nullptr;
    g_constructing = UnderConstruction{GetDatabase(), GetId(), this, 1, reserved};
}

std::int32_t PkObject::Attach(PkArchive& archive)
{
    const std::int32_t index = archive.Database() ? archive.Database()->Index() : 0;
    m_handle = (static_cast<std::uint32_t>(archive.ObjectId()) << 7) | static_cast<std::uint32_t>(index);
    return index;
}

void PkObject::Write(PkArchive&) {}

void PkObject::ReleaseMembers() {}

void PkObject::CheckDowngrade(const PkDowngradeReport&, std::int32_t) {}

std::int32_t PkObject::GetClassId() const { return kClassId; }

PkClass* PkObject::GetClass() const { return PkTypedClass<PkObject>::Get(); }

void PkObject::AfterRead() {}

void* PkObject::operator new(std::size_t size, PkDatabase* database) noexcept
{
    if (!database || !database->IsOpen())
        return nullptr;
    void* memory = database->Heap()->Alloc(size);
    if (!memory)
        return nullptr;
    PkRodEntry* entry = nullptr;
    try {
        entry = database->Rods().NewEntry(database);
    } catch (const PkException&) {
        entry = nullptr;   // recorded by PkRaise
    }
    if (!entry) {
        database->Heap()->Free(memory);
        return nullptr;
    }
    g_constructing = UnderConstruction{database, entry->Id(), memory, size, entry};
    return memory;
}

void* PkObject::operator new(std::size_t size) { return ::operator new(size); }

void PkObject::operator delete(void* block, std::size_t size)
{
    const bool inDatabase = g_constructing.database && g_constructing.memory &&
                            static_cast<char*>(g_constructing.memory) >= static_cast<char*>(block) &&
                            static_cast<char*>(g_constructing.memory) < static_cast<char*>(block) + size;
    if (!inDatabase) {
        g_constructing = UnderConstruction{};
        ::operator delete(block);
        return;
    }
    PkDatabase* database = g_constructing.database;
    try {
        if (PkRodEntry* entry = database->Rods().GetEntry(database, g_constructing.id))
            entry->MarkObjectDeleted(HandleOf(database, g_constructing.id));
    } catch (const PkException&) {
        // The entry's block cannot be read: nothing to mark.
    }
    database->Heap()->Free(block);
    g_constructing = UnderConstruction{};
}

void PkObject::operator delete(void* block, PkDatabase* database) noexcept
{
    // The constructor threw: the reserved entry held no object yet, so its identifier goes back at once.
    if (PkRodEntry* entry = g_constructing.database == database ? g_constructing.entry : nullptr) {
        entry->SetHandle(HandleOf(database, g_constructing.id));
        try {
            database->Rods().FreeEntry(database, entry);
        } catch (const PkException&) {
            // A damaged segment list: the identifier stays reserved and is never stored.
        }
    }
    database->Heap()->Free(block);
    g_constructing = UnderConstruction{};
}

std::int32_t PkObject::GetId() const
{
    const std::uint32_t id = m_handle >> 7;
    return id == 0x1FFFFFFu ? -1 : static_cast<std::int32_t>(id);
}

PkDatabase* PkObject::GetDatabase() const
{
    if (m_handle >= kNoHandle)
        return nullptr;
    return PkDatabaseOfIndex(DatabaseIndex());
}

PkRodEntry* PkObject::GetRodEntry() const
{
    PkDatabase* database = GetDatabase();
    if (!database || !database->IsOpen())
        return nullptr;
    return database->Rods().GetEntry(database, GetId());
}

std::int32_t PkObject::GetVersion() const
{
    const PkRodEntry* entry = GetRodEntry();
    return entry ? entry->Version() : 0;
}

void PkObject::SetModified()
{
    const int mode = PkTxnCheckMode();
    if (mode == kPkCheckRead)
        return;
    if (mode == kPkCheckNone && PkTxnIsChecking()) {
        // The original ended the process here; the caller gets the fault instead.
        const std::string text = "Called outside the transaction : SetModified (" + std::to_string(GetClassId()) + ")";
        PkRaise(kPkFaultOutsideTransaction, PkFaultSite{-1, GetId()}, text.c_str());
    }
    if (PkRodEntry* entry = GetRodEntry())
        entry->flags |= kPkEntryModified;
}

void PkObject::ClearLoadedFlag()
{
    PkRodEntry* entry = GetRodEntry();
    if (!entry)
        return;
    entry->flags &= ~kPkEntryKept;
    GetDatabase()->ReleaseEntry(entry);
}

PkMemHeap* PkObject::StorageHeap() const
{
    PkDatabase* database = GetDatabase();
    return database ? database->Heap() : PkMemHeap::GetProcHeap();
}

void* PkObject::AllocInStorageHeap(std::size_t bytes) const
{
    PkDatabase* database = GetDatabase();
    return database ? database->Heap()->Alloc(bytes) : PkMemHeap::GetProcHeap()->Alloc(bytes);
}

void* PkObject::AllocInDatabase(std::size_t bytes) const
{
    PkDatabase* database = GetDatabase();
    return database ? database->Heap()->Alloc(bytes) : nullptr;
}

void PkObject::FreeInDatabase(void* block) const
{
    if (PkDatabase* database = GetDatabase())
        database->Heap()->Free(block);
}

void* PkAllocLoadMemory(PkArchive& archive, std::size_t bytes)
{
    PkDatabase* database = archive.Database();
    return database ? database->Heap()->Alloc(bytes) : nullptr;
}

void PkFreeLoadMemory(PkArchive& archive, void* memory)
{
    // A load constructor that threw ran ~PkObject; nothing of it is to be deleted later.
    g_constructing = UnderConstruction{};
    archive.Database()->Heap()->Free(memory);
}
