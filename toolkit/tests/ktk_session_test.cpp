// The session: tooltip delay, timers (identifiers, lengths, firing and removal), default colours, the
// top-level chain, idle and input events.
#include "toolkit/tests/ktk_fake_platform.h"

#include "toolkit/ktk_message_stream.h"
#include "toolkit/ktk_window.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks a session through two views at once: what its own getters report and which calls reach
// the fake platform's log. Timers are handled by identifier, so a test adds one, looks it up,
// fires or removes it and then counts what is left in the session. Top-level widgets, colours and
// hooks are checked the same way on the session the fixture supplies. The tooltip test replaces
// that session for each case, because the delay is set up along with a session. The message stream
// test at the end uses no session, just a fake platform of its own.
class KtkSessionTest : public ToolkitTest {};

TEST_F(KtkSessionTest, TooltipDelayTakesOnlyNumbersFrom100To1000)
{
    // Both ends of the range are accepted and their outer neighbours fall back to 500. "250ms"
    // begins with a number in range and still gives 500, so the whole text has to be numeric.
    const std::pair<const char*, int> cases[] = {{"99", 500}, {"100", 100}, {"1000", 1000}, {"1001", 500},
                                                 {"250ms", 500}, {"abc", 500}, {"", 500}, {"-300", 500}};
    for (const auto& [value, delay] : cases) {
        // The old session goes first. Assigning the new one directly would construct it while the
        // old one still lived.
        session.reset();
        env.Set("K_TOOLTIP_TIME", value);
        // Without dropping the cached values the new session could still see the text of the
        // previous case.
        KResetConfigVarCache();
        session = std::make_unique<KtkSession>("");
        EXPECT_EQ(KtkGetTooltipDelay(), delay) << value;
    }
}

TEST_F(KtkSessionTest, TimersAskThePlatformForTheirLength)
{
    const int id = session->AddTimer(1, 500000);
    EXPECT_NE(id, 0);
    // The arguments are seconds and microseconds: 1 * 1000 + 500000 / 1000 = 1500 milliseconds.
    EXPECT_TRUE(platform.log.Has("timer.Start " + Args({id, 1500})));
    // Lengths beyond the int range of milliseconds stop at its ends instead of overflowing.
    const int longest = session->AddTimer(3000000, 0);
    // 3000000 seconds are 3000000000 milliseconds, more than an int holds. The negative length
    // below ends at 0, not at the smallest int.
    EXPECT_TRUE(platform.log.Has("timer.Start " + Args({longest, 2147483647})));
    const int shortest = session->AddTimer(-3000000, -5000000);
    EXPECT_TRUE(platform.log.Has("timer.Start " + Args({shortest, 0})));
    session->RemoveTimer(longest);
    session->RemoveTimer(shortest);
    EXPECT_NE(session->FindTimer(id), nullptr);
    session->RemoveTimer(id);
    EXPECT_TRUE(platform.log.Has("timer.Stop " + Args({id})));
    EXPECT_EQ(session->FindTimer(id), nullptr);
    session->RemoveTimer(id);      // unknown identifier: nothing
    EXPECT_EQ(session->GetTimerCount(), 0);
}

TEST_F(KtkSessionTest, TimerIdentifiersWrapAfter0xFFFFAndSkipThoseInUse)
{
    // Run the counter up to 0xFFFE: the next timer gets 0xFFFF, then 1 when free.
    int id = 0;
    // Each call moves the counter on even though no timer is made, so the loop reaches a known
    // position whatever earlier tests left behind.
    do {
        id = KtkNextTimerId();
    } while (id != 0xFFFE);
    EXPECT_EQ(session->AddTimer(0, 1000), 0xFFFF);
    // After 0xFFFF the count restarts at 1, because 0 is the answer for "no timer".
    const int one = session->AddTimer(0, 1000);
    EXPECT_EQ(one, 1);
    // A second lap brings the counter back to the same place, now with two identifiers held by
    // live timers.
    do {
        id = KtkNextTimerId();
    } while (id != 0xFFFE);
    EXPECT_EQ(KtkNextTimerId(), 2);      // 0xFFFF and 1 are in use
}

