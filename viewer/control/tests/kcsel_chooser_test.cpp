// The colour chooser on recording peers: its pages and table in either language, the swatch field driven
// by pointer events, the table filled from the palette and kept in step with the selection through the
// process-wide details flag, and the dialog's result after OK, Cancel and the close box.
#include "viewer/control/kcsel_dialog.h"
#include "viewer/control/kcsel_panel.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_string.h"
#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/tests/ktk_fake_platform.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Calls the callback installed on the target directly, with no event queue between, so whatever
// the event changes can be checked as soon as this returns. A kind that needs no position or value
// leaves them at 0; for TabChange the value is the index of the page.
void send(KtkEventHandler* target, int kind, int x = 0, int y = 0, int value = 0)
{
    KtkEvent event(kind);
    event.target = target;
    event.position = {x, y};
    event.value = value;
    target->GetCallback()(target->GetCallbackData(), &event);
}

// Press and release in the middle of swatch cell index.
void clickSwatch(KCselPanel* panel, int index)
{
    // Cells are 24 wide and 18 high, eight to a row: index 11 is column 3 of row 1, so the click
    // lands at (84, 27).
    const int x = 24 * (index % 8) + 12;
    const int y = 18 * (index / 8) + 9;
    send(panel->SwatchArea(), KtkEv::ButtonPress, x, y);
    send(panel->SwatchArea(), KtkEv::ButtonRelease, x, y);
}

// The row alone matters to these tests, since row n of the table stands for colour n.
int currentRow(KtkGrid* table)
{
    int column = 0;
    int row = 0;
    table->GetCurrentCell(column, row);
    return row;
}

class KCselTest : public testing::Test {
protected:
    // The details flag outlives any one chooser, so it is cleared before and after each test;
    // otherwise a test that ends on the details page would change how the next one starts.
    void SetUp() override
    {
        palette = std::make_unique<KgrColorResource>(WriteTestPalette().c_str(), "TEST");
        KCselSetDetailsShown(0);
    }
    void TearDown() override
    {
        KCselSetDetailsShown(0);
        // Undoes the code set chosen by the title test, which would otherwise carry over into
        // later tests.
        KMbResetCodeSet();
    }

    FakePlatform platform;
    // The dialogs are given the bare pointer, so the palette stays with the fixture and each test
    // deletes its dialogs before the fixture goes.
    std::unique_ptr<KgrColorResource> palette;
};

} // namespace

TEST_F(KCselTest, PagesAndTableAreTitledInEitherLanguage)
{
    struct Case {
        int codeSet;
        const char* all;
        const char* details;
    };
    for (const Case& c : {Case{KMbCodeSetPlain, "All", "Details"},
                          Case{KMbCodeSetSjis, "\x91\x53\x82\xc4", "\x8f\xda\x8d\xd7"}}) {
        // Chosen before the dialog is built, because the titles are read back right after
        // construction with nothing in between to refresh them.
        KMbResetCodeSet(c.codeSet);
        KCselDialog* dialog = new KCselDialog(palette.get());
        KCselPanel* panel = dialog->Panel();
        KString title;
        int image = 0;
        panel->TabBox()->GetPageTab(0, title, image);
        EXPECT_STREQ(title.Text(), c.all);
        panel->TabBox()->GetPageTab(1, title, image);
        EXPECT_STREQ(title.Text(), c.details);
        EXPECT_EQ(dialog->ButtonRow(), c.codeSet == KMbCodeSetPlain ? " OK |Cancel"
                                                                   : " OK |\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b");
        KtkGrid* table = panel->Table();
        // One row for each swatch cell, 19 rows of 8, whatever the size of the palette. Index -1
        // addresses the titles: row -1 holds the column titles and column -1 the row numbers,
        // which run from 0 to 151.
        EXPECT_EQ(table->RowCount(), 152);
        EXPECT_STREQ(table->CellText(-1, -1), "No.");
        EXPECT_STREQ(table->CellText(0, -1), "Color");
        EXPECT_STREQ(table->CellText(1, -1), "UNIX");
        EXPECT_STREQ(table->CellText(-1, 151), "151");
        dialog->DeleteSelf();
    }
}

TEST_F(KCselTest, PointerEventsOnTheSwatchesChoose)
{
    KCselDialog* dialog = new KCselDialog(palette.get());
    KCselPanel* panel = dialog->Panel();
    clickSwatch(panel, 11);
    EXPECT_EQ(panel->GetSelection(), 11);
    // Pressed on one cell, released over another: nothing changes.
    send(panel->SwatchArea(), KtkEv::ButtonPress, 24 * 4 + 3, 3);
    send(panel->SwatchArea(), KtkEv::Motion, 24 * 5 + 3, 3);
    // The press was at x 99, in cell 4, and the release is at x 123, in cell 5, so the earlier
    // choice of 11 has to survive.
    send(panel->SwatchArea(), KtkEv::ButtonRelease, 24 * 5 + 3, 3);
    EXPECT_EQ(panel->GetSelection(), 11);
    // A double click chooses without a press and release before it: (51, 57) is column 2 of row 3,
    // and 3 * 8 + 2 = 26.
    send(panel->SwatchArea(), KtkEv::DoubleClick, 24 * 2 + 3, 18 * 3 + 3);
    EXPECT_EQ(panel->GetSelection(), 26);
    // Presses on the table's widget are the grid's own.
    send(panel->TableWidget(), KtkEv::ButtonPress, 3, 3);
    send(panel->TableWidget(), KtkEv::ButtonRelease, 3, 3);
    // The point (3, 3) would be cell 0 in the swatch field, so a selection of 0 here would mean
    // the table's events had been taken for swatch clicks.
    EXPECT_EQ(panel->GetSelection(), 26);
    dialog->DeleteSelf();
}

