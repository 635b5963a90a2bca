// Images of older format versions, placed raw by the builder, load through their old readers: plain vertex
// records before 704, the library root before 802 and 803, footprints before 802, toeprints before 812
// (which gain their pair table after loading, unmodified) and before 1100. Objects written again use the
// current form.
#include "layout_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_dim_settings_record.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_line.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_poly_records.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/klay_txn.h"
#include "objectdb/pk_rod_table.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/primitive_builder.h"
#include "testing/temp_dir.h"

namespace {

// Writes one board file that holds the old images, then reads it back through a second store, so
// the tests look at what the old readers produce and not at the builder's own objects. Build runs
// first and returns ids; Open puts the store in m_open; Object and Modified look things up by
// those ids; Close drops the store. Pointers obtained from Object are used before Close.
class OldVersionTest : public LayoutMemoryTest {
protected:
    // Ids are carried instead of pointers because the builder is gone when Build returns; the id
    // finds the same object in the reopened store.
    struct Ids {
        std::int32_t line = -1;
        std::int32_t pad = -1;
        std::int32_t toeprint811 = -1;
        std::int32_t toeprint814 = -1;
        std::int32_t toeprint1099 = -1;
        std::int32_t footprint = -1;
        std::int32_t refer = -1;
    };

    // A board with a library, the old images, and a padstack reference whose one-word mask is shorter than
    // its padstack's 40 optional pads; `rootVersion` chooses the form of the library root.
    Ids Build(const std::string& path, std::int32_t rootVersion, bool withRecord)
    {
        Ids ids;
        LayoutDbBuilder builder(path, m_classes);
        builder.AddUserNames({"u"});
        builder.AddUserPropNames({"virtualPad"});
        builder.AddHeader(KlayKindBoard);
        builder.AddStatus(true);
        TstLibraryBuilder library(builder);
        TstBoardLayout board = TstAddBoardLayout(builder, 2);
        KlayPadstk* padstack = library.AddPadstack("OPT40");
        // Forty pads take more than one 32-bit mask word: 32 fit in word 0 and the other 8 fall in
        // word 1.
        for (int i = 0; i < 40; ++i)
            padstack->AddOptPad(static_cast<std::int16_t>(i), 0);
        KlayPadstkRefer* refer = board.layout->AddPadstkRefer(board.layers[0], padstack, {0, 0}, 0, 0, 1);
        // One word, binary 101: pads 0 and 2 on, pad 1 off, and nothing said about pads 32 to 39.
        refer->SetMaskWords(1, 0x5);
        ids.refer = refer->GetId();
        KlayFootprint* footprint = library.AddFootprint("SOP8");
        ids.line = TstPlaceLine703(builder, {0, 0, 100, 0, 100, 100}, 25);
        ids.pad = TstPlacePadTemplate703(library, "OLDPAD");
        // The three versions lie around the format steps: 811 is just before the pair table, 814
        // has it, and 1099 is just before 1100. The corner points given here are the pairs
        // expected after loading.
        ids.toeprint811 = TstPlaceOldToeprint(library, footprint, 811, {0, 0}, {100, 50});
        ids.toeprint814 = TstPlaceOldToeprint(library, footprint, 814, {0, 0}, {100, 50});
        ids.toeprint1099 = TstPlaceOldToeprint(library, footprint, 1099, {0, 0}, {10, 10});
        ids.footprint = TstPlaceFootprint801(library, "OLD801");
        // With 803 the library keeps the root it already has, and withRecord has no effect.
        if (rootVersion < 803)
            TstPlaceOldLibraryRoot(library, rootVersion, withRecord);
        // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(builder.Close());
        return ids;
    }

