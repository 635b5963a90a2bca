// The grid's clipboard: the text of a copied block (read back by Python's csv module as tab-separated
// text), the copy limits and refusals, pasting that tiles a block over a larger selection or refuses a
// misfit, state words and input kinds on paste, and what cut and clear empty.
#include "toolkit/grid/tests/grid_fixture.h"
#include "toolkit/grid/tests/oracle.h"

namespace {

// The tests fill the clipboard by copying a selection or by SetClipboard, paste over another
// selection, and compare the cells. The clipboard belongs to the grid's peer, so a text copied
// from one grid has to be handed to another by SetClipboard. Refusals are seen in two ways:
// Messages counts the windows shown, and the clipboard or the cells must be unchanged. That count
// runs on through a test, so a later check needs the difference or the running total. Selections
// add up as well, until ClearSelection is called.
class ClipboardTest : public GridTest {
protected:
    int Messages() const { return platform.log.Count("window.Show"); }
    void SetClipboard(KtkGrid* grid, const std::string& text)
    {
        // The text and the flag are set together, so that the peer reports a clipboard that has
        // content.
        Peer(grid)->clipboard = text;
        Peer(grid)->hasClipboard = true;
    }
};

TEST_F(ClipboardTest, ABlockIsCopiedRowByRow)
{
    KtkGrid* grid = ShownGrid(3, 3, 0, 0);
    grid->SetCellText("a", 0, 0);
    grid->SetCellText("b", 1, 0);
    grid->SetCellText("c", 0, 1);
    grid->SetCellText("d", 1, 1);
    grid->SelectRange(0, 0, 1, 1);
    grid->Copy();
    EXPECT_EQ(Peer(grid)->clipboard, "a\tb\r\nc\td\r\n");
    grid->SetCellType(KtkGridCheck, 2, 0);
    grid->SetCellType(KtkGridOption, 2, 1);
    grid->SetCellChoices("one", "two", 2, 1);
    // This adds to the block selected before, so the copy now spans three columns. The state cells
    // give the text they show: OFF, and the second choice for the unchecked option.
    grid->SelectRange(2, 0, 2, 1);
    grid->Copy();
    EXPECT_EQ(Peer(grid)->clipboard, "a\tb\tOFF\r\nc\td\ttwo\r\n");
}

// Texts holding tabs, line feeds, carriage returns or a leading double quote are quoted, so that Python's
// reader of tab-separated text (and our own paste) gets every text back; only the carriage returns of a
// text with line feeds are dropped.
TEST_F(ClipboardTest, CopiedTextReadsBackInTheTabSeparatedDialect)
{
    const std::vector<std::string> texts = {"plain",        "tab\there",   "line\nfeed", "quote\"inside",
                                            "\"leading",    "both\r\nends", "",           "cr\ronly",
                                            "comma, too",   "trailing\r",   "x\"\"y\"",   "\xe9t\xe9"};
    KtkGrid* grid = ShownGrid(3, 4, 0, 0);
    // The twelve texts fill the table row by row; number 5, "both\r\nends", lands in column 2 of
    // row 1.
    for (std::size_t i = 0; i < texts.size(); ++i)
        grid->SetCellText(texts[i].c_str(), static_cast<int>(i % 3), static_cast<int>(i / 3));
    grid->SelectRange(0, 0, 2, 3);
    grid->Copy();
    const std::string path = env.Directory() + "/copied.txt";
    WriteFile(path, Peer(grid)->clipboard);
    Rows expected(4);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string text = texts[i];
        // So "both\r\nends" is expected as "both\nends", while "cr\ronly" and "trailing\r" have no
        // line feed and keep their carriage returns.
        if (text.find('\n') != std::string::npos)
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        expected[i / 3].push_back(text);
    }
    EXPECT_EQ(PythonReads(path, "excel-tab"), expected);
    // Pasted back into an empty copy of the table, every text arrives as Python read it.
    KtkGrid* copy = ShownGrid(3, 4, 0, 0);
    SetClipboard(copy, Peer(grid)->clipboard);
    copy->SelectRange(0, 0, 2, 3);
    copy->Paste();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const char* pasted = copy->CellText(static_cast<int>(i % 3), static_cast<int>(i / 3));
        // A cell may hold null after an empty field is pasted, which counts as the empty text
        // here.
        EXPECT_EQ(std::string(pasted ? pasted : ""), expected[i / 3][i % 3]) << i;
    }
}

TEST_F(ClipboardTest, CopiesOfGapsAndOfTooManyCellsAreRefused)
{
    // One row more than the largest accepted block needs: 4 columns by 65536 rows make 262144
    // cells.
    KtkGrid* grid = ShownGrid(4, 65537, 0, 0);
    SetClipboard(grid, "before");
    grid->SelectCell(1, 1, 0);
    // Column 2 between the two cells is not selected, so they do not form a block.
    grid->SelectCell(1, 3, 0);
    grid->Copy();
    EXPECT_EQ(Messages(), 1);
    EXPECT_EQ(Peer(grid)->clipboard, "before");
    grid->ClearSelection();
    grid->SelectRange(0, 0, 3, 65535);   // 262144 cells
    grid->Copy();
    EXPECT_EQ(Messages(), 1);
    // The cells are empty, so each row is three tabs and "\r\n", five bytes in all.
    EXPECT_EQ(Peer(grid)->clipboard.size(), 65536u * 5);   // three tabs and a line end per row
    // With this cell 262145 are selected, and the total of messages goes from 1 to 2.
    grid->SelectCell(1, 0, 65536);
    grid->Copy();
    EXPECT_EQ(Messages(), 2);
}

