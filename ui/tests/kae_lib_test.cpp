// The event primitives of the Scheme runtime, registered through the host interface: contexts, messages,
// events from Scheme values, replay by canvas name, and a recorded macro replayed into the same events.
#include "scheme/ksch_heap.h"
#include "scheme/ksch_host.h"
#include "scheme/ksch_runtime.h"
#include "ui/kae_lib.h"
#include "ui/kae_ui_counter.h"
#include "ui/kapp_messages.h"
#include "ui/kapp_object_ids.h"
#include "ui/kui_macro.h"
#include "ui/tests/kapp_fixture.h"

#include <sstream>

namespace {

// The canvas that the test-graphics primitive wraps in a handle. SetUp points it at g2, so Scheme
// code can name a real canvas that the tests do not pass by id.
KuiGraphics* g_handleGraphics = nullptr;

void PushTestGraphics(KschStatus*, int)
{
    KschPushHandle(g_handleGraphics, nullptr, nullptr);
}

const KschPrimitiveDef kTestPrimitives[] = {{"test-graphics", PushTestGraphics, 0, 0}};

// A macro in playback that asks for echoes. It counts Played calls and keeps the text of the last
// button echoes, so a test can see what replay reported.
struct Player : KuiMacro {
    Player() { playingBack_ = 1; }
    int Echoes() override { return 1; }
    void Played(int, int) override { ++played; }
    void EchoButtonDown(const char* canvas, int x, int y, int button, std::uint32_t modifiers) override
    {
        echo << canvas << " " << x << " " << y << " " << button << " " << modifiers;
    }
    int played = 0;
    std::ostringstream echo;
};

// Starts a fresh Scheme runtime for each test, with the library and the test primitive registered,
// and collects its error output in errors. The tests evaluate Scheme text and compare the printed
// answer, the error text and the handler's log.
class KaeLibTest : public KappTest {
protected:
    void SetUp() override
    {
        KappTest::SetUp();
        KschRuntimeOptions options;
        options.errorStream = &errors;
        ASSERT_EQ(KschInitRuntime(options), 1);
        ASSERT_EQ(KaeRegisterLibrary(), 1);
        ASSERT_EQ(KschRegisterPrimitives(kTestPrimitives, 1), 1);
        context = MakeContext<KCadContext>(graphics);
        handler = new LogHandler(context, &log);
        Send(handler);
        // Sending the handler may itself leave entries, so the log is emptied and the tests see
        // just what they cause.
        log.clear();
        g_handleGraphics = g2;
    }
    void TearDown() override
    {
        // Player and Recorder objects live on a test's stack, so the global macro pointer must not
        // outlast the test body.
        KuiSetMacro(nullptr);
        KschShutdownRuntime();
        KappTest::TearDown();
    }

    // Answers the printed form of the value, which is why numbers and pairs are compared as
    // strings. If the ok bit is missing from status the answer is "<error>", whatever the buffer
    // holds.
    std::string Eval(const std::string& text)
    {
        char buffer[512];
        std::uint32_t status = 0;
        KschEvalString(text.c_str(), buffer, sizeof buffer, &status);
        return (status & kKschEvalOk) != 0 ? std::string(buffer) : "<error>";
    }
    std::string Id(const void* object) { return std::to_string(KappObjectId(object)); }
    // Empties the stream after reading, so a check sees the messages written since the last call
    // and not older ones.
    std::string TakeErrors()
    {
        std::string text = errors.str();
        errors.str("");
        return text;
    }

    std::ostringstream errors;
    KCadContext* context = nullptr;
    LogHandler* handler = nullptr;
};

TEST_F(KaeLibTest, ContextsCanvasesAndMessages)
{
    int count = 0;
    // Pins both the position of one entry and the size of the table; adding or moving a primitive
    // means changing these numbers.
    EXPECT_EQ(KaeLibraryTable(&count)[28].name, std::string("kae-defcounter:new"));
    EXPECT_EQ(count, 34);

    // The primitive answers the new context's id as a number. Turning it back into an object lets
    // the test inspect the name and owner that the Scheme call passed in.
    const std::string id = Eval("(kae-cad-context-new \"made\" 3)");
    auto* made = static_cast<KAppContext*>(KappObjectOfId(std::stoi(id)));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->name.Text(), "made");
    EXPECT_EQ(made->owner, 3);
    EXPECT_EQ(Eval("(kae-context-id " + id + ")"), id);
    EXPECT_EQ(Eval("(kae-append-canvas " + id + " (test-graphics) \"Second\")"), "#t");
    EXPECT_EQ(KApp::Instance()->FindCanvasByName("Second")->context, made);

