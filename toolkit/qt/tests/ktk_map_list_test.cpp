// List peers driven by synthetic input: the list box's choices, double clicks and preferred size, the
// option list's input filter, drop-down height, choices and commits.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_list.h"
#include "toolkit/qt/ktk_map_color_names.h"
#include "toolkit/qt/ktk_map_list.h"
#include "toolkit/qt/ktk_map_messages.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

using KtkMapListTest = KtkMapPeerTest;

TEST(KtkMapOptionFilter, InputModes)
{
    struct Case {
        int mode;
        const char* text;
        int accepted;
    };
    const Case cases[] = {
        {KtkInputInteger, "-12", 1}, {KtkInputInteger, "1-2", 0}, {KtkInputInteger, "+-1", 0}, {KtkInputInteger, "a", 0},
        {KtkInputReal, "1.5e-3", 1}, {KtkInputReal, "1.2.3", 0},   {KtkInputReal, "e5", 0},     {KtkInputReal, "1e5E2", 0},
        {KtkInputReal, "1.5e3e", 0}, {KtkInputLetters, "ab c", 1}, {KtkInputLetters, "a1", 0}, {KtkInputReadOnly, "", 0},
        {KtkInputFree, "\x81\x40", 1}, {KtkInputSingleByte, "a\x01", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtkMapOptionListAccepts(c.mode, c.text), c.accepted) << c.mode << " " << c.text;
}

TEST_F(KtkMapListTest, ListBoxPrefersItsVisibleRows)
{
    auto* box = KtkCreateListBox(0, 0, 5, 0, 0, 1, 0);
    box->AppendItem("one", "1");
    auto* peer = static_cast<KtkMapListBox*>(KtkMapObjectBase::Of(box));
    KgeoPoint size{0, 0};
    box->AdjustSize(size);
    // Five rows of the item height and a pixel above and below each, inside the border and the edge.
    EXPECT_EQ(size.y, (peer->GetItemHeight() + 2) * 5 + 2 * (KtkBorderHeight + KtkEdgeHeight));
    delete box;
}

TEST_F(KtkMapListTest, ChoosingRowsReportsThemAndSkipsUnselectableOnes)
{
    auto* box = KtkCreateListBox(0, 10, 4, 0, 0, 1, 0);
    for (const char* text : {"alpha", "beta", "gamma"})
        box->AppendItem(text, text);
    box->SetItemSelectable(1, 0);
    auto* w = static_cast<QListWidget*>(ShowWith(box));
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(2)).center());
    ASSERT_EQ(Count(KtkEv::Activate), 1);
    EXPECT_EQ(Of(KtkEv::Activate)[0].value, 2);
    EXPECT_EQ(box->IsItemSelected(2), 1);
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {}, w->visualItemRect(w->item(1)).center());
    ASSERT_EQ(Count(KtkEv::Activate), 2);
    EXPECT_EQ(Of(KtkEv::Activate)[1].value, -1);
    EXPECT_EQ(box->GetSelection(nullptr), -1);
    // A double click below the last row names no row.
    QTest::mouseDClick(w->viewport(), Qt::LeftButton, {}, QPoint(5, w->viewport()->height() - 2));
    ASSERT_GE(Count(KtkEv::DoubleClick), 1);
    EXPECT_EQ(Of(KtkEv::DoubleClick).back().value, -1);
}

