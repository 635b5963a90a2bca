// Class descriptors and the class table. A stored image names its class only by a class identifier;
// PkClass turns the identifier back into a class (a factory that loads an object from an archive, an
// in-place constructor for reloads, and a writer). Each persistent class X has one descriptor,
// PkTypedClass<X>, made on first use; the class table that every database loads through maps identifiers
// to descriptors. The persistent-class pattern is shown on PkSegment (pk_segment.h).
#pragma once

#include <cstdint>
#include <new>
#include <vector>

class PkArchive;
class PkObject;

using PkFactory = PkObject* (*)(PkArchive& archive);
using PkInPlaceConstructor = PkObject* (*)(void* memory, PkArchive& archive);
using PkWriter = void (*)(PkObject* object, PkArchive& archive);

class PkClass {
public:
    PkClass(std::int32_t classId, PkFactory factory, PkInPlaceConstructor inPlace, PkWriter writer)
        : m_classId(classId), m_factory(factory), m_inPlace(inPlace), m_writer(writer) {}
    virtual ~PkClass() = default;
    PkClass(const PkClass&) = delete;
    PkClass& operator=(const PkClass&) = delete;

    std::int32_t ClassId() const { return m_classId; }
    PkObject* NewFromStream(PkArchive& archive) const { return m_factory(archive); }
    PkObject* ConstructInPlace(void* memory, PkArchive& archive) const { return m_inPlace(memory, archive); }
    void WriteObject(PkObject* object, PkArchive& archive) const { m_writer(object, archive); }

    // References held by class tables; at zero the descriptor is deleted (the next GetClass makes another).
    std::int32_t AddRef() { return m_refCount++; }
    std::int32_t Release();
    std::int32_t RefCount() const { return m_refCount; }

private:
    std::int32_t m_classId;
    PkFactory m_factory;
    PkInPlaceConstructor m_inPlace;
    PkWriter m_writer;
    std::int32_t m_refCount = 0;
};

// The factory of class X: allocates the object in the heap of the archive's database and runs X's load
// constructor there; null when the archive has no database. A constructor that throws frees the memory.
template <class X>
PkObject* PkNewFromStream(PkArchive& archive);
// X's load constructor on memory that is already there (a reload in place); null memory gives null.
template <class X>
PkObject* PkConstructInPlace(void* memory, PkArchive& archive)
{
    return memory ? ::new (memory) X(archive) : nullptr;
}

template <class X>
class PkTypedClass final : public PkClass {
public:
    static PkTypedClass* Get()
    {
        if (!s_instance)
            s_instance = new PkTypedClass;
        return s_instance;
    }
    ~PkTypedClass() override { s_instance = nullptr; }

private:
    PkTypedClass() : PkClass(X::kClassId, &PkNewFromStream<X>, &PkConstructInPlace<X>, &WriteThrough) {}
    static void WriteThrough(PkObject* object, PkArchive& archive);

    static inline PkTypedClass* s_instance = nullptr;
};

// The table of descriptors by identifier. Every load of an object looks its class up here, so a descriptor
// sits in the slot of its identifier's low 12 bits, found by reading the slot and comparing the identifier
// of what it holds; the rare descriptor whose slot another identifier holds already is kept in a short
// list searched after the slot.
// A table can chain other tables so that they live as long as it does; a look-up never follows the chain.
class PkClassTable {
public:
    static constexpr std::uint32_t kSlotCount = 4096;   // a slot per value of an identifier's low 12 bits

    // A new table holding one reference, with PkSegment already registered. Without memory it throws
    // std::bad_alloc and leaves nothing allocated behind.
    static PkClassTable* Create();

    // Enters a descriptor (taking a reference); one of the same identifier is replaced and released.
    // Without memory for the entry it throws std::bad_alloc, and the descriptor gets no reference.
    bool Register(PkClass* descriptor);
    PkClass* Find(std::int32_t classId) const
    {
        PkClass* descriptor = m_slots[SlotOf(classId)];
        return descriptor != nullptr && descriptor->ClassId() == classId ? descriptor : FindShared(classId);
    }
    std::size_t Count() const { return m_count; }

    // Reference counting, passed on to every chained table; at zero the table releases its descriptors and
    // deletes itself.
    std::int32_t AddRef();
    std::int32_t Release();
    std::int32_t RefCount() const { return m_refCount; }
    // Chains `table` (whose reference the caller hands over) behind this one and gives it one reference for
    // each further reference this table holds, so releasing this table never frees it early; already
    // chained, it loses the handed-over reference instead.
    void Chain(PkClassTable* table);

private:
    PkClassTable() = default;
    ~PkClassTable();

    static std::uint32_t SlotOf(std::int32_t classId) { return static_cast<std::uint32_t>(classId) % kSlotCount; }
    // The descriptor of an identifier whose slot holds another one, or null.
    PkClass* FindShared(std::int32_t classId) const;

    // Invariant: a descriptor is in m_slots[SlotOf(its identifier)] or in m_shared, never both, and an
    // identifier has at most one descriptor. Nothing leaves the table before it is deleted (a replacement
    // takes its predecessor's place), so a slot once taken stays taken: the identifiers in m_shared are
    // those whose slot holds another one, and Register need search m_shared only then.
    PkClass* m_slots[kSlotCount] = {};
    std::vector<PkClass*> m_shared;   // descriptors whose slot was taken when they were entered
    std::size_t m_count = 0;
    std::int32_t m_refCount = 0;
    std::vector<PkClassTable*> m_chained;
};
