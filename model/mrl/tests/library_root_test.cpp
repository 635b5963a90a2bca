// The library root, the library and its entries: registration, the stored forms of the classes that are
// only loaded, the circular list and its unlink cases, the arrays of references and strings with their pins,
// and the deletion of a whole root (the root's line and entry are deleted before the library, so
// nothing is touched after it is freed).
#include "mrl_test_support.h"

#include "model/layout/klay_messages.h"
#include "model/mrl/kmrl_class_ids.h"
#include "model/mrl/kmrl_container.h"
#include "model/mrl/kmrl_entry_arrays.h"
#include "model/mrl/kmrl_formats.h"
#include "model/mrl/kmrl_lib.h"
#include "model/mrl/kmrl_line.h"
#include "model/mrl/kmrl_machine_spec.h"
#include "model/mrl/kmrl_panel_spec.h"
#include "model/mrl/kmrl_process.h"
#include "model/mrl/kmrl_register.h"
#include "model/mrl/kmrl_string_array.h"
#include "model/mrl/kmrl_tool.h"
#include "model/mrl/kmrl_tool_tables.h"

#include <algorithm>

namespace {

class LibraryRootTest : public MrlTest {
protected:
    KmrlLib* NewLibrary() { return Load<KmrlLib>(KmrlClassLib, TstMrlLibBytes(-1, 0)); }
    // A library of n entries (drill tool tables named E0, E1, ...), in list order.
    std::vector<KmrlLibPrim*> Fill(KmrlLib* library, int n)
    {
        std::vector<KmrlLibPrim*> entries;
        for (int i = 0; i < n; ++i) {
            entries.push_back(Make<KmrlDrillToolTable>(("E" + std::to_string(i)).c_str()));
            EXPECT_TRUE(KlayListAppend(library, entries.back(), KmrlLibPrim::ListKind()));
        }
        return entries;
    }
    static std::vector<KmrlLibPrim*> Walk(KmrlLib* library)
    {
        std::vector<KmrlLibPrim*> seen;
        for (KmrlLibIter it(library); it.More(); it.Step())
            seen.push_back(it.Current());
        return seen;
    }
};

}  // namespace

TEST(KmrlRegisterTest, EveryClassOnceInTheFamilyBlockAlsoWhenRegisteredTwice)
{
    PkClassTable* table = PkClassTable::Create();
    const std::size_t before = table->Count();
    EXPECT_EQ(KmrlRegisterClasses(table), 1);
    EXPECT_EQ(table->Count() - before, 27u);
    EXPECT_EQ(KmrlRegisterClasses(table), 1);
    EXPECT_EQ(table->Count() - before, 27u);
    for (std::int32_t id = 18005; id <= 18031; ++id) {
        ASSERT_NE(table->Find(id), nullptr) << id;
        EXPECT_EQ(table->Find(id)->ClassId(), id);
        EXPECT_EQ(table->Find(id)->RefCount(), 1) << id;
    }
    EXPECT_EQ(table->Find(KmrlClassContainer), PkTypedClass<KmrlContainer>::Get());
    EXPECT_EQ(table->Find(KmrlClassPhotoMachineSpec), PkTypedClass<KmrlPhotoMachineSpec>::Get());
    table->Release();
}

TEST_F(LibraryRootTest, TheRootTheLibraryAndAnEntryReadBackByteForByteAtEveryVersion)
{
    const std::int32_t tool = Make<KmrlTool>("T")->GetId();
    BeBytes entry;
    TstAppendMrlEntry(entry, {tool, tool, -1}, "name", 3, 0x80, 0xFF, -5);
    const struct {
        const char* name;
        std::int32_t classId;
        Bytes bytes;
    } rows[] = {
        {"empty library", KmrlClassLib, BeBytes().I32(-1).I32(0)},
        {"library of a last entry", KmrlClassLib, BeBytes().I32(tool).I32(3)},
        {"root", KmrlClassContainer,
         BeBytes().I32(7).I32(-9).I32(tool).I32(-1).I32(tool).I32(-1).I32(-1).I32(tool).I32(-1)},
        {"entry", KmrlClassLibPrim, entry},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectReadsBack(row.classId, row.bytes);
    }
}

TEST_F(LibraryRootTest, TheListIsCircularAndWalksFromFirstToLast)
{
    KmrlLib* library = NewLibrary();
    EXPECT_TRUE(Walk(library).empty());
    EXPECT_EQ(library->First(), nullptr);
    std::vector<KmrlLibPrim*> one = Fill(library, 1);
    EXPECT_EQ(one[0]->Links().next.Get(), one[0]);
    EXPECT_EQ(one[0]->Links().previous.Get(), one[0]);
    std::vector<KmrlLibPrim*> more = Fill(library, 2);
    const std::vector<KmrlLibPrim*> all = {one[0], more[0], more[1]};
    EXPECT_EQ(Walk(library), all);
    EXPECT_EQ(library->Head().count, 3);
    EXPECT_EQ(library->Head().last.Get(), more[1]);
    EXPECT_EQ(more[1]->Links().next.Get(), one[0]);
    EXPECT_EQ(WrittenOf(library), BeBytes().I32(more[1]->GetId()).I32(3).Bytes());
}

