// The graphics canvas: scroll model, cursor stack, stroke capture with its XOR trace, printing and its page
// events, and the paint, key and wheel input of a canvas window.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_canvas_input.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_menu.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

namespace {

// Gives each test a canvas of 300 by 200 with a fake peer. The fixture owns the canvas; peer
// merely points at the object the canvas uses and must not be deleted or used after the canvas is
// gone.
class KtkGraphicsTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        // The base comes first because the canvas needs the platform and the session. The log is
        // cleared once more below, since making the canvas can add entries of its own.
        ToolkitTest::SetUp();
        canvas = KtkCreateGraphics(300, 200, 0, 0);
        peer = PeerOf<FakeGraphicsPeer>(canvas);
        platform.log.Clear();
    }
    void TearDown() override
    {
        // The canvas must go while the session and the platform are still there, hence before the
        // base TearDown.
        delete canvas;
        ToolkitTest::TearDown();
    }
    // Goes through the session's dispatcher and not straight to the canvas, so the events take the
    // ordinary route by target and kind.
    void Send(int kind, int button, int x, int y)
    {
        KtkEvent event(kind);
        event.target = canvas;
        event.button = button;
        event.position = {x, y};
        session->GetDispatcher()->Dispatch(&event);
    }
    // A pattern file with one pattern, so that strokes are captured.
    void LoadPatterns()
    {
        const std::string path = env.Directory() + "/strokes.txt";
        // Writes a code, four numbers and 625 cells of two characters, the first cell holding "0"
        // and the rest blank. The code 65 is what RecogniseStroke answers on a match. The stream
        // is a temporary, so the file is flushed and closed at the end of this statement, before
        // the canvas opens it.
        std::ofstream(path) << "65 1 1 23 1 " << std::string(625 * 2, ' ').replace(0, 1, "0") << "\n";
        canvas->LoadStrokePatterns(path.c_str());
    }
    KtkGraphics* canvas = nullptr;
    FakeGraphicsPeer* peer = nullptr;
};

TEST_F(KtkGraphicsTest, TheScrollModel)
{
    int min, max;
    canvas->GetScrollRange(0, min, max);
    EXPECT_EQ(min, -100);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(canvas->GetPageSize(1), 1);
    EXPECT_EQ(canvas->GetLineStep(0), 1);
    EXPECT_EQ(canvas->GetPageStep(0), 10);
    EXPECT_EQ(canvas->GetScrollPosition(0), 0);

    // A range whose ends are equal is refused with 0.
    EXPECT_EQ(canvas->SetScrollRange(0, 5, 5), 0);
    canvas->SetScrollPosition(0, 20);
    canvas->SetPageSize(0, 4);
    EXPECT_EQ(canvas->SetScrollRange(0, 0, 10), 1);
    // Narrowing the range pulls the position along: 20 lies past the last position at which a page
    // of 4 still fits, so it becomes 7.
    EXPECT_EQ(canvas->GetScrollPosition(0), 7);         // 10 - 4 + 1
    EXPECT_EQ(canvas->SetScrollRange(0, 0, 100), 1);
    platform.log.Clear();
    // The answer 0 says that the value was not taken as given, but the position still moves to the
    // nearest valid one: 100 - 4 + 1 = 97. The peer receives the raw 500.
    EXPECT_EQ(canvas->SetScrollPosition(0, 500), 0);
    EXPECT_EQ(canvas->GetScrollPosition(0), 97);
    EXPECT_EQ(platform.log.calls, std::vector<std::string>{"graphics.SetScrollPos 0 500"});   // unclamped
    // A page of 0 is raised to 1 and a page of 900 cut to 200; both are answered with 0 because
    // the stored value differs from the one asked for.
    EXPECT_EQ(canvas->SetPageSize(1, 0), 0);
    EXPECT_EQ(canvas->GetPageSize(1), 1);
    EXPECT_EQ(canvas->SetPageSize(1, 900), 0);
    EXPECT_EQ(canvas->GetPageSize(1), 200);
    EXPECT_EQ(canvas->SetLineStep(0, 0), 0);
    EXPECT_EQ(canvas->GetLineStep(0), 1);
    EXPECT_EQ(canvas->SetLineStep(0, 3), 1);
    canvas->SetScrollPosition(0, 96);
    // A line step of 3 from 96 would give 99, which is cut to 97. The page step of 10 then leads
    // back to 87.
    canvas->LineForward(0);
    EXPECT_EQ(canvas->GetScrollPosition(0), 97);
    canvas->PageBack(0);
    EXPECT_EQ(canvas->GetScrollPosition(0), 87);
    // An axis number that does not exist is answered with 0 by setter and getter alike.
    EXPECT_EQ(canvas->SetLineStep(7, 3), 0);
    EXPECT_EQ(canvas->GetPageSize(7), 0);
    canvas->HideScrollBar(1);
    EXPECT_EQ(canvas->IsScrollBarShown(1), 0);
}

