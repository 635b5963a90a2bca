// The tool bar's rules on the recording core: which buttons each kind of open data enables, the ruler
// button appearing and leaving with its separator, check marks, clicks, and the bar's place in the window.
#include "viewer/control/tests/hbv_test_support.h"

#include "foundation/k_string.h"
#include "platform/res/res_module.h"

#include <gtest/gtest.h>

namespace {

class ToolBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearTestLog();
        ResetTestScript();
        control_ = MakeTestControl();
    }
    void TearDown() override { control_->Release(); }

    // The enabled commands among those that follow their own rule, as text.
    std::string enabled()
    {
        std::string text;
        for (const std::uint16_t command : {kHbvCmdLayerSettings, kHbvCmdLayerOrder, kHbvCmdNetColors,
                                            kHbvCmdShowPinNo, kHbvCmdShowGrid, kHbvCmdZoomIn, kHbvCmdRuler})
            text += control_->ToolBar().IsEnabled(command) ? "1" : "0";
        return text;
    }

    HbvControl* control_ = nullptr;
};

} // namespace

TEST_F(ToolBarTest, EnableBitsFollowTheOpenData)
{
    // Columns: layer settings, layer order, net colours, pin numbers, grid, an ordinary button, ruler.
    // No single footprint, padstack or pad is shown here (their names are empty).
    struct Case {
        const char* what;
        std::int32_t openMode;
        long long pinSelect;
        int open;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing open", 0, 0, 0, "0000000"},
        {"board", 3, 0, 1, "1110111"},
        {"board, pin-select mode", 3, 1, 1, "1111111"},
        {"panel", 5, 0, 1, "1110111"},
        {"library, nothing shown yet", 9, 0, 1, "1100111"},
    };
    for (const Case& c : cases) {
        TestScript().answers["GetOpenMode"] = c.openMode;
        TestScript().answers["IsPinSelectMode"] = c.pinSelect;
        control_->UpdateToolBarState(c.open);
        EXPECT_EQ(enabled(), c.expected) << c.what;
    }
}

