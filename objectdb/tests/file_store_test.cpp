// The file store: the empty store's bytes, the free lists and their size classes, merging, growth in place,
// the older single free list, and refusal of files that are not databases. Each test ends with the
// store's invariant checker; the in-place read of a sound payload, which answers only what the full read
// answers the same.
#include "objectdb/pk_error.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_file_store.h"
#include "objectdb/pk_swap.h"
#include "testing/be_bytes.h"
#include "testing/memory_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Bytes = TstMemoryFile::Bytes;

class FileStoreTest : public ::testing::Test {
protected:
    FileStoreTest() : m_bytes(std::make_shared<Bytes>()), m_file(m_bytes), m_store(m_file) {}

    void Create() { ASSERT_TRUE(m_store.Create("db", 0600, false)); }
    std::uint32_t WordAt(std::size_t offset) const { return PkReadBe32(m_bytes->data() + offset); }
    std::uint32_t Head(int list) { return m_store.ReadWord(m_store.Header(PkFileStore::kWordFreeTable) + 12 + 4 * list); }
    std::uint32_t TagOf(std::uint32_t payload) { return m_store.ReadWord(payload - 4); }
    void ExpectSound() { EXPECT_EQ(m_store.Check(), ""); }

    std::shared_ptr<Bytes> m_bytes;
    TstMemoryFile m_file;
    PkFileStore m_store;
};

}  // namespace

TEST_F(FileStoreTest, NewStoreIsHeaderAndFreeListTable)
{
    Create();
    ASSERT_TRUE(m_store.Close());
    ASSERT_EQ(m_bytes->size(), 8192u);   // dirty pages are written whole
    const BeBytes header = BeBytes().U32(0x008FC390).U32(0).U32(184).U32(24).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    BeBytes table;
    table.U32(0x800000A0).U32(1).U32(0);
    for (int i = 0; i < 36; ++i)
        table.U32(0xFFFFFFFF);
    table.U32(0x800000A0);
    Bytes expected = header.Bytes();
    expected.insert(expected.end(), table.Bytes().begin(), table.Bytes().end());
    EXPECT_EQ(Bytes(m_bytes->begin(), m_bytes->begin() + 184), expected);
    EXPECT_EQ(std::count(m_bytes->begin() + 184, m_bytes->end(), 0), 8192 - 184);
}

TEST_F(FileStoreTest, FirstAllocationFollowsTheTable)
{
    Create();
    EXPECT_EQ(m_store.Alloc(32), 188u);
    EXPECT_EQ(m_store.AreaEnd(), 216u);
    EXPECT_EQ(TagOf(188), 0x80000020u);
    EXPECT_EQ(m_store.AllocBytes(24), 220u);   // 24 payload bytes + tags round up to 32
    EXPECT_EQ(m_store.AllocBytes(25), 252u);   // 25 need 64
    EXPECT_EQ(TagOf(252), 0x80000040u);
    ExpectSound();
}

TEST_F(FileStoreTest, SizeClassesOfTheFreeLists)
{
    const struct {
        std::uint32_t size;
        int list;
    } cases[] = {{32, 0}, {63 + 1, 1}, {640, 19}, {672, 19}, {768, 19}, {800, 20}, {1760, 26}, {2047 + 1, 27},
                 {3040, 28}, {9024, 34}, {10240, 35}, {1 << 20, 35}};
    for (const auto& c : cases)
        EXPECT_EQ(PkFileStore::ListOf(c.size), c.list) << c.size;
}

TEST_F(FileStoreTest, AllocationNeverTakesAListBelowItsBound)
{
    Create();
    const std::uint32_t big = m_store.Alloc(768);
    m_store.Alloc(32);   // keeps the freed block from merging with the end
    m_store.Free(big);
    EXPECT_EQ(Head(19), big - 4);
    const std::uint32_t end = m_store.AreaEnd();
    EXPECT_EQ(m_store.Alloc(672), end + 4);   // list 19 may hold blocks under 672: it is not searched
    EXPECT_EQ(Head(19), big - 4);
    EXPECT_EQ(m_store.Alloc(640), big);       // 768 - 640 = 128 is split off
    EXPECT_EQ(Head(3), big - 4 + 640);
    ExpectSound();
}

TEST_F(FileStoreTest, FreeingBetweenTwoFreeBlocksLeavesOneBlock)
{
    Create();
    const std::uint32_t a = m_store.Alloc(64);
    const std::uint32_t b = m_store.Alloc(96);
    const std::uint32_t c = m_store.Alloc(128);
    m_store.Alloc(32);
    m_store.Free(a);
    m_store.Free(c);
    m_store.Free(b);
    EXPECT_EQ(TagOf(a), 64u + 96u + 128u);
    EXPECT_EQ(Head(PkFileStore::ListOf(288)), a - 4);
    EXPECT_EQ(Head(1), PkFileStore::kNone);
    EXPECT_EQ(Head(3), PkFileStore::kNone);
    ExpectSound();
}