TEST_F(KtkGraphicsTest, SizeCursorsAndPopupMenu)
{
    // The global width is read while the canvas is constructed, so it is set just before and put
    // back right after, to keep it from reaching other canvases. The canvas keeps its 100 + 17 =
    // 117.
    KtkVScrollWidth = 17;
    KtkGraphics barred(100, 50, 0, 1, 1);
    KtkVScrollWidth = 0;
    EXPECT_EQ(barred.GetCanvasSize(), (KgeoPoint{117, 50}));
    barred.SetMargins(2, 3);
    KgeoPoint size;
    barred.AdjustSize(size);
    // The margins 2 and 3 are added on both axes: 117 + 5 and 50 + 5.
    EXPECT_EQ(size, (KgeoPoint{122, 55}));
    EXPECT_EQ(barred.GetPeer(), nullptr);

    EXPECT_EQ(canvas->PopCursor(), nullptr);     // the bottom cursor stays
    KtkCursor* wait = KtkCreateCursor(KtkCursorWait, nullptr, nullptr);
    canvas->PushCursor(wait);
    EXPECT_EQ(canvas->GetTopObject(), wait);
    EXPECT_TRUE(platform.log.Has("graphics.SetTopObject"));
    EXPECT_EQ(canvas->PopCursor(), wait);
    EXPECT_NE(canvas->GetTopObject(), wait);
    // A popped cursor is the test's to delete, which is why it is taken off the stack first.
    delete wait;

    KtkPopupMenu* menu = KtkCreatePopupMenu();
    EXPECT_EQ(canvas->SetPopupMenu(menu), nullptr);
    // Setting the menu that is already set answers null and not the menu itself.
    EXPECT_EQ(canvas->SetPopupMenu(menu), nullptr);
    EXPECT_EQ(canvas->GetPopupMenu(), menu);
    EXPECT_EQ(canvas->StoreModePair(1, 5), 5);
    EXPECT_EQ(canvas->SetAuxFlag(1), 0);
    // The answer is the value held before the call: 0 at first, then the 1 stored by the line
    // above.
    EXPECT_EQ(canvas->SetAuxFlag(3), 1);
}

TEST_F(KtkGraphicsTest, WithoutPatternsARightDragRecordsNothing)
{
    // The same drag with the right button would be captured if a pattern file were loaded; here it
    // leaves neither positions nor a trace.
    Send(KtkEv::ButtonPress, 3, 5, 5);
    Send(KtkEv::Drag, 3, 50, 5);
    Send(KtkEv::ButtonRelease, 3, 50, 5);
    EXPECT_EQ(canvas->GetStrokeCount(), 0);
    EXPECT_EQ(platform.log.CountPrefix("graphics.DrawXorPolyline"), 0);
}

TEST_F(KtkGraphicsTest, AStrokeIsTracedInXorAndRecognised)
{
    LoadPatterns();
    canvas->SetStrokeTrace(KtkColor("red"), 2);
    Send(KtkEv::ButtonPress, 1, 0, 0);       // only the right button traces
    EXPECT_EQ(canvas->IsStrokeActive(), 0);
    Send(KtkEv::ButtonPress, 3, 10, 50);
    EXPECT_EQ(canvas->RecogniseStroke(), 0);  // a plain click is no stroke
    for (int x = 20; x <= 110; x += 10)
        Send(KtkEv::Drag, 3, x, 50);
    // The ten drags from x = 20 to 110 each draw one new segment of two points from the previous
    // position.
    EXPECT_EQ(platform.log.Count("graphics.DrawXorPolyline 2 33554687 2"), 10);   // one segment each
    Send(KtkEv::ButtonRelease, 3, 110, 50);
    // The eleven points are the press and the ten drags. Drawing the same line a second time in
    // XOR restores the pixels, so colour and width must equal those of the trace.
    EXPECT_EQ(platform.log.Count("graphics.DrawXorPolyline 11 33554687 2"), 1);   // drawn again: erased
    KgeoBox box;
    canvas->GetStrokeBox(box);
    // A horizontal stroke gives a box of height 0, which must not keep it from being recognised.
    EXPECT_EQ(box, KgeoBox(10, 50, 110, 50));
    EXPECT_EQ(canvas->RecogniseStroke(), 65);
    canvas->UnloadAllStrokePatterns();
    EXPECT_EQ(canvas->RecogniseStroke(), 0);
}

