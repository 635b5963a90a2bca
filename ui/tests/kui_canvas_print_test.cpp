// Canvas printing: the print-setup panel (its defaults, labels and memory), margins and pen options handed
// on, print jobs through the platform's print path (the recording print peer), and the picture copy.
#include "foundation/k_process_info.h"
#include "platform/gdi/gdi_surface.h"
#include "ui/kui_clipboard.h"
#include "ui/kui_print_setup.h"
#include "ui/tests/kui_canvas_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The panel as the view saw it when it opened.
struct PanelState {
    // The texts are copied out of the panel, so a test can compare them after BeginPrint has
    // returned. The margins stand in one string in the order top, bottom, left, right.
    std::string title, printer, units, margins, monochrome;
    // The start value -1 is neither answer that the tests expect, so a view that did not run
    // cannot pass for a disabled preview.
    int previewEnabled = -1;
};

// What the current test does with the panel. It is a global because the view is installed as the
// plain function testView, which cannot capture anything. BeginPrint runs it before it returns, so
// a body can fill locals of the test that are checked afterwards.
std::function<void(KuiPrintSetup&)> viewBody;
void testView(KuiPrintSetup& panel)
{
    // Without a body the panel is left as it is, with no button pressed.
    if (viewBody)
        viewBody(panel);
}

PanelState stateOf(const KuiPrintSetup& panel)
{
    PanelState s;
    s.title = panel.Title();
    s.printer = panel.PrinterText();
    s.units = panel.UnitsValue();
    // Each margin is followed by a space, the last one too, so four defaults read "1.0 1.0 1.0 1.0
    // " and expected strings need that trailing space.
    for (int which : {KuiMarginTop, KuiMarginBottom, KuiMarginLeft, KuiMarginRight})
        s.margins += std::string(panel.MarginText(which)) + " ";
    s.monochrome = panel.MonochromeValue();
    s.previewEnabled = panel.IsPreviewEnabled();
    return s;
}

// A canvas that records the output options it is given.
class OptionsCanvas : public KuiGraphics {
public:
    using KuiGraphics::KuiGraphics;
    // Notes the pair as "mode,value" and then passes it on, so the canvas still behaves as it
    // would without the recording.
    void SetOutputOptions(int mode, int value) override
    {
        options.push_back(std::to_string(mode) + "," + std::to_string(value));
        KuiGraphics::SetOutputOptions(mode, value);
    }
    std::vector<std::string> options;
};

class RecordingClipboard : public KuiPictureClipboard {
public:
    int Open() override
    {
        calls.push_back("Open");
        return 1;
    }
    int Empty() override
    {
        calls.push_back("Empty");
        // A test sets this answer to 0 to play a clipboard that could not be emptied, which must
        // make BeginMetafileCopy fail.
        return emptyAnswer;
    }
    void SetPicture(const GdiSurface& picture) override
    {
        // Only the size is noted, so nothing here refers to the picture after the call.
        calls.push_back("SetPicture " + std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()));
    }
    void Close() override { calls.push_back("Close"); }
    std::vector<std::string> calls;
    int emptyAnswer = 1;
};

}  // namespace

class PrintTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        KuiSetPrintSetupView(testView);
    }
    void TearDown() override
    {
        // The view is process-wide, so the default goes back in before other tests run.
        KuiSetPrintSetupView(KuiDefaultPrintSetupView());
        // The bodies capture locals of the test by reference, and those are gone by now, so the
        // function must not outlive the test.
        viewBody = nullptr;
        CanvasTest::TearDown();
    }
    // The margins and unit that the toolkit canvas holds, as "top bottom left right unit".
    std::string ToolkitMargins()
    {
        float top, bottom, left, right;
        // The toolkit canvas fills its margins in the order top, bottom, left, right, while
        // KuiGraphics::GetPrintMargins takes top, left, bottom, right. Mixing the two up compiles
        // without complaint, since all of them are floats.
        const int unit = canvas->Widget()->GetPrintMargins(top, bottom, left, right);
        std::ostringstream out;
        out << top << " " << bottom << " " << left << " " << right << " unit " << unit;
        return out.str();
    }
};

