// Ending a viewer context: a context with a design open and the ruler on goes away without calling its
// host back, leaves no canvas or context behind in the application object, and a context made after it
// opens the same design; null does nothing. A destroy asked from inside the context's own work (a host
// callback during an open, a redraw or a canvas event, or a message sent by the queue drain of an open)
// silences the context at once and deletes it as that work returns (ASan sees any use of it after).
#include "viewer/core/api/khbv_api.h"

#include "ui/kapp_app.h"
#include "ui/kui_statics.h"
#include "ui/tests/kui_test_fixture.h"
#include "viewer/core/api/khbv_api_ruler.h"
#include "viewer/core/api/khbv_api_switches.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "testing/temp_dir.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_platform.h"
#include "ui/kui_graphics.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> heard;
KhbvContext* destroyFromCallback = nullptr;

// Every callback records itself and, when armed, destroys the context once.
void Heard(const char* what)
{
    heard.emplace_back(what);
    if (KhbvContext* context = std::exchange(destroyFromCallback, nullptr)) {
        KhbvDestroyContext(context);
        heard.emplace_back("destroyed");
    }
}
void OnText(const char*, intptr_t) { Heard("text"); }
void OnUpdated(intptr_t) { Heard("updated"); }
void OnNotify(intptr_t) { Heard("notify"); }
void OnButton(int32_t, int32_t, int32_t, const char*, intptr_t) { Heard("button"); }
int32_t OnExpose(const int32_t*, intptr_t)
{
    Heard("expose");
    return 0;
}

// The window queue of the thread, holding one message until it is drained.
class OneQueuedMessage : public KtkNeutralSessionServices {
public:
    std::function<void()> message;
    void DeliverPendingMessages() override
    {
        if (auto handle = std::exchange(message, nullptr))
            handle();
    }
};

void ListenToEverything(KhbvContext* context)
{
    KhbvSetOutputStrCallback(context, OnText);
    KhbvSetOutputFileCallback(context, OnText);
    KhbvSetCompSelectedCallback(context, OnText);
    KhbvSetPinSelectedCallback(context, OnText);
    KhbvSetEndExposeCallback(context, OnExpose);
    KhbvSetCanvasUpdatedCallback(context, OnUpdated);
    KhbvSetDoubleClickedCallback(context, OnButton);
    KhbvSetSelPinUpdatedCallback(context, OnNotify);
    KhbvSetButtonUpCallback(context, OnButton);
    KhbvSetRulerModeCallback(context, OnNotify);
}

// The host asking, from a callback, whether it may destroy the context: the answer and what it logged.
KhbvContext* mayDestroyTarget = nullptr;
std::vector<std::pair<int, std::string>> answers;
void AskMayDestroy()
{
    const std::size_t logged = KcamAppErrorLog().ErrorLogText().size();
    const int answer = KhbvMayDestroyContext(mayDestroyTarget);
    answers.emplace_back(answer, KcamAppErrorLog().ErrorLogText().substr(logged));
}

bool Registered(const KhbvContext* context)
{
    return KApp::Instance()->IsRegistered(context) != 0;
}

class DestroyContextTest : public UiTest {
protected:
    void SetUp() override
    {
        KuiStatics::Reset();
        UiTest::SetUp();
        StartSession();
        TakeMessages();
        heard.clear();
        destroyFromCallback = nullptr;
        board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
    }
    void TearDown() override
    {
        KApp::Instance()->RemoveAllContexts();
        UiTest::TearDown();
    }

    // One event of the canvas window, as the window system reports it.
    void ToWindow(KhbvContext* context, int kind, const KgeoBox& box)
    {
        KtkGraphics* window = context->MainCanvas()->graphics->Widget();
        ASSERT_NE(window, nullptr);
        KtkEvent event(kind);
        event.button = 1;
        event.position = {box.x1, box.y1};
        event.targetBox = box;
        event.area = box;
        event.target = window;
        toolkit->GetDispatcher()->Dispatch(&event);
    }

    TstTempDir dir_;
    std::string board;
};

}  // namespace

