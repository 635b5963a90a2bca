// Layout slots, child holders, cell attributes, fill codes, and the tile list's children across
// realisations: slot reuse, table iteration and clipping, shared default attributes, children that get a
// slot in every live realisation, uniform sizes and the equalize-all setting, lazy sizes and docking.
#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_text.h"
#include "ui/kui_cell_attrib.h"
#include "ui/kui_go_box.h"
#include "ui/kui_layout.h"
#include "ui/kui_margin.h"
#include "ui/kui_menu.h"
#include "ui/kui_object_tile.h"
#include "ui/kui_push_button.h"
#include "ui/kui_scale_bar.h"
#include "ui/kui_spacer.h"
#include "ui/kui_table.h"
#include "ui/kui_tk_adapter.h"
#include "ui/tests/kui_layout_fixture.h"

#include <gtest/gtest.h>

TEST(KuiSlotTileArray, AFreedEntryIsReusedWithoutGrowing)
{
    KuiSlotTileArray records;
    for (int i = 0; i < 3; ++i)
        records.Add(new KuiSlotList);
    // Freeing empties the entry without moving the others, so indexes 0 and 1 stay valid. The next
    // Add takes index 2 again, even for a record of another kind.
    records.Free(2);
    EXPECT_EQ(records.Get(2), nullptr);
    EXPECT_EQ(records.Add(new KuiSlotSingle), 2);
    EXPECT_EQ(records.Count(), 3);
}

TEST(KuiSlotTable, RowsAndColumnsGrowEmptyAndDeletionsAreClipped)
{
    KuiSlotTable table(2, 2);
    table.SetCellSlot(1, 1, 7);
    table.InsertColumns(0, 1);
    table.InsertRows(1, 2);
    EXPECT_EQ(table.ColumnCount(), 3);
    EXPECT_EQ(table.RowCount(), 4);
    // The 7 began at row 1, column 1. The new first column moved it to column 2, and two rows
    // inserted before row 1 moved it to row 3.
    EXPECT_EQ(table.CellSlot(3, 2), 7);
    EXPECT_EQ(table.CellSlot(1, 0), -1);
    // Only rows 2 and 3 exist from there on, so a count of 10 is cut to two.
    table.DeleteRows(2, 10);
    EXPECT_EQ(table.RowCount(), 2);
    table.ClearColumns(1, 10);
    EXPECT_EQ(table.CellSlot(0, 1), -1);
}

TEST_F(LayoutTest, AnObjectTableIteratesRowByRowAndClipsDeletions)
{
    KuiObjectTable table;
    table.AddRows(2);
    table.AddColumns(2);
    auto* a = new SizedObject(1, 1);
    auto* b = new SizedObject(1, 1);
    table.SetCellObject(0, 1, a);
    table.SetCellObject(1, 0, b);
    std::vector<KuiObject*> seen;
    // Reset puts the iteration back at the first cell. Next passes over cells without an object,
    // here (0,0) and (1,1), so a null answer means the end of the table and not an empty cell.
    table.Reset();
    while (KuiObject* object = table.Next())
        seen.push_back(object);
    EXPECT_EQ(seen, (std::vector<KuiObject*>{a, b}));

    table.AddRows(1);
    table.DeleteRows(1, 10);   // two of three rows go; b is released with its cell
    EXPECT_EQ(table.RowCount(), 1);
    // The remaining reference is that of cell (0,1). The test does not touch b again, since its
    // cell held the reference that kept it alive.
    EXPECT_EQ(a->RefCount(), 1);
}

TEST_F(LayoutTest, TheDefaultAttributeReachesOldAndNewCells)
{
    KuiObjectTable table;
    table.AddRows(1);
    table.AddColumns(1);
    auto* attrib = new KuiCellAttrib(0, 3, 0, 2);
    // The attribute is set between the two AddColumns calls, so one cell exists before it and the
    // other is made after it.
    table.SetDefaultAttrib(attrib);
    table.AddColumns(1);
    EXPECT_EQ(table.CellAttrib(0, 0), attrib);
    EXPECT_EQ(table.CellAttrib(0, 1), attrib);
    EXPECT_EQ(attrib->RefCount(), 3);   // the default and two cells
    table.SetAttrib(0, 0, 1, 0, attrib);   // giving cells the attribute they hold keeps it alive
    EXPECT_EQ(attrib->RefCount(), 3);
}

