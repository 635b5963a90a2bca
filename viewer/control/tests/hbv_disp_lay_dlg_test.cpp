// The layer display dialog on a small fake core: the grid filled from the core with document rows hidden,
// the sorted and document views (acting on the row view only), the cells' changes to the working copy,
// and the buttons (OK and Apply hand the copy to the core, Reset and Cancel reload it in the same view).
#include "viewer/control/hbv_disp_lay_dlg.h"

#include "foundation/k_string.h"
#include "graphics/kgr_color_resource.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/tests/ktk_fake_platform.h"
#include "viewer/control/hbv_core.h"
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One layer as the fake core holds it. GetLayerAttrs copies these into the dialog's entries and
// SetLayerAttrs writes the entries back by index, so a test can alter coreLayers to play a change
// in the core and then see whether the dialog picks it up.
struct CoreLayer {
    std::string name;   // a leading "d" marks a document layer
    int visible;
    int colour;
    int mode;
};

std::vector<CoreLayer> coreLayers;
// Set and Redraw append here, each followed by a space, which is why the expected strings end in
// one. Reads leave no trace, so an empty log means that nothing was handed over or redrawn.
std::string coreLog;
std::int32_t openMode = 3;
std::unique_ptr<KgrColorResource> palette;

KhbvContext* context()
{
    // The address of a static char makes a distinct non-null handle. The fake's functions ignore
    // it, so it is never read as a context.
    static char handle;
    return reinterpret_cast<KhbvContext*>(&handle);
}

const HbvCore& fakeCore()
{
    // The lambdas capture nothing and read the globals when called, so one table built on first
    // use serves every test, whatever SetUp has put in the globals since.
    static const HbvCore table = [] {
        HbvCore c;
        c.GetPalette = [](KhbvContext*) { return palette.get(); };
        c.GetOpenMode = [](KhbvContext*) { return openMode; };
        c.GetLayerAttrs = [](KhbvContext*, KhbvLayerEntryArray& layers) {
            for (const CoreLayer& layer : coreLayers) {
                KhbvLayerEntry entry;
                entry.name.Assign(layer.name.c_str());
                entry.isDocument = layer.name[0] == 'd' ? 1 : 0;
                entry.visible = layer.visible;
                entry.colour = layer.colour;
                entry.mode = layer.mode;
                entry.comment.Assign(("about " + layer.name).c_str());
                // Entries are appended and nothing is cleared here, so the array has to arrive
                // empty. The refresh on an empty coreLayers, which expects 0 rows, depends on
                // that.
                layers.Add(entry);
            }
        };
        c.SetLayerAttrs = [](KhbvContext*, KhbvLayerEntryArray& layers) {
            coreLog += "Set(";
            for (int i = 0; i < layers.Count(); ++i) {
                const KhbvLayerEntry& entry = layers.At(i);
                // Entry i overwrites layer i, which is right only while the dialog hands back the
                // entries in the order it received them, whatever the view shows.
                coreLayers[static_cast<std::size_t>(i)] = {entry.name.Text(), entry.visible, entry.colour, entry.mode};
                coreLog += std::string(i ? " " : "") + entry.name.Text() + ":" + std::to_string(entry.visible) + "/" +
                           std::to_string(entry.colour) + "/" + std::to_string(entry.mode);
            }
            coreLog += ") ";
        };
        // "dDOC1" becomes "DOC1" here; the "[doc]" the tests find in the grid is not added by the
        // core.
        c.LayerDisplayName = [](KString& text, const char* name) { text.Assign(name[0] == 'd' ? name + 1 : name); };
        c.Redraw = [](KhbvContext*) { coreLog += "Redraw "; };
        return c;
    }();
    return table;
}

class DispLayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // L10 stands before L2 to tell a numeric-aware sort (A L2 L10) from a plain text sort (A
        // L10 L2), and the document layer lies in the middle so that its place in the core's order
        // can be seen.
        coreLayers = {{"L10", 1, 3, 1}, {"L2", 0, 4, 0}, {"dDOC1", 1, 5, 0}, {"A", 1, 6, 0}};
        coreLog.clear();
        openMode = 3;
        // The palette has to exist before the dialog, since GetPalette hands out the raw pointer
        // and would give null until this line has run.
        palette = std::make_unique<KgrColorResource>(WriteTestPalette().c_str(), "TEST");
        platform_ = std::make_unique<FakePlatform>();
        dialog_ = new HbvDispLayDlg(fakeCore(), context());
        dialog_->Refresh();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the dialog goes first, while the platform and the palette it was
        // built on still exist.
        dialog_->DeleteSelf();
        platform_.reset();
        palette.reset();
    }

    void click(KtkButton* button)
    {
        KtkEvent event(KtkEv::Click);
        event.target = button;
        // Runs the handler the dialog registered, with its own data, without going through pointer
        // input. The button must have a callback.
        button->GetCallback()(button->GetCallbackData(), &event);
    }
    void toggle(KtkCheckBox* box)
    {
        // click() runs the callback but does not flip the box, so the new state is set first for
        // the handler to read.
        box->SetState(box->GetState() ? 0 : 1);
        click(box);
    }
    KtkGrid* grid() const { return dialog_->Grid(); }
    // The names of the rows in the view, top to bottom.
    std::string shown() const
    {
        // Column -1 holds the row's name. RowAtPosition turns a place in the view into a row
        // number, and row numbers stay in the core's order, so this text shows the effect of
        // sorting and hiding while CellText by row does not.
        std::string text;
        for (int p = 0; p < grid()->VisibleRowCount(); ++p)
            text += (p ? " " : "") + std::string(grid()->CellText(-1, grid()->RowAtPosition(p)));
        return text;
    }

    std::unique_ptr<FakePlatform> platform_;
    HbvDispLayDlg* dialog_ = nullptr;
};

