// The cell storage: shape, texts of every cell kind, the edit check, selection with its header highlights,
// view orders, sorting against a reference, row deletion with heap compaction, and the partial set.
#include "foundation/k_sort.h"
#include "toolkit/grid/tests/grid_fixture.h"

#include <algorithm>
#include <random>

namespace {

// Each test builds a grid through the fixture, changes it through KtkGrid or straight through its
// KtkGridCellSet, and compares what either of them then reports. Both reach the same cells, so a
// change made through one must show through the other. Data cells count from 0 and header cells
// have negative indices, -1 being the header nearest the data. Rows have two numberings, the model
// index and the position in the view: RowAt leads from a position to the model row and
// FindRowPosition back again. Several tests end with CheckInvariants, which covers the bookkeeping
// that the single expectations do not reach.
class CellSetTest : public GridTest {};

// Visible counts as "columns rows headerColumns headerRows".
std::string visibleCounts(const KtkGridCellSet& cells)
{
    return Args({cells.VisibleColumnCount(), cells.VisibleRowCount(), cells.VisibleHeaderColumnCount(),
                 cells.VisibleHeaderRowCount()});
}

// A header row is enough to keep the columns visible when there are no data rows: the counts are
// "4 0 2 1" with one, and all zero without it.
TEST_F(CellSetTest, NewSetsHaveEmptyHeaderCellsAndShowNothingWithoutRows)
{
    // The arguments are columns, rows, header columns and header rows, in that order.
    KtkGrid* grid = MakeGrid(4, 0, 2, 1);
    KtkGridCellSet& cells = *grid->CellSet();
    EXPECT_EQ(visibleCounts(cells), "4 0 2 1");
    // Starting at -2 takes in the two corner cells, where the header row crosses the header
    // columns.
    for (int c = -2; c < 4; ++c)
        EXPECT_EQ(cells.GetCell(c, -1)->type, KtkGridEmpty) << c;
    int c, r;
    grid->GetCurrentCell(c, r);
    EXPECT_EQ(c, KtkGridNoCell);   // no rows: no current cell
    EXPECT_EQ(visibleCounts(*MakeGrid(4, 0, 2, 0)->CellSet()), "0 0 0 0");
    KtkGrid* data = MakeGrid(3, 2, 1, 1);
    EXPECT_EQ(data->CellSet()->GetCell(0, 0)->type, KtkGridText);
    EXPECT_EQ(data->CellSet()->GetCell(-1, 0)->type, KtkGridEmpty);
    EXPECT_EQ(data->CellSet()->GetColumnWidth(0), 7 * 8);   // seven characters of the 8-pixel test font
    EXPECT_EQ(data->CellSet()->GetRowHeight(0), 16);
    EXPECT_TRUE(data->CellSet()->CheckInvariants());
}

// An option cell keeps both choices in one text with a tab between them; the checked state shows
// the first and the unchecked state the second.
TEST_F(CellSetTest, ShownTextsOfCheckAndOptionCells)
{
    KtkGrid* grid = MakeGrid(2, 2, 0, 0);
    KtkGridCellSet& cells = *grid->CellSet();
    grid->SetCellType(KtkGridOption, 0, 0);
    grid->SetCellChoices("with width", "filled", 0, 0);
    // The detour through the text type stores "whole" without a tab. As an option cell it then has
    // a checked text only, and shows an empty text when unchecked.
    grid->SetCellType(KtkGridOption, 1, 0);
    grid->SetCellType(KtkGridText, 1, 0);
    grid->SetCellText("whole", 1, 0);
    grid->SetCellType(KtkGridOption, 1, 0);
    grid->SetCellType(KtkGridCheck, 0, 1);
    struct Case {
        int column, row, checked;
        const char* text;
    } cases[] = {{0, 0, 1, "with width"}, {0, 0, 0, "filled"}, {1, 0, 1, "whole"},
                 {1, 0, 0, ""},           {0, 1, 1, "ON"},     {0, 1, 0, "OFF"}};
    for (const Case& c : cases) {
        grid->SetCellChecked(c.checked, c.column, c.row);
        EXPECT_STREQ(cells.GetCellText(c.column, c.row), c.text) << c.column << "," << c.row << " " << c.checked;
    }
    KString first, second;
    cells.GetChoices(first, second, 0, 0);
    EXPECT_STREQ(first.Text(), "with width");
    EXPECT_STREQ(second.Text(), "filled");
    // Both strings still hold the choices of cell (0, 0), so the empty result also proves that the
    // call clears what it was given.
    cells.GetChoices(first, second, 1, 0);   // no tab: no choices
    EXPECT_STREQ(first.Text(), "");
}

struct CheckLog {
    std::vector<std::string> calls;
    int answer = 1;
};

// Writes each call as one line, with null texts spelled out and the source reduced to "user" or
// "program". The answer goes back to the grid, where 0 refuses the change.
int recordCheck(int column, int row, const char* oldText, const char* newText, KtkGrid* source, void* data)
{
    auto* log = static_cast<CheckLog*>(data);
    log->calls.push_back(Args({column, row}) + " " + (oldText ? oldText : "null") + ">" + (newText ? newText : "null") +
                         (source ? " user" : " program"));
    return log->answer;
}

TEST_F(CellSetTest, CheckAndOptionCellsTakeOnlyTheirStateWords)
{
    KtkGrid* grid = MakeGrid(2, 1, 0, 0);
    KtkGridCellSet& cells = *grid->CellSet();
    grid->SetCellType(KtkGridCheck, 0, 0);
    grid->SetCellChecked(1, 0, 0);
    // Not a state word of a check cell, so the cell stays checked; "off" below is taken although
    // it is in lower case.
    grid->SetCellText("yes", 0, 0);
    EXPECT_TRUE(grid->IsCellChecked(0, 0));
    grid->SetCellText("off", 0, 0);
    EXPECT_FALSE(grid->IsCellChecked(0, 0));
    grid->SetCellType(KtkGridOption, 1, 0);
    grid->SetCellChoices("Yes", "No", 1, 0);
    grid->SetCellChecked(1, 1, 0);
    grid->SetCellText("Yes", 1, 0);   // the choice shown already
    EXPECT_TRUE(grid->IsCellChecked(1, 0));
    CheckLog log;
    grid->SetCellEditedCallback(recordCheck, &log);
    // Passing the grid as the source makes this a user's change, which is what brings the callback
    // into play.
    cells.SetText("No", 1, 0, grid);
    EXPECT_FALSE(grid->IsCellChecked(1, 0));
    EXPECT_STREQ(cells.GetCell(1, 0)->text, "Yes\tNo");   // the stored choices never change
    // The new text is reported as the state word OFF, not as the choice "No" that was given.
    EXPECT_EQ(log.calls, std::vector<std::string>{"1 0 No>OFF user"});
}

TEST_F(CellSetTest, EditCheckRunsOnlyForChangesWithASource)
{
    KtkGrid* grid = MakeGrid(1, 1, 0, 0);
    CheckLog log;
    log.answer = 0;
    grid->SetCellEditedCallback(recordCheck, &log);
    // Without a source the callback is not asked, so this text gets in although the answer is 0,
    // and it leaves no line in the log.
    grid->SetCellText("kept", 0, 0);
    grid->SetCellTextChecked("refused", 0, 0);
    EXPECT_STREQ(grid->CellText(0, 0), "kept");
    EXPECT_EQ(log.calls, std::vector<std::string>{"0 0 kept>refused user"});
    grid->SetCellType(KtkGridAction, 0, 0);
    // The recorder would refuse by answering 0. With it gone, the unchanged text shows the rule of
    // the action cell itself.
    grid->SetCellEditedCallback(nullptr, nullptr);
    grid->SetCellTextChecked("typed", 0, 0);   // an action cell takes a user's text only through a check
    EXPECT_STREQ(grid->CellText(0, 0), "kept");
}

TEST_F(CellSetTest, SelectionListsCellsOnceAndLightsHeadersWhileARowHoldsOne)
{
    KtkGrid* grid = MakeGrid(3, 3, 1, 1);
    KtkGridCellSet& cells = *grid->CellSet();
    int notifications = 0;
    // The comparison adds 1 for code 5 and 0 for other codes, so other notifications do not
    // disturb the count.
    grid->SetNotifyCallback([](int code, KtkGrid*, void* data) { *static_cast<int*>(data) += code == 5; }, &notifications);
    cells.SetSelectable(0, 2, 2);
    cells.SelectCell(1, 2, 2);
    EXPECT_EQ(notifications, 0);   // a disabled cell is never selected
    cells.SelectCell(1, 0, 1);
    // Selecting a selected cell again neither lists it twice nor notifies: three calls leave two
    // cells and two notifications.
    cells.SelectCell(1, 0, 1);
    cells.SelectCell(1, 1, 1);
    EXPECT_EQ(cells.GetSelectionCount(), 2);
    EXPECT_EQ(notifications, 2);
    auto lit = [&](int c, int r) { return (cells.GetCellAt(c, r)->flags & KtkGridHeaderLit) != 0; };
    EXPECT_TRUE(lit(-1, 1));
    EXPECT_TRUE(lit(0, -1));
    cells.SelectCell(0, 0, 1);
    EXPECT_TRUE(lit(-1, 1));   // (1, 1) still shares the row
    EXPECT_FALSE(lit(0, -1));
    cells.SelectCell(0, 1, 1);
    EXPECT_FALSE(lit(-1, 1));
    EXPECT_TRUE(cells.CheckInvariants());
    // Nine cells lie in the range, and (2, 2) was made unselectable above, which leaves eight.
    cells.SelectRange(0, 0, 2, 2);
    EXPECT_EQ(cells.GetSelectionCount(), 8);   // the disabled cell stays out
    cells.ClearSelection(0);
    EXPECT_FALSE(lit(-1, 0));
    EXPECT_TRUE(cells.CheckInvariants());
}

TEST_F(CellSetTest, HeaderLimitsOnlyWithinTheVisibleHeaders)
{
    KtkGridCellSet& cells = *MakeGrid(2, 2, 2, 1)->CellSet();
    cells.SetHeaderLimits(-1, 0);
    EXPECT_EQ(cells.HeaderColumnLimit(), -1);
    EXPECT_EQ(cells.HeaderRowLimit(), 0);
    // With two header columns and one header row, column -3 and row -2 each lie one beyond the
    // headers, so both earlier limits stay.
    cells.SetHeaderLimits(-3, -2);
    EXPECT_EQ(cells.HeaderColumnLimit(), -1);
    EXPECT_EQ(cells.HeaderRowLimit(), 0);
}

TEST_F(CellSetTest, InsertingMovingAndHidingRows)
{
    KtkGrid* grid = MakeGrid(1, 2, 0, 0);
    KtkGridCellSet& cells = *grid->CellSet();
    // The result is the index of the first new row: two rows exist, so the new ones are 2, 3 and
    // 4.
    EXPECT_EQ(cells.InsertRows(-1, -1, 3), 2);
    EXPECT_EQ(cells.RowCount(), 5);
    EXPECT_EQ(cells.VisibleRowCount(), 2);   // added to the model only
    EXPECT_EQ(cells.AppendRows(-1, 3), 5);
    EXPECT_EQ(cells.VisibleRowCount(), 5);
    // The view now holds the model rows 0, 1, 5, 6 and 7, so position 4 is row 7; rows 2 to 4
    // exist but are not shown.
    EXPECT_EQ(cells.RowAt(4), 7);
    EXPECT_EQ(cells.InsertRows(0, 0, 0), -1);
    // Position -1 takes the row out of the view and leaves it in the model, so the view becomes 0,
    // 5, 6, 7.
    cells.MoveRow(1, -1);
    EXPECT_EQ(cells.FindRowPosition(1), KtkGridNoCell);
    cells.MoveRow(6, 0);   // a shown row moves to the top
    EXPECT_EQ(cells.RowAt(0), 6);
    EXPECT_EQ(cells.VisibleRowCount(), 4);
    // Moving a hidden row to a position shows it again: the view goes from 6, 0, 5, 7 to 1, 6, 0,
    // 5, 7.
    cells.MoveRow(1, 0);   // the hidden row comes back at the top
    EXPECT_EQ(cells.RowAt(0), 1);
    EXPECT_EQ(cells.VisibleRowCount(), 5);
    EXPECT_TRUE(cells.CheckInvariants());
}

TEST_F(CellSetTest, NumberedRowHeadersFollowTheRowOrder)
{
    KtkGrid* grid = MakeGrid(1, 3, 1, 0);
    KtkGridCellSet& cells = *grid->CellSet();
    cells.SetSelectionMode(1, 1);
    auto header = [&](int position) { return std::string(cells.GetTextAt(-1, position)); };
    EXPECT_EQ(header(0) + header(1) + header(2), "123");
    // The numbers belong to the positions, not to the rows: row 0 is now last, yet the headers
    // still read 1, 2, 3 from the top.
    grid->MoveRow(0, 2);
    EXPECT_EQ(cells.RowAt(2), 0);
    EXPECT_EQ(header(0) + header(1) + header(2), "123");
    cells.SetSelectionMode(1, 0);
    EXPECT_EQ(header(1), " ");
    EXPECT_EQ(cells.GetColumnWidth(-1), 16);   // the marker column is two characters wide
}

TEST_F(CellSetTest, DeletingTheOnlyColumnEmptiesTheSet)
{
    KtkGridCellSet& cells = *MakeGrid(1, 3, 0, 0)->CellSet();
    // Column 1 lies beyond the only column, so the call answers 0 and deletes nothing.
    EXPECT_EQ(cells.DeleteColumns(1, 1), 0);
    // The rows cannot outlive the last column, so the row count falls from 3 to 0 as well.
    EXPECT_EQ(cells.DeleteColumns(0, 1), 1);
    EXPECT_EQ(Args({cells.ColumnCount(), cells.RowCount(), cells.HeaderColumnCount(), cells.HeaderRowCount()}),
              "0 0 0 0");
    EXPECT_EQ(visibleCounts(cells), "0 0 0 0");
}

// Row deletion moves the survivors' strings to a fresh heap: the memory of the deleted rows goes back.
TEST_F(CellSetTest, DeletingRowsCompactsTheStringHeap)
{
    KtkGrid* grid = MakeGrid(2, 2000, 1, 0);
    KtkGridCellSet& cells = *grid->CellSet();
    const std::string padding(1000, 'x');
    for (int r = 0; r < 2000; ++r) {
        grid->SetCellText(("N" + std::to_string(r)).c_str(), -1, r);
        grid->SetCellText((padding + std::to_string(r)).c_str(), 1, r);
    }
    // Hidden before the deletion, to check that the view is renumbered along with the model.
    grid->MoveRow(1999, -1);
    const std::size_t before = cells.Heap().ReservedBytes();
    // The first row and a count: rows 0 to 9 and 1990 to 1999 survive, and old row 1990 becomes
    // row 10.
    EXPECT_EQ(grid->DeleteRows(10, 1980), 1);
    // About a hundredth of the text survives, so asking for less than a tenth leaves room for
    // memory the heap reserves ahead.
    EXPECT_LT(cells.Heap().ReservedBytes() * 10, before);
    EXPECT_EQ(cells.RowCount(), 20);
    EXPECT_EQ(cells.VisibleRowCount(), 19);   // row 1999 (now 19) stays hidden
    EXPECT_EQ(cells.FindRowPosition(19), KtkGridNoCell);
    EXPECT_STREQ(grid->CellText(-1, 10), "N1990");
    EXPECT_EQ(std::string(grid->CellText(1, 9)), padding + "9");
    EXPECT_TRUE(cells.CheckInvariants());
}

// A reference of the view: stable order of the rows by their name, the names-with-numbers order.
std::vector<std::string> referenceSort(std::vector<std::string> names)
{
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return KCompareNamesWithNumbers(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

TEST_F(CellSetTest, SortedRowsMatchAReferenceSortOfNamesWithNumbers)
{
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 random(39);
    const char* prefixes[] = {"N", "NET", "A", "", "n"};
    for (int rows : {7, 199, 200, 1500}) {
        KtkGrid* grid = MakeGrid(2, rows, 1, 0);
        std::vector<std::string> names;
        for (int r = 0; r < rows; ++r) {
            std::string name = prefixes[random() % 5] + std::to_string(random() % 300);
            if (random() % 17 == 0)
                name = "0" + name;   // a leading zero makes the width count
            names.push_back(name);
            grid->SetCellText(name.c_str(), -1, r);
            grid->SetCellText(name.c_str(), 0, r);   // the row's own copy, to see that rows stay whole
        }
        // Only the view is sorted here, so the names must be read through RowAtPosition; after the
        // model sort below, the plain row index gives the order.
        grid->SortRows(-1, nullptr, 1, 0);
        std::vector<std::string> shown;
        for (int p = 0; p < rows; ++p)
            shown.push_back(grid->CellText(-1, grid->RowAtPosition(p)));
        EXPECT_EQ(shown, referenceSort(names)) << rows;
        grid->ResetView();
        grid->SortRows(0, nullptr, 0, 1);   // by the model: the rows themselves move
        for (int r = 0; r < rows; ++r)
            ASSERT_STREQ(grid->CellText(-1, r), grid->CellText(0, r)) << "row " << r << " of " << rows;
        std::vector<std::string> model;
        for (int r = 0; r < rows; ++r)
            model.push_back(grid->CellText(0, r));
        EXPECT_EQ(model, referenceSort(names)) << rows;
        EXPECT_TRUE(grid->CellSet()->CheckInvariants());
    }
}

TEST_F(CellSetTest, ACallersCompareDecidesOnlyByAnswering1)
{
    KtkGrid* grid = MakeGrid(1, 4, 0, 0);
    for (int r = 0; r < 4; ++r)
        grid->SetCellText(std::string(1, static_cast<char>('a' + r)).c_str(), 0, r);
    // An answer of 1 means that the pair is out of order. Giving it for a before b turns the rows
    // round, so "d" comes first.
    grid->SortRows(0, [](const char* a, const char* b) { return std::strcmp(a, b) < 0 ? 1 : 0; }, 1, 0);
    EXPECT_STREQ(grid->CellText(0, grid->RowAtPosition(0)), "d");
    grid->SortRows(0, [](const char*, const char*) { return 2; }, 1, 0);   // never "out of order"
    EXPECT_STREQ(grid->CellText(0, grid->RowAtPosition(0)), "d");
}

TEST_F(CellSetTest, PartialSetFillsCellsOnDemand)
{
    KtkPartialGrid* grid = KtkCreatePartialGrid(300, 200, 2, 3, 0, 0);
    Own(grid->Widget());
    struct Filled {
        int calls = 0;
    } filled;
    // The callback writes the cell itself, and its answer decides whether the cell counts as
    // filled.
    grid->SetFillCallback(
        [](int column, int row, KtkGrid* g, void* data) {
            ++static_cast<Filled*>(data)->calls;
            if (row == 2)
                return 0;   // not filled: asked again next time
            g->SetCellText(("c" + std::to_string(column) + "r" + std::to_string(row)).c_str(), column, row);
            return 1;
        },
        &filled);
    EXPECT_STREQ(grid->CellText(1, 1), "c1r1");
    EXPECT_STREQ(grid->CellText(1, 1), "c1r1");
    EXPECT_EQ(filled.calls, 1);
    grid->CellText(0, 2);
    grid->CellText(0, 2);
    // One call filled (1, 1), and each of the two reads of row 2 asked again because the answer
    // was 0.
    EXPECT_EQ(filled.calls, 3);
    // Measuring takes the text and type from this callback and does not fill cells, so the fill
    // count stays at 3 until the cache is cleared.
    grid->SetInfoCallback([](int, int, KString* text, int* type, int*, KString*, KtkGrid*) {
        text->Assign("twelve chars");
        *type = KtkGridList;
    });
    EXPECT_EQ(grid->CellSet()->MeasureColumn(0), 12 * 8 + 16);   // the text and a list button
    grid->ClearCache();
    EXPECT_EQ(grid->CellSet()->GetCell(1, 1)->flags & KtkGridFilled, KtkGridFilled);   // filled again on reading
    EXPECT_EQ(filled.calls, 4);
}

}  // namespace