TEST_F(LibraryRootTest, UnlinkCases)
{
    struct Case {
        const char* name;
        int size;
        int unlinked;                        // index of the entry taken out
        std::function<void(std::vector<KmrlLibPrim*>&, KmrlLib*)> damage;
        bool refused;                        // 9011 and nothing changed
        std::vector<int> left;               // indices left in list order
    };
    const Case cases[] = {
        {"only entry", 1, 0, nullptr, false, {}},
        {"last of three: its previous becomes the last", 3, 2, nullptr, false, {0, 1}},
        {"first of three", 3, 0, nullptr, false, {1, 2}},
        {"middle of three", 3, 1, nullptr, false, {0, 2}},
        {"library count 0", 2, 1, [](auto&, KmrlLib* l) { l->Head().count = 0; }, true, {}},
        {"previous points elsewhere", 3, 1, [](auto& e, KmrlLib*) { e[0]->Links().next.Assign(e[2]); }, true, {}},
        {"next points elsewhere", 3, 1, [](auto& e, KmrlLib*) { e[2]->Links().previous.Assign(e[0]); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KErrorStack::Clear();
        KmrlLib* library = NewLibrary();
        std::vector<KmrlLibPrim*> entries = Fill(library, c.size);
        if (c.damage)
            c.damage(entries, library);
        const KlayListHead before = library->Head();
        KmrlLibPrim* result = entries[std::size_t(c.unlinked)]->Unlink();
        if (c.refused) {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(Code(), KlayMsgNotManaged);
            EXPECT_EQ(Severity(), KSeverityError);
            EXPECT_EQ(library->Head().count, before.count);
            EXPECT_EQ(library->Head().last, before.last);
            continue;
        }
        EXPECT_EQ(result, entries[std::size_t(c.unlinked)]);
        EXPECT_EQ(KErrorStack::Top(), -1);
        std::vector<KmrlLibPrim*> left;
        for (const int i : c.left)
            left.push_back(entries[std::size_t(i)]);
        EXPECT_EQ(Walk(library), left);
        EXPECT_EQ(library->Head().count, int(c.left.size()));
        EXPECT_EQ(library->Head().last.Get(), left.empty() ? nullptr : left.back());
        EXPECT_EQ(result->Links().owner.Get(), library);   // the entry keeps its own links
    }
}

TEST_F(LibraryRootTest, AnEntryWithoutOwnerOrOfAnotherLibrary)
{
    auto* loose = Make<KmrlDrillToolTable>("loose");
    EXPECT_EQ(loose->Unlink(), loose);
    EXPECT_EQ(KErrorStack::Top(), -1);
    KmrlLib* first = NewLibrary();
    KmrlLib* second = NewLibrary();
    KmrlLibPrim* entry = Fill(first, 1)[0];
    EXPECT_EQ(second->Remove(entry), nullptr);
    EXPECT_EQ(Code(), KlayMsgNotManaged);
    EXPECT_EQ(first->Head().count, 1);
    EXPECT_EQ(first->Remove(entry), entry);
    EXPECT_EQ(first->Head().count, 0);
}

TEST_F(LibraryRootTest, DeletingALibraryDeletesItsEntries)
{
    KmrlLib* library = NewLibrary();
    std::vector<PkRodEntry*> entries;
    for (KmrlLibPrim* entry : Fill(library, 3))
        entries.push_back(entry->GetRodEntry());
    delete library;
    for (const PkRodEntry* entry : entries)
        EXPECT_TRUE(IsDeleted(entry));
    EXPECT_EQ(KErrorStack::Top(), -1);
}

TEST_F(LibraryRootTest, PointerArraysGrowExactlyAndMoveTheirItems)
{
    auto* table = Make<KmrlDrillToolTable>("T");
    KmrlPtrArray& list = table->Tools();
    PkRodEntry* a = Make<KmrlTool>("a")->GetRodEntry();
    PkRodEntry* b = Make<KmrlTool>("b")->GetRodEntry();
    ASSERT_TRUE(list.Resize(3));
    EXPECT_EQ(list.Capacity(), 3);
    EXPECT_EQ(list.EntryAt(2), nullptr);
    ASSERT_TRUE(list.InsertAt(1, a));
    EXPECT_EQ(list.Capacity(), 4);
    ASSERT_TRUE(list.InsertAt(4, b));
    EXPECT_EQ(list.Count(), 5);
    list.RemoveAt(0);
    EXPECT_EQ(list.EntryAt(0), a);
    EXPECT_EQ(list.EntryAt(3), b);
    EXPECT_FALSE(list.InsertAt(6, b));
    list.Resize(1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Capacity(), 5);   // shrinking only lowers the count
    list.Free();
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(WrittenOf(table).size(), WrittenOf(Make<KmrlDrillToolTable>("T")).size());
}

TEST_F(LibraryRootTest, EveryListedObjectHoldsOnePinWhileItIsListed)
{
    auto* spec = Make<KmrlPhotoMachineSpec>("M");
    auto* tool = Make<KmrlTool>("t");
    KmrlRefArray& list = spec->ToolTables();
    ASSERT_TRUE(list.InsertPinned(0, tool->GetRodEntry()));
    ASSERT_TRUE(list.InsertPinned(1, nullptr));
    ASSERT_TRUE(list.InsertPinned(2, tool->GetRodEntry()));
    EXPECT_EQ(PinsOf(tool), 2);
    list.RemoveAt(0);
    EXPECT_EQ(PinsOf(tool), 1);
    list.Resize(1);
    EXPECT_EQ(PinsOf(tool), 0);
    ASSERT_TRUE(list.InsertPinned(0, tool->GetRodEntry()));

    // Read back: each stored item pinned once; -1 a null item; count 0 an empty list.
    auto* loaded = Load<KmrlPhotoMachineSpec>(KmrlClassPhotoMachineSpec, WrittenOf(spec));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ToolTables().Count(), 2);
    EXPECT_EQ(loaded->ToolTables().EntryAt(1), nullptr);
    EXPECT_EQ(loaded->Formats().Count(), 0);
    EXPECT_EQ(PinsOf(tool), 2);
    loaded->ReleaseMembers();
    list.Free();
    EXPECT_EQ(PinsOf(tool), 0);
}

TEST_F(LibraryRootTest, StringArraysCopyAndReadTheirItems)
{
    auto* format = Make<KmrlPhotoFormat>("F");
    KmrlStringArray& list = format->Get().templateList;
    ASSERT_EQ(list.Count(), 16);
    EXPECT_EQ(list.Capacity(), 16);
    list[3].AssignText("three");
    auto* other = Make<KmrlDrillFormat>("D");
    other->Get().templateList.Assign(list);
    EXPECT_EQ(other->Get().templateList.Count(), 16);
    EXPECT_STREQ(other->Get().templateList[3].Text(), "three");
    list[3].Clear();
    EXPECT_STREQ(other->Get().templateList[3].Text(), "three");   // a copy, not a share
    ASSERT_TRUE(list.InsertCopy(0, other->Get().templateList[3]));
    EXPECT_STREQ(list[0].Text(), "three");
    EXPECT_EQ(list[4].Text(), nullptr);
}

TEST_F(LibraryRootTest, Issue25DeletingARootDeletesItsLineAndEntryBeforeTheLibraryAndEverythingItOwns)
{
    // The demo library lists the root's line and entry among its entries: both go before the library, the
    // line with its processes, their machine specifications and what those list (tool tables with their
    // apertures and tools, formats), each taken out of the library as it goes.
    KmrlContainer* root = TstAddDemoMrlRoot(Builder());
    ASSERT_NE(root, nullptr);
    auto* library = dynamic_cast<KmrlLib*>(root->Owned(0).Get());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->Head().count, 12);
    auto* line = dynamic_cast<KmrlLine*>(root->Line().Get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Links().owner.Get(), library);
    auto* panel = dynamic_cast<KmrlPanelSpec*>(root->Entry().Get());
    ASSERT_NE(panel, nullptr);
    const PkRodEntry* board = panel->BoardSpec().Entry();

    KErrorStack::Clear();
    delete root;
    EXPECT_EQ(KErrorStack::Top(), -1) << Code();
    EXPECT_TRUE(IsDeleted(board));
    std::vector<std::int32_t> alive;
    for (std::int32_t id = 0; id < NextId(); ++id) {
        const PkRodEntry* entry = Db().Rods().GetEntry(&Db(), id);
        if (entry && entry->LiveObject() && entry->LiveObject()->GetClassId() >= 18005)
            alive.push_back(entry->LiveObject()->GetClassId());
    }
    EXPECT_EQ(alive, std::vector<std::int32_t>{});
}

