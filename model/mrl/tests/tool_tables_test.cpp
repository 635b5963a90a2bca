// Tools and tool tables: stored forms of new and stored objects, the aperture lists by type, removal by
// index, the copy into another database and the deletion of what the tables list.
#include "mrl_test_support.h"

#include "model/mrl/kmrl_apertures.h"
#include "model/mrl/kmrl_tool.h"
#include "model/mrl/kmrl_tool_tables.h"

namespace {

// Checks tools and their tables against hand-built images and through the calls that change the
// lists. A table names its tools or apertures by object identifiers in the stored form and by rod
// entries in memory, so a list can also hold null items or entries that do not belong there.
// Several tests insert such entries directly through the list, past the type check of the adding
// method. Removal, deletion and copying are then checked for what becomes of the named objects as
// well as of the lists.
class ToolTablesTest : public MrlTest {};

// The tool-table part of a new table of a kind named "T".
BeBytes NewTablePart(std::int16_t tableKind)
{
    // This part comes first in photo and drill tables alike; callers append the fields and lists
    // of their own kind. Kind 0 goes with a photo table and 1 with a drill table.
    BeBytes b;
    TstAppendMrlEntry(b, {}, "T", 3);
    b.U16(static_cast<std::uint16_t>(tableKind)).U8(0).U8(0);
    TstAppendText(b, "");
    TstAppendText(b, "");
    return b;
}

}  // namespace

TEST_F(ToolTablesTest, StoredFormsOfNewAndStoredObjects)
{
    // The stored length counts the closing zero, so "D1" has length 3. A new tool starts with
    // diameter 100000.
    EXPECT_EQ(WrittenOf(Make<KmrlTool>("D1")),
              BeBytes().U16(3).Raw({'D', '1', 0}).I32(100000).U16(0xFFFF).U16(0).U16(0).U16(0).Bytes());
    // The three 32-bit zeros are the counts of the empty flash, stream and polygon lists, in that
    // order.
    EXPECT_EQ(WrittenOf(Make<KmrlPhotoToolTable>("T")),
              NewTablePart(0).I32(0).Raw({0x3A, 0x83, 0x12, 0x6F}).U16(0).U16(0).U32(0).U32(0).U32(0).U8(0).U8(0)
                  .Bytes());
    EXPECT_EQ(WrittenOf(Make<KmrlDrillToolTable>("T")), NewTablePart(1).U32(0).U8(0).U8(0).Bytes());

    // The images below refer to this tool by identifier, so it has to exist before they are
    // loaded. An identifier of -1 stands for a null item.
    const std::int32_t tool = Make<KmrlTool>("x")->GetId();
    BeBytes base;
    TstAppendMrlEntry(base, {-1, tool, tool}, std::nullopt, 3, 1, 2, 3);
    // Kind 5 is neither of the kinds that new tables write; it has to survive loading and writing
    // unchanged.
    base.U16(5).U8(6).U8(7);
    TstAppendText(base, "a");
    TstAppendText(base, std::nullopt);
    const struct {
        std::int32_t classId;
        Bytes bytes;
    } rows[] = {
        {KmrlClassTool, BeBytes().U16(0).I32(-3).U16(1).U16(2).U16(3).U16(4)},
        {KmrlClassToolTable, base},
        {KmrlClassPhotoToolTable,
         BeBytes().Raw(base).I32(9).Raw({0x3F, 0xC0, 0, 0}).U16(1).U16(2).U32(2).I32(tool).I32(-1).U32(0).U32(1)
             .I32(tool).U8(8).U8(9)},
        {KmrlClassDrillToolTable, BeBytes().Raw(base).U32(3).I32(tool).I32(-1).I32(tool).U8(1).U8(2)},
    };
    for (const auto& row : rows) {
        ExpectReadsBack(row.classId, row.bytes);
    }
    EXPECT_TRUE(Refuses(KmrlClassDrillToolTable, BeBytes().Raw(base).U32(0x40000000).Bytes()));
    EXPECT_TRUE(Refuses(KmrlClassDrillToolTable, BeBytes().Raw(base).U32(1).I32(0x123456).U8(1).U8(2).Bytes()));
}