TEST_F(KtkGraphicsTest, The1025thPositionStartsAFreshTrace)
{
    LoadPatterns();
    Send(KtkEv::ButtonPress, 3, 0, 0);
    // The press is the first position and this loop adds 1023 more, which fills the trace to
    // exactly 1024.
    for (int i = 1; i < 1024; ++i)
        Send(KtkEv::Drag, 3, i, i % 7);
    EXPECT_EQ(canvas->GetStrokeCount(), 1024);
    platform.log.Clear();
    Send(KtkEv::Drag, 3, 2000, 3);
    // The full trace is drawn once as a whole to erase it. The new position then starts alone, so
    // no segment joins it to the old end, and the box below covers that one point.
    EXPECT_EQ(platform.log.calls, std::vector<std::string>{"graphics.DrawXorPolyline 1024 33554432 0"});
    EXPECT_EQ(canvas->GetStrokeCount(), 1);
    KgeoBox box;
    canvas->GetStrokeBox(box);
    EXPECT_EQ(box, KgeoBox(2000, 3, 2000, 3));
}

// Records the page events a print job sends to the canvas.
struct PrintSeen {
    std::vector<std::string> events;
};

// Turns the two kinds a print job sends into text and ignores the others. The data pointer must be
// a PrintSeen that outlives its registration.
void NotePrint(void* data, KtkEvent* e)
{
    auto* seen = static_cast<PrintSeen*>(data);
    if (e->kind == KtkEv::Resize)
        seen->events.push_back("resize " + Args({e->area.x2, e->area.y2}));
    if (e->kind == KtkEv::PrintPage)
        seen->events.push_back("page " + Args({e->value}));
}

TEST_F(KtkGraphicsTest, PrintingSendsTheResizeAndOnePageEventPerPage)
{
    EXPECT_EQ(canvas->StartPrinting("doc"), 0);      // before a print dialog: nothing
    canvas->PrintPages(0, 0);
    canvas->EndPrinting();
    EXPECT_EQ(canvas->RunPrintDialog(), 0);
    int vertical, horizontal;
    canvas->GetPixelsPerInch(vertical, horizontal);
    // Before printing the graphics peer answers with 120; once the job has started the same call
    // is answered by the print peer with 600 and 300.
    EXPECT_EQ(vertical, 120);

    PrintSeen seen;
    canvas->SetCallback(NotePrint, &seen);
    EXPECT_EQ(canvas->OpenPrintDialog(3), 1);
    EXPECT_EQ(canvas->RunPrintDialog(), 1);
    EXPECT_STREQ(canvas->GetPrinterName(), "Laser on LPT1:");
    EXPECT_EQ(canvas->StartPrinting("HB-Viewer"), 1);
    EXPECT_EQ(canvas->IsPrinting(), 1);
    canvas->GetPixelsPerInch(vertical, horizontal);
    EXPECT_EQ(vertical, 600);
    EXPECT_EQ(horizontal, 300);
    // The range 0 to 0 stands for the whole document, here the three pages given to
    // OpenPrintDialog.
    canvas->PrintPages(0, 0);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"resize 100 150", "page 1", "page 2", "page 3"}));
    // NextPage comes between pages and not after the last one, so three pages need two calls.
    EXPECT_EQ(platform.log.Count("print.NextPage"), 2);
    seen.events.clear();
    canvas->PrintPages(2, 5);       // past the page count: nothing
    // A range that runs backwards prints nothing, just as one that ends past page 3.
    canvas->PrintPages(3, 2);
    EXPECT_TRUE(seen.events.empty());
    canvas->EndPrinting();
    EXPECT_EQ(canvas->IsPrinting(), 0);
    EXPECT_TRUE(platform.log.Has("print.EndPrinting"));
    canvas->SetPrintMargins(1, 2, 3, 4, 0);
    float top, bottom, left, right;
    EXPECT_EQ(canvas->GetPrintMargins(top, bottom, left, right), 0);
    EXPECT_EQ(right, 4);
}

