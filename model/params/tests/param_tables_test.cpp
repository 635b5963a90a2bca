// The parameter tables of a root's list: the layout parameter table (typed entries by index), the third
// SI-check parameters (tables of fixed sizes), the SI-check string list, the flexible-artwork lists, the
// vector-font table and the plot parameters: stored forms, their normalisation, their accessors and copies.
#include "params_test_support.h"

#include "model/params/kpara_flex_art.h"
#include "model/params/kpara_lay_param.h"
#include "model/params/kpara_list_params.h"
#include "model/params/kpara_si_check.h"
#include "model/params/kpara_si_check3.h"
#include "model/params/kpara_vfont_table.h"

#include <tuple>

namespace {

class ParamTablesTest : public ParamsTest {};

// Builds a stored table with a fixed front part (base, two words, one unit, one text), so two
// images differ only in their typed entries. KindOf picks the form of each entry from its index.
// The tests use the result both as input and as the expected output.
Bytes LayParamImage(const TstTypedTable& entries)
{
    BeBytes b;
    TstAppendParaBase(b);
    TstAppendWords(b, {1, 2});
    TstAppendUnits(b, {TstUnitOf(3.0)});
    TstAppendTexts(b, {TstText("p")});
    TstAppendTypedTable(b, entries, &KparaLayParam::KindOf);
    return b.Bytes();
}

// Item i holds i + 100, so a value read back tells which stored position it came from: 139 is item
// 39. The units and texts are all alike, because only their number matters here.
Bytes SICheck3Image(std::size_t checks, std::size_t units, std::size_t texts)
{
    BeBytes b;
    TstAppendParaBase(b);
    std::vector<std::int32_t> items(checks);
    for (std::size_t i = 0; i < checks; ++i)
        items[i] = static_cast<std::int32_t>(i + 100);
    TstAppendWords(b, items);
    TstAppendUnits(b, std::vector<std::uint64_t>(units, 7));
    TstAppendTexts(b, std::vector<TstText>(texts, TstText("s")));
    return b.Bytes();
}

}  // namespace

TEST_F(ParamTablesTest, LayoutParameterEntriesReadAndWriteByTheirIndexKind)
{
    // A slot left unassigned is an absent entry, which is why FindEntry(1) gives null below. Index
    // 0 holds words and index 2 holds texts.
    TstTypedTable three(3);
    three[0] = TstTypedEntry{{4, 5}, {}, {}};
    three[2] = TstTypedEntry{{}, {TstText("x"), TstText()}, {}};
    // 114 entries is the largest size that loads, with 113 as the last index; the image of 115 is
    // the smallest that must fail. Index 11 is the single one that holds pairs.
    TstTypedTable all(114);
    all[11] = TstTypedEntry{{}, {}, {TstUnitOf(1.0)}};
    all[113] = TstTypedEntry{{}, {TstText("last")}, {}};
    const std::vector<std::int32_t> ids = Place({{KparaClassLayParam, 1201, LayParamImage({})},
                                                 {KparaClassLayParam, 1201, LayParamImage(three)},
                                                 {KparaClassLayParam, 1201, LayParamImage(all)},
                                                 {KparaClassLayParam, 1201, LayParamImage(TstTypedTable(115))}});
    const Bytes written[] = {LayParamImage({}), LayParamImage(three), LayParamImage(all)};
    for (std::size_t k = 0; k < 3; ++k) {
        auto* table = Loaded<KparaLayParam>(ids[k]);
        EXPECT_EQ(WrittenOf(table), written[k]) << k;
        EXPECT_FALSE(IsModified(table));
    }
    auto* table = Loaded<KparaLayParam>(ids[1]);
    EXPECT_EQ(table->FindEntry(1), nullptr);
    EXPECT_EQ(table->FindEntry(2)->texts.Count(), 2);

    // More than 114 entries have no kind: a damaged image.
    PkDatabase& db = Reopened();
    EXPECT_THROW(db.ObjectOfId(ids[3]), PkException);
    // The database keeps the damage as a state of its own, besides the exception thrown to the
    // caller.
    EXPECT_TRUE(db.IsDamaged());

    int words = 0, texts = 0, pairs = 0;
    for (std::int32_t i = 0; i < KparaLayParam::kEntryCount; ++i) {
        switch (KparaLayParam::KindOf(i)) {
        case KparaEntryKind::Words: ++words; break;
        case KparaEntryKind::Texts: ++texts; break;
        case KparaEntryKind::Pairs: ++pairs; break;
        }
    }
    // 58 + 55 + 1 = 114, so each index has exactly one kind. The switch has no default, so an
    // index with some other kind would make the sum fall short.
    EXPECT_EQ(std::make_tuple(words, texts, pairs), std::make_tuple(58, 55, 1));
}

