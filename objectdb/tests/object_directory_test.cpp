// Persistent objects and the directory: identifiers and their reuse, deletion and pins, loading on demand,
// roots, segments, versions, AfterRead, and what a database written by the builder gives back.
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_database_table.h"
#include "objectdb/pk_error.h"
#include "objectdb/pk_image_prefetch.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_root_table.h"
#include "objectdb/pk_segment.h"
#include "objectdb/pk_transaction.h"
#include "testing/be_bytes.h"
#include "testing/database_walker.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() : m_classes(PkClassTable::Create()) { TstRegisterSampleClasses(m_classes); }
    ~ObjectTest() override { m_classes->Release(); }
    // Every file a test wrote must open and walk clean again.
    void TearDown() override { EXPECT_EQ(TstUnsoundDatabasesIn(m_classes, m_dir.Path()), std::vector<std::string>{}); }

    std::string Path() const { return m_dir.File("board.pcb"); }
    std::unique_ptr<DesignDbBuilder> Build() { return std::make_unique<DesignDbBuilder>(Path(), m_classes); }
    std::unique_ptr<PkDatabase> Reopen(int mode = PkDatabase::kReadWrite)
    {
        auto database = std::make_unique<PkDatabase>(m_classes);
        EXPECT_TRUE(database->Open(Path().c_str(), mode, 0600, false));
        return database;
    }
    static TstRecord* RecordOf(PkDatabase& database, std::int32_t id)
    {
        return dynamic_cast<TstRecord*>(database.ObjectOfId(id));
    }

    TstTempDir m_dir;
    PkClassTable* m_classes;
};

}  // namespace

