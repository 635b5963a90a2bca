// The application object and the plain context: registration, canvases, the handler stack, dispatch by
// type and the messages of the framework.
#include "ui/tests/kapp_fixture.h"

#include <sstream>

namespace {

TEST_F(KappTest, RegistrationAndCurrentObjects)
{
    KApp* app = KApp::Instance();
    KAppContext* first = MakeContext<KAppContext>(g1);
    EXPECT_EQ(app->CurrentContext(), first);
    KAppContext* second = MakeContext<KAppContext>(g2, "Second");
    EXPECT_EQ(app->CurrentContext(), second);   // the newest context is first in the list
    EXPECT_EQ(g1->RefCount(), 2);   // the fixture's and the canvas's

    // The same UI canvas is linked once; a null context adds nothing but still answers success.
    std::uint32_t status = 0;
    auto* duplicate = new KAppCanvas(g1, "Again");
    app->AddCanvas(first, duplicate, &status);
    EXPECT_EQ(status & 1, 1u);
    EXPECT_EQ(first->CanvasCount(), 1);
    delete duplicate;
    app->AddContext(first, &status);
    EXPECT_EQ(status & 1, 0u);

    // After the current canvas is removed, the newest remaining canvas becomes current.
    auto* third = new KAppCanvas(g3, "Third");
    app->AddCanvas(first, third, &status);
    EXPECT_EQ(app->CurrentCanvas(), third);
    app->RemoveCanvas(third, &status);
    EXPECT_EQ(app->CurrentCanvas(), app->FindCanvasByName("Second"));
    delete third;
    EXPECT_EQ(g3->RefCount(), 1);

    // An event of an unregistered UI canvas reaches nobody.
    KuiGraphics* stranger = MakeCanvas();
    KMouseEvent lost(kEvButtonDown, 0, 0, stranger, 1u, 0u);
    EXPECT_EQ(Send(&lost), 0);
    EXPECT_EQ(app->FindCanvasByName(""), nullptr);

    app->RemoveAllContexts();
    EXPECT_EQ(app->CurrentContext(), nullptr);
    EXPECT_EQ(g1->RefCount(), 1);
}

TEST_F(KappTest, CanvasNumbers)
{
    KAppContext* context = MakeContext<KAppContext>(g1);
    KAppCanvas* one = KApp::Instance()->FindCanvasByGraphics(g1);
    EXPECT_EQ(one->number, 1);
    std::uint32_t status = 0;
    auto* two = new KAppCanvas(g2, "two");
    KApp::Instance()->AddCanvas(context, two, &status);
    EXPECT_EQ(two->number, 2);
    KApp::Instance()->RemoveCanvas(one, &status);
    delete one;
    auto* three = new KAppCanvas(g3, "three");
    KApp::Instance()->AddCanvas(context, three, &status);
    EXPECT_EQ(three->number, 3);   // one more than the highest remaining
    KApp::Instance()->RemoveCanvas(two, &status);
    KApp::Instance()->RemoveCanvas(three, &status);
    delete two;
    delete three;
    auto* alone = new KAppCanvas(g1, "alone");
    KApp::Instance()->AddCanvas(context, alone, &status);
    EXPECT_EQ(alone->number, 1);
    EXPECT_EQ(context->CanvasNumberOf(g1), 1);
    EXPECT_NE(context->ColourTable(), nullptr);
}

TEST_F(KappTest, HandlerStackRules)
{
    KAppContext* context = MakeContext<KAppContext>(graphics);
    auto* bottom = new LogHandler(context, &log);
    EXPECT_EQ(Send(bottom), 1);
    auto* top = new LogHandler(context, &log);
    Send(top);
    EXPECT_EQ(log, (std::vector<std::string>{"push", "deactivate", "push"}));
    EXPECT_EQ(context->HandlerCount(), 2);

    log.clear();
    KPopCommand pop(context);
    EXPECT_EQ(Send(&pop), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"pop", "activate", "deleted"}));
    Send(&pop);   // force 0: the last handler stays
    EXPECT_EQ(context->HandlerCount(), 1);

    // A handler that finishes while it is the only one stays.
    bottom->Finish(5);
    KMouseEvent move(kEvMouseMove, 1, 1, graphics, 1u, 0u);
    Send(&move);
    EXPECT_EQ(context->HandlerCount(), 1);
    EXPECT_EQ(context->exitStatus, 5);

    // A finished handler above another is popped after the current message.
    auto* finishing = new LogHandler(context, &log);
    Send(finishing);
    finishing->Finish(0);
    Send(&move);
    EXPECT_EQ(context->TopHandler(), bottom);

    context->PopHandler(0);
    EXPECT_EQ(context->HandlerCount(), 1);
    context->PopHandler(1);
    EXPECT_EQ(context->HandlerCount(), 0);
    EXPECT_EQ(Send(&move), 0);
}

