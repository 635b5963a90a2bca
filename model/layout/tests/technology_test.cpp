// The technology and layer stack: the 4-layer fixture read back through the layout database as the viewer
// reads it (lists, names, kinds, numbers, layout layers, associations, the layer map), the layer operations
// by class, the map look-up, the access the layout side takes from the stack, and damaged images.
#include "family_test_support.h"

#include "model/layout/klay_database.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_tech_layers.h"
#include "model/layout/klay_txn.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_foot_layer.h"
#include "model/layout/ktech_layer_map.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "testing/layout/layout_images.h"
#include "testing/layout/tech_builder.h"

namespace {

// Tests of the technology classes, done two ways. The first test writes a database file, reopens
// it through KlayDatabase and walks the technology inside a read transaction, comparing it with
// the table of expected rows. The other tests build layers, maps and technologies in memory, write
// them to bytes and read those bytes back. Writing the copy again must give the same bytes, which
// shows that no stored field was lost. Damaged images are made by changing or cutting such bytes,
// or are spelled out by hand, and reading them has to be refused.
struct LayerRow {
    int list;
    const char* name;   // null: the class answers no name
    int type;
    std::int16_t number;
};

// The fixture's stack in list order (tech_builder.h).
const LayerRow kFourLayerStack[] = {
    {KtechFootList, "TOP", 0, 1}, {KtechFootList, "INNER", 0, 2}, {KtechFootList, "BOTTOM", 0, 3},
    {KtechFootList, "SILK-TOP", 0, 4}, {KtechFootList, "SILK-BOTTOM", 0, 5}, {KtechFootList, "RESIST-TOP", 0, 6},
    {KtechFootList, "RESIST-BOTTOM", 0, 7},
    {KtechCondList, nullptr, 1, 1}, {KtechCondList, nullptr, 1, 2}, {KtechCondList, nullptr, 1, 3},
    {KtechCondList, nullptr, 1, 4},
    {KtechNonCondList, "SILK-A", 2, 1}, {KtechNonCondList, "SILK-B", 2, 2}, {KtechNonCondList, "RESIST-A", 2, 3},
    {KtechNonCondList, "RESIST-B", 2, 4}, {KtechNonCondList, "RulesByArea", 2, 5},
};

// The directory holds the database file of the first test; the other tests here work on images in
// memory.
class TechnologyTest : public LayoutMemoryTest {
protected:
    TstTempDir m_dir;
};

}  // namespace

