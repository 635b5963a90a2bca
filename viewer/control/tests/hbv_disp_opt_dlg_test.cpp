// The display options dialog on a small fake core: the grid and both lists filled from the core, the
// colour cells' edit check, the visible checks, and OK (re-reading the data only when the padstack type
// changed) and Cancel (the core's values shown again).
#include "viewer/control/hbv_disp_opt_dlg.h"

#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/tests/ktk_fake_platform.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The fake core's whole state, with the member defaults as the starting point: assigning
// CoreOptions{} restores it. Unlike a log, it also keeps what SetDisplayOptions stores, so a later
// Refresh shows the values that OK handed over.
struct CoreOptions {
    int visible[3] = {1, 0, 1};
    int colour[3] = {3, 5, 7};
    int padstackKind = 0;
    int pinPosition = 4;
};

CoreOptions core;
std::string coreLog;
std::unique_ptr<KgrColorResource> palette;

KhbvContext* context()
{
    static char handle;
    return reinterpret_cast<KhbvContext*>(&handle);
}

const HbvCore& fakeCore()
{
    static const HbvCore table = [] {
        HbvCore c;
        c.GetPalette = [](KhbvContext*) { return palette.get(); };
        c.GetDisplayOptions = [](KhbvContext*, KhbvLayerEntryArray& rows, int* padstackKind, int* pinPosition) {
            const char* names[3] = {"Pin No.", "Pin Reference Point", "Padstack Reference Point"};
            for (int i = 0; i < 3; ++i) {
                // SetSize takes the row's index and returns that entry, so the three rows are
                // filled as 0, 1 and 2.
                KhbvLayerEntry& entry = rows.SetSize(i);
                entry.name.Assign(names[i]);
                entry.visible = core.visible[i];
                entry.colour = core.colour[i];
            }
            *padstackKind = core.padstackKind;
            *pinPosition = core.pinPosition;
        };
        c.SetDisplayOptions = [](KhbvContext*, KhbvLayerEntryArray& rows, int padstackKind, int pinPosition) {
            coreLog += "Set(";
            for (int i = 0; i < rows.Count(); ++i) {
                // Stores by index into arrays of three, so the dialog must hand back no more rows
                // than it was given, in the same order.
                core.visible[i] = rows.At(i).visible;
                core.colour[i] = rows.At(i).colour;
                // One visible/colour pair per row, then the padstack kind and the pin position:
                // "1/3 1/5 1/7 0 4" is three rows, kind 0 and position 4.
                coreLog += std::to_string(core.visible[i]) + "/" + std::to_string(core.colour[i]) + " ";
            }
            core.padstackKind = padstackKind;
            core.pinPosition = pinPosition;
            coreLog += std::to_string(padstackKind) + " " + std::to_string(pinPosition) + ") ";
        };
        // Logged apart from Redraw, so a test can see both whether the data was read again and
        // that this came before the drawing.
        c.ReloadFoot = [](KhbvContext*) { coreLog += "ReloadFoot "; };
        c.Redraw = [](KhbvContext*) { coreLog += "Redraw "; };
        return c;
    }();
    return table;
}

class DispOptTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Needed because SetDisplayOptions changes core, and a test that pressed OK would
        // otherwise pass its values on to the next.
        core = CoreOptions{};
        coreLog.clear();
        // Made before the dialog, which gets it as a raw pointer through GetPalette, and released
        // after it in TearDown.
        palette = std::make_unique<KgrColorResource>(WriteTestPalette().c_str(), "TEST");
        platform_ = std::make_unique<FakePlatform>();
        dialog_ = new HbvDispOptDlg(fakeCore(), context());
        dialog_->Refresh();
    }
    void TearDown() override
    {
        dialog_->DeleteSelf();
        platform_.reset();
        palette.reset();
    }

    void click(KtkButton* button)
    {
        KtkEvent event(KtkEv::Click);
        event.target = button;
        // Calls the registered handler directly, with the data registered for it.
        button->GetCallback()(button->GetCallbackData(), &event);
    }
    KtkGrid* grid() const { return dialog_->Grid(); }

    std::unique_ptr<FakePlatform> platform_;
    HbvDispOptDlg* dialog_ = nullptr;
};

