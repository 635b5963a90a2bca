// The grid's popup menu: the clipboard items and their states, the per-type items of the cell under the
// pointer, labels by language, the program's items, and the chosen commands.
#include "toolkit/grid/ktk_grid_menu.h"
#include "toolkit/grid/tests/grid_fixture.h"

namespace {

// The tests open the popup menu at a point, compare its items as strings, and run commands by item
// name. Table() gives every column, the header included, a width of 40, so cells repeat every 46
// by 22 pixels and inside() can compute a point within a data cell: inside(1, 0) is (112, 33).
// Popup() must come before Items() or Choose(), because the cell under the pointer decides what
// the menu holds. Choose() sends the name and not the label, so it works whatever the label's
// wording or language.
KgeoPoint inside(int column, int row) { return {46 * (column + 1) + 20, 22 * (row + 1) + 11}; }

class MenuTest : public GridTest {
protected:
    KtkGrid* Table()
    {
        KtkGrid* grid = ShownGrid(3, 3, 1, 1);
        // Starts at -1 to set the header column too; inside() counts on it being as wide as the
        // others.
        for (int c = -1; c < 3; ++c)
            grid->CellSet()->SetColumnWidth(c, 40);
        return grid;
    }
    // The menu as "label/name/enabled" items, top to bottom; separators as "-".
    static std::vector<std::string> Items(KtkGridMenu* menu)
    {
        std::vector<std::string> out;
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            if (menu->GetItemKind(i) == KtkItemSeparator)
                out.push_back("-");
            else
                out.push_back(std::string(menu->GetItemLabel(i)) + "/" + menu->GetItemName(i) + "/" +
                              std::to_string(menu->IsItemEnabled(i)));
        }
        return out;
    }
    void Popup(KtkGrid* grid, KgeoPoint p) { Send(grid, KtkEv::MenuLoopEnter, p); }
    void Choose(KtkGrid* grid, const char* name)
    {
        KtkEvent event(KtkEv::MenuCommand);
        event.target = grid->Menu();
        event.SetText(name);
        session->GetDispatcher()->Dispatch(&event);
    }
};

// Item entries hold column, row and label; popup entries hold column and row.
struct MenuCalls {
    std::vector<std::string> items, popups;
};

TEST_F(MenuTest, OutsideTheCellsOnlyDisabledClipboardItemsShow)
{
    KtkGrid* grid = Table();
    MenuCalls calls;
    grid->AddMenuItem(nullptr, nullptr);
    // The three clipboard items take positions 0 to 2 and the null label became a separator at 3,
    // so this item lands at 4.
    EXPECT_EQ(grid->AddMenuItem("Extra", "Does something"), 4);
    grid->SetMenuCallback(
        [](int c, int r, const char* label, KtkGrid*, void* data) {
            static_cast<MenuCalls*>(data)->items.push_back(Args({c, r}) + " " + label);
        },
        &calls);
    // With the headers, the cells end near x = 184 and y = 88, so this point is over none of them.
    Popup(grid, {390, 290});
    EXPECT_EQ(Items(grid->Menu()), (std::vector<std::string>{"Cu&t/Cu&t/0", "&Copy/&Copy/0", "&Paste/&Paste/0", "-",
                                                             "Extra/Extra/1"}));
    Choose(grid, "Extra");
    // A column and row of -99999 tell the program that the pointer was over no cell.
    EXPECT_EQ(calls.items, std::vector<std::string>{"-99999 -99999 Extra"});
}

TEST_F(MenuTest, PerTypeItemsComeFirstAndAHeaderClickReportsTheHeaderCell)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridNumber, 1, 1);
    grid->SetCurrentCell(1, 1, 0, 0);
    MenuCalls calls;
    grid->SetMenuPopupCallback(
        [](int c, int r, KtkGridMenu*, KtkGrid*, void* data) {
            static_cast<MenuCalls*>(data)->popups.push_back(Args({c, r}));
        },
        &calls);
    Popup(grid, {20, 22 * 3 + 11});   // the header of row 2
    EXPECT_EQ(Items(grid->Menu()), (std::vector<std::string>{"C&hange/C&hange/1", "-", "Cu&t/Cu&t/1",
                                                             "&Copy/&Copy/1", "&Paste/&Paste/1"}));
    // The callback gets the cell under the pointer, header column -1 in row 2, although the
    // current cell is (1, 1).
    EXPECT_EQ(calls.popups, std::vector<std::string>{"-1 2"});
    grid->RemoveMenuItem(0);   // removes the per-type items, then refuses a clipboard item
    grid->RemoveMenuItem(2);
    // Five items were there: C&hange and its separator go, and index 2 is then &Paste, which
    // stays, leaving three.
    EXPECT_EQ(grid->Menu()->GetItemCount(), 3);
}

