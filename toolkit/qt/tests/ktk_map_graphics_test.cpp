// The canvas peer: what the window device draws shows in the widget, the paint box, the XOR trace, the
// scroll table, buttons and the pointer, and the coalescing of queued keys and wheel notches.
#include "toolkit/qt/tests/ktk_map_test_support.h"
#include "toolkit/qt/tests/ktk_map_golden.h"

#include "platform/gdi/gdi_dc.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_app_window.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_graphics.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>

namespace {

class KtkMapGraphicsTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        KtkMapTest::SetUp();
        KgeoPoint size{240, 140};
        window = KtkCreateAppWindow("canvas", nullptr, &size, 1);
        canvas = KtkCreateGraphics(120, 80, 0, 0);
        window->SetContent(canvas);
        KtkGetSession()->AddHook(
            [](void* data, KtkEvent* e) {
                auto* self = static_cast<KtkMapGraphicsTest*>(data);
                if (e->target != self->canvas)
                    return;
                self->events.push_back({e->kind, e->value, e->area, e->targetBox, e->key});
                if (self->onEvent)
                    self->onEvent(e);
            },
            this);
        window->Show();
        Settle();
        peer = dynamic_cast<KtkMapGraphics*>(canvas->GetPeer());
        events.clear();
    }
    void TearDown() override
    {
        delete window;
        KtkMapTest::TearDown();
    }
    struct Seen {
        int kind;
        int value;
        KgeoBox area;
        KgeoBox targetBox;
        KtkKey key;
    };
    std::vector<int> Values(int kind) const
    {
        std::vector<int> values;
        for (const Seen& s : events)
            if (s.kind == kind)
                values.push_back(s.value);
        return values;
    }
    void PostKeys(std::initializer_list<int> keys)
    {
        for (int key : keys)
            QCoreApplication::postEvent(peer->GetWindow(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), true));
    }

    KtkAppWindow* window = nullptr;
    KtkGraphics* canvas = nullptr;
    KtkMapGraphics* peer = nullptr;
    std::vector<Seen> events;
    std::function<void(KtkEvent*)> onEvent;
};

TEST_F(KtkMapGraphicsTest, WhatTheWindowDeviceDrawsShowsInTheWidget)
{
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(peer->GetWindow(), nullptr);
    onEvent = [this](KtkEvent* e) {
        if (e->kind != KtkEv::Expose)
            return;
        GdiDC* dc = canvas->GetDC();
        const GdiBrush navy = GdiBrush::Solid(GdiRgb(20, 30, 90));
        const GdiBrush copper = GdiBrush::Solid(GdiRgb(220, 120, 40));
        const GdiPen none = GdiPen::Solid(GdiRgb(20, 30, 90));
        dc->SelectPen(&none);
        dc->SelectBrush(&navy);
        dc->Rectangle(0, 0, 120, 80);
        dc->SelectBrush(&copper);
        const GdiPen edge = GdiPen::Solid(GdiRgb(250, 220, 120));
        dc->SelectPen(&edge);
        dc->Rectangle(20, 15, 70, 45);
        dc->EllipseFill(60, 30, 100, 70);
    };
    const QImage picture = peer->GetWindow()->grab().toImage();
    EXPECT_TRUE(MatchesGolden(picture, "canvas_expose"));
    ASSERT_FALSE(Values(KtkEv::Expose).empty());

    // On a target that keeps transparency (a translucent window, a grab of a styled widget) the canvas is
    // opaque: the same colours, each with full alpha.
    QImage layered(picture.size(), QImage::Format_ARGB32);
    layered.fill(Qt::transparent);
    peer->GetWindow()->render(&layered);
    int seeThrough = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            seeThrough += qAlpha(layered.pixel(x, y)) != 255 ? 1 : 0;
    EXPECT_EQ(seeThrough, 0);
    EXPECT_EQ(layered.pixel(5, 5), picture.pixel(5, 5));
    EXPECT_EQ(layered.pixel(80, 50), picture.pixel(80, 50));
}

TEST_F(KtkMapGraphicsTest, APaintReportsItsBoxGrownByOnePixel)
{
    peer->Paint(KgeoBox(10, 20, 30, 40));
    ASSERT_FALSE(events.empty());
    const QSize client = peer->GetWindow()->size();     // no scroll bars: the whole widget
    EXPECT_EQ(events.back().kind, KtkEv::Expose);
    EXPECT_EQ(events.back().area, KgeoBox(9, 19, 31, 41));
    EXPECT_EQ(events.back().targetBox, KgeoBox(0, 0, client.width(), client.height()));
    EXPECT_EQ(peer->GetVisibleBox(), KgeoBox(9, 19, 31, 41));
}

