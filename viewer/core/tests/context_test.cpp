// The viewer context through its C interface, on the toolkit's recording platform: creation and resources,
// opening and closing a design (and a failed open), the view commands and the base handler's keys, wheel
// and area zoom, the callbacks to the host in order, a nested close refused during an open, the context's
// small operations, and every entry safe on a null context.
#include "viewer/core/api/khbv_api.h"

#include "foundation/k_config.h"
#include "foundation/k_error_stack.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/primitive_builder.h"
#include "ui/kapp_app.h"
#include "ui/kapp_event.h"
#include "ui/kapp_messages.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_platform.h"
#include "ui/kui_graphics.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_report_output.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/khbv_view_boxes.h"
#include "viewer/core/tests/hbv_test_environment.h"
#include "testing/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the callbacks were called with, in order.
std::vector<std::string> calls;
// When set, OnCanvasUpdated asks for this context to be closed on each update. It is a global that
// outlives a test, so SetUp puts it back to null; a leftover pointer would make the next test
// close a context that is gone.
KhbvContext* reentered = nullptr;

// The value received is the one given to KhbvCreateContext, so a context created with 77 records
// "updated 77".
void OnCanvasUpdated(intptr_t user)
{
    calls.push_back("updated " + std::to_string(user));
    if (reentered != nullptr)
        KhbvCloseData(reentered);   // from inside an open: refused
}
void OnButtonUp(int32_t x, int32_t y, int32_t button, const char*, intptr_t)
{
    calls.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button));
}
void OnDoubleClicked(int32_t x, int32_t y, int32_t button, const char*, intptr_t)
{
    calls.push_back("double " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(button));
}
// The box arrives as four integers in the order x1, y1, x2, y2. The answer 5 is arbitrary but not
// zero, so a test can see that the host's own return value travels back through ReportEndExpose.
int32_t OnEndExpose(const int32_t* box, intptr_t)
{
    calls.push_back("expose " + std::to_string(box[0]) + "," + std::to_string(box[1]) + "," + std::to_string(box[2]) +
                    "," + std::to_string(box[3]));
    return 5;
}

// Gives each test a fresh context with its resources loaded but no design open; a test that needs
// the board opens it itself. The helpers hand events straight to the top viewer handler instead of
// going through the toolkit's windows.
class ContextTest : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        calls.clear();
        reentered = nullptr;
        // 77 is the host's user value, which the callbacks get back. Second contexts in these
        // tests use 78, so the two can be told apart.
        context = KhbvCreateContext(77);
        KhbvInitResources(context);
        board = dir_.File("board.pcb");
        // The source path is relative, so the tests depend on the directory they are started in.
        // This form of copy_file throws when the source is missing, which fails the test before
        // its body runs.
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
    }
    void TearDown() override
    {
        // No test in this fixture destroys its contexts. Removing them through the application
        // object also covers the second contexts some tests create, for which the fixture keeps no
        // pointer.
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }

    KgrDevice& Device() const { return *context->MainCanvas()->device; }
    KhbvBaseEH& Top() const { return *context->TopViewerHandler(); }
    void Key(int key, std::uint32_t modifiers = 0)
    {
        KKeyEvent event(key, 0, 0, nullptr, modifiers);
        std::uint32_t status = 0;
        Top().OnKeyInput(&event, &status);
    }
    // Anything other than kEvButtonDown is delivered as a button up, so a double click must not be
    // sent through here; the callback test builds that event itself. The button is passed as a
    // state flag, and kEvStateButton3 reaches the host as button number 3.
    void Click(std::uint16_t type, KgeoPoint at, std::uint32_t button = kEvStateButton1)
    {
        KMouseEvent event(type, at.x, at.y, nullptr, button, 0);
        std::uint32_t status = 0;
        if (type == kEvButtonDown)
            Top().OnButtonDown(&event, &status);
        else
            Top().OnButtonUp(&event, &status);
    }

    // The directory is a member, so it lasts until the fixture is destroyed. That comes after
    // TearDown, so it outlives the removal of contexts that may still have the board open.
    TstTempDir dir_;
    KhbvContext* context = nullptr;
    std::string board;
};

}  // namespace

