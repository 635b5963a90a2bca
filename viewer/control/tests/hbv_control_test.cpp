// The control object's life on the recording core: the order of window creation, opening good, failing
// and empty names, the comment timer on a fake clock, re-entry during an open, and destruction.
#include "viewer/control/tests/hbv_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// The call log and the scripted answers are shared by the tests, so both are emptied before each
// one; otherwise an answer set for OpenData would carry over into the next test.
class ControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearTestLog();
        ResetTestScript();
    }
};

// Returns the log of the creation alone and hands the control back through the reference; the
// caller releases it.
std::string afterCreation(HbvControl*& control)
{
    ClearTestLog();
    control = MakeTestControl();
    return TestLogText();
}

} // namespace

TEST_F(ControlTest, WindowCreationRunsItsStepsInOrder)
{
    HbvControl* control = nullptr;
    const std::string log = afterCreation(control);
    // The whole log is compared, so a step that is missing, added or moved fails the test. A new
    // step in window creation needs its entry here at the right place.
    EXPECT_EQ(log,
              "ui.CreateWindow(0,0,400,250) ui.StartUiSession ui.CreateToolBar "
              "CreateContext(host) InitResources(ctx) ui.EmbedCanvas "
              "SetOutputStrCallback(ctx,fn) SetOutputFileCallback(ctx,fn) SetCompSelectedCallback(ctx,fn) "
              "SetPinSelectedCallback(ctx,fn) SetEndExposeCallback(ctx,fn) SetCanvasUpdatedCallback(ctx,fn) "
              "SetDoubleClickedCallback(ctx,fn) SetSelPinUpdatedCallback(ctx,fn) SetButtonUpCallback(ctx,fn) "
              "SetRulerModeCallback(ctx,fn) dialogs(ctx) "
              "IsRulerEnabled(ctx) "
              "CreateOverlays(ctx)");   // posted when the window was shown, run after creation
    EXPECT_EQ(control->CanvasHandle(), 0x51u);
    EXPECT_EQ(PlatformOf(*control).toolBarRect.bottom, HbvToolBar::kHeight);
    control->Release();
}

TEST_F(ControlTest, ConstructedControlWithoutWindowDoesNothing)
{
    HbvControl* control = MakeTestControl(false);
    // The name is not empty, so the refusal comes from the missing window and context. The log was
    // last cleared in SetUp, so the check below covers the construction as well.
    EXPECT_EQ(control->DBOpen("/tmp/b.pcb", true), kComFalseBool);
    EXPECT_EQ(control->OpenMode(), 0u);
    EXPECT_EQ(control->GetStructureAssyMode(), kComTrue);
    EXPECT_TRUE(TestLog().empty());
    control->Release();
    EXPECT_TRUE(TestLog().empty());   // no context to save or destroy
}

TEST_F(ControlTest, OpenGoodFailingAndEmpty)
{
    HbvControl* control = MakeTestControl();
    ClearTestLog();
    EXPECT_EQ(control->DBOpen("", true), kComFalseBool);
    EXPECT_TRUE(TestLog().empty());   // nothing is closed for an empty name

    TestScript().answers["OpenData"] = 1;
    TestScript().answers["GetOpenMode"] = 3;
    EXPECT_EQ(control->DBOpen("/d/board.pcb", true), kComTrue);
    const std::string open = TestLogText();
    // Only the part before the first GetOpenMode is held to an exact order; the timer and the
    // refreshes are looked for separately as one unbroken run, so other calls may come between the
    // two parts.
    EXPECT_EQ(open.substr(0, open.find(" GetOpenMode")),
              "CloseData(ctx) DrawNoticeMark(ctx,0) OpenData(ctx,\"/d/board.pcb\",1)");
    EXPECT_NE(open.find("ui.StartTimer(500) dialog.layers.Refresh dialog.order.Refresh dialog.nets.Refresh "
                        "dialog.options.Refresh"),
              std::string::npos)
        << open;
    EXPECT_TRUE(control->ToolBar().IsEnabled(kHbvCmdZoomIn));
    EXPECT_EQ(control->GetShowHaveANotice(), kComFalseBool);

    ClearTestLog();
    // The same control now fails an open after a good one. The log therefore begins with
    // ui.StopTimer, which the first open did not have, and the failure must leave no timer and the
    // zoom command disabled.
    TestScript().answers["OpenData"] = 0;
    EXPECT_EQ(control->DBOpen("/d/missing.pcb", false), kComFalseBool);
    EXPECT_EQ(TestLogText(), "ui.StopTimer CloseData(ctx) DrawNoticeMark(ctx,0) OpenData(ctx,\"/d/missing.pcb\",0)");
    EXPECT_EQ(control->TimerId(), 0u);
    EXPECT_FALSE(control->ToolBar().IsEnabled(kHbvCmdZoomIn));
    control->Release();
}

