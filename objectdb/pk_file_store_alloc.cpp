// Block allocation of the file store: boundary tags, the 36 segregated free lists, merging on free, growth
// in place, and the conversion of the older single free list. Every tag and link read here is checked
// against the block area before it is followed (see the byte table in pk_file_store.h).
#include "objectdb/pk_file_store.h"

#include <unordered_set>
#include <vector>

namespace {

// Lower bounds in ascending order, which the scans in ListOf and Alloc rely on. Lists 0 to 18 hold
// one block size each, as sizes are multiples of 32; from 640 on a list spans several, so list 19
// takes 640 to 768.
constexpr std::uint32_t kBounds[PkFileStore::kListCount] = {
    32,   64,   96,   128,  160,  192,  224,  256,  288,  320,  352,  384,  416,  448,  480,  512,  544,  576,
    608,  640,  800,  960,  1120, 1280, 1440, 1600, 1760, 2048, 3040, 4000, 5024, 6016, 7008, 8000, 9024, 10240};
// Offset from the table block's start, past its tag and two leading words: the head of list i lies
// at 12 + 4 * i, the last at 152, just before the end tag at 156.
constexpr std::uint32_t kHeadsOffset = 12;
constexpr std::uint32_t kNextOffset = 4;
constexpr std::uint32_t kPreviousOffset = 8;
constexpr std::uint32_t kCopyPiece = 8192;

}  // namespace

std::uint32_t PkFileStore::ListBound(int list) { return kBounds[list]; }

// Picks the last list whose lower bound does not exceed the size: 700 gives list 19 (640), 10240
// and above give 35. Pass a size without the in-use bit, which would otherwise send every block to
// list 35.
int PkFileStore::ListOf(std::uint32_t size)
{
    int list = 0;
    while (list + 1 < kListCount && kBounds[list + 1] <= size)
        ++list;
    return list;
}

// Returns the tag with its in-use bit, so callers mask it to get the size. The sum is taken in 64
// bits because a damaged size could wrap a 32-bit one and pass the bound.
std::uint32_t PkFileStore::BlockTag(std::uint32_t start)
{
    if (!IsBlockStart(start))
        Corrupt(kPkFaultFreeBlock, start);
    const std::uint32_t tag = ReadWord(start);
    const std::uint32_t size = tag & ~kInUse;
    if (size < kBlockAlign || size % kBlockAlign != 0 || std::uint64_t(start) + size > AreaEnd())
        Corrupt(kPkFaultFreeBlock, start);
    if (ReadWord(start + size - 4) != tag)
        Corrupt(kPkFaultFreeBlock, start + size - 4);
    return tag;
}

void PkFileStore::WriteTags(std::uint32_t start, std::uint32_t tag)
{
    WriteWord(start, tag);
    WriteWord(start + (tag & ~kInUse) - 4, tag);
}

std::uint32_t PkFileStore::TableStart() { return m_header[kWordFreeTable]; }

std::uint32_t PkFileStore::ListHead(int list)
{
    const std::uint32_t at = TableStart() + kHeadsOffset + 4 * std::uint32_t(list);
    const std::uint32_t head = ReadWord(at);
    if (head != kNone && !IsBlockStart(head))
        Corrupt(kPkFaultFreeBlock, at);
    return head;
}

void PkFileStore::SetListHead(int list, std::uint32_t start)
{
    WriteWord(TableStart() + kHeadsOffset + 4 * std::uint32_t(list), start);
}

// Takes a free block off its list; its tags are then marked in use.
void PkFileStore::Unlink(std::uint32_t start)
{
    const std::uint32_t tag = BlockTag(start);
    if (tag & kInUse)
        Corrupt(kPkFaultFreeBlock, start);
    const std::uint32_t next = ReadWord(start + kNextOffset);
    const std::uint32_t previous = ReadWord(start + kPreviousOffset);
    if ((next != kNone && !IsBlockStart(next)) || (previous != kNone && !IsBlockStart(previous)))
        Corrupt(kPkFaultFreeBlock, start);
    // Without a previous link the block must be the head of the list its size selects; anything
    // else means the links and the table disagree.
    if (previous == kNone) {
        const int list = ListOf(tag);
        if (ListHead(list) != start)
            Corrupt(kPkFaultFreeBlock, start);
        SetListHead(list, next);
    } else {
        if ((BlockTag(previous) & kInUse) || ReadWord(previous + kNextOffset) != start)
            Corrupt(kPkFaultFreeBlock, previous);
        WriteWord(previous + kNextOffset, next);
    }
    if (next != kNone) {
        if ((BlockTag(next) & kInUse) || ReadWord(next + kPreviousOffset) != start)
            Corrupt(kPkFaultFreeBlock, next);
        WriteWord(next + kPreviousOffset, previous);
    }
    // The old links stay in the payload, but the in-use tags keep neighbours from merging with the
    // block and let Insert accept it again.
    WriteTags(start, tag | kInUse);
}

