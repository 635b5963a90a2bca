// The drawing widget's Qt peer: a grid painted into its window shows as drawn, exclusive-or marks stay on
// screen until drawn again, the wheel scrolls a grid by one line a notch (horizontally with Shift), and
// posted calls run from the event loop unless their peer went first.
#include "toolkit/grid/qt/ktk_map_widget_ext.h"

#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_widget_ext.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/tests/ktk_map_test_support.h"

#include <QImage>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

namespace {

class MapWidgetExtTest : public KtkMapTest {
protected:
    void SetUp() override
    {
        KtkMapTest::SetUp();
        KtkMapInstallWidgetExtPeers();
        KgeoPoint size{320, 240};
        window = KtkCreateAppWindow("grid", nullptr, &size, 1);
    }
    void TearDown() override
    {
        delete window;
        KtkSetWidgetExtPeerMaker(nullptr);
        KtkMapTest::TearDown();
    }
    // A grid of rows enough to scroll, shown in the window.
    KtkGrid* ShownGrid(int columns = 8, int rows = 60)
    {
        KtkGrid* grid = KtkCreateGrid(300, 200, columns, rows, 1, 1, 0);
        for (int r = 0; r < rows; ++r)
            grid->SetCellText(("row " + std::to_string(r)).c_str(), 0, r);
        window->SetContent(grid->Widget());
        window->Show();
        Settle();
        return grid;
    }
    static KtkMapWidgetExt* PeerOf(KtkWidgetExt* widget) { return dynamic_cast<KtkMapWidgetExt*>(widget->GetPeer()); }
    // The window's pixels as the screen holds them (read back from the screen, so nothing is painted
    // again for the look), against the surface the widget draws into.
    static bool ScreenShowsSurface(KtkMapWidgetExt* peer)
    {
        const GdiSurface& surface = *peer->GetSurface();
        QWidget* window = peer->GetWindow();
        const QPoint at = window->mapTo(window->window(), peer->ClientOrigin());     // inside the border
        const QImage shown = window->screen()
                                 ->grabWindow(window->window()->winId(), at.x(), at.y(), surface.Width(), surface.Height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        if (shown.width() != surface.Width() || shown.height() != surface.Height())
            return false;
        for (int y = 0; y < surface.Height(); ++y) {
            for (int x = 0; x < surface.Width(); ++x) {
                const GdiColor c = surface.Pixel(x, y);
                if ((shown.pixel(x, y) & 0xFFFFFFu) != (qRgb(GdiRed(c), GdiGreen(c), GdiBlue(c)) & 0xFFFFFFu))
                    return false;
            }
        }
        return true;
    }

    KtkAppWindow* window = nullptr;
};

TEST_F(MapWidgetExtTest, TheGridDrawsIntoTheWindowsSurface)
{
    KtkGrid* grid = ShownGrid();
    KtkMapWidgetExt* peer = PeerOf(grid->Widget());
    ASSERT_NE(peer, nullptr);
    ASSERT_NE(peer->GetSurface(), nullptr);
    KgeoPoint client;
    grid->Widget()->GetClientSize(client);
    EXPECT_EQ(client.x, peer->GetSurface()->Width());
    EXPECT_TRUE(grid->Widget()->IsScrollBarShown(0));
    // The window's client area lies inside its 1-pixel border and the scroll bar.
    KgeoPoint windowClient;
    KtkMapGetClientSize(peer->GetWindow(), windowClient);
    EXPECT_EQ(windowClient.x, client.x);
    EXPECT_EQ(windowClient.y, client.y);
    EXPECT_LE(windowClient.x, peer->GetWindow()->width() - 2);
    EXPECT_TRUE(ScreenShowsSurface(peer));
    KgeoPoint none{1, 1};
    KtkMapGetClientSize(nullptr, none);
    EXPECT_EQ(none.x + none.y, 0);
}

// An exclusive-or mark (a resize guide, a fill frame) is drawn once and taken away by drawing it again; the
// screen must show it in between, though the window painted meanwhile.
TEST_F(MapWidgetExtTest, ExclusiveOrMarksStayOnScreenUntilDrawnAgain)
{
    KtkGrid* grid = ShownGrid();
    KtkWidgetExt* widget = grid->Widget();
    KtkMapWidgetExt* peer = PeerOf(widget);
    const GdiColor before = peer->GetSurface()->Pixel(150, 100);
    widget->BeginDraw();
    widget->SetXorMode(1);
    widget->SetForeground(KtkColor(65535, 65535, 65535));
    widget->DrawLine({150, 0}, {150, 200});
    widget->SetXorMode(0);
    widget->EndDraw();
    Settle();
    EXPECT_NE(peer->GetSurface()->Pixel(150, 100), before);
    EXPECT_TRUE(ScreenShowsSurface(peer));
    widget->BeginDraw();
    widget->SetXorMode(1);
    widget->DrawLine({150, 0}, {150, 200});
    widget->SetXorMode(0);
    widget->EndDraw();
    Settle();
    EXPECT_EQ(peer->GetSurface()->Pixel(150, 100), before);
    EXPECT_TRUE(ScreenShowsSurface(peer));
}

// A wheel notch over a grid's window, as the window system delivers it.
void Wheel(QWidget* window, int delta, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(100, 100);
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

TEST_F(MapWidgetExtTest, AWheelNotchScrollsOneLineAndShiftScrollsSideways)
{
    KtkGrid* grid = ShownGrid(30, 60);
    KtkGridBase* widget = grid->Widget();
    ASSERT_TRUE(widget->IsScrollBarShown(0) && widget->IsScrollBarShown(1));
    grid->ScrollToRow(5);
    grid->ScrollToColumn(4);
    QWidget* window = PeerOf(widget)->GetWindow();
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        Wheel(window, delta, modifiers);
        Settle();
    };
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(grid->FirstVisibleRow(), 4);
    wheel(-240, Qt::NoModifier);
    EXPECT_EQ(grid->FirstVisibleRow(), 6);
    wheel(120, Qt::ShiftModifier);
    EXPECT_EQ(grid->FirstVisibleColumn(), 3);
    EXPECT_EQ(grid->FirstVisibleRow(), 6);
    EXPECT_TRUE(ScreenShowsSurface(PeerOf(widget)));
}

// Shift held over a grid without a horizontal bar: the notch scrolls vertically.
TEST_F(MapWidgetExtTest, ShiftWithoutAHorizontalBarScrollsVertically)
{
    KtkGrid* grid = ShownGrid(2, 60);
    ASSERT_FALSE(grid->Widget()->IsScrollBarShown(1));
    grid->ScrollToRow(5);
    Wheel(PeerOf(grid->Widget())->GetWindow(), 120, Qt::ShiftModifier);
    Settle();
    EXPECT_EQ(grid->FirstVisibleRow(), 4);
}

TEST_F(MapWidgetExtTest, PostedCallsRunFromTheEventLoopWhileTheirPeerLives)
{
    KtkWidgetExt* kept = KtkCreateWidgetExt(40, 40, 0, 0);
    KtkWidgetExt* gone = KtkCreateWidgetExt(40, 40, 0, 0);
    auto* panel = KtkCreateAlignPanel(0, 0, nullptr);
    panel->Add(kept);
    panel->Add(gone);
    window->SetContent(panel);
    window->Show();
    Settle();
    int runs = 0;
    kept->PostCall([](void* data) { ++*static_cast<int*>(data); }, &runs);
    kept->PostCall(nullptr, nullptr);
    gone->PostCall([](void* data) { *static_cast<int*>(data) += 100; }, &runs);
    EXPECT_EQ(runs, 0);
    gone->DeleteSelf();
    Settle();
    EXPECT_EQ(runs, 1);
}

}  // namespace
