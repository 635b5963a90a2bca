// The process-wide table of open databases: 127 slots that object handles index (a database's index is its
// slot plus one), the running program's name, the counter tree of stored objects (pk_counter_tree.h, none
// unless installed), and the connect time-out sent to the data server. Unguarded: only the thread that uses
// the databases touches it.
#pragma once

#include "objectdb/pk_string.h"

#include <cstdint>

class PkCounterTree;
class PkDatabase;

// The slots of the table, filled with nulls before any code runs: the look-up of a database by index
// (every load and image read asks it) reads them without the guard of the table's first use.
inline constinit PkDatabase* g_pkDatabaseSlots[127] = {};

struct PkDatabaseTable {
    static constexpr std::int32_t kSlotCount = 127;

    // The process has one table; its slots are g_pkDatabaseSlots.
    PkDatabase* (&slots)[kSlotCount] = g_pkDatabaseSlots;
    PkString processName{PkMemHeap::GetProcHeap()};
    PkCounterTree* counters = nullptr;
    std::int32_t timeOut = -1;
};

// A table named after the running program (PkGetDatabaseTable makes the one table of the process).
PkDatabaseTable* PkMakeDatabaseTable();
// The table, made on first use. Inline: every object's directory entry is found through it.
inline PkDatabaseTable& PkGetDatabaseTable()
{
    static PkDatabaseTable* const table = PkMakeDatabaseTable();
    return *table;
}
// Puts a database into the first free slot; its index, or 0 when all slots are taken.
std::int32_t PkTakeDatabaseId(PkDatabaseTable& table, PkDatabase* database);
// Clears the slot of an index; raises PkException 2 for an index outside 1-127 or an empty slot.
void PkReleaseDatabaseId(PkDatabaseTable& table, std::int32_t index);
// The open database of an index, or null.
inline PkDatabase* PkDatabaseOfIndex(std::int32_t index)
{
    if (index < 1 || index > PkDatabaseTable::kSlotCount)
        return nullptr;
    return g_pkDatabaseSlots[index - 1];
}
