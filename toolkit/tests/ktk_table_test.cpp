// The table panel: grid operations, cell children, fills and alignments, preferred size, layout and
// scrolling by whole columns and rows.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_table.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Builds a table panel, puts widgets of fixed size into its cells and compares boxes, column
// widths and counts with figures worked out by hand. Columns and rows must exist before children,
// fills or alignments can be given to their cells. Boxes are checked after Resize and then Layout,
// since Layout is what places the children. Grid calls that are refused return 0, and the tests
// check that the grid is then unchanged.
class KtkTableTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        table = KtkCreateTablePanel(nullptr);
    }
    void TearDown() override
    {
        // The panel goes first, while what the base fixture set up still exists.
        delete table;
        ToolkitTest::TearDown();
    }
    KgeoPoint Preferred()
    {
        KgeoPoint size{0, 0};
        table->AdjustSize(size);
        return size;
    }
    KtkTablePanel* table = nullptr;
};

TEST_F(KtkTableTest, PreferredSizeAndStretchedColumns)
{
    table->SetMargin(2);
    ASSERT_EQ(table->AppendColumns(2), 1);
    ASSERT_EQ(table->AppendRows(1), 1);
    table->SetCellInset(1);
    auto* a = new FixedWidget(30, 20);
    auto* b = new FixedWidget(40, 10);
    table->PutChild(a, 0, 0);
    table->PutChild(b, 1, 0);
    // Width: margins 2 + 2, then 30 and 40 with an inset of 1 on each side, 4 + 32 + 42 = 78.
    // Height: 4 + 20 + 2 = 26, from the taller child.
    EXPECT_EQ(Preferred(), (KgeoPoint{78, 26}));
    table->SetFillAll(KtkFillWidth);
    table->Resize({98, 26});
    table->Layout();
    // Each column gets 10 extra pixels: 2..44 and 44..96; a width fill spans the column's own width.
    EXPECT_EQ(*a->GetGeometryBox(), KgeoBox(3, 3, 32, 23));
    // Column 1 starts at 44, and the inset moves the child to 45. It ends at 84, which is 40
    // pixels counting both ends.
    EXPECT_EQ(b->GetGeometryBox()->x1, 45);
    EXPECT_EQ(b->GetGeometryBox()->x2, 84);
}

TEST_F(KtkTableTest, ScrollingPlacesFromTheFirstColumn)
{
    table->AppendColumns(4);
    table->AppendRows(1);
    std::vector<FixedWidget*> cells;
    for (int c = 0; c < 4; ++c) {
        cells.push_back(new FixedWidget(10, 10));
        table->PutChild(cells.back(), c, 0);
    }
    table->SetScrollable(1, 1);
    table->SetVisibleColumns(2);
    table->SetFirstColumn(1);
    table->SetAlignmentAll(0, 2, 0);
    // Two visible columns of 10 need 20 pixels, so 5 are left over. Shared among all four columns,
    // that is 1 each.
    table->Resize({25, 10});
    // Drops the calls made while setting up, so the scroll bar entries below come from Layout.
    platform.log.Clear();
    table->Layout();
    EXPECT_EQ(cells[1]->GetGeometryBox()->x1, 0);     // column 1 starts at the margin
    EXPECT_EQ(cells[2]->GetGeometryBox()->x1, 11);     // one extra pixel per column (5 over 4 columns)
    EXPECT_TRUE(platform.log.Has("table.ShowScrollBar 1 1"));
    EXPECT_TRUE(platform.log.Has("table.SetScrollInfo 1 3 2 1"));
}

TEST_F(KtkTableTest, DeletingColumnsPullsTheScrollPositionBack)
{
    table->AppendColumns(5);
    table->AppendRows(1);
    table->SetVisibleColumns(3);
    table->SetFirstColumn(2);
    auto* last = new FixedWidget(1, 1);
    table->PutChild(last, 4, 0);
    EXPECT_EQ(table->DeleteColumns(3, 2), 1);
    // Three columns remain and three are visible, so the first column can be no further than 3 - 3
    // = 0.
    EXPECT_EQ(table->GetFirstColumn(), 0);
    EXPECT_EQ(table->ChildCount(), 0);      // the child of a deleted cell is deleted
    // Columns 2 and 3 are asked for, but 2 is the last. The call is refused as a whole instead of
    // deleting the one that exists.
    EXPECT_EQ(table->DeleteColumns(2, 2), 0);     // past the end: nothing
    EXPECT_EQ(table->GetColumnCount(), 3);
    EXPECT_EQ(table->InsertColumns(1, 0), 0);
    EXPECT_EQ(table->InsertRows(-1, 1), 0);
}