TEST_F(ParamTablesTest, AnEntryIsMadeOnDemandAndOnlyThatMarksTheTable)
{
    TstTypedTable ten(10);
    ten[3] = TstTypedEntry{{9}, {}, {}};
    const std::vector<std::int32_t> ids = Place({{KparaClassLayParam, 1201, LayParamImage(ten)}});
    auto* table = Loaded<KparaLayParam>(ids[0]);
    ASSERT_NE(table->GetEntry(3), nullptr);
    EXPECT_FALSE(IsModified(table));   // an entry that is there is only handed out

    KparaTypedEntry* made = table->GetEntry(50);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(IsModified(table));
    // The table grows just far enough to hold the index asked for: 50 needs 51 slots. The slots
    // between the old end and the new entry, 10 to 49, stay absent.
    EXPECT_EQ(table->Entries().Count(), 51);
    for (std::int32_t i = 10; i < 50; ++i)
        ASSERT_EQ(table->FindEntry(i), nullptr) << i;
    EXPECT_EQ(table->Entries().KindOf(50), KparaEntryKind::Words);
    // Index 11 now lies inside the table but is absent, so the entry is made in place and the
    // count stays at 51.
    ASSERT_NE(table->GetEntry(11), nullptr);
    const Bytes written = WrittenOf(table);
    TstTypedTable expected(51);
    expected[3] = TstTypedEntry{{9}, {}, {}};
    // A present entry without contents is stored differently from an absent one, so the entries
    // made on demand must appear here explicitly.
    expected[11] = TstTypedEntry{};
    expected[50] = TstTypedEntry{};
    EXPECT_EQ(written, LayParamImage(expected));
    // 114 is one past the last index: the call gives null and reports an error instead of making
    // an entry.
    EXPECT_EQ(table->GetEntry(114), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), 20004);
}

TEST_F(ParamTablesTest, LayoutParameterCopyTakesThePresentEntriesAndLeavesTheSourceAlone)
{
    // The two tables cover the three cases of a copy: 20 and 89 are in both and get replaced, 29
    // is only in the target and stays, 22 is only in the source and is added.
    TstTypedTable mine(90);
    mine[20] = TstTypedEntry{{5}, {}, {}};
    mine[89] = TstTypedEntry{{6}, {}, {}};
    mine[29] = TstTypedEntry{{8}, {}, {}};
    TstTypedTable theirs(90);
    theirs[20] = TstTypedEntry{{1}, {}, {}};
    theirs[89] = TstTypedEntry{{7}, {}, {}};
    theirs[22] = TstTypedEntry{{}, {TstText("t")}, {}};
    const std::vector<std::int32_t> ids = Place({{KparaClassLayParam, 1201, LayParamImage(mine)},
                                                 {KparaClassLayParam, 1201, LayParamImage(theirs)}});
    auto* target = Loaded<KparaLayParam>(ids[0]);
    auto* source = Loaded<KparaLayParam>(ids[1]);
    EXPECT_EQ(target->CopyFrom(source), 1);
    EXPECT_EQ(target->FindEntry(20)->words.ValueAt(0), 1);
    EXPECT_EQ(target->FindEntry(89)->words.ValueAt(0), 7);
    EXPECT_EQ(target->FindEntry(29)->words.ValueAt(0), 8);   // the other lacks it: kept
    EXPECT_STREQ(target->FindEntry(22)->texts[0].Text(), "t");
    EXPECT_TRUE(IsModified(target));
    EXPECT_FALSE(IsModified(source));
    // Writing the source again proves that its entries were copied and not moved into the target.
    EXPECT_EQ(WrittenOf(source), LayParamImage(theirs));

    auto* plot = MakeObject<KparaPlot>();
    // The successful copy has marked the target, so the mark must go before the refused copy can
    // be shown to leave it unmarked.
    ClearModified(target);
    EXPECT_EQ(target->CopyFrom(plot), 0);
    EXPECT_FALSE(IsModified(target));
}