    // Opens the file in the store (writable when asked: loads that raise an object mark it modified).
    void Open(const std::string& path, bool write = false)
    {
        m_open = std::make_unique<PkDatabase>(m_classes);
        ASSERT_TRUE(m_open->Open(path.c_str(), write ? PkDatabase::kReadWrite : PkDatabase::kReadOnly, 0600, false));
    }
    void Close()
    {
        m_open->Close();
        m_open.reset();
    }
    // A null result means that the id gave no object or one of another class, so callers check it
    // before use.
    template <class X>
    X* Object(std::int32_t id)
    {
        return dynamic_cast<X*>(m_open->ObjectOfId(id));
    }
    // Tells something about loading only after Object has fetched the id. The id must have an
    // entry, since the pointer is followed unchecked.
    bool Modified(std::int32_t id)
    {
        return (m_open->Rods().GetEntry(m_open.get(), id)->flags & kPkEntryModified) != 0;
    }

    TstTempDir m_dir;
    // Declared after m_dir and so destroyed before it, even when an ASSERT ends a test before
    // Close.
    std::unique_ptr<PkDatabase> m_open;
};

}  // namespace

TEST_F(OldVersionTest, PlainVertexRecordsBefore704)
{
    const std::string path = m_dir.File("old.pcb");
    const Ids ids = Build(path, 803, false);
    Open(path);
    auto* line = Object<KlayLine>(ids.line);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetVersion(), 703);
    ASSERT_EQ(line->Capacity(), 3);
    // The last of the three points, (100, 100), together with the 25 given to TstPlaceLine703.
    EXPECT_EQ(line->Records()[2], (KpatVertex{0x08000000, 100, 100, 25}));
    // Written again in the packed form, which reads back to the same records.
    const TstBytes packed = TstImageOf(*line);
    EXPECT_LT(packed.size(), TstStoredImageOf(*m_open, *line).size());
    KpatPolyline again;   // the polyline record follows the 34 bytes of the primitive base part
    ReadFrom(TstBytes(packed.begin() + 34, packed.end()), [&](PkArchive& a) { KlayReadPolyline(a, again); });
    ASSERT_EQ(again.Capacity(), 3);
    EXPECT_EQ(again.Records()[2], line->Records()[2]);

    auto* pad = Object<KlayPadTemp>(ids.pad);
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(pad->Shapes().ItemCount(), 1);
    // The cast is unchecked and relies on the placed template having a polyline as its single
    // shape.
    const auto& polyline = static_cast<const KpatPolyline&>(*pad->Shapes().ShapeAt(0)->GetFigure());
    EXPECT_EQ(polyline.Records()[1].x, 1000);
    EXPECT_EQ(pad->GetNameText(), "OLDPAD");
    Close();
}

TEST_F(OldVersionTest, ToeprintsGainTheirPairTableAndValueTwo)
{
    const std::string path = m_dir.File("old.pcb");
    const Ids ids = Build(path, 803, false);
    // Opened for writing, where a load may mark its object, so the unmarked state checked below
    // says that adding the pair table is not treated as a change.
    Open(path, true);
    auto* old = Object<KlayToeprint>(ids.toeprint811);
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(Modified(ids.toeprint811));
    ASSERT_NE(old->Pairs(), nullptr);
    ASSERT_EQ(old->GetPairCount(), 1);
    // The entry is all zeros although the pair reads as (0, 0) and (100, 50). The coordinates are
    // therefore not in the entry; they follow the toeprint's elements, as the move at the end of
    // this test shows.
    const KlayPointPairEntry& entry = old->Pairs()->Entry(0);
    EXPECT_EQ(std::vector<std::int32_t>({entry.x1, entry.y1, entry.x2, entry.y2}), std::vector<std::int32_t>({0, 0, 0, 0}));
    KgeoPoint first;
    KgeoPoint second;
    ASSERT_EQ(old->GetPointPairAt(&first, &second, 0), 1);
    EXPECT_EQ(first, (KgeoPoint{0, 0}));
    EXPECT_EQ(second, (KgeoPoint{100, 50}));
    EXPECT_EQ(old->value2, 512);
    // With one pair, index 0 is the last valid one; index 1 returns 0 and leaves a message on the
    // error stack.
    EXPECT_EQ(old->GetPointPairAt(&first, &second, 1), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);

    auto* table814 = Object<KlayToeprint>(ids.toeprint814);
    ASSERT_NE(table814, nullptr);
    EXPECT_EQ(table814->GetPairCount(), 1);
    EXPECT_EQ(table814->value2, 512);
    auto* late = Object<KlayToeprint>(ids.toeprint1099);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->value2, 512);
    // The current form stores value2 as its last four bytes: 512 is 00 00 02 00.
    const TstBytes current = TstImageOf(*late);
    EXPECT_EQ(TstBytes(current.end() - 4, current.end()), static_cast<const Bytes&>(BeBytes().I32(512)));
    // Adding the same pair again is refused; moving the 0x80 element moves the second point of the pair.
    EXPECT_EQ(late->AddPointPair(0, 0, 10, 10), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgAlreadyExist);
    // The second point started at (10, 10), so a move by (10, 0) must give (20, 10) with no change
    // to the pair table.
    KlayFirstFlag80Element(late)->Move({10, 0});
    ASSERT_EQ(late->GetPointPairAt(&first, &second, 0), 1);
    EXPECT_EQ(second, (KgeoPoint{20, 10}));
    Close();
}