TEST_F(KtkTableTest, BlocksOfCellsIncludeOrExcludeTheirEnds)
{
    table->AppendColumns(5);
    table->AppendRows(2);
    table->SetAlignmentBlock(0, 2, 0, 1, 0, 0, 0);     // counts 0 and 0: exactly one cell
    int changed = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 2; ++r)
            changed += table->GetCell(c, r)->horizontalAlignment == 0;
    // Cells start with a different horizontal alignment; otherwise the untouched ones would be
    // counted too.
    EXPECT_EQ(changed, 1);
    table->SetFillBlock(1, 4, 0, 2);
    int filled = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 2; ++r)
            filled += table->GetCell(c, r)->fill == KtkFillBoth;
    // Here a count means that many cells: 4 columns by 2 rows make 8. The alignment block above
    // includes its end cell instead.
    EXPECT_EQ(filled, 8);
    EXPECT_EQ(table->SetCellInset(4), 4);
    // The inset can grow but not shrink: 2 leaves it at 4, and so does the 1 passed with the
    // alignment below.
    EXPECT_EQ(table->SetCellInset(2), 4);
    table->SetAlignmentAll(4, 4, 1);
    EXPECT_EQ(table->GetCellInset(), 4);
    EXPECT_EQ(table->GetCell(5, 0), nullptr);
    EXPECT_EQ(table->GetColumnWidth(-1), 0);
}

TEST_F(KtkTableTest, CountsThatRunPastTheLargestIntegerStopAtTheGrid)
{
    table->AppendColumns(3);
    table->AppendRows(2);
    const int huge = std::numeric_limits<int>::max();
    // 1 plus the largest int would overflow. Deleting refuses a range that runs past the grid,
    // while the fills and alignments below are cut off at its edge.
    EXPECT_EQ(table->DeleteColumns(1, huge), 0);
    EXPECT_EQ(table->DeleteRows(1, huge), 0);
    EXPECT_EQ(table->GetCell(2, 1) != nullptr, true);
    table->SetFillColumns(1, huge);
    table->SetFillRows(huge, huge);
    table->SetFillBlock(huge, huge, huge, huge);
    table->SetAlignmentBlock(4, 4, 0, 2, 1, huge, huge);
    int filled = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            filled += table->GetCell(c, r)->fill == KtkFillWidth;
    // Columns 1 and 2 in both rows make 4 cells. The calls that start at the huge index lie
    // outside the grid and change nothing.
    EXPECT_EQ(filled, 4);
    EXPECT_EQ(table->GetCell(2, 1)->horizontalAlignment, 4);
    // The block began at column 2, row 1, so the cell to its left keeps the alignment it shares
    // with the first cell.
    EXPECT_EQ(table->GetCell(1, 1)->horizontalAlignment, table->GetCell(0, 0)->horizontalAlignment);
}

TEST_F(KtkTableTest, ReplacingAndRemovingCellChildren)
{
    table->AppendColumns(2);
    table->AppendRows(2);
    auto* old = new FixedWidget(50, 5);
    table->PutChild(old, 0, 0);
    EXPECT_EQ(table->GetColumnWidth(0), 50);
    auto* replacement = new FixedWidget(10, 5);
    table->PutChild(replacement, 0, 0);       // the old child is deleted
    EXPECT_EQ(table->ChildCount(), 1);
    EXPECT_EQ(table->GetCellChild(0, 0), replacement);
    EXPECT_EQ(table->GetColumnWidth(0), 10);   // recomputed when the old child went
    // Remove takes the widget out without deleting it, which is why it can be added again below.
    EXPECT_EQ(table->Remove(replacement), 1);
    EXPECT_EQ(table->GetColumnWidth(0), 0);    // recomputed from what is left
    EXPECT_EQ(table->DetachCellChild(0, 0), 1);   // an empty cell
    // Column 7 does not exist, so the answer is 0, unlike the empty but valid cell above.
    EXPECT_EQ(table->DeleteCellChild(7, 0), 0);
    table->Add(replacement);                   // into the last cell
    EXPECT_EQ(table->GetCellChild(1, 1), replacement);
    EXPECT_EQ(table->RemoveDescendant(replacement), 1);
    EXPECT_EQ(table->ChildCount(), 0);
}

}  // namespace
