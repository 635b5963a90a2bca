// Panel peers driven by synthetic input: mouse buttons and the coalesced redraw, titles, splitter drags,
// floating and docking back, the placement a panel leaves in the store, and the tag box's tabs.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_oneof.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/qt/ktk_map_oneof.h"
#include "toolkit/qt/ktk_map_panel.h"
#include "toolkit/qt/ktk_map_separate_info.h"

#include <QTabBar>
#include <QTest>

namespace {

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

using KtkMapPanelTest = KtkMapPeerTest;

// A panel with something of the size in it (an empty panel prefers no size at all).
template <class P>
P* Filled(P* panel, int width = 40, int height = 30)
{
    panel->Add(KtkCreateGraphics(width, height, 0, 0));
    return panel;
}

TEST_F(KtkMapPanelTest, MouseButtonsBecomeEventsWithTheirNumbers)
{
    auto* panel = Filled(KtkCreatePanel("", nullptr));
    QWidget* w = ShowWith(panel);
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::RightButton, {}, QPoint(5, 6));
    QTest::mouseRelease(w, Qt::MiddleButton, {}, QPoint(5, 6));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(5, 6));     // no press event for the left button
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(7, 8));
    ASSERT_EQ(Count(KtkEv::ButtonPress), 1);
    EXPECT_EQ(Of(KtkEv::ButtonPress)[0].target, static_cast<KtkEventHandler*>(panel));
    ASSERT_EQ(Count(KtkEv::ButtonRelease), 2);
}

TEST_F(KtkMapPanelTest, RedrawsOfOneBurstPaintOnce)
{
    auto* panel = KtkCreatePanel("", nullptr);
    panel->SetMargin(6);     // the panel shows around its child
    Filled(panel);
    QWidget* w = ShowWith(panel);
    PaintCounter counter;
    w->installEventFilter(&counter);
    panel->Redraw();
    Settle();
    const int single = counter.paints;
    EXPECT_GT(single, 0);
    counter.paints = 0;
    for (int i = 0; i < 5; ++i)
        panel->Redraw();
    Settle();
    EXPECT_EQ(counter.paints, single);
}

TEST_F(KtkMapPanelTest, TitledPanelIsAtLeastItsTitleWide)
{
    auto* panel = KtkCreatePanel("A rather long group title", nullptr);
    panel->SetBorderStyle(KtkBorderTitled);
    panel->Add(KtkCreateSpacer(2));
    KgeoPoint size{0, 0};
    panel->AdjustSize(size);
    EXPECT_GT(panel->GetTitleHeight(), 0);
    EXPECT_GT(size.x, 100);
    EXPECT_GE(size.y, panel->GetTitleHeight());
    delete panel;
}

// A row of two panes: the bar between them dragged past the right edge stops 3 pixels before it, and the
// first pane's delta grows by the distance dragged.
TEST_F(KtkMapPanelTest, SplitterDragIsClampedAndBecomesTheDelta)
{
    auto* panes = KtkCreatePanePanel(1, 4, nullptr);
    auto* left = Filled(KtkCreatePanel("", nullptr), 60, 40);
    auto* right = Filled(KtkCreatePanel("", nullptr), 60, 40);
    panes->Add(left);
    panes->Add(right);
    ShowWith(panes);
    auto* peer = dynamic_cast<KtkMapPanePanel*>(KtkMapObjectBase::Of(panes));
    ASSERT_NE(peer, nullptr);
    const auto bars = peer->SplitterBars();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].pane, left);
    QWidget* w = peer->GetWindow();
    const QPoint start = bars[0].rect.center();
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    QTest::mouseMove(w, QPoint(w->width() + 50, start.y()));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() + 50, start.y()));
    auto* record = dynamic_cast<KtkSpanElement*>(panes->FindSizeRecord(left));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->delta, w->width() - 3 - start.x());
}