TEST_F(KtkMapGraphicsTest, TheTraceDrawnTwiceLeavesNoMark)
{
    GdiSurface* surface = peer->GetSurface();
    ASSERT_NE(surface, nullptr);
    surface->Fill(GdiRgb(10, 20, 30));
    const int xs[] = {5, 60, 60};
    const int ys[] = {5, 5, 50};
    peer->DrawXorPolyline(xs, ys, 3, 0x02FFFFFFu, 1);
    EXPECT_EQ(surface->Pixel(30, 5), GdiRgb(10, 20, 30) ^ 0xFFFFFFu);
    EXPECT_EQ(surface->Pixel(60, 30), GdiRgb(10, 20, 30) ^ 0xFFFFFFu);
    peer->DrawXorPolyline(xs, ys, 3, 0x02FFFFFFu, 1);
    EXPECT_EQ(surface->Pixel(30, 5), GdiRgb(10, 20, 30));
    EXPECT_EQ(surface->Pixel(60, 30), GdiRgb(10, 20, 30));
}

// The window shows a kept copy of the surface, copied again only where drawing may have changed it: what is
// drawn through a context given back, a trace, and pixels reported changed show; pixels written behind
// the canvas's back do not, so an expose that draws nothing copies nothing.
TEST_F(KtkMapGraphicsTest, TheWindowFollowsTheSurfaceWhereDrawingChangedIt)
{
    const QRgb red = qRgb(200, 0, 0);
    const QRgb blue = qRgb(0, 0, 200);
    auto shown = [this](int x, int y) { return peer->GetWindow()->grab().toImage().pixel(x, y); };
    GdiDC* dc = canvas->GetDC();
    ASSERT_NE(dc, nullptr);
    const GdiBrush brush = GdiBrush::Solid(GdiRgb(200, 0, 0));
    const GdiPen pen = GdiPen::Solid(GdiRgb(200, 0, 0));
    dc->SelectBrush(&brush);
    dc->SelectPen(&pen);
    dc->Rectangle(0, 0, 120, 80);
    EXPECT_EQ(shown(100, 70), red);     // a paint while the context is still out
    const GdiBrush blueBrush = GdiBrush::Solid(GdiRgb(0, 0, 200));
    dc->SelectBrush(&blueBrush);
    dc->Rectangle(0, 0, 60, 40);
    EXPECT_EQ(shown(30, 20), blue);     // a later paint, the context still out, shows what it drew since
    const GdiBrush greenBrush = GdiBrush::Solid(GdiRgb(0, 200, 0));
    dc->SelectBrush(&greenBrush);
    dc->Rectangle(0, 0, 30, 20);
    canvas->ReleaseDC();
    EXPECT_EQ(shown(10, 10), qRgb(0, 200, 0));     // and what it drew after the last paint, once it is given back
    EXPECT_EQ(shown(30, 20), blue);
    EXPECT_EQ(shown(100, 70), red);

    peer->GetSurface()->Fill(GdiRgb(0, 0, 200));     // written behind the canvas's back
    EXPECT_EQ(shown(100, 70), red);
    peer->MarkSurfaceChanged(QRect(90, 60, 20, 15));
    EXPECT_EQ(shown(100, 70), blue);
    EXPECT_EQ(shown(80, 50), red);

    // A wide trace reaches half its width beside its points.
    peer->GetSurface()->Fill(GdiRgb(200, 0, 0));
    peer->MarkSurfaceChanged(QRect(0, 0, 120, 80));
    EXPECT_EQ(shown(50, 43), red);
    const int xs[] = {10, 100};
    const int ys[] = {40, 40};
    peer->DrawXorPolyline(xs, ys, 2, 0x00FFFFFFu, 7);
    EXPECT_EQ(shown(50, 40), qRgb(55, 255, 255));
    EXPECT_EQ(shown(50, 43), qRgb(55, 255, 255));
    EXPECT_EQ(shown(50, 37), qRgb(55, 255, 255));
}

