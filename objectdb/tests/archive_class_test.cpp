// Archive streams and the class registry: field encodings, image blocks, bounded reads, and the
// registration, replacement and chaining of class descriptors.
#include "objectdb/pk_archive.h"
#include "objectdb/pk_class.h"
#include "objectdb/pk_segment.h"
#include "objectdb/pk_database.h"
#include "testing/memory_file.h"
#include "testing/sample_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class ArchiveTest : public ::testing::Test {
protected:
    ArchiveTest()
        : m_classes(PkClassTable::Create()),
          m_bytes(std::make_shared<TstMemoryFile::Bytes>()),
          m_database(m_classes, m_bytes)
    {
        m_database.Open("db", PkDatabase::kCreate, 0600, false);
    }
    ~ArchiveTest() override
    {
        m_database.Close();
        m_classes->Release();
    }

    // Writes through a write archive and returns the image bytes.
    template <class Fill>
    Bytes Image(Fill fill)
    {
        PkArchive archive(&m_database, 0, PkArchive::kNoImage, PkArchive::kWriteMode);
        fill(archive);
        archive.Flush();
        return Stored(archive.ImagePosition(), static_cast<std::size_t>(archive.Position() - archive.ImagePosition()));
    }
    Bytes Stored(std::uint32_t position, std::size_t n)
    {
        Bytes bytes(n);
        m_database.Store()->ReadBytes(position, bytes.data(), n);
        return bytes;
    }

    PkClassTable* m_classes;
    std::shared_ptr<TstMemoryFile::Bytes> m_bytes;
    TstMemoryDatabase m_database;
};

}  // namespace

