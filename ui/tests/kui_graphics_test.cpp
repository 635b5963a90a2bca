// The UI canvas: its scroll model (what is accepted, what is refused, what reaches the toolkit canvas),
// settings replayed at realisation, stroke pattern files, the popup menu, cursors, and the window device
// drawing through the canvas into the window's surface.
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_xwindow.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_menu.h"
#include "ui/kui_cursor.h"
#include "ui/kui_menu.h"
#include "ui/tests/kui_canvas_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A pattern file of one pattern with code `code`: a horizontal stroke, as its raw mesh (row 1, cells 1..23).
std::string horizontalPattern(int code)
{
    // The code is an int, so a caller's 'a' goes into the file as the number 97 and not as a
    // letter.
    std::ostringstream out;
    out << code << " 1 1 23 1\n";
    // The mesh is 25 by 25 cells; row 1 holds 23 ones between a zero at each end, and the other
    // rows hold zeros only.
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 25; ++x)
            out << (y == 1 && x >= 1 && x <= 23 ? 1 : 0) << ' ';
        out << '\n';
    }
    return out.str();
}

}  // namespace

TEST_F(CanvasTest, ScrollSettingsAreAcceptedOrRefusedByTheirBounds)
{
    MakeCanvas();
    // Both axes start from the same defaults. The range -100..100 gives the span of 200 that
    // bounds the page step and the thumb below.
    for (int axis : {0, 1}) {
        int minimum = 0, maximum = 0;
        canvas->GetScrollRange(axis, &minimum, &maximum);
        EXPECT_EQ(minimum, -100);
        EXPECT_EQ(maximum, 100);
        EXPECT_EQ(canvas->GetScrollLineStep(axis), 1);
        EXPECT_EQ(canvas->GetScrollPageStep(axis), 10);
        EXPECT_EQ(canvas->GetScrollThumb(axis), 1);
        EXPECT_EQ(canvas->GetScrollPosition(axis), 0);
    }
    // One row pairs a setter with the getter that reads it back, through member pointers. The
    // field after is what the getter must give once the call is over, so for a refused value it is
    // the setting from before.
    struct Case {
        const char* what;
        int (KuiGraphics::*set)(int, int);
        int axis, value, answer;
        int (KuiGraphics::*get)(int) const;
        int after;
    };
    // The rows run in order on one canvas and build on each other: 101 is refused and leaves the
    // 100 set by the row above. The line step is bounded by the maximum, 100, while page step and
    // thumb may reach the span, 100 - (-100) = 200. For axis 5 the setter answers 1 although the
    // getter gives 0, so an answer of 1 alone does not show that a value was stored.
    const Case cases[] = {
        {"line step at the maximum", &KuiGraphics::SetScrollLineStep, 0, 100, 1, &KuiGraphics::GetScrollLineStep, 100},
        {"line step past it", &KuiGraphics::SetScrollLineStep, 0, 101, 0, &KuiGraphics::GetScrollLineStep, 100},
        {"line step 0", &KuiGraphics::SetScrollLineStep, 1, 0, 0, &KuiGraphics::GetScrollLineStep, 1},
        {"page step at the span", &KuiGraphics::SetScrollPageStep, 0, 200, 1, &KuiGraphics::GetScrollPageStep, 200},
        {"page step past it", &KuiGraphics::SetScrollPageStep, 0, 201, 0, &KuiGraphics::GetScrollPageStep, 200},
        {"thumb at the span", &KuiGraphics::SetScrollThumb, 1, 200, 1, &KuiGraphics::GetScrollThumb, 200},
        {"thumb 0", &KuiGraphics::SetScrollThumb, 1, 0, 0, &KuiGraphics::GetScrollThumb, 200},
        {"another axis", &KuiGraphics::SetScrollLineStep, 5, 3, 1, &KuiGraphics::GetScrollLineStep, 0},
    };
    for (const Case& c : cases) {
        // The parentheses around the member access are needed, because a call binds more tightly
        // than ->*.
        EXPECT_EQ((canvas->*c.set)(c.axis, c.value), c.answer) << c.what;
        EXPECT_EQ((canvas->*c.get)(c.axis), c.after) << c.what;
    }
    EXPECT_EQ(canvas->SetScrollPosition(1, 101), 0);
    EXPECT_EQ(canvas->SetScrollPosition(1, 50), 1);
    // A range whose two ends are equal is refused, on axis 1 and on axis 7 alike.
    EXPECT_EQ(canvas->SetScrollRange(1, 5, 5), 0);
    EXPECT_EQ(canvas->SetScrollRange(7, 5, 5), 0);
    // A new range pulls the position inside it instead of being refused: 50 comes down to the new
    // maximum 10, and on axis 0 below -50 comes up to the new minimum 0.
    EXPECT_EQ(canvas->SetScrollRange(1, 0, 10), 1);
    EXPECT_EQ(canvas->GetScrollPosition(1), 10);
    canvas->SetScrollPosition(0, -50);
    canvas->SetScrollRange(0, 0, 10);
    EXPECT_EQ(canvas->GetScrollPosition(0), 0);
}