TEST_F(ObjectTest, BuilderDatabaseGivesBackEveryObjectRootAndString)
{
    {
        auto builder = Build();
        ASSERT_TRUE(builder->IsOpen());
        TstRecord* net = builder->Create<TstRecord>(7, "net-1");
        TstRecord* pad = builder->Create<TstRecord>(-3, "");
        ASSERT_TRUE(net && pad);
        pad->SetLink(net);
        pad->SetWeight(2.5);
        ASSERT_TRUE(net->SetItems({1, 2, 0xFFFFFFFF}));
        builder->AddRoot("KR0", net);
        builder->AddRoot("KR1", pad);
        builder->AddRoot("KR2", nullptr);
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen(PkDatabase::kReadOnly);
    auto* net = dynamic_cast<TstRecord*>(database->FindRoot("KR0"));
    auto* pad = dynamic_cast<TstRecord*>(database->FindRoot("KR1"));
    ASSERT_TRUE(net && pad);
    EXPECT_EQ(net->Value(), 7);
    EXPECT_STREQ(net->Name(), "net-1");
    EXPECT_EQ(net->Items(), (std::vector<std::uint32_t>{1, 2, 0xFFFFFFFF}));
    EXPECT_EQ(pad->Value(), -3);
    EXPECT_STREQ(pad->Name(), "");
    EXPECT_EQ(pad->Weight(), 2.5);
    EXPECT_EQ(pad->Link(), net);
    EXPECT_EQ(net->GetVersion(), 1201);
    EXPECT_EQ(database->FindRoot("KR2"), nullptr);   // a root whose identifier is -1
    EXPECT_EQ(database->FindRoot("KR3"), nullptr);   // not a root
    EXPECT_EQ(database->FindRoot("kr0"), nullptr);   // names are case-sensitive
    EXPECT_EQ(PkDatabase::OfAddress(net), database.get());
    EXPECT_EQ(PkMemHeap::Of(net->Name()), database->Heap());
    EXPECT_TRUE(database->Close());
}

TEST_F(ObjectTest, IdentifiersCountUpAndTheLastFreedIsReusedFirst)
{
    auto builder = Build();
    std::vector<TstLeaf*> leaves;
    for (std::uint32_t i = 0; i < 8; ++i) {
        leaves.push_back(builder->Create<TstLeaf>(i));
        EXPECT_EQ(leaves.back()->GetId(), static_cast<std::int32_t>(i));
        EXPECT_EQ(leaves.back()->DatabaseIndex(), builder->Database().Index());
    }
    ASSERT_TRUE(builder->Flush());
    delete leaves[5];
    delete leaves[2];
    ASSERT_TRUE(builder->Flush());   // the deleted entries are freed now, in identifier order: 2, then 5
    EXPECT_EQ(builder->Create<TstLeaf>(50)->GetId(), 5);
    EXPECT_EQ(builder->Create<TstLeaf>(51)->GetId(), 2);
    EXPECT_EQ(builder->Create<TstLeaf>(52)->GetId(), 8);
    ASSERT_TRUE(builder->Close());
    auto database = Reopen();
    EXPECT_EQ(dynamic_cast<TstLeaf*>(database->ObjectOfId(5))->Value(), 50u);
    EXPECT_EQ(database->Rods().NextId(), 9);
}

TEST_F(ObjectTest, PinnedDeletedObjectKeepsItsIdentifierUntilTheLastUnpin)
{
    auto builder = Build();
    PkDatabase& database = builder->Database();
    TstLeaf* leaf = builder->Create<TstLeaf>(1);
    builder->Create<TstLeaf>(2);
    ASSERT_TRUE(builder->Flush());
    PkRodEntry* entry = leaf->GetRodEntry();
    const std::uint32_t image = entry->ImagePosition();
    database.Rods().PinObject(&database, entry);
    database.Rods().PinObject(&database, entry);
    delete leaf;
    ASSERT_TRUE(builder->Flush());
    EXPECT_EQ(database.Store()->ReadWord(image - 4) & PkFileStore::kInUse, 0u);   // image freed
    EXPECT_EQ(entry->position, kPkPositionNeverUsed);
    EXPECT_TRUE(entry->IsDeleted());
    EXPECT_EQ(database.Rods().FreeHead(), -1);
    database.Rods().UnpinObject(&database, entry);
    EXPECT_EQ(database.Rods().FreeHead(), -1);
    database.Rods().UnpinObject(&database, entry);
    EXPECT_EQ(database.Rods().FreeHead(), 0);
    EXPECT_FALSE(entry->flags & (kPkEntryPinned | kPkEntryDeleted));
    EXPECT_EQ(builder->Create<TstLeaf>(3)->GetId(), 0);
}

TEST_F(ObjectTest, PinsAreStoredWithTheTable)
{
    {
        auto builder = Build();
        TstLeaf* leaf = builder->Create<TstLeaf>(1);
        PkDatabase& database = builder->Database();
        database.Rods().PinObject(&database, leaf->GetRodEntry());
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen();
    EXPECT_EQ(database->Rods().PinCount(0), 1);
    EXPECT_TRUE(database->Rods().GetEntry(database.get(), 0)->flags & kPkEntryPinned);
}

TEST_F(ObjectTest, AnObjectThatWritesNothingHasAFourByteImage)
{
    PkClassTable* classes = m_classes;
    classes->Register(PkTypedClass<PkObject>::Get());
    auto builder = Build();
    PkObject* bare = builder->Create<PkObject>();
    ASSERT_TRUE(builder->Flush());
    const PkRodEntry* entry = bare->GetRodEntry();
    EXPECT_EQ(builder->Database().Store()->PayloadBytes(entry->ImagePosition()), 24u);   // a 32-byte block
    EXPECT_EQ(builder->Database().Store()->ReadWord(entry->ImagePosition()), 1201u << 19);
}

TEST_F(ObjectTest, BlockRecordHoldsRotatedPositionWords)
{
    auto builder = Build();
    PkDatabase& database = builder->Database();
    builder->Create<TstLeaf>(1);
    TstLeaf* second = builder->Create<TstLeaf>(2);
    ASSERT_TRUE(builder->Flush());
    delete second;
    ASSERT_TRUE(builder->Flush());
    const PkRodBlock& block = database.Rods().Block(0);
    const std::uint32_t first = database.Rods().GetEntry(&database, 0)->position;
    EXPECT_EQ(database.Store()->ReadWord(block.record), 0xFFFFFFFFu);            // no owner
    EXPECT_EQ(database.Store()->ReadWord(block.record + 4), first >> 1);         // in use: bit 31 clear
    EXPECT_EQ(database.Store()->ReadWord(block.record + 8), 0xFFFFFFFFu);        // freed, no next
    EXPECT_EQ(database.Store()->ReadWord(block.record + 12), 0xFFFFFFFFu);       // never used
    EXPECT_EQ(database.Rods().FreeHead(), 1);
}

// Every image the directory names must be a block in use of its own. An entry naming another's image (whose
// delete or change would free or rewrite the other's), a table of the store or the middle of a block, or an
// image whose block header is broken, is damage that the open finds, even for an object that nothing would
// ever load: the open is refused with the fault, and the file keeps its bytes.
TEST_F(ObjectTest, ImagesThatAreNoBlockOfTheirOwnRefuseTheOpen)
{
    std::uint32_t blockRecord = 0, freeTable = 0, first = 0, second = 0;
    {
        auto builder = Build();
        builder->Create<TstRecord>(1, "first");
        builder->Create<TstRecord>(2, std::string(100, 's').c_str());   // an image of several slots
        ASSERT_TRUE(builder->Flush());
        PkDatabase& database = builder->Database();
        blockRecord = database.Rods().Block(0).record;
        freeTable = database.Store()->Header(PkFileStore::kWordFreeTable);
        first = database.Rods().GetEntry(&database, 0)->ImagePosition();
        second = database.Rods().GetEntry(&database, 1)->ImagePosition();
        ASSERT_GE(database.Store()->PayloadBytes(second), 64u);
        ASSERT_TRUE(builder->Close());
    }
    const std::vector<std::uint8_t> sound = TstReadFile(Path());
    const auto put = [](std::vector<std::uint8_t>& bytes, std::uint32_t at, std::uint32_t word) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(word >> (24 - 8 * i));
    };
    const auto entry = [&](int id) { return blockRecord + 4 + 4 * std::uint32_t(id); };   // rotated words
    const auto image = [](std::uint32_t payload) { return PkRotateToDisk(payload << 1); };
    const std::uint32_t slotTag = PkFileStore::kInUse | 32;   // the tag of a 32-byte block in use
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> words;   // position, new value
        std::int32_t fault;
    } cases[] = {
        {"two entries, one image", {{entry(1), image(first)}}, kPkFaultRodPosition},
        {"image on the free-list table", {{entry(0), image(freeTable + 4)}}, kPkFaultRodPosition},
        {"image on its own block record", {{entry(0), image(blockRecord)}}, kPkFaultRodPosition},
        // A slot inside the other image that reads like a block of its own.
        {"image inside another image", {{entry(0), image(second + 32)}, {second + 28, slotTag}}, kPkFaultRodPosition},
        {"image where no block starts", {{entry(0), image(first + 8)}}, kPkFaultRodPosition},
        {"block size not a multiple of 32", {{first - 4, PkFileStore::kInUse | 0x2F}}, kPkFaultFreeBlock},
        {"block running past the area", {{first - 4, PkFileStore::kInUse | 0x7F000020}}, kPkFaultFreeBlock},
        {"block not in use", {{first - 4, 32}}, kPkFaultFreeBlock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = sound;
        for (const auto& [at, word] : c.words)
            put(bytes, at, word);
        std::ofstream(Path(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        for (const int mode : {PkDatabase::kReadOnly, PkDatabase::kReadWrite}) {
            PkClearLastFault();
            PkDatabase database(m_classes);
            EXPECT_FALSE(database.Open(Path().c_str(), mode, 0600, false));
            EXPECT_EQ(PkGetLastError(), kPkErrNotDatabase);
            ASSERT_NE(PkLastFault(), nullptr);
            EXPECT_EQ(PkLastFault()->Code(), c.fault);
            EXPECT_EQ(TstReadFile(Path()), bytes);
        }
    }
    std::remove(Path().c_str());   // the damaged file is not left for the walk at the end
}

// The open checks only the head tags of the images' blocks: a block whose end tag differs from its head
// tag opens, and its load is refused, naming the object and its image, whether the file is held whole (read-only) or in
// pages.
TEST_F(ObjectTest, AnImageWhoseEndTagDiffersFailsItsLoadNamingTheObject)
{
    std::int32_t id = -1;
    std::uint32_t payload = 0, endTag = 0;
    {
        auto builder = Build();
        id = builder->Create<TstRecord>(1, std::string(100, 'e').c_str())->GetId();   // an image of several slots
        ASSERT_TRUE(builder->Flush());
        PkFileStore& store = *builder->Database().Store();
        payload = builder->Database().Rods().GetEntry(&builder->Database(), id)->ImagePosition();
        endTag = payload + store.PayloadBytes(payload);
        ASSERT_TRUE(builder->Close());
    }
    std::vector<std::uint8_t> bytes = TstReadFile(Path());
    bytes[endTag + 3] ^= 0x20;   // the size the end tag names, one block more or less
    std::ofstream(Path(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (const int mode : {PkDatabase::kReadOnly, PkDatabase::kReadWrite}) {
        SCOPED_TRACE(mode == PkDatabase::kReadOnly ? "held whole" : "held in pages");
        auto database = Reopen(mode);
        try {
            RecordOf(*database, id);
            ADD_FAILURE() << "the damaged image loaded";
        } catch (const PkException& fault) {
            EXPECT_EQ(fault.Code(), kPkFaultFreeBlock);
            EXPECT_EQ(fault.Site().position, std::int64_t(payload));   // the image, not only its block
            EXPECT_EQ(fault.Site().objectId, id);
        }
        EXPECT_TRUE(database->IsDamaged());
    }
    std::remove(Path().c_str());   // the damaged file is not left for the walk at the end
}

namespace {

class ThrowingObject : public PkObject {
    PK_PERSISTENT_CLASS(ThrowingObject, 30099)

public:
    ThrowingObject() { throw std::runtime_error("constructor fails"); }
    explicit ThrowingObject(PkArchive& archive) : PkObject(archive) {}
};

}  // namespace

TEST_F(ObjectTest, FailedConstructorGivesItsIdentifierBack)
{
    auto builder = Build();
    builder->Create<TstLeaf>(1);
    EXPECT_THROW(builder->Create<ThrowingObject>(), std::runtime_error);
    EXPECT_EQ(builder->Create<TstLeaf>(2)->GetId(), 1);
    ASSERT_TRUE(builder->Close());
}

TEST_F(ObjectTest, ObjectsOutsideADatabaseHaveNoHandle)
{
    auto* loose = new TstLeaf(3);
    EXPECT_EQ(loose->Handle(), PkObject::kNoHandle);
    EXPECT_EQ(loose->GetId(), -1);
    EXPECT_EQ(loose->GetRodEntry(), nullptr);
    EXPECT_EQ(loose->GetVersion(), 0);
    loose->SetModified();
    delete loose;   // process allocator
}

TEST_F(ObjectTest, RawImagesOfOlderVersionsLoadWithTheirVersion)
{
    std::int32_t old = -1;
    {
        auto builder = Build();
        old = builder->PlaceImage(TstRecord::kClassId, 900,
                                  BeBytes().I32(42).F64(0.5).Text("old").I32(-1).U32(0));
        builder->AddRoot("KR0", old);
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen();
    TstRecord* record = RecordOf(*database, old);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetVersion(), 900);
    EXPECT_EQ(record->Value(), 42);
    EXPECT_STREQ(record->Name(), "old");
    PkSetWriteVersion(1201);
    record->SetValue(43);
    ASSERT_TRUE(database->Flush());
    EXPECT_EQ(record->GetVersion(), 1201);
    PkSetWriteVersion(0);
}

TEST_F(ObjectTest, AnArchiveAnswersTheVersionItsObjectWillAnswer)
{
    // Load constructors read their version from the archive: an archive opened on an image by hand looks
    // its entry up, as the object would, and one of no database answers 0, as an object of none does.
    std::int32_t old = -1;
    {
        auto builder = Build();
        old = builder->PlaceImage(TstRecord::kClassId, 809, BeBytes().I32(1).F64(0).Text("v").I32(-1).U32(0));
        builder->AddRoot("KR0", old);
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen(PkDatabase::kReadOnly);
    const TstRecord* record = RecordOf(*database, old);
    ASSERT_NE(record, nullptr);
    PkArchive byHand(database.get(), old, record->GetRodEntry()->ImagePosition(), PkArchive::kReadMode);
    EXPECT_EQ(byHand.Version(), 809);
    EXPECT_EQ(byHand.Version(), record->GetVersion());
    PkArchive ofNoDatabase(nullptr, old, PkArchive::kNoImage, PkArchive::kReadMode);
    EXPECT_EQ(ofNoDatabase.Version(), 0);
}

TEST_F(ObjectTest, AfterReadRunsOnceAfterEachLoad)
{
    {
        auto builder = Build();
        builder->AddRoot("KR0", builder->Create<TstRecord>(1, "a"));
        ASSERT_TRUE(builder->Close());
    }
    TstRecord::SetWantAfterRead(true);
    auto database = Reopen(PkDatabase::kReadOnly);
    auto* record = dynamic_cast<TstRecord*>(database->FindRoot("KR0"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->AfterReads(), 1);
    EXPECT_EQ(database->FindRoot("KR0"), record);
    EXPECT_EQ(record->AfterReads(), 1);
    PkTxnHoldOn();   // a selective reread: loaded objects are rebuilt in place
    database->Directory()->ReadAt(database.get(), database->Store()->DirectoryPos(), false);
    PkTxnHoldOff();
    EXPECT_EQ(database->Rods().GetEntry(database.get(), record->GetId())->Object(), record);
    EXPECT_EQ(record->AfterReads(), 1);   // the rebuilt object counts from zero again
    EXPECT_STREQ(record->Name(), "a");
    TstRecord::SetWantAfterRead(false);
}

TEST_F(ObjectTest, FullRereadDropsStoredObjectsAndKeepsNewOnes)
{
    std::int32_t stored = -1;
    {
        auto builder = Build();
        stored = builder->Create<TstRecord>(1, "stored")->GetId();
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen();
    TstRecord* loaded = RecordOf(*database, stored);
    ASSERT_NE(loaded, nullptr);
    auto* fresh = new (database.get()) TstRecord(2, "new");
    ASSERT_NE(fresh, nullptr);
    database->Directory()->ReadAt(database.get(), database->Store()->DirectoryPos(), false);
    EXPECT_EQ(database->Rods().GetEntry(database.get(), stored)->Object(), nullptr);
    EXPECT_EQ(fresh->GetRodEntry()->Object(), fresh);
    EXPECT_EQ(RecordOf(*database, stored)->Value(), 1);   // loads again on access
}

TEST_F(ObjectTest, DestroyingASegmentFreesItsBlocksOnTheTableList)
{
    auto builder = Build();
    PkDatabase& database = builder->Database();
    auto* segment = builder->Create<PkSegment>();
    ASSERT_TRUE(builder->Flush());
    // A segment that owns blocks 256 and 512, as a design tool would have left it.
    const std::int32_t segmentId = builder->PlaceImage(PkSegment::kClassId, 1201, BeBytes().U32(2).U32(256).U32(512).I32(-1));
    for (std::int32_t base : {256, 512}) {
        database.Rods().MakeEntry(&database, base);
        database.Rods().Block(base).owner = segmentId;
    }
    delete segment;
    auto* owner = dynamic_cast<PkSegment*>(database.ObjectOfId(segmentId));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->BlockCount(), 2u);
    delete owner;
    EXPECT_EQ(database.Rods().FreeHead(), 512);
    std::int32_t id = database.Rods().FreeHead();
    int linked = 0;
    while (id != -1 && linked < 1000) {
        const PkRodEntry* entry = database.Rods().GetEntry(&database, id);
        ASSERT_TRUE(entry->IsFree());
        id = entry->position == kPkPositionNeverUsed ? -1 : static_cast<std::int32_t>(entry->position >> 1);
        ++linked;
    }
    EXPECT_EQ(linked, 512);
    EXPECT_EQ(database.Rods().Block(256).owner, -1);
    ASSERT_TRUE(builder->Flush());
    EXPECT_EQ(database.Store()->Check(), "");
}

// Asking ahead for an image is a hint only: it is asked for just where an image read would take the entry
// (a stored object of an open database), and whatever the entry, nothing is loaded or changed, and the
// object then loads as it would have.
TEST_F(ObjectTest, AskingAheadForAnImageTakesOnlyStoredImagesAndChangesNothing)
{
    {
        auto builder = Build();
        for (std::uint32_t i = 0; i < 3; ++i)
            builder->Create<TstLeaf>(10 + i);
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen(PkDatabase::kReadOnly);
    PkRodTable& rods = database->Rods();
    PkRodEntry* loaded = rods.GetEntry(database.get(), 0);
    ASSERT_NE(database->ObjectOfId(0), nullptr);
    PkRodEntry* stored = rods.GetEntry(database.get(), 1);
    PkRodEntry* pastEnd = rods.GetEntry(database.get(), 2);
    const std::uint32_t pastEndPosition = pastEnd->position;
    pastEnd->position = 0x7FFFFFF0u << 1;   // a damaged directory word
    PkRodEntry* neverUsed = rods.GetEntry(database.get(), 200);
    ASSERT_TRUE(loaded && stored && neverUsed);
    PkRodEntry deleted = *stored;
    deleted.flags |= kPkEntryDeleted;
    PkRodEntry inHeader = *stored;
    inHeader.position = 0;
    PkRodEntry ofClosed = *stored;
    ASSERT_EQ(PkDatabaseOfIndex(PkDatabaseTable::kSlotCount), nullptr);
    ofClosed.SetHandle((stored->Handle() & ~0x7Fu) | PkDatabaseTable::kSlotCount);
    const struct {
        const char* name;
        PkRodEntry* entry;
        bool asked;
    } cases[] = {
        {"stored", stored, true},         {"loaded", loaded, false},       {"deleted", &deleted, false},
        {"in the header", &inHeader, false}, {"of a closed database", &ofClosed, false},
        {"past the file", pastEnd, false}, {"never used", neverUsed, false}, {"none", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PkRodEntry before = c.entry != nullptr ? *c.entry : PkRodEntry{};
        EXPECT_EQ(PkPrefetchImage(c.entry), c.asked);
        if (c.entry != nullptr) {
            EXPECT_EQ(c.entry->position, before.position);
            EXPECT_EQ(c.entry->flags, before.flags);
        }
    }
    EXPECT_EQ(stored->Object(), nullptr);
    pastEnd->position = pastEndPosition;
    EXPECT_EQ(dynamic_cast<TstLeaf*>(database->ObjectOfId(1))->Value(), 11u);
    EXPECT_TRUE(database->Close());
}

// A look-up finds an entry only for an identifier in range whose block is made: the last identifier's
// block is made by its neighbour but 0x1FFFFFF itself is out of range, and negative ones are not made.
TEST_F(ObjectTest, LookUpsFindOnlyMadeEntriesOfIdentifiersInRange)
{
    {
        auto builder = Build();
        builder->Create<TstLeaf>(1);
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen(PkDatabase::kReadOnly);
    PkRodTable& rods = database->Rods();
    PkRodEntry* first = rods.GetEntry(database.get(), 0);
    PkRodEntry* last = rods.MakeEntry(database.get(), PkRodTable::kIdLimit - 1);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(last->Id(), PkRodTable::kIdLimit - 1);
    const struct {
        std::int32_t id;
        PkRodEntry* entry;
    } cases[] = {
        {0, first},
        {PkRodTable::kIdLimit - 1, last},
        {PkRodTable::kIdLimit, nullptr},          // in the last block, which is made
        {PkRodTable::kIdLimit - 1 - 256, nullptr},   // a block of a made page with no entries and no record
        {-1, nullptr},
        {-256, nullptr},
        {INT32_MIN, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(rods.MadeEntry(c.id), c.entry);
        EXPECT_EQ(rods.GetEntry(database.get(), c.id), c.entry);
    }
    EXPECT_TRUE(database->Close());
}

// The flat table of made blocks answers as a walk through page and block would, for identifiers in and out
// of range, through random look-ups that read block records, identifiers made on new pages, objects loaded,
// and full and selective rereads (which keep every entry in place); a view of the table taken before a block
// is made shows that block.
TEST_F(ObjectTest, MadeEntriesAnswerAsThePageWalkThroughLoadsMakesAndRereads)
{
    constexpr std::int32_t kSecondPageId = (1 << 17) + 300;
    std::vector<std::int32_t> stored;
    {
        auto builder = Build();
        for (std::uint32_t i = 0; i < 600; ++i)   // blocks 0 to 2 of page 0
            stored.push_back(builder->Create<TstLeaf>(i)->GetId());
        builder->Database().Rods().SetCounters(kSecondPageId, -1);
        stored.push_back(builder->Create<TstLeaf>(600)->GetId());   // a block record on page 1
        ASSERT_TRUE(builder->Close());
    }
    auto database = Reopen(PkDatabase::kReadOnly);
    PkRodTable& rods = database->Rods();
    auto walk = [&](std::int32_t id) -> PkRodEntry* {
        const auto& pages = rods.Pages();
        if (id < 0 || id >= PkRodTable::kIdLimit || PkRodTable::PageOf(id) >= static_cast<int>(pages.size()))
            return nullptr;
        PkRodEntry* entries = pages[std::size_t(PkRodTable::PageOf(id))]->blocks[PkRodTable::BlockOf(id)].entries;
        return entries != nullptr ? &entries[PkRodTable::EntryOf(id)] : nullptr;
    };
    constexpr int kPagesUsed = 6;
    std::mt19937 random(72);
    auto anyId = [&] { return std::uniform_int_distribution<std::int32_t>(-300, (kPagesUsed << 17) - 1)(random); };
    auto expectSameAsWalk = [&](int step) {
        const PkMadeEntries made = rods.MadeEntries();
        std::vector<std::int32_t> ids = {-1, -256, INT32_MIN, INT32_MAX, PkRodTable::kIdLimit, PkRodTable::kIdLimit - 1};
        for (std::int32_t block = 0; block < (kPagesUsed << 9); ++block)
            ids.insert(ids.end(), {block << 8, (block << 8) + 255});
        for (const std::int32_t id : ids) {
            PkRodEntry* expected = walk(id);
            if (rods.MadeEntry(id) != expected || made.Find(id) != expected || (expected && expected->Id() != id))
                ADD_FAILURE() << "step " << step << ", identifier " << id;
        }
    };
    // A reread keeps every made entry where it was: references point at them.
    auto rereadKeepsEntries = [&](int step) {
        std::vector<PkRodEntry*> before;
        for (const std::int32_t id : {stored.front(), stored[300], stored.back()})
            before.push_back(rods.GetEntry(database.get(), id));
        database->Directory()->ReadAt(database.get(), database->Store()->DirectoryPos(), false);
        EXPECT_EQ(rods.MadeEntry(stored.front()), before[0]) << "step " << step;
        EXPECT_EQ(rods.MadeEntry(stored[300]), before[1]) << "step " << step;
        EXPECT_EQ(rods.MadeEntry(stored.back()), before[2]) << "step " << step;
    };
    for (int step = 0; step < 300; ++step) {
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            rods.GetEntry(database.get(), anyId());
            break;
        case 1:
            rods.MakeEntry(database.get(), std::max(anyId(), 0));
            break;
        case 2:
            database->ObjectOfId(stored[std::uniform_int_distribution<std::size_t>(0, stored.size() - 1)(random)]);
            break;
        case 3:
            rereadKeepsEntries(step);
            break;
        case 4:
            PkTxnHoldOn();
            rereadKeepsEntries(step);
            PkTxnHoldOff();
            break;
        default: {
            // A view taken before a page is made shows the page's new block: the flat table never moves.
            const PkMadeEntries before = rods.MadeEntries();
            const int page = std::min(static_cast<int>(rods.Pages().size()), kPagesUsed - 1);
            const std::int32_t id = (page << 17) + std::uniform_int_distribution<std::int32_t>(0, (1 << 17) - 1)(random);
            PkRodEntry* entry = rods.MakeEntry(database.get(), id);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(before.Find(id), entry);
            break;
        }
        }
        expectSameAsWalk(step);
    }
    EXPECT_EQ(dynamic_cast<TstLeaf*>(database->ObjectOfId(kSecondPageId))->Value(), 600u);
    EXPECT_TRUE(database->Close());
}

TEST_F(ObjectTest, ClosedDatabaseAnswersNothing)
{
    auto builder = Build();
    TstLeaf* leaf = builder->Create<TstLeaf>(1);
    const std::uint32_t handle = leaf->Handle();
    ASSERT_TRUE(builder->Close());
    EXPECT_EQ(PkDatabaseOfIndex(static_cast<std::int32_t>(handle & 0x7F)), nullptr);
}

// Numbered roots are found as their names are: plain decimal only, the first root of a name, and roots
// added after a look-up are seen.
TEST(RootTable, NumberedLookUpAgreesWithTheNameAndFollowsChanges)
{
    PkRootTable roots;
    roots.Add("KR0", 10);
    roots.Add("KR13", 11);
    roots.Add("KR013", 12);   // not root 13: a leading zero
    roots.Add("KR", 13);
    roots.Add("KR2x", 14);
    roots.Add("XKR3", 15);
    roots.Add("KR4000", 16);
    roots.Add("KR99999", 17);   // past the table: found by name
    for (int number : {0, 1, 2, 3, 13, 4000, 99999, -1})
        EXPECT_EQ(roots.FindNumbered("KR", number), roots.Find(("KR" + std::to_string(number)).c_str())) << number;
    EXPECT_EQ(roots.FindNumbered("KR", 13), 11);
    EXPECT_EQ(roots.FindNumbered("KR", 99999), 17);
    EXPECT_EQ(roots.FindNumbered("XKR", 3), 15);   // another prefix makes its own table
    roots.Add("KR5", 20);
    roots.Add("KR13", 21);   // re-pointed
    EXPECT_EQ(roots.FindNumbered("KR", 5), 20);
    EXPECT_EQ(roots.FindNumbered("KR", 13), 21);
    roots.Clear();
    EXPECT_EQ(roots.FindNumbered("KR", 0), -1);
}