TEST_F(ParamTablesTest, ThirdSICheckTablesTakeTheirFixedSizes)
{
    // The fixed sizes are 48 checks, 64 units and 22 texts. The three images lie below, above and
    // exactly on them.
    const std::vector<std::int32_t> ids = Place({{KparaClassSICheck3, 1201, SICheck3Image(40, 10, 5)},
                                                 {KparaClassSICheck3, 1201, SICheck3Image(50, 70, 30)},
                                                 {KparaClassSICheck3, 1201, SICheck3Image(48, 64, 22)}});
    auto* old = Loaded<KparaSICheck3>(ids[0]);
    ASSERT_EQ(old->Checks().Count(), 48);
    EXPECT_EQ(old->Checks().ValueAt(39), 139);
    for (std::int32_t i = 40; i <= 42; ++i)
        EXPECT_EQ(old->Checks().ValueAt(i), 0) << i;
    // Items 43 to 47 get defaults when the stored table ends before them, while 40 to 42 are plain
    // zeros. Filling up marks the object modified, whereas cutting a longer table, tested next,
    // does not.
    EXPECT_EQ(std::make_tuple(old->Checks().ValueAt(43), old->Checks().ValueAt(44), old->Checks().ValueAt(45),
                              old->Checks().ValueAt(46), old->Checks().ValueAt(47)),
              std::make_tuple(1000000, 50000, 1, 2, 0));
    EXPECT_EQ(old->Pairs().Count(), 64);
    EXPECT_EQ(old->Pairs()[63], 0u);
    ASSERT_EQ(old->Texts().Count(), 22);
    EXPECT_STREQ(old->Texts()[4].Text(), "s");
    EXPECT_TRUE(old->Texts()[5].IsNull());
    EXPECT_TRUE(old->Texts()[21].IsNull());
    EXPECT_TRUE(IsModified(old));

    auto* longer = Loaded<KparaSICheck3>(ids[1]);
    EXPECT_EQ(WrittenOf(longer), SICheck3Image(48, 64, 22));   // the stored values, cut
    EXPECT_FALSE(IsModified(longer));
    auto* exact = Loaded<KparaSICheck3>(ids[2]);
    EXPECT_EQ(exact->Checks().ValueAt(46), 146);   // items 43 to 47 as stored
    EXPECT_EQ(WrittenOf(exact), SICheck3Image(48, 64, 22));

    // Each row gives the starting item 46, the setter, its argument and the result. The argument
    // acts as on or off and not as a mask: -1 on 0 sets just bit 0 and gives 1. Zero clears one
    // bit and keeps the others: 7 without bit 2 is 3, and 7 without bit 1 is 5.
    const struct {
        std::int32_t item46;
        void (KparaSICheck3::*set)(std::int32_t);
        std::int32_t value;
        std::int32_t expected;
    } flags[] = {
        {1, &KparaSICheck3::SetFlagBit2, 5, 5}, {7, &KparaSICheck3::SetFlagBit2, 0, 3},
        {0, &KparaSICheck3::SetFlagBit0, -1, 1}, {7, &KparaSICheck3::SetFlagBit1, 0, 5},
    };
    for (const auto& f : flags) {
        // Set anew for each row, so no row depends on the result of the one before.
        exact->Checks().SetValueAt(46, f.item46);
        (exact->*f.set)(f.value);
        EXPECT_EQ(exact->Checks().ValueAt(46), f.expected) << f.item46 << " " << f.value;
    }
    auto* fresh = MakeObject<KparaSICheck3>();
    // On a new object the setter grows the checks only as far as item 46, hence 47 and not the
    // full 48. The copy below brings the count to 48.
    fresh->SetFlagBit0(1);
    EXPECT_EQ(fresh->Checks().Count(), 47);
    EXPECT_EQ(fresh->CopyFrom(exact), 1);
    EXPECT_EQ(fresh->Checks().Count(), 48);
    EXPECT_EQ(fresh->CopyFrom(MakeObject<KparaSICheck2>()), 0);
}

