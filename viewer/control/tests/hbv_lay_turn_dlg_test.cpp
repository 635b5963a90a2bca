// The layer display order dialog on a small fake core: the move table (up, to the top, down, to the
// bottom, with hidden document layers passed along), the arrows' enabling by the selection, the document
// check box, and the buttons (OK and Apply hand the order to the core, Reset and Cancel reload it).
#include "viewer/control/hbv_lay_turn_dlg.h"

#include "foundation/k_string.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/tests/ktk_fake_platform.h"
#include "viewer/control/hbv_core.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The core's order, as GetLayerOrder gives it: names, a leading "d" marking a document layer.
std::vector<std::string> coreOrder;
std::string coreLog;
std::int32_t openMode = 3;

KhbvContext* context()
{
    static char handle;
    return reinterpret_cast<KhbvContext*>(&handle);
}

std::string joined(const KhbvLayerEntryArray& layers)
{
    std::string text;
    for (int i = 0; i < layers.Count(); ++i)
        text += (i ? " " : "") + std::string(layers.At(i).name.Text());
    return text;
}

const HbvCore& fakeCore()
{
    static const HbvCore core = [] {
        HbvCore c;
        c.GetOpenMode = [](KhbvContext*) { return openMode; };
        c.GetLayerOrder = [](KhbvContext*, KhbvLayerEntryArray& layers) {
            for (const std::string& name : coreOrder) {
                KhbvLayerEntry entry;
                entry.name.Assign(name.c_str());
                entry.isDocument = name[0] == 'd' ? 1 : 0;
                entry.visible = 1;
                layers.Add(entry);
            }
        };
        c.SetLayerOrder = [](KhbvContext*, KhbvLayerEntryArray& layers) {
            coreLog += "Set(" + joined(layers) + ") ";
            coreOrder.clear();
            for (int i = 0; i < layers.Count(); ++i)
                coreOrder.push_back(layers.At(i).name.Text());
        };
        c.LayerDisplayName = [](KString& text, const char* name) { text.Assign(name); };
        c.Redraw = [](KhbvContext*) { coreLog += "Redraw "; };
        return c;
    }();
    return core;
}

class LayTurnTest : public testing::Test {
protected:
    void SetUp() override
    {
        coreOrder = {"A", "dX", "B", "C"};
        coreLog.clear();
        openMode = 3;
        platform_ = std::make_unique<FakePlatform>();   // peers that keep the buttons' states
        dialog_ = new HbvLayTurnDlg(fakeCore(), context());
        dialog_->Refresh();
    }
    void TearDown() override
    {
        dialog_->DeleteSelf();
        platform_.reset();
    }

    void click(KtkButton* button)
    {
        KtkEvent event(KtkEv::Click);
        event.target = button;
        button->GetCallback()(button->GetCallbackData(), &event);
    }
    void choose(int index)
    {
        KtkListBox* list = dialog_->List();
        list->SetSelected(index, 1);
        KtkEvent event(KtkEv::Activate);
        event.target = list;
        event.value = index;
        list->GetCallback()(list->GetCallbackData(), &event);
    }
    void showDocuments()
    {
        dialog_->DocCheck()->SetState(1);
        click(dialog_->DocCheck());
    }
    std::string listed() const
    {
        std::string text;
        for (int i = 0; i < dialog_->List()->GetItemCount(); ++i)
            text += (i ? " " : "") + std::string(dialog_->List()->GetItemText(i));
        return text;
    }
    // "ud": which of up (and top) and down (and bottom) are enabled, "-" for disabled.
    std::string arrows() const
    {
        const bool up = dialog_->UpButton()->IsEnabledFlag();
        const bool down = dialog_->DownButton()->IsEnabledFlag();
        EXPECT_EQ(up, dialog_->TopButton()->IsEnabledFlag() != 0);
        EXPECT_EQ(down, dialog_->BottomButton()->IsEnabledFlag() != 0);
        return std::string(up ? "u" : "-") + (down ? "d" : "-");
    }
    // Every shown item is the entry its slot names.
    void expectSlotsMatchList() const
    {
        for (int p = 0; p < dialog_->List()->GetItemCount(); ++p) {
            const KhbvLayerEntry& entry = dialog_->Layers().At(dialog_->Positions()[static_cast<std::size_t>(p)]);
            const std::string text = (entry.isDocument ? "[doc]" : "") + std::string(entry.name.Text());
            EXPECT_EQ(text, dialog_->List()->GetItemText(p)) << p;
        }
    }

    std::unique_ptr<FakePlatform> platform_;
    HbvLayTurnDlg* dialog_ = nullptr;
};

} // namespace

