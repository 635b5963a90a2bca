// The layout tool parameters and their embedded records: an image of every version the reader branches on
// (noun tables of 800 to 803, pair 4 of the grid sets from 803, the upgrades below 803 and 900) read and
// written back in the current layout, display sets below four, the viewer's reads marking nothing, the
// records' own operations, the deletion of the referenced holders, and counts the image cannot back.
#include "params_test_support.h"

#include "model/params/kpara_command_params.h"
#include "model/params/kpara_lay_tools.h"

namespace {

// Tests the layout tool parameters by building a plain TstLayToolsImage, turning it into the bytes
// of some version and comparing what the loaded object writes with the bytes of an expected image.
// Sample supplies the contents, and Upgraded applies to them the changes a reader makes for old
// versions, so the version test compares two independent computations. Objects are written in the
// current layout whatever version they came from. The later tests use the embedded display sets,
// attribute sets and grid sets directly, without an object around them.
class LayToolsTest : public ParamsTest {};

// Distinct values in every member; no references.
TstLayToolsImage Sample(std::uint8_t byteFlag)
{
    TstLayToolsImage m;
    // Bit 6 (0x40) is set among other bits.
    m.flags = 0x12345640;
    std::array<std::vector<TstLayerAttr>, 4> attrs;
    attrs[0] = {TstLayerAttr{1, 2, 3, 4, 5, 6, {{7, 8}, {9, 10}}}};
    attrs[2] = {TstLayerAttr{11, 12, 13, 14, 15, 16, {}}, TstLayerAttr{}};
    m.attrs = attrs;
    TstDisplaySet set;
    // Bits 0 and 2 plus bit 31: the high bit shows that reading keeps the whole word, while
    // copying a set takes the low three bits.
    set.flags = 0x80000005;
    set.groups = {{{1, 2, 3}, {}, {-4}, {5, 6}}};
    m.displays = {set, set, set, set};
    m.displays[1].flags = 1;
    m.displays[3].groups[1] = {77};
    m.boxes = {{{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 0, 0, 0}, {-9, -9, 9, 9}}};
    m.number = -5;
    m.shorts[3] = 300;
    m.shorts2 = {-1, 2};
    // The caller chooses the first byte because its bit 0x40 steers the upgrade below 803.
    m.byteFlags = {byteFlag, 0x11};
    m.numbers = {7, 8, 9};
    // Item 4 has bit 0x20000 set next to a 5, so the upgrade can be seen to change that one bit
    // and leave the others.
    m.options = {1, 2, 3, 4, 0x20000 | 5, 6, 7};
    m.units = {0x0102030405060708ull};
    // A text, a null text and an empty text, which must stay distinct.
    m.texts = {TstText("opt"), TstText(), TstText("")};
    // Grid sets 0 and 2 are present and set 1 stays absent, so both stored forms occur in one
    // image.
    m.grids[0] = std::array<std::int32_t, 8>{1, 2, 3, 4, 5, 6, 7, 8};
    m.grids[2] = std::array<std::int32_t, 8>{-1, -2, 100, 200, 3, 3, 9, 9};
    m.bytes = {1, 2, 3, 4};
    m.unit = 0x1122334455667788ull;
    m.boxArray = {{0, 0, 5, 5}, {-1, -2, 3, 4}};
    m.tail = {-7, 8};
    return m;
}

// What an image of the version holds after reading: the upgrades of objects below 803 and 900.
TstLayToolsImage Upgraded(TstLayToolsImage m, std::int32_t version)
{
    // Below this version the flag 0x40 of the first byte moves to bit 0x20000 of option 4, the
    // flag itself is inverted, and the fourth grid pair is filled in. With 0x40 set, the byte
    // becomes 0 and option 4 gets the bit; with 0 it becomes 0x40 and the bit is cleared.
    if (version < KparaGridSet::kPair4Version) {
        // Must be read before the next line inverts the bit, since the option and the grids depend
        // on the old state.
        const bool wasSet = (m.byteFlags[0] & 0x40) != 0;
        m.byteFlags[0] ^= 0x40;
        // A short option table grows to reach item 4. Three stored items 1, 2, 3 become 1, 2, 3,
        // 0, 0 and, after the step for versions below 900, 1, 2, 3, 0, 0, 1.
        if (m.options.size() < 5)
            m.options.resize(5);
        m.options[4] = wasSet ? (m.options[4] | 0x20000) : (m.options[4] & ~0x20000);
        // The fourth pair copies the third when the flag was set, so grid set 0 gets 5, 6;
        // otherwise it becomes 1, 1. Absent sets stay absent.
        for (auto& grid : m.grids) {
            if (!grid)
                continue;
            (*grid)[6] = wasSet ? (*grid)[4] : 1;
            (*grid)[7] = wasSet ? (*grid)[5] : 1;
        }
    }
    // Runs after the step above, so an image below 803 passes through both. Item 5 is overwritten
    // even when it was stored: the sample's 6 becomes 1.
    if (version < 900) {
        if (m.options.size() < 6)
            m.options.resize(6);
        m.options[5] = 1;
    }
    return m;
}

}  // namespace

