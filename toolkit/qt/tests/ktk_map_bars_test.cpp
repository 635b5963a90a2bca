// Bar peers: the scroll bar's steps and range, the slider's drag, tool bar identifiers, the status bar's
// panes, and the progress bar's fill.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_button.h"
#include "toolkit/qt/ktk_map_bars.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_style_database.h"

#include <QLabel>
#include <QScrollBar>
#include <QSlider>

#include <climits>
#include <cstdio>

namespace {

using KtkMapBarsTest = KtkMapPeerTest;

// A scroll bar of 0..99 with pages of 10: each action of the control moves the portable value and is
// reported as ScrollTo with the new value; the end of the range is 99.
TEST_F(KtkMapBarsTest, ScrollBarActionsMoveTheValue)
{
    auto* bar = KtkCreateScrollBar(1, 0, 99, 150);
    bar->SetPageSize(10);
    bar->SetPageStep(10);
    // The page of 10 is not taken off the range: the control keeps 99 as its maximum, so the thumb
    // can reach the portable range's own last value.
    auto* w = static_cast<QScrollBar*>(ShowWith(bar));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->minimum(), 0);
    EXPECT_EQ(w->maximum(), 99);
    EXPECT_EQ(w->pageStep(), 10);
    // From 0, the single step adds 1 and the page step adds 10, which gives the 11 expected below.
    w->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    w->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->GetValue(), 11);
    w->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(bar->GetValue(), 99);
    // One ScrollTo for each of the three actions so far; the assertion also guards the read at
    // index 2, which is the jump to the maximum.
    ASSERT_EQ(Count(KtkEv::ScrollTo), 3);
    EXPECT_EQ(Of(KtkEv::ScrollTo)[2].value, 99);
    w->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(w->sliderPosition(), 0);
}

TEST_F(KtkMapBarsTest, SliderDragTracksThenSetsOnRelease)
{
    auto* bar = KtkCreateSliderBar(1, 0, 50, 120);
    auto* w = static_cast<QSlider*>(ShowWith(bar));
    // Qt reports a position change as a drag only while the slider is down, so this must come
    // before the position is set.
    w->setSliderDown(true);
    w->setSliderPosition(20);     // dragging
    EXPECT_EQ(Count(KtkEv::ScrollTrack), 1);
    EXPECT_EQ(Of(KtkEv::ScrollTrack)[0].value, 20);
    // During the drag the portable value stays at 0. The 20 is stored, and reported as ScrollTo,
    // only when the slider is let go.
    EXPECT_EQ(bar->GetValue(), 0);
    w->setSliderDown(false);      // released
    EXPECT_EQ(bar->GetValue(), 20);
    EXPECT_EQ(Of(KtkEv::ScrollTo).back().value, 20);
}

TEST(KtkMapBarIds, NamedSlotsAreReusedAndUnnamedIdsStayInTheirRange)
{
    const int a = KtkMapAllocBarId("a");
    const int b = KtkMapAllocBarId("b");
    EXPECT_GE(a, 0xE89B);
    // Neighbouring identifiers are expected because the two names are allocated one after the
    // other with nothing freed in between.
    EXPECT_EQ(b, a + 1);
    KtkMapFreeBarSlot(a);
    EXPECT_EQ(KtkMapAllocBarId("c"), a);     // the freed slot first
    int last = 0;
    // Takes unnamed identifiers until the allocator answers 0, its sign that none is left. Null
    // and the empty string both count as unnamed, so the loop mixes them.
    for (int id = KtkMapAllocBarId(nullptr); id != 0; id = KtkMapAllocBarId(""))
        last = id;
    EXPECT_LE(last, 0xE89A);     // never an identifier of a named bar
    // Once the range is used up, a further request still gets 0 and does not spill into the named
    // range.
    EXPECT_EQ(KtkMapAllocBarId(nullptr), 0);
    KtkMapFreeBarSlot(b);
}

TEST(KtkMapProgress, FillIsExactAndCannotOverflow)
{
    EXPECT_EQ(KtkMapProgressBar::FillWidth(200, 66, 200), 66);
    // The result is the first two arguments multiplied and divided by the third, rounded down: 150
    // * 66 / 200 is 49.5, so 49.
    EXPECT_EQ(KtkMapProgressBar::FillWidth(150, 66, 200), 49);
    // The product here is 10,000,000,000, more than a 32-bit int holds, so the intermediate value
    // needs a wider type even though the result fits.
    EXPECT_EQ(KtkMapProgressBar::FillWidth(100000, 100000, 100000), 100000);
    EXPECT_EQ(KtkMapProgressBar::FillWidth(100, INT_MAX, INT_MAX), 100);
    // A total of 0 gives an empty fill instead of a division by zero.
    EXPECT_EQ(KtkMapProgressBar::FillWidth(100, 5, 0), 0);
}