// Pushes a block whose tags are in use on the head of its list and marks its tags free.
void PkFileStore::Insert(std::uint32_t start)
{
    InitFreeList();
    const std::uint32_t tag = BlockTag(start);
    // Insert takes only blocks tagged in use, so a block already on a list cannot be pushed twice.
    if (!(tag & kInUse))
        Corrupt(kPkFaultFreeBlock, start);
    const std::uint32_t size = tag & ~kInUse;
    const int list = ListOf(size);
    const std::uint32_t head = ListHead(list);
    if (head != kNone && (BlockTag(head) & kInUse))
        Corrupt(kPkFaultFreeBlock, head);
    WriteWord(start + kNextOffset, head);
    WriteWord(start + kPreviousOffset, kNone);
    SetListHead(list, start);
    if (head != kNone)
        WriteWord(head + kPreviousOffset, start);
    WriteTags(start, size);
    WriteHeader();
}

std::uint32_t PkFileStore::Append(std::uint32_t size)
{
    const std::uint32_t start = AreaEnd();
    if (std::uint64_t(start) + size > kMaxAreaEnd)
        PkRaise(kPkFaultFileSize, PkFaultSite{start, -1}, "the database file would pass 2 GB");
    // The area end moves first, so that the new tags lie inside the block area when they are
    // written.
    m_header[kWordAreaEnd] = start + size;
    WriteHeader();
    WriteTags(start, size | kInUse);
    return start;
}

std::uint32_t PkFileStore::Alloc(std::uint32_t size)
{
    if (size == 0 || size % kBlockAlign != 0)
        PkRaise(kPkFaultAlignment, PkFaultSite{size, -1});
    InitFreeList();
    std::uint32_t taken = kNone;
    if (size < kBounds[kListCount - 1]) {
        int list = 0;
        // Starts at the first list whose lower bound reaches the size, so any head found fits
        // without a search. A request for 672 starts at list 20 (800) and passes over a free 672
        // block in list 19.
        while (kBounds[list] < size)
            ++list;
        for (; list < kListCount && taken == kNone; ++list)
            taken = ListHead(list);
    } else {
        // The last list has no upper bound, so its head may be too small. Only the head is tried;
        // if it does not fit, the area grows.
        const std::uint32_t head = ListHead(kListCount - 1);
        if (head != kNone && (BlockTag(head) & ~kInUse) >= size)
            taken = head;
    }
    if (taken == kNone)
        return Append(size) + 4;
    const std::uint32_t found = BlockTag(taken) & ~kInUse;
    if (found < size)
        Corrupt(kPkFaultFreeBlock, taken);
    Unlink(taken);
    // Both sizes are multiples of 32, so the rest is either 0 or a whole block. Taking 672 from an
    // 800 block leaves 128, tagged in use first because Insert demands it, then filed in list 3.
    if (found - size >= kBlockAlign) {
        WriteTags(taken, size | kInUse);
        WriteTags(taken + size, (found - size) | kInUse);
        Insert(taken + size);
    }
    return taken + 4;
}

void PkFileStore::Free(std::uint32_t payload)
{
    if (payload == kNone || payload < kFirstBlock + 4)
        return;
    InitFreeList();
    const std::uint32_t block = payload - 4;
    if (!IsBlockStart(block))
        Corrupt(kPkFaultRodPosition, payload);
    const std::uint32_t tag = BlockTag(block);
    if (!(tag & kInUse))
        Corrupt(kPkFaultFreeBlock, block);
    std::uint32_t start = block;
    std::uint32_t size = tag & ~kInUse;
    // The word before the block is the left neighbour's end tag. For the block at 24 it is the
    // header word at 20, whose -1 reads as in use and stops the merge there.
    const std::uint32_t leftTag = ReadWord(block - 4);
    if (leftTag != 0 && !(leftTag & kInUse)) {
        // The distance is checked before the subtraction, which could otherwise wrap below the
        // first block.
        if (leftTag > block - kFirstBlock || BlockTag(block - leftTag) != leftTag)
            Corrupt(kPkFaultFreeBlock, block - 4);
        start = block - leftTag;
        Unlink(start);
        size += leftTag;
    }
    // Uses the block's own size, not the merged one. Freeing a 64-byte block at 120 between free
    // blocks of 96 at 24 and 32 at 184 gives one block of 192 at 24, filed in list 5.
    const std::uint32_t right = block + (tag & ~kInUse);
    if (right < AreaEnd()) {
        const std::uint32_t rightTag = ReadWord(right);
        if (rightTag != 0 && !(rightTag & kInUse)) {
            Unlink(right);
            size += rightTag;
        }
    }
    WriteTags(start, size | kInUse);
    Insert(start);
}

