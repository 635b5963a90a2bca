// Asking the processor ahead for an unloaded object's stored image: a walk that knows the object it loads
// next asks for it before the work on the current one, so that the load does not wait for memory. A walk
// calls this once a step, so it is inline and takes the table of open databases, which the walk looks up
// once, in place of finding it through its guarded first use at every step.
#pragma once

#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_rod_table.h"

#include <cstddef>
#include <cstdint>

// Asks for the first bytes of the entry's image, where the page cache holds the whole file, and the
// directory entries beside the entry's. Only an entry an image read would take is asked for: not loaded,
// not deleted, with an image outside the header, of an open database. Reads nothing and checks nothing
// else; true when the image's lines were asked for.
inline bool PkPrefetchImage(const PkDatabaseTable& databases, const PkRodEntry* entry)
{
    if (!entry || entry->IsDeleted() || entry->Object() || !entry->HasImage() || entry->position == 0)
        return false;
    const std::int32_t index = entry->DatabaseIndex();
    if (index < 1 || index > PkDatabaseTable::kSlotCount)
        return false;
    const PkDatabase* database = databases.slots[index - 1];
    if (database == nullptr || !database->IsOpen())
        return false;
    // The lines from the head tag to 128 bytes on: the whole of most blocks, whose end tag the load checks
    // first.
    constexpr std::size_t kReach = 128;
    const std::uint8_t* head = database->Store()->Cache().ImageAt(entry->ImagePosition() - 4, kReach + 1);
    if (head == nullptr)
        return false;
    for (std::size_t offset = 0; offset <= kReach; offset += 64)
        __builtin_prefetch(head + offset);
    // Objects made one after another have identifiers close together, and an object refers mostly to such
    // neighbours (the elements beside it in its lists): the directory entries around its own are asked for
    // too, which the load's references look up. A prefetch never faults, wherever the lines lie.
    const auto at = reinterpret_cast<std::uintptr_t>(entry);
    for (std::uintptr_t line : {at - 64, at + 64, at + 128})
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    // The compiler takes a function that only prefetches for one without effect, and drops the calls
    // whose answer is unused, prefetches and all: this empty statement, which it must keep, keeps them.
    asm volatile("" : : "r"(head));
    return true;
}