TEST_F(ToolTablesTest, TheFlashListTakesTypesBelowTen)
{
    auto* table = Make<KmrlPhotoToolTable>("T");
    auto* stream = Make<KmrlStreamRoundAptr>("L");
    // The type is checked before the list is touched: the refusal answers 0, reports the wrong
    // type and leaves the list empty.
    EXPECT_EQ(table->AddFlashAperture(stream), 0);
    EXPECT_EQ(Code(), KmrlMsgWrongApertureType);
    EXPECT_EQ(table->Flash().Count(), 0);
    auto* rectangle = Make<KmrlFlashRectangleAptr>("R");
    EXPECT_EQ(table->AddFlashAperture(rectangle), 1);
    ASSERT_EQ(table->Flash().Count(), 1);
    EXPECT_EQ(table->Flash().ObjectAt(0), rectangle);
}

TEST_F(ToolTablesTest, RemovingCountsFromOne)
{
    auto* table = Make<KmrlDrillToolTable>("T");
    std::vector<KmrlTool*> tools;
    for (const char* name : {"a", "b", "c"}) {
        tools.push_back(Make<KmrlTool>(name));
        table->Tools().InsertAt(table->Tools().Count(), tools.back()->GetRodEntry());
    }
    // With three tools the valid positions are 1 to 3, so 0 and 4 lie just outside, and a negative
    // number must not reach the list as an index.
    for (const std::int16_t bad : {std::int16_t(0), std::int16_t(4), std::int16_t(-1)}) {
        KErrorStack::Clear();
        EXPECT_EQ(table->RemoveTool(bad), nullptr) << bad;
        EXPECT_EQ(Code(), KmrlMsgBadListIndex);
        EXPECT_EQ(table->Tools().Count(), 3);
    }
    // Position 1 is list index 0. The removed tool is returned and the others move down by one.
    EXPECT_EQ(table->RemoveTool(1), tools[0]);
    ASSERT_EQ(table->Tools().Count(), 2);
    EXPECT_EQ(table->Tools().ObjectAt(0), tools[1]);
    EXPECT_EQ(table->Tools().ObjectAt(1), tools[2]);

    auto* photo = Make<KmrlPhotoToolTable>("P");
    photo->Polygon().InsertAt(0, nullptr);
    // A null result does not always mean a refusal: here the item itself was null, and only the
    // count, down from 1 to 0, shows that it was removed.
    EXPECT_EQ(photo->RemovePolygonAperture(1), nullptr);
    EXPECT_EQ(photo->Polygon().Count(), 0);
    EXPECT_EQ(photo->RemoveStreamAperture(1), nullptr);
    EXPECT_EQ(Code(), KmrlMsgBadListIndex);
}

TEST_F(ToolTablesTest, DeletingDependantsDeletesWhatTheListsName)
{
    auto* photo = Make<KmrlPhotoToolTable>("P");
    // Rod entries are kept instead of object pointers, because the objects are gone after the
    // deletion while their entries can still be asked whether they are deleted.
    std::vector<PkRodEntry*> named;
    KmrlAptr* const flash[] = {Make<KmrlFlashRoundAptr>("a"), Make<KmrlFlashSquareAptr>("b")};
    for (KmrlAptr* aperture : flash) {
        photo->AddFlashAperture(aperture);
        named.push_back(aperture->GetRodEntry());
    }
    named.push_back(Make<KmrlStreamRoundAptr>("c")->GetRodEntry());
    photo->Stream().InsertAt(0, named.back());
    // Index 1 puts the table between its two apertures. The second one must still be deleted, so
    // the loop has to step over the table itself and go on, not stop there.
    photo->Flash().InsertAt(1, photo->GetRodEntry());   // a damaged list that names its own table
    EXPECT_EQ(photo->DeleteDependants(), 1);
    for (const PkRodEntry* entry : named)
        EXPECT_TRUE(IsDeleted(entry));
    EXPECT_FALSE(IsDeleted(photo->GetRodEntry()));
    EXPECT_EQ(photo->Flash().Count() + photo->Stream().Count() + photo->Polygon().Count(), 0);

    auto* drill = Make<KmrlDrillToolTable>("D");
    PkRodEntry* tool = Make<KmrlTool>("t")->GetRodEntry();
    drill->Tools().InsertAt(0, tool);
    // A null item in the list must not stop the deletion or make it fail.
    drill->Tools().InsertAt(1, nullptr);
    EXPECT_EQ(drill->DeleteDependants(), 1);
    EXPECT_TRUE(IsDeleted(tool));
    EXPECT_EQ(drill->Tools().Count(), 0);
}