// SetUp has already created the context and loaded its resources, so this checks the state every
// other test starts from: one handler, a palette, a temporary file on disk, the home view shown,
// and open mode 0 with no path name because no design is open.
TEST_F(ContextTest, CreationGivesACanvasABaseHandlerAndResources)
{
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->MainCanvas(), nullptr);
    EXPECT_NE(context->TopViewerHandler(), nullptr);
    EXPECT_EQ(context->HandlerCount(), 1);
    EXPECT_NE(KhbvGetPalette(context), nullptr);
    EXPECT_NE(context->GraphicsContext()->DisplayList(), nullptr);
    EXPECT_NE(context->noticeList, nullptr);
    EXPECT_NE(KGetConfigVar("KLOCALROOT"), nullptr) << "the resource directory stays named";
    EXPECT_EQ(Device().WorldBox(), context->homeViewBox);
    EXPECT_FALSE(context->TemporaryFile().empty());
    EXPECT_TRUE(std::filesystem::exists(context->TemporaryFile()));
    EXPECT_EQ(KhbvGetOpenMode(context), 0);
    EXPECT_EQ(KhbvGetPathName(context), nullptr);
    // A second context has its own colour table.
    KhbvContext* second = KhbvCreateContext(78);
    KhbvInitResources(second);
    EXPECT_NE(KhbvGetPalette(second), KhbvGetPalette(context));
}

// Resources load once per context: a second call answers the same widget and adds no fonts, bitmaps or
// pattern files (ASan sees anything it would leak).
TEST_F(ContextTest, InitResourcesTwiceLoadsThemOnce)
{
    // SetUp made the first KhbvInitResources call, so these values are taken after one load and
    // the call below is the second. Comparing counts as well as pointers catches a reload that
    // adds entries while leaving the old ones in place.
    KgrContext* graphics = context->GraphicsContext();
    KuiGraphics* canvas = context->MainCanvas()->graphics;
    const int fonts = graphics->FontCount();
    const std::size_t patterns = canvas->PatternFiles().size();
    const auto stipples = context->stipples;
    const auto raster = context->rasterFont;
    KgrColorResource* palette = KhbvGetPalette(context);
    void* widget = canvas->Widget();
    EXPECT_EQ(KhbvInitResources(context), widget);
    EXPECT_EQ(graphics->FontCount(), fonts);
    EXPECT_EQ(canvas->PatternFiles().size(), patterns);
    EXPECT_EQ(context->stipples, stipples);
    EXPECT_EQ(context->rasterFont, raster);
    EXPECT_EQ(KhbvGetPalette(context), palette);
}

// A resource directory the user names is kept: creating a context and loading its resources leave it alone.
TEST_F(ContextTest, ANamedResourceDirectoryIsLeftAlone)
{
    HbvTestEnvironment env;
    // The value is compared as text, final slash included, so even a normalised spelling of the
    // same directory would fail.
    const std::string mine = dir_.File("rsc") + "/";
    env.Set("KLOCALROOT", mine.c_str());
    KhbvContext* second = KhbvCreateContext(78);
    KhbvInitResources(second);
    ASSERT_NE(KGetConfigVar("KLOCALROOT"), nullptr);
    EXPECT_EQ(std::string(KGetConfigVar("KLOCALROOT")), mine);
}

TEST_F(ContextTest, OpenShowsTheBoardAndCloseEmptiesTheContext)
{
    // Set before the open, because the drawing it reports happens while KhbvOpenData is still
    // running.
    KhbvSetCanvasUpdatedCallback(context, OnCanvasUpdated);
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    EXPECT_EQ(KhbvGetOpenMode(context), KhbvContext::kDataOpen | KhbvContext::kBoardData);
    EXPECT_STREQ(KhbvGetPathName(context), board.c_str());
    EXPECT_GT(context->DisplayDatabase().PrimCount(), 100);
    EXPECT_FALSE(calls.empty()) << "the host hears of the drawing";
    EXPECT_EQ(calls.front(), "updated 77");
    // The whole area: the board outline enlarged by 1.1 (the view keeps its aspect around it).
    const KgeoBox& shown = Device().WorldBox();
    // Only bounds are checked, since fitting the window to the canvas's aspect may widen it beyond
    // the enlarged outline by an amount that depends on the canvas size.
    EXPECT_LE(shown.x1, 0);
    EXPECT_GE(shown.x2, 10000000);
    KhbvCloseData(context);
    EXPECT_EQ(KhbvGetOpenMode(context), 0);
    EXPECT_EQ(KhbvGetPathName(context), nullptr);
    EXPECT_EQ(context->DisplayDatabase().PrimCount(), 0);
    EXPECT_EQ(context->homeViewBox, KhbvSheetBox());
}

