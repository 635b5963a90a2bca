// Canvas events: each toolkit event of a canvas widget becomes the handler call, event type, button, key
// and detail the conversion table gives; handled flags go back to the toolkit; expose boxes are mapped,
// resize boxes are not.
#include "foundation/k_config.h"
#include "toolkit/ktk_event.h"
#include "ui/kui_canvas_event.h"
#include "ui/tests/kui_canvas_fixture.h"

#include <gtest/gtest.h>

namespace {

// A canvas whose own coordinates are the window's doubled, and which records its resizes.
class DoublingCanvas : public KuiGraphics {
public:
    using KuiGraphics::KuiGraphics;
    // Doubling makes the mapping visible: a box that passes through here once has twice its
    // values, and an unmapped one is unchanged.
    void MapFromWindow(KuiPoint* point) override
    {
        point->x *= 2;
        point->y *= 2;
    }
    void OnResize(const KuiBox* area) override { resized = RecordingHandler::box(*area); }
    std::string resized;
};

}  // namespace

TEST_F(CanvasTest, KeyPressesNameTheirKey)
{
    MakeCanvas();
    Realize();
    struct Case {
        KtkKey key;
        int modifiers, repeats;
        const char* expected;
    };
    // Delete arrives as a special key but is passed on as character 127 with no special key, while
    // special key 5 stays special. The repeat count becomes the detail.
    const Case cases[] = {
        {KtkKey::MakeSpecial(KtkKeyDelete), 0, 0, "type=5 button=4 state=0 char=127 special=0/0 detail=0 at=0,0"},
        {KtkKey::MakeSpecial(5), KtkModShift, 0, "type=5 button=4 state=4 char=0 special=1/5 detail=0 at=0,0"},
        {KtkKey('a'), KtkModControl, 3, "type=5 button=4 state=1 char=97 special=0/0 detail=3 at=0,0"},
    };
    for (const Case& c : cases) {
        KtkEvent event(KtkEv::KeyPress);
        event.key = c.key;
        event.modifiers = c.modifiers;
        event.value = c.repeats;
        Send(event);
        EXPECT_EQ(handler->calls.back(), "Key");
        EXPECT_EQ(handler->last, c.expected);
    }
}

TEST_F(CanvasTest, PointerEventsTakeTheirTypeAndButton)
{
    MakeCanvas();
    Realize();
    struct Case {
        int kind, button;
        const char* call;
        const char* expected;
    };
    // Button 4 stands where an event has no button. Leave shows that this does not depend on the
    // toolkit's field, which holds 7 there. Enter and leave share type 1 with motion, so only the
    // call tells them apart.
    const Case cases[] = {
        {KtkEv::ButtonPress, 1, "ButtonDown", "type=2 button=1"},   {KtkEv::ButtonRelease, 3, "ButtonUp", "type=3 button=3"},
        {KtkEv::DoubleClick, 2, "DoubleClick", "type=4 button=2"},  {KtkEv::Motion, 0, "Motion", "type=1 button=4"},
        {KtkEv::Drag, 1, "ButtonMotion", "type=1 button=1"},       {KtkEv::Enter, 0, "Enter", "type=1 button=4"},
        {KtkEv::Leave, 7, "Leave", "type=1 button=4"},             {KtkEv::MenuLoopEnter, 0, "MenuEvent", "type=0 button=4"},
    };
    for (const Case& c : cases) {
        KtkEvent event(c.kind);
        event.button = c.button;
        event.position = {7, 9};
        // Alt is set for all cases and must come out as state 2, just as every case must keep the
        // position 7,9.
        event.modifiers = KtkModAlt;
        Send(event);
        EXPECT_EQ(handler->calls.back(), c.call);
        EXPECT_EQ(handler->last, std::string(c.expected) + " state=2 char=0 special=0/0 detail=0 at=7,9");
    }
    KtkEvent signal(KtkEv::MenuLoopExit);
    Send(signal);
    EXPECT_EQ(handler->calls.back(), "MenuSignal");
}

