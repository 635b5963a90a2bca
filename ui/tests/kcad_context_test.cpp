// The CAD context: clicks, drags and strokes told apart by table, the threshold messages, drag mode's
// synthesised events, restarts and bindings.
#include "ui/kcad_bindings.h"
#include "ui/tests/kapp_fixture.h"

namespace {

// Every test starts with a CAD context that has one logging handler on its stack. Entries in the
// log read as call, event type number and position, so "down 2 100,100" is a button press at that
// point.
class KCadTest : public KappTest {
protected:
    void SetUp() override
    {
        KappTest::SetUp();
        context = MakeContext<KCadContext>(graphics);
        handler = new LogHandler(context, &log);
        // Handlers are pushed by sending them as messages. The push is logged too, so the log is
        // emptied afterwards.
        Send(handler);
        log.clear();
    }

    // Sends a pointer event made from input with the given button.
    int Pointer(std::uint16_t type, int x, int y, int button = 1)
    {
        // An event with an input record counts as coming from the user and takes part in telling
        // clicks from drags. Tests that want a synthesised event pass button and modifier values
        // instead of a record.
        Input input(button);
        KMouseEvent e(type, x, y, graphics, &input.record);
        return Send(&e);
    }

    KCadContext* context = nullptr;
    LogHandler* handler = nullptr;
};

TEST_F(KCadTest, ClickOrDragByDistance)
{
    // The straight-line distance from press to release decides, and 16 itself is still a click.
    // For 11 by 11, 121 + 121 = 242 is below 256, the square of 16, and for 12 by 12 the sum 288
    // is above it.
    struct Case {
        const char* label;
        int dx, dy;
        bool upReachesHandler;
    } cases[] = {
        {"same pixel", 0, 0, false},
        {"16 across", 16, 0, false},
        {"16 by diagonal", 11, 11, false},   // 15.6 pixels
        {"17 across", 17, 0, true},
        {"12 by 12", 12, 12, true},           // 16.97 pixels
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        Pointer(kEvButtonDown, 100, 100);
        Pointer(kEvMouseMove, 100 + c.dx, 100 + c.dy);
        const int answer = Pointer(kEvButtonUp, 100 + c.dx, 100 + c.dy);
        const std::string up = "up 1 " + std::to_string(100 + c.dx) + "," + std::to_string(100 + c.dy);
        // Looks for the release alone, so the table does not depend on what the motion logs.
        const bool reached = std::find(log.begin(), log.end(), up) != log.end();
        EXPECT_EQ(reached, c.upReachesHandler);
        EXPECT_EQ(log.front(), "down 2 100,100");
        EXPECT_EQ(answer, 1);
        // The state must be back at 0 after a click and after a drag alike, or the next case would
        // start in the middle of a gesture.
        EXPECT_EQ(context->clickState, 0);
    }
}

TEST_F(KCadTest, ReleasesThatReachTheHandler)
{
    // A synthesised press and its release: the release is not a click.
    KMouseEvent down(kEvButtonDown, 5, 5, graphics, 1u, 0u);
    KMouseEvent up(kEvButtonUp, 5, 5, graphics, 1u, 0u);
    Send(&down);
    Send(&up);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 5,5", "up 1 5,5"}));

    // After the pointer leaves with the button down, the release reaches no handler.
    log.clear();
    Pointer(kEvButtonDown, 0, 0);
    Pointer(kEvMouseMove, 40, 0);
    // The motion went 40 pixels, well past the threshold, so without this leave the release would
    // have reached the handler as the end of a drag.
    KLeaveEvent leave(40, 0, graphics);
    Send(&leave);
    Pointer(kEvButtonUp, 40, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 0,0", "move 4 40,0", "leave 8 40,0"}));

    // Pushing a handler arms the ignoring of the next release too.
    log.clear();
    Send(new LogHandler(context, &log));
    // No press came before this release, and it is still swallowed and answered with 1. The log
    // therefore ends with the push.
    KMouseEvent lone(kEvButtonUp, 1, 1, graphics, 1u, 0u);
    EXPECT_EQ(Send(&lone), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "push"}));
}