// A good open comes first, so the empty context afterwards shows that a failed open also drops the
// design that was shown before; it does not fall back to it. The failure text must name both the
// file and the reason.
TEST_F(ContextTest, AFailedOpenLeavesTheContextEmptyAndSaysWhy)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    EXPECT_EQ(KhbvOpenData(context, dir_.File("missing.pcb").c_str(), 0), 0);
    EXPECT_EQ(KhbvGetOpenMode(context), 0);
    EXPECT_EQ(context->DisplayDatabase().PrimCount(), 0);
    EXPECT_NE(context->openFailureText.find("Opening database file [" + dir_.File("missing.pcb") + "] failed."),
              std::string::npos)
        << context->openFailureText;
    EXPECT_NE(context->openFailureText.find("Database not found."), std::string::npos);
    EXPECT_EQ(KhbvOpenData(context, nullptr, 0), 0);
}

TEST_F(ContextTest, ACloseFromInsideAnOpenIsRefused)
{
    KhbvSetCanvasUpdatedCallback(context, OnCanvasUpdated);
    // Arms the callback, so the first drawing inside the open already asks for a close. Had that
    // close been carried out, the kDataOpen bit and the primitives checked below would be missing.
    reentered = context;
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    EXPECT_EQ(KhbvGetOpenMode(context) & KhbvContext::kDataOpen, KhbvContext::kDataOpen);
    EXPECT_GT(context->DisplayDatabase().PrimCount(), 100);
    // Disarmed before the real close, so that an update raised while closing cannot ask for
    // another one.
    reentered = nullptr;
    KhbvCloseData(context);   // once the open has returned it closes
    EXPECT_EQ(KhbvGetOpenMode(context), 0);
}

// The window queue of the thread, holding one message until it is drained.
class OneQueuedMessage : public KtkNeutralSessionServices {
public:
    std::function<void()> message;
    int drains = 0;
    void DeliverPendingMessages() override
    {
        ++drains;
        // The message is taken out before it runs. A nested open that drains the queue again
        // therefore finds it empty and cannot run the same message a second time; an empty
        // function tests as false and is skipped.
        if (auto handle = std::exchange(message, nullptr))
            handle();
    }
};

// An open first sends what waits in the window queue, while the data shown is still the old one; a close
// or a second open that such a message asks for is refused with the context busy (a destroy would not end
// it at once: the question says why), and the open goes on.
TEST_F(ContextTest, AnOpenDrainsTheQueueFirstAndRefusesWhatWouldPullTheContextAway)
{
    OneQueuedMessage queue;
    // Only the second of the four services is replaced; the fixture's platform keeps the other
    // three roles.
    KtkInstallPlatform({&platform, &queue, &platform, &platform});
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    EXPECT_EQ(queue.drains, 1);
    std::vector<std::string> seen;
    // Runs inside the second KhbvOpenData, at its drain, while the board from the first open is
    // still loaded. The mode is therefore 3, kDataOpen and kBoardData together, both before and
    // after the refused close. The captures are by reference, which works because the message runs
    // before this test's locals go.
    queue.message = [&] {
        seen.push_back("open mode " + std::to_string(KhbvGetOpenMode(context)));
        KhbvCloseData(context);
        seen.push_back("after close " + std::to_string(KhbvGetOpenMode(context)));
        seen.push_back("nested open " + std::to_string(KhbvOpenData(context, board.c_str(), 0)));
        seen.push_back("may destroy " + std::to_string(KhbvMayDestroyContext(context)));
        const std::string log = KcamAppErrorLog().ErrorLogText();
        // If the expected words are missing, the whole log is recorded instead, so the failed
        // comparison prints what was really logged.
        seen.push_back(log.find("busy with [" + board + "]") != std::string::npos ? "said why" : log);
    };
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    // The queue is a local of this test, so the fixture's platform must be back in place before
    // the test ends.
    KtkInstallPlatform({&platform, &platform, &platform, &platform});
    EXPECT_EQ(seen, (std::vector<std::string>{"open mode 3", "after close 3", "nested open 0", "may destroy 0", "said why"}));
    EXPECT_EQ(KhbvGetOpenMode(context), KhbvContext::kDataOpen | KhbvContext::kBoardData);
    EXPECT_GT(context->DisplayDatabase().PrimCount(), 100);
    EXPECT_EQ(KhbvMayDestroyContext(context), 1) << "idle again";
    EXPECT_EQ(KhbvMayDestroyContext(nullptr), 1);
}