// A window's queue of pending key and wheel messages.
class FakeQueue : public KtkInputQueue {
public:
    bool TakeKeyMessage(KtkPendingInput& message) override { return take(keys, message); }
    bool TakeWheelMessage(KtkPendingInput& message) override { return take(wheel, message); }
    // Kept in a list of its own and not returned to keys or wheel, so a test can see what was
    // given back and the code under test cannot take it a second time.
    void PostBack(const KtkPendingInput& message) override { postedBack.push_back(message); }
    void SendNow(const KtkPendingInput& message) override { sentNow.push_back(message); }
    std::deque<KtkPendingInput> keys, wheel;
    std::vector<KtkPendingInput> postedBack, sentNow;

private:
    // Takes the oldest message first. On an empty queue it answers false and leaves out unchanged.
    static bool take(std::deque<KtkPendingInput>& from, KtkPendingInput& out)
    {
        if (from.empty())
            return false;
        out = from.front();
        from.pop_front();
        return true;
    }
};

KtkPendingInput KeyDown(KtkKey key, int repeat = 1)
{
    KtkPendingInput m;
    m.kind = KtkPendingInput::KeyDown;
    m.key = key;
    m.repeat = repeat;
    return m;
}

struct KeySeen {
    std::vector<int> values;
    int consume = 1;
};

// Stores the event's value and writes consume into its result, which is how a test decides whether
// the canvas regards the input as used. Other kinds keep their result.
void NoteKeys(void* data, KtkEvent* e)
{
    auto* seen = static_cast<KeySeen*>(data);
    if (e->kind == KtkEv::KeyPress || e->kind == KtkEv::Wheel) {
        seen->values.push_back(e->value);
        e->result = seen->consume;
    }
}

TEST_F(KtkGraphicsTest, QueuedKeyRepeatsMergeUpToTheLimit)
{
    KeySeen seen;
    canvas->SetCallback(NoteKeys, &seen);
    // Switches merging on with a limit of 5; the later steps change this pair to 0 as limit and
    // then to off.
    canvas->StoreModePair(1, 5);
    KtkCanvasInput input(canvas);
    FakeQueue queue;
    const KtkKey right = KtkKey::MakeSpecial(KtkKeyRight);
    for (int i = 0; i < 8; ++i)
        queue.keys.push_back(KeyDown(right));
    EXPECT_EQ(input.SendKeyPress(right, 0, queue), 1);
    // The first press arrives with value 0. The eight queued repeats add a single event whose
    // value stops at the limit of 5, and all of them are gone from the queue.
    EXPECT_EQ(seen.values, (std::vector<int>{0, 5}));
    EXPECT_TRUE(queue.keys.empty());

    // A different key ends the merge and goes back to the queue.
    seen.values.clear();
    queue.keys = {KeyDown(right), KeyDown(KtkKey::MakeSpecial(KtkKeyLeft))};
    input.SendKeyPress(right, 0, queue);
    EXPECT_EQ(seen.values, (std::vector<int>{0}));
    ASSERT_EQ(queue.postedBack.size(), 1u);
    EXPECT_EQ(queue.postedBack[0].key.SpecialCode(), KtkKeyLeft);

    // With limit 0 the first queued repeat is posted back at once.
    seen.values.clear();
    queue.postedBack.clear();
    canvas->StoreModePair(1, 0);
    queue.keys = {KeyDown(right), KeyDown(right)};
    input.SendKeyPress(right, 0, queue);
    EXPECT_EQ(seen.values, (std::vector<int>{0}));
    EXPECT_EQ(queue.postedBack.size(), 1u);
    // One message was taken and given back and the other was not touched. It stays in the queue
    // and serves the next step.
    EXPECT_EQ(queue.keys.size(), 1u);

    // Merging off: nothing is taken from the queue.
    canvas->StoreModePair(0, 5);
    seen.values.clear();
    // The one message left over from the step before must still be there afterwards.
    input.SendKeyPress(right, 0, queue);
    EXPECT_EQ(queue.keys.size(), 1u);
}

