// Colour cells: typed numbers (what is taken and what is refused, against a small palette), and a click
// on a colour cell of a display dialog, which runs the dialog's colour chooser from the cell's colour and
// writes the chosen colour into the cell and the dialog's list entry.
#include "viewer/control/hbv_colour_cell.h"

#include "foundation/k_string.h"
#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/tests/ktk_fake_platform.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/hbv_disp_lay_dlg.h"
#include "viewer/control/hbv_disp_net_dlg.h"
#include "viewer/control/hbv_disp_opt_dlg.h"
#include "viewer/control/kcsel_dialog.h"
#include "viewer/control/kcsel_panel.h"
#include "viewer/control/tests/hbv_colour_test_core.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>


TEST(ColourCell, TypedNumbersAreTakenOnlyWhenWholeAndInThePalette)
{
    const std::string path = WriteTestPalette();
    KgrColorResource palette(path.c_str(), "TEST");
    struct Case {
        const char* text;
        bool taken;
        int number;
    };
    const Case cases[] = {
        {"12", true, 12},
        {"0", true, 0},
        {"", true, 0},          // no digits read as colour 0
        {"12\n", true, 12},     // a control character may follow
        {" 7", true, 7},        // blanks before it, as strtol reads them
        {"12a", false, 0},
        {"12 ", false, 0},
        {"-1", false, 0},
        {"-0", true, 0},
        {"141", true, 141},     // the last of the 128 user colours after the 14
        {"142", false, 0},      // past the palette
        {"99999999999", false, 0},
        {"x", false, 0},        // no number, then a letter
    };
    for (const Case& c : cases) {
        int number = -5;
        HbvRgb rgb;
        rgb.red = -1;
        EXPECT_EQ(HbvReadTypedColour(c.text, palette, &number, &rgb), c.taken) << '"' << c.text << '"';
        EXPECT_EQ(number, c.taken ? c.number : -5) << '"' << c.text << '"';
        if (c.taken) {
            EXPECT_GE(rgb.red, 0) << '"' << c.text << '"';
        }
    }
}

TEST(ColourCell, TheChooserStartsFromTheCellsLeadingNumber)
{
    EXPECT_EQ(HbvCellColour("12"), 12);
    EXPECT_EQ(HbvCellColour("7x"), 7);
    EXPECT_EQ(HbvCellColour(""), -1);
    EXPECT_EQ(HbvCellColour(nullptr), -1);
}

namespace {

void send(KtkEventHandler* target, int kind, int x = 0, int y = 0)
{
    KtkEvent event(kind);
    event.target = target;
    event.position = {x, y};
    target->GetCallback()(target->GetCallbackData(), &event);
}

// The colour chooser among a window's children, or null.
KCselDialog* chooserOf(KtkObjectBase* window)
{
    for (KtkElement* e = window->GetFirstChild(); e; e = e->GetNext())
        if (auto* chooser = dynamic_cast<KCselDialog*>(e->AsObject()))
            return chooser;
    return nullptr;
}

class ColourCellClick : public testing::Test {
protected:
    static constexpr int kColour = 1;

