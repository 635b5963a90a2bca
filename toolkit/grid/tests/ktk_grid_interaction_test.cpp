// The grid widget driven by synthetic toolkit events: keys (Tab, Enter and the column it returns to,
// Ctrl+arrows, arrows while the current cell is scrolled away), border bands and resizing with its limits,
// clicks with Ctrl and Shift, the corner, cell buttons, act-on-press and scrolling while dragging.
#include "toolkit/grid/tests/grid_fixture.h"
#include "toolkit/ktk_button_action.h"

namespace {

// Columns of 40 and rows of 16 pixels: a data cell (c, r) starts at (46 (c + 1), 22 (r + 1)) behind one
// header column and one header row.
KgeoPoint inside(int column, int row) { return {46 * (column + 1) + 20, 22 * (row + 1) + 11}; }

class InteractionTest : public GridTest {
protected:
    KtkGrid* Table(int columns = 5, int rows = 6, int width = 400, int height = 300)
    {
        KtkGrid* grid = ShownGrid(columns, rows, 1, 1, width, height);
        for (int c = -1; c < columns; ++c)
            grid->CellSet()->SetColumnWidth(c, 40);
        grid->Redraw();
        return grid;
    }
    static std::string Current(KtkGrid* grid)
    {
        int c = 0, r = 0;
        grid->GetCurrentCell(c, r);
        return Args({c, r});
    }
    void Special(KtkGrid* grid, int code, int modifiers = 0) { Key(grid, KtkKey::MakeSpecial(code), modifiers); }
};

TEST_F(InteractionTest, TabTabEnterReturnsToTheColumnWhereTheTabsStarted)
{
    KtkGrid* grid = Table();
    Click(grid, inside(1, 1));
    EXPECT_EQ(Current(grid), "1 1");
    Key(grid, KtkKey(9));
    Key(grid, KtkKey(9));
    EXPECT_EQ(Current(grid), "3 1");
    Key(grid, KtkKey(13));
    EXPECT_EQ(Current(grid), "1 2");
    EXPECT_EQ(SelectionOf(grid), std::vector<std::string>{"1,2"});
    // An arrow makes the new column the one Enter returns to.
    Key(grid, KtkKey(9));
    Special(grid, KtkKeyRight);
    Key(grid, KtkKey(13));
    EXPECT_EQ(Current(grid), "3 3");
    // Tab on the last column and Up on the first row move nothing.
    grid->SetCurrentCell(4, 0, 0, 0);
    Key(grid, KtkKey(9));
    Special(grid, KtkKeyUp);
    EXPECT_EQ(Current(grid), "4 0");
}

TEST_F(InteractionTest, CtrlArrowsJumpToFilledCellsAndStopAtTheEdges)
{
    KtkGrid* grid = Table();
    grid->CellSet()->SetHeaderLimits(0, -1);
    grid->SetCellText("x", 3, 2);
    struct Case {
        int startColumn, startRow, key;
        const char* expected;
    } cases[] = {
        {0, 2, KtkKeyRight, "3 2"},   // the next filled cell
        {3, 2, KtkKeyRight, "4 2"},   // nothing filled further right: the last column
        {4, 2, KtkKeyLeft, "3 2"},
        {0, 4, KtkKeyUp, "0 0"},      // an empty column: up to row 0, not into the header row
        {0, 0, KtkKeyUp, "0 -1"},     // from row 0 the start is the selectable header row itself
        {0, 0, KtkKeyDown, "0 5"},
    };
    for (const Case& c : cases) {
        grid->SetCurrentCell(c.startColumn, c.startRow, 0, 0);
        Special(grid, c.key, KtkModControl);
        EXPECT_EQ(Current(grid), c.expected) << c.startColumn << "," << c.startRow << " key " << c.key;
    }
}

TEST_F(InteractionTest, AnArrowFirstBringsAScrolledAwayCurrentCellBack)
{
    KtkGrid* grid = Table(3, 60);
    ASSERT_TRUE(grid->Widget()->IsScrollBarShown(0));
    grid->ScrollToRow(30);
    Special(grid, KtkKeyDown);
    EXPECT_EQ(Current(grid), "0 30");
    Special(grid, KtkKeyDown);
    EXPECT_EQ(Current(grid), "0 31");
}

TEST_F(InteractionTest, BorderBandsReactInTheHeadersOnly)
{
    KtkGrid* grid = Table();
    KtkGridDrawer* drawer = grid->Drawer();
    // Column 0's right grid line lies at 92, row 0's bottom line at 44.
    struct Case {
        KgeoPoint p;
        int zone;
    } cases[] = {
        {{86, 10}, 2}, {{98, 10}, 2}, {{85, 10}, 1}, {{99, 10}, 1},   // the column border, in the header row
        {{92, 40}, 0},                                                // among the data: no border
        {{20, 38}, 3}, {{20, 50}, 3}, {{20, 37}, 1},                  // the row border, in the header column
        {{46, 10}, 2},                                                // the header column's own border
        {{300, 100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawer->HitZone(c.p), c.zone) << c.p.x << "," << c.p.y;
    grid->CellSet()->SetSelectionMode(1, 0);
    grid->CellSet()->SetColumnWidth(-1, 40);
    EXPECT_EQ(drawer->HitZone({46, 10}), 1);   // the row header's border never reacts
}

TEST_F(InteractionTest, ResizingIsLimitedToTwoCharactersAndTheClientEdge)
{
    KtkGrid* grid = Table();
    KtkGridCellSet& cells = *grid->CellSet();
    auto resize = [&](KgeoPoint from, KgeoPoint to) {
        Send(grid, KtkEv::Motion, from);
        Send(grid, KtkEv::ButtonPress, from, 1);
        Send(grid, KtkEv::Drag, to, 1);
        Send(grid, KtkEv::ButtonRelease, to, 1);
    };
    resize({92, 10}, {120, 10});
    EXPECT_EQ(cells.GetColumnWidth(0), 120 - 6 - 46);
    resize({46 + 68 + 6, 10}, {10, 10});
    EXPECT_EQ(cells.GetColumnWidth(0), 16);        // two characters of 8 pixels
    resize({46 + 22, 10}, {1000, 10});
    EXPECT_EQ(cells.GetColumnWidth(0), 400 - 46 - 12);
    resize({20, 44}, {20, 0});
    EXPECT_EQ(cells.GetRowHeight(0), 16);          // one line
    resize({20, 44}, {20, 70});
    EXPECT_EQ(cells.GetRowHeight(0), 70 - 6 - 22);
}

TEST_F(InteractionTest, ClicksWithCtrlAndShiftAndOnTheCorner)
{
    KtkGrid* grid = Table();
    int code = -1;
    grid->SetNotifyCallback(
        [](int c, KtkGrid*, void* data) {
            if (c == 3)
                *static_cast<int*>(data) = c;
        },
        &code);
    Click(grid, inside(0, 0));
    Click(grid, inside(2, 2), KtkModControl);
    EXPECT_EQ(SelectionOf(grid), (std::vector<std::string>{"0,0", "2,2"}));
    Click(grid, inside(0, 0), KtkModControl);
    EXPECT_EQ(SelectionOf(grid), std::vector<std::string>{"2,2"});
    grid->SetCurrentCell(1, 1, 0, 0);
    Click(grid, inside(2, 2), KtkModShift);
    EXPECT_EQ(SelectionOf(grid), (std::vector<std::string>{"1,1", "2,1", "1,2", "2,2"}));
    Click(grid, {20, 10});   // the corner
    EXPECT_EQ(grid->GetSelection(nullptr), 6 * 7);
    EXPECT_EQ(code, 3);
    Click(grid, {46 + 20 + 46, 10});   // the header of column 1 selects the column
    EXPECT_EQ(grid->GetSelection(nullptr), 7);
    EXPECT_TRUE(grid->IsCellSelected(1, 5));
}

TEST_F(InteractionTest, CellButtonsActOnlyWhenReleasedOverTheirCell)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridAction, 2, 1);
    int changes = 0;
    grid->SetChangeCallback([](int, int, KtkGrid*, void* data) { ++*static_cast<int*>(data); }, &changes);
    // The button lies at the right edge: x from 46 * 3 + 44 - 16 to 46 * 3 + 44.
    const KgeoPoint button{46 * 3 + 40, 22 * 2 + 11};
    Send(grid, KtkEv::Motion, button);
    Send(grid, KtkEv::ButtonPress, button, 1);
    Send(grid, KtkEv::ButtonRelease, inside(0, 0), 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Current(grid), "2 1");
    Send(grid, KtkEv::Motion, button);
    Send(grid, KtkEv::ButtonPress, button, 1);
    Send(grid, KtkEv::ButtonRelease, button, 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(InteractionTest, ActOnPressTogglesAtThePressButResizesAtTheRelease)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridCheck, 1, 1);
    KtkGridSetButtonActionOnPress(1);
    Send(grid, KtkEv::Motion, inside(1, 1));
    Send(grid, KtkEv::ButtonPress, inside(1, 1), 1);
    EXPECT_TRUE(grid->IsCellChecked(1, 1));
    Send(grid, KtkEv::ButtonRelease, inside(1, 1), 1);
    EXPECT_TRUE(grid->IsCellChecked(1, 1));
    Send(grid, KtkEv::Motion, {92, 10});
    Send(grid, KtkEv::ButtonPress, {92, 10}, 1);
    Send(grid, KtkEv::Drag, {130, 10}, 1);
    Send(grid, KtkEv::ButtonRelease, {130, 10}, 1);
    KtkGridSetButtonActionOnPress(0);
    EXPECT_EQ(grid->CellSet()->GetColumnWidth(0), 130 - 6 - 46);
}

TEST_F(InteractionTest, DraggingLeftOfTheDataScrollsLeftButHeaderRowsDoNotScrollUp)
{
    KtkGrid* grid = Table(12, 40);
    ASSERT_TRUE(grid->Widget()->IsScrollBarShown(1));
    grid->ScrollToColumn(3);
    grid->ScrollToRow(5);
    const KgeoPoint start{46 + 20, 22 + 11};   // cell (3, 5), the first shown
    Send(grid, KtkEv::Motion, start);
    Send(grid, KtkEv::ButtonPress, start, 1);
    Send(grid, KtkEv::Drag, {30, 50}, 1);      // over the header column
    EXPECT_EQ(grid->FirstVisibleColumn(), 2);
    Send(grid, KtkEv::Drag, {60, 10}, 1);      // into the header row
    EXPECT_EQ(grid->FirstVisibleRow(), 5);
    Send(grid, KtkEv::Drag, {60, -5}, 1);      // above the widget
    EXPECT_EQ(grid->FirstVisibleRow(), 4);
    Send(grid, KtkEv::ButtonRelease, {60, 40}, 1);
}

TEST_F(InteractionTest, SpaceAndBackspaceActByCellType)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridCheck, 0, 0);
    Key(grid, KtkKey(32));
    EXPECT_FALSE(grid->IsCellChecked(0, 0));   // Space works on the selected cells of the column
    grid->SelectCell(1, 0, 0);
    Key(grid, KtkKey(32));
    EXPECT_TRUE(grid->IsCellChecked(0, 0));
    grid->SetCellType(KtkGridList, 1, 0);
    grid->SetCellText("picked", 1, 0);
    grid->SetCurrentCell(1, 0, 0, 0);
    Key(grid, KtkKey(8));
    EXPECT_STREQ(grid->CellText(1, 0), "picked");   // list cells stay unless cleared by the switch
    grid->SetClearsListCells(1);
    Key(grid, KtkKey(8));
    EXPECT_EQ(grid->CellText(1, 0), nullptr);
    struct Keys {
        std::vector<int> codes;
    } keys;
    grid->SetKeyCallback([](int, int, KtkGrid*, void* data, KtkKey key) {
        static_cast<Keys*>(data)->codes.push_back(key.SpecialCode());
    }, &keys);
    Special(grid, 5);
    Special(grid, 1);
    EXPECT_EQ(keys.codes, (std::vector<int>{5, 1}));
}

}  // namespace