TEST_F(KtkGraphicsTest, ADoubleByteCharacterIsOneKeyAndNeverMerged)
{
    // Must be set before the characters are handled: whether 0x82 opens a two-byte character
    // depends on the language.
    env.SetLanguage("japanese");
    struct Keys {
        std::vector<KtkKey> keys;
    } seen;
    canvas->SetCallback(
        [](void* data, KtkEvent* e) {
            if (e->kind == KtkEv::KeyPress)
                static_cast<Keys*>(data)->keys.push_back(e->key);
        },
        &seen);
    canvas->StoreModePair(1, 5);
    KtkCanvasInput input(canvas);
    FakeQueue queue;
    // A queued key equal to the lead byte, with merging switched on, would be a candidate for
    // merging; it must still be there at the end.
    queue.keys.push_back(KeyDown(KtkKey(0x82)));
    // The lead byte is held back and sends no event. The second byte completes it, and both go out
    // as one key, after which nothing is pending.
    input.HandleChar(0x82, 1, 0, queue);
    EXPECT_TRUE(seen.keys.empty());
    EXPECT_EQ(input.GetPendingLeadByte(), 0x82);
    input.HandleChar(0xa0, 1, 0, queue);
    ASSERT_EQ(seen.keys.size(), 1u);
    EXPECT_EQ(seen.keys[0], KtkKey(0x82, 0xa0));
    EXPECT_EQ(queue.keys.size(), 1u);      // not merged
    EXPECT_EQ(input.GetPendingLeadByte(), 0);
}

TEST_F(KtkGraphicsTest, AConsumedWheelNotchSwallowsQueuedNotchesOfItsDirection)
{
    KeySeen seen;
    canvas->SetCallback(NoteKeys, &seen);
    KtkCanvasInput input(canvas);
    FakeQueue queue;
    KtkPendingInput forward;
    forward.kind = KtkPendingInput::Wheel;
    forward.delta = 120;
    KtkPendingInput back = forward;
    back.delta = -120;
    queue.wheel = {forward, forward, back, forward};
    // The consumed notch takes the two forward messages and drops them, then meets the backward
    // one, posts it back and stops. The last forward message is not reached and remains.
    EXPECT_EQ(input.HandleWheel({5, 6}, 120, 0, queue), 1);
    EXPECT_EQ(seen.values, std::vector<int>{1});
    ASSERT_EQ(queue.postedBack.size(), 1u);
    EXPECT_EQ(queue.postedBack[0].delta, -120);
    EXPECT_EQ(queue.wheel.size(), 1u);
    seen.consume = 0;
    EXPECT_EQ(input.HandleWheel({5, 6}, -120, 0, queue), 0);     // not consumed: the queue is left alone
    EXPECT_EQ(queue.wheel.size(), 1u);
}

TEST_F(KtkGraphicsTest, APaintExposesTheUpdateRectangleGrownByOne)
{
    struct Seen {
        KgeoBox area, targetBox;
    } seen;
    canvas->SetCallback(
        [](void* data, KtkEvent* e) {
            if (e->kind == KtkEv::Expose) {
                static_cast<Seen*>(data)->area = e->area;
                static_cast<Seen*>(data)->targetBox = e->targetBox;
            }
        },
        &seen);
    KtkCanvasInput input(canvas);
    // Each side moves out by one: 10, 20, 30, 40 becomes 9, 19, 31, 41. The second box is passed
    // on unchanged as the target box.
    input.HandlePaint(KgeoBox(10, 20, 30, 40), KgeoBox(0, 0, 300, 200));
    EXPECT_EQ(seen.area, KgeoBox(9, 19, 31, 41));
    EXPECT_EQ(seen.targetBox, KgeoBox(0, 0, 300, 200));
    EXPECT_EQ(input.GetVisibleBox(), KgeoBox(9, 19, 31, 41));
    // Outside a paint the canvas asks its peer for the full area, so the box has to be set before
    // the redraws below.
    peer->area = KgeoBox(0, 0, 300, 200);
    // A redraw asked for by the program keeps its rectangle exactly, without the extra unit a
    // paint adds.
    canvas->RedrawArea(KgeoBox(1, 2, 3, 4));
    EXPECT_EQ(seen.area, KgeoBox(1, 2, 3, 4));
    EXPECT_EQ(seen.targetBox, KgeoBox(0, 0, 300, 200));
    canvas->RedrawAll();
    EXPECT_EQ(seen.area, KgeoBox(0, 0, 300, 200));
}

}  // namespace