TEST_F(ToolBarTest, PadAndPadstackNamesDisableTheirButtons)
{
    static const char* padName = "";
    static const char* padstackName = "";
    static const char* footprintName = "";
    HbvCore core = RecordingCore();
    core.GetOpenMode = [](KhbvContext*) -> std::int32_t { return 9; };
    core.PadName = [](KhbvContext*, KString& name) {
        name.Assign(padName);
        return 1;
    };
    core.PadstackName = [](KhbvContext*, KString& name) {
        name.Assign(padstackName);
        return 1;
    };
    core.FootprintName = [](KhbvContext*, KString& name) {
        name.Assign(footprintName);
        return 1;
    };
    static HbvCore bound;
    bound = core;
    HbvControl* control = new HbvControl(
        bound, [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    HbvToolBar& bar = control->ToolBar();

    footprintName = "DIP14";
    control->UpdateToolBarState(1);
    EXPECT_TRUE(bar.IsEnabled(kHbvCmdShowPinNo));
    EXPECT_FALSE(bar.IsEnabled(kHbvCmdNetColors));   // no nets in a footprint library
    footprintName = "";
    padName = "P1";
    control->UpdateToolBarState(1);
    EXPECT_FALSE(bar.IsEnabled(kHbvCmdLayerSettings));
    EXPECT_FALSE(bar.IsEnabled(kHbvCmdLayerOrder));
    EXPECT_TRUE(bar.IsEnabled(kHbvCmdZoomIn));
    EXPECT_FALSE(bar.IsEnabled(kHbvCmdShowPinNo));
    padName = "";
    padstackName = "PS1";
    control->UpdateToolBarState(1);
    EXPECT_TRUE(bar.IsEnabled(kHbvCmdLayerSettings));
    EXPECT_FALSE(bar.IsEnabled(kHbvCmdShowGrid));
    control->Release();
}

TEST_F(ToolBarTest, RulerButtonComesAndGoesWithItsSeparator)
{
    HbvToolBar& bar = control_->ToolBar();
    ASSERT_EQ(bar.ItemCount(), 24);   // the 25 items less the separator of the hidden ruler button
    EXPECT_EQ(bar.VisibleButtonCount(), 19);
    EXPECT_TRUE(bar.IsHidden(kHbvCmdRuler));
    EXPECT_EQ(bar.Item(bar.ItemCount() - 2).command, kHbvCmdShowPinNo);

    TestScript().answers["IsRulerEnabled"] = 1;
    control_->SetEnableRuler(true);
    EXPECT_EQ(bar.VisibleButtonCount(), 20);
    ASSERT_EQ(bar.ItemCount(), 25);
    EXPECT_EQ(bar.Item(23).command, 0);   // a separator before the ruler button
    EXPECT_EQ(bar.Item(24).command, kHbvCmdRuler);
    control_->SetEnableRuler(true);       // no change: no second separator
    EXPECT_EQ(bar.ItemCount(), 25);

    TestScript().answers["IsRulerEnabled"] = 0;
    control_->SetEnableRuler(false);
    EXPECT_EQ(bar.VisibleButtonCount(), 19);
    ASSERT_EQ(bar.ItemCount(), 24);
    EXPECT_NE(bar.Item(22).command, 0);   // the bar never ends with a separator
}

TEST_F(ToolBarTest, ChecksFollowTheCoreAndTheProperties)
{
    HbvToolBar& bar = control_->ToolBar();
    TestScript().answers["OpenData"] = 1;
    TestScript().answers["GetOpenMode"] = 3;
    TestScript().answers["IsGridShown"] = 1;
    TestScript().answers["IsPinNoShown"] = 1;
    control_->DBOpen("/d/b.pcb", false);
    EXPECT_TRUE(bar.IsChecked(kHbvCmdShowGrid));
    EXPECT_FALSE(bar.IsChecked(kHbvCmdShowPinNo));   // disabled (pin-select mode off): never checked
    EXPECT_FALSE(bar.IsChecked(kHbvCmdShowScale));

    // A property setter checks its button with the value written, enabled or not.
    control_->SetShowPinNo(true);
    EXPECT_TRUE(bar.IsChecked(kHbvCmdShowPinNo));
    control_->SetRulerMode(true);   // the ruler is not enabled: the hidden button is still checked
    EXPECT_TRUE(bar.IsChecked(kHbvCmdRuler));

    // Select mode 1 with a board open enables the pin-number button; back to 0 disables it.
    TestScript().answers["IsPinSelectMode"] = 1;
    control_->SetSelectMode(1);
    EXPECT_TRUE(bar.IsEnabled(kHbvCmdShowPinNo));
    TestScript().answers["IsPinSelectMode"] = 0;
    control_->SetSelectMode(0);
    EXPECT_FALSE(bar.IsEnabled(kHbvCmdShowPinNo));
}

TEST_F(ToolBarTest, ClicksRunTheirCommands)
{
    HbvToolBar& bar = control_->ToolBar();
    TestScript().answers["OpenData"] = 1;
    TestScript().answers["GetOpenMode"] = 3;
    control_->DBOpen("/d/b.pcb", false);
    ClearTestLog();
    for (const std::uint16_t command : {kHbvCmdZoomIn, kHbvCmdShowGrid, kHbvCmdShowGrid, kHbvCmdLayerOrder}) {
        if (bar.Click(command))
            control_->OnCommand(command);
    }
    EXPECT_EQ(TestLogText(), "ZoomIn(ctx) ShowGrid(ctx,1) ShowGrid(ctx,0) dialog.order.Refresh dialog.order.Show");
    // The pin-number button does nothing while a board is open without the pin-select mode.
    ClearTestLog();
    control_->OnCommand(kHbvCmdShowPinNo);
    EXPECT_EQ(TestLogText(), "GetOpenMode(ctx) IsPinSelectMode(ctx)");
    EXPECT_FALSE(bar.Click(kHbvCmdShowPinNo));   // and a disabled button cannot be clicked
}

TEST_F(ToolBarTest, ShowToolBarMovesTheCanvas)
{
    TestPlatform& platform = PlatformOf(*control_);
    control_->SetObjectRect(0, 0, 500, 300);
    EXPECT_EQ(platform.canvasRect.top, HbvToolBar::kHeight);
    EXPECT_EQ(platform.toolBarRect.right, 500);
    control_->SetShowToolBar(false);
    EXPECT_EQ(platform.canvasRect.top, 0);
    EXPECT_EQ(platform.canvasRect.bottom, 300);
    EXPECT_TRUE(control_->IsModified());
    EXPECT_EQ(control_->GetShowToolBar(), kComFalseBool);
    control_->SetShowToolBar(true);
    EXPECT_EQ(platform.canvasRect.top, HbvToolBar::kHeight);
}

TEST(HbvToolBarTips, TipsComeFromTheCurrentModuleCutTo79Bytes)
{
    static const ResString strings[] = {{32779, "Zoom In"},
                                        {32780, "A tip far longer than any tool tip buffer holds, which is "
                                                 "eighty bytes with its terminating zero byte in the end"}};
    ResModule module("tips_test", ResLanguage::English, strings, 2);
    ResModule* saved = ResCurrentModule();
    ResSetCurrentModule(&module);
    EXPECT_EQ(HbvToolBar::ToolTip(32779), "Zoom In");
    EXPECT_EQ(HbvToolBar::ToolTip(32780).size(), 79u);
    EXPECT_EQ(HbvToolBar::ToolTip(1), "");
    ResSetCurrentModule(saved);
}