TEST_F(KCadTest, RightButtonStroke)
{
    Pointer(kEvButtonDown, 0, 0, 3);
    // The stroke begins at 16 pixels: 4 and 10 are too short, and 20 must not begin it a second
    // time. The count of one below covers both sides.
    for (int width : {4, 10, 16, 20}) {
        Trail(graphics, width, 0);
        Pointer(kEvMouseMove, width, 0, 3);
    }
    Pointer(kEvButtonUp, 20, 0, 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "strokebegin 4 16,0"), 1);
    EXPECT_EQ(log.back(), "strokeend 1 20,0");
    EXPECT_EQ(context->stroke, 0);
}

// A handler that force-pops itself, the last one, when a stroke or a drag begins.
class PoppingHandler : public LogHandler {
public:
    using LogHandler::LogHandler;
    int OnStrokeBegin(KEvent*) override { return PopSelf(); }
    int OnDragStart(KEvent*, std::uint32_t*) override { return PopSelf(); }

private:
    int PopSelf()
    {
        // The context is fetched first because popping deletes this object. After PopHandler no
        // member may be touched, and only a constant is returned.
        KAppContext* owner = Context();
        Add("popping");
        owner->PopHandler(1);   // deletes this handler
        return 1;
    }
};

TEST_F(KCadTest, AMotionWhoseStartPopsEveryHandlerReachesNoHandler)
{
    struct Case {
        const char* label;
        // The right button begins a stroke without drag mode, while the left button needs drag
        // mode 1 to begin a drag.
        int button, dragMode;
    } cases[] = {{"stroke", 3, 0}, {"drag", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The stack must be empty so that the popping handler is the last one on it. This also
        // removes the fixture's handler, so the member that points to it must not be used in this
        // test.
        while (context->TopHandler() != nullptr)
            context->PopHandler(1);
        Send(new PoppingHandler(context, &log));
        context->dragMode = c.dragMode;
        log.clear();
        Pointer(kEvButtonDown, 0, 0, c.button);
        Trail(graphics, 20, 0);
        // The start hook returned 1, yet the motion is answered with 0, because no handler is left
        // to take it.
        EXPECT_EQ(Pointer(kEvMouseMove, 20, 0, c.button), 0);
        EXPECT_EQ(context->TopHandler(), nullptr);
        // Nothing may be logged after the deletion, which would mean a call on the handler that is
        // gone. The release that follows finds an empty stack and is answered with 0 too.
        EXPECT_EQ(log.back(), "deleted");
        EXPECT_EQ(Pointer(kEvButtonUp, 20, 0, c.button), 0);
    }
}

TEST_F(KCadTest, ClickThresholdMessages)
{
    // Setting answers 0 and asking answers 1. The threshold comes back in the value of the message
    // that asked.
    KContextMessage set(context, "SET_CLICK_THRESHOLD");
    set.SetInt(30);
    EXPECT_EQ(Send(&set), 0);
    KContextMessage get(context, "GET_CLICK_THRESHOLD");
    EXPECT_EQ(Send(&get), 1);
    EXPECT_EQ(get.value.AsInt(), 30);
    Pointer(kEvButtonDown, 0, 0);
    // There is no motion in between, so the distance is taken between the press and the release
    // themselves.
    Pointer(kEvButtonUp, 25, 0);
    EXPECT_EQ(log, std::vector<std::string>{"down 2 0,0"});   // 25 is a click now
}

TEST_F(KCadTest, DragModeSynthesisesItsEvents)
{
    context->dragMode = 1;
    Pointer(kEvButtonDown, 10, 10);
    Pointer(kEvButtonUp, 12, 10);
    // The first pair moved 2 pixels and became a click. This one moves 30, so the motion first
    // yields a drag start that carries the point of the press, 10,10, and then the motion with its
    // own point. The drag end carries the point of the release.
    Pointer(kEvButtonDown, 10, 10);
    Pointer(kEvMouseMove, 40, 10);
    Pointer(kEvButtonUp, 40, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"press 13 10,10", "click 15 10,10", "press 13 10,10",
                                             "dragstart 16 10,10", "move 4 40,10", "dragend 14 40,10"}));

    // A pending drag mode takes effect at the next release.
    context->pendingDragMode = 2;
    Pointer(kEvButtonUp, 40, 10);
    EXPECT_EQ(context->dragMode, 0);
    EXPECT_EQ(context->pendingDragMode, 0);
}