// Each side of the selection must be a whole multiple of the block's side; otherwise one message
// appears and no cell changes.
TEST_F(ClipboardTest, PastedBlocksRepeatOverLargerSelectionsThatAreWholeMultiples)
{
    KtkGrid* grid = ShownGrid(6, 3, 0, 0);
    struct Case {
        const char* block;
        // The last selected column and row, both inclusive: column2 3 means four columns, into
        // which a block two wide fits twice, while column2 2 means three and is refused.
        int column2, row2;
        bool accepted;
        const char* rows;
    } cases[] = {
        {"v\r\n", 5, 0, true, "v v v v v v|- - - - - -"},
        {"a\tb\r\n", 3, 0, true, "a b a b - -|- - - - - -"},
        {"a\tb\r\n", 2, 0, false, "- - - - - -|- - - - - -"},
        {"a\tb\r\nc\td\r\n", 3, 1, true, "a b a b - -|c d c d - -"},
        {"a\tb\r\nc\td\r\n", 3, 2, false, "- - - - - -|- - - - - -"},
    };
    for (const Case& c : cases) {
        grid->ClearSelection();
        for (int col = 0; col < 6; ++col) {
            for (int row = 0; row < 3; ++row)
                grid->SetCellText(nullptr, col, row);
        }
        SetClipboard(grid, c.block);
        const int before = Messages();
        grid->SelectRange(0, 0, c.column2, c.row2);
        grid->Paste();
        std::string rows;
        // Two rows are enough, as no accepted case reaches beyond row 1.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 6; ++col) {
                const char* text = grid->CellText(col, row);
                // Blanks part the columns and a bar parts the rows; an empty cell is written as
                // "-".
                rows += std::string(col ? " " : row ? "|" : "") + (text ? text : "-");
            }
        }
        EXPECT_EQ(rows, c.rows) << c.block << " over " << c.column2 + 1;
        EXPECT_EQ(Messages() - before, c.accepted ? 0 : 1);
    }
}

TEST_F(ClipboardTest, PastingIntoOneCellSelectsTheBlocksSizeUpToTheEdge)
{
    KtkGrid* grid = ShownGrid(3, 3, 0, 0);
    SetClipboard(grid, "1\t2\t3\r\n4\t5\t6\r\n");
    grid->SelectCell(1, 1, 2);
    // The block is three by two, but from (1, 2) only two columns and one row are left, so just
    // the fields 1 and 2 of its first line are pasted.
    grid->Paste();
    EXPECT_EQ(SelectionOf(grid), (std::vector<std::string>{"1,2", "2,2"}));
    EXPECT_STREQ(grid->CellText(2, 2), "2");
}

TEST_F(ClipboardTest, PastedFieldsMustSuitTheCell)
{
    KtkGrid* grid = ShownGrid(1, 6, 0, 0);
    grid->SetCellType(KtkGridCheck, 0, 0);
    grid->SetCellType(KtkGridCheck, 0, 1);
    grid->SetCellInputKind(KtkGridWholeNumber, 0, 2);
    grid->SetCellInputKind(KtkGridWholeNumber, 0, 3);
    grid->SetCellInputKind(KtkGridRealNumber, 0, 4);
    grid->SetCellType(KtkGridEmpty, 0, 5);
    int changes = 0;
    grid->SetValueChangedCallback([](int, int, int, KtkWidgetBase*, KtkGrid*, void* d) { ++*static_cast<int*>(d); },
                                  &changes);
    // One line for each of the six cells. A field that does not suit its cell is skipped alone,
    // and the lines after it still arrive.
    SetClipboard(grid, "on\r\nyes\r\n1.5\r\n12 \r\n-2.5e3\r\nx\r\n");
    grid->SelectRange(0, 0, 0, 5);
    grid->Paste();
    EXPECT_TRUE(grid->IsCellChecked(0, 0));
    EXPECT_FALSE(grid->IsCellChecked(0, 1));
    // Only "on" changed a state; the texts pasted into rows 3 and 4 do not raise this count.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(grid->CellText(0, 2), nullptr);   // a real number into an integer cell
    EXPECT_STREQ(grid->CellText(0, 3), "12 ");  // one trailing blank is allowed
    EXPECT_STREQ(grid->CellText(0, 4), "-2.5e3");
    EXPECT_EQ(grid->CellText(0, 5), nullptr);
}

TEST_F(ClipboardTest, CutAndClearEmptyOnlyTheCellsTheSwitchesAllow)
{
    KtkGrid* grid = ShownGrid(3, 1, 0, 0);
    grid->SetCellText("text", 0, 0);
    grid->SetCellType(KtkGridList, 1, 0);
    grid->SetCellText("list", 1, 0);
    grid->SetCellType(KtkGridAction, 2, 0);
    grid->SetCellText("action", 2, 0);
    grid->SelectRange(0, 0, 2, 0);
    grid->Cut();
    // All three texts are copied, although cutting then empties the text cell alone.
    EXPECT_EQ(Peer(grid)->clipboard, "text\tlist\taction\r\n");
    EXPECT_EQ(grid->CellText(0, 0), nullptr);
    EXPECT_STREQ(grid->CellText(1, 0), "list");
    EXPECT_STREQ(grid->CellText(2, 0), "action");
    grid->SetClearsListCells(1);
    grid->SetClearsActionCells(1);
    // Answering 1 accepts every change, so the edit check stands in the way of neither clearing.
    grid->SetCellEditedCallback([](int, int, const char*, const char*, KtkGrid*, void*) { return 1; }, nullptr);
    grid->ClearSelectedCells();
    EXPECT_EQ(grid->CellText(1, 0), nullptr);
    EXPECT_EQ(grid->CellText(2, 0), nullptr);
}

}  // namespace
