// The layer reference tables, their sets and bitmaps: the bitmap's stored form (its value is 16 bits
// wide), copying bitmaps, sets and tables, a new set's six bitmaps, and the cascade of deletions.
#include "params_test_support.h"

#include "model/params/kpara_bitmap.h"
#include "model/params/kpara_layer_refs.h"
#include "model/params/kpara_list_params.h"
#include "objectdb/pk_transaction.h"

namespace {

class LayerRefsTest : public ParamsTest {
protected:
    // A table with sets of the given names, each bitmap k of set s holding the word 100 s + k.
    KparaLayerRefsTbl* Table(const std::vector<const char*>& names)
    {
        auto* table = Make<KparaLayerRefsTbl>();
        for (std::size_t s = 0; s < names.size(); ++s) {
            KparaLayerRefs* set = table->AddSet(names[s]);
            for (std::int32_t k = 0; k < KparaLayerRefs::kBitmapCount; ++k) {
                set->BitmapAt(k)->Words().Resize(1);
                set->BitmapAt(k)->Words().SetValueAt(0, static_cast<std::int32_t>(100 * s) + k);
                set->BitmapAt(k)->SetValue(static_cast<std::int16_t>(k));
            }
        }
        return table;
    }
    // The entries of every set and bitmap of a table.
    static std::vector<PkRodEntry*> Objects(const KparaLayerRefsTbl* table)
    {
        std::vector<PkRodEntry*> entries;
        for (std::int32_t s = 0; s < table->Count(); ++s) {
            entries.push_back(table->Entries().EntryAt(s));
            for (std::int32_t k = 0; k < table->SetAt(s)->Bitmaps().Count(); ++k)
                entries.push_back(table->SetAt(s)->Bitmaps().EntryAt(k));
        }
        return entries;
    }
};

}  // namespace

TEST_F(LayerRefsTest, ABitmapStoresItsWordsAndASixteenBitValue)
{
    // The decision on the bitmap's stored width, from its bytes: after the words come exactly two bytes.
    const Bytes image = BeBytes().U32(2).U32(0xFFFFFFFF).U32(1).U16(0x8005);
    auto* loaded = LoadImage<KparaBitmap>(KparaClassBitmap, 1201, image);
    ASSERT_EQ(loaded->Words().Count(), 2);
    EXPECT_EQ(loaded->Words().ValueAt(1), 1);
    EXPECT_EQ(loaded->Value(), std::int16_t(0x8005));
    EXPECT_EQ(WrittenOf(loaded), image);
    EXPECT_EQ(WrittenOf(MakeObject<KparaBitmap>()), BeBytes().U32(0).U16(0).Bytes());
}

TEST_F(LayerRefsTest, AssignCopiesEveryWordAndTheValue)
{
    auto* source = MakeObject<KparaBitmap>();
    auto* target = MakeObject<KparaBitmap>();
    source->Words().Resize(3);
    for (std::int32_t i = 0; i < 3; ++i)
        source->Words().SetValueAt(i, i + 1);
    source->SetValue(5);
    target->Words().Resize(10);
    EXPECT_EQ(&target->Assign(*source), target);
    ASSERT_EQ(target->Words().Count(), 3);
    EXPECT_EQ(target->Words().ValueAt(2), 3);
    EXPECT_EQ(target->Value(), 5);

    ClearModified(target);
    target->Assign(*target);
    EXPECT_TRUE(IsModified(target));
    EXPECT_EQ(target->Words().Count(), 3);

    // A bit set of 65536 words or more is copied whole.
    source->Words().Resize(70000);
    source->Words().SetValueAt(69999, 9);
    target->Assign(*source);
    ASSERT_EQ(target->Words().Count(), 70000);
    EXPECT_EQ(target->Words().ValueAt(69999), 9);
}

TEST_F(LayerRefsTest, ANewSetHoldsSixNewBitmaps)
{
    auto* set = MakeObject<KparaLayerRefs>();
    ASSERT_EQ(set->Bitmaps().Count(), 6);
    BeBytes expected;
    expected.U16(0).U32(6);
    for (std::int32_t k = 0; k < 6; ++k) {
        ASSERT_NE(set->BitmapAt(k), nullptr);
        EXPECT_EQ(set->BitmapAt(k)->Words().Count(), 0);
        expected.I32(set->BitmapAt(k)->GetId());
    }
    EXPECT_EQ(WrittenOf(set), expected.Bytes());
}

