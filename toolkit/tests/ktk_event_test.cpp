// Event routing by kind, hooks changed during a pass, events without a target, re-entrant dispatch.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which handler operation each event reached.
class Recorder : public KtkEventHandler {
public:
    std::vector<std::string> seen;
    void OnKeyPress(KtkEvent*) override { seen.push_back("KeyPress"); }
    // The kind number goes into the string because two scroll kinds share this operation: ScrollTo
    // is recorded as "Scroll28" and ScrollForward as "Scroll24", so the table below can tell them
    // apart.
    void OnScroll(KtkEvent* e) override { seen.push_back("Scroll" + std::to_string(e->kind)); }
    void OnTimer(KtkEvent*) override { seen.push_back("Timer"); }
    void OnEventKind40(KtkEvent*) override { seen.push_back("Kind40"); }
    void OnPrintRequest(KtkEvent*) override { seen.push_back("PrintRequest"); }
    void OnQueryClose(KtkEvent*) override { seen.push_back("QueryClose"); }
};

// NoteCallback appends to the vector this points at. The vectors are locals of the tests, so the
// pointer dangles once a test returns, and a test that dispatches to NoteCallback must first set
// it to its own vector.
std::vector<std::string>* trail = nullptr;

// The data pointer is read as a C string, so a hook or callback that gets dispatched here must be
// registered with a string. The const_cast at the registrations only fits the void* parameter; the
// text is read, not written.
void NoteCallback(void* data, KtkEvent*) { trail->push_back(static_cast<const char*>(data)); }