// A host callback raised by a redraw runs while the context draws: a destroy there would not end it at once.
TEST_F(ContextTest, ARedrawKeepsTheContextFromBeingDestroyed)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    // Static because the callback is a plain function pointer: a lambda converts to one only if it
    // captures nothing. The start value -1 differs from both possible answers, so a callback that
    // never ran would show.
    static int answer = -1;
    static KhbvContext* asked = nullptr;
    asked = context;
    KhbvSetCanvasUpdatedCallback(context, [](intptr_t) { answer = KhbvMayDestroyContext(asked); });
    KhbvRedraw(context);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(context->busy, 0);
    EXPECT_EQ(KhbvMayDestroyContext(context), 1);
}

// With a start width W, zooming in gives 0.8 W, the previous view gives W again, and zooming out
// gives W / 0.8, which is 1.25 W. Widths are computed in double so the subtraction cannot overflow
// an integer, and the tolerance of 2 allows for rounding to whole units.
TEST_F(ContextTest, ZoomPanAndPreviousView)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    const KgeoBox start = Device().WorldBox();
    KhbvZoomIn(context);
    const KgeoBox in = Device().WorldBox();
    EXPECT_NEAR(double(in.x2) - in.x1, (double(start.x2) - start.x1) * 0.8, 2);
    EXPECT_EQ(context->previousViewBox, start);
    KhbvPrevView(context);
    EXPECT_EQ(Device().WorldBox(), start);
    KhbvZoomOut(context);
    EXPECT_NEAR(double(Device().WorldBox().x2) - Device().WorldBox().x1, (double(start.x2) - start.x1) / 0.8, 2);
    KhbvAllData(context);
    const KgeoBox all = Device().WorldBox();
    KhbvPanUp(context);
    // A pan up moves the window by a quarter of its height: one 8,000,000 high shifts by
    // 2,000,000. The next pan, with flipY set, takes the same step the other way, so y1 must come
    // back to where it began.
    EXPECT_NEAR(double(Device().WorldBox().y1) - all.y1, 0.25 * (double(all.y2) - all.y1), 2);
    context->flipY = 1;   // mirrored top to bottom: up moves the data window down
    KhbvPanUp(context);
    EXPECT_NEAR(double(Device().WorldBox().y1), double(all.y1), 2);
    context->flipY = 0;
    KhbvPanLeft(context);
    EXPECT_LT(Device().WorldBox().x1, all.x1);
}