TEST_F(LibraryRootTest, Issue25AnEntryThatTheOneBeforeItDeletedIsNotVisitedAgain)
{
    // A damaged file: the library's first entry is a panel specification whose board specification is the
    // library's second entry. Deleting the panel specification deletes that entry, on which the walk of the
    // library already stands; the walk starts again instead of following the freed entry.
    const std::int32_t first = NextId();
    const std::int32_t version = DesignDbBuilder::kCurrentVersion;
    ASSERT_EQ(Builder().PlaceImage(KmrlClassLib, version, TstMrlLibBytes(first + 3, 3)), first);
    Builder().PlaceImage(KmrlClassPanelSpec, version,
                         TstMrlPanelSpecBytes({first, first + 3, first + 2}, "P", first + 2, -1, {}));
    for (const std::int32_t k : {2, 3}) {
        BeBytes table;
        TstAppendMrlEntry(table, {first, first + k - 1, first + 1 + k % 3}, "T", 3);
        table.U16(1).U8(0).U8(0).U16(0).U16(0).U32(0).U8(0).U8(0);
        Builder().PlaceImage(KmrlClassDrillToolTable, version, table);
    }
    delete Db().ObjectOfId(first);
    for (std::int32_t id = first; id <= first + 3; ++id)
        EXPECT_TRUE(IsDeleted(Db().Rods().GetEntry(&Db(), id))) << id - first;
    EXPECT_EQ(KErrorStack::Top(), -1) << Code();
}