// The versions sit on both sides of each limit (799/800, 802/803, 899/900), and the option counts
// include tables too short for the items the upgrades set.
TEST_F(LayToolsTest, ImagesOfEveryVersionReadAndWriteTheCurrentLayout)
{
    const struct {
        std::int32_t version;
        std::uint8_t byteFlag;
        std::size_t options;   // option-table items stored
    } cases[] = {
        {799, 0x00, 7}, {800, 0x40, 7}, {802, 0x00, 3}, {802, 0x40, 7}, {803, 0x00, 4}, {805, 0x40, 7},
        {899, 0x00, 7}, {900, 0x00, 2}, {1201, 0x40, 7},
    };
    std::vector<TstImage> images;
    for (const auto& c : cases) {
        TstLayToolsImage m = Sample(c.byteFlag);
        m.options.resize(c.options);
        images.push_back({KparaClassLayTools, c.version, TstLayToolsBytes(m, c.version)});
    }
    const std::vector<std::int32_t> ids = Place(images);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(testing::Message() << c.version << " byte flag " << int(c.byteFlag));
        auto* tools = Loaded<KparaLayTools>(ids[k]);
        ASSERT_NE(tools, nullptr);
        TstLayToolsImage m = Sample(c.byteFlag);
        m.options.resize(c.options);
        // Starts the expected image from what a reader has before upgrading. Upgraded then
        // replaces these values, so -1 doesn't reach the comparison.
        if (c.version < KparaGridSet::kPair4Version)
            (*m.grids[0])[6] = (*m.grids[0])[7] = (*m.grids[2])[6] = (*m.grids[2])[7] = -1;   // not stored
        EXPECT_EQ(WrittenOf(tools), TstLayToolsBytes(Upgraded(m, c.version), 1201));
        // An upgrade counts as a change; images from 900 on are read as they are and stay
        // unmodified.
        EXPECT_EQ(IsModified(tools), c.version < 900);
        // The noun tables: consumed by 800-803, the default table of 15 pairs otherwise.
        const auto* nouns = tools->GetLayerAttrs()->Group(0)[0].NounTable();
        const bool consumed = c.version >= 800 && c.version <= 803;
        // Also guards the lines below, which dereference the table.
        ASSERT_EQ(nouns == nullptr, consumed);
        if (!consumed) {
            ASSERT_EQ(nouns->Count(), 15);
            EXPECT_EQ((*nouns)[14].first, 0);
            EXPECT_EQ((*nouns)[14].second, -1);
        }
    }
}

// Three images cover the cases of some sets but too few, more than four, and none at all.
TEST_F(LayToolsTest, FewerThanFourDisplaySetsAreRaisedToFourCopiesOfTheFirst)
{
    TstLayToolsImage two;
    TstDisplaySet first;
    first.flags = 0xFF;
    first.groups = {{{1, 2}, {3}, {}, {4, 5, 6}}};
    TstDisplaySet second;
    second.flags = 0x2;
    two.displays = {first, second};
    TstLayToolsImage six;
    six.displays.assign(6, second);
    six.displays[5].groups[3] = {9};
    const std::vector<std::int32_t> ids = Place({{KparaClassLayTools, 1201, TstLayToolsBytes(two, 1201)},
                                                 {KparaClassLayTools, 1201, TstLayToolsBytes(six, 1201)},
                                                 {KparaClassLayTools, 1201, TstLayToolsBytes({}, 1201)}});
    auto* tools = Loaded<KparaLayTools>(ids[0]);
    ASSERT_EQ(tools->DisplaySetCount(), 4);
    TstDisplaySet copy = first;
    copy.flags = 0x7;   // a copy takes bits 0 to 2 only
    // The stored sets keep their places and flags; the two added ones copy the first set, not the
    // last, with its groups complete and 0xFF cut down to 0x7.
    two.displays = {first, second, copy, copy};
    EXPECT_EQ(WrittenOf(tools), TstLayToolsBytes(two, 1201));
    // Four is a minimum, not a fixed count: six sets stay six.
    EXPECT_EQ(WrittenOf(Loaded<KparaLayTools>(ids[1])), TstLayToolsBytes(six, 1201));
    auto* none = Loaded<KparaLayTools>(ids[2]);
    ASSERT_EQ(none->DisplaySetCount(), 4);
    // With no first set to copy, the four sets come out with zero flags and empty groups.
    EXPECT_EQ(none->GetDisplaySetAt(3)->flags, 0u);
    EXPECT_EQ(none->GetDisplaySetAt(3)->Group(0).Count(), 0);
}

