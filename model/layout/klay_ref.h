// KlayRef: the reference member of persistent objects. In memory it points to the directory entry of the
// target (PkRodEntry), null for none; the target is loaded through the entry on first access. Stored as the
// target's object identifier, -1 for none:
//
//   u32 object identifier (big-endian), 0xFFFFFFFF for a null reference
//
// A stored identifier must name an object of the directory: an identifier outside the directory's range or
// one whose entry is free refuses the whole image (PkArchive::Corrupt). Following a reference to an object
// that was deleted gives null, never the freed object. A pinned reference keeps its target in memory while
// it names it (KpcbReadRefPinned, AssignPinned, Unpin).
#pragma once

#include <cstdint>

class PkArchive;
class PkObject;
struct PkRodEntry;

class KlayRef {
public:
    KlayRef() = default;
    explicit KlayRef(PkRodEntry* entry) : m_entry(entry) {}

    PkRodEntry* Entry() const { return m_entry; }
    bool IsNull() const { return m_entry == nullptr; }
    // The stored form: the target's identifier, -1 for none.
    std::int32_t Id() const;
    // The target, loaded on demand; null for a null member, a deleted target or an entry without an object.
    // A damaged image of the target raises PkException.
    PkObject* Get() const;
    // The target as a T; null when it is missing or of another class (stored data may name anything).
    template <class T>
    T* GetAs() const;

    // The object's directory entry, or null (also for an object of no database).
    void Assign(const PkObject* object);
    void SetEntry(PkRodEntry* entry) { m_entry = entry; }
    void Clear() { m_entry = nullptr; }

    // Initialises an empty member with the object and adds a pin to it.
    void AssignPinned(const PkObject* object);
    // Adds or drops one pin of the target, when there is one; the member keeps naming it.
    void Pin() const;
    void Unpin() const;

    bool operator==(const KlayRef& other) const = default;

private:
    PkRodEntry* m_entry = nullptr;
};

template <class T>
T* KlayRef::GetAs() const
{
    return dynamic_cast<T*>(Get());
}

// The entry of a stored reference: null for -1, else the entry of the identifier in the archive's database.
// An identifier that names no object of the directory refuses the image.
PkRodEntry* KlayReadEntry(PkArchive& archive);
// Several identifiers taken from the image together are resolved inline by KlaySetRefsOfStoredIds
// (klay_ref_ids.h).

void KlayWriteRef(PkArchive& archive, const KlayRef& ref);
// Reads a reference; a stored -1 leaves the member as it was (load constructors start it null).
void KrulReadRef(PkArchive& archive, KlayRef& ref);
// Reads a reference and pins its target, when there is one.
void KpcbReadRefPinned(PkArchive& archive, KlayRef& ref);