TEST_F(ControlTest, NoticeIsTheCheckResultBesideTheDesign)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char directory[] = "/tmp/hbvnoticeXXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string design = std::string(directory) + "/b.pcb";
    mkdir((design + ".adm").c_str(), 0700);
    // The temporary stream is closed at the end of this statement, so the result file is complete
    // before DBOpen looks for it.
    std::ofstream(design + ".adm/result") << "checked\n";
    HbvControl* control = MakeTestControl();
    TestScript().answers["OpenData"] = 1;
    EXPECT_EQ(control->DBOpen(design, false), kComTrue);
    EXPECT_EQ(control->GetShowHaveANotice(), kComTrue);
    control->SetShowHaveANotice(false);   // the host may overwrite it; nothing else happens
    EXPECT_EQ(control->GetShowHaveANotice(), kComFalseBool);
    control->Release();
    std::system(("rm -rf '" + std::string(directory) + "'").c_str());
}

TEST_F(ControlTest, TwoOpensLeaveOneCommentTimer)
{
    HbvControl* control = MakeTestControl();
    TestPlatform& platform = PlatformOf(*control);
    TestScript().answers["OpenData"] = 1;
    control->DBOpen("/d/a.pcb", false);
    control->DBOpen("/d/b.pcb", false);
    EXPECT_EQ(platform.RunningTimers(), 1u);
    ClearTestLog();
    // The timer runs every 500, so 1000 on the fake clock gives two checks; a timer left over from
    // the first open would make it four.
    platform.Advance(1000);
    EXPECT_EQ(TestLogText(), "CheckComments(ctx) CheckComments(ctx)");
    control->OnTimer(12345);   // another timer's tick is not the comment timer's
    // The log was not cleared after the two checks, so a size of 2 means the foreign tick added
    // nothing.
    EXPECT_EQ(TestLog().size(), 2u);

    control->DBClose();
    EXPECT_EQ(platform.RunningTimers(), 0u);
    ClearTestLog();
    platform.Advance(1000);
    EXPECT_TRUE(TestLog().empty());
    control->Release();
}