TEST_F(KappTest, DispatchByTypeAndTheMenuPosition)
{
    KAppContext* context = MakeContext<KAppContext>(graphics);
    Send(new LogHandler(context, &log));
    log.clear();
    KMouseEvent down(kEvButtonDown, 10, 20, graphics, 1u, 0u);
    KMouseEvent up(kEvButtonUp, 11, 21, graphics, 1u, 0u);
    KMouseEvent dbclick(kEvButtonDbClick, 12, 22, graphics, 1u, 0u);
    KKeyEvent key('a', 0, 0, graphics, 0u);
    KExposeEvent expose(0, 0, 5, 5, graphics);
    KEnterEvent enter(1, 2, graphics);
    KLeaveEvent leave(3, 4, graphics);
    KMenuEvent menu9(kEvMenu, 7, 8, graphics, nullptr);
    KMenuEvent menu10(kEvMenuNoPosition, 0, 0, graphics, nullptr);
    KScrollEvent scroll(1, 2, graphics, nullptr);
    KWheelEvent wheel(120, graphics, nullptr);
    for (KEvent* e : std::initializer_list<KEvent*>{&down, &up, &dbclick, &key, &expose, &enter, &leave, &menu9,
                                                    &menu10, &scroll, &wheel})
        EXPECT_EQ(Send(e), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 10,20", "up 1 11,21", "dbclick 3 12,22", "key 5 0,0",
                                             "expose 6 0,0", "enter 7 1,2", "leave 8 3,4", "menu9 9 7,8",
                                             "menu10 10 7,8", "scroll 11 0,0", "wheel 12 0,0"}));
    EXPECT_EQ(menu10.canvas->state & KAppCanvas::kStateDelivered, KAppCanvas::kStateDelivered);
}

TEST_F(KappTest, NamedMessagesAndRefusals)
{
    KAppContext* context = MakeContext<KAppContext>(graphics);

    KHandlerMessage unheard(context, "CLOSED");
    EXPECT_EQ(Send(&unheard), 0);   // no handler: not passed on
    KContextMessage question(context, "clientMessage.x", "kept");
    EXPECT_EQ(Send(&question), 0);
    EXPECT_STREQ(question.value.AsString()->Text(), "kept");

    Send(new LogHandler(context, &log));
    EXPECT_EQ(Send(&unheard), 7);

    // A context that refuses commands: a command loses its accepted bit, a handler is deleted unless it
    // belongs to a pending delivery, and the pop command is accepted all the same.
    struct Refusing : KAppContext {
        using KAppContext::KAppContext;
        int AcceptsCommand(KMessage*) override { return 0; }
    };
    auto* refusing = MakeContext<Refusing>(nullptr);
    KAppCommand command(refusing, "cmd", 0, KMessage::kCommand);
    command.flags = KMessage::kAccepted;
    EXPECT_EQ(Send(&command), 0);
    EXPECT_EQ(command.flags & KMessage::kAccepted, 0u);
    log.clear();
    EXPECT_EQ(Send(new LogHandler(refusing, &log)), 0);
    EXPECT_EQ(log, std::vector<std::string>{"deleted"});
    KPopCommand pop(refusing);
    EXPECT_EQ(Send(&pop), 1);
}

TEST_F(KappTest, OwnHandlerReportsTheStrokeOnce)
{
    MakeContext<KAppContext>(graphics);
    KAppCanvas* canvas = KApp::Instance()->FindCanvasByGraphics(graphics);
    canvas->ownHandler = new LogHandler(nullptr, &log);
    Input right(3);
    const int trail[] = {5, 15, 16, 30};
    for (int width : trail) {
        Trail(graphics, width, 2);
        KMouseEvent move(kEvMouseMove, width, 0, graphics, &right.record);
        Send(&move);
    }
    KMouseEvent up(kEvButtonUp, 30, 0, graphics, &right.record);
    Send(&up);
    EXPECT_EQ(log, (std::vector<std::string>{"move 4 5,0", "move 4 15,0", "strokebegin 4 16,0", "move 4 16,0",
                                             "move 4 30,0", "up 1 30,0", "strokeend 1 30,0"}));
}

TEST_F(KappTest, TraceStreamAndCadFollower)
{
    KAppContext* context = MakeContext<KAppContext>(graphics);
    auto* trace = new std::ostringstream;
    context->SetTraceStream(trace, KAppContext::kTraceOpen);
    struct Follower : KCadFollower {
        std::vector<std::string>* log;
        void OnHandlingBegins(KgrDevice*) override { log->push_back("begin"); }
        void OnHandlingEnds(const KgeoPoint&, KgrDevice*) override { log->push_back("end"); }
    } follower;
    follower.log = &log;
    auto* handler = new LogHandler(context, &log);
    Send(handler);
    handler->follower = &follower;
    log.clear();

    KMouseEvent enter(kEvMouseMove, 1, 1, graphics, 1u, 0u);
    Send(&enter);   // motion is not traced; it makes the canvas the pointer canvas
    KHandlerMessage message(context, "DRAW_RULER");
    message.SetIntPair(3, -4);
    Send(&message);
    EXPECT_EQ(trace->str(), "(kae-handler-msg @context \"DRAW_RULER\" '(3,-4))\n@@\n");
    EXPECT_EQ(log, (std::vector<std::string>{"move 4 1,1", "begin", "message", "end"}));
    EXPECT_EQ(handler->depth, 0);

    // Nested handling tells the follower once.
    handler->BeforeHandling(nullptr);
    handler->BeforeHandling(nullptr);
    handler->AfterHandling({0, 0}, nullptr);
    handler->AfterHandling({0, 0}, nullptr);
    EXPECT_EQ(log.size(), 6u);
}

}  // namespace