// Without a style file the select background is the list's own background: the chosen row must still
// stand out, in the window system's highlight colour.
TEST_F(KtkMapListTest, TheChosenRowShowsWithoutAStyleFile)
{
    auto* box = KtkCreateListBox(0, 10, 4, 0, 0, 1, 0);
    for (const char* text : {"alpha", "beta", "gamma"})
        box->AppendItem(text, text);
    box->SetSelected(1, 1);
    auto* w = static_cast<QListWidget*>(ShowWith(box));
    ASSERT_NE(w, nullptr);
    const QImage shown = w->viewport()->grab().toImage();
    // A pixel right of the text, in the chosen row and in the row above it.
    const auto pixelOf = [&](int row) {
        const QRect r = w->visualItemRect(w->item(row));
        return QColor(shown.pixel(r.right() - 3, r.center().y()));
    };
    // The style shades the highlight by a unit or two.
    const KtkNamedColor highlight = KtkMapSystemColor(13);
    const QColor chosen = pixelOf(1);
    EXPECT_NEAR(chosen.red(), highlight.red, 4);
    EXPECT_NEAR(chosen.green(), highlight.green, 4);
    EXPECT_NEAR(chosen.blue(), highlight.blue, 4);
    EXPECT_NE(pixelOf(0), chosen);
}

TEST_F(KtkMapListTest, DeletionsRecomputeOncePerBurst)
{
    auto* box = KtkCreateListBox(0, 10, 4, 0, 0, 1, 0);
    box->AppendItem("a very very long item", "1");
    box->AppendItem("b", "2");
    box->AppendItem("c", "3");
    ShowWith(box);
    auto* peer = static_cast<KtkMapListBox*>(KtkMapObjectBase::Of(box));
    const int wide = peer->GetWidestItem();
    box->RemoveItem(0);
    EXPECT_EQ(peer->GetWidestItem(), wide);     // until the queued recomputation runs
    Settle();
    EXPECT_LT(peer->GetWidestItem(), wide);
}

TEST_F(KtkMapListTest, OptionListDropDownHeight)
{
    auto* list = KtkCreateOptionList(0, 0, 8, 0, 0, 1, 0);
    for (const char* text : {"a", "b", "c"})
        list->AppendItem(text, text);
    auto* peer = static_cast<KtkMapOptionList*>(KtkMapObjectBase::Of(list));
    // Eight visible rows but three items: three rows high, the border above and below.
    const int item = peer->GetItemHeight();
    EXPECT_EQ(peer->DropDownHeight(), (item + 2) * 3 + 2 * KtkBorderHeight + 2);
    EXPECT_EQ(peer->ClosedHeight(), std::max(20, item + 2 * (KtkBorderHeight + KtkEdgeHeight) + 2));
    delete list;
}

TEST_F(KtkMapListTest, OptionChoiceIsReportedOnceSettled)
{
    auto* list = KtkCreateOptionList(0, 0, 8, 0, 0, 1, 0);
    for (const char* text : {"a", "b", "c"})
        list->AppendItem(text, text);
    list->SetItemSelectable(2, 0);
    auto* combo = static_cast<QComboBox*>(ShowWith(list));
    ASSERT_NE(combo, nullptr);
    emit combo->activated(1);
    EXPECT_EQ(Count(KtkEv::Activate), 0);     // not yet: the list settles first
    Settle();
    ASSERT_EQ(Count(KtkEv::Activate), 1);
    EXPECT_EQ(Of(KtkEv::Activate)[0].value, 1);
    EXPECT_STREQ(list->GetText(), "b");
    // An unselectable row puts the last valid one back and reports nothing.
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    Settle();
    EXPECT_EQ(Count(KtkEv::Activate), 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(list->IsItemSelected(2), 0);
}

TEST_F(KtkMapListTest, EditableOptionListFiltersAndCommits)
{
    auto* list = KtkCreateOptionList(0, 6, 4, 0, 1, 1, 0);
    list->SetInputMode(KtkInputInteger);
    auto* combo = static_cast<QComboBox*>(ShowWith(list));
    QLineEdit* edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "4x2");
    EXPECT_EQ(edit->text(), "42");
    EXPECT_EQ(Count(KtkEv::TextChange), 2);
    QEvent enter(static_cast<QEvent::Type>(KtkMapCommitText));
    enter.setAccepted(false);
    QApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(enter.isAccepted());     // nobody answered: the default button may act
    EXPECT_EQ(Count(KtkEv::Activate), 1);
}

}  // namespace
