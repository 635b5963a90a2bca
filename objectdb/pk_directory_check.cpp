// The open's check of the stored images (PkDirectory::CheckImages, pk_directory.h).
//
// Every image that the directory names must be a block of its own: at its payload position a block header
// of a block in use (size a multiple of 32 and at least 32, inside the block area), and a block that
// overlaps neither one of the store's own tables (the free-list table, the directory record, the rod table
// record, page and block records, the root table and its name records) nor another image. A walk of a
// design loads only the objects it can reach, so a damaged image of any other object would otherwise stay
// unseen, and an image moved onto a table would load the table's bytes as an object.
//
// Cost: one head-tag read per image (a store writes images in identifier order, so the page cache meets
// each page about once) and a map of one bit per 32-byte slot of the block area, whose end the header check
// has already bounded by the file's size.
#include "objectdb/pk_database.h"
#include "objectdb/pk_directory.h"

#include <vector>

namespace {

// The 32-byte slots of the block area that a table or an image already holds.
class PkSlotMap {
public:
    explicit PkSlotMap(std::uint32_t areaEnd)
        : m_bits((std::size_t(areaEnd - PkFileStore::kFirstBlock) / PkFileStore::kBlockAlign + 63) / 64, 0)
    {
    }

    // Takes the slots of the block of `size` bytes at `start` (a block start inside the area); false,
    // taking nothing more, when one of them was taken already.
    bool Take(std::uint32_t start, std::uint32_t size)
    {
        const std::size_t first = (start - PkFileStore::kFirstBlock) / PkFileStore::kBlockAlign;
        const std::size_t end = first + size / PkFileStore::kBlockAlign;
        for (std::size_t slot = first; slot < end; ++slot) {
            std::uint64_t& word = m_bits[slot / 64];
            const std::uint64_t bit = std::uint64_t(1) << (slot % 64);
            if (word & bit)
                return false;
            word |= bit;
        }
        return true;
    }

private:
    std::vector<std::uint64_t> m_bits;
};

// Takes the block of a table record (a payload position its reader has checked already).
void TakeTable(PkFileStore& store, PkSlotMap& slots, std::uint32_t record)
{
    if (!PkHasRecord(record))
        return;
    if (!slots.Take(record - 4, store.PayloadBytes(record) + 8))
        store.Corrupt(kPkFaultRodPosition, record);
}

// Takes the block of the image of object `id`: the checks of the file comment.
void TakeImage(PkFileStore& store, PkSlotMap& slots, std::uint32_t payload, std::int32_t id)
{
    if (!store.IsPayloadPosition(payload))
        store.Corrupt(kPkFaultRodPosition, PkFaultSite{payload, id});
    const std::uint32_t start = payload - 4;
    const std::uint32_t tag = store.ReadWord(start);
    const std::uint32_t size = tag & ~PkFileStore::kInUse;
    if (!(tag & PkFileStore::kInUse) || size < PkFileStore::kBlockAlign || size % PkFileStore::kBlockAlign != 0 ||
        std::uint64_t(start) + size > store.AreaEnd())
        store.Corrupt(kPkFaultFreeBlock, PkFaultSite{payload, id});
    if (!slots.Take(start, size))
        store.Corrupt(kPkFaultRodPosition, PkFaultSite{payload, id});
}

}  // namespace

void PkDirectory::CheckImages(PkDatabase* database)
{
    PkFileStore& store = *database->Store();
    PkSlotMap slots(store.AreaEnd());
    // The header names the free-list table, or in the old format the first free block of its one list.
    const std::uint32_t freeTable = store.Header(PkFileStore::kWordFreeTable);
    if (freeTable != PkFileStore::kNone && store.ReadWord(freeTable) == PkFileStore::kTableTag)
        TakeTable(store, slots, freeTable + 4);
    TakeTable(store, slots, m_position);
    TakeTable(store, slots, m_rods->Record());
    for (const PkRootEntry& root : m_roots.Entries())
        TakeTable(store, slots, root.record);
    TakeTable(store, slots, m_roots.Record());
    auto& pages = m_rods->Pages();
    for (const auto& page : pages) {
        TakeTable(store, slots, page->record);
        for (const PkRodBlock& block : page->blocks)
            TakeTable(store, slots, block.record);
    }
    std::uint32_t positions[PkRodTable::kEntriesPerBlock];
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (int block = 0; block < PkRodPage::kBlockCount; ++block) {
            if (!m_rods->BlockPositions(database, int(page), block, positions))
                continue;
            const auto base = static_cast<std::int32_t>((page << 17) | (std::size_t(block) << 8));
            for (int i = 0; i < PkRodTable::kEntriesPerBlock; ++i) {
                PkRodEntry entry;
                entry.position = positions[i];
                if (entry.HasImage())
                    TakeImage(store, slots, entry.ImagePosition(), base + i);
            }
        }
    }
    m_rods->NoteImagesUnique();
}
