// The drawer's painting: grid lines at the sums of the widths plus six, the double separator of selectable
// header lines, the current-cell frame drawn and erased, check boxes, text cut at whole characters, the
// scroll bars, and a golden picture of a small grid.
#include "toolkit/grid/tests/grid_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr GdiColor kGridLine = GdiRgb(204, 204, 204);
constexpr GdiColor kBlack = GdiRgb(0, 0, 0);
constexpr GdiColor kShadow = GdiRgb(128, 128, 128);
constexpr GdiColor kWhite = GdiRgb(255, 255, 255);
constexpr GdiColor kFocus = GdiRgb(0, 0, 128);

class DrawerTest : public GridTest {
protected:
    // A shown grid in the usual colours, with the given column widths (header columns first) and rows of
    // the test font's 16 pixels.
    KtkGrid* Painted(int columns, int rows, int headerColumns, int headerRows, std::vector<int> widths = {},
                     int width = 400, int height = 300)
    {
        KtkGrid* grid = MakeGrid(columns, rows, headerColumns, headerRows, 0, width, height);
        UseTestColors();
        grid->Widget()->SetBackground(KtkColor(65535, 65535, 65535));
        for (std::size_t i = 0; i < widths.size(); ++i)
            grid->CellSet()->SetColumnWidth(static_cast<int>(i) - headerColumns, widths[i]);
        grid->Widget()->Show();
        grid->Redraw();
        return grid;
    }
};

TEST_F(DrawerTest, GridLinesLieAtTheSumsOfWidthsPlusSix)
{
    KtkGrid* grid = Painted(3, 3, 1, 1, {30, 20, 40, 10});
    const GdiSurface& s = Pixels(grid);
    // Vertical lines, looked at inside the second data row (rows at 0, 22, 44, 66).
    const int y = 50;
    EXPECT_EQ(s.Pixel(0, y), kShadow);
    EXPECT_EQ(s.Pixel(36, y), kShadow);     // after the unselectable header column
    EXPECT_EQ(s.Pixel(62, y), kGridLine);
    EXPECT_EQ(s.Pixel(108, y), kGridLine);
    EXPECT_EQ(s.Pixel(124, y), kGridLine);
    EXPECT_EQ(s.Pixel(80, y), kWhite);
    // Horizontal lines, looked at inside the middle data column.
    EXPECT_EQ(s.Pixel(80, 0), kShadow);
    EXPECT_EQ(s.Pixel(80, 22), kShadow);    // after the unselectable header row
    EXPECT_EQ(s.Pixel(80, 44), kGridLine);
    EXPECT_EQ(s.Pixel(80, 88), kGridLine);
    // No double line with both header limits 0.
    EXPECT_NE(s.Pixel(35, y), kBlack);
}

TEST_F(DrawerTest, SelectableHeaderColumnsAreSeparatedByADoubleLine)
{
    KtkGrid* grid = Painted(3, 3, 2, 1, {30, 30, 20, 20, 20});
    grid->CellSet()->SetHeaderLimits(-1, 0);
    grid->Redraw();
    const GdiSurface& s = Pixels(grid);
    const int y = 50, separator = 36 + 36;
    EXPECT_EQ(s.Pixel(separator, y), kBlack);
    EXPECT_EQ(s.Pixel(separator - 1, y), kBlack);
    EXPECT_EQ(s.Pixel(36, y), kShadow);      // between the two header columns: still a header line
    EXPECT_EQ(s.Pixel(separator + 26, y), kGridLine);
    EXPECT_EQ(s.Pixel(50, y), GdiRgb(229, 229, 229));   // header column -1 is drawn like data: an empty cell
}