TEST_F(PrintTest, ANewPanelShowsItsDefaultsAndOkPrints)
{
    MakeCanvas();
    Realize();
    PanelState seen;
    viewBody = [&](KuiPrintSetup& panel) {
        // The state is taken before any button is pressed, so it shows the defaults of a panel
        // that nobody has touched.
        seen = stateOf(panel);
        EXPECT_TRUE(panel.IsOpen());
        panel.Press(KuiPrintOk);
        EXPECT_FALSE(panel.IsOpen());
    };
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 1);
    EXPECT_EQ(seen.title, "Print board");
    EXPECT_EQ(seen.printer, "");
    EXPECT_EQ(seen.units, "(mm)");
    EXPECT_EQ(seen.margins, "1.0 1.0 1.0 1.0 ");
    EXPECT_EQ(seen.monochrome, "#t");
    EXPECT_EQ(seen.previewEnabled, 0);
    // The panel's "1.0" arrives as the number 1, and the unit shown as "(mm)" arrives as toolkit
    // unit 1.
    EXPECT_EQ(ToolkitMargins(), "1 1 1 1 unit 1");
    EXPECT_TRUE(platform.log.Has("print.StartPrinting board"));
    EXPECT_EQ(canvas->IsPrinting(), 1);
    canvas->NextPage();
    canvas->EndPrint();
    EXPECT_TRUE(platform.log.Has("print.NextPage"));
    EXPECT_TRUE(platform.log.Has("print.EndPrinting"));
    EXPECT_EQ(canvas->IsPrinting(), 0);
}

TEST_F(PrintTest, ThePanelKeepsItsSettingsFromOnePrintToTheNext)
{
    MakeCanvas();
    Realize();
    viewBody = [&](KuiPrintSetup& panel) {
        panel.SetMarginText(KuiMarginTop, "2");
        panel.SetMarginText(KuiMarginBottom, "3");
        panel.SetMarginText(KuiMarginLeft, "4");
        // A text that is no number stays in the panel as typed but counts as 0 for the toolkit:
        // "five" is shown again by the second panel, while the right margin is 0 in both jobs.
        panel.SetMarginText(KuiMarginRight, "five");
        // The index in the panel is not the toolkit's unit number. Index 1 shows "(cm)" and gives
        // toolkit unit 2, index 0 shows "(inch)" and gives toolkit unit 0.
        panel.SelectUnit(1);
        panel.Press(KuiPrintSetupButton);   // the printer set-up dialog chooses a printer
        panel.Press(KuiPrintOk);
    };
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 1);
    EXPECT_EQ(ToolkitMargins(), "2 3 4 0 unit 2");
    canvas->EndPrint();

    PanelState second;
    viewBody = [&](KuiPrintSetup& panel) {
        // Read before SelectUnit, so it holds what the first print left behind, including the
        // printer chosen there.
        second = stateOf(panel);
        panel.SelectUnit(0);
        panel.Press(KuiPrintOk);
    };
    canvas->BeginPrint("panel", nullptr, 1);
    EXPECT_EQ(second.margins, "2 3 4 five ");
    EXPECT_EQ(second.units, "(cm)");
    EXPECT_EQ(second.printer, "Laser on LPT1:");
    EXPECT_EQ(ToolkitMargins(), "2 3 4 0 unit 0");
    float top, left, bottom, right;
    EXPECT_STREQ(canvas->GetPrintMargins(&top, &left, &bottom, &right), "(inch)");
    // Top 2, left 4, bottom 3, right 0: the differing values would show a swap of left and bottom.
    EXPECT_EQ(std::vector<float>({top, left, bottom, right}), std::vector<float>({2, 4, 3, 0}));
    canvas->EndPrint();
}

TEST_F(PrintTest, CancelNoViewOrNoPrinterStartNothing)
{
    MakeCanvas();
    Realize();
    viewBody = [](KuiPrintSetup& panel) { panel.Press(KuiPrintCancel); };
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 0);
    KuiSetPrintSetupView(nullptr);   // a panel that cannot be shown counts as cancelled
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 0);
    // Checked before the next call, which does start a job under the same name.
    EXPECT_FALSE(platform.log.Has("print.StartPrinting board"));
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 0), 1);   // without the panel: straight to the printer
    canvas->EndPrint();
}

// Regression: the margins were read from a panel that may never have been built.
TEST_F(PrintTest, MarginsBeforeAnyPanelAreZeroWithoutAUnit)
{
    MakeCanvas();
    // The nines show that the zeros below were written by the call and not left over.
    float top = 9, left = 9, bottom = 9, right = 9;
    EXPECT_EQ(canvas->GetPrintMargins(&top, &left, &bottom, &right), nullptr);
    EXPECT_EQ(std::vector<float>({top, left, bottom, right}), std::vector<float>({0, 0, 0, 0}));
    EXPECT_EQ(canvas->BeginPrint("board", nullptr, 1), 0);   // unrealised: nothing to print on
}