TEST_F(LayerRefsTest, CopyingATableRebuildsItsSetsAndDeletesTheOldOnes)
{
    KparaLayerRefsTbl* source = Table({"A", "B"});
    KparaLayerRefsTbl* target = Table({"x", "y", "z"});
    const std::vector<PkRodEntry*> old = Objects(target);
    ASSERT_EQ(old.size(), 21u);
    EXPECT_EQ(target->CopyFrom(source), 1);
    for (PkRodEntry* entry : old)
        EXPECT_TRUE(entry->IsDeleted());
    ASSERT_EQ(target->Count(), 2);
    for (std::int32_t s = 0; s < 2; ++s) {
        KparaLayerRefs* mine = target->SetAt(s);
        KparaLayerRefs* theirs = source->SetAt(s);
        EXPECT_NE(mine, theirs);
        EXPECT_STREQ(mine->Name().Text(), theirs->Name().Text());
        for (std::int32_t k = 0; k < 6; ++k) {
            EXPECT_NE(mine->BitmapAt(k), theirs->BitmapAt(k));
            EXPECT_EQ(WrittenOf(mine->BitmapAt(k)), WrittenOf(theirs->BitmapAt(k))) << s << " " << k;
        }
    }

    KparaLayerRefsTbl* empty = Table({});
    const std::vector<PkRodEntry*> one = Objects(source);
    EXPECT_EQ(source->CopyFrom(empty), 1);
    EXPECT_EQ(source->Count(), 0);
    for (PkRodEntry* entry : one)
        EXPECT_TRUE(entry->IsDeleted());

    ClearModified(target);
    EXPECT_EQ(target->CopyFrom(target), 0);
    EXPECT_EQ(target->CopyFrom(MakeObject<KparaPlot>()), 0);
    EXPECT_FALSE(IsModified(target));
    EXPECT_EQ(target->Count(), 2);
}

TEST_F(LayerRefsTest, DeletingATableDeletesItsSetsAndTheirBitmaps)
{
    KparaLayerRefsTbl* table = Table({"A"});
    const std::vector<PkRodEntry*> objects = Objects(table);
    KparaLayerRefs* set = table->SetAt(0);
    set->CopyBitmaps(set->Bitmaps());   // its own array: nothing
    delete table;
    for (PkRodEntry* entry : objects)
        EXPECT_TRUE(entry->IsDeleted());
}

TEST_F(LayerRefsTest, StoredSetsAndTablesReadBackByteForByte)
{
    const std::int32_t first = FirstImageId();
    BeBytes set;
    set.Raw({0, 4, 'T', 'O', 'P', 0}).U32(6);
    for (std::int32_t k = 0; k < 6; ++k)
        set.I32(k == 3 ? -1 : first + 2);
    BeBytes table;
    TstAppendParaBase(table);
    table.U32(2).I32(first).I32(-1);
    const std::vector<std::int32_t> ids = Place({{KparaClassLayerRefs, 1201, set},
                                                 {KparaClassLayerRefsTbl, 1201, table},
                                                 {KparaClassBitmap, 1201, BeBytes().U32(0).U16(1)}});
    auto* loaded = Loaded<KparaLayerRefsTbl>(ids[1]);
    EXPECT_EQ(WrittenOf(loaded), table.Bytes());
    EXPECT_EQ(WrittenOf(loaded->SetAt(0)), set.Bytes());
    EXPECT_EQ(loaded->SetAt(1), nullptr);
    EXPECT_EQ(loaded->SetAt(0)->BitmapAt(3), nullptr);
    EXPECT_EQ(loaded->SetAt(0)->BitmapAt(0)->Value(), 1);
}

TEST_F(LayerRefsTest, Issue18ACopyKeepsItsSourceWhenTheTableOwnsIt)
{
    // A damaged table whose set names the very table it copies from as a bitmap: deleting its sets (and
    // their bitmaps) passes over the source, which the copy then reads.
    const std::int32_t first = FirstImageId();
    BeBytes target;
    TstAppendParaBase(target);
    target.U32(1).I32(first + 1);
    BeBytes source;
    TstAppendParaBase(source);
    source.U32(0);
    const std::vector<std::int32_t> ids = Place({{KparaClassLayerRefsTbl, 1201, target},
                                                 {KparaClassLayerRefs, 1201, BeBytes().U16(0).U32(1).I32(first + 2)},
                                                 {KparaClassLayerRefsTbl, 1201, source}});
    auto* copying = Loaded<KparaLayerRefsTbl>(ids[0]);
    auto* copied = Loaded<KparaLayerRefsTbl>(ids[2]);
    EXPECT_EQ(copying->CopyFrom(copied), 1);
    EXPECT_FALSE(copied->GetRodEntry()->IsDeleted());
    EXPECT_TRUE(m_reopened->Rods().GetEntry(m_reopened.get(), ids[1])->IsDeleted());
    EXPECT_EQ(copying->Count(), 0);
}

TEST_F(LayerRefsTest, ADeletionThatTheStoreRefusesStopsInsideTheDestructor)
{
    // With transactions checked, a change outside a transaction raises PkException: the destructors stop
    // deleting what they own instead of letting the exception out.
    KparaLayerRefsTbl* table = Table({"A"});
    const std::vector<PkRodEntry*> objects = Objects(table);
    PkTxnSetChecking(true);
    delete table;
    PkTxnSetChecking(false);
    EXPECT_FALSE(objects[0]->IsDeleted());
}