TEST_F(KtkSessionTest, TimerIdentifiersRunOutWithAnErrorInsteadOfLoopingForever)
{
    // Fills all identifiers from 1 to 0xFFFF. The assertion ends the test at the first refusal
    // instead of reporting thousands of them.
    for (int i = 0; i < 0xFFFF; ++i)
        ASSERT_NE(session->AddTimer(0, 0), 0) << i;
    EXPECT_EQ(KtkNextTimerId(), 0);
    EXPECT_EQ(session->AddTimer(0, 0), 0);
    EXPECT_EQ(session->GetTimerCount(), 0xFFFF);
}

// Regression: a fired timer used to stay in the chain, and a refused one never fired yet stayed.
TEST_F(KtkSessionTest, AFiredTimerLeavesTheSessionAndARefusedOneIsNotKept)
{
    int fired = 0;
    const int id = session->AddTimer(0, 1000);
    KtkTimer* timer = session->FindTimer(id);
    // The callback captures nothing, so its target travels through the data pointer. The event's
    // value carries the timer's identifier.
    timer->SetCallback([](void* data, KtkEvent* e) { *static_cast<int*>(data) = e->value; }, &fired);
    // Firing takes the timer out of the session, so the pointer is not used after this call.
    timer->Fire();
    EXPECT_EQ(fired, id);
    EXPECT_EQ(session->GetTimerCount(), 0);

    platform.refuseTimers = true;
    EXPECT_EQ(session->AddTimer(0, 1000), 0);
    EXPECT_EQ(session->GetTimerCount(), 0);
}

// The UI layer removes its timer by identifier from inside the timer's own callback.
TEST_F(KtkSessionTest, ATimerRemovedByItsOwnHandlerIsDeletedOnce)
{
    // The handler gets a single data pointer, so the session and the identifier it needs are
    // bundled here.
    struct Owner {
        KtkSession* session;
        int id;
    } owner{session.get(), session->AddTimer(0, 10)};
    session->FindTimer(owner.id)->SetCallback(
        [](void* data, KtkEvent*) {
            auto* o = static_cast<Owner*>(data);
            o->session->RemoveTimer(o->id);
        },
        &owner);
    // RemoveTimer runs while Fire is still on the stack. The removal that normally follows firing
    // must then find nothing left to delete.
    session->FindTimer(owner.id)->Fire();
    EXPECT_EQ(session->GetTimerCount(), 0);
}

TEST_F(KtkSessionTest, DefaultColoursByName)
{
    // Each name has a colour of its own.
    std::set<KtkColor*> distinct;
    // The set merges equal pointers, so two names sharing one colour object would leave fewer than
    // seven entries.
    for (const char* name : {"DefaultForeground", "DefaultBackground", "DefaultTopShadow", "DefaultBottomShadow",
                             "DefaultFocus", "DefaultMark", "DefaultWindow"})
        distinct.insert(session->GetDefaultColor(name));
    EXPECT_EQ(distinct.size(), 7u);
    EXPECT_EQ(session->GetDefaultColor("Nonsense"), session->GetDefaultColor("DefaultForeground"));
    EXPECT_EQ(session->GetDefaultColor(nullptr), session->GetDefaultColor("DefaultForeground"));
    int r, g, b;
    session->GetDefaultColor("DefaultBackground")->GetRGB(r, g, b);
    // An 8-bit component is scaled by 257 so that 255 becomes 65535; 20 becomes 5140.
    EXPECT_EQ(r, 20 * 257);        // the platform's button face colour
    // The repeated and unknown names asked for above took no further palette entries.
    EXPECT_EQ(platform.paletteEntries, 7);
}