TEST_F(ContextTest, KeysWheelAndAreaZoom)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    const KgeoBox start = Device().WorldBox();
    Key('+');
    EXPECT_LT(double(Device().WorldBox().x2) - Device().WorldBox().x1, double(start.x2) - start.x1);
    Key('r');
    EXPECT_EQ(Device().WorldBox(), start);
    KWheelEvent wheel(120, nullptr, nullptr);
    // The Control state is set by hand because the constructor is given none; the wheel turn is
    // expected to narrow the view with Control held.
    wheel.state = kEvStateControl;
    std::uint32_t status = 0;
    EXPECT_EQ(Top().OnWheel(&wheel, &status), 1);
    EXPECT_LT(double(Device().WorldBox().x2) - Device().WorldBox().x1, double(start.x2) - start.x1);
    // Back to the whole board, so the width of the area zoom below can be compared with the start
    // view.
    KhbvAllData(context);

    // Area zoom: two clicks give the box between them; Escape returns to the mode before.
    KhbvZoom(context);
    EXPECT_EQ(KhbvGetCommandMode(context), KhbvBaseEH::kAreaZoom);
    // The first press fixes one corner and its release must not end the mode. The second press
    // completes the box at once, which is why the mode is checked without a second release.
    Click(kEvButtonDown, {1000000, 1000000});
    Click(kEvButtonUp, {1000000, 1000000});
    Click(kEvButtonDown, {3000000, 2000000});
    EXPECT_EQ(KhbvGetCommandMode(context), KhbvBaseEH::kNormal);
    const KgeoBox zoomed = Device().WorldBox();
    EXPECT_LE(zoomed.x1, 1000000);
    EXPECT_GE(zoomed.x2, 3000000);
    // The opened view is at least 10,000,000 wide, so half of it is 5,000,000 or more. The chosen
    // box is 2,000,000 wide, which leaves room for the widening that keeps the aspect.
    EXPECT_LT(double(zoomed.x2) - zoomed.x1, 0.5 * (double(start.x2) - start.x1));

    KhbvZoom(context);
    KhbvCancel(context);
    EXPECT_EQ(KhbvGetCommandMode(context), KhbvBaseEH::kNormal);
    EXPECT_EQ(Device().WorldBox(), zoomed) << "no change of view";
    KhbvZoom(context);
    Click(kEvButtonDown, {1000000, 1000000});
    // Two equal corners make a box with no width or height, which cannot become a view, so the
    // window must stay as it was.
    Click(kEvButtonDown, {1000000, 1000000});   // the same point twice: nothing
    EXPECT_EQ(Device().WorldBox(), zoomed);
    KhbvPan(context);
    EXPECT_EQ(KhbvGetCommandMode(context), KhbvBaseEH::kPanning);
    // 27 is the character code of Escape.
    Key(27);
    EXPECT_EQ(KhbvGetCommandMode(context), KhbvBaseEH::kNormal);
}

// A stroke gesture's code picks the view change: each code is taught as the canvas's one pattern, the same
// straight stroke is drawn with the right button, and the stroke's end runs what the code names.
TEST_F(ContextTest, StrokeGesturesChangeTheView)
{
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1);
    KtkGraphics* canvas = context->MainCanvas()->graphics->Widget();
    ASSERT_NE(canvas, nullptr);
    const KgeoBox whole = Device().WorldBox();
    auto width = [&] { return double(Device().WorldBox().x2) - Device().WorldBox().x1; };
    auto stroke = [&](int code) {
        const std::string path = dir_.File("strokes.txt");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before LoadStrokePatterns reads it. The code is an int, so 'P' is written as
        // the number 80 and not as a letter.
        std::ofstream(path) << code << " 1 1 23 1 " << std::string(625 * 2, ' ').replace(0, 1, "0") << "\n";
        // Patterns taught by an earlier call must go first, or the same stroke could match one of
        // them and give the wrong code.
        canvas->UnloadAllStrokePatterns();
        canvas->LoadStrokePatterns(path.c_str());
        KtkEvent event(KtkEv::ButtonPress);
        event.button = 3;
        event.position = {20, 60};
        canvas->OnButtonPress(&event);
        // One event object is reused for the whole stroke, with only its position changing: 18
        // drags from x 30 to x 200 at a constant y of 60. The release then happens at the last
        // point.
        for (int x = 30; x <= 200; x += 10) {
            event.position = {x, 60};
            canvas->OnDrag(&event);
        }
        canvas->OnButtonRelease(&event);
        KMouseEvent end(kEvButtonUp, 200, 60, nullptr, kEvStateButton3, 0);
        // The canvas widget has recorded the stroke by now; the handler is told of its begin and
        // end by hand. The stroke flag must be 1 only between these two calls.
        Top().OnStrokeBegin(&end);
        EXPECT_EQ(Top().StrokeFlag(), 1);
        EXPECT_EQ(Top().OnStrokeEnd(&end), 1);
        EXPECT_EQ(Top().StrokeFlag(), 0);
    };
    // The steps build on each other and their order matters: zoom in, scroll up from there, go
    // back to the zoomed view, zoom out from it, then return to the whole area.
    stroke(134);
    EXPECT_LT(width(), double(whole.x2) - whole.x1) << "zoom in";
    const KgeoBox zoomed = Device().WorldBox();
    stroke(128);
    EXPECT_EQ(width(), double(zoomed.x2) - zoomed.x1) << "scroll up keeps the scale";
    EXPECT_GT(Device().WorldBox().y1, zoomed.y1) << "scroll up";
    stroke('P');
    EXPECT_EQ(Device().WorldBox(), zoomed) << "previous view";
    stroke(132);
    EXPECT_GT(width(), double(zoomed.x2) - zoomed.x1) << "zoom out";
    stroke('W');
    EXPECT_EQ(Device().WorldBox(), whole) << "whole area";
    canvas->UnloadAllStrokePatterns();
}

