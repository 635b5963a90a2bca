// Machine and panel specifications, lines and processes: stored forms, removal from the pinned lists, the
// copies, and the deleting operations, which leave no object that a deleted one listed behind (checked by
// AddressSanitizer) and delete nothing twice.
#include "mrl_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_apertures.h"
#include "model/mrl/kmrl_formats.h"
#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_machine_spec.h"
#include "model/mrl/kmrl_panel_spec.h"
#include "model/mrl/kmrl_process.h"
#include "model/mrl/kmrl_tool.h"
#include "model/mrl/kmrl_tool_tables.h"

namespace {

// Builds machine specifications, lines and processes, partly with Make and partly as raw images,
// then removes or deletes them and looks at what remains. Images can hold references that lead
// back to their owner or into a list being walked. Such images name objects by id before these
// exist, so the order of the PlaceImage calls must match the ids computed from NextId(). Deletion
// is checked through PkRodEntry pointers, which have to be collected while the objects are still
// alive. Lists pin what they name, and the pin counts show whether a removal or release gave the
// pins back.
class MachinesTest : public MrlTest {
protected:
    // A photo tool table listing three apertures.
    KmrlPhotoToolTable* TableOfThree(std::vector<PkRodEntry*>& apertures)
    {
        auto* table = Make<KmrlPhotoToolTable>("P");
        for (const char* name : {"a", "b", "c"}) {
            auto* aperture = Make<KmrlFlashRoundAptr>(name);
            table->AddFlashAperture(aperture);
            // The entry is kept instead of the aperture, because it can still be asked about the
            // deletion once the object is freed.
            apertures.push_back(aperture->GetRodEntry());
        }
        return table;
    }
};

// Builds the part that the machine specification classes share; callers append the members of the
// photo or drill class. Each list is written as a 32-bit count followed by its ids, where -1
// stands for a null item.
BeBytes MachinePart(std::int16_t kind, std::vector<std::int32_t> list1, std::vector<std::int32_t> list2)
{
    BeBytes b;
    TstAppendMrlEntry(b, {}, "M", 2);
    b.U16(static_cast<std::uint16_t>(kind)).U8(0).U8(0);
    TstAppendWords(b, list1);
    b.U16(0);
    TstAppendWords(b, list2);
    return b.U16(0);
}

}  // namespace

TEST_F(MachinesTest, StoredFormsOfNewAndStoredSpecifications)
{
    // A new photo specification has kind 0 and ends in 0 and 100; a new drill specification has
    // kind 1 and ends in zeros.
    EXPECT_EQ(WrittenOf(Make<KmrlPhotoMachineSpec>("M")), MachinePart(0, {}, {}).U16(0).U16(100).Bytes());
    EXPECT_EQ(WrittenOf(Make<KmrlDrillMachineSpec>("M")), MachinePart(1, {}, {}).U16(0).U8(0).U8(0).Bytes());
    // One tool serves as the target of every non-null reference below, even as a link or a last
    // process: reading back does not depend on the class of the object named.
    const std::int32_t tool = Make<KmrlTool>("x")->GetId();
    const struct {
        std::int32_t classId;
        Bytes bytes;
    } rows[] = {
        {KmrlClassMachineSpec, MachinePart(7, {tool}, {-1, tool})},
        {KmrlClassPhotoMachineSpec, MachinePart(0, {}, {tool}).U16(5).U16(250)},
        {KmrlClassDrillMachineSpec, MachinePart(1, {tool, tool}, {}).U16(5).U8(1).U8(2)},
        {KmrlClassLine, TstMrlLineBytes({tool, -1, tool}, std::nullopt, tool, 2)},
        {KmrlClassProcess, TstMrlProcessBytes({-1, tool, tool}, -3, "", {tool, -1, tool})},
        {KmrlClassPanelSpec,
         TstMrlPanelSpecBytes({}, "P", tool, -1, {1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x7FFFFFFF})},
    };
    for (const auto& row : rows) {
        ExpectReadsBack(row.classId, row.bytes);
    }
    // Each loaded process pins the tool once for each of its two items; releasing drops the pins.
    PkObject* named = Db().ObjectOfId(tool);
    // The objects loaded by the loop above may still pin the tool, so the count is compared with
    // this starting value and not with 0.
    const std::int32_t pins = PinsOf(named);
    auto* process = Load<KmrlProcess>(KmrlClassProcess, rows[4].bytes);
    // The process lists the tool, a null item and the tool again, which makes two pins. Its links
    // name the tool as well but add none.
    EXPECT_EQ(PinsOf(named), pins + 2);
    process->ReleaseMembers();
    EXPECT_EQ(PinsOf(named), pins);

    // A count that the image cannot hold is refused before anything is allocated for it.
    BeBytes huge;
    TstAppendMrlEntry(huge, {}, "M", 2);
    // The image ends right after a count of 0x7FFFFFFF, so not one of the announced items is
    // there.
    huge.U16(0).U8(0).U8(0).U32(0x7FFFFFFF);
    EXPECT_TRUE(Refuses(KmrlClassMachineSpec, huge));
}