TEST_F(DestroyContextTest, AnOpenContextGoesSilentlyAndANewOneWorks)
{
    KhbvContext* context = KhbvCreateContext(1);
    KhbvInitResources(context);
    ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
    KhbvSetEnableRuler(context, 1);
    KhbvSetRulerMode(context, 1);
    ASSERT_EQ(KhbvIsRulerMode(context), 1);
    ListenToEverything(context);
    KAppCanvas* canvas = context->MainCanvas();
    ASSERT_NE(canvas, nullptr);

    KhbvDestroyContext(context);
    EXPECT_TRUE(heard.empty()) << heard.front();
    EXPECT_FALSE(Registered(context));
    EXPECT_NE(KApp::Instance()->CurrentCanvas(), canvas);
    EXPECT_EQ(KApp::Instance()->FindCanvasByName(KhbvContext::kMainCanvas), nullptr);

    KhbvContext* second = KhbvCreateContext(2);
    ASSERT_NE(KhbvInitResources(second), nullptr);
    ASSERT_EQ(KhbvOpenData(second, board.c_str(), 0), 1) << second->openFailureText;
    EXPECT_GT(second->DisplayDatabase().PrimCount(), 100);
    KhbvDestroyContext(second);
    EXPECT_EQ(KApp::Instance()->FirstContext(), nullptr);
    KhbvDestroyContext(nullptr);
}

// Each way a host can be called back while the context works, with a destroy asked there: the work ends
// early but soundly, nothing is heard after the destroy, and the context is gone when the work returns.
TEST_F(DestroyContextTest, ADestroyAskedInsideTheContextsWorkEndsItAsTheWorkReturns)
{
    OneQueuedMessage queue;
    struct Case {
        const char* name;
        bool openFirst;
        std::function<void(KhbvContext*)> work;
        const char* firstHeard;
    };
    const std::string path = board;
    const auto toWindow = [this](KhbvContext* context, int kind, const KgeoBox& box) { ToWindow(context, kind, box); };
    const Case cases[] = {
        {"a callback during an open", false,
         [&](KhbvContext* context) {
             destroyFromCallback = context;
             EXPECT_EQ(KhbvOpenData(context, path.c_str(), 0), 0);
         },
         "updated"},
        {"a message sent by the drain of an open", false,
         [&](KhbvContext* context) {
             queue.message = [context] {
                 KhbvDestroyContext(context);
                 heard.emplace_back("destroyed");
             };
             EXPECT_EQ(KhbvOpenData(context, path.c_str(), 0), 0);
         },
         "destroyed"},
        {"a callback during a redraw", true,
         [&](KhbvContext* context) {
             destroyFromCallback = context;
             KhbvRedraw(context);
         },
         "updated"},
        {"a callback during a click on the canvas", true,
         [&](KhbvContext* context) {
             destroyFromCallback = context;
             toWindow(context, KtkEv::ButtonPress, {300, 200, 300, 200});
             if (Registered(context))
                 toWindow(context, KtkEv::ButtonRelease, {300, 200, 300, 200});
         },
         "button"},
        {"a callback during an expose of the canvas", true,
         [&](KhbvContext* context) {
             destroyFromCallback = context;
             toWindow(context, KtkEv::Expose, {0, 0, 600, 400});
         },
         "expose"},
    };
    KtkInstallPlatform({&platform, &queue, &platform, &platform});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KhbvContext* context = KhbvCreateContext(4);
        KhbvInitResources(context);
        if (c.openFirst) {
            ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        }
        ListenToEverything(context);
        heard.clear();
        c.work(context);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), c.firstHeard);
        EXPECT_EQ(heard.back(), "destroyed") << "nothing is heard after the destroy";
        EXPECT_FALSE(Registered(context)) << "deleted as the work returned";
        EXPECT_EQ(KApp::Instance()->FirstContext(), nullptr);
        destroyFromCallback = nullptr;
    }
    KtkInstallPlatform({&platform, &platform, &platform, &platform});
}

// Outside any work a destroy deletes at once; inside, the question answers 0 and the destroy waits.
TEST_F(DestroyContextTest, MayDestroyTellsWhetherADestroyEndsTheContextAtOnce)
{
    static KhbvContext* asked = nullptr;
    static int answer = -1;
    asked = KhbvCreateContext(5);
    KhbvInitResources(asked);
    ASSERT_EQ(KhbvOpenData(asked, board.c_str(), 0), 1);
    EXPECT_EQ(KhbvMayDestroyContext(asked), 1);
    KhbvSetCanvasUpdatedCallback(asked, [](intptr_t) {
        answer = KhbvMayDestroyContext(asked);
        KhbvDestroyContext(asked);
        // Silenced for good: a callback set now is not kept, though the context still works until it goes.
        KhbvSetCanvasUpdatedCallback(asked, [](intptr_t) { answer = 99; });
        KhbvRedraw(asked);
        EXPECT_EQ(KhbvGetOpenMode(asked) & KhbvContext::kDataOpen, KhbvContext::kDataOpen);
    });
    KhbvRedraw(asked);
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(Registered(asked));
}