TEST_F(DispLayTest, RefreshFillsOneRowPerLayerWithDocumentRowsHidden)
{
    // Four rows although three are shown: the document layer is hidden in the view but keeps row
    // 2.
    ASSERT_EQ(4, grid()->RowCount());
    EXPECT_EQ("L10 L2 A", shown());
    EXPECT_STREQ("[doc]DOC1", grid()->CellText(-1, 2));
    EXPECT_EQ(1, grid()->IsCellChecked(0, 0));
    EXPECT_EQ(0, grid()->IsCellChecked(0, 1));
    EXPECT_STREQ("4", grid()->CellText(1, 1));
    EXPECT_EQ(KtkGridOption, grid()->CellKind(2, 0));
    EXPECT_EQ(1, grid()->IsCellChecked(2, 0)) << "mode 1 shows the first choice, painted width";
    EXPECT_EQ(0, grid()->IsCellChecked(2, 1));
    EXPECT_STREQ("about L2", grid()->CellText(3, 1));
    EXPECT_TRUE(dialog_->DocCheck()->IsEnabledFlag());

    coreLayers.clear();
    // Gives 11, the earlier mode 3 with one more bit set, so that bit is what separates this case
    // from the enabled one above.
    openMode = 8 | 3;
    dialog_->Refresh();
    EXPECT_EQ(0, grid()->RowCount());
    EXPECT_FALSE(dialog_->DocCheck()->IsEnabledFlag()) << "a footprint library is open";
}

TEST_F(DispLayTest, SortAndDocumentViewsReorderOnlyTheView)
{
    toggle(dialog_->SortCheck());
    EXPECT_EQ("A L2 L10", shown());
    toggle(dialog_->DocCheck());
    // Sorted, the document row comes after the others; by its bare name DOC1 it would stand
    // between A and L2.
    EXPECT_EQ("A L2 L10 [doc]DOC1", shown());
    toggle(dialog_->SortCheck());
    EXPECT_EQ("L10 L2 [doc]DOC1 A", shown()) << "the core's order, document rows shown";
    toggle(dialog_->DocCheck());
    EXPECT_EQ("L10 L2 A", shown());
    click(dialog_->OkButton());
    EXPECT_EQ("Set(L10:1/3/1 L2:0/4/0 dDOC1:1/5/0 A:1/6/0) Redraw ", coreLog) << "entries keep the core's order";
}

TEST_F(DispLayTest, CellChangesReachTheCoreOnlyByOkOrApply)
{
    // The new check value comes first, then column and row. Setting the cell changes the grid
    // alone, so OnValueChanged is called by hand to carry the change into the working copy.
    grid()->SetCellChecked(1, 0, 1);
    dialog_->OnValueChanged(0, 1);
    grid()->SetCellChecked(1, 2, 1);
    dialog_->OnValueChanged(2, 1);
    EXPECT_EQ(1, dialog_->OnCellEdited(1, 3, "12"));
    EXPECT_EQ(0, dialog_->OnCellEdited(1, 3, "12a"));
    EXPECT_EQ(0, dialog_->OnCellEdited(3, 3, "text")) << "only colour cells take edits";
    EXPECT_EQ("", coreLog);
    click(dialog_->ApplyButton());
    // L2 went from 0/4/0 to 1/4/1 by its two checks and A from colour 6 to 12. The refused "12a"
    // left the 12 in place.
    EXPECT_EQ("Set(L10:1/3/1 L2:1/4/1 dDOC1:1/5/0 A:1/12/0) Redraw ", coreLog);
}

TEST_F(DispLayTest, ResetAndCancelReloadTheValuesInTheSameView)
{
    toggle(dialog_->SortCheck());
    // Row 0 is L10 by the core's numbering, although the sorted view shows it last. Its colour
    // goes from 3 to 9.
    EXPECT_EQ(1, dialog_->OnCellEdited(1, 0, "9"));
    // Reset has to show 11 here, which proves that it reads the core again instead of restoring
    // values saved at the last refresh.
    coreLayers[1].colour = 11;   // changed in the core meanwhile
    click(dialog_->ResetButton());
    EXPECT_EQ("A L2 L10", shown());
    EXPECT_EQ(3, dialog_->Layers().At(0).colour);
    EXPECT_STREQ("11", grid()->CellText(1, 1));

    EXPECT_EQ(1, dialog_->OnCellEdited(1, 0, "9"));
    click(dialog_->CancelButton());
    EXPECT_EQ("A L2 L10", shown());
    EXPECT_EQ(3, dialog_->Layers().At(0).colour);
    EXPECT_EQ("", coreLog);
}

} // namespace