TEST_F(CanvasTest, ScrollStepsClampAndReachTheToolkitAxis)
{
    MakeCanvas();
    // The widget has to exist here, since the checks below read each setting back from the toolkit
    // side.
    KtkGraphics* widget = Realize();
    canvas->SetScrollPosition(1, 95);
    // The page step is 10, so 95 would go to 105 and stops at the maximum, 100. The line step back
    // of 1 then gives 99.
    canvas->ScrollPageForward(1);
    EXPECT_EQ(widget->GetScrollPosition(0), 100);   // the canvas's vertical axis is the toolkit's 0
    canvas->ScrollLineBack(1);
    EXPECT_EQ(widget->GetScrollPosition(0), 99);
    EXPECT_EQ(canvas->GetScrollPosition(1), 0);     // read back from the window's bar (the recording one's is 0)
    // The axes are crossed the other way too: axis 0 of the canvas is axis 1 of the toolkit, which
    // is why the index changes between setter and getter from here on.
    canvas->SetScrollLineStep(0, 7);
    EXPECT_EQ(widget->GetLineStep(1), 7);
    canvas->SetScrollRange(0, -20, 20);
    int minimum = 0, maximum = 0;
    widget->GetScrollRange(1, minimum, maximum);
    EXPECT_EQ(minimum, -20);
    canvas->SetScrollThumb(0, 4);
    EXPECT_EQ(widget->GetPageSize(1), 4);
    // The hidden bar is asked for on both sides, as toolkit axis 0 and as canvas axis 1, so a
    // missing swap in either direction would show.
    canvas->HideScrollBar(1);
    EXPECT_EQ(widget->IsScrollBarShown(0), 0);
    EXPECT_EQ(canvas->IsScrollBarShown(1), 0);
    canvas->ShowScrollBar(0);
    EXPECT_EQ(widget->IsScrollBarShown(1), 1);
}

TEST_F(CanvasTest, SettingsMadeBeforeRealisationReachTheWidget)
{
    MakeCanvas(120, 80);
    const std::string a = WriteFile("a.pat", horizontalPattern('a'));
    const std::string b = WriteFile("b.pat", horizontalPattern('b'));
    const std::string c = WriteFile("c.pat", horizontalPattern('c'));
    // The missing file comes last, so a count of 3 means that it was not added and that the three
    // before it were kept.
    for (const std::string& path : {a, b, c, env.Directory() + "/missing.pat"})
        canvas->AddPatternFile(path.c_str());
    ASSERT_EQ(canvas->PatternFiles().size(), 3u);
    // The newest file stands at index 0, giving the order c, b, a. The stroke checks below depend
    // on this order.
    EXPECT_EQ(std::string(canvas->PatternFiles()[0].Text()), c);
    EXPECT_EQ(std::string(canvas->PatternFiles()[2].Text()), a);
    // There is no widget yet, so these settings have to be kept by the canvas and handed over by
    // Realize.
    canvas->SetStrokePen(KuiColor("white"), 2);
    canvas->SetKeyRepeat(1, 5);
    canvas->SetEnabled(0);

    KtkGraphics* widget = Realize();
    EXPECT_EQ(widget->GetKeyCoalescing(), 1);
    EXPECT_EQ(widget->GetKeyCoalesceLimit(), 5);
    EXPECT_EQ(widget->IsEnabledFlag(), 0);
    EXPECT_EQ(widget->GetCanvasSize().x, 120);

    // A right-button stroke: the recogniser of the file added last answers.
    auto stroke = [&] {
        // The points lie on one level line, y = 50, to match the horizontal stroke in the pattern
        // files.
        const KgeoPoint points[] = {{10, 50}, {60, 50}, {110, 50}};
        for (int i = 0; i < 3; ++i) {
            // The first point is sent as a press and the other two as drags. The release after the
            // loop ends the stroke, and only then is the code read.
            KtkEvent event(i == 0 ? KtkEv::ButtonPress : KtkEv::Drag);
            event.button = 3;
            event.position = points[i];
            Send(event);
        }
        KtkEvent release(KtkEv::ButtonRelease);
        release.button = 3;
        Send(release);
        return canvas->GetStrokeCode();
    };
    EXPECT_EQ(stroke(), 'c');
    EXPECT_TRUE(platform.log.Has("graphics.DrawXorPolyline 2 50331647 2"));   // the white pen, width 2
    KgeoBox box;
    // The drag box runs from the first point's x, 10, to the last one's, 110.
    canvas->GetDragBox(box);
    EXPECT_EQ(box.x1, 10);
    EXPECT_EQ(box.x2, 110);
    // Index 0 is dropped, which is c, so the same stroke is now answered by b. With no files left
    // the code is 0.
    canvas->RemoveFirstPatternFile();
    EXPECT_EQ(stroke(), 'b');
    canvas->ClearPatternFiles();
    EXPECT_EQ(stroke(), 0);
    // Turning the repeat off discards the limit passed with it: 9 is not stored, and the limit
    // reads -1.
    canvas->SetKeyRepeat(0, 9);
    EXPECT_EQ(canvas->KeyRepeatLimit(), -1);
    EXPECT_EQ(widget->GetKeyCoalescing(), 0);
}

