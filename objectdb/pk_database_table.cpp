// The table of open databases: see pk_database_table.h.
#include "objectdb/pk_database_table.h"

#include "objectdb/pk_environment.h"
#include "objectdb/pk_exception.h"

// Gives each database the lowest free slot and empties it on release, so a released index is
// reused and a stale one may reach another database.
PkDatabaseTable* PkMakeDatabaseTable()
{
    auto* made = new PkDatabaseTable;
    made->processName.AssignText(PkGetCurrentProcessName());
    return made;
}

std::int32_t PkTakeDatabaseId(PkDatabaseTable& table, PkDatabase* database)
{
    for (std::int32_t slot = 0; slot < PkDatabaseTable::kSlotCount; ++slot) {
        if (!table.slots[slot]) {
            table.slots[slot] = database;
            // Slot 0 gives index 1 and slot 126 gives 127, leaving 0 to mean a full table.
            return slot + 1;
        }
    }
    return 0;
}

void PkReleaseDatabaseId(PkDatabaseTable& table, std::int32_t index)
{
    // The range test must come first, as index 0 would read slots[-1]; a second release raises
    // unless the slot was retaken.
    if (index < 1 || index > PkDatabaseTable::kSlotCount || !table.slots[index - 1])
        PkRaise(kPkFaultDatabaseId, PkFaultSite{-1, -1});
    table.slots[index - 1] = nullptr;
}