TEST_F(OldVersionTest, FootprintsWithoutLibraryIndexAndShortMasks)
{
    const std::string path = m_dir.File("old.pcb");
    const Ids ids = Build(path, 803, false);
    Open(path, true);
    auto* footprint = Object<KlayFootprint>(ids.footprint);
    ASSERT_NE(footprint, nullptr);
    EXPECT_EQ(footprint->GetVersion(), 801);
    // An image of version 801 stores no index, so it loads as 0, and the library item must still
    // be found.
    EXPECT_EQ(footprint->LibraryIndex(), 0);
    EXPECT_NE(footprint->GetLibraryItem(), nullptr);
    auto* refer = Object<KlayPadstkRefer>(ids.refer);
    ASSERT_NE(refer, nullptr);
    // The load lengthens the mask from one word to the two that 40 pads need and fills the new
    // word with ones, so pads the old mask did not cover count as on. Unlike the toeprint's pair
    // table, this marks the object modified.
    ASSERT_EQ(refer->MaskWordCount(), 2);
    EXPECT_EQ(refer->MaskWord(0), 0x5u);
    EXPECT_EQ(refer->MaskWord(1), 0xFFFFFFFFu);
    EXPECT_TRUE(Modified(ids.refer));
    EXPECT_EQ(refer->IsMaskBitSet(1), 0);
    // Bit 35 is bit 3 of word 1, which lies in the filled part; bit 1 above is the zero in binary
    // 101.
    EXPECT_EQ(refer->IsMaskBitSet(35), 1);
    Close();
}

TEST_F(OldVersionTest, LibraryRootsOfEveryForm)
{
    // Only the row with a stored record brings its own arrow length, 12345; the two without one
    // must end up with 100000 in record 0.
    const struct {
        std::int32_t version;
        bool withRecord;
        std::int32_t arrowLength;
    } cases[] = {{801, false, 100000}, {801, true, 12345}, {802, false, 100000}};
    for (const auto& c : cases) {
        // The suffix keeps the two 801 cases in separate files.
        const std::string path = m_dir.File("root" + std::to_string(c.version) + (c.withRecord ? "r" : "") + ".pcb");
        Build(path, c.version, c.withRecord);
        Open(path);
        auto* root = dynamic_cast<KlayFootContainer*>(KlayFindRootObject(m_open.get(), KlayRootLibrary));
        ASSERT_NE(root, nullptr) << c.version;
        EXPECT_EQ(root->GetVersion(), c.version);
        ASSERT_NE(root->GetRecord(0), nullptr);
        EXPECT_EQ(root->GetRecord(0)->arrowLength, c.arrowLength) << c.version;
        // The usage count of record 0 is the number of footprints of the library: SOP8 and OLD801.
        EXPECT_EQ(root->UsageCount(0), root->FootprintManager()->Dictionary()->EntryCount()) << c.version;
        // The literal guards against both sides of the comparison above being wrong in the same
        // way, for instance both zero.
        EXPECT_EQ(root->UsageCount(0), 2);
        Close();
    }
}
