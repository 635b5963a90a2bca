// PkObject: the persistent base part of every object of a design database. Its handle names the database
// (index 1-127 in the low 7 bits, the slot of the table of open databases plus one) and the object's
// identifier (above them); -128 marks an object of no database. A new object is made with
// `new (database) X(...)`, which reserves a directory entry and allocates in the database's heap; loaded
// objects come from their class's factory (PkNewFromStream). Deleting an object marks its entry deleted;
// the entry and its image go when the directory is next written. PkObject must be the first base of a class.
#pragma once

#include "objectdb/pk_class.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class PkArchive;
class PkDatabase;
class PkMemHeap;
struct PkRodEntry;

// The report callback of a downgrade check: (message number, severity).
using PkDowngradeReport = std::function<void(std::int32_t message, std::int32_t severity)>;

class PkObject {
public:
    static constexpr std::int32_t kClassId = 0;
    static constexpr std::uint32_t kNoHandle = 0xFFFFFF80;   // identifier -1, index 0
    static constexpr std::uint32_t kAfterReadFlag = 1;

    // The constructor of a new object: it takes the handle of the entry that operator new reserved, or
    // kNoHandle when it was not made by `new (database)`.
    PkObject();
    // The load constructor: the handle comes from the archive's database and object identifier.
    explicit PkObject(PkArchive& archive);
    PkObject(const PkObject&) = delete;
    PkObject& operator=(const PkObject&) = delete;

    // Virtual operations, in the order of the original's table.
    virtual ~PkObject();
    virtual std::int32_t Attach(PkArchive& archive);
    virtual void Write(PkArchive& archive);
    virtual void ReleaseMembers();
    virtual void CheckDowngrade(const PkDowngradeReport& report, std::int32_t version);
    virtual std::int32_t GetClassId() const;
    virtual PkClass* GetClass() const;
    virtual std::int32_t PersistentHeaderSize() const { return 12; }
    virtual void AfterRead();

    // Allocates a new object in the database's heap with a new directory entry; null when it cannot.
    static void* operator new(std::size_t size, PkDatabase* database) noexcept;
    // An object of no database, from the process allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    // Frees the block of a constructor that threw after `new (database)`.
    static void operator delete(void* block, PkDatabase* database) noexcept;

    std::uint32_t Handle() const { return m_handle; }
    std::uint32_t Flags() const { return m_flags; }
    // The object identifier, -1 for an object of no database.
    std::int32_t GetId() const;
    std::int32_t DatabaseIndex() const { return static_cast<std::int32_t>(m_handle & 0x7F); }
    // The open database of the handle, or null.
    PkDatabase* GetDatabase() const;
    // The directory entry, or null when the database is not open.
    PkRodEntry* GetRodEntry() const;
    // The stored format version of the object (0 when its database is not open).
    std::int32_t GetVersion() const;
    // Marks the object modified so that the next write stores it. Nothing in a read transaction; raises
    // PkException outside a transaction while transaction checking is on.
    void SetModified();
    // Clears the entry's kept bit and releases the entry: this object is freed.
    void ClearLoadedFlag();
    // The heap of the object's own storage: its database's heap, which holds the object (found through the
    // handle, not by searching the address), or the process heap for an object of no database.
    PkMemHeap* StorageHeap() const;
    // A block of that heap (what StorageHeap()->Alloc gives, without a virtual call for a database's heap).
    void* AllocInStorageHeap(std::size_t bytes) const;
    // Blocks in the heap of the object's database; null without a database.
    void* AllocInDatabase(std::size_t bytes) const;
    void FreeInDatabase(void* block) const;

protected:
    // A load constructor that wants AfterRead called once the object is loaded sets this.
    void RequestAfterRead() { m_flags |= kAfterReadFlag; }

    std::uint32_t m_handle;
    std::uint32_t m_flags = 0;   // bit 0: call AfterRead after loading; the other bits are the subclass's
};

// Declares the class identifier and the descriptor of a persistent class, inside its class body.
#define PK_PERSISTENT_CLASS(X, id)                                              \
public:                                                                         \
    static constexpr std::int32_t kClassId = (id);                              \
    std::int32_t GetClassId() const override { return kClassId; }               \
    PkClass* GetClass() const override { return PkTypedClass<X>::Get(); }

// Memory for a loaded object in the heap of the archive's database; null without a database.
void* PkAllocLoadMemory(PkArchive& archive, std::size_t bytes);
void PkFreeLoadMemory(PkArchive& archive, void* memory);

template <class X>
PkObject* PkNewFromStream(PkArchive& archive)
{
    void* memory = PkAllocLoadMemory(archive, sizeof(X));
    if (!memory)
        return nullptr;
    try {
        return ::new (memory) X(archive);
    } catch (...) {
        PkFreeLoadMemory(archive, memory);
        throw;
    }
}

template <class X>
void PkTypedClass<X>::WriteThrough(PkObject* object, PkArchive& archive)
{
    object->Write(archive);
}