TEST_F(DrawerTest, TheCurrentFrameIsDrawnAndErased)
{
    KtkGrid* grid = Painted(3, 3, 0, 0, {20, 20, 20});
    const GdiSurface& s = Pixels(grid);
    // Cell (0, 0) is current: its frame covers its grid lines and the first ring inside.
    EXPECT_EQ(s.Pixel(10, 0), kFocus);
    EXPECT_EQ(s.Pixel(10, 1), kFocus);
    EXPECT_EQ(s.Pixel(26, 10), kFocus);
    EXPECT_EQ(s.Pixel(10, 2), kWhite);
    grid->SetCurrentCell(1, 1, 0, 0);
    EXPECT_EQ(s.Pixel(10, 1), kWhite);       // the inner ring in the cell's background
    EXPECT_EQ(s.Pixel(26, 10), kGridLine);   // the outer ring back to a grid line
    EXPECT_EQ(s.Pixel(0, 10), kShadow);      // the first line of the grid
    EXPECT_EQ(s.Pixel(36, 22), kFocus);
    grid->SelectCell(1, 0, 0);
    grid->SetCurrentCell(0, 0, 0, 0);
    grid->SetCurrentCell(2, 2, 0, 0);
    EXPECT_EQ(s.Pixel(10, 1), kShadow);      // a selected cell's ring is erased in the selection colour
}

TEST_F(DrawerTest, CheckBoxesShowTheirTickAndNeverTheirText)
{
    KtkGrid* grid = Painted(3, 1, 0, 0, {40, 40, 40});
    for (int c = 0; c < 3; ++c)
        grid->SetCellType(KtkGridCheck, c, 0);
    grid->SetCellChecked(1, 0, 0);
    grid->SetCellIndeterminate(1, 2, 0);
    Peer(grid)->texts.clear();
    grid->Redraw();
    const GdiSurface& s = Pixels(grid);
    // The box of column c: left = x + 40 / 2 + 3 - 8, centre y = 16 / 2 + 3; the tick's first stroke at
    // (left + 3, cy - 1).
    auto tick = [&](int column) { return s.Pixel(column * 46 + 15 + 3, 11 - 1 + 1); };
    EXPECT_EQ(tick(0), kBlack);
    EXPECT_EQ(tick(1), kWhite);
    EXPECT_EQ(tick(2), kShadow);   // indeterminate: the grey tick over a dither
    EXPECT_TRUE(Peer(grid)->texts.empty());
}

TEST_F(DrawerTest, LongTextsAreCutAtWholeCharactersAndMarked)
{
    KtkGrid* grid = Painted(3, 1, 0, 0, {40, 40, 4});
    SurfacePeer* peer = Peer(grid);
    grid->SetCellText("ABCDEFGHIJ", 0, 0);
    grid->SetCellText("A\x82\xa0\x82\xa0\x82\xa0", 1, 0);   // one byte, then three double-byte characters
    grid->SetCellText("ABC", 2, 0);                          // no byte fits
    peer->texts.clear();
    grid->Redraw();
    // Text at x + 4, y = max(4, (16 - 16) / 2 + 4); (40 + 6 - 4) / 8 - 1 = 4 bytes kept, 3 at a lead byte.
    EXPECT_EQ(peer->texts, (std::vector<std::string>{"4,4:ABCD", "50,4:A\x82\xa0"}));
    const GdiSurface& s = Pixels(grid);
    EXPECT_EQ(s.Pixel(4 + 4 * 8, 4 + 16 - 3), kBlack);   // the three dots of the cut
    EXPECT_EQ(s.Pixel(4 + 4 * 8 + 2, 4 + 16 - 3), kBlack);
    EXPECT_EQ(s.Pixel(4 + 4 * 8 + 1, 4 + 16 - 3), kWhite);
}

TEST_F(DrawerTest, ScrollBarsShowOnlyWhatDoesNotFit)
{
    // Four columns of 94 + 6 fill 400 pixels exactly.
    KtkGrid* grid = Painted(4, 2, 0, 0, {94, 94, 94, 94});
    KtkGridBase* widget = grid->Widget();
    EXPECT_FALSE(widget->IsScrollBarShown(1));
    grid->InsertColumns(-1, 2);
    grid->Redraw();
    ASSERT_TRUE(widget->IsScrollBarShown(1));
    EXPECT_EQ(widget->GetPageSize(1), 5);   // four whole columns, and one more for the exact fit
    int minimum = 0, maximum = 0;
    widget->GetScrollRange(1, minimum, maximum);
    EXPECT_EQ(maximum, 6);
    EXPECT_FALSE(widget->IsScrollBarShown(0));
}