TEST_F(KCadTest, RestartInsteadOfPop)
{
    struct Restarting : LogHandler {
        using LogHandler::LogHandler;
        int CanRestart() override { return 1; }
        void Restart(std::uint32_t*) override { Add("restart"); }
    };
    auto* restarting = new Restarting(context, &log);
    Send(restarting);
    // Both this flag and CanRestart are needed. Further down the flag alone is cleared, and the
    // same handler is popped although CanRestart still answers 1.
    restarting->restartable = 1;
    // Finish only leaves a request. The next event is still delivered to the handler, and the
    // restart comes after it, as the order in the log shows.
    restarting->Finish(0);
    log.clear();
    Pointer(kEvMouseMove, 1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"move 4 1,1", "restart"}));
    EXPECT_EQ(context->TopHandler(), restarting);
    EXPECT_EQ(restarting->quitRequest, 0);

    // Without a restart the finished handler is popped; the CAD context refuses plain handlers.
    restarting->restartable = 0;
    restarting->Finish(0);
    Pointer(kEvMouseMove, 2, 2);
    EXPECT_EQ(context->TopHandler(), handler);
    log.clear();
    // The refused handler is deleted at once, so a sender gives up ownership even when the answer
    // is 0.
    EXPECT_EQ(Send(new LogHandler(context, &log, KMessage::kEventHandler)), 0);
    EXPECT_EQ(log, std::vector<std::string>{"deleted"});
}

TEST(KCadBindingsTest, IndexOfEvents)
{
    struct Case {
        const char* label;
        std::uint16_t type;
        std::uint32_t state;   // synthesised: buttons, modifiers, key
        // Keys without modifiers are numbered in runs: '0' is 73, 'A' to 'Z' are 83 to 108, and
        // 'a' to 'z' go on to 134. Control characters add 134 to their code, so escape is 134 + 27
        // = 161, and character 28 has no index. Among the signs, '}' comes before '|'. Function
        // keys take eight places each, so F12 is 228 + 11 * 8 = 316, and shift adds one.
        int index;
    } cases[] = {
        {"left down", kEvButtonDown, kEvStateButton1, 1},
        {"left up shift", kEvButtonUp, kEvStateButton1 | kEvStateShift, 11},
        {"middle dbclick", kEvButtonDbClick, kEvStateButton2, 42},
        {"right down control+alt", kEvButtonDown, kEvStateButton3 | kEvStateControl | kEvStateAlt, 55},
        {"motion", kEvMouseMove, kEvStateButton1, 0},
        {"up arrow", kEvKeyInput, 0x800D, 196},
        {"F1", kEvKeyInput, 0x8001, 228},
        {"F12 shift", kEvKeyInput, 0x800C | kEvStateShift, 317},
        {"delete key", kEvKeyInput, 0x8016, 364},
        {"A", kEvKeyInput, 'A', 83},
        {"z", kEvKeyInput, 'z', 134},
        {"0", kEvKeyInput, '0', 73},
        {"control-a character", kEvKeyInput, 1, 135},
        {"escape", kEvKeyInput, 27, 161},
        {"space", kEvKeyInput, ' ', 162},
        {"!", kEvKeyInput, '!', 163},
        {"@", kEvKeyInput, '@', 184},
        {"`", kEvKeyInput, '`', 190},
        {"}", kEvKeyInput, '}', 192},
        {"|", kEvKeyInput, '|', 193},
        {"~", kEvKeyInput, '~', 194},
        {"DEL with alt", kEvKeyInput, 127 | kEvStateAlt, 368},
        {"char 28", kEvKeyInput, 28, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.type == kEvKeyInput) {
            // The state of a key case is split here: the low 16 bits are the key and the high ones
            // the modifiers. No graphics is needed to find an index.
            KKeyEvent e(static_cast<int>(c.state & 0xFFFF), 0, 0, nullptr, c.state & 0xFFFF0000u);
            EXPECT_EQ(KCadBindingIndex(&e), c.index);
        } else {
            KMouseEvent e(c.type, 0, 0, nullptr, c.state, 0u);
            EXPECT_EQ(KCadBindingIndex(&e), c.index);
        }
    }
    // Action numbers are multiples of 256, also 32768, which is 128 * 256. A name that is not
    // known gives 0, so 0 cannot be an action.
    EXPECT_EQ(KCadActionNumber("zoom-rect"), 256 * 24);
    EXPECT_STREQ(KCadActionName(256 * 25), "refresh");
    EXPECT_EQ(KCadActionNumber("ignore-next-up"), 32768);
    EXPECT_EQ(KCadActionNumber("no-such"), 0);
}