TEST_F(KtkMapGraphicsTest, ScrollCodesMoveThePositionAsTheTableSays)
{
    canvas->SetScrollRange(0, 0, 100);
    canvas->SetPageSize(0, 10);
    canvas->SetLineStep(0, 1);
    canvas->SetPageStep(0, 10);
    struct Case {
        int code, track;
        int kind, value;
    };
    const Case cases[] = {
        {KtkMapScrollLineForward, 0, KtkEv::ScrollForward, 1},
        {KtkMapScrollPageForward, 0, KtkEv::ScrollPageForward, 11},
        {KtkMapScrollLineBack, 0, KtkEv::ScrollBack, 10},
        {KtkMapScrollPageBack, 0, KtkEv::ScrollPageBack, 0},
        {KtkMapScrollBottom, 0, KtkEv::ScrollTo, 91},
        {KtkMapScrollTop, 0, KtkEv::ScrollTo, 0},
        {KtkMapScrollThumbTrack, 200, KtkEv::ScrollTrack, 91},     // beyond the last page: the last page
        {KtkMapScrollThumbPosition, 95, KtkEv::ScrollTo, 95},      // reported as the bar left it
    };
    for (const Case& c : cases) {
        events.clear();
        peer->Scroll(0, c.code, c.track);
        ASSERT_EQ(events.size(), 1u) << c.code;
        EXPECT_EQ(events[0].kind, c.kind) << c.code;
        EXPECT_EQ(events[0].value, c.value) << c.code;
    }
}

TEST_F(KtkMapGraphicsTest, ButtonsAndThePointer)
{
    // A middle press with no capture is reported but not held.
    peer->SendButtonPress({5, 5}, 2, 2);
    EXPECT_EQ(peer->GetPressedButtons(), 0);
    peer->SendButtonPress({5, 5}, 1, 1);
    EXPECT_EQ(peer->GetPressedButtons(), 1);
    // A release outside the client area is a release and then a leave.
    events.clear();
    peer->SendEnter({1, 1});
    peer->SendButtonRelease({500, 5}, 1, 1);
    std::vector<int> kinds;
    for (const Seen& s : events)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<int>{KtkEv::Enter, KtkEv::ButtonRelease, KtkEv::Leave}));
    EXPECT_FALSE(peer->IsPointerInside());
    // Motion: the first in a row enters; a held button makes it a drag with that button.
    events.clear();
    peer->SendMotion({3, 4}, 0);
    peer->SendMotion({6, 8}, 0);
    kinds.clear();
    for (const Seen& s : events)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<int>{KtkEv::Enter, KtkEv::Motion, KtkEv::Motion}));
}

TEST_F(KtkMapGraphicsTest, QueuedRepeatsOfAKeyMergeUpToTheLimit)
{
    canvas->StoreModePair(1, 5);
    onEvent = [](KtkEvent* e) {
        if (e->kind == KtkEv::KeyPress)
            e->result = 1;
    };
    PostKeys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
              Qt::Key_Right});
    Settle();
    EXPECT_EQ(Values(KtkEv::KeyPress), (std::vector<int>{0, 5}));

    // With limit 0 every repeat is its own event.
    canvas->StoreModePair(1, 0);
    events.clear();
    PostKeys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right});
    Settle();
    EXPECT_EQ(Values(KtkEv::KeyPress), (std::vector<int>{0, 0, 0}));

    // Another key ends the merge and is handled after it.
    canvas->StoreModePair(1, 5);
    events.clear();
    PostKeys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Left});
    Settle();
    std::vector<KtkKey> keys;
    for (const Seen& e : events)
        if (e.kind == KtkEv::KeyPress)
            keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<KtkKey>{KtkKey::MakeSpecial(KtkKeyRight), KtkKey::MakeSpecial(KtkKeyLeft)}));

    // Without key coalescing every stroke is an event.
    canvas->StoreModePair(0, 5);
    events.clear();
    PostKeys({Qt::Key_Up, Qt::Key_Up});
    Settle();
    EXPECT_EQ(Values(KtkEv::KeyPress), (std::vector<int>{0, 0}));
}

TEST_F(KtkMapGraphicsTest, AConsumedWheelNotchSwallowsTheQueuedOnesTurningTheSameWay)
{
    onEvent = [](KtkEvent* e) {
        if (e->kind == KtkEv::Wheel)
            e->result = 1;
    };
    auto notch = [this](int delta) {
        const QPointF p(10, 10);
        QCoreApplication::postEvent(peer->GetWindow(), new QWheelEvent(p, peer->GetWindow()->mapToGlobal(p), QPoint(),
                                                                       QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                                                       Qt::NoScrollPhase, false));
    };
    // The pointer is outside: the wheel goes its default way.
    peer->SendLeave({-1, -1});
    events.clear();
    notch(120);
    Settle();
    EXPECT_TRUE(Values(KtkEv::Wheel).empty());
    peer->SendEnter({10, 10});
    for (int delta : {120, 120, 120, -120, -120})
        notch(delta);
    Settle();
    EXPECT_EQ(Values(KtkEv::Wheel), (std::vector<int>{1, 0}));
}