TEST_F(LayToolsTest, TheViewerReadsAnswerAndMarkNothing)
{
    TstLayToolsImage shown = Sample(0);
    shown.flags = 0x40;
    TstLayToolsImage hidden;
    // 0xBF is the low byte with all bits but bit 6, so a test of any other bit in it would answer
    // wrongly.
    hidden.flags = 0xBF;
    const std::vector<std::int32_t> ids = Place({{KparaClassLayTools, 1201, TstLayToolsBytes(shown, 1201)},
                                                 {KparaClassLayTools, 1201, TstLayToolsBytes(hidden, 1201)}});
    auto* tools = Loaded<KparaLayTools>(ids[0]);
    auto* plain = Loaded<KparaLayTools>(ids[1]);
    EXPECT_EQ(tools->HasFlag6(), 1);
    EXPECT_EQ(plain->HasFlag6(), 0);
    ASSERT_NE(tools->GetDisplaySetAt(0), nullptr);
    // The sample's 0x80000005 masked with 7 gives 5.
    EXPECT_EQ(tools->GetDisplaySetAt(0)->flags & 7u, 5u);
    EXPECT_EQ(tools->GetDisplaySetAt(0x10000), tools->GetDisplaySetAt(0));   // the index is taken as 16 bits
    EXPECT_EQ(tools->GetDisplaySetAt(4), nullptr);
    ASSERT_NE(tools->GetLayerAttrs(), nullptr);
    EXPECT_EQ(tools->GetLayerAttrs()->Group(2)[0].fifth, 15);
    EXPECT_EQ(plain->GetLayerAttrs(), nullptr);
    // The second pair is made of values 2 and 3 of the eight stored ones.
    EXPECT_EQ(tools->GridSet(2)->pairs[1], (KparaGridPair{100, 200}));
    EXPECT_EQ(tools->GridSet(1), nullptr);
    EXPECT_EQ(tools->GridSet(0)->Owner(), tools);
    EXPECT_FALSE(IsModified(tools));
    EXPECT_FALSE(IsModified(plain));

    // Released, the object holds no storage of the database any more.
    tools->ReleaseMembers();
    EXPECT_EQ(tools->DisplaySetCount(), 0);
    // The capacity shows that the storage was given back, not just that the table is empty.
    EXPECT_EQ(tools->Options().Capacity(), 0);
}

TEST_F(LayToolsTest, DisplaySetsCopyAndResizeTheirGroups)
{
    KparaLayerDisps from;
    KparaLayerDisps to;
    from.flags = 0xFF;
    ASSERT_TRUE(from.ResizeGroup(1, 3));
    from.Group(1)[0] = 10;
    from.Group(1)[2] = 30;
    to.flags = 0x100;
    ASSERT_TRUE(to.ResizeGroup(0, 5));
    to.CopyFrom(from);
    // 0x100 | (0xFF & 7) = 0x107.
    EXPECT_EQ(to.flags, 0x107u);   // bits 0-2 from the other set, the others kept
    // The copy replaces groups instead of merging them: the five entries are dropped because the
    // source's group is empty.
    EXPECT_EQ(to.Group(0).Count(), 0);
    ASSERT_EQ(to.Group(1).Count(), 3);
    EXPECT_EQ(to.Group(1)[2], 30);

    ASSERT_TRUE(to.ResizeGroup(1, 2));
    EXPECT_EQ(to.Group(1)[0], 10);
    // 0x10004 & 0xFFFF = 4, so the group grows from 2 to 4 entries.
    ASSERT_TRUE(to.ResizeGroup(1, 0x10004));   // taken as 16 bits
    EXPECT_EQ(to.Group(1).Count(), 4);
    EXPECT_EQ(to.Group(1)[3], 0);
    ASSERT_TRUE(to.ResizeGroup(1, 0));
    EXPECT_EQ(to.Group(1).Capacity(), 0);   // the storage went back
    // There are four groups, so index 4 is past the end and answers false.
    EXPECT_FALSE(to.ResizeGroup(4, 1));
}