TEST_F(MachinesTest, CopiesTakeTheirOwnValuesOnly)
{
    const std::int32_t tool = Make<KmrlTool>("x")->GetId();
    // Both lists of the source are filled, so the empty lists of the copy show that they were left
    // out and not merely empty from the start.
    auto* photo = Load<KmrlPhotoMachineSpec>(KmrlClassPhotoMachineSpec, MachinePart(0, {tool}, {tool}).U16(3).U16(250));
    auto* copy = dynamic_cast<KmrlPhotoMachineSpec*>(photo->CloneInto(Target()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDatabase(), Target()->GetDatabase());
    EXPECT_STREQ(copy->Name().Text(), "M");
    EXPECT_EQ(copy->Value3(), 3);
    EXPECT_EQ(copy->Value4(), 250);
    EXPECT_EQ(copy->ToolTables().Count() + copy->Formats().Count(), 0);
    auto* drill = Load<KmrlDrillMachineSpec>(KmrlClassDrillMachineSpec, MachinePart(1, {}, {}).U16(9).U8(1).U8(2));
    auto* drillCopy = dynamic_cast<KmrlDrillMachineSpec*>(drill->CloneInto(Target()));
    ASSERT_NE(drillCopy, nullptr);
    EXPECT_EQ(drillCopy->Value3(), 9);
    // The last two bytes, 1 and 2 in the source, are 0 in the copy, while the value 9 before them
    // is kept.
    EXPECT_EQ(WrittenOf(drillCopy), MachinePart(1, {}, {}).U16(9).U8(0).U8(0).Bytes());
}

TEST_F(MachinesTest, RemovingFromAListDropsThePinAndPostsAnItemWithoutObject)
{
    auto* spec = Make<KmrlPhotoMachineSpec>("M");
    auto* live = Make<KmrlTool>("live");
    auto* gone = Make<KmrlTool>("gone");
    // The order decides the positions used below: the tool to be deleted comes first and the live
    // one second.
    for (PkObject* object : {static_cast<PkObject*>(gone), static_cast<PkObject*>(live)})
        spec->ToolTables().InsertPinned(spec->ToolTables().Count(), object->GetRodEntry());
    delete gone;   // pinned: its entry stays, marked deleted
    // Positions count from 1, so 0 is out of range. Position 1 of the empty format list is refused
    // in the same way.
    EXPECT_EQ(spec->RemoveToolTable(0), nullptr);
    EXPECT_EQ(Code(), KmrlMsgBadListIndex);
    EXPECT_EQ(spec->RemoveFormat(1), nullptr);
    EXPECT_EQ(Code(), KmrlMsgBadListIndex);
    KErrorStack::Clear();
    // The result is null because the object is gone, but the item is still taken out of the list
    // and a status message is posted.
    EXPECT_EQ(spec->RemoveToolTable(1), nullptr);
    EXPECT_EQ(Code(), KmrlMsgNoListedObject);
    EXPECT_EQ(Severity(), KSeverityStatus);
    ASSERT_EQ(spec->ToolTables().Count(), 1);
    // The live tool has moved up from position 2 to position 1. Its removal returns the object
    // itself and gives back its only pin.
    EXPECT_EQ(spec->RemoveToolTable(1), live);
    EXPECT_EQ(PinsOf(live), 0);
    EXPECT_EQ(spec->ToolTables().Count(), 0);
}

TEST_F(MachinesTest, DeletingTheContentsDeletesEachObjectWithWhatItOwns)
{
    std::vector<PkRodEntry*> apertures;
    KmrlPhotoToolTable* table = TableOfThree(apertures);
    auto* format = Make<KmrlPhotoFormat>("F");
    auto* spec = Make<KmrlPhotoMachineSpec>("M");
    spec->ToolTables().InsertPinned(0, table->GetRodEntry());
    spec->Formats().InsertPinned(0, format->GetRodEntry());
    spec->Formats().InsertPinned(1, spec->GetRodEntry());   // a damaged list that names its own specification
    // Both entries are fetched before the deletion, since the table and format pointers must not
    // be used after it.
    PkRodEntry* tableEntry = table->GetRodEntry();
    PkRodEntry* formatEntry = format->GetRodEntry();
    EXPECT_EQ(spec->DeleteContents(), 1);
    for (const PkRodEntry* entry : apertures)
        EXPECT_TRUE(IsDeleted(entry));
    EXPECT_TRUE(IsDeleted(tableEntry));
    EXPECT_TRUE(IsDeleted(formatEntry));
    // The specification passes over the item that names itself: it survives, yet that item leaves
    // the list with the others.
    EXPECT_FALSE(IsDeleted(spec->GetRodEntry()));
    EXPECT_EQ(spec->ToolTables().Count() + spec->Formats().Count(), 0);
}

TEST_F(MachinesTest, Issue25DeletedEntriesLeaveTheLibraryThatListsThem)
{
    // The tool table and the format that a listed specification names are entries of the same library:
    // deleting the specification's contents takes them out of its list, and deleting the specification itself
    // does too, so the library still walks to its last entry and counts what is left.
    KmrlLib* library = Load<KmrlLib>(KmrlClassLib, TstMrlLibBytes(-1, 0));
    std::vector<PkRodEntry*> apertures;
    KmrlPhotoToolTable* table = TableOfThree(apertures);
    auto* format = Make<KmrlPhotoFormat>("F");
    auto* spec = Make<KmrlPhotoMachineSpec>("M");
    auto* kept = Make<KmrlDrillToolTable>("D");
    spec->ToolTables().InsertPinned(0, table->GetRodEntry());
    spec->Formats().InsertPinned(0, format->GetRodEntry());
    // The element type is spelled out because the four pointers have different types and a bare
    // braced list could not be deduced. The table stands before the specification and the format
    // after it, so entries are taken out on both sides of it.
    for (KmrlLibPrim* entry : std::initializer_list<KmrlLibPrim*>{table, spec, format, kept})
        ASSERT_TRUE(KlayListAppend(library, entry, KmrlLibPrim::ListKind()));
    // Walks the library afresh on each call, so a broken ring shows up as a wrong sequence as well
    // as a wrong count.
    const auto listed = [library] {
        std::vector<KmrlLibPrim*> seen;
        for (KmrlLibIter it(library); it.More(); it.Step())
            seen.push_back(it.Current());
        return seen;
    };

    EXPECT_EQ(spec->DeleteContents(), 1);
    EXPECT_EQ(listed(), (std::vector<KmrlLibPrim*>{spec, kept}));
    EXPECT_EQ(library->Head().count, 2);
    // The specification's lists are empty by now, so this checks that it takes itself out of the
    // library.
    delete spec;
    EXPECT_EQ(listed(), std::vector<KmrlLibPrim*>{kept});
    EXPECT_EQ(library->Head().count, 1);
    EXPECT_EQ(KErrorStack::Top(), -1) << Code();
}

TEST_F(MachinesTest, ListedObjectsOutsideTheFamilyAreDamagedData)
{
    auto* spec = Make<KmrlPhotoMachineSpec>("M");
    // The container is a layout object, which a tool table list cannot own. Deleting the contents
    // throws instead of deleting it.
    spec->ToolTables().InsertPinned(0, Make<KlayContainer>(3)->GetRodEntry());
    EXPECT_THROW(spec->DeleteContents(), PkException);
}

TEST_F(MachinesTest, ALineDeletesItsProcessesAndTheirMachineSpecifications)
{
    // The ids follow the order of placing: the line is first, the processes are first + 1 to first
    // + 3 and their specifications first + 4 to first + 6.
    const std::int32_t first = NextId();
    const std::int32_t version = DesignDbBuilder::kCurrentVersion;
    std::vector<std::int32_t> specs;
    Builder().PlaceImage(KmrlClassLine, version, TstMrlLineBytes({}, "L", first + 3, 3));
    for (int k = 1; k <= 3; ++k) {
        const std::int32_t spec = first + 3 + k;
        // Owner, previous and next, closed into a ring by the remainders. For k = 1 the previous
        // is first + 3 and the next first + 2; for k = 3 they are first + 2 and first + 1.
        const TstMrlLinks links{first, first + 1 + (k + 1) % 3, first + 1 + k % 3};
        Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes(links, std::int16_t(k), "p", {spec}));
        specs.push_back(spec);
    }
    // Placed after all the processes, because their images already name these ids.
    for (int k = 1; k <= 3; ++k)
        Builder().PlaceImage(KmrlClassDrillMachineSpec, version, MachinePart(1, {}, {}).U16(0).U8(0).U8(0));
    auto* line = dynamic_cast<KmrlLine*>(Db().ObjectOfId(first));
    ASSERT_NE(line, nullptr);
    std::vector<PkRodEntry*> doomed;
    // Collects the entries while the ring is intact; the assertion below also confirms that the
    // walk ends after three processes.
    for (KmrlLineIter it(line); it.More(); it.Step())
        doomed.push_back(it.Current()->GetRodEntry());
    ASSERT_EQ(doomed.size(), 3u);
    for (const std::int32_t spec : specs)
        doomed.push_back(Db().ObjectOfId(spec)->GetRodEntry());
    EXPECT_EQ(line->DeleteProcesses(), 1);
    for (const PkRodEntry* entry : doomed)
        EXPECT_TRUE(IsDeleted(entry));
    // An empty line has a null last reference as well as count 0, so both are checked.
    EXPECT_TRUE(line->Head().last.IsNull());
    EXPECT_EQ(line->Head().count, 0);
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(MachinesTest, Issue25AProcessThatTheOneBeforeItDeletedIsNotVisitedAgain)
{
    // A damaged file: the first process's specification names a drill tool table whose tool list names the
    // second process. Deleting the first process's specification deletes the second process, on which the
    // walk of the line already stands; the walk starts again instead of following the freed process.
    const std::int32_t first = NextId();
    const std::int32_t version = DesignDbBuilder::kCurrentVersion;
    // The ids run on from the line: two processes, the machine specification at first + 3 and the
    // tool table at first + 4.
    Builder().PlaceImage(KmrlClassLine, version, TstMrlLineBytes({}, "L", first + 2, 2));
    Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes({first, first + 2, first + 2}, 1, "a", {first + 3}));
    Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes({first, first + 1, first + 1}, 2, "b", {}));
    Builder().PlaceImage(KmrlClassPhotoMachineSpec, version, MachinePart(0, {first + 4}, {}).U16(0).U16(100));
    BeBytes table;
    TstAppendMrlEntry(table, {}, "T", 3);
    table.U16(1).U8(0).U8(0).U16(0).U16(0);
    // The reference that closes the chain: the table's only tool is the second process, reached
    // from the first one through its specification.
    TstAppendWords(table, {first + 2});
    table.U8(0).U8(0);
    Builder().PlaceImage(KmrlClassDrillToolTable, version, table);
    auto* line = dynamic_cast<KmrlLine*>(Db().ObjectOfId(first));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->DeleteProcesses(), 1);
    // Covers both processes, the specification and the table, but not the line, which remains.
    for (std::int32_t id = first + 1; id <= first + 4; ++id)
        EXPECT_TRUE(IsDeleted(Db().Rods().GetEntry(&Db(), id))) << id - first;
    EXPECT_TRUE(line->Head().last.IsNull());
    EXPECT_EQ(line->Head().count, 0);
    EXPECT_EQ(KErrorStack::Top(), -1) << Code();
}