TEST_F(DrawerTest, ScrollingRightCopiesPixelsAndRepaintsTheExposedStrip)
{
    KtkGrid* grid = Painted(8, 3, 1, 0, {30, 80, 80, 80, 80, 80, 80, 80, 80}, 300, 100);
    for (int c = 0; c < 8; ++c)
        grid->SetCellText(("c" + std::to_string(c)).c_str(), c, 0);
    grid->Redraw();
    ASSERT_TRUE(grid->Widget()->IsScrollBarShown(1));
    grid->ScrollToColumn(1);
    const std::vector<std::uint8_t> scrolled = GdiEncodePng(Pixels(grid));
    grid->Redraw();   // the whole picture painted afresh must look the same
    EXPECT_TRUE(GdiEncodePng(Pixels(grid)) == scrolled);
    EXPECT_EQ(Pixels(grid).Pixel(36, 50), kShadow);   // the line left of the data, drawn again after the copy
}

TEST_F(DrawerTest, RowMarkerReplacesTheCurrentRowsHeaderText)
{
    KtkGrid* grid = Painted(2, 3, 1, 1, {20, 40, 40});
    grid->CellSet()->SetSelectionMode(1, 1);
    grid->SetCurrentCell(0, 1, 0, 0);
    Peer(grid)->texts.clear();
    grid->Redraw();
    for (const std::string& text : Peer(grid)->texts)
        EXPECT_EQ(text.find(":2"), std::string::npos) << text;   // row 1 shows "2" only as a marker
    const GdiSurface& s = Pixels(grid);
    // The marker of row 1: a triangle at the centre of the header cell (x 1..21, y 45..65).
    EXPECT_EQ(s.Pixel(9, 55), kBlack);
}

void checkGolden(const GdiSurface& surface, const std::string& name)
{
    const std::string path = "golden/" + name;
    const std::vector<std::uint8_t> bytes = GdiEncodePng(surface);
    if (std::getenv("HBV_UPDATE_GOLDENS") != nullptr) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        GTEST_SKIP() << "rewrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    const std::vector<std::uint8_t> golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytes == golden) << name << " differs from its golden picture";
}

// A layer table as the control's dialogs make it: numbered rows, names, a check column, a colour swatch
// column and an option column; one row selected, the current cell in it.
TEST_F(DrawerTest, GoldenLayerTable)
{
    KtkGrid* grid = MakeGrid(3, 4, 2, 1, 0, 290, 130);
    UseTestColors();
    grid->Widget()->SetBackground(KtkColor(65535, 65535, 65535));
    grid->Widget()->KtkWidgetExt::SetFontSpec("DejaVu Sans Mono/12/Normal");
    KtkGridCellSet& cells = *grid->CellSet();
    cells.SetSelectionMode(1, 1);
    cells.SetHeaderLimits(-1, 0);
    const char* names[] = {"TOP", "L2", "L3", "BOTTOM"};
    static KtkColor colours[] = {KtkColor(65535, 0, 0), KtkColor(0, 40000, 0), KtkColor(0, 0, 65535),
                                 KtkColor(50000, 30000, 0)};
    grid->SetCellText("Layer", -1, -1);
    grid->SetCellText("On", 0, -1);
    grid->SetCellText("Colour", 1, -1);
    grid->SetCellText("Mode", 2, -1);
    for (int r = 0; r < 4; ++r) {
        grid->SetCellText(names[r], -1, r);
        grid->SetCellType(KtkGridCheck, 0, r);
        grid->SetCellChecked(r != 2, 0, r);
        grid->SetCellType(KtkGridAction, 1, r);
        grid->SetCellBitmap(KtkGridSwatchBitmap, 1, r);
        grid->SetCellColors(&colours[r], nullptr, 1, r);
        grid->SetCellType(KtkGridOption, 2, r);
        grid->SetCellChoices("line", "fill", 2, r);
        grid->SetCellChecked(r % 2, 2, r);
    }
    cells.SetColumnWidth(-1, 48);
    cells.SetColumnWidth(0, 20);
    cells.SetColumnWidth(1, 56);
    cells.SetColumnWidth(2, 56);
    grid->Widget()->Show();
    grid->SelectRow(1);
    grid->SetCurrentCell(2, 1, 0, 0);
    grid->Redraw();
    checkGolden(Pixels(grid), "grid_layer_table.png");
}

}  // namespace