std::uint32_t PkFileStore::Realloc(std::uint32_t payload, std::uint32_t n)
{
    if (payload == kNone)
        return AllocBytes(n);
    // Tested before BlockSizeFor, whose n + 39 would wrap for n near 2^32 and yield a tiny block.
    if (n > kMaxAreaEnd)
        PkRaise(kPkFaultFileSize, PkFaultSite{payload, -1}, "a record larger than the database file can hold");
    InitFreeList();
    const std::uint32_t needed = BlockSizeFor(n);
    const std::uint32_t size = PayloadBytes(payload) + 8;
    // A block is never shrunk. With 8 bytes of tags, a 64-byte block serves up to 56 bytes; 57
    // need 96.
    if (size >= needed)
        return payload;
    const std::uint32_t block = payload - 4;
    if (block + size == AreaEnd()) {
        // The last block of the area grows in place.
        if (std::uint64_t(block) + needed > kMaxAreaEnd)
            PkRaise(kPkFaultFileSize, PkFaultSite{block, -1}, "the database file would pass 2 GB");
        m_header[kWordAreaEnd] = block + needed;
        WriteHeader();
        WriteTags(block, needed | kInUse);
        return payload;
    }
    // The old block stays in use until its payload is copied, since freeing it writes list links
    // over its first bytes. Callers must go on with the returned position.
    const std::uint32_t moved = Alloc(needed);
    std::vector<std::uint8_t> piece(kCopyPiece);
    for (std::uint32_t done = 0; done < size - 8;) {
        const std::uint32_t count = std::min(kCopyPiece, size - 8 - done);
        ReadBytes(payload + done, piece.data(), count);
        WriteBytes(moved + done, piece.data(), count);
        done += count;
    }
    Free(payload);
    return moved;
}

void PkFileStore::MakeTable()
{
    // Uses Append rather than Alloc, which would call InitFreeList again before the table exists.
    const std::uint32_t start = Append(kTableBytes);
    std::uint32_t words[kTableBytes / 4 - 2];
    words[0] = 1;
    words[1] = 0;
    for (int i = 0; i < kListCount; ++i)
        words[2 + i] = kNone;
    WriteWords(start + 4, words, kTableBytes / 4 - 2);
    m_header[kWordFreeTable] = start;
    WriteHeader();
}

// Runs before anything is allocated or freed: makes the free-list table when the file has none, and turns
// the single free list of the older format into the 36 lists (the first write of an older file).
void PkFileStore::InitFreeList()
{
    RequireIntact();
    const std::uint32_t table = m_header[kWordFreeTable];
    if (table != kNone) {
        const std::uint32_t tag = BlockTag(table);
        // The tag tells what the header word names: an in-use block is the table, a free one is
        // the first member of the older single list.
        if (tag & kInUse) {
            if (tag != kTableTag)
                Corrupt(kPkFaultFreeBlock, table);
            return;
        }
        m_header[kWordFreeTable] = kNone;
        // The new table must be in the header before the conversion, because Insert calls
        // InitFreeList and has to find it there.
        MakeTable();
        ConvertOldList(table);
    } else {
        MakeTable();
    }
    if (m_header[kWordMagic] == kOldMagic) {
        m_header[kWordMagic] = kMagic;
        WriteHeader();
    }
}

void PkFileStore::ConvertOldList(std::uint32_t first)
{
    const std::uint64_t limit = (AreaEnd() - kFirstBlock) / kBlockAlign;
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t block = first; block != kNone;) {
        // A block seen twice means the list loops, which would otherwise keep this walk going or
        // file a block twice.
        if (!IsBlockStart(block) || visited.size() >= limit || !visited.insert(block).second)
            Corrupt(kPkFaultFreeBlock, block);
        const std::uint32_t tag = BlockTag(block);
        if (tag & kInUse)
            Corrupt(kPkFaultFreeBlock, block);
        // The next link is read before Insert overwrites it with the link of the block's new list.
        const std::uint32_t next = ReadWord(block + kNextOffset);
        WriteTags(block, tag | kInUse);
        Insert(block);
        block = next;
    }
}