TEST_F(CanvasTest, KeyTextPopupButtonAndSmallSettings)
{
    MakeCanvas();
    struct Case {
        const char* text;
        const char* stored;
    };
    // The letter after Shift+ is stored as a capital; a bare letter and a shifted digit stay as
    // given. The text is read through the class and not through this canvas.
    for (const Case& c : {Case{"Shift+a", "Shift+A"}, Case{"a", "a"}, Case{"Shift+1", "Shift+1"}}) {
        canvas->SetKeyText(c.text);
        EXPECT_STREQ(KuiGraphics::KeyText(), c.stored);
    }
    Realize();
    // The two layers can differ: the canvas class keeps 5, while the toolkit is given 0. Button 2
    // passes through unchanged.
    canvas->SetPopupButton(5);
    EXPECT_EQ(KuiGraphics::PopupButton(), 5);
    EXPECT_EQ(KtkGraphics::GetPopupButton(), 0);
    canvas->SetPopupButton(2);
    EXPECT_EQ(KtkGraphics::GetPopupButton(), 2);
    // The popup button belongs to the class, not to this canvas, so without this line the 2 would
    // still be set when the test body ends.
    canvas->SetPopupButton(3);
    EXPECT_EQ(canvas->SetInverseFlag(0), 1);
    EXPECT_EQ(canvas->SetInverseFlag(4), 0);
    canvas->SetText("note");
    EXPECT_STREQ(canvas->GetText(), "note");
    canvas->RecordPosition(3, 4);
    EXPECT_EQ(KuiGraphics::RecordedPosition().y, 4);
    EXPECT_EQ(canvas->GetGraphics(), canvas);
    // No window device has been attached, so both getters give null, while GetGraphics gives the
    // canvas itself.
    EXPECT_EQ(canvas->GetDevice(), nullptr);
    EXPECT_EQ(canvas->GetWindowDevice(), nullptr);
}

TEST_F(CanvasTest, ThePopupMenuIsRealisedAsAToolkitPopupOfTheWidget)
{
    MakeCanvas();
    auto* menu = new KuiMenu;
    menu->AppendLabel("Zoom");
    canvas->SetPopupMenu(menu);
    canvas->SetPopupMenu(menu);   // the same menu again changes nothing
    // The single reference is the canvas's own; a second one taken by the repeated call would show
    // here as 2.
    EXPECT_EQ(menu->RefCount(), 1);
    EXPECT_EQ(menu->IsPopup(), 1);
    // The menu was set before the widget existed, so it is realisation that must build the toolkit
    // popup with its items.
    KtkGraphics* widget = Realize();
    KtkPopupMenu* popup = widget->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetItemCount(), 1);
    EXPECT_STREQ(popup->GetItemLabel(0), "Zoom");

    // This reference keeps the menu alive when the canvas drops its own. Without it the checks on
    // menu after the detach would read a deleted object.
    menu->AddRef();
    canvas->SetPopupMenu(nullptr);   // detaches and deletes the toolkit menu
    EXPECT_EQ(widget->GetPopupMenu(), nullptr);
    EXPECT_EQ(menu->IsPopup(), 0);
    EXPECT_EQ(menu->RefCount(), 1);
    menu->Release();
}

