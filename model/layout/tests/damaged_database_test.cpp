// Damaged layout databases: a database written by the builder is walked whole, then opened again with
// bytes of the file changed one at a time, or cut short; every variant must open and walk cleanly or be
// refused (a message, or PkException from the walk), never crash or hang, and a cut file never walks less
// than the whole.
#include "layout_test_support.h"

#include "model/layout/klay_config.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_open_rules.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_trash.h"
#include "model/layout/klay_txn.h"
#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_rod_table.h"
#include "testing/layout/families_board.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/layout_walker.h"
#include "testing/layout/primitive_builder.h"
#include "testing/temp_dir.h"

#include <fstream>
#include <iterator>

namespace {

class DamagedDatabaseTest : public ::testing::Test {
protected:
    DamagedDatabaseTest() : m_classes(PkClassTable::Create()) { TstRegisterLayoutClasses(m_classes); }
    ~DamagedDatabaseTest() override { m_classes->Release(); }

    // A board with every core structure: trash, configurations, a dictionary of named objects with
    // properties, text tables and the status record.
    std::string Build()
    {
        const std::string path = m_dir.File("full.pcb");
        LayoutDbBuilder b(path, m_classes);
        b.AddUserNames({"u"});
        b.AddUserPropNames({"p1", "p2"});
        b.AddHeader(KlayKindBoard);
        b.AddStatus(true);
        auto* trash = b.Base().Create<KlayTrashMngr>();
        b.Base().AddRoot("KR0", trash);
        auto* dropped = b.Base().Create<KlayTrash>();
        dropped->Props().SetText(-1, "gone", false);
        trash->Append(dropped);
        auto* holding = b.Base().Create<KlayTrash>();
        holding->Trashed().Assign(b.Base().Create<KlayContainer>(3));
        trash->Append(holding);
        auto* configs = b.Base().Create<KlayConfigMgr>();
        b.Base().AddRoot("KR5", configs);
        for (int i = 0; i < 3; ++i)
            configs->Append(b.Base().Create<KlayConfig>());
        KlayDictionary* dictionary = b.AddDictionary(3, KlayRootLibrary);
        for (const char* name : {"N1", "N2", "N3", "N4"})
            b.AddNamed(dictionary, name)->SetProp(-2, name, false);
        EXPECT_TRUE(b.Close());
        return path;
    }
    // Opens the file as a board (through the library open, which keeps no lock file) and walks it; the number of objects visited, -1 when the open was refused,
    // -2 when the walk met damaged data.
    int OpenAndWalk(const std::string& path)
    {
        KlayDatabase database(m_classes);
        if (!database.LibraryOpen(path.c_str(), KlayKindBoard, KlayOpenForViewing))
            return -1;
        KlayTxnBeginRead();
        int visited = -2;
        try {
            visited = TstWalkLayoutRoots(database);
        } catch (const PkException&) {
        }
        KlayTxnEnd();
        database.LibraryClose(false, 0);
        return visited;
    }