TEST_F(KCselTest, TheFirstPaintFillsTheTableAsFarAsThePaletteGoes)
{
    KCselDialog* dialog = new KCselDialog(palette.get());
    KCselPanel* panel = dialog->Panel();
    KtkGrid* table = panel->Table();
    panel->SetSelection(5);
    // Building the dialog and selecting a colour leave the colour names unset; the first Expose of
    // the swatch field fills them in.
    EXPECT_EQ(table->CellText(0, 0), nullptr);
    send(panel->SwatchArea(), KtkEv::Expose);
    EXPECT_STREQ(table->CellText(0, 2), palette->GetColorName(2));
    EXPECT_STREQ(table->CellText(0, 141), palette->GetColorName(141));
    EXPECT_EQ(table->CellText(0, 142), nullptr);   // past the palette's 142 colours
    EXPECT_EQ(table->CellKind(0, 2), KtkGridEmpty);
    KtkGridCellAttr white, yellow;
    table->GetCellAttributes(white, 0, 0);          // palette colour 0: black, written in white
    table->GetCellAttributes(yellow, 0, 5);         // palette colour 5: yellow, written in black
    ASSERT_NE(white.foreground, nullptr);
    ASSERT_NE(yellow.foreground, nullptr);
    EXPECT_STREQ(white.foreground->GetName(), "white");
    EXPECT_STREQ(yellow.foreground->GetName(), "black");
    // Filling the table shows the details: the table follows the selection.
    EXPECT_EQ(KCselDetailsShown(), 1);
    // Colour 5 was selected before the table was filled, so filling must also bring over a
    // selection made earlier.
    EXPECT_EQ(currentRow(table), 5);
    dialog->DeleteSelf();
}

TEST_F(KCselTest, PageChangesSetOneFlagForEveryChooser)
{
    KCselDialog* first = new KCselDialog(palette.get());
    KCselDialog* second = new KCselDialog(palette.get());
    first->Panel()->SetSelection(3);
    send(first->Panel()->TabBox(), KtkEv::TabChange, 0, 0, 1);
    EXPECT_EQ(KCselDetailsShown(), 1);
    // Colour 3 was selected while the flag was still 0; turning to the details page moves the
    // table to it.
    EXPECT_EQ(currentRow(first->Panel()->Table()), 3);
    second->Panel()->SetSelection(8);   // carried into the other chooser's table too
    EXPECT_EQ(currentRow(second->Panel()->Table()), 8);

    // Page 0 is turned to in the second chooser, yet the first one's table stops following as
    // well, because both read the same flag.
    send(second->Panel()->TabBox(), KtkEv::TabChange, 0, 0, 0);
    EXPECT_EQ(KCselDetailsShown(), 0);
    first->Panel()->SetSelection(9);    // the table no longer follows
    EXPECT_EQ(currentRow(first->Panel()->Table()), 3);

    // Moving the table's current row chooses.
    first->Panel()->Table()->SetCurrentCell(0, 12, 1, 0);
    // This direction does not depend on the flag, which is still 0 here.
    EXPECT_EQ(first->Panel()->GetSelection(), 12);
    first->DeleteSelf();
    second->DeleteSelf();
}

TEST_F(KCselTest, TheResultFollowsOkCancelAndTheCloseBox)
{
    struct Case {
        const char* name;
        // The value -100 is only this table's mark and is never passed to Choose, unlike -5, which
        // is passed and must come out as -1.
        int start;   // -100: Show without a colour
        std::function<void(KCselDialog*)> act;
        int result;
    };
    auto ok = [](KCselDialog* d) { send(d->OkButton(), KtkEv::Click); };
    const Case cases[] = {
        {"ok keeps the start", 7, ok, 7},
        {"a swatch then ok", 7, [&](KCselDialog* d) { clickSwatch(d->Panel(), 11); ok(d); }, 11},
        {"cancel", 7, [&](KCselDialog* d) { clickSwatch(d->Panel(), 11); send(d->CancelButton(), KtkEv::Click); }, -1},
        {"close box", 7,
         [](KCselDialog* d) {
             // The close box is played by handing the dialog the query itself, as no button stands
             // for it.
             KtkEvent close(KtkEv::QueryClose);
             d->OnQueryClose(&close);
         },
         -1},
        {"show starts empty", -100, ok, -1},
        {"a negative start is none", -5, ok, -1},
    };
    for (const Case& c : cases) {
        KCselDialog* dialog = new KCselDialog(palette.get());
        bool shown = false;
        // Runs while Show or Choose is still under way, so each case acts on a dialog that is
        // already shown and ends it from within that call.
        platform.onWindowShow = [&] {
            shown = dialog->IsShown();
            c.act(dialog);
        };
        if (c.start == -100)
            dialog->Show();
        else
            dialog->Choose(c.start);
        EXPECT_TRUE(shown) << c.name;
        EXPECT_FALSE(dialog->IsShown()) << c.name;
        // Cancel and the close box answer -1, not the starting colour: with start 7 and swatch 11
        // clicked, cancelling gives neither 7 nor 11.
        EXPECT_EQ(dialog->GetSelection(), c.result) << c.name;
        // The hook holds references to this round's locals, so it is dropped before the dialog is
        // deleted and they go out of scope.
        platform.onWindowShow = nullptr;
        dialog->DeleteSelf();
    }
}
