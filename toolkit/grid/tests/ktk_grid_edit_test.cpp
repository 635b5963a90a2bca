// In-place editing: which editor a cell gets, the characters typed into the current cell, committing into
// the selected cells of the column (at once, or later when the editor loses the focus), dropping an edit,
// and rows growing for multi-line texts.
#include "toolkit/grid/ktk_grid_editors.h"
#include "toolkit/grid/ktk_grid_input.h"
#include "toolkit/grid/tests/grid_fixture.h"

namespace {

// Each test opens an editor on a grid of 3 columns and 4 rows, changes its text, ends the edit,
// and reads the cells back. Table() makes the grid with (0, 0) as the current cell, since keys act
// on the current cell while StartEdit() names its own. Enter, EndEdit(1), choosing a list item, or
// a message posted when the focus leaves carries the editor's text into the cells; Escape discards
// it. Editor() is null whenever no edit is open, which is how the tests tell that one has ended.
class EditTest : public GridTest {
protected:
    KtkGrid* Table()
    {
        KtkGrid* grid = ShownGrid(3, 4, 0, 0);
        grid->SetCurrentCell(0, 0, 0, 0);
        return grid;
    }
    static KtkWidgetBase* Editor(KtkGrid* grid) { return grid->Drawer()->Editor(); }
};

TEST_F(EditTest, F2OnACheckCellSelectsItButOpensNoEditor)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridCheck, 0, 0);
    Key(grid, KtkKey::MakeSpecial(2));
    EXPECT_EQ(Editor(grid), nullptr);
    EXPECT_TRUE(grid->IsCellSelected(0, 0));
}

TEST_F(EditTest, TypedCharactersOpenTheEditorOfTheCell)
{
    KtkGrid* grid = Table();
    // A refused character leaves the text the editor opened with, while an accepted one replaces
    // all of it: on whole number "42", 'x' gives "42" and '7' gives "7".
    struct Case {
        int type, inputKind;
        const char* text;
        int typed;
        const char* edited;
    } cases[] = {
        {KtkGridText, KtkGridWholeNumber, "42", 'x', "42"},
        {KtkGridText, KtkGridWholeNumber, "42", '7', "7"},
        {KtkGridText, KtkGridRealNumber, "4.5", 8, ""},   // Backspace empties a just-opened editor
        {KtkGridText, KtkGridAnyText, "old", 'n', "n"},
        {KtkGridNumber, KtkGridRealNumber, "1.5", 'q', "1.5"},
        {KtkGridNumber, KtkGridRealNumber, "1.5", '5', "5.0"},   // the digit over the step of 0.1
        {KtkGridNumber, KtkGridWholeNumber, "12", '5', "5"},
    };
    for (const Case& c : cases) {
        grid->SetCellType(c.type, 0, 0);
        grid->SetCellInputKind(c.inputKind, 0, 0);
        grid->SetCellText(c.text, 0, 0);
        Key(grid, KtkKey(c.typed));
        // Even a refused character must open the editor, as 'x' does on a whole number cell.
        ASSERT_NE(Editor(grid), nullptr) << c.text;
        Key(grid, KtkKey(13));
        EXPECT_STREQ(grid->CellText(0, 0), c.edited) << c.text << " typed " << c.typed;
        // Enter moves on after an edit of one cell, so the next case needs the current cell put
        // back.
        grid->SetCurrentCell(0, 0, 0, 0);
    }
}

// A number cell's spin editor keeps the decimals of the text it opens with.
TEST_F(EditTest, TheSpinEditorOfANumberCellKeepsReals)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridNumber, 1, 1);
    for (const char* text : {"1.5", "-0.25", "7", "2e-3"}) {
        grid->SetCellText(text, 1, 1);
        grid->StartEdit(1, 1);
        grid->EndEdit(1);
        // Compared as numbers because the editor may write the value differently, for example 2e-3
        // as 0.002.
        EXPECT_DOUBLE_EQ(std::strtod(grid->CellText(1, 1), nullptr), std::strtod(text, nullptr)) << text;
    }
}

TEST_F(EditTest, EnterWritesTheEditIntoEverySelectedCellOfTheColumn)
{
    KtkGrid* grid = Table();
    // Rows 0 to 2 are selected and row 3 is left out, to show where the commit stops.
    for (int r = 0; r < 3; ++r)
        grid->SelectCell(1, 1, r);
    grid->SetCurrentCell(1, 0, 0, 0);
    Key(grid, KtkKey::MakeSpecial(2));
    auto* field = dynamic_cast<KtkGridEditField*>(Editor(grid));
    // The cast gives null both for a missing editor and for one of another class, so this covers
    // both.
    ASSERT_NE(field, nullptr);
    field->ReplaceSelection("same");
    Key(grid, KtkKey(13));
    for (int r = 0; r < 3; ++r)
        EXPECT_STREQ(grid->CellText(1, r), "same") << r;
    // A cell that was never written returns null, not an empty text.
    EXPECT_EQ(grid->CellText(1, 3), nullptr);
    int c = 0, r = 0;
    grid->GetCurrentCell(c, r);
    EXPECT_EQ(r, 0);   // with many cells edited, Enter does not move on
}