TEST_F(MenuTest, OptionAndCheckCellsOfferTheirTwoStates)
{
    KtkGrid* grid = Table();
    // All three cells are selected, so the command chosen over row 1 must switch rows 0 and 2 as
    // well.
    for (int r = 0; r < 3; ++r) {
        grid->SetCellType(KtkGridOption, 0, r);
        grid->SetCellChoices("Yes", "No", 0, r);
        grid->SelectCell(1, 0, r);
    }
    Popup(grid, inside(0, 1));
    // The label shows the cell's own choice text while the name stays &ON, which is what Choose()
    // sends.
    EXPECT_EQ(Items(grid->Menu())[0], "Yes/&ON/1");
    EXPECT_EQ(Items(grid->Menu())[1], "No/O&FF/1");
    Choose(grid, "&ON");
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(grid->IsCellChecked(0, r)) << r;
    EXPECT_EQ(grid->Menu()->CellItemCount(), 0);   // gone once the command has run
    grid->SetCellType(KtkGridCheck, 2, 2);
    grid->SetCellIndeterminate(1, 2, 2);
    Popup(grid, inside(2, 2));
    // Without choice texts, label and name are the same.
    EXPECT_EQ(Items(grid->Menu())[0], "&ON/&ON/1");
    EXPECT_EQ(Items(grid->Menu())[1], "O&FF/O&FF/0");
}

// Cut is offered where cut may empty the cell: list and action cells only by their switches.
TEST_F(MenuTest, CutFollowsTheClearSwitches)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridList, 0, 0);
    grid->SetCellType(KtkGridAction, 1, 0);
    grid->SetCellType(KtkGridCheck, 2, 0);
    // Cut's index depends on the per-type items in front of it, so it is asked for after each
    // popup. Opening the menu again also brings its enabled state up to date with the switches.
    auto cutEnabled = [&](int column) {
        Popup(grid, inside(column, 0));
        return grid->Menu()->IsItemEnabled(grid->Menu()->CellItemOffset());
    };
    EXPECT_EQ(cutEnabled(0), 0);
    EXPECT_EQ(cutEnabled(1), 0);
    EXPECT_EQ(cutEnabled(2), 0);
    grid->SetClearsListCells(1);
    EXPECT_EQ(cutEnabled(0), 1);
    // The list switch must not affect action cells, which have their own.
    EXPECT_EQ(cutEnabled(1), 0);
    grid->SetClearsActionCells(1);
    EXPECT_EQ(cutEnabled(1), 1);
    // Neither switch lets cut empty a check cell.
    EXPECT_EQ(cutEnabled(2), 0);
}

TEST_F(MenuTest, LabelsFollowTheLanguageRule)
{
    struct Case {
        // A set klang decides alone, in upper or lower case: "english" with ja_JP is not Japanese.
        // Only when it is null does lang count.
        const char* klang;
        const char* lang;
        bool japanese;
    } cases[] = {
        {nullptr, "C", false},         {nullptr, "ja_JP.UTF-8", true}, {"japanese", "C", true},
        {"JAPANESE", "C", true},       {"english", "ja_JP", false},     {"german", "C", false},
    };
    for (const Case& c : cases) {
        env.Set("LANG", c.lang);
        env.SetLanguage(c.klang);
        // Each case makes a new grid after setting the environment, so no menu from the case
        // before is reused.
        KtkGrid* grid = Table();
        grid->SetCellType(KtkGridText, 0, 0);
        Popup(grid, inside(0, 0));
        const std::string first = grid->Menu()->GetItemLabel(0);
        EXPECT_EQ(first == "\x95\xcf\x8dX(&H)", c.japanese) << (c.klang ? c.klang : "unset") << " " << c.lang;
        // The name is the same in both languages, so programs can compare it.
        EXPECT_STREQ(grid->Menu()->GetItemName(0), "C&hange");
        // Index 2 is Cut, behind the change item and its separator.
        EXPECT_EQ(std::string(grid->Menu()->GetItemLabel(2)) == "Cu&t", !c.japanese);
    }
}

TEST_F(MenuTest, ChangeOpensTheEditorAndChangeDialogCallsTheProgram)
{
    KtkGrid* grid = Table();
    grid->SetCellType(KtkGridAction, 1, 0);
    int changes = 0;
    grid->SetChangeCallback([](int, int, KtkGrid*, void* data) { ++*static_cast<int*>(data); }, &changes);
    Popup(grid, inside(1, 0));
    // An action cell gets the name with dots, and choosing it calls the change callback.
    EXPECT_STREQ(grid->Menu()->GetItemName(0), "C&hange...");
    Choose(grid, "C&hange...");
    EXPECT_EQ(changes, 1);
    Popup(grid, inside(2, 2));
    Choose(grid, "C&hange");
    int c = 0, r = 0;
    grid->GetEditCell(c, r);
    // Choosing C&hange edits the cell the menu was opened over, here column 2, row 2.
    EXPECT_EQ(Args({c, r}), "2 2");
    EXPECT_NE(grid->Drawer()->Editor(), nullptr);
}

}  // namespace