TEST_F(ArchiveTest, FieldEncodingsAreBigEndian)
{
    const Bytes image = Image([](PkArchive& archive) {
        archive.WriteBe<std::int16_t>(-2);
        archive.WriteBe<std::uint32_t>(0x01020304);
        archive.WriteBe<double>(1.0);
        archive.WriteBe<std::int32_t>(-1);   // a null reference
    });
    EXPECT_EQ(image, (Bytes{0xFF, 0xFE, 1, 2, 3, 4, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(ArchiveTest, GrownImageMovesAndFreesItsOldBlock)
{
    PkArchive first(&m_database, 0, PkArchive::kNoImage, PkArchive::kWriteMode);
    first.WriteBe<std::uint32_t>(1);
    first.Flush();
    const std::uint32_t old = first.ImagePosition();
    m_database.Store()->AllocBytes(8);   // something after it, so it cannot grow in place
    PkArchive second(&m_database, 0, old, PkArchive::kWriteMode);
    for (int i = 0; i < 20; ++i)
        second.WriteBe<std::uint32_t>(i);
    second.Flush();
    EXPECT_NE(second.ImagePosition(), old);
    EXPECT_EQ(m_database.Store()->ReadWord(old - 4) & PkFileStore::kInUse, 0u);
    PkArchive small(&m_database, 0, second.ImagePosition(), PkArchive::kWriteMode);
    small.WriteBe<std::uint32_t>(7);
    small.Flush();
    EXPECT_EQ(small.ImagePosition(), second.ImagePosition());   // fits the old block: stays
}

TEST_F(ArchiveTest, DestroyedArchiveStillStoresItsBytes)
{
    const std::uint32_t end = m_database.Store()->AreaEnd();
    {
        PkArchive archive(&m_database, 0, PkArchive::kNoImage, PkArchive::kWriteMode);
        archive.WriteBe<std::uint32_t>(0xCAFEBABE);
    }
    EXPECT_EQ(m_database.Store()->ReadWord(end + 4), 0xCAFEBABEu);
}

TEST_F(ArchiveTest, ReadsStopAtTheEndOfTheImageBlock)
{
    PkArchive written(&m_database, 3, PkArchive::kNoImage, PkArchive::kWriteMode);
    written.WriteBe<std::uint32_t>(1000000);   // a count far beyond the image
    written.Flush();
    PkArchive count(&m_database, 3, written.ImagePosition(), PkArchive::kReadMode);
    EXPECT_EQ(count.Remaining(), 24u);   // a 32-byte block
    try {
        count.ReadCount(4);
        FAIL();
    } catch (const PkException& fault) {
        EXPECT_EQ(fault.Code(), kPkFaultLoadObject);
        EXPECT_EQ(fault.Site().objectId, 3);
    }
    EXPECT_TRUE(m_database.IsDamaged());
}

// A field that ends where the image's block ends is read whole; one that would end a byte beyond it is a
// damaged image, whatever its width. A file open for writing gives a short image to the archive's own copy
// and reads a long one field by field; a file open read-only is held whole, and both images are read where
// they lie in the page cache's image. Each way reads the same fields and stops at the same byte.
TEST_F(ArchiveTest, FieldsReadUpToTheLastByteOfTheImageAndNoFurther)
{
    PkArchive written(&m_database, 8, PkArchive::kNoImage, PkArchive::kWriteMode);
    written.WriteBe<std::uint32_t>(0);
    written.Flush();
    PkArchive longWritten(&m_database, 9, PkArchive::kNoImage, PkArchive::kWriteMode);
    const std::uint32_t words = 3 * PkArchive::kWholeImageBytes / 4;
    for (std::uint32_t i = 0; i < words; ++i)
        longWritten.WriteBe<std::uint32_t>(i * 2654435761u);
    longWritten.Flush();
    auto readTo = [&](std::size_t left) {
        auto archive = std::make_unique<PkArchive>(&m_database, 8, written.ImagePosition(), PkArchive::kReadMode);
        while (archive->Remaining() > left)
            archive->ReadBe<std::uint8_t>();
        return archive;
    };
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "open for writing");
        m_database.Close();
        ASSERT_TRUE(m_database.Open("db", readOnly ? PkDatabase::kReadOnly : PkDatabase::kReadWrite, 0, false));
        ASSERT_EQ(m_database.Store()->Cache().HasImage(), readOnly);
        for (std::size_t width : {1, 2, 4, 8}) {
            auto archive = readTo(width);
            switch (width) {
            case 1: archive->ReadBe<std::uint8_t>(); break;
            case 2: archive->ReadBe<std::uint16_t>(); break;
            case 4: archive->ReadBe<std::uint32_t>(); break;
            default: archive->ReadBe<double>(); break;
            }
            EXPECT_EQ(archive->Remaining(), 0u) << width;
        }
        PkArchive longRead(&m_database, 9, longWritten.ImagePosition(), PkArchive::kReadMode);
        for (std::uint32_t i = 0; i < words; ++i)
            ASSERT_EQ(longRead.ReadBe<std::uint32_t>(), i * 2654435761u) << i;
        EXPECT_FALSE(m_database.IsDamaged());
        auto shortOfOne = readTo(3);
        EXPECT_THROW(shortOfOne->ReadBe<std::uint32_t>(), PkException);
        EXPECT_TRUE(m_database.IsDamaged());
    }
}

TEST_F(ArchiveTest, ReadsOfNoBytesTakeNoBufferAndMoveNothing)
{
    // An empty array's items are a null pointer: reading its zero fields copies nothing, at the image's start
    // and at its end, and the fields after it still read.
    PkArchive written(&m_database, 4, PkArchive::kNoImage, PkArchive::kWriteMode);
    written.WriteBe<std::uint32_t>(7);
    written.Flush();
    PkArchive read(&m_database, 4, written.ImagePosition(), PkArchive::kReadMode);
    const std::int64_t start = read.Position();
    EXPECT_TRUE(read.Read(nullptr, 0));
    EXPECT_TRUE(read.ReadSwapped(nullptr, sizeof(std::int16_t), 0));
    EXPECT_EQ(read.Position(), start);
    EXPECT_EQ(read.ReadBe<std::uint32_t>(), 7u);
    while (read.Remaining() != 0)
        read.ReadBe<std::uint8_t>();
    EXPECT_TRUE(read.Read(nullptr, 0));
    EXPECT_FALSE(m_database.IsDamaged());
}

// A field decoded where it lies: a short image is in memory, and the bytes named are the image's, after
// which reading goes on behind them; a request beyond the image names nothing and moves nothing. A long
// image may be read field by field: then the caller's Read gives the same bytes.
TEST_F(ArchiveTest, BytesReadInPlaceAreTheImagesAndMoveTheRead)
{
    PkArchive written(&m_database, 5, PkArchive::kNoImage, PkArchive::kWriteMode);
    written.WriteBe<std::uint32_t>(0x01020304);
    written.WriteBe<std::uint16_t>(0x0506);
    written.Flush();
    PkArchive read(&m_database, 5, written.ImagePosition(), PkArchive::kReadMode);
    const std::int64_t start = read.Position();
    EXPECT_EQ(read.ReadInPlace(read.Remaining() + 1), nullptr);
    EXPECT_EQ(read.Position(), start);
    const std::uint8_t* at = read.ReadInPlace(4);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(Bytes(at, at + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(read.ReadBe<std::uint16_t>(), 0x0506);
    EXPECT_FALSE(m_database.IsDamaged());

    PkArchive longWritten(&m_database, 6, PkArchive::kNoImage, PkArchive::kWriteMode);
    Bytes pattern(3 * PkArchive::kWholeImageBytes);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = std::uint8_t(i * 7);
    longWritten.Write(pattern.data(), pattern.size());
    longWritten.Flush();
    PkArchive longRead(&m_database, 6, longWritten.ImagePosition(), PkArchive::kReadMode);
    Bytes back(pattern.size());
    if (const std::uint8_t* inPlace = longRead.ReadInPlace(back.size()))
        back.assign(inPlace, inPlace + back.size());
    else
        longRead.Read(back.data(), back.size());
    EXPECT_EQ(back, pattern);
}

TEST_F(ArchiveTest, SegmentImageIsCountBlocksAndHead)
{
    auto* segment = new (&m_database) PkSegment;
    ASSERT_NE(segment, nullptr);
    m_database.StoreObject(segment->GetRodEntry());
    const PkRodEntry* entry = segment->GetRodEntry();
    EXPECT_EQ(Stored(entry->ImagePosition(), 12), (Bytes{0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(m_database.Store()->PayloadBytes(entry->ImagePosition()), 24u);
}

TEST(ClassTable, NewTableKnowsOnlyTheSegment)
{
    PkClassTable* table = PkClassTable::Create();
    EXPECT_EQ(table->Count(), 1u);
    ASSERT_NE(table->Find(1), nullptr);
    EXPECT_EQ(table->Find(1), PkTypedClass<PkSegment>::Get());
    EXPECT_EQ(table->Find(0), nullptr);
    EXPECT_EQ(table->Find(30001), nullptr);
    table->Release();
}

TEST(ClassTable, RegisteringTwiceKeepsOneNodeAndReplacementReleases)
{
    PkClassTable* table = PkClassTable::Create();
    PkClass* record = PkTypedClass<TstRecord>::Get();
    table->Register(record);
    table->Register(record);
    EXPECT_EQ(table->Count(), 2u);
    EXPECT_EQ(record->RefCount(), 1);
    auto* other = new PkClass(TstRecord::kClassId, nullptr, nullptr, nullptr);
    other->AddRef();   // held by this test too
    table->Register(other);
    EXPECT_EQ(table->Find(TstRecord::kClassId), other);
    EXPECT_EQ(table->Count(), 2u);
    EXPECT_EQ(other->RefCount(), 2);
    table->Release();   // releases `other` to 1 and the segment descriptor to 0
    EXPECT_EQ(other->Release(), 0);
}

TEST(ClassTable, IdentifiersSharingASlotAreFoundAndReplacedApart)
{
    // 1 is the segment's; the others fall into its slot or each other's, entered in this order.
    const std::int32_t ids[] = {1 + 4096, 1 + 2 * 4096, -4095, 4097 + 524288};
    PkClassTable* table = PkClassTable::Create();
    std::vector<PkClass*> descriptors;
    for (const std::int32_t id : ids) {
        descriptors.push_back(new PkClass(id, nullptr, nullptr, nullptr));
        descriptors.back()->AddRef();   // held by this test too
        table->Register(descriptors.back());
    }
    EXPECT_EQ(table->Count(), 5u);
    EXPECT_EQ(table->Find(1), PkTypedClass<PkSegment>::Get());
    for (std::size_t i = 0; i < descriptors.size(); ++i)
        EXPECT_EQ(table->Find(ids[i]), descriptors[i]) << ids[i];
    EXPECT_EQ(table->Find(1 + 3 * 4096), nullptr);
    // Replacing a descriptor of a shared slot releases the old one and leaves the slot's holder alone.
    auto* replacement = new PkClass(ids[1], nullptr, nullptr, nullptr);
    replacement->AddRef();
    table->Register(replacement);
    EXPECT_EQ(table->Count(), 5u);
    EXPECT_EQ(table->Find(ids[1]), replacement);
    EXPECT_EQ(table->Find(1), PkTypedClass<PkSegment>::Get());
    EXPECT_EQ(descriptors[1]->RefCount(), 1);
    table->Release();   // releases every descriptor it holds, the shared ones too
    EXPECT_EQ(replacement->Release(), 0);
    for (PkClass* descriptor : descriptors)
        EXPECT_EQ(descriptor->Release(), 0);
}

TEST(ClassTable, ChainedTableLivesWhileReferenced)
{
    PkClassTable* main = PkClassTable::Create();
    PkClassTable* shapes = PkClassTable::Create();
    shapes->AddRef();        // held by its family as well
    main->Chain(shapes);     // hands one reference over
    main->AddRef();          // a database opens
    EXPECT_EQ(shapes->RefCount(), 3);
    main->Release();
    main->Release();         // main goes; shapes keeps the family's reference
    EXPECT_EQ(shapes->RefCount(), 1);
    EXPECT_NE(shapes->Find(1), nullptr);
    shapes->Release();
}

TEST(ClassTable, ChainingIntoAHeldTableTakesAReferencePerHolder)
{
    PkClassTable* main = PkClassTable::Create();
    main->AddRef();          // two databases already hold the table
    PkClassTable* shapes = PkClassTable::Create();
    shapes->AddRef();        // held by its family as well
    main->Chain(shapes);     // hands one reference over
    EXPECT_EQ(shapes->RefCount(), 3);
    main->Release();
    main->Release();         // main goes; shapes keeps the family's reference
    ASSERT_EQ(shapes->RefCount(), 1);
    EXPECT_NE(shapes->Find(1), nullptr);
    shapes->Release();
}