TEST_F(LibraryRootTest, Issue25TheRootsDeletionsPassOverTheRootItself)
{
    // Damaged references that lead back to the root: its entry, a panel specification, names the root as
    // its board specification, and its line's process lists a machine specification whose tool table lists
    // the root as a tool. Deleting the entry and the line deletes everything but the root.
    const std::int32_t first = NextId();
    const std::int32_t version = DesignDbBuilder::kCurrentVersion;
    ASSERT_EQ(Builder().PlaceImage(KmrlClassContainer, version, TstMrlRootBytes(0, 0, {}, first + 1, first + 2)), first);
    Builder().PlaceImage(KmrlClassPanelSpec, version, TstMrlPanelSpecBytes({}, "P", first, -1, {}));
    Builder().PlaceImage(KmrlClassLine, version, TstMrlLineBytes({}, "L", first + 3, 1));
    Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes({first + 2, first + 3, first + 3}, 1, "p", {first + 4}));
    BeBytes spec;
    TstAppendMrlEntry(spec, {}, "M", 2);
    spec.U16(1).U8(0).U8(0).U32(1).I32(first + 5).U16(0).U32(0).U16(0).U16(0).U8(0).U8(0);
    Builder().PlaceImage(KmrlClassDrillMachineSpec, version, spec);
    BeBytes table;
    TstAppendMrlEntry(table, {}, "T", 3);
    table.U16(1).U8(0).U8(0).U16(0).U16(0).U32(1).I32(first).U8(0).U8(0);
    Builder().PlaceImage(KmrlClassDrillToolTable, version, table);
    auto* root = dynamic_cast<KmrlContainer*>(Db().ObjectOfId(first));
    ASSERT_NE(root, nullptr);

    root->DeleteEntry();
    root->DeleteLine();
    EXPECT_FALSE(IsDeleted(root->GetRodEntry()));
    EXPECT_TRUE(root->Entry().IsNull());
    EXPECT_TRUE(root->Line().IsNull());
    for (std::int32_t id = first + 1; id <= first + 5; ++id)
        EXPECT_TRUE(IsDeleted(Db().Rods().GetEntry(&Db(), id))) << id - first;
}

TEST_F(LibraryRootTest, ALineWhoseProcessesCannotBeDeletedStaysAndIsPosted)
{
    const std::int32_t first = NextId();
    // Three processes whose ring loops between the first two and never reaches the line's last, the third.
    const std::int32_t version = DesignDbBuilder::kCurrentVersion;
    ASSERT_EQ(Builder().PlaceImage(KmrlClassLine, version, TstMrlLineBytes({}, "L", first + 3, 3)), first);
    Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes({first, first + 2, first + 2}, 1, "a", {}));
    Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes({first, first + 1, first + 1}, 2, "b", {}));
    Builder().PlaceImage(KmrlClassProcess, version, TstMrlProcessBytes({first, first + 2, first + 1}, 3, "c", {}));
    PkObject* line = Db().ObjectOfId(first);
    auto* root = Load<KmrlContainer>(KmrlClassContainer, TstMrlRootBytes(0, 0, {}, -1, first));
    root->DeleteLine();
    EXPECT_EQ(Code(), KmrlMsgLineNotDeleted);
    EXPECT_EQ(Severity(), KSeverityStatus);
    EXPECT_EQ(root->Line().Get(), line);
    EXPECT_FALSE(IsDeleted(line->GetRodEntry()));
}
