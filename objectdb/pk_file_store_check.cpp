// Checks of the file store's structure. CheckFreeLists runs when a file is opened for writing, so that a
// damaged free list is refused before anything is allocated from it; Check is the full invariant checker
// that tests run after each change: every block of the area, then every free list.
#include "objectdb/pk_file_store.h"

#include <string>

namespace {

constexpr std::uint32_t kHeadsOffset = 12;

}  // namespace

// Walks every list of a 36-list table: members free, filed under their size, linked both ways, no loop.
void PkFileStore::CheckFreeLists()
{
    const std::uint32_t table = m_header[kWordFreeTable];
    if (table == kNone || !(BlockTag(table) & kInUse))
        return;   // no table yet, or the older format's list, converted (and checked) by the first write
    if (BlockTag(table) != kTableTag)
        Corrupt(kPkFaultFreeBlock, table);
    std::uint64_t budget = (AreaEnd() - kFirstBlock) / kBlockAlign;
    for (int list = 0; list < kListCount; ++list) {
        std::uint32_t previous = kNone;
        for (std::uint32_t block = ListHead(list); block != kNone;) {
            if (budget-- == 0)
                Corrupt(kPkFaultFreeBlock, block);   // more members than blocks: a loop
            const std::uint32_t tag = BlockTag(block);
            if ((tag & kInUse) || ListOf(tag) != list || ReadWord(block + 8) != previous)
                Corrupt(kPkFaultFreeBlock, block);
            previous = block;
            block = ReadWord(block + 4);
            if (block != kNone && !IsBlockStart(block))
                Corrupt(kPkFaultFreeBlock, previous + 4);
        }
    }
}

std::string PkFileStore::Check()
{
    const std::uint32_t end = AreaEnd();
    std::uint64_t freeBlocks = 0;
    std::uint32_t at = kFirstBlock;
    while (at < end) {
        if (std::uint64_t(at) + kBlockAlign > end)
            return "block area ends inside a block at " + std::to_string(at);
        const std::uint32_t tag = ReadWord(at);
        const std::uint32_t size = tag & ~kInUse;
        if (size < kBlockAlign || size % kBlockAlign != 0 || std::uint64_t(at) + size > end)
            return "bad block size at " + std::to_string(at);
        if (ReadWord(at + size - 4) != tag)
            return "end tag differs from head tag at " + std::to_string(at);
        if (!(tag & kInUse))
            ++freeBlocks;
        at += size;
    }
    const std::uint32_t table = m_header[kWordFreeTable];
    if (table == kNone)
        return freeBlocks == 0 ? std::string() : "free blocks without a free-list table";
    if (!IsBlockStart(table) || ReadWord(table) != kTableTag)
        return "bad free-list table";
    std::uint64_t listed = 0;
    for (int list = 0; list < kListCount; ++list) {
        std::uint32_t previous = kNone;
        for (std::uint32_t block = ReadWord(table + kHeadsOffset + 4 * list); block != kNone;
             block = ReadWord(block + 4)) {
            if (++listed > freeBlocks)
                return "free list " + std::to_string(list) + " holds more blocks than are free";
            if (!IsBlockStart(block))
                return "free list " + std::to_string(list) + " links outside the block area";
            const std::uint32_t tag = ReadWord(block);
            if ((tag & kInUse) || ListOf(tag) != list)
                return "block " + std::to_string(block) + " is not a free block of list " + std::to_string(list);
            if (ReadWord(block + 8) != previous)
                return "broken previous link at " + std::to_string(block);
            previous = block;
        }
    }
    if (listed != freeBlocks)
        return "free blocks missing from the free lists";
    return {};
}