TEST_F(CanvasTest, CursorsStackAndACursorOnAnotherCanvasIsCopied)
{
    MakeCanvas();
    KtkGraphics* widget = Realize();
    EXPECT_EQ(canvas->CursorCount(), 1);   // the standard arrow the canvas starts with
    auto* wait = new KuiCursorStandard(3);
    canvas->PushCursor(wait);
    EXPECT_EQ(canvas->TopCursor(), wait);
    // Pushing on a realised canvas also puts the cursor's toolkit object on top of the widget's
    // stack.
    EXPECT_EQ(widget->GetTopObject(), wait->GetToolkitCursor());

    auto* other = new KuiGraphics(handler, 10, 10, 0, 0);
    other->AddRef();
    other->PushCursor(wait);   // its toolkit cursor is on this canvas's stack: a copy goes on the other
    // This must hold before the cast below means anything: the copy is a separate object that
    // keeps the type and the kind, 3.
    ASSERT_NE(other->TopCursor(), wait);
    EXPECT_STREQ(other->TopCursor()->TypeName(), "kui-cursor-standard");
    EXPECT_EQ(static_cast<KuiCursorStandard*>(other->TopCursor())->Kind(), 3);
    other->Release();

    // The first pop removes wait and leaves the arrow, the second empties the stack, and the third
    // finds it empty.
    canvas->PopCursor();
    EXPECT_EQ(canvas->CursorCount(), 1);
    canvas->PopCursor();
    canvas->PopCursor();   // an empty stack still pops the widget's stack (its bottom cursor stays)
    EXPECT_EQ(canvas->CursorCount(), 0);
    EXPECT_NE(widget->GetTopObject(), nullptr);
}

namespace {

// A canvas window whose device-context handle draws into a surface.
class SurfacePeer : public FakeGraphicsPeer {
public:
    SurfacePeer(FakeLog& log, int width, int height)
        : FakeGraphicsPeer(log, "graphics"), surface(GdiSurface::Create(width, height, 32)), dc(surface.get())
    {
    }
    GdiDC* GetDC() override { return &dc; }
    void ReleaseDC() override { ++releases; }
    // The surface is declared before dc because members are built in this order and dc is given
    // the surface's pointer.
    std::unique_ptr<GdiSurface> surface;
    GdiDC dc;
    int releases = 0;
};

class SurfacePlatform : public FakePlatform {
public:
    // The returned peer is also kept in a plain pointer, through which the test reads the pixels
    // and the release count.
    KtkGraphicsPeer* MakeGraphicsPeer(KtkGraphics*) override { return peer = new SurfacePeer(log, 40, 20); }
    SurfacePeer* peer = nullptr;
};

}  // namespace

TEST_F(CanvasTest, TheWindowDeviceDrawsThroughTheCanvas)
{
    // The platform has to be in place before Realize, as its MakeGraphicsPeer supplies the peer
    // with the surface.
    SurfacePlatform surfaces;
    MakeCanvas(40, 20);
    Realize();
    ASSERT_NE(surfaces.peer, nullptr);
    KgrXWindow* device = canvas->AttachWindowDevice();
    EXPECT_EQ(canvas->GetWindowDevice(), device);
    EXPECT_EQ(canvas->GetDevice(), static_cast<KgrDevice*>(device));

    KgrContext context;
    // Colour components run to 65535, so entry 3 with full red reads back as 255, 0, 0 from the
    // surface.
    KgrXWinColor colours("test", 4, 0);
    colours.SetColorRGB(0, 0, 0, 0);
    colours.SetColorRGB(1, 65535, 65535, 65535);
    colours.SetColorRGB(3, 65535, 0, 0);
    context.SetColorTable(&colours);
    context.AddDevice(device);
    KtkEvent resize(KtkEv::Resize);   // the window got its size: the device takes it
    resize.targetBox = KgeoBox(0, 0, 40, 20);
    Send(resize);
    // The world box equals the window's size, so one world unit is one pixel.
    device->SetWorldBox(KgeoBox(0, 0, 40, 20));
    device->SetColor(3);
    device->SetFillPattern(1);
    device->FillRectangle({4, 4, 10, 10});
    EXPECT_EQ(surfaces.peer->surface->Pixel(5, 5), GdiRgb(255, 0, 0));
    // This pixel lies outside the filled rectangle and shows that the fill did not spread.
    EXPECT_EQ(surfaces.peer->surface->Pixel(20, 15), kGdiBlack);
    EXPECT_GT(surfaces.peer->releases, 0);   // each drawing ends by releasing the window's context

    // Window pixels map into the device's world: world (x, y) lies on pixel (x, 20 - y).
    KuiPoint p{8, 5};
    // The point is rewritten in place: y becomes 20 - 5 = 15, and x stays 8.
    canvas->MapFromWindow(&p);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 15);
    // The device leaves the context and the canvas is released while context, colours and surfaces
    // still exist. These locals are gone by the time the fixture's TearDown runs.
    context.RemoveDevice(device);
    ReleaseCanvas();
}