TEST_F(EditTest, EscapeDropsTheEditAndMultiLineTextsGrowTheRow)
{
    KtkGrid* grid = Table();
    grid->SetCellText("kept", 0, 0);
    // The 'z' replaces "kept" in the editor, so Escape has a real change to drop.
    Key(grid, KtkKey('z'));
    Key(grid, KtkKey(27));
    EXPECT_STREQ(grid->CellText(0, 0), "kept");
    EXPECT_EQ(Editor(grid), nullptr);
    grid->StartEdit(0, 1);
    dynamic_cast<KtkGridEditField*>(Editor(grid))->ReplaceSelection("one\ntwo\nthree");
    grid->EndEdit(1);
    // Two line breaks make three lines of 16 pixels each, so row 1 must be 48 high.
    EXPECT_EQ(grid->CellSet()->GetRowHeight(1), 3 * 16);
}

TEST_F(EditTest, AnEditorLosingTheFocusCommitsFromTheMessageLoop)
{
    KtkGrid* grid = Table();
    // The callbacks capture nothing and reach these lists through their data pointer.
    struct Calls {
        std::vector<std::string> started, changed;
    } calls;
    grid->SetEditStartCallback(
        [](int c, int r, int type, KtkWidgetBase* editor, KtkGrid*, void* data) {
            static_cast<Calls*>(data)->started.push_back(Args({c, r, type, editor != nullptr}));
        },
        &calls);
    grid->SetValueChangedCallback(
        [](int c, int r, int type, KtkWidgetBase* editor, KtkGrid*, void* data) {
            static_cast<Calls*>(data)->changed.push_back(Args({c, r, type, editor != nullptr}));
        },
        &calls);
    grid->StartEdit(2, 3);
    auto* field = dynamic_cast<KtkGridEditField*>(Editor(grid));
    field->ReplaceSelection("deferred");
    KtkEvent focusOut(KtkEv::FocusOut);
    // The event goes to the field itself, as it is the editor and not the grid that loses the
    // focus.
    focusOut.target = field;
    session->GetDispatcher()->Dispatch(&focusOut);
    // Losing the focus only posts the commit: until the message runs, the editor stays active and
    // the cell stays empty.
    EXPECT_TRUE(KtkGridIsEditorActive());
    EXPECT_EQ(KtkGridGetEditorWindow(), grid->Widget());
    EXPECT_EQ(grid->CellText(2, 3), nullptr);   // not yet
    Peer(grid)->RunPosted();
    EXPECT_FALSE(KtkGridIsEditorActive());
    EXPECT_STREQ(grid->CellText(2, 3), "deferred");
    // Column 2, row 3, cell type 1, editor present. The single entry in each list shows that each
    // callback ran once.
    EXPECT_EQ(calls.started, std::vector<std::string>{"2 3 1 1"});
    EXPECT_EQ(calls.changed, std::vector<std::string>{"2 3 1 1"});
}

TEST_F(EditTest, APickListStoresTheChosenItemOrNothing)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridList, 0, 2);
    grid->SetCellText("before", 0, 2);
    grid->SetEditStartCallback(
        [](int, int, int, KtkWidgetBase* editor, KtkGrid*, void*) {
            // The cast holds because the only cell edited in this test is a list cell.
            auto* list = static_cast<KtkOptionList*>(editor);
            list->AppendItem("red", nullptr);
            list->AppendItem("green", nullptr);
        },
        nullptr);
    grid->StartEdit(0, 2);
    grid->EndEdit(1);
    EXPECT_STREQ(grid->CellText(0, 2), "before");   // nothing chosen: nothing stored
    grid->StartEdit(0, 2);
    auto* list = dynamic_cast<KtkGridEditList*>(Editor(grid));
    // Items count from 0 in the order the start callback appended them, so item 1 is "green".
    list->SetSelected(1, 1);
    KtkEvent chosen(KtkEv::Activate);
    chosen.target = list;
    session->GetDispatcher()->Dispatch(&chosen);   // choosing an item ends the edit
    EXPECT_EQ(Editor(grid), nullptr);
    EXPECT_STREQ(grid->CellText(0, 2), "green");
}

}  // namespace
