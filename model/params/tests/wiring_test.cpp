// Both wiring command parameter classes: images of every version whose reader branches (the defaults of
// each later version, transcribed below as data) read and written back in the current layout, the layout
// of format 1100 written without changing the object, the wiring flag, the typed entries and records
// byte for byte, and the entry accessors.
#include "params_test_support.h"

#include "model/params/kpara_wir2_cmpr.h"
#include "model/params/kpara_wir_cmpr.h"

#include <algorithm>
#include <set>

namespace {

// Loads images of both wiring classes from versions around each change of defaults and compares
// the written bytes with an expected image built independently. The expected image starts from the
// stored sample, is brought to the current sizes and then gets its Default rows from
// ApplyDefaults; growing comes first because rows address items past the stored ones. The other
// tests check the accessors, above all which calls create an entry, mark the object modified or
// leave an error code, and the kind given to each entry number.
class WiringTest : public ParamsTest {};

// A default that objects below a version get: item N := value, or its bits set and cleared, or a real or a
// text (null for a null string).
struct Default {
    // Exclusive limit: a row below 800 applies to version 799 but not to 800.
    std::int32_t below;
    char what;   // 'i' item := value, 'b' item bits (set, clear), 'r' real, 't' text
    std::int32_t index;
    // Also the set mask of a 'b' row; 64 bits wide because 0xC0000000 does not fit a signed 32-bit
    // field in a braced row.
    std::int64_t value = 0;
    // Cleared before the bits of value are set, so a bit named in both ends up set.
    std::uint32_t clear = 0;
    double real = 0.0;
    const char* text = nullptr;
};

// Both ends are included: Range(800, 264, 273, 0) gives ten rows.
std::vector<Default> Range(std::int32_t below, std::int32_t first, std::int32_t last, std::int64_t value)
{
    std::vector<Default> rows;
    for (std::int32_t i = first; i <= last; ++i)
        rows.push_back({below, 'i', i, value});
    return rows;
}

// The second wiring parameters' defaults by version, written out as data from the format's table.
std::vector<Default> Wir2Defaults()
{
    // An item can have rows at several versions. For version 799, item 291 goes from -1 to
    // 0xFFFFFFE3 by its 813 row and then to 0xFF803FE3 by its 1200 row. Text 48 becomes a null
    // string but text 51 an empty one, and the two must stay distinct.
    std::vector<Default> d = {
        {800, 't', 48, 0, 0, 0.0, nullptr}, {800, 'r', 19, 0, 0, 0.0}, {800, 'r', 20, 0, 0, 0.0}, {800, 'i', 275, 1},
        {800, 'r', 21, 0, 0, 90.0},         {800, 'b', 274, 0, 0x1FFFF}, {800, 'b', 75, 0, 0x3EFC0000},
        {800, 't', 51, 0, 0, 0.0, ""},      {800, 'i', 285, 1},          {800, 't', 52, 0, 0, 0.0, "*"},
        {800, 't', 49, 0, 0, 0.0, ""},      {800, 'r', 22, 0, 0, 1.0},
        {813, 'b', 214, 0, 0x1F800000},     {813, 'b', 290, 0, 0xF},     {813, 'b', 75, 0xC0000000, 0},
        {813, 'b', 291, 0x3, 0x1C},         {814, 't', 54, 0, 0, 0.0, "NET0"},
        {1000, 't', 55, 0, 0, 0.0, ""},
        {1100, 'i', 305, 3}, {1100, 'i', 306, 1}, {1100, 'i', 307, 2}, {1100, 'i', 308, 3}, {1100, 'i', 309, 1},
        {1100, 'i', 310, 3}, {1100, 'i', 311, 0}, {1100, 'i', 312, 2}, {1100, 'i', 316, 100}, {1100, 'i', 317, 3000},
        {1100, 'r', 24, 0, 0, 0.01}, {1100, 'b', 318, 0xFF6, 0x1009},
        {1200, 'b', 291, 0, 0x7FC000},      {1200, 'b', 290, 0, 0xF00000}, {1200, 'i', 324, 1},
        {1200, 'b', 327, 0, 0x3},
    };
    // The sample stores no items from 300 on. Rows of 1 or -1 there differ from the zeros that
    // growing gives; rows of 0 do not.
    for (const auto& rows : {Range(800, 264, 273, 0), Range(800, 276, 284, 0), Range(803, 286, 288, 0),
                             Range(1000, 300, 302, 0), Range(1100, 303, 304, 0), Range(1100, 313, 315, 1),
                             Range(1200, 319, 323, 0), Range(1200, 325, 326, -1), Range(1200, 328, 332, 0)})
        d.insert(d.end(), rows.begin(), rows.end());
    return d;
}

// Applies the rows of the defaults that an object of the version gets, in version order.
void ApplyDefaults(std::vector<Default> rows, std::int32_t version, std::vector<std::int32_t>& ints,
                   std::vector<double>& reals, std::vector<TstText>& texts)
{
    // Rows are replayed from the oldest limit up, and the stable sort keeps table order within one
    // limit.
    std::stable_sort(rows.begin(), rows.end(), [](const Default& a, const Default& b) { return a.below < b.below; });
    for (const Default& d : rows) {
        // An object at or past the limit keeps the value it was stored with.
        if (version >= d.below)
            continue;
        // Bound for every kind of row, so even the index of a real or a text must lie inside ints;
        // the largest of those is 55.
        auto& word = ints[std::size_t(d.index)];
        switch (d.what) {
        case 'i': word = static_cast<std::int32_t>(d.value); break;
        case 'b': {
            // Item 318 of a version 1099 object starts at 0 and becomes (0 & ~0x1009) | 0xFF6 =
            // 0xFF6.
            const auto bits = (static_cast<std::uint32_t>(word) & ~d.clear) | static_cast<std::uint32_t>(d.value);
            word = static_cast<std::int32_t>(bits);
            break;
        }
        case 'r': reals[std::size_t(d.index)] = d.real; break;
        case 't':
            // Grows just as far as the row needs, with null strings in the gap: version 999 goes
            // from 3 texts to 56 through the row for text 55, while version 1000 has no text row
            // and keeps 3.
            if (texts.size() <= std::size_t(d.index))
                texts.resize(std::size_t(d.index) + 1);
            texts[std::size_t(d.index)] = d.text ? TstText(d.text) : TstText();
            break;
        }
    }
}

TstWir2Image Wir2Sample()
{
    TstWir2Image m;
    m.ints.assign(300, -1);   // every bit set, so that cleared bits show
    m.ints[205] = 9;          // written 0 in the 1100 layout, which holds at most 7 there
    // Real 19 is the last one stored, so below version 800 its 7.0 must give way to the default.
    m.reals.assign(20, 7.0);
    m.texts = {TstText("a"), TstText(), TstText("")};
    // Two more than the 93 entries the object keeps: entry 94 must be read past and dropped
    // without upsetting the records behind it.
    m.entries.resize(95);
    m.entries[0] = TstTypedEntry{{}, {TstText("x")}, {}};
    m.entries[2] = TstTypedEntry{{1, 2}, {}, {}};
    m.entries[16] = TstTypedEntry{{}, {TstText("untyped")}, {}};
    m.entries[29] = TstTypedEntry{{}, {}, {TstUnitOf(2.5)}};
    m.entries[94] = TstTypedEntry{{}, {TstText("beyond")}, {}};
    m.records = {KparaWir2Record{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    return m;
}

}  // namespace

TEST_F(WiringTest, WiringParametersOfEveryVersionGetTheLaterDefaults)
{
    // With every bit set at first, item 19 becomes 0xFFFFCFFF below version 1100.
    const std::vector<Default> defaults = {
        {1000, 'b', 106, 0, 0xFF8}, {1000, 'b', 20, 0, 0x1000}, {1100, 'b', 19, 0, 0x3000}, {1100, 'i', 123, 200000},
        {1200, 'i', 125, 0},
    };
    TstWirImage stored;
    stored.values.assign(126, -1);
    stored.units = {TstUnitOf(1.0)};
    stored.texts = {TstText("w")};
    // Four more than the 126 entries the object keeps.
    stored.entries.resize(130);
    stored.entries[3] = TstTypedEntry{{}, {TstText("A"), TstText("BC")}, {}};
    stored.entries[7] = TstTypedEntry{{5, 6}, {}, {}};
    TstWirImage hundred;
    hundred.values.assign(100, 9);

    const std::int32_t versions[] = {950, 999, 1000, 1099, 1100, 1199, 1201};
    std::vector<TstImage> images;
    for (const std::int32_t version : versions)
        images.push_back({KparaClassWirCmPr, version, TstWirBytes(stored)});
    images.push_back({KparaClassWirCmPr, 1201, TstWirBytes(hundred)});
    const std::vector<std::int32_t> ids = Place(images);

    for (std::size_t k = 0; k < std::size(versions); ++k) {
        const std::int32_t version = versions[k];
        SCOPED_TRACE(version);
        auto* wiring = Loaded<Kpara_WIR_CmPr>(ids[k]);
        TstWirImage expected = stored;
        std::vector<double> noReals;
        std::vector<TstText> noTexts;
        ApplyDefaults(defaults, version, expected.values, noReals, noTexts);
        if (version < 1000) {
            // Sixteen items in groups of 0, 0, 0, 4; the 4 falls on items 110, 114, 118 and 122.
            for (std::int32_t item = 107; item <= 122; ++item)
                expected.values[std::size_t(item)] = (item - 107) % 4 == 3 ? 4 : 0;
        }
        expected.units.resize(4, 0);
        expected.entries.resize(126);
        // Cut after the defaults, so the 0 that item 125 has just received is left out of the
        // written form together with item 124.
        if (version == Kpara_WIR_CmPr::kOldVersion)
            expected.values.resize(124);   // the layout of format 1100
        EXPECT_EQ(WrittenOf(wiring), TstWirBytes(expected));
        EXPECT_EQ(wiring->Values().Count(), 126);   // writing the older layout left the object as it was
        EXPECT_FALSE(IsModified(wiring));
    }
    // No defaults apply to version 1201, so the 26 missing items are plain zeros.
    auto* short100 = Loaded<Kpara_WIR_CmPr>(ids.back());
    ASSERT_EQ(short100->Values().Count(), 126);
    EXPECT_EQ(short100->Values().ValueAt(99), 9);
    EXPECT_EQ(short100->Values().ValueAt(100), 0);
    EXPECT_EQ(short100->Values().ValueAt(125), 0);
}

TEST_F(WiringTest, SecondWiringParametersOfEveryVersionGetTheLaterDefaults)
{
    // Each limit in the table (800, 803, 813, 814, 1000, 1100, 1200) appears with the version just
    // below it.
    const std::int32_t versions[] = {799, 800, 801, 802, 803, 812, 813, 814, 999, 1000, 1099, 1100, 1199, 1200, 1201};
    std::vector<TstImage> images;
    for (const std::int32_t version : versions)
        images.push_back({KparaClassWir2CmPr, version, TstWir2Bytes(Wir2Sample(), version)});
    const std::vector<std::int32_t> ids = Place(images);
    for (std::size_t k = 0; k < std::size(versions); ++k) {
        const std::int32_t version = versions[k];
        SCOPED_TRACE(version);
        auto* wiring = Loaded<Kpara_WIR2_CmPr>(ids[k]);
        TstWir2Image expected = Wir2Sample();
        // Must precede ApplyDefaults: the sample ends at item 299 and real 19, while the rows
        // reach item 332 and real 24.
        expected.ints.resize(333, 0);
        expected.reals.resize(25, 0.0);
        expected.entries.resize(93);
        if (version < Kpara_WIR2_CmPr::kRecordsVersion)
            expected.records.clear();
        ApplyDefaults(Wir2Defaults(), version, expected.ints, expected.reals, expected.texts);
        // These sizes belong to writing, not loading, so they come last. The texts grow here, from
        // the sample's 3 to 56, with null strings.
        if (version == Kpara_WIR2_CmPr::kOldVersion) {
            expected.ints.resize(319);
            expected.ints[205] = 0;
            expected.texts.resize(56);
            expected.entries.resize(90);
        }
        // Encoded as 1201 for the older layout too; the sizes set above make the difference.
        EXPECT_EQ(WrittenOf(wiring), TstWir2Bytes(expected, 1201));
        EXPECT_EQ(wiring->Ints().Count(), 333);
        EXPECT_EQ(wiring->Entries().Count(), 93);
        EXPECT_EQ(wiring->Ints().ValueAt(205), 9);   // the 1100 layout is written from a copy
        EXPECT_FALSE(IsModified(wiring));
    }
}

TEST_F(WiringTest, TheWiringFlagIsAPlainRead)
{
    auto* wiring = MakeObject<Kpara_WIR_CmPr>();
    wiring->Values().Resize(21);
    wiring->Values().SetValueAt(20, 0x1001);
    EXPECT_EQ(wiring->GetFlag20(), 1);
    wiring->Values().Resize(10);
    // Cleared after the resize, so the check below covers the read alone.
    ClearModified(wiring);
    EXPECT_EQ(wiring->GetFlag20(), 0);
    EXPECT_EQ(wiring->Values().Count(), 10);   // not grown
    EXPECT_FALSE(IsModified(wiring));
}

TEST_F(WiringTest, EntriesAndRecordsKeepTheirBytes)
{
    auto* wiring = MakeObject<Kpara_WIR_CmPr>();
    ClearModified(wiring);
    // FindEntry just looks, whereas GetEntryArray makes a missing entry and marks the object.
    EXPECT_EQ(wiring->FindEntry(3), nullptr);
    EXPECT_FALSE(IsModified(wiring));
    KparaTypedEntry* entry = wiring->GetEntryArray(3);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(IsModified(wiring));
    entry->texts.Resize(2);
    entry->texts[0].AssignText("A");
    entry->texts[1].AssignText("BC");
    ClearModified(wiring);
    EXPECT_EQ(wiring->GetEntryArray(3), entry);
    EXPECT_FALSE(IsModified(wiring));   // handing out an entry that exists changes nothing
    ASSERT_NE(wiring->GetEntryArray(5), nullptr);   // present, empty
    for (const std::int32_t item : {-1, 126, 0x7FFFFFFF}) {   // no such item: the table stays
        // Emptied on each pass, so that the previous number's 20004 cannot stand in for this
        // one's.
        KErrorStack::Clear();
        EXPECT_EQ(wiring->GetEntryArray(item), nullptr) << item;
        EXPECT_EQ(KErrorStack::CodeAt(0), 20004) << item;
    }
    // Six entries reach up to item 5, so the refused items added none. Each begins with a presence
    // word. Item 3 has two texts, whose 16-bit lengths include the closing zero: 2 for A and 3 for
    // BC. Item 5 is present with a count of 0.
    const Bytes table = Written([&](PkArchive& a) { wiring->Entries().Write(a); });
    EXPECT_EQ(table, BeBytes().U32(6).U32(0).U32(0).U32(0)
                         .U32(1).U32(2).Raw({0, 2, 'A', 0}).Raw({0, 3, 'B', 'C', 0})
                         .U32(0).U32(1).U32(0).Bytes());

    auto* second = MakeObject<Kpara_WIR2_CmPr>();
    second->Records().Resize(1);
    // A new record is not all zeros: its seventh field starts at 64.
    EXPECT_EQ(second->Records()[0], (KparaWir2Record{0, 0, 0, 0, 0, 0, 64, 0, 0, 0}));
    second->Records()[0].f4 = -2;
    const Bytes written = WrittenOf(second);
    // The records close the stored form: a 4-byte count and one record of 26 bytes (three 16-bit,
    // three 32-bit and four 16-bit fields) make 30.
    EXPECT_EQ(Bytes(written.end() - 30, written.end()),
              BeBytes().U32(1).U16(0).U16(0).U16(0).I32(-2).I32(0).I32(0).U16(64).U16(0).U16(0).U16(0).Bytes());
    // -1 and 93 lie outside the table, but 45 and 50 lie inside it and are still refused; 44 and
    // 51 below are accepted.
    for (const std::int32_t index : {-1, 45, 50, 93}) {
        KErrorStack::Clear();
        EXPECT_EQ(second->GetEntry(index), nullptr) << index;
        EXPECT_EQ(KErrorStack::CodeAt(0), 20004) << index;
    }
    EXPECT_NE(second->GetEntry(44), nullptr);
    EXPECT_NE(second->GetEntry(51), nullptr);
}

// The kind of every typed entry, from the lists of text and real entries; every other entry holds numbers.
TEST_F(WiringTest, EntryKindsFollowTheItemNumbers)
{
    // Entry 50 has a kind although GetEntry refuses it.
    const std::set<std::int32_t> wir2Texts = {0,  1,  3,  4,  5,  6,  9,  10, 11, 14, 16, 17, 18, 21, 24, 27, 30, 31, 34, 35,
                                              38, 41, 42, 43, 44, 47, 50, 51, 55, 58, 61, 64, 65, 69, 70, 71, 75, 92};
    for (std::int32_t i = 0; i < Kpara_WIR2_CmPr::kEntryCount; ++i) {
        const KparaEntryKind expected = i == 29               ? KparaEntryKind::Pairs
                                        : wir2Texts.count(i) ? KparaEntryKind::Texts
                                                             : KparaEntryKind::Words;
        EXPECT_EQ(Kpara_WIR2_CmPr::KindOf(i), expected) << "entry " << i;
    }
    std::set<std::int32_t> wirTexts = {3, 4, 5, 93, 96, 100, 103, 106, 109, 111};
    for (std::int32_t i = 48; i <= 68; ++i)
        wirTexts.insert(i);
    for (std::int32_t i = 0; i < Kpara_WIR_CmPr::kItemCount; ++i) {
        const KparaEntryKind expected = wirTexts.count(i) ? KparaEntryKind::Texts : KparaEntryKind::Words;
        EXPECT_EQ(Kpara_WIR_CmPr::KindOf(i), expected) << "item " << i;
    }
    // A stored table can be longer than the item list, like the 130 entries in the first test, so
    // a number past the end needs a kind as well.
    EXPECT_EQ(Kpara_WIR_CmPr::KindOf(Kpara_WIR_CmPr::kItemCount), KparaEntryKind::Texts);   // beyond the list
}
