// The layout containers on the recording platform: GO boxes (natural size, cross alignment, separators,
// aligned sizes), margins, panes, tables (natural sizes, shares of extra room, cell insets, uniform marks
// and cell formats in the panels) and one-ofs (wrapping selection, combined fill, the named one-of's tabs
// and page inset).
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_table.h"
#include "ui/kui_cell_attrib.h"
#include "ui/kui_go_box.h"
#include "ui/kui_margin.h"
#include "ui/kui_one_of.h"
#include "ui/kui_pane.h"
#include "ui/kui_spacer.h"
#include "ui/kui_tab_control.h"
#include "ui/kui_table.h"
#include "ui/tests/kui_layout_fixture.h"

#include <gtest/gtest.h>

#include <numeric>

using ContainersTest = LayoutTest;

// ---- GO boxes, margins, panes ----

TEST_F(ContainersTest, AGOBoxCountsItsMarginsTwice)
{
    auto* box = Held(new KuiGOBox(0, 0));
    box->SetHorizontalMargin(3)->SetVerticalMargin(2);
    KuiSizeRequest size;
    box->GetNaturalSize(&size);
    // There are two sides, and each counts its margin twice: 2 * 2 * 3 = 12 across and 2 * 2 * 2 =
    // 8 down.
    EXPECT_EQ(size.width, 12);
    EXPECT_EQ(size.height, 8);
    EXPECT_EQ(size.horizontalWeight + size.verticalWeight, 0);   // no extra room along the box
}

TEST_F(ContainersTest, ChildrenAreAlignedAcrossTheBoxAndSeparatorsFillIt)
{
    // The area is 40 high and the child 30, which leaves 10 across the box. Alignment 4 puts all
    // of it above the child, 2 puts half of it there, and 1 puts none.
    const struct {
        int alignment, top;
    } cases[] = {{4, 10}, {2, 5}, {1, 0}};
    for (const auto& c : cases) {
        auto* box = Held(new KuiGOBox(0, c.alignment, 0));
        auto* child = new SizedObject(20, 30);
        auto* separator = new KuiSeparator;
        box->Append(child);
        box->Append(separator);
        const int slot = box->NewSlot();
        // A KuiBox lists top, left, bottom, right, so this area is 40 high and 100 wide.
        const KuiBox area{0, 0, 40, 100};
        box->SetGeometry(&area, slot);
        // The child hands out its own slot numbers, so the slot is taken from the only box it has
        // recorded.
        const int childSlot = child->boxes.begin()->first;
        EXPECT_EQ(child->boxes[childSlot], (KuiBox{c.top, 0, c.top + 30, 20})) << c.alignment;
        int width = 0, height = 0;
        box->GetChildSize(1, &width, &height);
        EXPECT_EQ(height, 3);   // its own size: the row's height comes from its vertical weight
    }
}

TEST_F(ContainersTest, AligningWithAnotherBoxOfModeTwoTakesItsFill)
{
    auto* box = Held(new KuiGOBox(1, 0));
    auto* other = Held(new KuiGOBox(1, 4));
    other->Append(new SizedObject(50, 9));
    box->Append(new SizedObject(10, 9));
    // Aligning a box with itself is refused with a message and leaves the test free to align it
    // properly afterwards.
    box->AlignWith(box, 0);
    EXPECT_EQ(TakeMessages(), "Error: Cannot align object against itself\n");
    box->AlignWith(other, 2);
    EXPECT_EQ(box->FillMode(), 4);
    int width = 0, height = 0;
    box->GetChildSize(0, &width, &height);
    // The width comes from the other box's child of 50, since the box's own child is only 10 wide.
    EXPECT_EQ(width, 50);
}

