// Timers, idle procedures, input sources and deferred actions of the UI session, on the recording platform.
#include "toolkit/ktk_event.h"
#include "ui/kui_timer.h"
#include "ui/tests/kui_test_fixture.h"

#include <gtest/gtest.h>

class TimerTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        StartSession();
    }
    // The identifier of the last toolkit timer started with the given length.
    int StartedTimer(int milliseconds)
    {
        for (auto it = platform.log.calls.rbegin(); it != platform.log.calls.rend(); ++it) {
            int id = 0, ms = 0;
            if (std::sscanf(it->c_str(), "timer.Start %d %d", &id, &ms) == 2 && ms == milliseconds)
                return id;
        }
        return 0;
    }
};

TEST_F(TimerTest, ATimerRunsItsActionOnceAndLeavesTheTable)
{
    KuiTimer* timer = nullptr;
    std::vector<int> counts;
    auto* action = new FunctionAction([&] {
        counts.push_back(timer->RefCount());
        EXPECT_EQ(KuiTimerCount(), 0);   // already removed when the body runs
    });
    action->AddRef();   // the test watches the action after the timer has gone
    timer = KuiGetSession()->AddTimer(2, 500000, action);
    ASSERT_NE(timer, nullptr);
    const int id = StartedTimer(2500);
    ASSERT_NE(id, 0);
    EXPECT_EQ(action->Target(), timer);
    EXPECT_EQ(timer->RefCount(), 1);     // the session's reference
    EXPECT_EQ(action->RefCount(), 2);    // the test's and the timer's
    EXPECT_EQ(KuiFindTimer(id), timer);
    FireTimer(id);
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(counts, (std::vector<int>{1}));   // its own hold alone while the body runs
    EXPECT_EQ(action->RefCount(), 1);           // the timer was deleted afterwards and let its action go
    EXPECT_EQ(KuiFindTimer(id), nullptr);
    EXPECT_EQ(KuiTimerCount(), 0);
    FireTimer(id);   // one-shot: nothing more
    EXPECT_EQ(action->runs, 1);
    action->Release();
    EXPECT_EQ(KuiGetSession()->AddTimer(1, 0, nullptr), nullptr);
}

TEST_F(TimerTest, RemovingADetachedTimerDoesNothing)
{
    auto* action = new FunctionAction;
    KuiTimer* timer = KuiGetSession()->AddTimer(0, 1000, action);
    const int id = StartedTimer(1);
    timer->Detach();
    EXPECT_TRUE(platform.log.Has("timer.Stop " + std::to_string(id)));
    KuiGetSession()->RemoveTimer(timer);
    EXPECT_EQ(timer->RefCount(), 1);
    EXPECT_EQ(KuiTimerCount(), 1);   // the end of the layer releases it

    KuiTimer* second = KuiGetSession()->AddTimer(0, 0, new FunctionAction);
    KuiGetSession()->RemoveTimer(second);   // deleted: the session held the only reference
    EXPECT_EQ(KuiTimerCount(), 1);
    platform.refuseTimers = true;
    FunctionAction refused;
    EXPECT_EQ(KuiGetSession()->AddTimer(0, 0, &refused), nullptr);
    EXPECT_EQ(refused.RefCount(), 0);
}

TEST_F(TimerTest, IdleProceduresRunNewestFirstAndSwitchIdleOff)
{
    KuiSession* session = KuiGetSession();
    std::vector<std::string> order;
    const int hooksBefore = toolkit->GetDispatcher()->GetHookCount();
    EXPECT_EQ(session->AddIdleProc(new FunctionAction([&] { order.push_back("old"); })), 0);
    EXPECT_EQ(session->AddIdleProc(new FunctionAction([&] { order.push_back("new"); })), 1);
    EXPECT_EQ(toolkit->GetDispatcher()->GetHookCount(), hooksBefore + 1);
    EXPECT_EQ(toolkit->DispatchIdle(), 0);
    EXPECT_EQ(toolkit->DispatchIdle(), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"new", "old"}));   // each ran once and was removed
    EXPECT_EQ(session->IdleCount(), 0);
    EXPECT_EQ(toolkit->GetDispatcher()->GetHookCount(), hooksBefore);
    EXPECT_EQ(session->RunIdle(), 1);
    EXPECT_EQ(session->AddIdleProc(new FunctionAction), 2);   // identifiers are not reused
    session->RemoveIdleProc(7);
    EXPECT_EQ(session->IdleCount(), 1);
}

TEST_F(TimerTest, InputEventsRunTheHandlerOfTheirCondition)
{
    KuiSession* session = KuiGetSession();
    auto* read = new FunctionAction;
    read->AddRef();   // the test watches it after its record has gone
    EXPECT_EQ(session->AddFileEvent(7, 0, read, 0), 0);
    toolkit->DispatchInput(7, 1);   // write: no handler
    toolkit->DispatchInput(8, 0);   // unknown source
    EXPECT_EQ(read->runs, 0);
    toolkit->DispatchInput(7, 0);
    EXPECT_EQ(read->runs, 1);
    KuiAppFileEvent* record = session->FindFileEvent(7);
    ASSERT_NE(record, nullptr);
    auto* exception = new FunctionAction;
    record->SetHandler(2, exception);
    record->SetHandler(5, exception);   // no such condition
    toolkit->DispatchInput(7, 2);
    EXPECT_EQ(exception->runs, 1);
    EXPECT_EQ(record->GetHandler(5), nullptr);
    session->RemoveFileEvent(7);
    EXPECT_EQ(session->FileEventCount(), 0);
    toolkit->DispatchInput(7, 0);
    EXPECT_EQ(read->runs, 1);
    read->Release();
}

// Regression: a deferred action was not held, so an owner destroyed before it ran left it
// dangling. The deferral holds it until it has run.
TEST_F(TimerTest, ADeferredActionRunsOnceAndIsHeldUntilThen)
{
    std::vector<KuiBase*> targets;
    auto* action = new FunctionAction([&] { targets.push_back(KuiCurrentActionTarget()); });
    action->AddRef();   // its owner's reference
    KuiDeferAction(action);
    KuiDeferAction(action);
    KuiDeferAction(nullptr);
    EXPECT_EQ(platform.log.CountPrefix("timer.Start"), 1);
    const int id = StartedTimer(0);
    action->Release();   // the owner goes away before the action has run
    ASSERT_EQ(action->RefCount(), 1);
    FireTimer(id);
    EXPECT_EQ(targets.size(), 1u);   // ran once (and was released, the sanitizer build checks it is freed)
}