    void SetUp() override
    {
        LoadColourTestPalette();
        dialog = new HbvDispLayDlg(ColourTestCore(), ColourTestContext());
        dialog->Refresh();
        // What the chooser does while it runs: the test's script, after noting where it started.
        platform.onWindowShow = [this] {
            KCselDialog* chooser = chooserOf(dialog);
            if (!chooser || !chooser->IsShown())
                return;
            ++runs;
            started = chooser->GetSelection();
            if (script)
                script(chooser);
        };
    }
    void TearDown() override
    {
        platform.onWindowShow = nullptr;
        dialog->DeleteSelf();
        DropColourTestPalette();
    }
    KtkGrid* grid() const { return dialog->Grid(); }
    // A user's click on the colour cell of a row, which the grid selects first.
    void clickCell(int row, bool select = true)
    {
        grid()->ClearSelection();
        if (select)
            grid()->SelectCell(1, grid()->FindColumnPosition(kColour), grid()->FindRowPosition(row));
        grid()->CallChange(kColour, row);
    }
    static void chooseSwatch(KCselDialog* chooser, int index)
    {
        const int x = 24 * (index % 8) + 12, y = 18 * (index / 8) + 9;
        send(chooser->Panel()->SwatchArea(), KtkEv::ButtonPress, x, y);
        send(chooser->Panel()->SwatchArea(), KtkEv::ButtonRelease, x, y);
    }
    static void ok(KCselDialog* chooser) { send(chooser->OkButton(), KtkEv::Click); }
    std::string rgbOf(int row)
    {
        KtkGridCellAttr cell;
        grid()->GetCellAttributes(cell, kColour, row);
        if (!cell.foreground)
            return "none";
        int r = 0, g = 0, b = 0;
        cell.foreground->GetRGB(r, g, b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }
    std::string paletteRgb(int index)
    {
        int r = 0, g = 0, b = 0;
        ColourTestPalette()->GetRGB(index, &r, &g, &b);
        return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
    }

    FakePlatform platform;
    HbvDispLayDlg* dialog = nullptr;
    std::function<void(KCselDialog*)> script;
    int runs = 0;
    int started = -99;
};

} // namespace

TEST_F(ColourCellClick, TheChosenColourGoesIntoTheCellAndItsEntry)
{
    script = [](KCselDialog* chooser) {
        chooseSwatch(chooser, 11);
        ok(chooser);
    };
    clickCell(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(started, 4) << "the chooser starts at the cell's colour";
    EXPECT_STREQ(grid()->CellText(kColour, 1), "11");
    EXPECT_EQ(dialog->Layers().At(1).colour, 11);
    EXPECT_EQ(rgbOf(1), paletteRgb(11));
    EXPECT_STREQ(grid()->CellText(kColour, 0), "3") << "other rows keep theirs";

    // The chooser stays with the dialog's window and serves the next click.
    KCselDialog* chooser = chooserOf(dialog);
    ASSERT_NE(chooser, nullptr);
    script = [](KCselDialog* c) {
        chooseSwatch(c, 12);
        ok(c);
    };
    clickCell(2);
    EXPECT_EQ(chooserOf(dialog), chooser);
    EXPECT_EQ(dialog->Layers().At(2).colour, 12);
}

TEST_F(ColourCellClick, CancelAndTheCloseBoxKeepTheColour)
{
    const std::function<void(KCselDialog*)> endings[] = {
        [](KCselDialog* c) { send(c->CancelButton(), KtkEv::Click); },
        [](KCselDialog* c) {
            KtkEvent close(KtkEv::QueryClose);
            c->OnQueryClose(&close);
        },
    };
    for (const auto& end : endings) {
        script = [&](KCselDialog* c) {
            chooseSwatch(c, 11);
            end(c);
        };
        clickCell(0);
        EXPECT_STREQ(grid()->CellText(kColour, 0), "3");
        EXPECT_EQ(dialog->Layers().At(0).colour, 3);
        EXPECT_EQ(rgbOf(0), paletteRgb(3));
    }
    EXPECT_EQ(runs, 2);
}

TEST_F(ColourCellClick, TheCellsTextSetsWhereTheChooserStarts)
{
    struct Case {
        const char* text;
        int started;
        const char* afterOk;   // OK pressed without choosing
    };
    const Case cases[] = {
        {"7", 7, "7"},
        {"7x", 7, "7"},         // the leading number
        {"", -1, ""},           // no colour: nothing chosen, nothing written
        {"200", 200, "200"},    // past the palette: OK writes nothing
    };
    script = ok;
    for (const Case& c : cases) {
        grid()->SetCellText(c.text, kColour, 0);
        clickCell(0);
        EXPECT_EQ(started, c.started) << c.text;
        EXPECT_STREQ(grid()->CellText(kColour, 0), c.afterOk) << c.text;
        EXPECT_EQ(rgbOf(0), paletteRgb(7)) << c.text << ": the colour of the first case stays";
    }
}

TEST_F(ColourCellClick, AClickedCellTakesTheColourEvenWhenNotSelected)
{
    script = [](KCselDialog* c) {
        chooseSwatch(c, 9);
        ok(c);
    };
    clickCell(0, false);
    EXPECT_STREQ(grid()->CellText(kColour, 0), "9");
    EXPECT_EQ(dialog->Layers().At(0).colour, 9);
    EXPECT_EQ(rgbOf(0), paletteRgb(9));
}

TEST_F(ColourCellClick, OnlyColourCellsOpenTheChooser)
{
    grid()->CallChange(0, 0);                   // the visible check column
    grid()->SetCellType(KtkGridText, kColour, 1);
    grid()->CallChange(kColour, 1);             // no longer a button cell
    grid()->SetCellType(KtkGridAction, kColour, 2);
    grid()->SetCellBitmap(-1, kColour, 2);
    grid()->CallChange(kColour, 2);             // a button cell without the swatch
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(chooserOf(dialog), nullptr);
}

TEST_F(ColourCellClick, TwoDialogsKeepTheirOwnChoosers)
{
    HbvDispLayDlg* other = new HbvDispLayDlg(ColourTestCore(), ColourTestContext());
    other->Refresh();
    script = ok;
    clickCell(0);
    other->Grid()->CallChange(kColour, 0);
    ASSERT_NE(chooserOf(dialog), nullptr);
    ASSERT_NE(chooserOf(other), nullptr);
    EXPECT_NE(chooserOf(dialog), chooserOf(other));
    other->DeleteSelf();
}

TEST_F(ColourCellClick, ANewPaletteGetsANewChooser)
{
    script = ok;
    clickCell(0);
    KCselDialog* first = chooserOf(dialog);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Palette(), ColourTestPalette());
    LoadColourTestPalette();   // the context made its palette again; the old one is gone
    script = [](KCselDialog* c) {
        chooseSwatch(c, 10);
        ok(c);
    };
    clickCell(0);
    KCselDialog* second = chooserOf(dialog);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Palette(), ColourTestPalette());
    EXPECT_STREQ(grid()->CellText(kColour, 0), "10");
    int choosers = 0;
    for (KtkElement* e = dialog->GetFirstChild(); e; e = e->GetNext())
        choosers += dynamic_cast<KCselDialog*>(e->AsObject()) != nullptr;
    EXPECT_EQ(choosers, 1);
}