TEST_F(KtkSessionTest, TopLevelChainAndQuit)
{
    auto* app = KtkCreateAppWindow("main", nullptr, nullptr, 1);
    auto* dialog = KtkCreateDialog("d", nullptr, nullptr, 0);
    session->AddTopLevel(app);
    session->AddTopLevel(dialog);
    EXPECT_EQ(session->GetFirstTopLevel(), app);
    FixedWidget stranger(1, 1);
    EXPECT_EQ(session->RemoveTopLevel(&stranger), 0);
    EXPECT_EQ(session->RemoveTopLevel(nullptr), 0);
    // Clearing the log lets the exact comparison below see nothing but Quit's own calls, in their
    // order: hide first, then post the quit.
    platform.log.Clear();
    session->Quit();     // hides the application window only
    EXPECT_EQ(platform.log.calls, (std::vector<std::string>{"window.Hide", "session.PostQuit"}));
    // Removing the head of the chain moves the dialog to the front and leaves it registered.
    EXPECT_EQ(session->RemoveTopLevel(app), 1);
    EXPECT_EQ(session->GetFirstTopLevel(), dialog);
    EXPECT_EQ(session->IsTopLevel(dialog), 1);
}

TEST_F(KtkSessionTest, IdleInputAndSessionEventsGoToTheHooks)
{
    struct Seen {
        int kind = 0;
        KtkInputRecord record{0, 0};
    } seen;
    session->AddHook(
        [](void* data, KtkEvent* e) {
            auto* s = static_cast<Seen*>(data);
            s->kind = e->kind;
            // The item is an input record just for this kind of event, so the cast depends on the
            // test. The record is copied for the checks that follow the dispatch.
            if (e->kind == KtkEv::Input)
                s->record = *static_cast<KtkInputRecord*>(e->item);
            // What a hook writes to the result is what the dispatch returns. Input events leave it
            // alone, and DispatchInput then returns 1.
            if (e->kind == KtkEv::Idle)
                e->result = 0;
            if (e->kind == KtkEv::SessionStart)
                e->result = 0;
        },
        &seen);
    EXPECT_EQ(session->DispatchIdle(), 0);
    EXPECT_EQ(seen.kind, KtkEv::Idle);
    EXPECT_EQ(session->DispatchInput(7, 1), 1);
    EXPECT_EQ(seen.record.source, 7);
    EXPECT_EQ(seen.record.condition, 1);
    EXPECT_EQ(session->DispatchSessionStart(), 0);
    session->DispatchSessionEnd();
    EXPECT_EQ(seen.kind, KtkEv::SessionEnd);
}

TEST(KtkMessageStreamTest, FullBuffersAndFlushesArriveAsPieces)
{
    FakePlatform platform;
    platform.outputWindow = true;
    KtkOpenWindowStream();
    KtkMessageStream << "Hello" << std::endl;
    ASSERT_EQ(platform.output, std::vector<std::string>{"Hello\n"});
    platform.output.clear();
    // 600 characters overfill the 512-character buffer once. The other 88 wait for the flush.
    KtkMessageStream << std::string(600, 'x');
    ASSERT_EQ(platform.output.size(), 1u);
    EXPECT_EQ(platform.output[0].size(), 512u);
    KtkMessageStream.flush();
    ASSERT_EQ(platform.output.size(), 2u);
    EXPECT_EQ(platform.output[1].size(), 88u);
    // The buffer is for output; reading from it gives end of file.
    EXPECT_EQ(KtkMessageStream.rdbuf()->sgetc(), std::char_traits<char>::eof());

    // Without an output window, or outside the open period, text is dropped and the stream stays good.
    platform.output.clear();
    platform.outputWindow = false;
    KtkMessageStream << "lost" << std::endl;
    KtkCloseWindowStream();
    platform.outputWindow = true;
    KtkMessageStream << "also lost" << std::endl;
    EXPECT_TRUE(platform.output.empty());
    EXPECT_TRUE(KtkMessageStream.good());
}

}  // namespace
