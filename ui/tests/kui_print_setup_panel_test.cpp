// The print-setup panel's own window: built from UI objects as a modal popup over the print, driven here
// by synthetic toolkit events inside the stand-in for the dialog's message loop (a unit chosen, a margin
// typed, OK clicked), with the settings kept for the next print.
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_text.h"
#include "toolkit/ktk_window.h"
#include "ui/kui_list_box.h"
#include "ui/kui_print_setup.h"
#include "ui/kui_print_setup_panel.h"
#include "ui/kui_push_button.h"
#include "ui/kui_text_field.h"
#include "ui/kui_window.h"
#include "ui/tests/kui_canvas_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class PanelTest : public CanvasTest {
protected:
    void TearDown() override
    {
        platform.onWindowShow = nullptr;
        CanvasTest::TearDown();
    }
    // The first realised widget of a UI object of the panel.
    template <class W>
    static W* widgetOf(KuiObject* object)
    {
        return static_cast<W*>(object->FindWidget(nullptr));
    }
    void Send(KtkObjectBase* target, int kind, int value = 0)
    {
        KtkEvent event(kind);
        event.target = target;
        event.value = value;
        toolkit->GetDispatcher()->Dispatch(&event);
    }
    std::string ToolkitMargins()
    {
        float top, bottom, left, right;
        const int unit = canvas->Widget()->GetPrintMargins(top, bottom, left, right);
        std::ostringstream out;
        out << top << " " << bottom << " " << left << " " << right << " unit " << unit;
        return out.str();
    }
};

}  // namespace

TEST_F(PanelTest, TheUserSetsUnitAndMarginAndPrints)
{
    MakeCanvas();
    Realize();
    KuiPrintSetupPanel* panel = nullptr;
    std::string title;
    bool acted = false;
    platform.onWindowShow = [&] {
        panel = canvas->PrintSetup()->View();
        KuiPopup* popup = panel ? panel->Popup() : nullptr;
        if (acted || !popup || !popup->GetToolkitWindow() || !popup->GetToolkitWindow()->IsVisible())
            return;
        acted = true;   // what follows may show widgets again
        title = popup->GetToolkitWindow()->GetTitle();
        EXPECT_EQ(static_cast<KtkObjectBase*>(popup->GetToolkitWindow()->GetDefaultButton()), panel->Ok()->FindWidget(nullptr));

        auto* units = widgetOf<KtkListBase>(panel->Units());
        units->SetSelected(1, 1);   // the user picks "Centimeters"
        Send(units, KtkEv::Activate, 1);
        auto* top = widgetOf<KtkTextField>(panel->Margin(KuiMarginTop));
        top->SetText("2.5");        // types a margin and commits it
        Send(top, KtkEv::TextCommit);
        Send(panel->Ok()->FindWidget(nullptr), KtkEv::Click);
    };
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(title, "Print board");
    EXPECT_EQ(ToolkitMargins(), "2.5 1 1 1 unit 2");
    EXPECT_EQ(panel->Popup()->GetToolkitWindow(), nullptr);   // the dialog went with its run
    canvas->EndPrint();

    // The next print shows what the first left; Cancel starts nothing.
    std::string shownTop;
    acted = false;
    platform.onWindowShow = [&] {
        KuiPopup* popup = panel->Popup();
        if (acted || !popup->GetToolkitWindow() || !popup->GetToolkitWindow()->IsVisible())
            return;
        acted = true;
        shownTop = widgetOf<KtkTextField>(panel->Margin(KuiMarginTop))->GetText();
        EXPECT_EQ(panel->Units()->GetSelection(nullptr), 1);
        Send(panel->Cancel()->FindWidget(nullptr), KtkEv::Click);
    };
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 0);
    EXPECT_EQ(shownTop, "2.5");
}

TEST_F(PanelTest, ThePanelIsBuiltOnceWithMonochromeOnAndPreviewDisabled)
{
    MakeCanvas();
    Realize();
    int opened = 0;
    platform.onWindowShow = [&] {
        KuiPrintSetupPanel* panel = canvas->PrintSetup()->View();
        if (!panel || !panel->Popup()->GetToolkitWindow() || !panel->Popup()->GetToolkitWindow()->IsVisible())
            return;
        ++opened;
        EXPECT_EQ(panel->Monochrome()->IsChecked(), 1);
        EXPECT_EQ(panel->Preview()->IsEnabled(), 0);
        EXPECT_EQ(widgetOf<KtkButton>(panel->Preview())->IsEnabledFlag(), 0);
        panel->Popup()->Close();   // closed without OK: counts as cancelled
    };
    EXPECT_EQ(canvas->RunPrintSetup("a", nullptr), 0);
    KuiPrintSetupPanel* first = canvas->PrintSetup()->View();
    EXPECT_EQ(canvas->RunPrintSetup("b", nullptr), 0);
    EXPECT_EQ(canvas->PrintSetup()->View(), first);
    EXPECT_EQ(opened, 2);
}