TEST_F(ColourCellClick, TheNetAndOptionsDialogsChooseTheSameWay)
{
    script = [](KCselDialog* c) {
        chooseSwatch(c, 13);
        ok(c);
    };
    HbvDispNetDlg* nets = new HbvDispNetDlg(ColourTestCore(), ColourTestContext());
    nets->Refresh();
    HbvDispOptDlg* options = new HbvDispOptDlg(ColourTestCore(), ColourTestContext());
    options->Refresh();
    struct Case {
        KtkObjectBase* window;
        KtkGrid* grid;
        std::function<int()> entryColour;
        int before;
    };
    const Case cases[] = {
        {nets, nets->Grid(), [nets] { return nets->Nets().At(1).colour; }, 7},
        {options, options->Grid(), [options] { return options->Options().At(1).colour; }, 9},
    };
    for (const Case& c : cases) {
        platform.onWindowShow = [&] {
            KCselDialog* chooser = chooserOf(c.window);
            if (!chooser || !chooser->IsShown())
                return;
            started = chooser->GetSelection();
            script(chooser);
        };
        c.grid->SelectCell(1, c.grid->FindColumnPosition(kColour), c.grid->FindRowPosition(1));
        c.grid->CallChange(kColour, 1);
        EXPECT_EQ(started, c.before);
        EXPECT_STREQ(c.grid->CellText(kColour, 1), "13");
        EXPECT_EQ(c.entryColour(), 13);
    }
    platform.onWindowShow = nullptr;
    nets->DeleteSelf();
    options->DeleteSelf();
}