TEST_F(LayoutTest, FillCodesByKind)
{
    KtkTextField* field = KtkCreateTextField("", 5, 0, 0, 1, 1);
    KtkAlignPanel* panel = KtkCreateAlignPanel(0, 4, nullptr);
    KtkButton* button = KtkCreateButton("b", 4);
    struct Case {
        const char* what;
        KuiObject* object;
        int fill;
    };
    auto* bar = Held(new KuiScaleBar(1, 0, 10, nullptr));
    auto* tkField = Held(new KuiTkAdapter(static_cast<KtkObjectBase*>(field)));
    auto* tkPanel = Held(new KuiTkAdapter(static_cast<KtkObjectBase*>(panel)));
    auto* tkButton = Held(new KuiTkAdapter(static_cast<KtkObjectBase*>(button)));
    // An adapter without a given code takes its answer from its widget, so these three have to be
    // realised before the table below asks them. An adapter that has no widget answers 3.
    for (KuiTkAdapter* adapter : std::initializer_list<KuiTkAdapter*>{tkField, tkPanel, tkButton})
        RealizeNew(adapter);
    // Fill modes and fill codes are different numbers. A mode is converted first, so mode 3 gives
    // code 2, mode 4 gives 1 and mode 2 gives 3; the code handed to an adapter is converted in the
    // same way. A margin passes on the code of its child, and gives 0 without one.
    const Case cases[] = {
        {"push button", Held(new KuiPushButton("OK", nullptr, 2, 0, 0)), 3},
        {"margin without child", Held(new KuiMargin(0, 5, nullptr)), 0},
        {"margin around a vertical bar", Held(new KuiMargin(bar, 0, 5, nullptr)), 2},
        {"spacer of fill mode 3", Held(new KuiSpacer(4, 3)), 2},
        {"table of fill mode 4", Held(new KuiTable(4)), 1},
        {"horizontal scale bar", Held(new KuiScaleBar(0, 0, 10, nullptr)), 1},
        {"GO box of fill mode 2", Held(new KuiGOBox(0, 2)), 3},
        {"adapter over a text field", tkField, 1},
        {"adapter over a panel", tkPanel, 0},
        {"adapter over a push button", tkButton, 3},
        {"adapter with the given code 4", Held(new KuiTkAdapter(static_cast<KtkObjectBase*>(nullptr), 4)), 1},
        {"adapter without a widget", Held(new KuiTkAdapter(static_cast<KtkObjectBase*>(nullptr))), 3},
        {"plain object", Held(new SizedObject(1, 1)), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KuiFillCode(c.object), c.fill) << c.what;
}

TEST(KuiLayoutCodes, AlignmentFillAndUniformTables)
{
    // The index is the layout code and the entry is the toolkit's code for it. Code 5 lies past
    // the last distinct case and gives the same 4 as code 2.
    const int toolkit[] = {0, 2, 4, 1, 3, 4};
    for (int code = 0; code <= 5; ++code)
        EXPECT_EQ(KuiToolkitAlignment(code), toolkit[code]) << code;
    // Modes 1 and 2 share code 3, and mode 5 falls back to 0 as mode 0 does.
    const int fill[] = {0, 3, 3, 2, 1, 0};
    for (int mode = 0; mode <= 5; ++mode)
        EXPECT_EQ(KuiFillCodeOfMode(mode), fill[mode]) << mode;
    EXPECT_EQ(KuiUniformCode(2), 2);
    // A uniform code out of range becomes 3, the code under which a child keeps its natural size.
    EXPECT_EQ(KuiUniformCode(7), 3);
}

TEST_F(LayoutTest, AChildInsertedIntoTwoRealisationsGetsASlotInEach)
{
    auto* box = Held(new KuiGOBox(0, 2, 0));
    auto* first = new SizedObject(10, 10);
    box->Append(first);
    const int slotA = RealizeNew(box);
    const int slotB = RealizeNew(box);
    auto* second = new SizedObject(20, 10);
    box->Insert(second, 0);
    // Insert reserves a slot in the child for each live realisation of the box, but no widget is
    // made until Rebuild.
    EXPECT_EQ(second->SlotState(0), KuiSlotState::Reserved);
    EXPECT_EQ(second->SlotState(1), KuiSlotState::Reserved);
    box->Rebuild();   // realises the new child in both and puts it first in each panel
    for (int slot : {slotA, slotB}) {
        auto* panel = static_cast<KtkAlignPanel*>(box->GetWidget(slot));
        ASSERT_EQ(panel->ChildCount(), 2);
        // The box's slot number also serves for the child, because the child was new and its slots
        // were reserved in the same order as the box's.
        EXPECT_EQ(panel->ChildAt(0), second->GetWidget(slot));
    }
    // Unlike Insert, Remove takes effect in the live panels at once, with no Rebuild.
    box->Remove(0);   // out of both panels again
    EXPECT_EQ(static_cast<KtkAlignPanel*>(box->GetWidget(slotA))->ChildCount(), 1);
    EXPECT_EQ(static_cast<KtkAlignPanel*>(box->GetWidget(slotB))->ChildCount(), 1);
}

TEST_F(LayoutTest, ListsRefuseThemselvesAndMenuBars)
{
    auto* box = Held(new KuiGOBox(0, 0));
    box->Append(box);
    auto* bar = Held(new KuiMenuBar);
    box->Append(bar);
    EXPECT_EQ(box->Count(), 0);
    // Both refusals leave the list unchanged and write one message each, in the order of the
    // calls.
    EXPECT_EQ(TakeMessages(),
              "Error:: Cannot append object to itself\n"
              "Error: Cannot add MenuBar object to tilelist.\n       Use kui-window-set-menubar instead.\n");
}

TEST_F(LayoutTest, UniformWidthsSpareSpacersAndFollowEqualizeAll)
{
    auto* box = Held(new KuiGOBox(0, 0));
    box->Append(new SizedObject(40, 10));
    box->Append(new SizedObject(70, 12));
    box->Append(new KuiSpacer(5, 1));
    box->SetUniform(0);
    int width = 0, height = 0;
    // Width is the uniform direction, so the child of width 40 is given the widest natural width,
    // 70.
    box->GetChildSize(0, &width, &height);
    EXPECT_EQ(box->SizesValid(), 1);   // computed on demand
    EXPECT_EQ(width, 70);
    box->GetChildSize(2, &width, &height);
    EXPECT_EQ(width, 5);   // a spacer keeps its own size

    box->Append(new SizedObject(1, 30));   // added with its own code 3: natural size
    // Appending discards the computed sizes, and the next GetChildSize works them out again.
    EXPECT_EQ(box->SizesValid(), 0);
    box->GetChildSize(3, &width, &height);
    EXPECT_EQ(width, 1);
}

TEST_F(UiTest, WithEqualizeAllTheListsModeRulesEveryChild)
{
    // The style file must exist before the session starts, because the session reads the setting
    // from it. This is why the test uses the plain UI fixture and calls StartSession itself.
    WriteFile("ksys/kui.rsc", "Attribute KuiEqualizeAll string\nSetGui mswindows\nSetStyle Global\n"
                              "KuiEqualizeAll yes\n");
    StartSession();
    ASSERT_EQ(KuiEqualizeAll(), 1);
    auto* box = new KuiGOBox(1, 0);
    box->AddRef();
    box->Append(new SizedObject(40, 10));
    box->Append(new SizedObject(70, 12));
    box->SetUniform(1);
    EXPECT_EQ(box->UniformCode(0), 3);   // the children's own codes stay
    int width = 0, height = 0;
    box->GetChildSize(0, &width, &height);
    // The children still have code 3, so the common height 12, the larger of 10 and 12, comes from
    // the list's own mode. The width stays at the natural 40.
    EXPECT_EQ(height, 12);
    EXPECT_EQ(width, 40);
    box->Release();
}

TEST_F(LayoutTest, DockingFromAListWithoutNameIsNotAccepted)
{
    auto* site = Held(new KuiGOBox(0, 0));
    auto* anonymous = Held(new KuiGOBox(0, 0));
    site->AcceptDock(anonymous);
    EXPECT_EQ(site->AcceptedCount(), 0);
    auto* named = Held(new KuiGOBox(0, 0));
    // The name has to be given before AcceptDock, which does not count a list that has none.
    named->SetDockable(1, "tools");
    site->AcceptDock(named);
    const int slot = RealizeNew(site);
    const int namedSlot = RealizeNew(named);
    EXPECT_EQ(site->AcceptedCount(), 1);
    auto* namedPanel = static_cast<KtkPanelBase*>(named->GetWidget(namedSlot));
    // The acceptance was given before either list had a widget, so realising them has to carry it
    // over to the panels.
    EXPECT_EQ(static_cast<KtkPanelBase*>(site->GetWidget(slot))->AcceptsPanel(namedPanel), 1);
    // Here the panels are live already, and the refusal reaches them without a new realisation.
    site->RefuseDock(named);
    EXPECT_EQ(static_cast<KtkPanelBase*>(site->GetWidget(slot))->AcceptsPanel(namedPanel), 0);
}