// The checks run from the whole stack to its details: the lists, the fixed-purpose slots, the
// associations, the map, and last the functions the layout side calls.
TEST_F(TechnologyTest, FourLayerFixtureReadsBackLayerByLayer)
{
    const std::string path = m_dir.File("tech.pcb");
    {
        // The builder lives in its own block, so it is closed and destroyed before the same path
        // is opened for viewing.
        LayoutDbBuilder builder(path, m_classes);
        builder.AddUserNames({"u"});
        builder.AddHeader(KlayKindBoard);
        builder.AddStatus(true);
        // The technology is added after the board layout because it takes that layout as its
        // input: the board layers refer to the layout layers.
        TstBoardLayout board = TstAddBoardLayout(builder, 4);
        TstAddFourLayerTechnology(builder, board);
        ASSERT_TRUE(builder.Close());
    }
    KlayDatabase database(m_classes);
    ASSERT_TRUE(database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing));
    // The objects are fetched and followed inside this read transaction, which ends just before
    // the database closes.
    KlayTxnBeginRead();
    auto* root = dynamic_cast<KtechContainer*>(database.GetTechnologyRoot());
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Count(), 1);
    KtechTech* tech = root->First();
    ASSERT_NE(tech, nullptr);
    EXPECT_STREQ(tech->firstText.Text(), "4-LAYER");
    // One running position for each list, so the rows of a list must stand in the table in the
    // order of that list. The list number is the subscript here and has to stay below 4.
    std::int32_t index[4] = {};
    for (const LayerRow& row : kFourLayerStack) {
        KtechLayer* layer = tech->LayerAt(row.list, index[row.list]++);
        // The position has already moved on when the message is built, so a missing layer is
        // reported with an index one too high.
        ASSERT_NE(layer, nullptr) << row.list << " " << index[row.list];
        // A null name becomes "-" on both sides: no std::string is built from null, and a layer
        // that wrongly answers a name fails against a null row.
        EXPECT_EQ(layer->GetName() ? std::string(layer->GetName()) : "-", row.name ? row.name : "-");
        EXPECT_EQ(layer->GetLayerType(), row.type);
        EXPECT_EQ(layer->GetNumber(), row.number);
        // In these rows only the footprint layers are not board layers; the wiring and the
        // non-conductive layers both are.
        EXPECT_EQ(layer->IsBoardLayer(), row.list != KtechFootList);
        // Every board layer stands on a layout layer that names it back.
        auto* owner = dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer());
        // A footprint layer must give no owner here, so the link back is checked for board layers
        // only.
        EXPECT_EQ(owner != nullptr, row.list != KtechFootList);
        if (owner) {
            EXPECT_EQ(owner->TechLayer().Get(), layer);
        }
    }
    // The counters now hold the number of rows used, 7, 4 and 5, so a layer in the file that the
    // table does not list fails here.
    for (int list = 0; list < 3; ++list)
        EXPECT_EQ(tech->List(list).Count(), index[list]);
    // The fixed-purpose list: nothing at 0 and 1, the purposes 2 to 8 numbered as their index.
    EXPECT_EQ(tech->List(KtechSubList).Count(), 9);
    for (std::int32_t i = 0; i < 9; ++i) {
        KtechLayer* layer = tech->GetListItem(i);
        // An empty slot counts as -1, and the next check replaces its answer with 1, so both lines
        // hold for the null slots 0 and 1 without calling through null.
        EXPECT_EQ(layer ? layer->GetNumber() : -1, i >= 2 ? i : -1);
        EXPECT_EQ(layer ? layer->IsSubLayer() : 1, 1);
    }
    // Both ends of the range are tried: 9 is one past the last slot, and a negative index must
    // give null as well.
    EXPECT_EQ(tech->GetListItem(9), nullptr);
    EXPECT_EQ(tech->GetListItem(-1), nullptr);
    // Associations of the outer wiring layers: silk ("-S", kind 1) and resist ("-R", kind 2).
    auto* top = dynamic_cast<KtechCondLayer*>(tech->LayerAt(KtechCondList, 0));
    // Position 3 is the fourth and last wiring layer.
    auto* bottom = dynamic_cast<KtechCondLayer*>(tech->LayerAt(KtechCondList, 3));
    ASSERT_TRUE(top && bottom);
    // The count is asserted before the associations are read, so the indexes 0 and 1 below exist.
    ASSERT_EQ(top->AssocCount(), 2);
    EXPECT_STREQ(dynamic_cast<KtechLayer*>(top->AssocAt(0).layer.Get())->GetName(), "SILK-A");
    EXPECT_EQ(top->AssocAt(1).kind, 2);
    EXPECT_STREQ(dynamic_cast<KtechLayer*>(bottom->AssocAt(1).layer.Get())->GetName(), "RESIST-B");
    // Position 4 is the "RulesByArea" layer, which the fixture stores with its flag set.
    EXPECT_EQ(tech->LayerAt(KtechNonCondList, 4)->GetFlag(), 1);
    // The layer map: each footprint layer finds its entry, each board layer the entry that lists it.
    auto* map = dynamic_cast<KtechLayerMap*>(tech->further[0].Get());
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->EntryCount(), 7);
    // Row i holds the numbers of the board layers that footprint layer i maps to; INNER at row 1,
    // for example, stands for the wiring layers 2 and 3. Numbers repeat because each kind counts
    // from 1: row 0 means wiring layer 1, row 3 the non-conductive layer SILK-A.
    const std::vector<std::vector<std::int16_t>> targets = {{1}, {2, 3}, {4}, {1}, {2}, {3}, {4}};
    for (std::int32_t i = 0; i < 7; ++i) {
        KtechLayer* foot = tech->LayerAt(KtechFootList, i);
        KtechLayerMapEntry* entry = foot->FindMapEntry(map);
        // Compares addresses: the look-up must return the map's own entry at the same position,
        // not an equal one.
        ASSERT_EQ(entry, map->EntryAt(i));
        ASSERT_EQ(entry->boardLayers.Count(), static_cast<std::int32_t>(targets[i].size()));
        for (std::int32_t j = 0; j < entry->boardLayers.Count(); ++j) {
            auto* target = dynamic_cast<KtechLayer*>(entry->boardLayers.ObjectAt(j));
            EXPECT_EQ(target->GetNumber(), targets[i][j]);
            // Needed besides the number, which alone cannot tell wiring layer 1 from
            // non-conductive layer 1. The rows 0 to 2 are wiring, the rows 3 to 6 non-conductive.
            EXPECT_EQ(target->GetLayerType(), i < 3 ? 1 : 2);
            // The way back from the board layer. No layer stands in two rows, so the answer can
            // only be this entry.
            EXPECT_EQ(target->FindMapEntry(map), entry);
        }
    }
    // What the layout side asks of the stack.
    EXPECT_EQ(KlayConductiveLayerCount(tech), 4);
    // The target for holes is the layout layer under the hole slot of the fixed-purpose list.
    EXPECT_EQ(KlayHoleDuplicateTarget(tech), tech->GetListItem(KtechPurposeHole)->GetLayoutLayer());
    auto* wiring = dynamic_cast<KlayPrimOwner*>(top->GetLayoutLayer());
    // The layout layer of a wiring layer is its own duplicate target.
    EXPECT_EQ(wiring->DuplicateTarget(), wiring);
    KlayTxnEnd();
    database.Close(false, 0);
}