TEST_F(LayTurnTest, MovesKeepHiddenDocumentLayersBetweenTheShownOnes)
{
    struct Case {
        bool documents;
        int selected;
        KtkButton* (HbvLayTurnDlg::*button)() const;
        const char* layers;   // the working copy afterwards
        const char* list;
        const char* arrows;
    };
    const Case cases[] = {
        {false, 1, &HbvLayTurnDlg::UpButton, "B A dX C", "B A C", "-d"},
        {false, 2, &HbvLayTurnDlg::UpButton, "A dX C B", "A C B", "ud"},
        {false, 2, &HbvLayTurnDlg::TopButton, "C A dX B", "C A B", "-d"},
        {false, 0, &HbvLayTurnDlg::DownButton, "dX B A C", "B A C", "ud"},
        {false, 1, &HbvLayTurnDlg::DownButton, "A dX C B", "A C B", "u-"},
        {false, 0, &HbvLayTurnDlg::BottomButton, "dX B C A", "B C A", "u-"},
        {false, 0, &HbvLayTurnDlg::UpButton, "A dX B C", "A B C", "-d"},      // the first goes no higher
        {false, 2, &HbvLayTurnDlg::BottomButton, "A dX B C", "A B C", "u-"},  // the last no lower
        {true, 2, &HbvLayTurnDlg::UpButton, "A B dX C", "A B [doc]dX C", "ud"},
        {true, 3, &HbvLayTurnDlg::TopButton, "C A dX B", "C A [doc]dX B", "-d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers);
        dialog_->Refresh();
        if (c.documents)
            showDocuments();
        choose(c.selected);
        click((dialog_->*c.button)());
        EXPECT_EQ(joined(dialog_->Layers()), c.layers);
        EXPECT_EQ(listed(), c.list);
        EXPECT_EQ(arrows(), c.arrows);
        expectSlotsMatchList();
    }
    EXPECT_EQ(coreLog, "");   // nothing reached the core
}

TEST_F(LayTurnTest, SeriesOfMovesThenShowingDocumentsKeepsTheMovedLayerAbovePassedOnes)
{
    choose(1);                                    // B
    click(dialog_->UpButton());                   // passes A and the hidden dX
    choose(2);                                    // C
    click(dialog_->UpButton());
    click(dialog_->UpButton());
    expectSlotsMatchList();
    showDocuments();
    EXPECT_EQ(listed(), "C B A [doc]dX");
}

TEST_F(LayTurnTest, SelectionEnablesTheArrowsThatCanMove)
{
    EXPECT_EQ(arrows(), "--");   // nothing selected after a refresh
    const std::pair<int, const char*> cases[] = {{-1, "--"}, {0, "-d"}, {1, "ud"}, {2, "u-"}};
    for (const auto& [index, expected] : cases) {
        choose(index);
        EXPECT_EQ(arrows(), expected) << index;
    }
    // A stale selection of none moves nothing.
    dialog_->List()->SetSelected(2, 0);
    click(dialog_->UpButton());
    EXPECT_EQ(joined(dialog_->Layers()), "A dX B C");
}

TEST_F(LayTurnTest, DocumentLayersAreListedOnlyWhenCheckedAndNotForFootprintLibraries)
{
    EXPECT_EQ(listed(), "A B C");
    EXPECT_TRUE(dialog_->DocCheck()->IsEnabledFlag());
    showDocuments();
    EXPECT_EQ(listed(), "A [doc]dX B C");
    openMode = 9;
    dialog_->Refresh();
    EXPECT_EQ(dialog_->DocCheck()->GetState(), 0);
    EXPECT_FALSE(dialog_->DocCheck()->IsEnabledFlag());
    EXPECT_EQ(listed(), "A B C");
}

TEST_F(LayTurnTest, ButtonsHandTheOrderToTheCoreOrReloadIt)
{
    choose(2);
    click(dialog_->TopButton());
    click(dialog_->ApplyButton());
    EXPECT_EQ(coreLog, "Set(C A dX B) Redraw ");
    click(dialog_->ResetButton());   // the core's order now equals the list
    EXPECT_EQ(listed(), "C A B");

    choose(0);
    click(dialog_->BottomButton());
    click(dialog_->CancelButton());
    EXPECT_EQ(listed(), "C A B");
    EXPECT_EQ(coreLog, "Set(C A dX B) Redraw ");

    coreLog.clear();
    choose(1);
    click(dialog_->DownButton());
    click(dialog_->OkButton());
    EXPECT_EQ(coreLog, "Set(C dX B A) Redraw ");
}