TEST_F(LayToolsTest, EmbeddedRecordsReadTheirVersionsForms)
{
    // An attribute set with four empty groups, then the grid set of an 802 object: six values read,
    // pair 4 stays -1, -1, and eight values are written again.
    KparaLayerAttrs attrs;
    // The leading 1 says that the attribute set is present; four 16-bit entry counts follow.
    ReadFrom(BeBytes().U32(1).U16(0).U16(0).U16(0).U16(0), [&](PkArchive& a) {
        EXPECT_TRUE(KparaReadLayerAttrs(a, attrs, 1201));
    });
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(attrs.Group(g).Count(), 0);
    KparaGridSet grid;
    // The 99 lies right after the six values that belong to the set. A reader taking the fourth
    // pair from an 802 image would pick it up as that pair's first value.
    ReadFrom(BeBytes().U32(1).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(99), [&](PkArchive& a) {
        EXPECT_TRUE(KparaReadGridSet(a, grid, 802));
    });
    EXPECT_EQ(grid.pairs[3], (KparaGridPair{-1, -1}));
    EXPECT_EQ(Written([&](PkArchive& a) { KparaWriteGridSet(a, &grid); }),
              BeBytes().U32(1).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(-1).I32(-1).Bytes());
    // A null set is written as the presence word 0 alone, which the read below answers with false,
    // leaving the pairs at their initial -1.
    EXPECT_EQ(Written([&](PkArchive& a) { KparaWriteGridSet(a, nullptr); }), BeBytes().U32(0).Bytes());
    KparaGridSet absent;
    ReadFrom(BeBytes().U32(0), [&](PkArchive& a) { EXPECT_FALSE(KparaReadGridSet(a, absent, 1201)); });
    EXPECT_EQ(absent.pairs[2], (KparaGridPair{-1, -1}));
}

TEST_F(LayToolsTest, DeletingTheToolsDeletesTheirThreeHolders)
{
    const std::int32_t first = FirstImageId();
    TstLayToolsImage m;
    // The middle reference is null, so the deletion must pass over it and still reach the one
    // behind it.
    m.refs = {first + 1, -1, first + 2};
    const std::vector<std::int32_t> ids = Place({{KparaClassLayTools, 1201, TstLayToolsBytes(m, 1201)},
                                                 {KparaClassPrCmPr, 1201, BeBytes().I32(1)},
                                                 {KparaClassPrCmPr, 1201, BeBytes().I32(2)}});
    delete Loaded<KparaLayTools>(ids[0]);
    for (const std::int32_t id : ids)
        EXPECT_TRUE(m_reopened->Rods().GetEntry(m_reopened.get(), id)->IsDeleted()) << id;
}

TEST_F(LayToolsTest, CountsTheImageCannotBackAreRefused)
{
    // Builds a whole tools image up to the display set count, with null references and no
    // attribute set. The 40 zero bytes give the reader something to start on, but far too little
    // for 50000 sets.
    const auto withSets = [](std::uint16_t count) {
        BeBytes b;
        b.U32(0).I32(-1).I32(-1).I32(-1).U32(0).U16(count);
        return b.Raw(Bytes(40, 0)).Bytes();
    };
    // One group with the given count, followed by the bytes of a single entry. With nouns set, a
    // noun table count of 50000 follows, backed by only 4 bytes.
    const auto attrs = [](std::uint16_t count, bool nouns) {
        BeBytes b;
        b.U32(1).U16(count).U16(0).U16(0).U16(0).I32(0).I32(0).U16(0).U16(0).I32(0).I32(0);
        if (nouns)
            b.U32(50000).I32(0);
        return b.Bytes();
    };
    KparaLayerDisps set;
    KparaLayerAttrs attributes;
    const struct {
        const char* what;
        Bytes bytes;
        std::function<void(PkArchive&)> read;
    } cases[] = {
        {"display groups beyond the image", BeBytes().U32(1).U32(0).U16(60000).U16(60000).U16(0).U16(0),
         [&](PkArchive& a) { KparaReadLayerDisps(a, set); }},
        {"attribute entries beyond the image", attrs(5000, false),
         [&](PkArchive& a) { KparaReadLayerAttrs(a, attributes, 1201); }},
        {"noun table beyond the image", attrs(1, true), [&](PkArchive& a) { KparaReadLayerAttrs(a, attributes, 801); }},
        {"display sets beyond the image", withSets(50000),
         [](PkArchive& a) { PkNewFromStream<KparaLayTools>(a); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Refuses(c.bytes, c.read)) << c.what;
}
