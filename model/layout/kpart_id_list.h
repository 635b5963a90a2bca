// KpartIdList: a list of object identifiers of one database, whose objects are loaded only when asked for
// (a part's terminals and owned objects, a function's or package's owned objects). The identifiers are
// kept as stored; -1 stands for no object. Stored by its owner, in the owner's form (a counted word array,
// or counts and identifiers in separate places).
#pragma once

#include "model/layout/klay_word_array.h"

#include <cstdint>

class PkArchive;
class PkDatabase;
class PkObject;

// The object of an identifier in a database, loaded on demand: null for -1, or for an identifier that
// names no object of the database.
PkObject* KpartObjectOfId(PkDatabase* database, std::int32_t id);

class KpartIdList {
public:
    KpartIdList() = default;
    KpartIdList(const KpartIdList&) = delete;
    KpartIdList& operator=(const KpartIdList&) = delete;

    void Bind(PkDatabase* database) { m_database = database; }
    std::int32_t Count() const { return m_ids.Count(); }
    std::int32_t IdAt(std::int32_t i) const { return m_ids.ValueAt(i); }
    // The object of an item, loaded on demand: null for -1, for an index outside the list, or for an
    // identifier that names no object of the database.
    PkObject* GetAt(std::int32_t i) const;
    // Appends an object's identifier (-1 for null); false when the heap has no room.
    bool Append(const PkObject* object);
    // Deletes every object of the list (their destructors run) and sets the count to 0.
    void DeleteAll();
    void Free() { m_ids.Free(); }
    KlayWordArray& Ids() { return m_ids; }
    const KlayWordArray& Ids() const { return m_ids; }

    // The counted form: u32 n, n identifiers.
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
    // The identifiers alone, n of them (the count was read elsewhere and checked against the image).
    void ReadIds(PkArchive& archive, std::int32_t n);
    void WriteIds(PkArchive& archive) const;

private:
    KlayWordArray m_ids;
    PkDatabase* m_database = nullptr;
};