TEST_F(ContainersTest, AFramedMarginWithTitle)
{
    auto* label = new SizedObject(10, 10);
    auto* margin = Held(new KuiMargin(label, 4, 5, "Margins"));
    const int slot = RealizeNew(margin);
    auto* panel = static_cast<KtkPanel*>(margin->GetWidget(slot));
    EXPECT_EQ(panel->GetBorderStyle(), 4);
    EXPECT_STREQ(panel->GetTitle(), "Margins");
    EXPECT_EQ(panel->GetMargin(), 6);   // the margin 5 with the frame's own room
    EXPECT_EQ(panel->ChildCount(), 1);

    // The margin refuses itself as its child. Only this call leaves a message, and the replacement
    // on the next line is silent.
    margin->SetChild(margin);
    margin->SetChild(new SizedObject(1, 1));   // the old child leaves the panel
    EXPECT_EQ(TakeMessages(), "Error:: Cannot new object of itself\n");
    // The count falls from 1 to 0: the old child is taken out, and SetChild adds nothing to the
    // panel for the new one.
    EXPECT_EQ(panel->ChildCount(), 0);
}

TEST_F(ContainersTest, PanesRefuseLayoutHelpers)
{
    auto* pane = Held(new KuiPane(1));
    pane->Append(Held(new KuiSeparator));
    pane->Append(Held(new KuiSpacer(3, 0)));
    pane->Append(Held(new KuiOneOf(0, 1)));
    pane->Append(Held(new KuiGOBox(0, 0)));
    pane->Append(new SizedObject(5, 5));
    // Five objects were offered and only the last was taken. The messages keep the order of the
    // calls, one for each refusal.
    EXPECT_EQ(pane->Count(), 1);
    EXPECT_EQ(TakeMessages(), "Error: Cannot add Separator object to pane.\n"
                              "Error: Cannot add Spacer object to pane.\n"
                              "Error: Cannot add OneOf object to pane.\n"
                              "Error: Cannot add GOBox object to pane.\n");
}

// ---- tables ----

TEST_F(ContainersTest, AnEmptyTableIsOnePixelSquarePlusItsMargins)
{
    auto* table = Held(new KuiTable(1));
    table->SetHorizontalMargin(2)->SetVerticalMargin(4);
    KuiSizeRequest size;
    table->GetNaturalSize(&size);
    // One pixel plus the margin on both sides: 1 + 2 * 2 = 5 across and 1 + 2 * 4 = 9 down. Unlike
    // the GO box, a table counts its margin once for each side.
    EXPECT_EQ(size.width, 5);
    EXPECT_EQ(size.height, 9);
}

TEST_F(ContainersTest, ExtraRoomIsSharedEquallyAmongRows)
{
    // The extra room is 30 pixels. Three rows get 10 each, while four get 30 / 4 = 7 each and the
    // remaining 2 are given to no row.
    for (const auto& [rows, share] : {std::pair{3, 10}, std::pair{4, 7}}) {
        auto* table = Held(new KuiTable(0));
        table->AddColumns(1);
        table->AddRows(rows);
        for (int r = 0; r < rows; ++r)
            table->SetCell(r, 0, new SizedObject(10, 20));
        KuiSizeRequest size;
        table->GetNaturalSize(&size);
        const int slot = table->NewSlot();
        // Only the height exceeds the natural size, so the columns have nothing to share.
        const KuiBox box{0, 0, size.height + 30, size.width};
        table->SetGeometry(&box, slot);
        EXPECT_EQ(table->RowHeights(), std::vector<int>(static_cast<std::size_t>(rows), 20 + share)) << rows;
        table->SetGeometry(&box, slot);   // a second layout starts from the natural heights again
        EXPECT_EQ(table->RowHeights()[0], 20 + share);
    }
}

TEST_F(ContainersTest, ACellIsInsetOnlyWithSpacingOfTwoOrMore)
{
    // With spacing 1 the object stays in the corner of its cell. With spacing 3 it moves 2 pixels
    // in, both from the left and from the top.
    for (const auto& [spacing, left] : {std::pair{1, 0}, std::pair{3, 2}}) {
        auto* table = Held(new KuiTable(1));
        table->AddRows(1);
        table->AddColumns(1);
        table->SetDefaultCellAttrib(new KuiCellAttrib(0, spacing, 0, 1));
        auto* object = new SizedObject(10, 10);
        table->SetCell(0, 0, object);
        const int slot = table->NewSlot();
        KuiSizeRequest size;
        table->GetNaturalSize(&size);
        // The cast to a const reference allows the address of the temporary to be taken. The box
        // lives until the end of this statement, long enough for the call.
        table->SetGeometry(&(const KuiBox&)KuiBox{0, 0, size.height, size.width}, slot);
        const KuiBox placed = object->boxes.begin()->second;
        EXPECT_EQ(placed.left, left) << spacing;
        EXPECT_EQ(placed.top, left) << spacing;
    }
}

