// The grid model: cell kinds and attribute records, selection and current-cell rules, writing edits into the
// selection, posted texts, and the structure and view operations with their filters and attachments.
#include "toolkit/grid/tests/grid_fixture.h"
#include "toolkit/ktk_text.h"

namespace {

// Drives a grid through its public calls and checks stored cells, return codes and callback
// traces. A test builds its grid with MakeGrid, or with ShownGrid where scroll bars or the message
// queue matter. Sizes and cell addresses give the column before the row, and header cells have
// negative indices. Refused calls are told apart by a result of 0 or by state that stays as it
// was, so the steps of a test build on each other and their order matters.
class ModelTest : public GridTest {};

TEST_F(ModelTest, CellTypesSetAlignmentButtonsAndInputKinds)
{
    KtkGrid* grid = MakeGrid(2, 2, 0, 0);
    KtkGridCellSet& cells = *grid->CellSet();
    const KtkGridCell& cell = *cells.GetCell(0, 0);
    // Choosing the number type also sets right alignment and real-number input; going back to text
    // resets only the alignment.
    grid->SetCellType(KtkGridNumber, 0, 0);
    EXPECT_EQ(cell.alignment, KtkGridAlignRight);
    EXPECT_EQ(cell.inputKind, KtkGridRealNumber);
    grid->SetCellType(KtkGridText, 0, 0);
    EXPECT_EQ(cell.alignment, KtkGridAlignLeft);
    EXPECT_EQ(cell.inputKind, KtkGridRealNumber);   // kept
    // The bitmap is set first so that the check below can prove it is back at -1 once the cell has
    // become a check cell.
    grid->SetCellBitmap(3, 0, 0);
    grid->SetCellType(KtkGridList, 0, 0);
    EXPECT_TRUE(cell.flags & KtkGridHasButton);
    grid->SetCellType(KtkGridCheck, 0, 0);
    EXPECT_FALSE(cell.flags & KtkGridHasButton);
    EXPECT_EQ(cell.bitmap, -1);
    // Here the input kind does the work: a text cell taking whole numbers gets a button and right
    // alignment without a change of type.
    grid->SetCellType(KtkGridText, 1, 0);
    grid->SetCellInputKind(KtkGridWholeNumber, 1, 0);
    EXPECT_TRUE(cells.GetCell(1, 0)->flags & KtkGridHasButton);
    EXPECT_EQ(cells.GetCell(1, 0)->alignment, KtkGridAlignRight);
    EXPECT_EQ(grid->SetCellText("x", 2, 0), 0);   // outside the model
    EXPECT_EQ(grid->SetCellText("corner", -1, -1), 0);
}

TEST_F(ModelTest, HeaderCellsAreWrittenByNegativeIndices)
{
    KtkGrid* grid = MakeGrid(2, 2, 1, 1);
    grid->SetCellText("corner", -1, -1);
    grid->SetCellText("first", 0, -1);
    EXPECT_STREQ(grid->CellSet()->GetTextAt(-1, -1), "corner");
    EXPECT_STREQ(grid->CellSet()->GetTextAt(0, -1), "first");
}

TEST_F(ModelTest, AttributeRecordsRoundTripAndOptionCellsGiveTheirChoices)
{
    KtkGrid* grid = MakeGrid(3, 3, 0, 0);
    KtkGridCellAttr set;
    // The mask names the fields of the record that count; the second record below sets bold alone,
    // so only bold is applied.
    set.mask = KtkGridAttrType | KtkGridAttrChoices | KtkGridAttrChecked | KtkGridAttrBold | KtkGridAttrSelectable;
    set.type = KtkGridOption;
    set.firstChoice.Assign("a");
    set.secondChoice.Assign("b");
    set.checked = 1;
    set.bold = 1;
    set.selectable = 0;
    EXPECT_EQ(grid->ApplyCellAttributes(set, 1, 1), 1);
    KtkGridCellAttr got;
    EXPECT_EQ(grid->GetCellAttributes(got, 1, 1), 1);
    // No text was ever put into this cell, so the record reports null and not an empty string.
    EXPECT_EQ(got.text, nullptr);
    EXPECT_STREQ(got.firstChoice.Text(), "a");
    EXPECT_STREQ(got.secondChoice.Text(), "b");
    EXPECT_EQ(Args({got.type, got.checked, got.bold, got.selectable}), "5 1 1 0");
    // Column 3 is outside a grid of three columns. The failed read also resets the record, so the
    // type goes from 5 back to 0.
    EXPECT_EQ(grid->GetCellAttributes(got, 3, 0), 0);
    EXPECT_EQ(got.type, 0);
    // A range with no cell in both columns means all columns; rows 0..1.
    KtkGridCellAttr bold;
    bold.mask = KtkGridAttrBold;
    bold.bold = 1;
    EXPECT_EQ(grid->ApplyAttributesToRange(bold, KtkGridNoCell, 0, KtkGridNoCell, 1), 1);
    EXPECT_TRUE(grid->CellSet()->GetCell(2, 1)->flags & KtkGridBold);
    EXPECT_FALSE(grid->CellSet()->GetCell(2, 2)->flags & KtkGridBold);
    // Columns 0 to 3 reach one past the last column, 2, and the call reports 0.
    EXPECT_EQ(grid->ApplyAttributesToRange(bold, 0, 0, 3, 0), 0);
}

TEST_F(ModelTest, SelectionAndCurrentCellRespectTheHeaderLimits)
{
    KtkGrid* grid = MakeGrid(3, 4, 2, 1);
    grid->SelectCell(1, -1, 3);
    EXPECT_FALSE(grid->IsCellSelected(-1, 3));
    // Lowering the column limit to -1 opens the nearest row header column to selection; column -2
    // stays out of reach.
    grid->CellSet()->SetHeaderLimits(-1, 0);
    grid->SelectCell(1, -1, 3);
    EXPECT_TRUE(grid->IsCellSelected(-1, 3));
    struct Moves {
        std::vector<std::string> calls;
    } moves;
    // Records each accepted move as new column, new row, old column, old row.
    grid->SetExtraCallback(
        [](int nc, int nr, int oc, int orow, KtkGrid*, void* data) {
            static_cast<Moves*>(data)->calls.push_back(Args({nc, nr, oc, orow}));
        },
        &moves);
    KtkWidgetBase* cover = KtkCreateTextField("", 5, 0, 0, 1, 1);
    EXPECT_EQ(grid->AttachWidgetToCell(cover, 2, 2), 1);
    // This move is refused because the attached widget covers the cell. With the next one refused
    // too, the only recorded move still starts from 0 0, the current cell of a fresh grid.
    grid->SetCurrentCell(2, 2, 1, 0);
    grid->SetCurrentCell(-2, 1, 1, 0);   // left of the limit
    grid->SetCurrentCell(1, 2, 1, 0);
    EXPECT_EQ(moves.calls, std::vector<std::string>{"1 2 0 0"});
}

TEST_F(ModelTest, EditsGoToTheMatchingSelectedCellsOfTheColumn)
{
    KtkGrid* grid = MakeGrid(3, 4, 0, 0);
    grid->SetCellType(KtkGridNumber, 2, 3);
    // Selects rows 0, 1 and 3 of column 2, row 3 being a number cell, and then one cell of column
    // 1. The edit must pass over the last two.
    for (int r : {0, 1, 3})
        grid->SelectCell(1, 2, r);
    grid->SelectCell(1, 1, 0);
    std::vector<int> codes;
    grid->SetNotifyCallback(
        [](int code, KtkGrid*, void* data) {
            // Code 5 is left out so that the list holds just the codes compared below.
            if (code != 5)
                static_cast<std::vector<int>*>(data)->push_back(code);
        },
        &codes);
    grid->SetSelectedCells("new", KtkGridText, KtkGridAnyText, 2);
    EXPECT_STREQ(grid->CellText(2, 0), "new");
    EXPECT_STREQ(grid->CellText(2, 1), "new");
    EXPECT_EQ(grid->CellText(2, 3), nullptr);   // a number cell
    EXPECT_EQ(grid->CellText(1, 0), nullptr);   // another column
    // The two codes come once for the whole edit, although two cells were written.
    EXPECT_EQ(codes, (std::vector<int>{0, 1}));
}

TEST_F(ModelTest, CheckedStateAndReplaceWorkOnTheSelection)
{
    KtkGrid* grid = MakeGrid(2, 3, 0, 0);
    // Column 0 gets the texts b, a, b and column 1 three check cells, all of them selected.
    for (int r = 0; r < 3; ++r) {
        grid->SetCellType(KtkGridCheck, 1, r);
        grid->SetCellText(r == 1 ? "a" : "b", 0, r);
        grid->SelectCell(1, 1, r);
        grid->SelectCell(1, 0, r);
    }
    int changes = 0;
    grid->SetValueChangedCallback([](int, int, int, KtkWidgetBase*, KtkGrid*, void* d) { ++*static_cast<int*>(d); },
                                  &changes);
    grid->SetCheckedInColumn(1, KtkGridCheck, 1);
    EXPECT_TRUE(grid->IsCellChecked(1, 0) && grid->IsCellChecked(1, 2));
    // One call for each of the three check cells. It is checked before the replacement, whose own
    // changes would otherwise mix in.
    EXPECT_EQ(changes, 3);
    grid->ReplaceInSelection("b", "c");
    EXPECT_STREQ(grid->CellText(0, 0), "c");
    EXPECT_STREQ(grid->CellText(0, 1), "a");
}

TEST_F(ModelTest, PostedTextsArriveFromTheMessageLoopOnly)
{
    KtkGrid* grid = ShownGrid(2, 2, 0, 0);
    EXPECT_EQ(grid->PostCellText("later", 1, 1, 0), 1);
    EXPECT_EQ(grid->CellText(1, 1), nullptr);
    // Runs the queued call by hand, standing in for the message loop; until then the cell has no
    // text.
    Peer(grid)->RunPosted();
    EXPECT_STREQ(grid->CellText(1, 1), "later");
    KtkGrid* hidden = MakeGrid(1, 1, 0, 0);
    EXPECT_EQ(hidden->PostCellText("dropped", 0, 0, 0), 0);
}

TEST_F(ModelTest, DestroyingTheWidgetTellsTheNotifyCallback)
{
    // Made directly and not through MakeGrid, since the test deletes the widget itself.
    KtkGrid* grid = KtkCreateGrid(100, 100, 1, 1, 0, 0, 0);
    int code = -1;
    grid->SetNotifyCallback([](int c, KtkGrid*, void* data) { *static_cast<int*>(data) = c; }, &code);
    grid->Widget()->DeleteSelf();
    // The callback overwrites the code each time, so this also demands that the destroyed code is
    // the last one sent.
    EXPECT_EQ(code, KtkGridNotifyDestroyed);
}

TEST_F(ModelTest, ResizingFromNoRowsKeepsNoCurrentCell)
{
    KtkGrid* grid = MakeGrid(4, 0, 2, 1);
    // A -1 leaves that dimension as it is, so only the data rows grow, from 0 to 5. Gaining rows
    // does not by itself choose a current cell.
    grid->Resize(-1, 5, -1, -1);
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(grid->VisibleRowCount(), 5);
    int c, r;
    grid->GetCurrentCell(c, r);
    EXPECT_EQ(c, KtkGridNoCell);
    grid->SetCurrentCell(1, 1, 0, 0);
    grid->Resize(-1, 1, -1, -1);   // the current row goes: clamped to the last row
    grid->GetCurrentCell(c, r);
    EXPECT_EQ(Args({c, r}), "1 0");
}

TEST_F(ModelTest, FiltersNarrowTheRowsAndResetViewBringsThemBack)
{
    KtkGrid* grid = MakeGrid(1, 6, 1, 1);
    const char* names[] = {"N1", "N10", "M1", "N2", "N11", "X"};
    for (int r = 0; r < 6; ++r)
        grid->SetCellText(names[r], -1, r);
    grid->SetCellText("Net", -1, -1);
    grid->FilterRows("N1*", -1, 1);
    EXPECT_EQ(grid->VisibleRowCount(), 6);   // a row header column is not filtered by
    grid->CellSet()->SetHeaderLimits(-1, 0);
    grid->FilterRows("N1*", -1, 1);
    // N1, N10 and N11 match.
    EXPECT_EQ(grid->VisibleRowCount(), 3);
    // The corner text Net does not match the pattern, yet the header row stays in view.
    EXPECT_EQ(grid->VisibleHeaderRowCount(), 1);
    // With a last argument of 0 the pattern narrows the rows still in view: N1 and N11 remain,
    // while M1 also ends in 1 but was dropped before.
    grid->FilterRows("*1", -1, 0);
    EXPECT_EQ(grid->VisibleRowCount(), 2);
    EXPECT_EQ(Args({grid->RowAtPosition(0), grid->RowAtPosition(1)}), "0 4");
    // Moving a row to position -1 takes it out of the view, so it has no position and position 1
    // is empty.
    grid->MoveRow(4, -1);
    EXPECT_EQ(grid->FindRowPosition(4), KtkGridNoCell);
    EXPECT_EQ(grid->RowAtPosition(1), KtkGridNoCell);
    grid->ResetView();
    EXPECT_EQ(grid->VisibleRowCount(), 6);
    EXPECT_EQ(grid->RowAtPosition(5), 5);
}

TEST_F(ModelTest, InsertingAndDeletingLinesKeepsTheAnchorWhereItStillMeansSomething)
{
    KtkGrid* grid = MakeGrid(6, 5, 0, 0);
    // A position of -1 appends, and the result is the index of the new row: 5 after rows 0 to 4.
    EXPECT_EQ(grid->InsertRows(-1, 1), 5);
    EXPECT_EQ(grid->RowAtPosition(5), 5);
    struct Case {
        int anchorColumn;
        bool cleared;
    } cases[] = {{2, true}, {3, true}, {5, false}};
    // Each pass adds one column at the end and deletes column 2, so every case starts from six
    // columns again.
    for (const Case& c : cases) {
        grid->Drawer()->SetAnchor({c.anchorColumn, 0});
        grid->InsertColumns(-1, 1);
        grid->DeleteColumnsAt(2, 1);
        EXPECT_EQ(grid->Drawer()->Anchor().column == KtkGridNoCell, c.cleared) << c.anchorColumn;
    }
    for (int r : {1, 3})
        grid->SelectCell(1, 0, r);
    grid->SetCellText("kept", 0, 2);
    // Rows 1 and 3 of six go, leaving four; the text of row 2 moves up to row 1.
    grid->DeleteSelectedRows();
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_STREQ(grid->CellText(0, 1), "kept");
}

TEST_F(ModelTest, AttachmentsCoverCellsAndRefuseBadRanges)
{
    KtkGrid* grid = MakeGrid(4, 4, 1, 1);
    KtkWidgetBase* first = KtkCreateTextField("", 5, 0, 0, 1, 1);
    KtkWidgetBase* second = KtkCreateTextField("", 5, 0, 0, 1, 1);
    // Puts the current cell inside the range that is about to be covered.
    grid->SetCurrentCell(1, 1, 0, 0);
    EXPECT_EQ(grid->AttachWidget(first, -1, 0, 2, 0), 0);   // from header into data
    EXPECT_EQ(grid->AttachWidget(first, 0, 0, 1, 4), 0);    // a row beyond the view
    EXPECT_EQ(grid->AttachWidget(first, 1, 1, 0, 0), 0);    // reversed
    EXPECT_EQ(grid->AttachWidget(first, 0, 0, 1, 1), 1);
    EXPECT_EQ(grid->AttachWidget(first, 2, 2, 2, 2), 0);    // attached already
    int c, r;
    grid->GetCurrentCell(c, r);
    // Covering columns and rows 0 to 1 pushes the current cell out past the far corner, to 2 2.
    EXPECT_EQ(Args({c, r}), "2 2");
    EXPECT_TRUE(grid->CellSet()->GetCellAt(0, 1)->flags & KtkGridCovered);
    EXPECT_EQ(grid->MoveAttachment(first, 3, 3, 3, 3), 1);
    EXPECT_FALSE(grid->CellSet()->GetCellAt(0, 1)->flags & KtkGridCovered);
    // The second widget was never attached, so there is nothing to move.
    EXPECT_EQ(grid->MoveAttachment(second, 0, 0, 0, 0), 0);
    EXPECT_EQ(grid->DetachWidget(first), 1);
    EXPECT_FALSE(grid->CellSet()->GetCellAt(3, 3)->flags & KtkGridCovered);
    EXPECT_EQ(grid->FindAttachment(first), nullptr);
    // Neither widget is attached any more, so both are handed to the fixture.
    Own(first);
    Own(second);
}

TEST_F(ModelTest, ScrollingNeedsTheScrollBarAndMinusOneMeansTheEnd)
{
    // 100 rows of 22 pixels need 2200 pixels against a height of 200, so only the vertical bar
    // appears.
    KtkGrid* grid = ShownGrid(2, 100, 0, 0, 200, 200);
    ASSERT_TRUE(grid->Widget()->IsScrollBarShown(0));
    EXPECT_EQ(grid->ScrollToColumn(1), 0);   // no horizontal bar
    const int page = grid->Widget()->GetPageSize(0);
    EXPECT_EQ(page, 10);   // 9 whole rows of 22 pixels and one cut: the thumb
    EXPECT_EQ(grid->ScrollToRow(-1), 1);
    // 100 - 10 + 1 = 91: rows 91 to 99 are the nine that fit whole, so the last row is not the cut
    // one.
    EXPECT_EQ(grid->FirstVisibleRow(), 100 - page + 1);
    EXPECT_EQ(grid->MakeRowVisible(0), 1);
    EXPECT_EQ(grid->FirstVisibleRow(), 0);
    EXPECT_EQ(grid->MakeRowVisible(50), 1);
    KgeoPoint origin;
    EXPECT_TRUE(grid->Drawer()->CellOrigin(0, 50, origin));
    // The row must be visible down to its lower edge, so its top may lie at 178 at most.
    EXPECT_LE(origin.y + 22, 200);
}

}  // namespace
