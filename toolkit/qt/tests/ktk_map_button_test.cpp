// Button peers driven by synthetic input: the act-on-press and act-on-click timings, latch and toggle,
// check boxes and radio buttons as items of lists, and the preferred size.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_button.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_list.h"
#include "toolkit/qt/ktk_map_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

class KtkMapButtonTest : public KtkMapPeerTest {
protected:
    void TearDown() override
    {
        KtkSetButtonActionOnPress(0);
        KtkMapPeerTest::TearDown();
    }
    static QPoint centre(QWidget* w) { return w->rect().center(); }
};

// A press, a release, then a double click as the window system delivers it (press, release, double-click
// press, release): the Click events each step gives under either timing.
TEST_F(KtkMapButtonTest, ActOnPressMatrix)
{
    auto* button = KtkCreateButton("Go", 4);
    QWidget* w = ShowWith(button);
    ASSERT_NE(w, nullptr);
    auto send = [w](QEvent::Type type) {
        QMouseEvent e(type, QPointF(centre(w)), w->mapToGlobal(QPointF(centre(w))), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    struct Case {
        int onPress;
        int afterPress, afterRelease, afterDoubleClick;
    };
    for (const Case& c : {Case{0, 0, 1, 2}, Case{1, 1, 1, 2}}) {
        SCOPED_TRACE(c.onPress);
        KtkSetButtonActionOnPress(c.onPress);
        seen.clear();
        send(QEvent::MouseButtonPress);
        EXPECT_EQ(Count(KtkEv::Click), c.afterPress);
        send(QEvent::MouseButtonRelease);
        EXPECT_EQ(Count(KtkEv::Click), c.afterRelease);
        seen.clear();
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        EXPECT_EQ(Count(KtkEv::Click), c.afterDoubleClick);
    }
}

TEST_F(KtkMapButtonTest, ReleaseOutsideGivesNoClick)
{
    auto* button = KtkCreateButton("Go", 4);
    QWidget* w = ShowWith(button);
    auto* peer = static_cast<KtkMapButton*>(KtkMapObjectBase::Of(button));
    QTest::mousePress(w, Qt::LeftButton, {}, centre(w));
    EXPECT_EQ(peer->IsShownPushed(), 1);
    QTest::mouseMove(w, QPoint(w->width() + 40, w->height() + 40));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() + 40, w->height() + 40));
    EXPECT_EQ(Count(KtkEv::Click), 0);
}

TEST_F(KtkMapButtonTest, ToggleFlipsAndLatchIgnoresClicks)
{
    auto* toggle = KtkCreateButton("T", 4);
    auto* latched = KtkCreateButton("L", 4);
    toggle->SetToggle(1);
    content->Add(toggle);
    QWidget* lw = ShowWith(latched);
    QWidget* tw = KtkMapObjectBase::WindowOf(toggle);
    latched->SetLatched(1);
    QTest::mouseClick(tw, Qt::LeftButton, {}, centre(tw));
    EXPECT_EQ(toggle->GetState(), 1);
    QTest::mouseClick(tw, Qt::LeftButton, {}, centre(tw));
    EXPECT_EQ(toggle->GetState(), 0);
    seen.clear();
    QTest::mouseClick(lw, Qt::LeftButton, {}, centre(lw));
    EXPECT_EQ(Count(KtkEv::Click), 0);
    EXPECT_EQ(latched->GetState(), 1);
    // A pressed button that stops toggling stays latched.
    toggle->SetState(1);
    toggle->SetToggle(0);
    EXPECT_EQ(toggle->IsLatched(), 1);
}

