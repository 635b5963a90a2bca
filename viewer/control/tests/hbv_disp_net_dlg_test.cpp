// The net display dialog on a small fake core: the filter (typed patterns and the history, "*" showing
// every net), the filtered view kept by Reset and Cancel, and Apply handing every net to the core,
// the hidden ones included.
#include "viewer/control/hbv_disp_net_dlg.h"

#include "foundation/k_string.h"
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
#include <vector>

namespace {

// One net as the fake core holds it. Data flows one way: GetNetAttrs copies these into the dialog,
// while SetNetAttrs writes to the log and leaves coreNets alone, so a reload after Apply brings
// back the values from SetUp.
struct CoreNet {
    std::string name;
    int visible;
    int colour;
    int mode;
};

std::vector<CoreNet> coreNets;
// Counts the reads of the core. SetUp's own Refresh raises it too, so a test that checks it sets
// it to 0 first.
int netReads = 0;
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
        c.GetNetAttrs = [](KhbvContext*, KhbvNetEntryArray& nets) {
            ++netReads;
            for (std::size_t i = 0; i < coreNets.size(); ++i) {
                // SetSize takes the index of the entry wanted, not a count, and returns that entry
                // to be filled: four nets use 0 to 3.
                KhbvNetEntry& entry = nets.SetSize(static_cast<int>(i));
                entry.name.Assign(coreNets[i].name.c_str());
                entry.visible = coreNets[i].visible;
                entry.colour = coreNets[i].colour;
                entry.mode = coreNets[i].mode;
            }
        };
        // Logs every entry it is given, hidden rows or not, as name:visible/colour/mode, for
        // example "GND:1/7/0".
        c.SetNetAttrs = [](KhbvContext*, KhbvNetEntryArray& nets) {
            coreLog += "Set(";
            for (int i = 0; i < nets.Count(); ++i) {
                const KhbvNetEntry& entry = nets.At(i);
                coreLog += std::string(i ? " " : "") + entry.name.Text() + ":" + std::to_string(entry.visible) + "/" +
                           std::to_string(entry.colour) + "/" + std::to_string(entry.mode);
            }
            coreLog += ") ";
        };
        c.Redraw = [](KhbvContext*) { coreLog += "Redraw "; };
        return c;
    }();
    return table;
}

// A drop-down list peer that keeps the text shown in its field, as a window does.
class TextListPeer : public FakeListPeer {
public:
    using FakeListPeer::FakeListPeer;
    // The pointer is good until the next SetDisplayText changes the string.
    const char* GetText() override { return text.c_str(); }
    void SetDisplayText(const char* shown) override { text = shown ? shown : ""; }
    std::string text;
};

class TextListPlatform : public FakePlatform {
public:
    // Makes the dialog's lists use the peer above, so that text placed by filter() can be read
    // back by the dialog's handler.
    KtkListPeer* MakeListPeer(KtkObjectBase*) override { return new TextListPeer(log, "list"); }
};

class DispNetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The names suit the patterns: "GND*" takes GND and GND2, which are not neighbours, and
        // "?CC" takes VCC alone.
        coreNets = {{"GND", 1, 2, 0}, {"VCC", 1, 3, 1}, {"GND2", 0, 4, 0}, {"CLK", 1, 5, 0}};
        coreLog.clear();
        palette = std::make_unique<KgrColorResource>(WriteTestPalette().c_str(), "TEST");
        platform_ = std::make_unique<TextListPlatform>();
        dialog_ = new HbvDispNetDlg(fakeCore(), context());
        // Fills the rows directly although the dialog has not been shown; RefreshWhenShown would
        // put the reading off.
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
        button->GetCallback()(button->GetCallbackData(), &event);
    }
    // The user types a pattern (index -1) or chooses an item of the list.
    void filter(const char* text, int index = -1)
    {
        KtkOptionList* list = dialog_->FilterList();
        // The text goes into the field before the callback runs, as it would for a user. With an
        // index of 0 or more the text argument is ignored and the item's own text is used.
        list->SetText(index >= 0 ? list->GetItemText(index) : text);
        KtkEvent event(KtkEv::Activate);
        event.target = list;
        // The event carries the chosen item's index, or -1 for typed text.
        event.value = index;
        list->GetCallback()(list->GetCallbackData(), &event);
    }
    std::string history() const
    {
        std::string text;
        for (int i = 0; i < dialog_->FilterList()->GetItemCount(); ++i)
            text += (i ? " " : "") + std::string(dialog_->FilterList()->GetItemText(i));
        return text;
    }
    std::string shown() const
    {
        // Reads the view by position, so rows hidden by the filter do not appear, while calls that
        // take a row number still reach them.
        KtkGrid* grid = dialog_->Grid();
        std::string text;
        for (int p = 0; p < grid->VisibleRowCount(); ++p)
            text += (p ? " " : "") + std::string(grid->CellText(-1, grid->RowAtPosition(p)));
        return text;
    }

    std::unique_ptr<TextListPlatform> platform_;
    HbvDispNetDlg* dialog_ = nullptr;
};