TEST_F(KtkMapGraphicsTest, PointerTrackingTellsTheCanvasItWasLeft)
{
    KtkMapTrackPointerWindow(nullptr, QPoint(-100, -100));     // tracking starts off every window
    peer->SendLeave({-1, -1});
    events.clear();
    KtkMapTrackPointerWindow(peer->GetWindow(), peer->GetWindow()->mapToGlobal(QPoint(5, 6)));
    EXPECT_TRUE(peer->IsPointerInside());
    KtkMapTrackPointerWindow(nullptr, QPoint(-100, -100));     // off every toolkit window
    EXPECT_FALSE(peer->IsPointerInside());
    std::vector<int> kinds;
    for (const Seen& s : events)
        if (s.kind == KtkEv::Enter || s.kind == KtkEv::Leave)
            kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<int>{KtkEv::Enter, KtkEv::Leave}));
}

TEST_F(KtkMapGraphicsTest, TheCursorOnTopOfTheStackShowsOverTheCanvas)
{
    canvas->PushCursor(KtkCreateCursor(KtkCursorCross, nullptr, nullptr));
    canvas->PublishTopObject();
    EXPECT_EQ(peer->GetWindow()->cursor().shape(), Qt::CrossCursor);
    delete canvas->PopCursor();
    canvas->PublishTopObject();
    EXPECT_EQ(peer->GetWindow()->cursor().shape(), Qt::ArrowCursor);
}

// A canvas of the grid's extended kind, with its border, in a window of its own.
class KtkMapBorderedCanvasTest : public KtkMapTest {
protected:
    class BorderedCanvas : public KtkGraphics {
    public:
        BorderedCanvas() : KtkGraphics(60, 40, 0, 0, 0) {}
        int IsKindOf(int kind) const override { return kind == KtkKind::WidgetExt || KtkGraphics::IsKindOf(kind); }
    };
    // Paints the whole client area of an exposed bordered canvas green and keeps its area in `data`.
    static void FillTheClientArea(void* data, KtkEvent* e)
    {
        auto* target = dynamic_cast<BorderedCanvas*>(e->target);
        if (e->kind != KtkEv::Expose || !target)
            return;
        *static_cast<KgeoBox*>(data) = e->targetBox;
        GdiDC* dc = target->GetDC();
        const GdiBrush green = GdiBrush::Solid(GdiRgb(0, 160, 60));
        const GdiPen edge = GdiPen::Solid(GdiRgb(0, 160, 60));
        dc->SelectPen(&edge);
        dc->SelectBrush(&green);
        dc->Rectangle(0, 0, e->targetBox.x2, e->targetBox.y2);
    }
};

TEST_F(KtkMapBorderedCanvasTest, TheBorderFramesAClientAreaInsetByOnePixel)
{
    KgeoPoint size{160, 120};
    KtkAppWindow* window = KtkCreateAppWindow("bordered", nullptr, &size, 1);
    auto* canvas = new BorderedCanvas;
    window->SetContent(canvas);
    KgeoBox exposedArea;
    KtkGetSession()->AddHook(&FillTheClientArea, &exposedArea);
    window->Show();
    Settle();
    auto* peer = dynamic_cast<KtkMapGraphics*>(canvas->GetPeer());
    ASSERT_NE(peer, nullptr);
    QWidget* widget = peer->GetWindow();
    const int w = widget->width();
    const int h = widget->height();
    ASSERT_GT(w, 4);
    ASSERT_GT(h, 4);
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(exposedArea, KgeoBox(0, 0, w - 2, h - 2));     // the client area lies inside the frame
    const QRgb frame = picture.pixel(0, 0);
    for (QPoint p : {QPoint(w / 2, 0), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1), QPoint(0, h / 2), QPoint(w - 1, h - 1)})
        EXPECT_EQ(picture.pixel(p), frame) << p.x() << "," << p.y();
    const KtkNamedColor windowFrame = KtkMapSystemColor(6);     // the system colour of window borders
    EXPECT_EQ(frame, qRgb(windowFrame.red, windowFrame.green, windowFrame.blue));
    for (QPoint p : {QPoint(1, 1), QPoint(w - 2, h - 2), QPoint(w / 2, h / 2)})
        EXPECT_EQ(picture.pixel(p), qRgb(0, 160, 60)) << p.x() << "," << p.y();
    // Pointer positions are the client area's: the widget's point (5, 6) is the client's (4, 5).
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), widget->mapToGlobal(QPointF(5, 6)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    EXPECT_EQ(peer->GetLastPosition(), (KgeoPoint{4, 5}));
    KgeoPoint origin{0, 0}, screen{0, 0};
    peer->ClientToScreen(origin);
    const QPoint inside = widget->mapToGlobal(QPoint(1, 1));
    screen = {inside.x(), inside.y()};
    EXPECT_EQ(origin, screen);
    KtkGetSession()->RemoveHook(&FillTheClientArea, &exposedArea);
    delete window;
}

}  // namespace