TEST_F(KtkMapButtonTest, SpaceOnCheckBoxWithFlagSetTogglesOnceAtKeyDown)
{
    KtkSetButtonActionOnPress(1);
    auto* box = KtkCreateCheckBox("Check", 0);
    QWidget* w = ShowWith(box);
    w->setFocus();
    Settle();
    seen.clear();
    QTest::keyPress(w, Qt::Key_Space);
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_EQ(Count(KtkEv::Click), 1);
    QTest::keyRelease(w, Qt::Key_Space);
    EXPECT_EQ(box->GetState(), 1);
    EXPECT_EQ(Count(KtkEv::Click), 1);
    EXPECT_TRUE(static_cast<QAbstractButton*>(w)->isChecked());
}

TEST_F(KtkMapButtonTest, CheckListItemSendsActivateToTheList)
{
    auto* list = KtkCreateCheckList(0, 0, 0);
    list->AppendItem("one", "1");
    list->AppendItem("two", "2");
    ShowWith(list);
    KtkButton* second = list->ButtonAt(1);
    QWidget* w = KtkMapObjectBase::WindowOf(second);
    ASSERT_NE(w, nullptr);
    seen.clear();
    QTest::mouseClick(w, Qt::LeftButton, {}, centre(w));
    ASSERT_EQ(Count(KtkEv::Activate), 1);
    EXPECT_EQ(Of(KtkEv::Activate)[0].target, static_cast<KtkEventHandler*>(list));
    EXPECT_EQ(Of(KtkEv::Activate)[0].item, static_cast<void*>(static_cast<KtkObjectBase*>(second)));
    EXPECT_EQ(Of(KtkEv::Activate)[0].value, 1);
    EXPECT_EQ(Count(KtkEv::Click), 0);
    EXPECT_EQ(list->IsItemSelected(1), 1);
}

// Arrow keys move through the radio list, skipping disabled buttons and wrapping; the Activate names the
// button that had the focus and the index of the new one.
TEST_F(KtkMapButtonTest, RadioArrowsSelectTheNextUsableButton)
{
    auto* list = KtkCreateRadioList(0, 0, 0);
    for (const char* text : {"a", "b", "c"})
        list->AppendItem(text, text);
    ShowWith(list);
    list->SetSelected(0, 1);
    list->ButtonAt(1)->Disable();
    QWidget* first = KtkMapObjectBase::WindowOf(list->ButtonAt(0));
    seen.clear();
    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_EQ(Count(KtkEv::Activate), 1);
    EXPECT_EQ(Of(KtkEv::Activate)[0].value, 2);
    EXPECT_EQ(Of(KtkEv::Activate)[0].item, static_cast<void*>(static_cast<KtkObjectBase*>(list->ButtonAt(0))));
    EXPECT_EQ(list->GetCurrentIndex(), 2);
    seen.clear();
    QTest::keyClick(KtkMapObjectBase::WindowOf(list->ButtonAt(2)), Qt::Key_Down);     // wraps to the first
    EXPECT_EQ(list->GetCurrentIndex(), 0);
    // With every neighbour disabled the button keeps the focus and is selected again.
    list->ButtonAt(2)->Disable();
    seen.clear();
    QTest::keyClick(first, Qt::Key_Up);
    ASSERT_EQ(Count(KtkEv::Activate), 1);
    EXPECT_EQ(Of(KtkEv::Activate)[0].value, 0);
}

TEST_F(KtkMapButtonTest, PreferredSizeGrowsWithTheLabel)
{
    auto* button = KtkCreateButton("OK", 4);
    auto* box = KtkCreateCheckBox("OK", 4);
    KgeoPoint pushSize{0, 0}, boxSize{0, 0};
    button->AdjustSize(pushSize);
    box->AdjustSize(boxSize);
    // A check box has no margins (a push button 5 each side) and room for its mark.
    EXPECT_EQ(boxSize.x, pushSize.x - 2 * 5 + 2 * KtkEdgeWidth + 8);
    ShowWith(button);
    button->SetLabel("A much longer label");
    KgeoPoint after{0, 0};
    EXPECT_GT(button->GetSize(after).x, pushSize.x);
    delete box;
}

}  // namespace