TEST(KtkEventDispatch, EachKindReachesItsOperationThenTheCallbackThenTheHooks)
{
    std::vector<std::string> order;
    trail = &order;
    Recorder target;
    target.SetCallback(NoteCallback, const_cast<char*>("callback"));
    KtkEventDispatcher dispatcher;
    dispatcher.AddHook(NoteCallback, const_cast<char*>("hook"));

    // The kinds without an operation, among them 0 and -3, must still reach the callback and the
    // hook, so an unknown kind is no reason to stop the routing.
    struct Case {
        int kind;
        const char* operation;     // null: no operation for this kind
    } cases[] = {{KtkEv::KeyPress, "KeyPress"}, {KtkEv::ScrollTo, "Scroll28"}, {KtkEv::ScrollForward, "Scroll24"},
                 {KtkEv::Timer, "Timer"},      {KtkEv::EventKind40, "Kind40"}, {KtkEv::PrintRequest, "PrintRequest"},
                 {KtkEv::QueryClose, "QueryClose"}, {KtkEv::PopupOpening, nullptr}, {KtkEv::Idle, nullptr},
                 {KtkEv::TabChange, nullptr}, {KtkEv::FilesDropped, nullptr}, {0, nullptr}, {-3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        target.seen.clear();
        order.clear();
        KtkEvent event(c.kind);
        event.target = &target;
        // One hook is registered and 1 is expected, so neither the target's operation nor its
        // callback adds to the returned number.
        EXPECT_EQ(dispatcher.Dispatch(&event), 1);
        if (c.operation)
            EXPECT_EQ(target.seen, std::vector<std::string>{c.operation});
        else
            EXPECT_TRUE(target.seen.empty());
        // The comparison is on the whole vector, so it fixes the order of callback and hook and
        // also rules out a second call of either.
        EXPECT_EQ(order, (std::vector<std::string>{"callback", "hook"}));
    }
}

TEST(KtkEventDispatch, AnEventWithoutATargetReachesOnlyTheHooks)
{
    std::vector<std::string> order;
    trail = &order;
    KtkEventDispatcher dispatcher;
    dispatcher.AddHook(NoteCallback, const_cast<char*>("hook"));
    KtkEvent event(KtkEv::KeyPress);
    dispatcher.Dispatch(&event);
    // With no target there is nothing to deliver to, and this call does not go on to the hooks.
    // The single "hook" in the trail therefore comes from Dispatch above.
    dispatcher.DispatchToHandler(&event);
    EXPECT_EQ(order, std::vector<std::string>{"hook"});
}

// Hooks that change the hook list while the pass runs.
KtkEventDispatcher* passDispatcher = nullptr;

// Removal matches on function and data together, so the hook passes back the same pointer it was
// registered with. It notes the call first, so the trail shows that it ran.
void RemovingHook(void* data, KtkEvent* e)
{
    NoteCallback(data, e);
    passDispatcher->RemoveHook(RemovingHook, data);
}

void AddingHook(void* data, KtkEvent* e)
{
    NoteCallback(data, e);
    // The test starts with two hooks, so the condition holds once; after the addition the count is
    // 3 and a further call adds nothing.
    if (passDispatcher->GetHookCount() == 2)
        passDispatcher->AddHook(NoteCallback, const_cast<char*>("added"));
}

TEST(KtkEventDispatch, AHookRemovedDuringThePassMakesTheNextHookMissIt)
{
    std::vector<std::string> order;
    trail = &order;
    KtkEventDispatcher dispatcher;
    passDispatcher = &dispatcher;
    dispatcher.AddHook(RemovingHook, const_cast<char*>("first"));
    dispatcher.AddHook(NoteCallback, const_cast<char*>("second"));
    dispatcher.AddHook(NoteCallback, const_cast<char*>("third"));
    KtkEvent event(KtkEv::Idle);
    // The pass runs "first" at index 0, which removes itself; "second" moves to 0 and "third" to
    // 1, and the pass goes on with index 1.
    EXPECT_EQ(dispatcher.Dispatch(&event), 2);
    // The entries behind the removed one move down: "second" is skipped in this pass only.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    order.clear();
    dispatcher.Dispatch(&event);
    EXPECT_EQ(order, (std::vector<std::string>{"second", "third"}));
}

TEST(KtkEventDispatch, AHookAddedDuringThePassIsCalledInIt)
{
    std::vector<std::string> order;
    trail = &order;
    KtkEventDispatcher dispatcher;
    passDispatcher = &dispatcher;
    dispatcher.AddHook(NoteCallback, const_cast<char*>("before"));
    dispatcher.AddHook(AddingHook, const_cast<char*>("adder"));
    KtkEvent event(KtkEv::Idle);
    dispatcher.Dispatch(&event);
    // The list holds two hooks when the pass starts and three after "adder" has run at index 1.
    // The pass must look at the current count to reach index 2.
    EXPECT_EQ(order, (std::vector<std::string>{"before", "adder", "added"}));
}

TEST(KtkEventDispatch, RemovingFindsTheFirstMatchOnly)
{
    KtkEventDispatcher dispatcher;
    // The two addresses serve to tell the entries apart. No event is dispatched here, so
    // NoteCallback does not get to read them as text.
    int a = 0, b = 0;
    dispatcher.AddHook(NoteCallback, &a);
    dispatcher.AddHook(NoteCallback, &b);
    dispatcher.AddHook(NoteCallback, &a);
    // This form compares the function alone: of a, b, a the first entry goes, which leaves b, a.
    dispatcher.RemoveFirstHookOf(NoteCallback);
    ASSERT_EQ(dispatcher.GetHookCount(), 2);
    EXPECT_EQ(dispatcher.GetHook(0)->data, &b);
    // Here the data must match as well. The entry for b stands first and has the same function,
    // yet it is passed over and the later a is removed.
    dispatcher.RemoveHook(NoteCallback, &a);
    ASSERT_EQ(dispatcher.GetHookCount(), 1);
    EXPECT_EQ(dispatcher.GetHook(0)->data, &b);
    dispatcher.RemoveHook(NoteCallback, &a);      // no such entry: nothing
    EXPECT_EQ(dispatcher.GetHookCount(), 1);
    dispatcher.RemoveHook(NoteCallback, &b);
    EXPECT_EQ(dispatcher.GetHookCount(), 0);
    // An index past the end answers null, also for index 0 of an empty list.
    EXPECT_EQ(dispatcher.GetHook(0), nullptr);
}

// A handler that dispatches a further event while its own is being delivered.
class Reentrant : public KtkEventHandler {
public:
    KtkEventDispatcher* dispatcher = nullptr;
    int depth = 0;
    int maxDepth = 0;
    // Dispatches a nested click to itself until depth 3. A level writes its depth to its own event
    // after the nested dispatch has returned and restored the counter, so the outermost event gets
    // 1.
    void OnClick(KtkEvent* e) override
    {
        maxDepth = std::max(maxDepth, ++depth);
        if (depth < 3) {
            KtkEvent inner(KtkEv::Click);
            inner.target = this;
            dispatcher->Dispatch(&inner);
        }
        e->result = depth;
        --depth;
    }
};

TEST(KtkEventDispatch, HandlersMayDispatchWhileTheyAreCalled)
{
    KtkEventDispatcher dispatcher;
    Reentrant handler;
    handler.dispatcher = &dispatcher;
    int calls = 0;
    // A lambda without captures converts to the plain function pointer AddHook takes, so the
    // counter has to travel through the data pointer.
    dispatcher.AddHook([](void* data, KtkEvent*) { ++*static_cast<int*>(data); }, &calls);
    KtkEvent event(KtkEv::Click);
    event.target = &handler;
    dispatcher.Dispatch(&event);
    EXPECT_EQ(handler.maxDepth, 3);
    // Three nested dispatches each run the hook once, so the dispatcher must keep no state that an
    // inner pass would spoil for the outer one.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(event.result, 1);
}

TEST(KtkEventRecord, OwnsACopyOfItsText)
{
    KtkEvent event;
    EXPECT_EQ(event.result, 1);
    EXPECT_EQ(event.horizontal, 1);
    char text[] = "abc";
    event.SetText(text);
    text[0] = 'x';
    EXPECT_STREQ(event.Text(), "abc");
    // Null clears the text, and Text() then answers null and not an empty string.
    event.SetText(nullptr);
    EXPECT_EQ(event.Text(), nullptr);
}

TEST(KtkEventHandler, SetCallbackAnswersThePreviousFunction)
{
    KtkEventHandler handler;
    EXPECT_EQ(handler.SetCallback(NoteCallback, nullptr), nullptr);
    // Installing null takes the callback away again and hands back the function set just before; a
    // new handler has none, hence the null above.
    EXPECT_EQ(handler.SetCallback(nullptr, nullptr), NoteCallback);
}

}  // namespace
