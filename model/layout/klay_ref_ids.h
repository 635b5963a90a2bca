// Stored identifiers turned into references where a load constructor reads them: every layout primitive
// takes six list links from its image, so the look-up is made inline, unrolled over the constructor's own
// members, rather than through a call and a loop per primitive; a figure primitive's linked object and a
// placement's padstack are read inline too (KlayReadStoredRef). The rules are KlayReadEntry's (klay_ref.h):
// a stored -1 gives null; an identifier outside the directory's range, in a block that holds no object or
// on a free entry names no object of the archive's database and refuses the image (PkArchive::Corrupt).
#pragma once

#include "model/layout/klay_ref.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_swap.h"

#include <cstddef>
#include <cstdint>

// The entry of a stored identifier other than -1: a made block's entry through `made`, else the table
// reads the block.
inline __attribute__((always_inline)) PkRodEntry* KlayEntryOfStoredId(PkArchive& archive, PkDatabase* database,
                                                                      PkRodTable& rods, const PkMadeEntries& made,
                                                                      std::int32_t id)
{
    PkRodEntry* entry = made.Find(id);
    // Null for an identifier outside the directory's range or in a block that holds no object.
    if (entry == nullptr)
        entry = rods.GetEntryOfNewBlock(database, id);
    if (entry == nullptr || entry->IsFree())
        archive.Corrupt();   // the identifier names no object of this database
    return entry;
}

// Sets N references from as many stored identifiers already taken from the image (big-endian u32 each,
// one after another at `ids`), each to the entry KlayReadEntry would give for it; the directory is found
// once for all of them. Inline, so that a constructor's N look-ups are unrolled over its own members.
template <std::size_t N>
inline __attribute__((always_inline)) void KlaySetRefsOfStoredIds(PkArchive& archive, const std::uint8_t* ids,
                                                                   KlayRef* const (&refs)[N])
{
    PkDatabase* database = archive.Database();
    PkRodTable& rods = database->Rods();
    const PkMadeEntries made = rods.MadeEntries();   // the flat table never moves: taken once for them all
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
        const auto id = static_cast<std::int32_t>(PkReadBe32(ids + 4 * i));
        refs[i]->SetEntry(id == -1 ? nullptr : KlayEntryOfStoredId(archive, database, rods, made, id));
    }
}

// The entry of the stored identifier read next, null for -1 (KlayReadEntry's answer). ReadBe takes it inline
// from an image in memory and reads it from the file otherwise; KlayEntryOfStoredId is then the one check of
// its range, for both.
inline __attribute__((always_inline)) PkRodEntry* KlayReadStoredEntry(PkArchive& archive)
{
    const auto id = archive.ReadBe<std::int32_t>();
    if (id == -1)
        return nullptr;
    PkDatabase* database = archive.Database();
    PkRodTable& rods = database->Rods();
    return KlayEntryOfStoredId(archive, database, rods, rods.MadeEntries(), id);
}

// KrulReadRef inline, for the references that every figure primitive or placement of a board reads: a stored
// -1 leaves the member as it was.
inline __attribute__((always_inline)) void KlayReadStoredRef(PkArchive& archive, KlayRef& ref)
{
    if (PkRodEntry* entry = KlayReadStoredEntry(archive))
        ref.SetEntry(entry);
}