    const std::string c = Id(context);
    EXPECT_EQ(Eval("(kae-context-msg " + c + " \"GET_CLICK_THRESHOLD\" 0)"), "16");
    EXPECT_EQ(Eval("(kae-set-click-threshold " + c + " 30)"), "0");
    EXPECT_EQ(Eval("(kae-get-click-threshold " + c + ")"), "30");
    EXPECT_EQ(Eval("(kae-handler-msg " + c + " \"DRAW\" '(1 . 2))"), "(1 . 2)");
    // The valid message reached the handler. This is checked before the refused call, whose pair
    // holds a symbol where a number belongs.
    EXPECT_EQ(log, std::vector<std::string>{"message"});
    EXPECT_EQ(Eval("(kae-handler-msg " + c + " \"DRAW\" '(1 . x))"), "<error>");
    EXPECT_NE(TakeErrors().find("message vlaue"), std::string::npos);
    EXPECT_EQ(Eval("(kae-eventhandler-force-quit " + c + ")"), "1");
    EXPECT_EQ(context->HandlerCount(), 1);

    // A number that names no context is refused, not taken as an address.
    EXPECT_EQ(Eval("(kae-context-id 999999)"), "<error>");
    EXPECT_EQ(Eval("(kae-append-canvas " + c + " 5)"), "<error>");
    EXPECT_NE(TakeErrors().find("Object Handle to kui-graphics expected."), std::string::npos);
    // Four arguments are refused. The counter tests below use two, three with a title, or six with
    // all the colours.
    EXPECT_EQ(Eval("(kae-defcounter:new 1 2 \"t\" \"a\")"), "<error>");
    EXPECT_NE(TakeErrors().find("Bad argument number."), std::string::npos);
}

TEST_F(KaeLibTest, EventsFromSchemeValues)
{
    const std::string g = Id(graphics);
    // Button 3 still logs as "down 2", and so does button 1 in the replay test: the number in the
    // log is not the button. The Probe below checks the button itself.
    EXPECT_EQ(Eval("(kae-button-down " + g + " 10 20 3 'shift)"), "1");
    // A key may be given as a symbol, a character with a modifier, or a text. The symbol backspace
    // is not among the accepted names.
    EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 'delete)"), "1");
    EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 #\\a 'control)"), "1");
    EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 \"text\")"), "1");
    EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 'backspace)"), "<error>");
    EXPECT_EQ(Eval("(kae-button-down " + g + " 1 1 4)"), "<error>");
    EXPECT_NE(TakeErrors().find("mouse button number"), std::string::npos);
    EXPECT_EQ(Eval("(kae-mouse-move " + g + " 1 1 0 'meta)"), "<error>");
    EXPECT_EQ(Eval("(kae-scroll " + g + " 'tb 'POSITION 40 0)"), "1");
    EXPECT_EQ(Eval("(kae-scroll " + g + " 'up 'page+ 0 0)"), "<error>");
    EXPECT_EQ(Eval("(kae-expose " + g + " -1 -2 3 4)"), "1");
    // Scrolling to an absolute position also moves the canvas, so the effect is checked there as
    // well as in the log.
    EXPECT_EQ(graphics->GetScrollPosition(1), 40);
    // Six entries for six accepted calls, which shows that the refused calls in between delivered
    // no event.
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 10,20", "key 5 0,0", "key 5 0,0", "key 5 0,0", "scroll 11 0,0",
                                             "expose 6 0,0"}));

    // The events are what the primitives say.
    struct Probe : LogHandler {
        using LogHandler::LogHandler;
        // Tells the two sorts of key event apart: keyText is set for a text and null for a code.
        int OnKeyInput(KEvent* e, std::uint32_t*) override
        {
            auto* key = static_cast<KKeyEvent*>(e);
            Add(key->keyText != nullptr ? std::string("text ") + key->keyText : "code " + std::to_string(key->KeyCode()));
            return 1;
        }
        // The comma expression logs first and then answers 1.
        int OnButtonDown(KEvent* e, std::uint32_t*) override { return Add("button " + std::to_string(e->Button())), 1; }
    };
    Send(new Probe(context, &log));
    log.clear();
    Eval("(kae-button-down " + g + " 0 0 3)");
    Eval("(kae-key-input " + g + " 0 0 'delete)");
    // The control modifier is folded into the code: 97 for the letter plus 8192 gives the 8289
    // expected below.
    Eval("(kae-key-input " + g + " 0 0 #\\a 'control)");
    // Two bytes above 127 must come through as they are, neither converted nor split into two
    // events.
    Eval("(kae-key-input " + g + " 0 0 \"\x82\xa0\")");
    EXPECT_EQ(log, (std::vector<std::string>{"button 3", "code 32790", "code 8289",
                                             "text \x82\xa0"}));

    // A key code is 16 bits: anything wider would spill into the modifier bits and is refused.
    log.clear();
    // 131169 is 2 * 65536 + 97, so cutting it to 16 bits would quietly give 97, a valid key. 65536
    // is the first value too wide, and 65535 below is the last one accepted.
    for (const char* code : {"131169", "65536", "-1"}) {
        EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 " + code + ")"), "<error>") << code;
        EXPECT_NE(TakeErrors().find("Bad argument."), std::string::npos) << code;
    }
    EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 65535)"), "1");
    EXPECT_EQ(Eval("(kae-key-input " + g + " 0 0 97)"), "1");
    EXPECT_EQ(log, (std::vector<std::string>{"code 65535", "code 97"}));
}