    int ChangeEachByte(const std::string& path, std::size_t stride, bool wholeWhenInImage = true);
    std::vector<bool> ImageBytes(const std::string& path, std::size_t size);
    // Opens the design read-only and expects the object `id` to be refused and the database marked damaged.
    void ExpectObjectRefused(const std::string& path, std::int32_t id)
    {
        PkDatabase database(m_classes);
        ASSERT_TRUE(database.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
        EXPECT_THROW(database.ObjectOfId(id), PkException);
        EXPECT_TRUE(database.IsDamaged());
        database.Close();
    }

    static std::vector<char> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TstTempDir m_dir;
    PkClassTable* m_classes;
};

}  // namespace

// The bytes of the file that hold object images (a changed byte elsewhere belongs to the store's own
// structures: a changed root or directory entry may describe another sound database, such as one without
// an optional root, whose walk is whole in its own right).
std::vector<bool> DamagedDatabaseTest::ImageBytes(const std::string& path, std::size_t size)
{
    std::vector<bool> inImage(size, false);
    PkDatabase database(m_classes);
    EXPECT_TRUE(database.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
    for (std::int32_t id = 0; id < database.Rods().NextId(); ++id) {
        const PkRodEntry* entry = database.Rods().GetEntry(&database, id);
        if (!entry || !entry->HasImage())
            continue;
        const std::uint32_t at = entry->ImagePosition();
        const std::uint32_t end = std::min<std::uint32_t>(at + database.Store()->PayloadBytes(at), std::uint32_t(size));
        for (std::uint32_t i = at; i < end; ++i)
            inImage[i] = true;
    }
    database.Close();
    return inImage;
}

// Changes every `stride`th byte of the file in turn: each variant must be refused with an error (a message
// on the error stack, or damaged data met by the walk) or walk to its end, and walk whole when the byte
// lies in an object image (unless wholeWhenInImage is cleared); the file must keep the bytes it was given (a
// read-only open writes nothing, damaged or not). Answers the number refused.
int DamagedDatabaseTest::ChangeEachByte(const std::string& path, std::size_t stride, bool wholeWhenInImage)
{
    const int whole = OpenAndWalk(path);
    const std::vector<char> original = Bytes(path);
    const std::vector<bool> inImage = ImageBytes(path, original.size());
    KlaySetVersionAutoAccept(true);
    int refused = 0;
    for (std::size_t at = 0; at < original.size(); at += stride) {
        std::vector<char> bytes = original;
        bytes[at] = static_cast<char>(bytes[at] ^ (at % 2 ? 0xFF : 0x01));
        const std::string damaged = m_dir.File("damaged.pcb");
        std::ofstream(damaged, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
        KErrorStack::Clear();
        const int visited = OpenAndWalk(damaged);
        const bool refusedWithError = visited == -2 || (visited == -1 && KErrorStack::Top() >= 0);
        EXPECT_TRUE(refusedWithError || visited == whole || ((!inImage[at] || !wholeWhenInImage) && visited >= 0))
            << "byte " << at << ": " << visited;
        EXPECT_EQ(Bytes(damaged), bytes) << "byte " << at;
        refused += visited < 0 ? 1 : 0;
    }
    KlaySetVersionAutoAccept(false);
    KErrorStack::Clear();
    return refused;
}

TEST_F(DamagedDatabaseTest, EveryChangedByteEndsInAWalkOrARefusal)
{
    const std::string path = Build();
    EXPECT_EQ(OpenAndWalk(path), 32);   // trash 3, configurations 4, dictionary 5, tables, header, status
    // Every 23rd byte (each open costs the store a fresh heap, so not every byte): the steps fall on every
    // position within the 4-byte fields.
    EXPECT_GT(ChangeEachByte(path, 23), 0);
}

TEST_F(DamagedDatabaseTest, EveryChangedByteOfLibraryAndPrimitivesEndsInAWalkOrARefusal)
{
    const std::string path = m_dir.File("primitives.pcb");
    ASSERT_TRUE(TstWriteEveryPrimitiveBoard(path, m_classes));
    EXPECT_EQ(OpenAndWalk(path), 64);
    EXPECT_GT(ChangeEachByte(path, 29), 0);
}

TEST_F(DamagedDatabaseTest, FileCutShortIsRefusedOrWalksWhole)
{
    const std::string path = Build();
    const int whole = OpenAndWalk(path);
    const std::vector<char> original = Bytes(path);
    int refused = 0;
    // Every 37th length: the cuts fall inside every structure of the file and in the unused tail of its
    // last page, which holds nothing the walk needs.
    for (std::size_t length = 0; length < original.size(); length += 37) {
        const std::string cut = m_dir.File("cut.pcb");
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(original.data(), std::streamsize(length));
        const int visited = OpenAndWalk(cut);
        EXPECT_TRUE(visited < 0 || visited == whole) << length << ": " << visited;
        refused += visited < 0 ? 1 : 0;
    }
    KErrorStack::Clear();
    EXPECT_GT(refused, 0);
}

TEST_F(DamagedDatabaseTest, EveryChangedByteOfTheFamiliesAndMarksEndsInAWalkOrARefusal)
{
    const std::string path = m_dir.File("families.pcb");
    TstOldFamilyImages old;
    ASSERT_TRUE(TstWriteFamiliesBoard(path, m_classes, &old));
    EXPECT_EQ(OpenAndWalk(path), 134);
    // A changed count of an identifier list of the part and package libraries may leave a shorter list,
    // whose objects the walk then does not reach: sound data with fewer objects, not a damaged image.
    EXPECT_GT(ChangeEachByte(path, 31, false), 0);
}

// The demo board with one byte changed (tests/damaged/): an object's image moved onto the store's
// free-list table (offset 9546 := 0x00, in the block record of object 170), and the block headers of two
// images broken, one running past the block area (29626 := 0xff, object 263) and one a size that is no
// multiple of 32 (12987 := 0xff, object 38, which the walk never loads). Each is refused by the open with
// the store's damage message: never a silently smaller design.
TEST_F(DamagedDatabaseTest, DemoBoardWithADamagedImageIsRefused)
{
    const struct {
        const char* file;
        std::int32_t fault;
        std::int32_t object;
    } cases[] = {
        {"damaged/image_in_free_table.pcb", kPkFaultRodPosition, 170},
        {"damaged/block_past_area.pcb", kPkFaultFreeBlock, 263},
        {"damaged/block_size_unaligned.pcb", kPkFaultFreeBlock, 38},
    };
    for (const auto& c : cases) {
        KErrorStack::Clear();
        PkClearLastFault();
        EXPECT_EQ(OpenAndWalk(c.file), -1) << c.file;
        EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotDatabase) << c.file;
        ASSERT_NE(PkLastFault(), nullptr) << c.file;
        EXPECT_EQ(PkLastFault()->Code(), c.fault) << c.file;
        EXPECT_EQ(PkLastFault()->Site().objectId, c.object) << c.file;
    }
    KErrorStack::Clear();
}

// A padstack reference whose padstack is itself: loading its mask would load it again without end. The load
// is refused as damaged data (the database marked damaged), never a stack overflow.
TEST_F(DamagedDatabaseTest, ReferenceCycleThroughNestedLoadsIsRefused)
{
    const std::string path = m_dir.File("cycle.pcb");
    std::int32_t id = -1;
    {
        LayoutDbBuilder b(path, m_classes);
        b.AddHeader(KlayKindBoard);
        id = b.Database().Rods().NextId();
        BeBytes image;
        image.U16(0).U8(0).U8(0).U16(0).U8(0).U8(0);
        for (int i = 0; i < 6; ++i)
            image.I32(-1);
        image.U16(0).I32(0).I32(0).I32(-1).I32(id).U16(0).U16(1).U32(0).U16(0).U16(0).U32(0).U32(1);
        EXPECT_EQ(b.Base().PlaceImage(KlayClassPadstkRefer, 1201, image), id);
        b.Base().AddRoot("KR0", id);
        EXPECT_TRUE(b.Close());
    }
    ExpectObjectRefused(path, id);
}

// A padstack reference's 16 bytes of fixed fields (counts, angle, layer range, four option bytes), each a
// distinct value, read back as stored; an image whose block ends among them is refused, not read on into
// the next block.
TEST_F(DamagedDatabaseTest, PadstackReferenceFixedFieldsReadAsStoredOrRefusedWhereCut)
{
    // Everything before the fixed fields, no padstack: 54 bytes with the object word, in a block of 64 bytes
    // that holds 56 of payload.
    BeBytes lead;
    lead.U16(0).U8(0).U8(0).U16(0).U8(0).U8(0);
    for (int i = 0; i < 6; ++i)
        lead.I32(-1);
    lead.U16(0).I32(0).I32(0).I32(-1).I32(-1);
    BeBytes whole = lead;
    whole.U16(1).U16(1).U32(0x41480000).U16(3).U16(7).U8(0x11).U8(0x22).U8(0x33).U8(0x44).U16(0xFFFB).U32(0xABCD);
    BeBytes cut = lead;
    cut.U16(1);   // the block ends after the layer count
    const std::string path = m_dir.File("fixed.pcb");
    std::int32_t wholeId = -1;
    std::int32_t cutId = -1;
    {
        LayoutDbBuilder b(path, m_classes);
        b.AddHeader(KlayKindBoard);
        wholeId = b.Base().PlaceImage(KlayClassPadstkRefer, 1201, whole);
        cutId = b.Base().PlaceImage(KlayClassPadstkRefer, 1201, cut);
        EXPECT_TRUE(b.Close());
    }
    PkDatabase database(m_classes);
    ASSERT_TRUE(database.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false));
    auto* refer = dynamic_cast<KlayPadstkRefer*>(database.ObjectOfId(wholeId));
    ASSERT_NE(refer, nullptr);
    EXPECT_EQ(refer->GetAngle(), 12.5);
    EXPECT_EQ(refer->FirstLayer(), 3);
    EXPECT_EQ(refer->LastLayer(), 7);
    EXPECT_EQ(refer->HoleAttribute(), 0x11);
    EXPECT_EQ(refer->OptionByte(), 0x22);
    EXPECT_EQ(refer->GetVariantAt(0), -5);
    ASSERT_EQ(refer->MaskWordCount(), 1);
    EXPECT_EQ(refer->MaskWord(0), 0xABCDu);
    EXPECT_TRUE(TstRewritesAsStored(database, *refer));   // the two bytes without accessors as well
    EXPECT_FALSE(database.IsDamaged());
    EXPECT_THROW(database.ObjectOfId(cutId), PkException);
    EXPECT_TRUE(database.IsDamaged());
    database.Close();
}

namespace {

// The image of a padstack reference without padstack, variants or mask: the primitive's fixed fields with
// `owner` as the owner list's owner (the fourth of the six links), a property count and, when it is not 0,
// one entry of no value, the dot at 0,0, then the linked object and the padstack.
BeBytes PadstackReferenceImage(std::int32_t owner, std::int32_t linked, std::int32_t padstack,
                               std::uint16_t propCount)
{
    BeBytes bytes;
    bytes.U16(0).U8(0).U8(0).U16(0).U8(0).U8(0);
    for (int i = 0; i < 6; ++i)
        bytes.I32(i == 3 ? owner : -1);
    bytes.U16(propCount);
    if (propCount != 0)
        bytes.U16(0xFFFE).U8(0).U8(0);
    bytes.I32(0).I32(0).I32(linked).I32(padstack);
    bytes.U16(0).U16(0).U32(0).U16(0).U16(0).U32(0);
    return bytes;
}

}  // namespace

// The references a primitive stores (its six list links, its linked object, a placement's padstack) and its
// property count are taken where they lie in the image: -1 reads as none, another object's identifier as
// that object's entry, and an identifier outside the directory's range (negative, or past the limit)
// refuses the image as damaged data, whichever reference holds it. A stored property count still reads its
// entry, and one past the entries the image can hold refuses it.
TEST_F(DamagedDatabaseTest, StoredReferencesAndPropertyCountReadInPlaceOrRefused)
{
    constexpr std::int32_t kOther = -100;   // stands for the identifier of a sound object placed first
    const struct {
        const char* label;
        std::int32_t ownerLink;
        std::int32_t linked;
        std::int32_t padstack;
        std::uint16_t propCount;
        bool loads;
    } cases[] = {
        {"none stored", -1, -1, -1, 0, true},
        {"another object linked", kOther, kOther, -1, 0, true},
        {"one property", -1, -1, -1, 1, true},
        {"linked object below -1", -1, -2, -1, 0, false},
        {"padstack past the limit", -1, -1, PkRodTable::kIdLimit, 0, false},
        {"link negative", std::int32_t(0x80000000), -1, -1, 0, false},
        {"property count past the entries", -1, -1, -1, 40, false},
    };
    for (const auto& c : cases) {
        const std::string path = m_dir.File("refs.pcb");
        std::int32_t other = -1;
        std::int32_t id = -1;
        {
            LayoutDbBuilder b(path, m_classes);
            b.AddHeader(KlayKindBoard);
            other = b.Base().PlaceImage(KlayClassPadstkRefer, 1201, PadstackReferenceImage(-1, -1, -1, 0));
            auto stored = [&](std::int32_t v) { return v == kOther ? other : v; };
            const BeBytes image = PadstackReferenceImage(stored(c.ownerLink), stored(c.linked), stored(c.padstack),
                                                         c.propCount);
            id = b.Base().PlaceImage(KlayClassPadstkRefer, 1201, image);
            EXPECT_TRUE(b.Close()) << c.label;
        }
        PkDatabase database(m_classes);
        ASSERT_TRUE(database.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false)) << c.label;
        if (!c.loads) {
            EXPECT_THROW(database.ObjectOfId(id), PkException) << c.label;
            EXPECT_TRUE(database.IsDamaged()) << c.label;
            database.Close();
            continue;
        }
        auto* refer = dynamic_cast<KlayPadstkRefer*>(database.ObjectOfId(id));
        ASSERT_NE(refer, nullptr) << c.label;
        const PkRodEntry* otherEntry = database.Rods().GetEntry(&database, other);
        EXPECT_EQ(refer->OwnerLinks().owner.Entry(), c.ownerLink == kOther ? otherEntry : nullptr) << c.label;
        EXPECT_EQ(refer->GetLinkedEntry(), c.linked == kOther ? otherEntry : nullptr) << c.label;
        EXPECT_EQ(refer->GetPropList()->Count(), c.propCount) << c.label;
        EXPECT_TRUE(TstRewritesAsStored(database, *refer)) << c.label;
        EXPECT_FALSE(database.IsDamaged()) << c.label;
        database.Close();
    }
}

// An image whose block ends among a primitive's 32 bytes of fixed fields is refused, not read on into the
// next block.
TEST_F(DamagedDatabaseTest, PrimitiveCutAmongItsFixedFieldsIsRefused)
{
    const std::string path = m_dir.File("cut.pcb");
    std::int32_t id = -1;
    {
        LayoutDbBuilder b(path, m_classes);
        b.AddHeader(KlayKindBoard);
        const std::vector<std::uint8_t> whole = PadstackReferenceImage(-1, -1, -1, 0).Bytes();
        // 20 of the 32 bytes: with the object word, a block of 32 bytes that holds 24 of payload.
        id = b.Base().PlaceImage(KlayClassPadstkRefer, 1201, {whole.begin(), whole.begin() + 20});
        b.Base().PlaceImage(KlayClassPadstkRefer, 1201, whole);
        EXPECT_TRUE(b.Close());
    }
    ExpectObjectRefused(path, id);
}