TEST_F(ParamTablesTest, StringListsOfTheSICheckAndFlexibleArtworkParameters)
{
    auto* check = MakeObject<KparaSICheck>();
    KlayStringArray strings;
    strings.Resize(3);
    strings[0].AssignText("a");
    strings[2].AssignText("bc");
    ClearModified(check);
    // The call takes the strings over: the caller's array is left with neither entries nor
    // capacity, and must be filled again before reuse.
    check->SetStringList(strings);
    EXPECT_TRUE(IsModified(check));
    EXPECT_EQ(strings.Count(), 0);
    EXPECT_EQ(strings.Capacity(), 0);
    const Bytes written = WrittenOf(check);
    // The count comes first as 4 bytes, then each text with a 2-byte length that includes its
    // closing zero: "a" has length 2 and "bc" length 3. The null entry in the middle is a bare
    // length of 0. The list starts at byte 60 (14 + 20 + 2 + 24).
    const Bytes listed = BeBytes().U32(3).Raw({0, 2, 'a', 0}).U16(0).Raw({0, 3, 'b', 'c', 0}).Bytes();
    const auto at = written.begin() + 14 + 20 + 2 + 24;   // base part, 5 integers, a null text, 6 integers
    EXPECT_EQ(Bytes(at, at + Bytes::difference_type(listed.size())), listed);
    KlayStringArray back;
    check->GetStringList(back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_TRUE(back[1].IsNull());

    auto* art = MakeObject<KparaFlexArt>();
    KlayStringArray two;
    two.Resize(2);
    two[0].AssignText("x");
    EXPECT_TRUE(art->SetList(3, two));
    EXPECT_EQ(two.Count(), 0);
    KlayStringArray three;
    EXPECT_TRUE(art->GetList(3, three));
    EXPECT_EQ(three.Count(), 2);
    // List 3 is accepted, but 9 is no valid list index, so the call returns false and reports the
    // error.
    EXPECT_FALSE(art->GetList(9, three));
    EXPECT_EQ(KErrorStack::CodeAt(0), 20004);
    auto* copy = MakeObject<KparaFlexArt>();
    // Gives the flat fields sample values, so that the byte comparison below covers them as well
    // as list 3.
    TstFillFlat(art->Fields(), TstSampleFlatValues(KparaFlexArt::kLayout, 5));
    EXPECT_EQ(copy->CopyFrom(art), 1);
    const Bytes copied = WrittenOf(copy);
    const Bytes original = WrittenOf(art);
    ASSERT_EQ(copied.size(), original.size());
    // Everything but the base part (the links differ).
    EXPECT_EQ(Bytes(copied.begin() + 14, copied.end()), Bytes(original.begin() + 14, original.end()));
    EXPECT_EQ(copy->CopyFrom(MakeObject<KparaSICheck2>()), 0);
}

TEST_F(ParamTablesTest, VectorFontCopyTakesTheFirstTenFontsAndLeavesTheOtherTable)
{
    auto* mine = MakeObject<KparaVFontTable>();
    auto* theirs = MakeObject<KparaVFontTable>();
    // Twelve fonts against three puts one table above the limit of ten and the other below it.
    // After the copy, 0 to 2 come from the other table, 3 to 9 are null because it has none there,
    // and 10 and 11 keep their own text.
    mine->Fonts().Resize(12);
    for (std::int32_t i = 0; i < 12; ++i)
        mine->Fonts()[i].AssignText(("m" + std::to_string(i)).c_str());
    theirs->Fonts().Resize(3);
    for (std::int32_t i = 0; i < 3; ++i)
        theirs->Fonts()[i].AssignText(("t" + std::to_string(i)).c_str());
    ClearModified(theirs);

    EXPECT_EQ(mine->CopyFrom(theirs), 1);
    ASSERT_EQ(mine->Fonts().Count(), 12);
    EXPECT_STREQ(mine->Fonts()[2].Text(), "t2");
    for (std::int32_t i = 3; i < 10; ++i)
        EXPECT_TRUE(mine->Fonts()[i].IsNull()) << i;
    EXPECT_STREQ(mine->Fonts()[11].Text(), "m11");
    EXPECT_EQ(theirs->Fonts().Count(), 3);   // the other table is not grown
    EXPECT_FALSE(IsModified(theirs));

    auto* empty = MakeObject<KparaVFontTable>();
    // The target is grown to ten slots even though the source has only three fonts.
    EXPECT_EQ(empty->CopyFrom(theirs), 1);
    EXPECT_EQ(empty->Fonts().Count(), 10);
    ClearModified(mine);
    // Copying a table onto itself is refused with 0. Unlike the refused KparaLayParam copy above,
    // it still leaves the object marked.
    EXPECT_EQ(mine->CopyFrom(mine), 0);
    EXPECT_TRUE(IsModified(mine));   // marked also when the copy is refused
}
