// The placement parameters with their component-info objects, the placement holder and the text-size
// table: the normalisation of every version's image, the slots and info lists, deletion in the right order,
// and stored forms byte for byte.
#include "params_test_support.h"

#include "model/params/kpara_command_params.h"
#include "model/params/kpara_lay_place.h"
#include "model/params/kpara_place_param.h"
#include "model/params/kpara_text_size_table.h"

namespace {

// Places hand-built images in a file, loads them as objects and compares what Write produces with
// expected bytes. Sample builds a well-filled image that the placement tests alter. Where images
// name each other, FirstImageId must run before Place, because identifiers follow the placing
// order. Pointers from Loaded belong to the reopened database, so a later Place or Reopened ends
// their use.
class PlacementTest : public ParamsTest {};

// Number i holds i + 1, so a lost, shifted or defaulted one shows: number 77 is 78 and number 81
// is 82.
TstPlaceParamImage Sample(std::size_t numbers, std::size_t texts)
{
    TstPlaceParamImage m;
    for (std::size_t i = 0; i < numbers; ++i)
        m.numbers.push_back(static_cast<std::int32_t>(i) + 1);
    m.units = {TstUnitOf(0.5)};
    for (std::size_t i = 0; i < texts; ++i)
        m.texts.push_back(TstText("t" + std::to_string(i)));
    // Slots not assigned below stay absent, unlike slot 5.
    m.slots.resize(14);
    m.slots[0] = TstPlaceSlot{{TstText("a"), TstText()}, {}};
    m.slots[5] = TstPlaceSlot{};   // present, empty
    m.tagged = {{3, {TstText("x")}}, {-1, {}}};
    return m;
}

}  // namespace

TEST_F(PlacementTest, EveryLoadNormalisesTheNumbersAndTexts)
{
    const struct {
        const char* what;
        std::int32_t version;
        std::size_t numbers, texts;
    } cases[] = {
        {"90 numbers", 1201, 90, 23}, {"5 numbers", 1201, 5, 23}, {"format 700", 700, 82, 23},
        {"format 1000", 1000, 82, 23}, {"30 texts", 1100, 82, 30},
    };
    std::vector<TstImage> images;
    for (const auto& c : cases)
        images.push_back({KparaClassPlaceParam, c.version, TstPlaceParamBytes(Sample(c.numbers, c.texts), c.version)});
    const std::vector<std::int32_t> ids = Place(images);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.what);
        auto* placement = Loaded<KparaPlaceParam>(ids[k]);
        TstPlaceParamImage expected = Sample(c.numbers, c.texts);
        // Cut or filled up: 90 numbers lose 83 to 90, and 5 numbers keep 1 to 5 followed by 77
        // zeros. Of 30 texts, t23 to t29 go.
        expected.numbers.resize(82, 0);
        expected.texts.resize(23);
        if (c.version < 800)
            expected.numbers[77] = 0;
        // The 700 and 1000 images fall in here; the 1100 image keeps its numbers 80, 81 and 82 and
        // its text t22.
        if (c.version < 1100) {
            expected.numbers[79] = expected.numbers[80] = expected.numbers[81] = 0;
            expected.texts[22] = "";
        }
        if (c.version < 1100)
            expected.tagged.clear();   // not stored before 1100
        EXPECT_EQ(WrittenOf(placement), TstPlaceParamBytes(expected, 1201));
        EXPECT_EQ(placement->Numbers().ValueAt(78), expected.numbers[78]);   // number 78 as stored
        // Normalising during a load must not count as a change, or merely reading an old object
        // would mark it modified.
        EXPECT_FALSE(IsModified(placement));
    }
}

TEST_F(PlacementTest, InfoListsGrowAndShrinkTheirComponentInfoObjects)
{
    // The images get first, first + 1 and first + 2, so slot 11 can name the component-info object
    // placed last.
    const std::int32_t first = FirstImageId();
    TstPlaceParamImage withInfo = Sample(82, 23);
    withInfo.slots[11] = TstPlaceSlot{{}, {{first + 2, -1}, {}}};
    const std::vector<std::int32_t> ids =
        Place({{KparaClassPlaceParam, 1201, TstPlaceParamBytes(withInfo, 1201)},
               {KparaClassPlaceParam, 1201, TstPlaceParamBytes(TstPlaceParamImage{}, 1201)},
               {KparaClassPCInfoParam, 1201,
                TstFlatImage(KparaPCInfoParam::kLayout, TstSampleFlatValues(KparaPCInfoParam::kLayout, 1))}});
    auto* placement = Loaded<KparaPlaceParam>(ids[0]);
    EXPECT_EQ(WrittenOf(placement), TstPlaceParamBytes(withInfo, 1201));
    ASSERT_EQ(placement->GetInfoListCount(), 2);
    EXPECT_EQ(placement->GetInfoCount(0), 2);
    // List 2 is past the two lists and counts as empty.
    EXPECT_EQ(placement->GetInfoCount(2), 0);

    auto* none = Loaded<KparaPlaceParam>(ids[1]);
    EXPECT_EQ(none->GetInfoListCount(), 0);
    EXPECT_EQ(none->SetInfoCount(0, 3), 0);
    EXPECT_TRUE(IsModified(none));   // marked whatever the outcome

    // Asking for the present count succeeds, while a negative count is refused.
    EXPECT_EQ(placement->SetInfoCount(0, 2), 1);
    EXPECT_EQ(placement->SetInfoCount(0, -1), 0);
    EXPECT_EQ(placement->SetInfoCount(1, 5), 1);
    const KlayWordArray& list = placement->SlotAt(11)->infoLists[1];
    ASSERT_EQ(list.Count(), 5);
    auto* made = dynamic_cast<KparaPCInfoParam*>(list.ObjectAt(4));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(WrittenOf(made), BeBytes().I32(0).Raw({0, 1, 0}).I32(0).I32(0).I32(0).I32(0).U16(0).U8(0).U8(0).Bytes());
    // Taken before the list shrinks from 5 to 2, since afterwards it no longer leads to elements
    // 2, 3 and 4.
    const std::vector<PkRodEntry*> dropped = {list.EntryAt(2), list.EntryAt(3), list.EntryAt(4)};
    EXPECT_EQ(placement->SetInfoCount(1, 2), 1);
    for (PkRodEntry* entry : dropped)
        EXPECT_TRUE(entry->IsDeleted());

    // Deleting the placement parameters deletes every component-info object (the stored one included).
    const std::vector<PkRodEntry*> owned = {placement->SlotAt(11)->infoLists[0].EntryAt(0), list.EntryAt(0),
                                            list.EntryAt(1)};
    delete placement;
    for (PkRodEntry* entry : owned)
        EXPECT_TRUE(entry->IsDeleted());
}