TEST_F(KCadTest, UnhandledEventsGoToBindingsThenTheFallback)
{
    // The handler still logs each event but leaves it unhandled, which is what lets the bindings
    // see it. This is why "down" comes before "point" in the log.
    handler->answer = 0;
    auto* table = new KCadBindingTable;
    table->Set(1, KCadBindingTable::ActionEntry(1));   // left down: point
    table->Set(83, KCadBindingTable::MessageEntry(new KHandlerMessage(context, "KEY_A")));
    table->Set(84, KCadBindingTable::LinkEntry(KCadBindingTable::MessageEntry(new KHandlerMessage(context, "B"))));
    table->Set(10, KCadBindingTable::ActionEntry(kCadActionIgnoreNextUp));   // left up
    context->SetBindingTable(table);
    Pointer(kEvButtonDown, 3, 3);
    KKeyEvent a('A', 0, 0, graphics, 0u);
    EXPECT_EQ(Send(&a), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 3,3", "point 2 3,3", "key 5 0,0", "message"}));

    struct Fallback : KCadFallbackHandler {
        std::vector<std::string>* log;
        Fallback(KAppContext* c, std::vector<std::string>* l) : KCadFallbackHandler(c), log(l) {}
        // The comma expression logs first and then yields 1, which marks the event as handled.
        int OnButtonUp(KEvent*, std::uint32_t*) override { return log->push_back("fallback up"), 1; }
        int OnWheel(KEvent*, std::uint32_t*) override { return log->push_back("fallback wheel"), 1; }
        int OnScroll(KEvent*, std::uint32_t*) override { return log->push_back("fallback scroll"), 1; }
    } fallback(context, &log);
    context->SetFallbackHandler(&fallback);
    log.clear();
    KScrollEvent scroll(0, 0, graphics, nullptr);
    EXPECT_EQ(Send(&scroll), 1);
    KWheelEvent wheel(1, graphics, nullptr);
    EXPECT_EQ(Send(&wheel), 0);   // wheels are not passed on
    // A left release bound to "ignore-next-up" arms the ignoring of the release after it.
    KMouseEvent up(kEvButtonUp, 4, 4, graphics, 1u, 0u);
    // The release goes to the handler and then to its binding. The fallback has a hook for
    // releases as well, but the log shows that it is not asked once a binding exists.
    Send(&up);
    EXPECT_EQ(context->clickState, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"scroll 11 0,0", "fallback scroll", "wheel 12 0,0", "up 1 4,4"}));
    // The fallback is a local object, so the context has to let go of it before the test returns.
    context->SetFallbackHandler(nullptr);
}

}  // namespace