TEST_F(TechnologyTest, LayerOperationsByClass)
{
    auto* foot = Make<KtechFootLayer>("F", 3);
    auto* cond = Make<KtechCondLayer>(std::int16_t(2));
    auto* noncond = Make<KtechNonCondLayer>("RulesByArea", 5);
    auto* sub = Make<KtechSubLayer>(std::int16_t(7));
    // One row of expected answers for each class. The board column is 1 exactly where one of the
    // three columns after it is 1.
    const struct {
        KtechLayer* layer;
        int type, foot, board, cond, noncond, sub;
    } cases[] = {
        {foot, 0, 1, 0, 0, 0, 0}, {cond, 1, 0, 1, 1, 0, 0}, {noncond, 2, 0, 1, 0, 1, 0}, {sub, 3, 0, 1, 0, 0, 1}};
    auto* owner = Make<KlayPrimOwner>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.layer->GetLayerType(), c.type);
        EXPECT_EQ(c.layer->IsFootLayer(), c.foot);
        EXPECT_EQ(c.layer->IsBoardLayer(), c.board);
        EXPECT_EQ(c.layer->IsCondLayer(), c.cond);
        EXPECT_EQ(c.layer->IsNonCondLayer(), c.noncond);
        EXPECT_EQ(c.layer->IsSubLayer(), c.sub);
        // The setter answers whether the class takes a layout layer. A footprint layer answers 0
        // and still gives null afterwards, while the other three return the owner just set.
        EXPECT_EQ(c.layer->SetLayoutLayer(owner), c.board);
        EXPECT_EQ(c.layer->GetLayoutLayer(), c.board ? owner : nullptr);
        // The class identifiers of all four lie between 13000 and 13999.
        EXPECT_EQ(c.layer->GetClassId() / 1000, 13);
    }
    EXPECT_EQ(cond->GetName(), nullptr);
    EXPECT_EQ(sub->GetName(), nullptr);

    // The name must match exactly: another case or a trailing space is a different name, and a
    // null name answers 0.
    const struct {
        const char* name;
        int rules;
    } names[] = {{"RulesByArea", 1}, {"rulesbyarea", 0}, {"RulesByArea ", 0}, {nullptr, 0}};
    for (const auto& n : names)
        EXPECT_EQ(Make<KtechNonCondLayer>(n.name, 1)->IsRulesByArea(), n.rules) << (n.name ? n.name : "null");

    // Bit 0 is the flag; the other bits of the byte stay and are stored.
    Bytes stored = Written([&](PkArchive& a) { noncond->Write(a); });
    // The flag byte is the last but one of the image. 0xF0 leaves the flag clear and sets four
    // other bits, so losing them would show.
    stored[stored.size() - 2] = 0xF0;
    ReadFrom(stored, [&](PkArchive& a) {
        KtechNonCondLayer read(a);
        EXPECT_EQ(read.SetFlag(1), 1);
        EXPECT_EQ(read.GetFlag(), 1);
        // Setting the flag turns 0xF0 into 0xF1, while GetFlag above still answers plain 1.
        EXPECT_EQ(read.Flags(), 0xF1);
        // Only bit 0 of the argument counts: 2 has it clear, so this clears the flag and the byte
        // returns to 0xF0, which makes the rewritten image equal to the stored one.
        read.SetFlag(2);
        EXPECT_EQ(read.Flags(), 0xF0);
        EXPECT_EQ(Written([&](PkArchive& w) { read.Write(w); }), stored);
    });
}

