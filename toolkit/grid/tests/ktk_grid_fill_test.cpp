// Drag filling: the value series learnt from cell texts, and fills across and down that tile the selection's
// runs, preview their far value, skip cells of other kinds, and cancel outside the cells.
#include "toolkit/grid/ktk_grid_series.h"
#include "toolkit/grid/tests/grid_fixture.h"

namespace {

// The first values a series continues with, fed these samples in this direction.
std::string continues(std::vector<const char*> samples, int direction, int count = 3)
{
    KtkGridSeries series;
    series.Init(direction);
    for (const char* sample : samples) {
        if (!series.AddSample(sample))
            return std::string("refused ") + sample;
    }
    std::string out;
    KString value;
    for (int i = 0; i < count; ++i) {
        series.Next(value);
        out += std::string(i ? " " : "") + value.Text();
    }
    return out;
}

TEST(GridSeries, ContinuesTheNumberInsideTheText)
{
    struct Case {
        std::vector<const char*> samples;
        int direction;
        const char* expected;
    } cases[] = {
        {{"Item9"}, 1, "Item10 Item11 Item12"},
        {{"12abc"}, 1, "13abc 14abc 15abc"},
        {{"abc1.5"}, 1, "abc1.6 abc1.7 abc1.8"},
        {{"0abc"}, 1, "0abc 0abc 0abc"},          // plain text: copied
        {{"1", "3"}, 1, "5 7 9"},
        {{"1.25"}, 1, "1.26 1.27 1.28"},
        {{"1.25"}, 0, "1.24 1.23 1.22"},
        {{"0.07"}, 1, "0.08 0.09 0.1"},           // the step comes from the written decimals
        {{"0.5 mm", "0.6 mm"}, 1, "0.7 mm 0.8 mm 0.9 mm"},
        {{"0.2"}, 0, "0.1 0 -0.1"},               // within 1e-6 of zero: exactly 0
        {{"2e-3"}, 1, "0.003 0.004 0.005"},
        {{"A", "A", "A"}, 1, "A A A"},
        {{"1", "3", "4"}, 1, "refused 4"},
        {{"Item1", "1"}, 1, "refused 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(continues(c.samples, c.direction), c.expected) << c.samples[0];
}

class FillTest : public GridTest {
protected:
    // Cells of 40 by 16 pixels without header lines: cell (c, r) starts at (46 c, 22 r).
    KtkGrid* Row(std::vector<const char*> texts, int columns = 10, int rows = 3)
    {
        KtkGrid* grid = ShownGrid(columns, rows, 0, 0, 600, 200);
        for (int c = 0; c < columns; ++c)
            grid->CellSet()->SetColumnWidth(c, 40);
        for (std::size_t i = 0; i < texts.size(); ++i)
            grid->SetCellText(texts[i], static_cast<int>(i), 0);
        grid->Redraw();
        return grid;
    }
    static KgeoPoint at(int column, int row) { return {46 * column + 20, 22 * row + 10}; }
    static std::string RowText(KtkGrid* grid, int row, int from, int to)
    {
        std::string out;
        for (int c = from; c <= to; ++c) {
            const char* text = grid->CellText(c, row);
            out += std::string(c > from ? " " : "") + (text ? text : "-");
        }
        return out;
    }
    void DragFillTo(KtkGrid* grid, KgeoPoint p)
    {
        Send(grid, KtkEv::Motion, p);
        Send(grid, KtkEv::ButtonRelease, p, 1);
    }
};

TEST_F(FillTest, RunsOfTheSelectionRepeatAcrossAndContinueTheirSeries)
{
    KtkGrid* grid = Row({"1", "3", "4"});
    grid->SelectRange(0, 0, 2, 0);
    grid->StartFillAcross();
    EXPECT_EQ(grid->Drawer()->Mode(), KtkGridDrawer::HorizontalFill);
    KString preview;
    grid->Drawer()->PreviewHorizontalFill(7, 0, preview);
    EXPECT_STREQ(preview.Text(), "11");
    grid->Drawer()->PreviewHorizontalFill(1, 0, preview);
    EXPECT_STREQ(preview.Text(), "3");   // inside the selection: the cell's own text
    DragFillTo(grid, at(8, 0));
    EXPECT_EQ(RowText(grid, 0, 0, 9), "1 3 4 5 7 5 9 11 6 -");
    EXPECT_EQ(grid->Drawer()->Mode(), KtkGridDrawer::Normal);
    EXPECT_EQ(grid->GetSelection(nullptr), 9);   // the filled cells join the selection
}

TEST_F(FillTest, FillingLeftFindsTheRunsFromTheRightEnd)
{
    KtkGrid* grid = Row({"", "", "", "", "1", "2", "A"});
    grid->SetCellType(KtkGridCheck, 1, 0);   // another kind of cell keeps its state
    grid->SelectRange(4, 0, 6, 0);
    grid->StartFillAcross();
    DragFillTo(grid, at(0, 0));
    EXPECT_EQ(RowText(grid, 0, 0, 6), "A OFF 0 A 1 2 A");   // -1 would go to the check cell
}

TEST_F(FillTest, FillingDownAndCancellingOutsideTheCells)
{
    KtkGrid* grid = Row({"Item9", "x"}, 3, 6);
    grid->SelectRange(0, 0, 1, 0);
    grid->StartFillDown();
    Send(grid, KtkEv::Motion, {590, 190});   // outside every cell
    Send(grid, KtkEv::ButtonRelease, {590, 190}, 1);
    EXPECT_EQ(grid->Drawer()->Mode(), KtkGridDrawer::Normal);
    EXPECT_EQ(grid->CellText(0, 1), nullptr);
    grid->StartFillDown();
    DragFillTo(grid, at(1, 3));
    EXPECT_EQ(RowText(grid, 3, 0, 1), "Item12 x");
    EXPECT_EQ(grid->CellText(0, 4), nullptr);
}

TEST_F(FillTest, TheFeedbackFrameIsExclusiveOrAndLeavesNoTrace)
{
    KtkGrid* grid = Row({"1", "2"});
    grid->SelectRange(0, 0, 1, 0);
    const std::vector<std::uint8_t> before = GdiEncodePng(Pixels(grid));
    grid->StartFillAcross();
    Send(grid, KtkEv::Motion, at(4, 0));
    Send(grid, KtkEv::Motion, at(6, 0));
    EXPECT_FALSE(GdiEncodePng(Pixels(grid)) == before);
    Key(grid, KtkKey(27));   // Escape leaves the fill mode
    EXPECT_TRUE(GdiEncodePng(Pixels(grid)) == before);
    EXPECT_EQ(grid->CellText(3, 0), nullptr);
}

}  // namespace