TEST_F(FileStoreTest, ExactFitIsUsedWholeAndARestIsSplitOff)
{
    Create();
    const std::uint32_t block = m_store.Alloc(1024);
    m_store.Alloc(32);
    m_store.Free(block);
    // 1024 lies inside list 21 (960 to 1119), which a request of 1024 does not search: it appends.
    EXPECT_NE(m_store.Alloc(1024), block);
    EXPECT_EQ(m_store.Alloc(960), block);
    EXPECT_EQ(Head(1), block - 4 + 960);
    EXPECT_EQ(TagOf(block + 960), 64u);
    m_store.Free(block);   // merges with the 64 bytes behind it again
    EXPECT_EQ(TagOf(block), 1024u);
    const std::uint32_t exact = m_store.Alloc(1120);
    m_store.Alloc(32);
    m_store.Free(exact);
    EXPECT_EQ(m_store.Alloc(1120), exact);
    EXPECT_EQ(TagOf(exact), 0x80000460u);
    ExpectSound();
}

TEST_F(FileStoreTest, GrowingTheLastBlockKeepsItsPlace)
{
    Create();
    const std::uint32_t first = m_store.AllocBytes(10);
    const std::uint32_t last = m_store.AllocBytes(10);
    m_store.WriteBytes(first, "0123456789", 10);
    EXPECT_EQ(m_store.Realloc(last, 5000), last);
    EXPECT_EQ(m_store.AreaEnd(), last - 4 + PkFileStore::BlockSizeFor(5000));
    EXPECT_EQ(m_store.Realloc(first, 20), first);   // still fits its 32 bytes
    const std::uint32_t moved = m_store.Realloc(first, 100);
    EXPECT_NE(moved, first);
    char copied[11] = {};
    m_store.ReadBytes(moved, copied, 10);
    EXPECT_STREQ(copied, "0123456789");
    EXPECT_EQ(m_store.PayloadBytes(moved), 128u - 8u);
    ExpectSound();
}

TEST_F(FileStoreTest, MisalignedSizeIsRefused)
{
    Create();
    try {
        m_store.Alloc(48);
        FAIL();
    } catch (const PkException& fault) {
        EXPECT_EQ(fault.Code(), kPkFaultAlignment);
    }
    EXPECT_FALSE(m_store.IsDamaged());   // a caller's mistake, not a damaged file
}

TEST_F(FileStoreTest, OlderFormatOpensUnchangedAndConvertsOnItsFirstWrite)
{
    // 24: in use, 64 bytes | 88: free, 32, old list head | 120: in use, 64 | 184: free, 96 | end 280
    BeBytes file;
    file.U32(0x008FC38F).U32(0).U32(280).U32(88).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    auto block = [&file](std::uint32_t tag, std::uint32_t next, std::uint32_t previous) {
        const std::uint32_t size = tag & 0x7FFFFFFF;
        file.U32(tag).U32(next).U32(previous);
        for (std::uint32_t i = 12; i < size - 4; i += 4)
            file.U32(0);
        file.U32(tag);
    };
    block(0x80000040, 0, 0);
    block(32, 184, 0xFFFFFFFF);
    block(0x80000040, 0, 0);
    block(96, 0xFFFFFFFF, 88);
    *m_bytes = file.Bytes();
    const Bytes original = *m_bytes;

    ASSERT_TRUE(m_store.Open("db", false));
    EXPECT_TRUE(m_store.IsOldFormat());
    ASSERT_TRUE(m_store.Close());
    EXPECT_EQ(*m_bytes, original);

    ASSERT_TRUE(m_store.Open("db", true));
    EXPECT_EQ(m_store.Alloc(96), 188u);   // the old list's 96-byte block, now head of list 2
    EXPECT_FALSE(m_store.IsOldFormat());
    EXPECT_EQ(m_store.Header(PkFileStore::kWordFreeTable), 280u);
    EXPECT_EQ(Head(0), 88u);
    ExpectSound();
    ASSERT_TRUE(m_store.Close());
    EXPECT_EQ(WordAt(0), 0x008FC390u);
}