TEST_F(ToolTablesTest, CopiesIntoAnotherDatabase)
{
    // A tool of diameter 0 keeps the copy's 100000; setting 4 is not copied.
    auto* tool = Load<KmrlTool>(KmrlClassTool, BeBytes().U16(2).Raw({'t', 0}).I32(0).U16(1).U16(2).U16(3).U16(4));
    // Cloning finishes although the size was refused: the message is reported, and the remaining
    // values are still copied.
    PkObject* toolCopy = tool->CloneInto(Target());
    EXPECT_EQ(Code(), KmrlMsgBadSize);
    EXPECT_EQ(WrittenOf(toolCopy), BeBytes().U16(2).Raw({'t', 0}).I32(100000).U16(1).U16(2).U16(3).U16(0).Bytes());

    auto* drill = Make<KmrlDrillToolTable>("D");
    for (const char* name : {"a", "b"})
        drill->Tools().InsertAt(drill->Tools().Count(), Make<KmrlTool>(name)->GetRodEntry());
    // The null goes between "a" and "b". A drill table's copy keeps it in place, so the count
    // stays 3 and "b" remains at index 2; a photo table's copy drops its nulls.
    drill->Tools().InsertAt(1, nullptr);
    auto* drillCopy = dynamic_cast<KmrlDrillToolTable*>(drill->CloneInto(Target()));
    ASSERT_NE(drillCopy, nullptr);
    EXPECT_EQ(drillCopy->GetDatabase(), Target()->GetDatabase());
    EXPECT_STREQ(drillCopy->Name().Text(), "D");
    ASSERT_EQ(drillCopy->Tools().Count(), 3);
    EXPECT_EQ(drillCopy->Tools().EntryAt(1), nullptr);
    for (const std::int32_t i : {0, 2}) {
        auto* copied = dynamic_cast<KmrlTool*>(drillCopy->Tools().ObjectAt(i));
        ASSERT_NE(copied, nullptr);
        // The listed tools are cloned along with the table; the copy must not refer to tools of
        // the first database.
        EXPECT_EQ(copied->GetDatabase(), Target()->GetDatabase());
        EXPECT_STREQ(copied->Name().Text(), i == 0 ? "a" : "b");
        EXPECT_EQ(copied->Diameter(), 100000);
    }

    // A photo table: values copied; a null item skipped; an aperture of the wrong type refused and dropped.
    const std::int32_t first = NextId();
    // The table names its apertures before they exist, as first + 1 and first + 2. This holds only
    // while the three images are placed directly one after another and in this order.
    Builder().PlaceImage(KmrlClassPhotoToolTable, 1201,
                         BeBytes().Raw(NewTablePart(0)).I32(9).Raw({0x3F, 0xC0, 0, 0}).U16(1).U16(2).U32(2)
                             .I32(first + 1).I32(-1).U32(1).I32(first + 2).U32(0).U8(8).U8(9));
    Builder().PlaceImage(KmrlClassFlashDoughnutAptr, 1201, BeBytes().U16(4).U16(0).U16(0).I32(1).I32(2));
    // Type 20 sits in the stream list, the second of the three, where the copy refuses it.
    Builder().PlaceImage(KmrlClassPolygonRoundAptr, 1201, BeBytes().U16(20).U16(0).U16(0).I32(3));
    // The table is loaded only after both apertures are placed, so that its identifiers can be
    // resolved.
    auto* photo = dynamic_cast<KmrlPhotoToolTable*>(Db().ObjectOfId(first));
    ASSERT_NE(photo, nullptr);
    // The refused diameter above left its message on the stack; without clearing, the check below
    // could not tell the two apart.
    KErrorStack::Clear();
    auto* photoCopy = dynamic_cast<KmrlPhotoToolTable*>(photo->CloneInto(Target()));
    ASSERT_NE(photoCopy, nullptr);
    EXPECT_EQ(Code(), KmrlMsgWrongApertureType);
    EXPECT_EQ(photoCopy->Value1(), 9);
    // The stored bytes 3F C0 00 00 are the big-endian float 1.5.
    EXPECT_EQ(photoCopy->Value2(), 1.5f);
    EXPECT_EQ(photoCopy->Value4(), 2);
    // Of the two stored flash items, the doughnut of type 4 and a null, only the doughnut arrives.
    ASSERT_EQ(photoCopy->Flash().Count(), 1);
    EXPECT_EQ(photoCopy->Flash().ObjectAt(0)->GetClassId(), KmrlClassFlashDoughnutAptr);
    EXPECT_EQ(photoCopy->Stream().Count(), 0);
    // The image ends with the two flag bytes, 8 and 9 in the source, so the last two bytes written
    // show what the copy holds.
    const Bytes written = WrittenOf(photoCopy);
    EXPECT_EQ(Bytes(written.end() - 2, written.end()), (Bytes{0, 0}));   // flags c and d are not copied
}