TEST_F(DispOptTest, RefreshFillsTheRowsAndListsFromTheCore)
{
    ASSERT_EQ(3, grid()->RowCount());
    EXPECT_STREQ("Pin Reference Point", grid()->CellText(-1, 1));
    EXPECT_EQ(KtkGridCheck, grid()->CellKind(0, 0));
    EXPECT_EQ(KtkGridAction, grid()->CellKind(1, 0));
    EXPECT_EQ(1, grid()->IsCellChecked(0, 0));
    EXPECT_EQ(0, grid()->IsCellChecked(0, 1));
    EXPECT_STREQ("7", grid()->CellText(1, 2));
    KtkGridCellAttr attributes;
    grid()->GetCellAttributes(attributes, 1, 2);
    // Row 2 has colour number 7, so the text of its cell must be drawn in palette colour 7. The
    // two sets of variables start from different values, 0 and -1, so they cannot agree merely by
    // both being left unset.
    int red = 0, green = 0, blue = 0;
    ASSERT_TRUE(palette->GetRGB(7, &red, &green, &blue));
    ASSERT_NE(nullptr, attributes.foreground);
    int r = -1, g = -1, b = -1;
    attributes.foreground->GetRGB(r, g, b);
    EXPECT_EQ(red, r);
    EXPECT_EQ(green, g);
    EXPECT_EQ(blue, b);
    EXPECT_EQ(9, dialog_->PinPositionList()->GetItemCount());
    EXPECT_EQ(4, dialog_->PadstackList()->GetItemCount());
    // The core's numbers serve directly as list indexes: position 4 selects item 4 of nine, kind 0
    // the first of four.
    EXPECT_EQ(4, dialog_->PinPositionList()->GetSelection(nullptr));
    EXPECT_EQ(0, dialog_->PadstackList()->GetSelection(nullptr));
}

TEST_F(DispOptTest, ColourCellsTakeOnlyWholePaletteNumbers)
{
    // One edit of row 1, whose colour number is 5 beforehand; a refused edit must leave that 5 in
    // place.
    struct Case {
        int column;
        const char* text;
        int taken;
        int colour;   // the entry's colour number afterwards
    };
    // "12" is taken whole, while a trailing letter, a minus sign or a number outside the palette
    // is refused. Empty text is taken and stands for 0. In column 0 even a good number is refused.
    const Case cases[] = {
        {1, "12", 1, 12}, {1, "12a", 0, 5}, {1, "-1", 0, 5}, {1, "999", 0, 5}, {1, "", 1, 0}, {0, "4", 0, 5},
    };
    for (const Case& c : cases) {
        core = CoreOptions{};
        // Reloads the working copy for each case. Without it the 12 taken by the first case would
        // still be there when the second expects 5.
        dialog_->Refresh();
        EXPECT_EQ(c.taken, dialog_->OnCellEdited(c.column, 1, c.text)) << c.text;
        EXPECT_EQ(c.colour, dialog_->Options().At(1).colour) << c.text;
    }
    // The rows are numbered 0 to 2, so 3 is the first number out of range.
    EXPECT_EQ(0, dialog_->OnCellEdited(1, 3, "2")) << "a row past the options";
    EXPECT_EQ("", coreLog) << "nothing reaches the core before OK";
}

TEST_F(DispOptTest, OkRereadsTheDataOnlyWhenThePadstackTypeChanged)
{
    // The value comes first, then column 0 and row 1: the one option that started hidden is
    // switched on, and OnValueChanged copies that into the entry.
    grid()->SetCellChecked(1, 0, 1);
    dialog_->OnValueChanged(0, 1);
    dialog_->OnValueChanged(1, 0);   // not the visible column: no change
    click(dialog_->OkButton());
    // Row 1 went from 0/5 to 1/5. The kind is still 0, so no ReloadFoot appears.
    EXPECT_EQ("Set(1/3 1/5 1/7 0 4) Redraw ", coreLog);

    coreLog.clear();
    // Takes up what the first OK stored, so the second run starts from 1/5 in row 1 and differs by
    // the kind alone.
    dialog_->Refresh();
    dialog_->PadstackList()->SetSelected(2, 1);   // "Thermal"
    click(dialog_->OkButton());
    // The kind went from 0 to 2. The data is read again before the redraw, so that the drawing
    // uses the new data.
    EXPECT_EQ("Set(1/3 1/5 1/7 2 4) ReloadFoot Redraw ", coreLog);
}

TEST_F(DispOptTest, CancelLeavesTheCoreAndShowsItsValuesAgain)
{
    // Item 8 is the last of the nine positions. The list and the colour edit below change the
    // dialog alone, and Cancel must undo both.
    dialog_->PinPositionList()->SetSelected(8, 1);
    EXPECT_EQ(1, dialog_->OnCellEdited(1, 0, "9"));
    click(dialog_->CancelButton());
    EXPECT_EQ("", coreLog);
    EXPECT_EQ(4, core.pinPosition);
    EXPECT_EQ(4, dialog_->PinPositionList()->GetSelection(nullptr));
    // The entry and the grid cell are checked separately, since reloading the copy without
    // refilling the grid would leave "9" on screen.
    EXPECT_EQ(3, dialog_->Options().At(0).colour);
    EXPECT_STREQ("3", grid()->CellText(1, 0));
}

} // namespace