TEST_F(FileStoreTest, FilesWithoutAMagicWordAreRefused)
{
    const Bytes cases[] = {{}, {0x00, 0x8F, 0xC3}, Bytes(24, 0), BeBytes().U32(0x12345678).U32(0).U32(24).U32(0).U32(0).U32(0)};
    for (const Bytes& bytes : cases) {
        *m_bytes = bytes;
        PkSetLastError(0);
        EXPECT_FALSE(m_store.Open("db", false)) << bytes.size();
        EXPECT_EQ(PkGetLastError(), kPkErrNotDatabase);
        EXPECT_FALSE(m_file.IsOpen());
    }
}

TEST_F(FileStoreTest, FailedPageReadIsAFaultAndTheStoreWritesNoMore)
{
    Create();
    for (int i = 0; i < 3; ++i)
        m_store.AllocBytes(8000);
    ASSERT_TRUE(m_store.Close());
    const Bytes written = *m_bytes;
    ASSERT_TRUE(m_store.Open("db", true));
    m_file.FailReadsAfter(0);
    try {
        std::uint8_t byte;
        m_store.ReadBytes(20000, &byte, 1);
        FAIL();
    } catch (const PkException& fault) {
        EXPECT_EQ(fault.Code(), kPkFaultFileSize);
        EXPECT_EQ(fault.Site().position, 20000);
    }
    EXPECT_TRUE(m_store.IsDamaged());
    EXPECT_THROW(m_store.WriteWord(24, 0), PkException);
    EXPECT_FALSE(m_store.Close());
    EXPECT_EQ(*m_bytes, written);
}

TEST_F(FileStoreTest, FailedWritesAndSyncsAreReported)
{
    Create();
    m_file.FailFlush(true);
    EXPECT_FALSE(m_store.FlushCache());
    m_file.FailFlush(false);
    m_store.AllocBytes(100);
    m_file.FailWritesAfter(0);
    EXPECT_FALSE(m_store.FlushCache());
    m_file.FailWritesAfter(-1);
    EXPECT_TRUE(m_store.FlushCache());   // the page stayed dirty and goes now
    EXPECT_TRUE(m_store.Close());
}

TEST_F(FileStoreTest, CreateCutsAnOlderLongerFile)
{
    *m_bytes = Bytes(100000, 0xEE);
    Create();
    ASSERT_TRUE(m_store.Close());
    EXPECT_EQ(m_bytes->size(), 8192u);
}

// Stores opened read-only share one budget for holding their whole files: a store that would pass it keeps
// its small cache and reads the same bytes through it, and the share the first store gives back at close
// lets the next store hold its whole file.
TEST(FileStoreBudget, ReadOnlyStoresShareOneBudgetForWholeFiles)
{
    constexpr std::uint32_t kPayload = 10 * 8192;
    std::uint32_t payload = 0;
    const auto makeDatabase = [&payload](std::uint32_t seed) {
        auto bytes = std::make_shared<Bytes>();
        TstMemoryFile file(bytes);
        PkFileStore store(file);
        EXPECT_TRUE(store.Create("db", 0600, false));
        payload = store.AllocBytes(kPayload);
        for (std::uint32_t at = 0; at < kPayload; at += 4)
            store.WriteWord(payload + at, seed + at);
        EXPECT_TRUE(store.Close());
        return bytes;
    };
    const auto readsBack = [&payload](PkFileStore& store, std::uint32_t seed) {
        for (std::uint32_t at = kPayload; at != 0; at -= 4096) {   // backwards: no scan
            if (store.ReadWord(payload + at - 4) != seed + at - 4)
                return false;
        }
        return true;
    };
    TstMemoryFile first(makeDatabase(1)), second(makeDatabase(2)), third(makeDatabase(3));
    const std::size_t heldBefore = PkPageCache::WholeFileBytesHeld();
    struct BudgetForTest {
        std::size_t previous;
        ~BudgetForTest() { PkPageCache::SetWholeFileBudget(previous); }
    } budget{PkPageCache::SetWholeFileBudget(heldBefore + 16 * 8192)};

    PkFileStore one(first, 2), two(second, 2), three(third, 2);
    ASSERT_TRUE(one.Open("one", false));
    ASSERT_TRUE(two.Open("two", false));
    EXPECT_TRUE(one.Cache().HoldsWholeFile());
    EXPECT_FALSE(two.Cache().HoldsWholeFile()) << "two files of 11 pages pass a budget of 16";
    EXPECT_TRUE(readsBack(one, 1));
    EXPECT_TRUE(readsBack(two, 2));
    EXPECT_EQ(one.Cache().PageCount(), 11u);
    EXPECT_EQ(two.Cache().PageCount(), 2u);

    EXPECT_TRUE(one.Close());
    EXPECT_EQ(PkPageCache::WholeFileBytesHeld(), heldBefore);
    ASSERT_TRUE(three.Open("three", false));
    EXPECT_TRUE(three.Cache().HoldsWholeFile());
    EXPECT_TRUE(readsBack(three, 3));
    EXPECT_EQ(three.Check(), "");
    EXPECT_TRUE(two.Close());
    EXPECT_TRUE(three.Close());
    EXPECT_EQ(PkPageCache::WholeFileBytesHeld(), heldBefore);
}