TEST_F(TechnologyTest, LayerMapLookUpAndNullEntries)
{
    auto* foot = Make<KtechFootLayer>("F", 1);
    auto* unmapped = Make<KtechFootLayer>("G", 2);
    auto* cond = Make<KtechCondLayer>(std::int16_t(1));
    auto* map = Make<KtechLayerMap>();
    // Puts a null at position 0, which the look-ups below have to pass over before they reach a
    // real entry.
    map->AddNullEntry();
    KtechLayerMapEntry* first = map->AddEntry(foot);
    map->AddBoardLayer(first, cond);
    // A second entry for the same footprint layer is accepted as an entry of its own; the look-up
    // by footprint layer still answers the earlier one.
    KtechLayerMapEntry* second = map->AddEntry(foot);
    map->AddBoardLayer(second, cond);
    EXPECT_EQ(foot->FindMapEntry(map), first);
    EXPECT_EQ(cond->FindMapEntry(map), first);   // listed in two entries: the first
    EXPECT_EQ(unmapped->FindMapEntry(map), nullptr);
    // An entry reserves its room up front: the capacity is the constant although only one board
    // layer was added.
    EXPECT_EQ(first->boardLayers.Capacity(), KtechLayerMap::kReservedBoardLayers);

    const Bytes bytes = Written([&](PkArchive& a) { map->Write(a); });
    // The image opens with the count 3, which includes the null entry, followed by a zero word
    // standing for that entry.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), BeBytes().U32(3).U32(0).Bytes());
    ReadFrom(bytes, [&](PkArchive& a) {
        KtechLayerMap read(a);
        EXPECT_EQ(read.EntryCount(), 3);
        EXPECT_EQ(read.EntryAt(0), nullptr);
        ASSERT_NE(read.EntryAt(1), nullptr);
        // The pointer back to the map must name the map just read, not the one the image was
        // written from.
        EXPECT_EQ(read.EntryAt(1)->map, &read);
        EXPECT_EQ(foot->FindMapEntry(&read), read.EntryAt(1));
        EXPECT_EQ(Written([&](PkArchive& w) { read.Write(w); }), bytes);
    });
}

