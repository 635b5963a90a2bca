// The hole-text and character-size tables and their entries: the entries' stored forms by version (the
// three texts of 1201, the 1100 layout), new entries' defaults with every byte set, resizing and copying
// the tables, and the deletion of their entries.
#include "params_test_support.h"

#include "model/params/kpara_char_size.h"
#include "model/params/kpara_hole_text.h"

#include <string>

namespace {

class EntryTablesTest : public ParamsTest {
protected:
    std::vector<std::string> Names(const KparaCharSizeTable* table)
    {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < table->Count(); ++i) {
            // A null name is shown as (null), which keeps it apart from an empty one in the
            // compared lists.
            const char* text = table->EntryAt(i)->Name().Text();
            names.emplace_back(text ? text : "(null)");
        }
        return names;
    }
    // The names that new character sizes get from their table: the position counted from 1, as
    // text.
    static std::vector<std::string> Numbered(int n)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= n; ++i)
            names.push_back(std::to_string(i));
        return names;
    }
};

}  // namespace

// An object of version 1200 has no tail texts in its image, so it loads with three empty ones and
// is then written in the 1201 form. Only version 1100 keeps a layout without them when it is
// written.
TEST_F(EntryTablesTest, HoleTextsReadTheirTextsFromVersion1201AndWriteThe1100LayoutWithout)
{
    const TstFlatValues values = TstSampleFlatValues(KparaHoleText::kLayout, 3);
    const std::array<TstText, 3> tail{TstText("a"), TstText(), TstText("")};
    const std::array<TstText, 3> empty{TstText(""), TstText(""), TstText("")};
    const std::vector<std::int32_t> ids = Place({{KparaClassHoleText, 1200, TstHoleTextBytes(values, tail, 1200)},
                                                 {KparaClassHoleText, 1201, TstHoleTextBytes(values, tail, 1201)},
                                                 {KparaClassHoleText, 1100, TstHoleTextBytes(values, tail, 1100)}});
    const struct {
        std::int32_t version;
        Bytes written;
    } cases[] = {
        {1200, TstHoleTextBytes(values, empty, 1201)},   // three empty texts, written as 00 01 00 each
        {1201, TstHoleTextBytes(values, tail, 1201)},
        {1100, TstHoleTextBytes(values, tail, 1100)},     // the 1100 layout leaves them out
    };
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(WrittenOf(Loaded<KparaHoleText>(ids[k])), cases[k].written) << cases[k].version;
}

TEST_F(EntryTablesTest, NewEntriesHoldTheirDefaultsInEveryByte)
{
    auto* hole = MakeObject<KparaHoleText>();
    BeBytes holeBytes;
    // The whole image is compared, so a member left without a default would show up as a differing
    // byte.
    holeBytes.I32(6).I32(-1).Raw({255, 0, 0, 0}).I32(-1).U16(0xFFFF).U16(0xFFFF).I32(100000).I32(100000).I32(100000);
    // An empty text is stored as 00 01 00, a length of 1 that counts the terminator. The last nine
    // bytes are the three tail texts.
    holeBytes.Raw({0, 1, 0}).I32(1).I32(0).Raw({0, 1, 0, 0, 1, 0, 0, 1, 0});
    EXPECT_EQ(WrittenOf(hole), holeBytes.Bytes());

    auto* size = MakeObject<KparaCharSize>();
    // The name of a new character size is null and takes only a zero length, unlike the empty
    // texts of the hole text above.
    EXPECT_EQ(WrittenOf(size), BeBytes().U16(0).I32(100000).I32(100000).I32(0).I32(0).I32(10000).Bytes());
    // The mark is cleared first so that the following checks see only what SetName does: it
    // returns 1 and marks the object for a new name, and returns 0 for the name it already has.
    ClearModified(size);
    EXPECT_EQ(size->SetName(""), 0);   // null counts as empty: nothing changes
    EXPECT_FALSE(IsModified(size));
    EXPECT_EQ(size->SetName("7"), 1);
    EXPECT_TRUE(IsModified(size));
    EXPECT_EQ(size->SetName("7"), 0);
}

TEST_F(EntryTablesTest, ResizingTheCharacterSizesNeverGoesBelowTen)
{
    auto* table = MakeObject<KparaCharSizeTable>();
    table->SetSize(12);
    EXPECT_EQ(Names(table), Numbered(12));
    // Indices 10 and 11 are the entries that the cut to ten removes. Their rod entries are taken
    // beforehand, as they can still be asked for the deleted state once the objects are gone.
    std::vector<PkRodEntry*> last = {table->Entries().EntryAt(10), table->Entries().EntryAt(11)};
    // A size below ten is ignored as a whole: the table stays at 12 and is not cut to ten.
    table->SetSize(5);
    EXPECT_EQ(table->Count(), 12);
    table->SetSize(10);
    EXPECT_EQ(Names(table), Numbered(10));
    for (PkRodEntry* entry : last)
        EXPECT_TRUE(entry->IsDeleted());
}