TEST_F(DispNetTest, TypedPatternsFilterTheRowsAndEnterTheHistoryOnce)
{
    EXPECT_EQ("GND VCC GND2 CLK", shown());
    EXPECT_EQ(1, dialog_->Grid()->IsCellChecked(2, 1)) << "mode 1 shows painted width";
    filter("GND*");
    EXPECT_EQ("GND GND2", shown());
    // "*" was in the list from the start as item 0; the typed pattern is added behind it.
    EXPECT_EQ("* GND*", history());
    // Chooses item 0 of the list, which clears the filter without typing.
    filter("*", 0);
    EXPECT_EQ("GND VCC GND2 CLK", shown());
    filter("GND*");
    EXPECT_EQ("GND GND2", shown());
    EXPECT_EQ("* GND*", history()) << "a listed pattern is not added again";
    filter("");
    EXPECT_EQ("GND VCC GND2 CLK", shown()) << "no text shows every row";
}

TEST_F(DispNetTest, ResetAndCancelKeepTheFilteredViewApplyCoversHiddenNets)
{
    filter("?CC");
    // Row 0 is GND by the core's numbering, not the first row in view, so the edit lands on a
    // hidden net and changes its colour from 2 to 7.
    EXPECT_EQ(1, dialog_->OnCellEdited(1, 0, "7")) << "GND, hidden by the filter";
    // Column 0 is not the colour column, so the text is refused.
    EXPECT_EQ(0, dialog_->OnCellEdited(0, 1, "7"));
    // Unchecks the option cell of row 1, which takes VCC's mode from 1 to 0 once OnValueChanged
    // passes it on.
    dialog_->Grid()->SetCellChecked(0, 2, 1);   // VCC: width
    dialog_->OnValueChanged(2, 1);
    click(dialog_->ApplyButton());
    EXPECT_EQ("Set(GND:1/7/0 VCC:1/3/0 GND2:0/4/0 CLK:1/5/0) Redraw ", coreLog);

    coreLog.clear();
    click(dialog_->ResetButton());
    EXPECT_EQ("VCC", shown());
    // Apply logged mode 0 for VCC, but the fake kept its own 1, so finding 1 here shows that Reset
    // read the core again.
    EXPECT_EQ(1, dialog_->Nets().At(1).mode) << "the core's values again";
    click(dialog_->CancelButton());
    EXPECT_EQ("VCC", shown());
    EXPECT_EQ("", coreLog);

    dialog_->Refresh();
    EXPECT_EQ("GND VCC GND2 CLK", shown()) << "a refresh drops the filter's view";
    EXPECT_EQ("* ?CC", history()) << "but keeps the history";
}

TEST_F(DispNetTest, AnOpenFillsTheRowsOnlyWhenTheDialogIsShown)
{
    // Two designs opened while the dialog is hidden: nothing read, the old rows stay.
    netReads = 0;
    // Replaced before the requests, so a dialog that read at once would show A1 and A2 too early.
    coreNets = {{"A1", 1, 2, 0}, {"A2", 0, 3, 1}};
    // Two requests while hidden leave one refresh pending: the count stays 0 here and goes to 1,
    // not 2, at Show().
    dialog_->RefreshWhenShown();
    dialog_->RefreshWhenShown();
    EXPECT_EQ(0, netReads);
    EXPECT_EQ("GND VCC GND2 CLK", shown());

    // Shown: the rows of the design open now, read once.
    dialog_->Show();
    EXPECT_EQ(1, netReads);
    EXPECT_EQ("A1 A2", shown());
    dialog_->Show();
    EXPECT_EQ(1, netReads) << "nothing pending";

    // While it is shown an open fills it at once.
    coreNets = {{"B1", 1, 2, 0}};
    // With the dialog on view there is nothing to wait for, so the count rises from 1 to 2 within
    // this call.
    dialog_->RefreshWhenShown();
    EXPECT_EQ(2, netReads);
    EXPECT_EQ("B1", shown());
}

} // namespace