TEST_F(KtkMapPanelTest, PaneFollowedOnlyBySpacersHasNoBar)
{
    auto* panes = KtkCreatePanePanel(1, 4, nullptr);
    auto* only = Filled(KtkCreatePanel("", nullptr));
    panes->Add(only);
    panes->Add(KtkCreateSpacer(4));
    ShowWith(panes);
    EXPECT_TRUE(dynamic_cast<KtkMapPanePanel*>(KtkMapObjectBase::Of(panes))->SplitterBars().empty());
}

// A double click floats a docked dockable panel into a frame; docking it back (as a second double click
// or closing the frame does) puts it in its place again.
TEST_F(KtkMapPanelTest, DoubleClickFloatsAndDockingBackRestores)
{
    auto* tool = Filled(KtkCreatePanel("Tools", "tools"), 50, 40);
    tool->SetDockable(1);
    auto* other = Filled(KtkCreatePanel("", nullptr), 20, 20);
    content->Add(other);
    QWidget* w = ShowWith(tool);
    ASSERT_NE(w, nullptr);
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    EXPECT_EQ(tool->IsFloating(), 1);
    EXPECT_EQ(Count(KtkEv::Float), 1);
    auto* peer = dynamic_cast<KtkMapPanel*>(KtkMapObjectBase::Of(tool));
    KtkFloatingFrame* frame = peer->GetFloatingFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tool->GetParentObject(), frame);
    EXPECT_EQ(content->IndexOfChild(frame), 1);
    QWidget* frameWindow = KtkMapObjectBase::WindowOf(frame);
    ASSERT_NE(frameWindow, nullptr);
    EXPECT_TRUE(frameWindow->isWindow());
    tool->SetFloating(0);
    Settle();
    EXPECT_EQ(tool->IsFloating(), 0);
    EXPECT_EQ(tool->GetParentObject(), content);
    EXPECT_EQ(content->IndexOfChild(tool), 1);
    EXPECT_EQ(KtkMapObjectBase::WindowOf(tool)->parentWidget(), KtkMapObjectBase::WindowOf(content));
}

TEST_F(KtkMapPanelTest, DestroyedPanelLeavesItsPlacementInTheStore)
{
    KtkSeparateInfo* store = session->MakePlacementStore();
    auto* tool = Filled(KtkCreatePanel("Tools", "tools"), 50, 40);
    tool->SetDockable(1);
    ShowWith(tool);
    tool->SetFloating(1);
    Settle();
    ASSERT_EQ(tool->IsFloating(), 1);
    delete dialog;     // the floating panel goes with the dialog
    dialog = nullptr;
    KtkSeparateElm* entry = store->Find("tools");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->floating, 1);
    EXPECT_GT(entry->size.x, 50);     // the frame is larger than the panel it holds
    EXPECT_EQ(store->FindPanel("tools"), nullptr);     // the entry no longer points at the deleted panel
}

// A tag box of client size 300 by 200 places its current page in the area below the tabs, 8 pixels in and
// the margin more; a chosen tab selects its page and sends TabChange.
TEST_F(KtkMapPanelTest, TagBoxTabsMirrorPagesAndChooseThem)
{
    auto* tags = KtkCreateTagBox(nullptr);
    auto* first = KtkCreatePanel("First", nullptr);
    auto* second = KtkCreatePanel("Second", nullptr);
    tags->Add(first);
    tags->Add(second);
    tags->SetMargin(2);
    ShowWith(tags);
    tags->SetGeometry(KgeoBox(0, 0, 300, 200));
    auto* peer = dynamic_cast<KtkMapTagBox*>(KtkMapObjectBase::Of(tags));
    ASSERT_NE(peer, nullptr);
    QTabBar* bar = peer->GetTabBar();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1), "Second");
    const int t = peer->GetTabHeight();
    tags->SelectPage(first);
    EXPECT_EQ(*first->GetGeometryBox(), KgeoBox(10, 8 + t + 2, 290, 190));
    seen.clear();
    bar->setCurrentIndex(1);
    EXPECT_EQ(tags->GetCurrentPage(), second);
    ASSERT_EQ(Count(KtkEv::TabChange), 1);
    EXPECT_EQ(Of(KtkEv::TabChange)[0].value, 1);
    tags->Remove(first);
    EXPECT_EQ(bar->count(), 1);
    delete first;
}

}  // namespace