TEST_F(KaeLibTest, ReplayDeliversByCanvasNameAndEchoes)
{
    Player player;
    KuiSetMacro(&player);
    // The event: form takes the canvas by name instead of by id. The event reaches the handler,
    // and the macro gets one Played call and one echo, with the alt modifier shown as 65536.
    EXPECT_EQ(Eval("(event:kae-button-down \"MainCanvas\" 4 5 1 'alt)"), "1");
    EXPECT_EQ(player.played, 1);
    EXPECT_EQ(player.echo.str(), "MainCanvas 4 5 1 65536");
    EXPECT_EQ(log, std::vector<std::string>{"down 2 4,5"});
    // The error names both the unknown canvas and the primitive that was called.
    EXPECT_EQ(Eval("(kae-enter \"Nowhere\" 0 0)"), "<error>");
    EXPECT_NE(TakeErrors().find("canvas name \"Nowhere\" unknown in kae-enter"), std::string::npos);
}

TEST_F(KaeLibTest, RecordedMacroReplaysIntoTheSameEvents)
{
    // Says it is recording to an open stream, so that sending events writes macro text into a
    // string.
    struct Recorder : KuiMacro {
        int IsRecording() override { return 1; }
        int IsStreamOpen() override { return 1; }
        std::ostream* Stream() override { return &text; }
        // Ends each entry with a newline, because the replay loop below evaluates the text line by
        // line.
        void EndEntry() override { text << "\n"; }
        std::ostringstream text;
    } recorder;
    KuiSetMacro(&recorder);
    Input shift(1, KtkModShift);
    KMouseEvent down(kEvButtonDown, 10, 20, graphics, &shift.record);
    KMouseEvent move(kEvMouseMove, 40, 20, graphics, &shift.record);
    KMouseEvent up(kEvButtonUp, 40, 20, graphics, &shift.record);
    KKeyEvent key(0x8003, 40, 20, graphics, kEvStateControl);
    // The text holds a quote and a backslash, so the recorded line evaluates back to the same text
    // only if both are escaped.
    KKeyEvent text("\"q\\", 1, 2, graphics);
    for (KEvent* e : std::initializer_list<KEvent*>{&down, &move, &up, &key, &text})
        Send(e);
    // The log of the live events is kept as the expected result, before it is cleared for the
    // replay.
    const std::vector<std::string> live = log;
    // Taken out before the replay, so that the replayed events are not recorded in turn.
    KuiSetMacro(nullptr);
    log.clear();

    // Binds the canvas variable to this canvas's id before any recorded line is evaluated.
    ASSERT_NE(Eval("(define @canvas1 " + Id(graphics) + ")"), "<error>");
    std::istringstream lines(recorder.text.str());
    std::string line;
    while (std::getline(lines, line))
        EXPECT_NE(Eval(line), "<error>") << line << TakeErrors();
    EXPECT_EQ(log, live);
    // Equal logs could both be empty, so the count proves that all five events were seen.
    EXPECT_EQ(log.size(), 5u);
}

}  // namespace