// Whatever entry of the core calls the host back (a redraw, a click, an expose), a destroy asked there is
// answered 0 and the log says why in words that hold for each of them.
TEST_F(DestroyContextTest, MayDestroyLogsWhyItAnswersNoInEveryEntry)
{
    struct Case {
        const char* name;
        std::function<void()> listen;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"a redraw",
         [] { KhbvSetCanvasUpdatedCallback(mayDestroyTarget, [](intptr_t) { AskMayDestroy(); }); },
         [] { KhbvRedraw(mayDestroyTarget); }},
        {"a click",
         [] {
             KhbvSetButtonUpCallback(mayDestroyTarget,
                                     [](int32_t, int32_t, int32_t, const char*, intptr_t) { AskMayDestroy(); });
         },
         [this] {
             ToWindow(mayDestroyTarget, KtkEv::ButtonPress, {300, 200, 300, 200});
             ToWindow(mayDestroyTarget, KtkEv::ButtonRelease, {300, 200, 300, 200});
         }},
        {"an expose",
         [] {
             KhbvSetEndExposeCallback(mayDestroyTarget, [](const int32_t*, intptr_t) {
                 AskMayDestroy();
                 return 0;
             });
         },
         [this] { ToWindow(mayDestroyTarget, KtkEv::Expose, {0, 0, 600, 400}); }},
    };
    const std::string expected =
        "The viewer is busy with [" + board + "] and cannot be closed now; it is closed when its current work ends.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mayDestroyTarget = KhbvCreateContext(8);
        KhbvInitResources(mayDestroyTarget);
        ASSERT_EQ(KhbvOpenData(mayDestroyTarget, board.c_str(), 0), 1) << mayDestroyTarget->openFailureText;
        c.listen();
        answers.clear();
        c.enter();
        ASSERT_FALSE(answers.empty()) << "the host was called back";
        EXPECT_EQ(answers.front().first, 0);
        EXPECT_NE(answers.front().second.find(expected), std::string::npos) << answers.front().second;
        EXPECT_EQ(KhbvMayDestroyContext(mayDestroyTarget), 1) << "idle again";
        KhbvDestroyContext(mayDestroyTarget);
    }
}

// A callback that enters the context again (which calls back once more and destroys it there) and then
// destroys it a second time: the context is deleted once, by the outermost entry, and nothing is heard
// after the first destroy.
TEST_F(DestroyContextTest, NestedEntriesAndASecondDestroyDeleteTheContextOnce)
{
    static KhbvContext* nested = nullptr;
    static int depth = 0;
    nested = KhbvCreateContext(6);
    depth = 0;
    KhbvInitResources(nested);
    ASSERT_EQ(KhbvOpenData(nested, board.c_str(), 0), 1);
    KhbvSetCanvasUpdatedCallback(nested, [](intptr_t) {
        heard.emplace_back("updated");
        if (depth++ == 0) {
            KhbvRedraw(nested);
            KhbvDestroyContext(nested);
            heard.emplace_back("destroyed again");
        } else {
            KhbvDestroyContext(nested);
            heard.emplace_back("destroyed");
        }
    });
    KhbvRedraw(nested);
    EXPECT_EQ(heard, (std::vector<std::string>{"updated", "updated", "destroyed", "destroyed again"}));
    EXPECT_FALSE(Registered(nested));
}

// The message box of a failed open runs the window system's loop: a destroy asked from there silences the
// context, and the open, which still redraws after the box, ends with the context deleted once.
TEST_F(DestroyContextTest, ADestroyWhileTheOpenFailureBoxIsShownEndsTheContextAfterTheOpen)
{
    KhbvContext* context = KhbvCreateContext(7);
    KhbvInitResources(context);
    ListenToEverything(context);
    heard.clear();
    platform.onWindowShow = [context] {
        KhbvDestroyContext(context);
        heard.emplace_back("destroyed");
    };
    EXPECT_EQ(KhbvOpenData(context, dir_.File("missing.pcb").c_str(), 0), 0);
    platform.onWindowShow = nullptr;
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "destroyed");
    EXPECT_FALSE(Registered(context));
}