TEST_F(CanvasTest, ButtonAndWheelEventsGiveTheirHandledFlagBack)
{
    MakeCanvas();
    Realize();
    // The flag starts out as handled, so the 0 below proves that the conversion writes the
    // handler's answer back.
    KtkEvent release(KtkEv::ButtonRelease);   // the toolkit makes it handled; nobody consumed it
    release.button = 3;
    Send(release);
    EXPECT_EQ(release.result, 0);
    handler->consume = true;
    KtkEvent press(KtkEv::ButtonPress);
    press.button = 1;
    // Starts from 0, so that the 1 can only come from the handler that consumes the press.
    press.result = 0;
    Send(press);
    EXPECT_EQ(press.result, 1);

    for (int value : {1, 0, -1}) {
        KtkEvent wheel(KtkEv::Wheel);
        wheel.value = value;
        wheel.button = 2;
        // The 5 is a value that the conversion would not leave by chance. It must become 0,
        // although the handler is still set to consume. A wheel value of 0 counts as down.
        wheel.result = 5;
        Send(wheel);
        EXPECT_EQ(handler->calls.back(), value > 0 ? "Wheel up=1" : "Wheel up=0");
        EXPECT_EQ(wheel.result, 0);
    }
    // The switch is static and shared by all canvases, so it is put back to 1 after each part, or
    // later tests would get no wheel events.
    KuiGraphics::SetWheelEnabled(0);
    const std::size_t before = handler->calls.size();
    KtkEvent ignored(KtkEv::Wheel);
    ignored.result = 0;
    Send(ignored);
    EXPECT_EQ(handler->calls.size(), before);
    EXPECT_EQ(ignored.result, 0);
    KuiGraphics::SetWheelEnabled(1);

    // K_WHEEL=disable, in any case, switches wheel events off for every canvas at the next realisation.
    env.Set("K_WHEEL", "disable");
    // Configuration values are cached, so the cache is dropped to make the new setting visible.
    // The switch still reads 1 afterwards, because the variable is looked at when a canvas is
    // realised.
    KResetConfigVarCache();
    EXPECT_EQ(KuiGraphics::WheelEnabled(), 1);
    Realize();
    EXPECT_EQ(KuiGraphics::WheelEnabled(), 0);
    KuiGraphics::SetWheelEnabled(1);
}

TEST_F(CanvasTest, ScrollActionsSwapTheAxis)
{
    MakeCanvas();
    Realize();
    struct Case {
        int kind, toolkitHorizontal;
        const char* expected;
    };
    // The toolkit's flag 0 becomes axis 1, and 1 becomes axis 0. The code depends on the kind of
    // event alone.
    const Case cases[] = {{KtkEv::ScrollForward, 0, "Scroll axis=1 code=0"},
                          {KtkEv::ScrollTrack, 1, "Scroll axis=0 code=5"},
                          {KtkEv::ScrollPageBack, 1, "Scroll axis=0 code=3"},
                          {KtkEv::ScrollTo, 0, "Scroll axis=1 code=4"}};
    for (const Case& c : cases) {
        KtkEvent event(c.kind);
        event.horizontal = c.toolkitHorizontal;
        Send(event);
        EXPECT_EQ(handler->calls.back(), c.expected);
    }
}

TEST_F(CanvasTest, ExposeBoxesAreMappedAndResizeBoxesAreNot)
{
    auto* doubling = new DoublingCanvas(handler, 300, 200, 0, 0);
    // The fixture's pointer is set by hand because this test needs its own canvas class, and
    // AddRef counts that pointer as a holder.
    canvas = doubling;
    canvas->AddRef();
    Realize();
    KtkEvent expose(KtkEv::Expose);
    expose.area = KgeoBox(1, 2, 3, 4);
    expose.targetBox = KgeoBox(0, 0, 30, 20);
    Send(expose);
    // The target box comes first in the record, then the area. Both are doubled: (0,0)-(30,20)
    // gives (0,0)-(60,40), and (1,2)-(3,4) gives (2,4)-(6,8).
    EXPECT_EQ(handler->calls.back(), "Expose (0,0)-(60,40) (2,4)-(6,8)");

    KtkEvent resize(KtkEv::Resize);
    resize.targetBox = KgeoBox(0, 0, 30, 20);
    Send(resize);
    EXPECT_EQ(doubling->resized, "(0,0)-(30,20)");

    KtkEvent same(KtkEv::Expose);
    // With equal boxes each must still be mapped exactly once, so 5 becomes 10 and not 20.
    same.area = same.targetBox = KgeoBox(0, 0, 5, 5);
    Send(same);
    EXPECT_EQ(handler->calls.back(), "Expose (0,0)-(10,10) (0,0)-(10,10)");
}

TEST_F(CanvasTest, FocusEventsRunTheFocusActions)
{
    MakeCanvas();
    Realize();
    // The canvas is the current target while its focus action runs, so an action can tell which
    // canvas it was run for.
    auto* in = new FunctionAction([&] { EXPECT_EQ(KuiCurrentActionTarget(), canvas); });
    auto* out = new FunctionAction;
    canvas->SetFocusInAction(in);
    canvas->SetFocusOutAction(out);
    KtkEvent gained(KtkEv::FocusIn), lost(KtkEv::FocusOut), other(KtkEv::Timer);
    Send(gained);
    Send(lost);
    Send(other);
    EXPECT_EQ(in->runs, 1);
    EXPECT_EQ(out->runs, 1);
    // Focus events go to the actions alone and the timer event goes nowhere, so the handler has
    // recorded no call.
    EXPECT_TRUE(handler->calls.empty());
}
