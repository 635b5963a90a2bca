// The Qt application session: command identifiers, sockets, idle processing, timers and start-up.
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include "toolkit/ktk_button.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using KtkMapSessionTest = KtkMapTest;

TEST_F(KtkMapSessionTest, CommandIdentifiersWrapAfter0xFFFFAndSkipThoseInUse)
{
    KtkButton button("b", 0);
    EXPECT_EQ(session->AllocCommandId(&button, nullptr), 1);
    EXPECT_EQ(session->AllocCommandId(&button, nullptr), 2);
    for (int id = 3; id < 0xFFFF; ++id)
        session->AllocCommandId(&button, nullptr);
    EXPECT_EQ(session->AllocCommandId(&button, nullptr), 0xFFFF);
    session->UnregisterCommand(2);
    EXPECT_EQ(session->AllocCommandId(&button, nullptr), 2);     // 1 is still in use
    EXPECT_EQ(session->AllocCommandId(&button, nullptr), 0);     // every identifier taken
}

TEST_F(KtkMapSessionTest, OnlyMenuItemsAreCommandTargets)
{
    KtkButton button("b", 0);
    KtkMenu* menu = KtkCreateMenu();
    int item = 0;
    const int buttonId = session->AllocCommandId(&button, nullptr);
    const int menuId = session->AllocCommandId(menu, &item);
    KtkObjectBase* target = nullptr;
    void* found = nullptr;
    EXPECT_FALSE(session->FindCommandTarget(buttonId, target, found));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(session->FindCommandTarget(menuId, target, found));
    EXPECT_EQ(target, menu);
    EXPECT_EQ(found, &item);
    EXPECT_EQ(session->IsCommandIdUsed(buttonId), &button);
    delete menu;
}

TEST_F(KtkMapSessionTest, SocketNotificationsFollowTheirConditionsAndTheSuspendCount)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::vector<int> inputs;
    KtkGetSession()->AddHook(
        [](void* data, KtkEvent* e) {
            if (e->kind == KtkEv::Input)
                static_cast<std::vector<int>*>(data)->push_back(static_cast<KtkInputRecord*>(e->item)->condition);
        },
        &inputs);
    session->ResumeSocketNotify();     // no matching suspend: nothing changes
    session->AddSocket(pair[0], 0, false);
    session->AddSocket(pair[0], 2, false);
    EXPECT_EQ(session->GetSocketMask(pair[0]), 1 | 4);
    ASSERT_EQ(write(pair[1], "x", 1), 1);
    session->SuspendSocketNotify();
    session->SuspendSocketNotify();
    session->ResumeSocketNotify();
    Settle();
    EXPECT_TRUE(inputs.empty());       // still suspended once
    session->ResumeSocketNotify();
    Settle();
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.front(), 0);
    session->RemoveSocket(pair[0]);
    EXPECT_EQ(session->GetSocketMask(pair[0]), 0);
    close(pair[0]);
    close(pair[1]);
}

TEST_F(KtkMapSessionTest, IdleProcessingGoesOnWhileTheHookAsksForMore)
{
    // The hook wants three idle passes; from the event loop, the third ends the loop a little later.
    struct Idle {
        int calls = 0;
        QEventLoop* loop = nullptr;
    } idle;
    KtkGetSession()->AddHook(
        [](void* data, KtkEvent* e) {
            if (e->kind == KtkEv::Idle) {
                Idle& state = *static_cast<Idle*>(data);
                e->result = ++state.calls < 3 ? 0 : 1;     // 0: more idle time wanted
                if (state.calls == 3 && state.loop)
                    QTimer::singleShot(100, state.loop, &QEventLoop::quit);
            }
        },
        &idle);
    EXPECT_FALSE(session->OnIdle());     // idle events are off
    EXPECT_EQ(idle.calls, 0);
    session->SetIdleEnabled(true);
    EXPECT_TRUE(session->OnIdle());
    EXPECT_TRUE(session->OnIdle());
    EXPECT_FALSE(session->OnIdle());
    // From the event loop: each pass before it waits asks again while the hook wants more, with no other event
    // to wake the loop. Once the hook is done the loop waits; another event may wake it and run one more pass
    // (a loaded machine sends some), but the loop does not spin.
    idle.calls = 0;
    QEventLoop loop;
    idle.loop = &loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GE(idle.calls, 3);
    EXPECT_LT(idle.calls, 10);
}

TEST_F(KtkMapSessionTest, ATimerFiresOnceThroughTheEventLoop)
{
    int fired = 0;
    KtkGetSession()->AddHook([](void* data, KtkEvent* e) {
        if (e->kind == KtkEv::Timer)
            ++*static_cast<int*>(data);
    }, &fired);
    const int id = KtkGetSession()->AddTimer(0, 1000);
    ASSERT_NE(id, 0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 100)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(KtkGetSession()->FindTimer(id), nullptr);
}

TEST_F(KtkMapSessionTest, AStartHookThatRefusesFailsTheStart)
{
    KtkGetSession()->AddHook([](void*, KtkEvent* e) {
        if (e->kind == KtkEv::SessionStart)
            e->result = 0;
    }, nullptr);
    EXPECT_FALSE(session->InitSession());
}

}  // namespace