// No design is open here, which is why the redraw adds nothing to the list. The record must hold
// exactly three entries, in the order the events were sent.
TEST_F(ContextTest, CallbacksReachTheHostInOrder)
{
    KhbvSetButtonUpCallback(context, OnButtonUp);
    KhbvSetDoubleClickedCallback(context, OnDoubleClicked);
    KhbvSetEndExposeCallback(context, OnEndExpose);
    KhbvSetCanvasUpdatedCallback(context, OnCanvasUpdated);
    Click(kEvButtonUp, {10, 20}, kEvStateButton3);
    KMouseEvent twice(kEvButtonDbClick, 30, 40, nullptr, kEvStateButton1, 0);
    std::uint32_t status = 0;
    Top().OnButtonDbClick(&twice, &status);
    // The corners are given in reverse, 9,8 before 1,2, and the host must still receive the
    // smaller ones first, as 1,2,9,8.
    EXPECT_EQ(Top().ReportEndExpose(&Device(), KgeoBox(9, 8, 1, 2)), 5);
    KhbvRedraw(context);   // no data open: no CanvasUpdated
    EXPECT_EQ(calls, (std::vector<std::string>{"up 10,20 3", "double 30,40 1", "expose 1,2,9,8"}));
    KhbvSetButtonUpCallback(context, nullptr);   // switched off
    Click(kEvButtonUp, {1, 1});
    EXPECT_EQ(calls.size(), 3u);
    // The setter itself must also accept a null context, and answers null for it.
    EXPECT_EQ(KhbvSetRulerModeCallback(nullptr, nullptr), nullptr);
}

TEST_F(ContextTest, SmallOperationsOfTheContext)
{
    EXPECT_EQ(context->SetTargetBoard(7), -1);   // board data or none: all boards
    EXPECT_EQ(context->ClearHighlight(4), 1);
    KhbvDBPrim prim;
    EXPECT_EQ(context->AddHighlight({}, 4), 1);
    EXPECT_EQ(context->AddHighlight({&prim}, 4), 0);
    EXPECT_EQ(context->AddHighlight({&prim, &prim}, 2), 1);
    ASSERT_NE(context->Highlights(2), nullptr);
    // The second argument picks the list, so list 2 holds only what the last call added. The same
    // primitive given twice is counted twice: duplicates are not filtered out.
    EXPECT_EQ(context->Highlights(2)->size(), 2u);
    context->SetSelection1(&prim);
    EXPECT_NE(context->Selection(1).prim, nullptr);
    KhbvCancel(context);   // clears the highlights and selections
    EXPECT_EQ(context->Highlights(2), nullptr);
    EXPECT_EQ(context->Selection(1).prim, nullptr);

    // An error is left on the stack on purpose. Dispatching the message through the application
    // must clear it, and Top answers -1 once nothing is left.
    KErrorStack::Push(9002, KSeverityError);
    KContextMessage receive(context, "clientMessage.receive");
    std::uint32_t status = 0;
    EXPECT_EQ(KApp::Instance()->Dispatch(&receive, &status), 1);
    EXPECT_EQ(KErrorStack::Top(), -1);
    int32_t x = 1;
    int32_t y = 1;
    ASSERT_EQ(KhbvVDCtoDC(context, 2100000, 1500000, &x, &y), 1);
    int32_t vx = 0;
    int32_t vy = 0;
    ASSERT_EQ(KhbvDCtoVDC(context, x, y, &vx, &vy), 1);
    // The point goes to device units and back. One pixel covers many design units, so rounding to
    // a whole pixel loses precision, and the tolerance is wide for that reason.
    EXPECT_NEAR(vx, 2100000, 200000);
    EXPECT_NEAR(vy, 1500000, 200000);
}

