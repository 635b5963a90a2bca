// Asking the processor ahead for an unloaded object's stored image: a walk that knows the object it loads
// next asks for it before the work on the current one, so that the load does not wait for memory. A walk
// calls this once a step, so it is inline, as is the test of which entries an image read takes.
#pragma once

#include "foundation/k_keep_prefetches.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_rod_table.h"

#include <cstddef>
#include <cstdint>

// The open database to read the entry's image from; null for no entry, a loaded or deleted one, one without
// an image or with an image inside the header (position 0, which the load reports), or a closed database.
inline PkDatabase* PkOpenDatabaseOfImage(const PkRodEntry* entry)
{
    if (!entry || entry->IsDeleted() || entry->Object() || !entry->HasImage() || entry->position == 0)
        return nullptr;
    PkDatabase* database = PkDatabaseOfIndex(entry->DatabaseIndex());
    return database && database->IsOpen() ? database : nullptr;
}

// Asks for the first bytes of the entry's image, where the page cache holds the whole file, and the
// directory entries beside the entry's. Only an entry an image read would take is asked for: not loaded,
// not deleted, with an image outside the header, of an open database. Reads nothing and checks nothing
// else; true when the image's lines were asked for.
inline bool PkPrefetchImage(const PkRodEntry* entry)
{
    const PkDatabase* database = PkOpenDatabaseOfImage(entry);
    if (database == nullptr)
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
    KKeepPrefetches(head);
    return true;
}