// The read of a payload where it lies (what every load of a file held whole takes) must answer nothing
// that the full read would refuse: any damage to the block, or a position that names none, is left to
// ReadPayload, which reports it.
TEST(FileStoreInPlacePayload, AnswersOnlyASoundBlockOfAFileHeldWhole)
{
    auto sound = std::make_shared<Bytes>();
    std::uint32_t payload = 0;
    std::uint32_t last = 0;
    {
        TstMemoryFile file(sound);
        PkFileStore store(file);
        ASSERT_TRUE(store.Create("db", 0600, false));
        payload = store.AllocBytes(40);   // a block of 64 bytes
        last = store.AllocBytes(40);      // one after it, ending where the area ends
        ASSERT_EQ(last + 60, store.AreaEnd());
        for (std::uint32_t at = 0; at < 40; at += 4) {
            store.WriteWord(payload + at, 0xA0 + at);
            store.WriteWord(last + at, 0xB0 + at);
        }
        ASSERT_TRUE(store.Close());
    }
    const std::uint32_t start = payload - 4;
    const std::uint32_t areaEnd = last + 60;
    struct Damage {
        const char* what;
        // Words written over the sound file (offset, word); one past its end lengthens it.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> words;
        std::uint32_t asked;   // the payload position asked for
    };
    // A file may run on past the area: the bytes there are in the image, but no block lies in them, so a
    // block whose tags are forged across the area's end, or wholly past it, is not sound.
    const Damage cases[] = {
        {"head tag not in use", {{start, 0x00000040}}, payload},
        {"size below a block", {{start, 0x80000010}}, payload},
        {"size not a multiple of 32", {{start, 0x80000050}}, payload},
        {"size past the area", {{start, 0x80100000}}, payload},
        {"size one block past the area's end", {{last - 4, 0x80000060}}, last},
        {"end tag unlike the head tag", {{start + 60, 0x80000060}}, payload},
        {"position inside a block", {}, payload + 4},
        {"position inside the header", {}, 8},
        {"block running on past the area", {{last - 4, 0x80000060}, {areaEnd + 28, 0x80000060}}, last},
        {"block wholly past the area", {{areaEnd, 0x80000020}, {areaEnd + 28, 0x80000020}}, areaEnd + 4},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.what);
        auto bytes = std::make_shared<Bytes>(*sound);
        for (const auto& [offset, word] : damage.words) {
            bytes->resize(std::max<std::size_t>(bytes->size(), offset + 4));
            PkWriteBe32(bytes->data() + offset, word);
        }
        TstMemoryFile file(bytes);
        PkFileStore store(file, PkFileStore::kReadOnlyCachePages);
        ASSERT_TRUE(store.Open("db", false));
        ASSERT_TRUE(store.Cache().HoldsWholeFile());
        std::uint32_t inPlace = 0;
        EXPECT_EQ(store.SoundPayloadInImage(damage.asked, &inPlace), nullptr);
        std::uint8_t buffer[64];
        std::uint32_t read = 0;
        EXPECT_THROW(store.ReadPayload(damage.asked, buffer, sizeof buffer, &read), PkException);
    }

    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable ? "a file held in pages" : "a file held whole");
        auto bytes = std::make_shared<Bytes>(*sound);
        TstMemoryFile file(bytes);
        PkFileStore store(file, PkFileStore::kReadOnlyCachePages);
        ASSERT_TRUE(store.Open("db", writable));
        // A block inside the area, and the last one, whose end tag is the area's last word.
        for (const auto& [asked, first] : {std::pair{payload, 0xA0u}, std::pair{last, 0xB0u}}) {
            std::uint8_t buffer[64];
            std::uint32_t read = 0;
            const std::uint8_t* full = store.ReadPayload(asked, buffer, sizeof buffer, &read);
            ASSERT_NE(full, nullptr);
            EXPECT_EQ(read, 56u);
            EXPECT_EQ(PkReadBe32(full + 36), first + 36);
            std::uint32_t inPlace = 0;
            const std::uint8_t* answer = store.SoundPayloadInImage(asked, &inPlace);
            if (writable) {
                EXPECT_EQ(answer, nullptr);
            } else {
                EXPECT_EQ(answer, full);
                EXPECT_EQ(inPlace, read);
            }
        }
        EXPECT_TRUE(store.Close());
    }
}