TEST_F(ContainersTest, UniformMarksAndCellFormatsReachThePanels)
{
    auto* table = Held(new KuiTable(1));
    table->AddColumns(4);
    table->AddRows(4);
    const int slot = RealizeNew(table);
    auto* panel = static_cast<KtkTablePanel*>(table->GetWidget(slot));
    // Both numbers are row indices and the last is included, so of the four rows 2 and 3 are
    // marked.
    table->SetRowsUniform(2, 3);
    for (int r = 0; r < 4; ++r) {
        // The panel takes column before row, while CellAttrib takes row before column, so the same
        // cell is written with its indices exchanged.
        EXPECT_EQ(panel->GetCell(0, r)->fill, r >= 2 ? KtkFillHeight : KtkFillNone) << r;
        EXPECT_EQ(table->CellAttrib(r, 0)->Uniform(), r >= 2 ? 1 : 3) << r;
    }
    auto* attrib = new KuiCellAttrib(0);
    // Here the columns come first: 1 to 2, with 0 for both row bounds. The check reads row 3, so
    // these bounds reach beyond row 0. Columns 0 and 3 keep the uniform height set above.
    table->SetCellAttrib(1, 0, 2, 0, attrib);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(panel->GetCell(c, 3)->fill, c == 1 || c == 2 ? KtkFillWidth : KtkFillHeight) << c;

    // Regression: a range reached the panel as a first cell and a last one where the panel takes counts,
    // so one cell at column 1 formatted columns 1 and 2.
    table->SetCellAttrib(1, 1, 1, 1, new KuiCellAttrib(3, 4));
    EXPECT_EQ(panel->GetCell(1, 1)->horizontalAlignment, 1);
    EXPECT_EQ(panel->GetCell(1, 1)->verticalAlignment, 3);
    // The neighbours to the right and below must keep their alignment of 4, which shows that the
    // range covered a single cell.
    EXPECT_EQ(panel->GetCell(2, 1)->horizontalAlignment, 4);
    EXPECT_EQ(panel->GetCell(1, 2)->verticalAlignment, 4);
}

TEST_F(ContainersTest, CellsReachEveryRealisationAndLeaveIt)
{
    auto* table = Held(new KuiTable(1));
    table->AddColumns(2);
    table->AddRows(1);
    const int a = RealizeNew(table);
    const int b = RealizeNew(table);
    auto* object = new SizedObject(4, 4);
    // The test keeps its own reference, because the object is replaced in the table below and its
    // slots are still asked about after that.
    object->AddRef();
    table->SetCell(0, 1, object);
    // The cell was set as row 0, column 1, and the panel is asked for column 1, row 0.
    for (int slot : {a, b})
        EXPECT_NE(static_cast<KtkTablePanel*>(table->GetWidget(slot))->GetCellChild(1, 0), nullptr);
    table->SetCell(0, 1, new SizedObject(5, 5));   // the first object leaves both realisations
    // The object had one slot for each of the table's two realisations, and both must be given
    // back.
    EXPECT_EQ(object->SlotState(0), KuiSlotState::Free);
    EXPECT_EQ(object->SlotState(1), KuiSlotState::Free);
    // Asks for five columns where there are two. The count is cut to what exists, in the table and
    // in its panel.
    table->DeleteColumns(0, 5);
    EXPECT_EQ(table->ColumnCount(), 0);
    EXPECT_EQ(static_cast<KtkTablePanel*>(table->GetWidget(a))->GetColumnCount(), 0);
    object->Release();
}

// ---- one-ofs ----