TEST_F(ControlTest, CallsDuringAnOpenFindNoContext)
{
    // The core drains window messages while it opens; a host call arriving then must not reach the core.
    static HbvControl* reentered = nullptr;
    // Starts at a value other than the expected 0, so the check after the open also shows that the
    // core function ran.
    static std::uint32_t modeDuringOpen = 99;
    HbvCore core = RecordingCore();
    // The lambda captures nothing and reaches the control through the static pointer, which must
    // be set before DBOpen. It adds no log entry of its own.
    core.OpenData = [](KhbvContext*, const char*, int) {
        modeDuringOpen = reentered->OpenMode();
        reentered->DBClose();
        return 1;
    };
    HbvControl* control = new HbvControl(
        core, [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    reentered = control;
    ClearTestLog();
    EXPECT_EQ(control->DBOpen("/d/a.pcb", false), kComTrue);
    EXPECT_EQ(modeDuringOpen, 0u);
    // DBOpen closes the old data once itself. A second CloseData straight after the notice mark
    // would mean that the DBClose from inside the open had reached the core.
    EXPECT_EQ(TestLogText().find("CloseData(ctx) DrawNoticeMark(ctx,0) CloseData"), std::string::npos);
    // The running timer shows that the refused DBClose did not spoil the open around it.
    EXPECT_NE(control->TimerId(), 0u);
    control->Release();
}

TEST_F(ControlTest, AnOpenPreviewDrawnDuringAnOpenLeavesTheCoreAlone)
{
    // The preview comes to the front (and draws its page) while the core drains messages inside an open.
    static TestPlatform* platform = nullptr;
    static std::string logDuringOpen;
    HbvCore core = RecordingCore();
    core.OpenData = [](KhbvContext*, const char*, int) {
        // Emptied inside the open, so that logDuringOpen holds nothing but what the preview's
        // drawing caused.
        ClearTestLog();
        platform->previewDraw(nullptr);
        logDuringOpen = TestLogText();
        return 1;
    };
    HbvControl* control = new HbvControl(
        core, [](HbvControl& c) { return std::make_unique<TestPlatform>(c); }, &RecordingDialogs);
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    platform = static_cast<TestPlatform*>(&control->Platform());
    // The preview is opened before the design, so it is already there when OpenData draws it.
    control->PrintPreview();
    EXPECT_EQ(control->DBOpen("/d/a.pcb", false), kComTrue);
    EXPECT_EQ(logDuringOpen, "");
    ClearTestLog();
    platform->previewDraw(nullptr);   // after the open the page is drawn again
    // rfind with position 0 asks whether the log begins with this text; the rest of the PrintPage
    // entry is left open.
    EXPECT_EQ(TestLogText().rfind("PrintPage(ctx,", 0), 0u) << TestLogText();
    control->Release();
}

TEST_F(ControlTest, DestructionSavesClosesPreviewAndDestroysTheContext)
{
    HbvControl* control = MakeTestControl();
    TestScript().answers["OpenData"] = 1;
    control->DBOpen("/d/a.pcb", false);
    control->PrintPreview();
    ClearTestLog();
    // This drops the last reference and runs the destruction. The parameters are saved while the
    // context still exists, and the timer stops before DestroyContext, so no comment check can
    // meet a dead context.
    control->Release();
    // The callbacks are taken back first: the core calls nothing of a control being destroyed.
    EXPECT_EQ(TestLogText(), "SetOutputStrCallback(ctx,fn) SetOutputFileCallback(ctx,fn) SetCompSelectedCallback(ctx,fn) "
                             "SetPinSelectedCallback(ctx,fn) SetEndExposeCallback(ctx,fn) SetCanvasUpdatedCallback(ctx,fn) "
                             "SetDoubleClickedCallback(ctx,fn) SetSelPinUpdatedCallback(ctx,fn) SetButtonUpCallback(ctx,fn) "
                             "SetRulerModeCallback(ctx,fn) SaveParamFile(ctx) ui.ClosePreview ui.DestroyWindow ui.StopTimer "
                             "DestroyContext(ctx)");
}

TEST_F(ControlTest, WindowMadeAgainKeepsItsContextDataAndDialogs)
{
    HbvControl* control = MakeTestControl();
    TestScript().answers["OpenData"] = 1;
    TestScript().answers["GetOpenMode"] = 3;
    control->DBOpen("/d/a.pcb", false);
    ClearTestLog();
    // Only the window goes here. The context, its resources, the dialogs and the open design stay
    // with the control, so the second creation must embed the canvas again without making any of
    // them anew.
    control->DestroyControlWindow();
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    const std::string log = TestLogText();
    EXPECT_EQ(log.find("CreateContext"), std::string::npos) << log;
    EXPECT_EQ(log.find("InitResources"), std::string::npos) << log;
    // The parenthesis matters: the making of the dialogs is logged as dialogs(ctx), while their
    // refreshes are logged under names beginning with dialog and a dot.
    EXPECT_EQ(log.find("dialogs("), std::string::npos) << log;
    EXPECT_NE(log.find("ui.EmbedCanvas"), std::string::npos) << log;
    EXPECT_NE(control->CanvasHandle(), 0u);
    EXPECT_TRUE(control->ToolBar().IsEnabled(kHbvCmdZoomIn));   // the design is still open
    EXPECT_EQ(PlatformOf(*control).RunningTimers(), 1u);        // and its comments are watched again
    ClearTestLog();
    control->Release();
    // Counts entries equal to the whole text: two windows were made, but there was one context,
    // and it is destroyed once.
    EXPECT_EQ(std::count(TestLog().begin(), TestLog().end(), "DestroyContext(ctx)"), 1);
}

TEST_F(ControlTest, ToolBarThatCannotBeMadeLeavesTheControlWithoutOne)
{
    HbvControl* control = new HbvControl(
        RecordingCore(),
        [](HbvControl& c) {
            auto platform = std::make_unique<TestPlatform>(c);
            // Set in the factory because the control makes its platform itself, and the flag has
            // to stand before CreateControlWindow asks for the tool bar.
            platform->toolBarFails = true;
            return platform;
        },
        &RecordingDialogs);
    control->CreateControlWindow(nullptr, 0, 0, 400, 250);
    EXPECT_NE(control->Context(), nullptr);
    EXPECT_EQ(control->GetShowToolBar(), kComFalseBool);
    // Asking for a tool bar that does not exist must change nothing, so the control does not count
    // as modified either.
    control->SetShowToolBar(true);
    EXPECT_FALSE(control->IsModified());
    control->OnSize(300, 200);
    EXPECT_EQ(PlatformOf(*control).canvasRect.top, 0);   // the canvas takes the whole client area
    control->Release();
}