TEST_F(KtkMapBarsTest, ProgressBarPaintsAndReportsIt)
{
    auto* bar = KtkCreateProgressBar(200);
    ShowWith(bar);
    bar->Start(200);
    for (int i = 0; i < 66; ++i)
        bar->Step("working");
    bar->Repaint();
    EXPECT_EQ(bar->IsPainted(), 1);
}

// The fill shows against the bar's face: the system highlight while no style file gives the bar a focus
// colour, the style's colour once one does.
TEST_F(KtkMapBarsTest, ProgressFillStandsOutWithOrWithoutAStyle)
{
    auto* bar = KtkCreateProgressBar(200);
    QWidget* w = ShowWith(bar);
    bar->Start(200);
    // 66 steps of 200 fill about a third of the bar, so column 20 samples the fill and column 150
    // the bare face.
    for (int i = 0; i < 66; ++i)
        bar->Step("");
    auto* peer = static_cast<KtkMapProgressBar*>(KtkMapObjectBase::Of(bar));
    const QImage shown = w->grab().toImage();
    const KtkNamedColor highlight = KtkMapSystemColor(KtkMapColorHighlight);
    EXPECT_EQ(shown.pixel(20, w->height() / 2), qRgb(highlight.red, highlight.green, highlight.blue));
    EXPECT_NE(shown.pixel(20, w->height() / 2), shown.pixel(150, w->height() / 2));
    std::string styles = "Attribute focus color\nSetGui mswindows\nSetStyle Global\ncounter.focus red\n";
    // The stream reads straight from the string's buffer, so the string has to stay alive and
    // unchanged until fclose.
    std::FILE* file = fmemopen(styles.data(), styles.size(), "r");
    ASSERT_NE(file, nullptr);
    KtkGetSession()->GetStyleDatabase()->ParseStyleFile(file);
    std::fclose(file);
    EXPECT_NE(bar->GetFocus(), KtkGetSession()->GetDefaultColor("DefaultFocus"));
    // Nothing tells the peer about the new style between parsing and this call; FillColor has to
    // follow the owner's current focus colour.
    EXPECT_EQ(peer->FillColor(), KtkMapGdiColorOf(bar->GetFocus()));
    EXPECT_NE(peer->FillColor(), KtkMapSysGdiColor(KtkMapColorHighlight));
}

TEST_F(KtkMapBarsTest, StatusBarRebuildsForNewPanes)
{
    const KgeoPoint size{300, 200};
    KtkAppWindow* window = KtkCreateAppWindow("status", nullptr, &size, 1);
    window->SetContent(KtkCreatePanel(nullptr, nullptr));
    auto* status = KtkCreateStatusBar();
    status->SetPane(0, "one", 1);
    window->SetStatusBar(status);
    window->Show();
    Settle();
    auto* peer = dynamic_cast<KtkMapStatusBar*>(KtkMapObjectBase::Of(status));
    ASSERT_NE(peer, nullptr);
    ASSERT_EQ(peer->GetPaneWindowCount(), 1);
    // The 5 identifies the pane and is not its position: the new pane becomes the second label,
    // index 1. The peer pointer fetched earlier stays in use across the rebuild.
    status->SetPane(5, "two", 1);     // a new pane: the bar is made again with both
    ASSERT_EQ(peer->GetPaneWindowCount(), 2);
    EXPECT_EQ(peer->GetPaneLabel(1)->text(), "two");
    status->SetPaneEnabled(0, 0);
    // A disabled pane keeps its label but shows no text.
    EXPECT_TRUE(peer->GetPaneLabel(0)->text().isEmpty());
    status->SetText("ready");
    delete window;
}

TEST_F(KtkMapBarsTest, ToolBarLaysItsWidgetsInARow)
{
    const KgeoPoint size{300, 200};
    KtkAppWindow* window = KtkCreateAppWindow("tools", nullptr, &size, 1);
    window->SetContent(KtkCreatePanel(nullptr, nullptr));
    auto* bar = KtkCreateToolBar(KtkSideTop, "main tools");
    auto* first = KtkCreateButton("One", 4);
    auto* second = KtkCreateButton("Two", 4);
    bar->AddWidget(first);
    bar->AddWidget(second);
    window->AddToolBar(bar);
    window->Show();
    Settle();
    auto* peer = dynamic_cast<KtkMapToolBar*>(KtkMapObjectBase::Of(bar));
    ASSERT_NE(peer, nullptr);
    // The bar was created with a name, so its identifier comes from the named range, which starts
    // at 0xE89B.
    EXPECT_GE(peer->GetBarId(), 0xE89B);
    // The buttons share an edge: the first one's right side is the second one's left side, with no
    // gap.
    EXPECT_EQ(first->GetGeometryBox()->x2, second->GetGeometryBox()->x1);
    EXPECT_EQ(first->GetPosition()->x, bar->GetMargin() + 3);
    delete window;
}

}  // namespace