// The calls without an expectation pass simply by returning. The others must answer 0 or null, the
// same as for a request that could not be carried out.
TEST_F(ContextTest, EveryEntryIsSafeOnANullContext)
{
    KhbvNext(nullptr);
    KhbvAnother(nullptr);
    KhbvCancel(nullptr);
    KhbvZoom(nullptr);
    KhbvPan(nullptr);
    KhbvCancelLastPoint(nullptr);
    KhbvRedraw(nullptr);
    KhbvZoomIn(nullptr);
    KhbvPanUp(nullptr);
    KhbvCloseData(nullptr);
    KhbvClearDisplay(nullptr);
    KhbvClearRuler(nullptr);
    EXPECT_EQ(KhbvInitResources(nullptr), nullptr);
    EXPECT_EQ(KhbvOpenData(nullptr, "x.pcb", 0), 0);
    EXPECT_EQ(KhbvGetCommandMode(nullptr), 0);
    EXPECT_EQ(KhbvGetStrokeMode(nullptr), 0);
    EXPECT_EQ(KhbvFitViewToData(nullptr), 0);
    // Started at 5 so that the zeros below prove the outputs are written even when the conversion
    // fails; a caller that ignores the result does not read leftover values.
    int32_t vx = 5;
    int32_t vy = 5;
    EXPECT_EQ(KhbvDCtoVDC(nullptr, 1, 1, &vx, &vy), 0);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, 0);
    EXPECT_EQ(KhbvCommentUndo(nullptr), 0);
    EXPECT_EQ(KhbvGetPalette(nullptr), nullptr);
}

namespace {
// Globals because the two report callbacks are lambdas without captures, the only kind that
// converts to a plain function pointer.
std::string g_reportText;
std::string g_reportFile;
}  // namespace

TEST_F(ContextTest, AReportGoesThroughTheContextsOwnFileAndNeverThroughALinkPlantedThere)
{
    context->userValue = 0;
    context->callbacks.outputText = [](const char* text, intptr_t) { g_reportText = text; };
    context->callbacks.outputFile = [](const char* file, intptr_t) { g_reportFile = file; };
    g_reportText.clear();
    g_reportFile.clear();
    // With both callbacks set, the report is delivered once, through the file; the text callback
    // is used only when the file cannot be.
    KhbvSendReportText(*context, "distance 10.00");
    EXPECT_EQ(g_reportFile, context->TemporaryFile());
    EXPECT_TRUE(g_reportText.empty());

    // Someone replaces the file by a link to a file of theirs: the text goes to the callback and their
    // file keeps its contents.
    const std::string victim = dir_.File("victim.txt");
    std::ofstream(victim) << "keep";
    // The old file has to go first, since create_symlink throws when the path already exists.
    std::filesystem::remove(context->TemporaryFile());
    std::filesystem::create_symlink(victim, context->TemporaryFile());
    // Without this the name from the first report would remain, and the check that no file was
    // announced would fail.
    g_reportFile.clear();
    KhbvSendReportText(*context, "distance 20.00");
    EXPECT_EQ(g_reportText, "distance 20.00");
    EXPECT_TRUE(g_reportFile.empty());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}
