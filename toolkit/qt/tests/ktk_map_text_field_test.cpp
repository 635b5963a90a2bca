// Text field, spin field and label peers driven by synthetic keys: the input checks and their events,
// veto, commit and revert, pastes of several lines, the spin field's parse and arrows, label growth.
#include "toolkit/qt/tests/ktk_map_peer_test_support.h"

#include "toolkit/ktk_list.h"
#include "toolkit/ktk_text.h"
#include "toolkit/qt/ktk_map_label.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <climits>
#include <string>

namespace {

class KtkMapTextFieldTest : public KtkMapPeerTest {
protected:
    void SetUp() override
    {
        KtkMapPeerTest::SetUp();
        KtkGetSession()->AddHook(&KtkMapTextFieldTest::veto, this);
    }
    QLineEdit* Edit(KtkObjectBase* o) { return static_cast<QLineEdit*>(ShowWith(o)); }
    // Sends a private message as the window peer does; true when the field used it up.
    static bool Message(QWidget* w, KtkMapMessage message)
    {
        QEvent e(static_cast<QEvent::Type>(message));
        e.setAccepted(false);
        QApplication::sendEvent(w, &e);
        return e.isAccepted();
    }
    std::vector<std::string> texts;
    bool vetoChanges = false;
    int commitAnswer = 0;

private:
    static void veto(void* data, KtkEvent* e)
    {
        auto* self = static_cast<KtkMapTextFieldTest*>(data);
        if (e->kind == KtkEv::TextChange) {
            self->texts.push_back(e->Text() ? e->Text() : "");
            if (self->vetoChanges)
                e->result = 0;
        }
        if (e->kind == KtkEv::TextCommit)
            e->result = self->commitAnswer;
    }
};

TEST_F(KtkMapTextFieldTest, IntegerModeRefusesLettersAndReportsDigits)
{
    auto* field = KtkCreateTextField("12", 6, KtkInputInteger, 0, 1, 1);
    QLineEdit* w = Edit(field);
    w->setCursorPosition(1);
    QTest::keyClick(w, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(Count(KtkEv::TextChange), 0);
    QTest::keyClicks(w, "5");
    ASSERT_EQ(Count(KtkEv::TextChange), 1);
    const KtkMapSeenEvent change = Of(KtkEv::TextChange)[0];
    EXPECT_EQ(change.value, 1);
    EXPECT_EQ(texts.back(), "5");
    EXPECT_STREQ(field->GetText(), "152");
}

TEST_F(KtkMapTextFieldTest, VetoedChangeKeepsTheText)
{
    auto* field = KtkCreateTextField("ab", 6, KtkInputFree, 0, 1, 1);
    QLineEdit* w = Edit(field);
    w->setCursorPosition(2);
    vetoChanges = true;
    QTest::keyClicks(w, "x");
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_STREQ(field->GetText(), "ab");
    vetoChanges = false;
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_STREQ(field->GetText(), "a");
    // Backspace at the start reports nothing.
    w->setCursorPosition(0);
    texts.clear();
    QTest::keyClick(w, Qt::Key_Backspace);
    EXPECT_TRUE(texts.empty());
}

// Only the clipboard's first line goes in (the part the checks saw); the clipboard keeps both lines.
TEST_F(KtkMapTextFieldTest, PasteInsertsTheCheckedFirstLineOnly)
{
    auto* field = KtkCreateTextField("<>", 10, KtkInputFree, 0, 1, 1);
    QLineEdit* w = Edit(field);
    QApplication::clipboard()->setText("one\r\ntwo");
    w->setCursorPosition(1);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    EXPECT_STREQ(field->GetText(), "<one>");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "one");
    EXPECT_EQ(QApplication::clipboard()->text(), "one\r\ntwo");
    // In integer mode a paste whose first line is no number is refused whole.
    auto* number = KtkCreateTextField("", 10, KtkInputInteger, 0, 1, 1);
    QLineEdit* nw = Edit(number);
    QApplication::clipboard()->setText("12\nx");
    QTest::keyClick(nw, Qt::Key_V, Qt::ControlModifier);
    EXPECT_STREQ(number->GetText(), "12");
    QApplication::clipboard()->setText("1x");
    QTest::keyClick(nw, Qt::Key_V, Qt::ControlModifier);
    EXPECT_STREQ(number->GetText(), "12");
}

TEST_F(KtkMapTextFieldTest, EnterCommitsAndEscapeReverts)
{
    auto* field = KtkCreateTextField("old", 10, KtkInputFree, 0, 1, 1);
    QLineEdit* w = Edit(field);
    EXPECT_FALSE(Message(w, KtkMapCancelText));     // unchanged: the cancel button may act
    w->setCursorPosition(3);
    QTest::keyClicks(w, "er");
    EXPECT_TRUE(Message(w, KtkMapCancelText));
    EXPECT_STREQ(field->GetText(), "old");
    QTest::keyClicks(w, "!");
    EXPECT_FALSE(Message(w, KtkMapCommitText));     // nobody answered: the default button may act
    ASSERT_EQ(Count(KtkEv::TextCommit), 1);
    commitAnswer = 1;
    EXPECT_TRUE(Message(w, KtkMapCommitText));
    QTest::keyClicks(w, "?");
    Message(w, KtkMapCancelText);
    EXPECT_STREQ(field->GetText(), "old!");     // reverts to the last commit
}

TEST_F(KtkMapTextFieldTest, SelectionCountsCharacters)
{
    auto* field = KtkCreateTextField("hello", 10, KtkInputFree, 0, 1, 1);
    Edit(field);
    field->SetSelection(1, 3);
    int start = -1, end = -1;
    field->GetSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
}

TEST_F(KtkMapTextFieldTest, SpinFieldParsesTypedText)
{
    struct Case {
        int minimum, maximum;
        double step;
        int format;
        const char* typed;
        const char* shown;
        int value;
    };
    const Case cases[] = {
        {0, 100, 1, KtkSpinInteger, "007", "7", 7},
        {0, 10, 1, KtkSpinInteger, "12", "1", 1},       // the 2 makes it too large: the 1 comes back
        {0, 10, 1, KtkSpinInteger, "-", "3", 3},        // a lone sign with minimum 0
        {-10, 10, 1, KtkSpinInteger, "-", "-", 3},      // allowed while the minimum is negative
        {0, 100, 0.5, KtkSpinReal, "2.4", "2.4", 5},    // 4.8 rounds half away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* spin = KtkCreateSpinField(c.minimum, c.maximum, 5);
        spin->SetFormat(c.format);
        spin->SetStep(c.step);
        spin->SetValue(3);
        QLineEdit* w = Edit(spin);
        auto* peer = static_cast<KtkMapSpinField*>(KtkMapObjectBase::Of(spin));
        w->selectAll();     // the first key replaces the shown value
        QTest::keyClicks(w, c.typed);
        EXPECT_EQ(peer->GetShownText(), c.shown);
        EXPECT_EQ(w->text().toStdString(), c.shown);
        EXPECT_EQ(spin->GetValue(), c.value);
    }
}

// The arrows' ValueChange carries the value the field holds, clamped to the range.
TEST_F(KtkMapTextFieldTest, SpinArrowsReportTheClampedValue)
{
    auto* spin = KtkCreateSpinField(0, 10, 5);
    spin->SetFormat(KtkSpinInteger);
    spin->SetValue(9);
    QLineEdit* w = Edit(spin);
    QTest::keyClick(w, Qt::Key_Up);
    QTest::keyClick(w, Qt::Key_Up);
    ASSERT_EQ(Count(KtkEv::ValueChange), 2);
    EXPECT_EQ(Of(KtkEv::ValueChange)[0].value, 10);
    EXPECT_EQ(Of(KtkEv::ValueChange)[1].value, 10);
    EXPECT_EQ(w->text(), "10");
    auto* peer = static_cast<KtkMapSpinField*>(KtkMapObjectBase::Of(spin));
    QWidget* arrows = peer->GetSpinButton();
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, arrows->height() - 2));
    EXPECT_EQ(spin->GetValue(), 9);
    // Values beyond 16 bits stay whole.
    spin->SetRange(0, 200000);
    spin->SetValue(70000);
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(Of(KtkEv::ValueChange).back().value, 70001);
    // At the top of the int range the arrow stays there.
    spin->SetRange(0, INT_MAX);
    spin->SetValue(INT_MAX);
    QTest::keyClick(w, Qt::Key_Up);
    EXPECT_EQ(spin->GetValue(), INT_MAX);
    EXPECT_EQ(Of(KtkEv::ValueChange).back().value, INT_MAX);
}

TEST_F(KtkMapTextFieldTest, LabelGrowsWithItsTextAndNeverShrinks)
{
    auto* label = KtkCreateTextLabel("ab", 0, 0, 0);
    QWidget* window = ShowWith(label);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->accessibleName(), "ab") << "the painted text is readable from the window";
    KgeoPoint first{0, 0};
    label->GetSize(first);
    label->SetText("a considerably longer text");
    KgeoPoint grown{0, 0};
    label->GetSize(grown);
    EXPECT_GT(grown.x, first.x);
    EXPECT_EQ(window->accessibleName(), "a considerably longer text");
    label->SetText("x");
    KgeoPoint after{0, 0};
    label->GetSize(after);
    EXPECT_EQ(after.x, grown.x);
    KgeoPoint empty{0, 0};
    auto* blank = KtkCreateTextLabel("", 0, 0, 0);
    blank->AdjustSize(empty);
    KgeoPoint two{0, 0};
    auto* pair = KtkCreateTextLabel("xx", 0, 0, 0);
    pair->AdjustSize(two);
    EXPECT_GT(empty.x, 2);
    delete blank;
    delete pair;
}

}  // namespace