TEST_F(TechnologyTest, TechnologyRoundTripsAndDamagedImagesAreRefused)
{
    auto* tech = Make<KtechTech>();
    auto* cond = Make<KtechCondLayer>(std::int16_t(4));
    cond->AddAssoc(Make<KtechNonCondLayer>("S", 1), 12);
    cond->text.AssignText("L4");
    tech->AppendLayer(KtechCondList, cond);
    // The layer goes into slot 8; the copy is expected to keep all nine slots, with the same layer
    // object in the last.
    tech->SetListItem(KtechPurposeBpnt, Make<KtechSubLayer>(std::int16_t(8)));
    tech->GetPropList()->SetValue(25, 3);
    tech->secondText.AssignText("x");
    const Bytes techBytes = Written([&](PkArchive& a) { tech->Write(a); });
    ReadFrom(techBytes, [&](PkArchive& a) {
        KtechTech read(a);
        EXPECT_EQ(read.List(KtechSubList).Count(), 9);
        EXPECT_EQ(read.GetListItem(8), tech->GetListItem(8));
        EXPECT_EQ(Written([&](PkArchive& w) { read.Write(w); }), techBytes);
    });
    const Bytes condBytes = Written([&](PkArchive& a) { cond->Write(a); });
    ReadFrom(condBytes, [&](PkArchive& a) {
        KtechCondLayer read(a);
        EXPECT_EQ(read.AssocAt(0).kind, 12);
        EXPECT_EQ(Written([&](PkArchive& w) { read.Write(w); }), condBytes);
    });

    // Counts that the image cannot hold, an identifier that names no object, an image cut short.
    const std::size_t assocCount = 2 + 12;   // after the property list and the three references
    Bytes hugeAssocs = condBytes;
    // Changes the top byte of the four-byte big-endian count, so one association becomes
    // 0x10000001, far more than the image holds.
    hugeAssocs[assocCount] = 0x10;
    Bytes badLayer = condBytes;
    // The identifier of the first associated layer follows the count directly; this changes its
    // top byte.
    badLayer[assocCount + 4] = 0x01;
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(PkArchive&)> read;
    } cases[] = {
        {"association count", hugeAssocs, [](PkArchive& a) { KtechCondLayer l(a); }},
        {"associated layer", badLayer, [](PkArchive& a) { KtechCondLayer l(a); }},
        {"cut technology", Bytes(techBytes.begin(), techBytes.end() - 3), [](PkArchive& a) { KtechTech t(a); }},
        {"map count", BeBytes().U32(0x100000).U32(0), [](PkArchive& a) { KtechLayerMap m(a); }},
        {"map board layers", BeBytes().U32(1).U32(1).I32(-1).U32(0xFFFF), [](PkArchive& a) { KtechLayerMap m(a); }},
        {"container list", BeBytes().I32(0).I32(0x7777).I32(1), [](PkArchive& a) { KtechContainer c(a); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses(c.bytes, c.read)) << c.what;

    // Every class: its image read whole, and refused with its first reference or count poisoned (objects
    // without references, for the scratch database of each case names none).
    auto* plainCond = Make<KtechCondLayer>(std::int16_t(2));
    // An association without a layer fills the list while still naming no object.
    plainCond->AddAssoc(nullptr, 3);
    const struct {
        PkObject* object;
        std::function<void(PkArchive&)> read;
        // The byte offset at which the image is poisoned: 4 for the container, 0 for the other
        // classes.
        std::size_t at;
    } objects[] = {
        {Make<KtechContainer>(), TstReadAs<KtechContainer>(), 4},
        {Make<KtechTech>(), TstReadAs<KtechTech>(), 0},
        {Make<KtechFootLayer>("F", 1), TstReadAs<KtechFootLayer>(), 0},
        {Make<KtechNonCondLayer>("N", 1), TstReadAs<KtechNonCondLayer>(), 0},
        {plainCond, TstReadAs<KtechCondLayer>(), 0},
        {Make<KtechSubLayer>(std::int16_t(1)), TstReadAs<KtechSubLayer>(), 0},
        {Make<KtechLayerMap>(), TstReadAs<KtechLayerMap>(), 0},
    };
    for (const auto& c : objects) {
        const Bytes image = TstImageOf(*c.object);
        // The whole image has to be accepted first; otherwise the refusal below could come from
        // something other than the poisoned bytes.
        EXPECT_FALSE(Refuses(image, c.read)) << c.object->GetClassId();
        EXPECT_TRUE(Refuses(TstPoisoned(image, c.at), c.read)) << c.object->GetClassId();
    }
}
