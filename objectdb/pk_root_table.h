// The root table: the names under which a database's entry objects are found (the layout database's
// "KR0" to "KR21"). The viewer only reads roots; the test builder adds them. Byte table:
//
//   root table record (4 + 4n payload bytes): u32 count n; n u32 payload positions of name records
//   name record (8 + L payload bytes): u32 object identifier (-1 none); u32 L, the name's length counting its
//   terminating zero; the L name bytes, zero included
#pragma once

#include "objectdb/pk_rod_table.h"

#include <cstdint>
#include <string>
#include <vector>

class PkDatabase;
class PkWriteSession;

struct PkRootEntry {
    std::string name;
    std::int32_t id = -1;
    std::uint32_t record = kPkNoRecord;   // payload position of its name record
};

class PkRootTable {
public:
    // The identifier of the first root of that name (exact, case-sensitive); -1 when there is none.
    std::int32_t Find(const char* name) const;
    // The same for the name `prefix` followed by `number` in decimal ("KR13"), through a table by number made
    // on first use for the prefix and again after the roots change: stores with numbered roots ask for them
    // for nearly every object they read.
    std::int32_t FindNumbered(const char* prefix, int number) const;
    // Adds a root, or points an existing root of that name at `id`.
    void Add(const char* name, std::int32_t id);
    const std::vector<PkRootEntry>& Entries() const { return m_entries; }
    void Clear()
    {
        m_entries.clear();
        m_numberedPrefix.clear();
    }

    void Read(PkDatabase* database, std::uint32_t record);
    // Writes the table record and the name records when the table changed.
    void Write(PkDatabase* database, PkWriteSession& session);
    std::uint32_t Record() const { return m_record; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }

private:
    bool m_dirty = false;
    std::uint32_t m_record = kPkNoRecord;
    std::vector<PkRootEntry> m_entries;
    // FindNumbered's table: the identifier by number for names of m_numberedPrefix (empty: not made).
    mutable std::string m_numberedPrefix;
    mutable std::vector<std::int32_t> m_numbered;
};