TEST_F(PrintTest, ThePrintPenReachesTheWindowDeviceWithTheMonochromeFlag)
{
    env.Set("KDS_PRINT_PENWIDTH", "3");
    // The variable has just been set in the environment, and the cached configuration values must
    // be dropped for it to be seen.
    KResetConfigVarCache();
    auto* recording = new OptionsCanvas(handler, 300, 200, 0, 0);
    // The fixture's pointer takes over the canvas, so Realize and ReleaseCanvas work on it. The
    // reference added next is the one that ReleaseCanvas gives back.
    canvas = recording;
    canvas->AddRef();
    Realize();
    canvas->AttachWindowDevice();
    viewBody = [&](KuiPrintSetup& panel) {
        // The flag is cleared first so that the press starts from a known state and has something
        // to change.
        panel.SetMonochrome(0);
        panel.Press(KuiPrintMonochrome);
        panel.Press(KuiPrintOk);
    };
    canvas->BeginPrint("board", nullptr, 1);
    canvas->EndPrint();
    // The same value goes out twice, first with mode 1 and then with mode 0, and nothing else is
    // sent.
    EXPECT_EQ(recording->options, (std::vector<std::string>{"1,769", "0,769"}));
}

TEST_F(PrintTest, JapaneseLabelsFollowTheProcessLanguage)
{
    // The fixture has already started a session in its own language. The process is ended and
    // started again so that the labels are chosen under the new one.
    KEndProcess();
    env.SetLanguage("JAPANESE");
    StartSession();
    MakeCanvas();
    Realize();
    std::string title;
    viewBody = [&](KuiPrintSetup& panel) {
        title = panel.Title();
        EXPECT_STREQ(panel.Labels().units, "\x92\x50\x88\xca\x8c\x6e");
        panel.Press(KuiPrintCancel);
    };
    canvas->BeginPrint("board", nullptr, 1);
    EXPECT_EQ(title, "\x88\xf3\x8d\xfc board");
}

TEST_F(PrintTest, APictureCopyTakesTheDrawingToTheClipboard)
{
    auto* recording = new OptionsCanvas(handler, 300, 200, 0, 0);
    canvas = recording;
    canvas->AddRef();
    Realize();
    EXPECT_EQ(canvas->BeginMetafileCopy(), 0);   // no clipboard
    RecordingClipboard clipboard;
    // The clipboard is a local registered by address, so it must be unregistered before the test
    // ends.
    KuiSetPictureClipboard(&clipboard);
    ASSERT_EQ(canvas->BeginMetafileCopy(), 1);
    EXPECT_NE(canvas->GetHDC(), nullptr);
    EXPECT_EQ(canvas->GetHDC(), KuiGraphics::MetafileDC());
    int vertical = 0, horizontal = 0;
    canvas->GetPixelsPerInch(&vertical, &horizontal);
    // The vertical value comes first, and the two differ, so exchanged arguments would be noticed.
    EXPECT_EQ(vertical, 120);   // the recording window's resolution when the copy began
    EXPECT_EQ(horizontal, 96);
    canvas->EndMetafileCopy();
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"Open", "Empty", "SetPicture 300x200", "Close"}));
    EXPECT_EQ(recording->options, (std::vector<std::string>{"1,1", "1,1", "0,0"}));
    EXPECT_EQ(KuiGraphics::MetafileDC(), nullptr);

    clipboard.calls.clear();
    clipboard.emptyAnswer = 0;
    // Begin fails after Open and Empty, yet the clipboard must not stay open. After the End call,
    // which has no copy to finish, the log holds exactly one Close and no SetPicture.
    EXPECT_EQ(canvas->BeginMetafileCopy(), 0);
    canvas->EndMetafileCopy();
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"Open", "Empty", "Close"}));
    KuiSetPictureClipboard(nullptr);
}

TEST_F(PrintTest, ASecondCanvasCannotOpenAPictureCopyWhileOneIsOpen)
{
    MakeCanvas();
    Realize();
    // The fixture knows nothing of this second canvas, so the test holds and releases it itself.
    auto* other = new KuiGraphics(handler, 100, 80, 0, 0);
    other->AddRef();
    RecordingClipboard clipboard;
    KuiSetPictureClipboard(&clipboard);
    ASSERT_EQ(canvas->BeginMetafileCopy(), 1);
    // The picture's device context is reached through a static function, so both canvases see the
    // same one. Keeping the pointer shows later that it was neither replaced nor cleared.
    GdiDC* const firstPicture = KuiGraphics::MetafileDC();

    EXPECT_EQ(other->BeginMetafileCopy(), 0);
    EXPECT_EQ(other->IsMetafileOpen(), 0);
    other->EndMetafileCopy();   // must neither publish nor end the first canvas's copy
    EXPECT_EQ(KuiGraphics::MetafileDC(), firstPicture);
    // The log still ends where the first Begin left it, so the refused canvas did not touch the
    // clipboard at all.
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"Open", "Empty"}));

    canvas->EndMetafileCopy();
    EXPECT_EQ(clipboard.calls, (std::vector<std::string>{"Open", "Empty", "SetPicture 300x200", "Close"}));
    EXPECT_EQ(KuiGraphics::MetafileDC(), nullptr);
    KuiSetPictureClipboard(nullptr);
    other->Release();
}