TEST_F(PlacementTest, TextSlotsAreMadeOnDemand)
{
    auto* placement = MakeObject<KparaPlaceParam>();
    ClearModified(placement);
    KlayStringArray* list = placement->GetStringList(13);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsModified(placement));
    EXPECT_EQ(placement->SlotCount(), 14);
    ClearModified(placement);
    EXPECT_EQ(placement->GetStringList(13), list);
    EXPECT_FALSE(IsModified(placement));
    // Slots 11 and 12 are inside the 14 but give no string list; 14 and -1 are outside.
    for (const std::int32_t slot : {11, 12, 14, -1})
        EXPECT_EQ(placement->GetStringList(slot), nullptr) << slot;
    // Clearing must cope with info lists that were never made, and must leave slot 11 absent.
    placement->ClearInfoLists();
    EXPECT_EQ(placement->SlotAt(11), nullptr);
}

TEST_F(PlacementTest, TheHolderWritesItsReferencesAndDeletesTheirObjects)
{
    // The holder gets first and its objects first + 1 to first + 4, reached in turn through the
    // ten references, an array, the single reference and a list.
    const std::int32_t first = FirstImageId();
    BeBytes holder;
    holder.I32(7);
    for (int k = 0; k < 10; ++k)
        holder.I32(k == 0 ? first + 1 : -1);
    holder.U32(1).I32(first + 2).U32(0).U32(0);   // three reference arrays
    holder.I32(1).I32(2).I32(first + 3);          // the pair, the single reference
    holder.U32(2).U32(1).I32(first + 4).U32(0);   // two reference lists
    BeBytes noLists;
    noLists.I32(0);
    for (int k = 0; k < 10; ++k)
        noLists.I32(-1);
    noLists.U32(0).U32(0).U32(0).I32(0).I32(0).I32(-1).U32(0);
    std::vector<TstImage> images = {{KparaClassLayPlace, 1201, holder}};
    for (int k = 1; k <= 4; ++k)
        images.push_back({KparaClassPrCmPr, 1201, BeBytes().I32(k)});
    images.push_back({KparaClassLayPlace, 1201, noLists});
    const std::vector<std::int32_t> ids = Place(images);
    auto* place = Loaded<KparaLayPlace>(ids[0]);
    EXPECT_EQ(WrittenOf(place), holder.Bytes());
    EXPECT_EQ(WrittenOf(Loaded<KparaLayPlace>(ids[5])), noLists.Bytes());
    delete place;
    // Indexes 0 to 4 are the holder and its four objects, looked up by identifier because the
    // objects themselves are gone.
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_TRUE(m_reopened->Rods().GetEntry(m_reopened.get(), ids[k])->IsDeleted()) << k;
}

TEST_F(PlacementTest, TextSizeTablesStoreTheirEntriesInline)
{
    // Count 2, a header value of -9, then two entries of five values, 1 to 5 and 6 to 10; hence
    // values[4] of entry 1 is 10.
    const Bytes two = BeBytes().I32(2).I32(-9).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(7).I32(8).I32(9).I32(10);
    const std::vector<std::int32_t> ids = Place({{KparaClassTextSizeTable, 1201, BeBytes().I32(0).I32(3)},
                                                 {KparaClassTextSizeTable, 1201, two},
                                                 {KparaClassTextSizeTable, 1201, BeBytes().I32(-1).I32(0)},
                                                 {KparaClassTextSizeTable, 1201, BeBytes().I32(100).I32(0)}});
    EXPECT_EQ(WrittenOf(Loaded<KparaTextSizeTable>(ids[0])), BeBytes().I32(0).I32(3).Bytes());
    auto* table = Loaded<KparaTextSizeTable>(ids[1]);
    EXPECT_EQ(WrittenOf(table), two);
    EXPECT_EQ(table->Entries()[1].values[4], 10);
    auto* fresh = MakeObject<KparaTextSizeTable>();
    // An entry added by Resize does not start as zeros: it holds 100000, 100000, 0, 0 and 10000.
    fresh->Entries().Resize(1);
    EXPECT_EQ(WrittenOf(fresh), BeBytes().I32(1).I32(0).I32(100000).I32(100000).I32(0).I32(0).I32(10000).Bytes());
    // One image has the count -1, the other a count of 100 with no entries behind it. The file is
    // reopened for each, since the first failure leaves its database damaged.
    for (const std::int32_t id : {ids[2], ids[3]}) {
        PkDatabase& db = Reopened();
        EXPECT_THROW(db.ObjectOfId(id), PkException) << id;
        EXPECT_TRUE(db.IsDamaged());
    }
}