namespace {

// Must point at a log before a fake counter is made or used, as the functions below write through
// it unchecked.
std::vector<std::string>* g_counterLog = nullptr;

// Writes each call to the log in order. A step without a text appears as "-", which shows that the
// missing argument arrived as null.
struct FakeCounter : KaeCounter {
    void SetIdleMessage(const char* text) override { g_counterLog->push_back(std::string("idle ") + text); }
    void StartCounting(int total) override { g_counterLog->push_back("start " + std::to_string(total)); }
    void Increment(const char* text) override { g_counterLog->push_back(std::string("step ") + (text ? text : "-")); }
    void EndCounting() override { g_counterLog->push_back("end"); }
    int IsShown() override { return 1; }
};

// Logs its arguments as the library passes them. The expected log shows that the first two colours
// arrive swapped: "red" "green" "blue" becomes green red blue, and a call without colours gets
// black, ColorButtonFace and yellow.
KaeCounter* MakeFakeCounter(int a, int b, const char* title, const char* c1, const char* c2, const char* c3)
{
    g_counterLog->push_back("new " + std::to_string(a) + " " + std::to_string(b) + " " + (title ? title : "-") + " " +
                            c1 + " " + c2 + " " + c3);
    return new FakeCounter;
}

TEST_F(KaeLibTest, ProgressCounters)
{
    // Relies on no factory being installed, so a test that installs one must set it back to null
    // at its end.
    EXPECT_EQ(Eval("(kae-defcounter:new 1 2)"), "<error>");   // no counter widget installed
    g_counterLog = &log;
    KaeSetCounterFactory(MakeFakeCounter);
    EXPECT_EQ(Eval("(kae-counter:is-exposed (kae-defcounter:new 1 2))"), "#t");
    Eval("(kae-defcounter:new 3 4 \"Reading\" \"red\" \"green\" \"blue\")");
    // One let form keeps the same counter through the whole sequence, and the answer is that of
    // end-counting, its last call.
    EXPECT_EQ(Eval("(let ((c (kae-defcounter:new 5 6 \"T\")))"
                   "  (kae-counter:set-idle-msg c \"idle\")"
                   "  (kae-counter:start-counting c 10)"
                   "  (kae-counter:increment c)"
                   "  (kae-counter:increment c \"half\")"
                   "  (kae-counter:end-counting c))"),
              "#t");
    // A UI canvas handle is not a counter.
    EXPECT_EQ(Eval("(kae-counter:end-counting (test-graphics))"), "<error>");
    EXPECT_EQ(log, (std::vector<std::string>{"new 1 2 - black ColorButtonFace yellow", "new 3 4 Reading green red blue",
                                             "new 5 6 T black ColorButtonFace yellow", "idle idle", "start 10",
                                             "step -", "step half", "end"}));
    KaeSetCounterFactory(nullptr);
    KschCollect();
}

// Runs the real UI counter through a full count although no window is ever opened. The answer
// comes from is-exposed, the last call, and is false here, while the fake counter above answers
// true.
TEST_F(KaeLibTest, UiCountersCountAndAreHiddenUntilRealised)
{
    KaeUseUiCounters();
    EXPECT_EQ(Eval("(let ((c (kae-defcounter:new 0 0 \"Reading\" \"red\" \"green\" \"blue\")))"
                   "  (kae-counter:set-idle-msg c \"idle\")"
                   "  (kae-counter:start-counting c 3)"
                   "  (kae-counter:increment c \"one\")"
                   "  (kae-counter:end-counting c)"
                   "  (kae-counter:is-exposed c))"),
              "#f");
    KaeSetCounterFactory(nullptr);
    KschCollect();
}

}  // namespace