TEST_F(EntryTablesTest, CopyingCharacterSizesKeepsAtMostTen)
{
    auto* source = MakeObject<KparaCharSizeTable>();
    source->SetSize(15);
    // The value differs from the default, so finding it in the target proves that the numbers are
    // copied along with the names.
    source->EntryAt(3)->Values().ints[4] = 42;
    auto* target = MakeObject<KparaCharSizeTable>();
    EXPECT_EQ(target->CopyFrom(source), 1);
    EXPECT_EQ(Names(target), Numbered(10));
    EXPECT_EQ(target->EntryAt(3)->Values().ints[4], 42);
    // The target has entry objects of its own; the source's entries are not shared.
    EXPECT_NE(target->EntryAt(3), source->EntryAt(3));

    // Entries beyond the other's count, within the first ten, keep their values.
    target->EntryAt(8)->SetName("kept");
    auto* two = MakeObject<KparaCharSizeTable>();
    two->SetSize(2);
    two->EntryAt(0)->SetName("A");
    EXPECT_EQ(target->CopyFrom(two), 1);
    EXPECT_STREQ(target->EntryAt(0)->Name().Text(), "A");
    EXPECT_STREQ(target->EntryAt(8)->Name().Text(), "kept");
    // A table of another type is refused with 0.
    EXPECT_EQ(target->CopyFrom(MakeObject<KparaHoleTextTable>()), 0);
}

TEST_F(EntryTablesTest, CopyingHoleTextsReplacesEveryEntry)
{
    auto* source = MakeObject<KparaHoleTextTable>();
    for (int i = 0; i < 3; ++i)
        source->AddEntry()->Values().ints[0] = 10 + i;
    source->EntryAt(2)->Tail()[1].AssignText("T");
    auto* target = MakeObject<KparaHoleTextTable>();
    std::vector<PkRodEntry*> old;
    // The target starts with more entries than the source, so the test also covers a table that
    // shrinks from five entries to three.
    for (int i = 0; i < 5; ++i)
        old.push_back(target->AddEntry()->GetRodEntry());
    EXPECT_EQ(target->CopyFrom(source), 1);
    for (PkRodEntry* entry : old)
        EXPECT_TRUE(entry->IsDeleted());
    ASSERT_EQ(target->Count(), 3);
    for (std::int32_t i = 0; i < 3; ++i) {
        // The copies are separate objects whose written bytes are equal, which includes the tail
        // text set on the last source entry.
        EXPECT_NE(target->EntryAt(i), source->EntryAt(i));
        EXPECT_EQ(WrittenOf(target->EntryAt(i)), WrittenOf(source->EntryAt(i))) << i;
    }
    EXPECT_EQ(target->CopyFrom(MakeObject<KparaCharSizeTable>()), 0);

    // The table owns its entries: deleting it deletes them too. The rod entries are collected
    // first because the table cannot be asked afterwards.
    const std::vector<PkRodEntry*> entries = {target->Entries().EntryAt(0), target->Entries().EntryAt(2)};
    delete target;
    for (PkRodEntry* entry : entries)
        EXPECT_TRUE(entry->IsDeleted());
}

TEST_F(EntryTablesTest, Issue18ACopyKeepsItsSourceWhenTheTableListsIt)
{
    // A damaged table that lists the very table it copies from as its entry: deleting its entries passes
    // over the source, which the copy then reads.
    const std::int32_t first = FirstImageId();
    // The images refer to each other by ids foreseen from the first one: the source is first and
    // lists the hole text at first + 2, while the target at first + 1 lists the source.
    const auto table = [](std::int32_t entry) {
        BeBytes b;
        TstAppendParaBase(b);
        return b.U32(1).I32(entry).Bytes();
    };
    const TstFlatValues values = TstSampleFlatValues(KparaHoleText::kLayout, 4);
    const std::array<TstText, 3> tail{TstText("a"), TstText(""), TstText("c")};
    const std::vector<std::int32_t> ids = Place({{KparaClassHoleTextTable, 1201, table(first + 2)},
                                                 {KparaClassHoleTextTable, 1201, table(first)},
                                                 {KparaClassHoleText, 1201, TstHoleTextBytes(values, tail, 1201)}});
    auto* source = Loaded<KparaHoleTextTable>(ids[0]);
    auto* target = Loaded<KparaHoleTextTable>(ids[1]);
    EXPECT_EQ(target->CopyFrom(source), 1);
    EXPECT_FALSE(source->GetRodEntry()->IsDeleted());
    // The target ends with a copy of the source's hole text in place of the reference to the
    // source.
    ASSERT_EQ(target->Count(), 1);
    EXPECT_EQ(WrittenOf(target->EntryAt(0)), TstHoleTextBytes(values, tail, 1201));
}

TEST_F(EntryTablesTest, TablesStoreTheirEntriesAsReferences)
{
    const std::int32_t first = FirstImageId();
    BeBytes table;
    TstAppendParaBase(table);
    // Three references: the same character size twice with -1 between them. The -1 loads as a null
    // entry, and the repeated id gives the same object at both places.
    table.U32(3).I32(first + 1).I32(-1).I32(first + 1);
    const std::vector<std::int32_t> ids =
        Place({{KparaClassCharSizeTable, 1201, table},
               {KparaClassCharSize, 1201, TstFlatImage(KparaCharSize::kLayout, TstSampleFlatValues("t 5i", 1))}});
    auto* loaded = Loaded<KparaCharSizeTable>(ids[0]);
    // Writing gives back the stored ids unchanged, the -1 and the repeated one included.
    EXPECT_EQ(WrittenOf(loaded), table.Bytes());
    EXPECT_EQ(loaded->EntryAt(1), nullptr);
    EXPECT_EQ(loaded->EntryAt(0), loaded->EntryAt(2));
    // Releasing the members frees the reference array itself, so its capacity drops to 0.
    loaded->ReleaseMembers();
    EXPECT_EQ(loaded->Entries().Capacity(), 0);
}