TEST_F(ContainersTest, SelectionWrapsAroundAndNeedsChildren)
{
    auto* empty = Held(new KuiOneOf(0, 1));
    // With no children there is nothing to select, so any index is ignored and the current one
    // stays 0.
    empty->Select(4);
    EXPECT_EQ(empty->Current(), 0);

    auto* oneOf = Held(new KuiOneOf(0, 1));
    for (int i = 0; i < 3; ++i)
        oneOf->Append(new SizedObject(10 + i, 10));
    const int slot = RealizeNew(oneOf);
    // Steps back from page 0 and wraps to the last of the three, 2. The step forward below wraps
    // from 2 to 0.
    oneOf->SelectRelative(-1);
    EXPECT_EQ(oneOf->Current(), 2);
    EXPECT_EQ(oneOf->Selected(), 2);   // the shown page of the panel
    oneOf->SelectRelative(1);
    EXPECT_EQ(oneOf->Selected(), 0);
    auto* panel = static_cast<KtkOneOfPanel*>(oneOf->GetWidget(slot));
    // The panel's own page is checked as well, so the one-of and its widget cannot drift apart
    // unnoticed.
    EXPECT_EQ(panel->IndexOf(panel->GetCurrentPage()), 0);
}

TEST_F(ContainersTest, TheFillModeCombinesTheChildrensFillCodes)
{
    auto* mixed = Held(new KuiOneOf(0, 1));
    mixed->Append(new KuiSpacer(3, 4));   // fill code 1
    mixed->Append(new KuiSpacer(3, 3));   // fill code 2
    RealizeNew(mixed);
    // Children with different fill codes give 0. The single child with code 3 below gives 1, so
    // the result is not simply the child's code.
    EXPECT_EQ(mixed->FillMode(), 0);
    auto* fixed = Held(new KuiOneOf(0, 1));
    fixed->Append(new KuiSpacer(3, 1));   // fill code 3
    RealizeNew(fixed);
    EXPECT_EQ(fixed->FillMode(), 1);
}

TEST_F(ContainersTest, ANamedOneOfAddsTheTabsAndThePageInset)
{
    auto* named = Held(new KuiNamedOneOf(0, 1));
    named->AppendNamed(new SizedObject(200, 100), "big");
    named->AppendNamed(new SizedObject(20, 10), "small");
    KuiSizeRequest size;
    named->GetNaturalSize(&size);
    // The largest child sets the size, and tabs and inset add 20 each way: 200 + 20 and 100 + 20.
    // The small child has no influence.
    EXPECT_EQ(size.width, 220);
    EXPECT_EQ(size.height, 120);
    EXPECT_STREQ(named->ChildName(1), "small");

    const int slot = RealizeNew(named);
    auto* tagBox = static_cast<KtkTagBox*>(named->GetWidget(slot));
    // Renaming after realisation must also reach the tab of the existing widget, which is read
    // back from the tag box.
    named->RenameChild(1, "tiny");
    KString text;
    int value = 0;
    tagBox->GetPageTab(1, text, value);
    EXPECT_STREQ(text.Text(), "tiny");

    // The tab goes together with its page, and the second child moves up to index 0 with its new
    // name.
    named->Remove(0);
    EXPECT_EQ(named->TabControl()->TabCount(), 1);
    EXPECT_STREQ(named->ChildName(0), "tiny");
}

TEST_F(ContainersTest, SyncingTheSelectedTabSelectsOnlyAnotherPage)
{
    // Counts the calls and passes them on, so the selection still changes and Current can be
    // checked at the end.
    struct Counting : KuiNamedOneOf {
        using KuiNamedOneOf::KuiNamedOneOf;
        void Select(int index) override
        {
            ++selects;
            KuiNamedOneOf::Select(index);
        }
        int selects = 0;
    };
    auto* named = Held(new Counting(0, 1));
    named->AppendNamed(new SizedObject(5, 5), "a");
    named->AppendNamed(new SizedObject(5, 5), "b");
    // Page 0 is current already, so syncing must not select it again.
    named->TabControl()->SetSelected(0);
    named->TabControl()->GetAction()->Run();   // the tab control's action syncs the one-of
    EXPECT_EQ(named->selects, 0);
    named->TabControl()->SetSelected(1);
    named->TabControl()->GetAction()->Run();
    // Tab 1 differs from the current page, so exactly one selection follows.
    EXPECT_EQ(named->selects, 1);
    EXPECT_EQ(named->Current(), 1);
}