TEST_F(MachinesTest, AProcessLeavesItsLineAndDeletesItsSpecifications)
{
    const std::int32_t first = NextId();
    const std::int32_t version = DesignDbBuilder::kCurrentVersion;
    Builder().PlaceImage(KmrlClassLine, version, TstMrlLineBytes({}, "L", first + 1, 1));
    Builder().PlaceImage(KmrlClassProcess, version,
                         TstMrlProcessBytes({first, first + 1, first + 1}, 1, "p", {first + 2, -1}));
    Builder().PlaceImage(KmrlClassPhotoMachineSpec, version, MachinePart(0, {}, {}).U16(0).U16(0));
    auto* line = dynamic_cast<KmrlLine*>(Db().ObjectOfId(first));
    auto* process = dynamic_cast<KmrlProcess*>(Db().ObjectOfId(first + 1));
    ASSERT_NE(process, nullptr);
    const PkRodEntry* spec = Db().ObjectOfId(first + 2)->GetRodEntry();
    // The process lists two items, one of them null, so position 3 is out of range.
    EXPECT_EQ(process->RemoveMachineSpec(3), nullptr);
    EXPECT_EQ(Code(), KmrlMsgBadListIndex);

    line->Head().count = 0;   // the line does not manage the process
    KErrorStack::Clear();
    // The process must leave its line before anything it lists is deleted. When the line refuses,
    // the call returns 0 and the specification is still there.
    EXPECT_EQ(process->DeleteWithDependants(), 0);
    EXPECT_EQ(Code(), KlayMsgNotManaged);
    EXPECT_FALSE(IsDeleted(spec));
    // Restores the true count, so the same call now succeeds.
    line->Head().count = 1;
    EXPECT_EQ(process->DeleteWithDependants(), 1);
    EXPECT_TRUE(IsDeleted(spec));
    // The null item is gone from the list too.
    EXPECT_EQ(process->MachineSpecs().Count(), 0);
    EXPECT_TRUE(line->Head().last.IsNull());
    EXPECT_EQ(line->Head().count, 0);
    // The process itself is left alive, detached from its line; deleting it remains the caller's
    // task.
    EXPECT_FALSE(IsDeleted(process->GetRodEntry()));
}

TEST_F(MachinesTest, APanelSpecificationDeletesWhatItNames)
{
    // The board is a plain layout container, and it is deleted through the reference in the panel
    // specification's image.
    auto* board = Make<KlayContainer>(1);
    const PkRodEntry* boardEntry = board->GetRodEntry();
    auto* both = Load<KmrlPanelSpec>(KmrlClassPanelSpec, TstMrlPanelSpecBytes({}, "P", board->GetId(), -1, {}));
    delete both;
    EXPECT_TRUE(IsDeleted(boardEntry));
    auto* none = Load<KmrlPanelSpec>(KmrlClassPanelSpec, TstMrlPanelSpecBytes({}, "P", -1, -1, {}));
    const std::int32_t before = NextId();
    delete none;
    // With both references null there is nothing to delete, and the unchanged next id shows that
    // no object was created on the way.
    EXPECT_EQ(NextId(), before);
    EXPECT_EQ(KErrorStack::Top(), -1);
}
