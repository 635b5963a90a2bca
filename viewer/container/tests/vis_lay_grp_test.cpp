// The visible-layer group dialogs and the canvas settings dialog on the stand-in control.
#include "viewer/container/tests/container_test_support.h"
#include "platform/com/com_string.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_view_set.h"
#include "viewer/container/vc_viewer_ctl.h"
#include "viewer/container/vc_vis_lay_grp.h"
#include "viewer/control/hbv_ids.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Drives the layer group dialogs and the canvas settings dialog without a real control or a user.
// The fixture creates the control wrapper on a hidden host widget, and its message hook stores
// each box as "text|caption" and returns answer_. A test first sets the fake's state and answers,
// then calls the dialog's handlers directly, and finally compares the fake's recorded calls and
// messages_. Both logs grow until cleared, so checks either clear them first or look only at the
// last entry.
class GroupTest : public FakeControlTest {
protected:
    void SetUp() override
    {
        FakeControlTest::SetUp();
        ASSERT_EQ(control_.Create(kHbvControlClassId, &host_), kComOk);
        // The hook reads answer_ anew at each box, so a test can switch from Cancel to OK between
        // two calls of the same handler.
        ViewerSetMessageHook([this](const ViewerMessageRequest& request) {
            messages_.push_back(request.text.toStdString() + "|" + request.caption.toStdString());
            return answer_;
        });
    }
    void TearDown() override
    {
        control_.Destroy();
        FakeControlTest::TearDown();
    }

    // Declared before control_, so it is destroyed after it: the host outlives the control created
    // on it.
    QWidget host_;
    CViewerCtl control_;
    std::vector<std::string> messages_;
    QMessageBox::StandardButton answer_ = QMessageBox::Ok;
};

} // namespace

TEST_F(GroupTest, NewGroupNameIsOneToSixtyFourBytesOfTheCodeSet)
{
    // The limit counts bytes in this code page, where the kanji takes two: 32 of them make exactly
    // 64. The expected call is compared in UTF-8, where the same name is 96 bytes long.
    ComSetThreadCodePage(kComCodePageJapanese);
    const QString kanji = QString::fromUtf8("層");
    struct Case {
        QString name;
        std::vector<std::string> calls;
        bool accepted;
    } cases[] = {
        {kanji.repeated(33), {}, false},   // 66 bytes, although 33 characters
        {QString(65, u'a'), {}, false},
        {"", {}, false},
        {kanji.repeated(32), {"CreateVisLayerGroup " + kanji.repeated(32).toStdString()}, true},
        {QString(64, u'a'), {"CreateVisLayerGroup " + std::string(64, 'a')}, true},
    };
    for (const Case& c : cases) {
        // Each case compares the whole log, so a leftover call or message from the case before
        // would fail it.
        fake().calls.clear();
        messages_.clear();
        CNewVisLayGrp dialog(control_, nullptr);
        dialog.NameEdit()->setText(c.name);
        dialog.OnOK();
        EXPECT_EQ(fake().calls, c.calls) << c.name.size();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.name.size();
        EXPECT_EQ(messages_.size(), c.accepted ? 0u : 1u);
    }
    // A name in use keeps the dialog open; an unwritable parameter file warns and ends it.
    fake().createAnswer = -1;
    messages_.clear();
    CNewVisLayGrp taken(control_, nullptr);
    taken.NameEdit()->setText("G1");
    taken.OnOK();
    EXPECT_NE(taken.result(), QDialog::Accepted);
    EXPECT_EQ(messages_, std::vector<std::string>{"同一名称の参照層グループが存在します。|Error"});
    fake().createAnswer = 1;
    // The same dialog goes on after its refusal: the second OK shows that the name can be sent
    // again.
    taken.OnOK();
    EXPECT_EQ(taken.result(), QDialog::Accepted);
    EXPECT_EQ(messages_.back().substr(messages_.back().size() - 8), "|Warning");
}

TEST_F(GroupTest, UserGroupsComeFirstAndOnlyTheyCanBeDeleted)
{
    // The constructor fills the list from the fake, so the groups must be in place before the
    // dialog is made.
    fake().openMode = 3;
    fake().userGroups = {"Mine"};
    fake().designGroups = {"Design"};
    CVisLayGrp dialog(control_, nullptr);
    ASSERT_EQ(dialog.List()->count(), 2);
    EXPECT_EQ(dialog.List()->item(0)->text(), "Mine");
    EXPECT_TRUE(dialog.List()->isEnabled());
    // Showing the dialog puts the focus in the list, which makes an entry current: no group is chosen.
    dialog.show();
    // Qt gives keyboard focus only inside the active window. The assertion on hasFocus below keeps
    // the check for no calls from passing merely because the focus never arrived.
    QApplication::setActiveWindow(&dialog);
    dialog.List()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(dialog.List()->hasFocus());
    EXPECT_EQ(fake().calls, std::vector<std::string>{});
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());

    dialog.List()->setCurrentRow(1);
    EXPECT_EQ(fake().calls.back(), "SelectVisLayerGroup Design 0");
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
    // Called past the disabled button: the handler itself must refuse a design group, without even
    // asking.
    dialog.OnDeleteGroup();
    EXPECT_TRUE(messages_.empty());

    dialog.List()->setCurrentRow(0);
    EXPECT_EQ(fake().calls.back(), "SelectVisLayerGroup Mine 1");
    EXPECT_TRUE(dialog.DeleteButton()->isEnabled());
    answer_ = QMessageBox::Cancel;
    dialog.OnDeleteGroup();
    EXPECT_EQ(messages_, std::vector<std::string>{"\"Mine\"を削除します。|確認"});
    // The last call is still the selection, so Cancel sent no delete to the control.
    EXPECT_EQ(fake().calls.back(), "SelectVisLayerGroup Mine 1");

    answer_ = QMessageBox::Ok;
    fake().deleteAnswer = 1;
    // Emptied before the delete, so that the refill after it finds only "Design" and the count
    // drops from 2 to 1. The answer 1 brings a warning, yet the list is refilled all the same.
    fake().userGroups.clear();
    dialog.OnDeleteGroup();
    EXPECT_EQ(fake().calls.back(), "DeleteVisLayerGroup Mine");
    EXPECT_EQ(messages_.back().substr(messages_.back().size() - 8), "|Warning");
    ASSERT_EQ(dialog.List()->count(), 1);   // refilled

    // With a footprint library and nothing shown (or no data), the list and both buttons are off.
    fake().openMode = 8;
    dialog.FillGroups();
    EXPECT_FALSE(dialog.List()->isEnabled());
    EXPECT_FALSE(dialog.CreateButton()->isEnabled());
    EXPECT_FALSE(dialog.DeleteButton()->isEnabled());
}

TEST_F(GroupTest, CanvasSettingsShowTheControlsValuesAndOnlyOkSendsThem)
{
    fake().viewSettings[1] = true;
    {
        CViewSet dialog(control_, nullptr);
        EXPECT_FALSE(dialog.Box(0)->isChecked());
        EXPECT_TRUE(dialog.Box(1)->isChecked());
        dialog.Box(0)->setChecked(true);
        dialog.reject();
    }
    EXPECT_EQ(fake().calls, std::vector<std::string>{});
    CViewSet dialog(control_, nullptr);
    dialog.Box(2)->setChecked(true);
    dialog.OnOK();
    // One digit for each box, 0 to 2: box 1 comes from the control, box 2 was checked here, and
    // the check on box 0 went with the rejected dialog.
    EXPECT_EQ(fake().calls, std::vector<std::string>{"SetViewSettings 011"});
}

TEST_F(GroupTest, ResizingKeepsTheListsClientOffsetAtItsRightAndBottomAndTheButtonsAtTheCorner)
{
    CVisLayGrp dialog(control_, nullptr);
    dialog.show();
    for (const QSize size : {QSize(288, 228), QSize(400, 350)}) {
        dialog.resize(size);
        QApplication::processEvents();
        // The viewport's origin is the list's corner plus its frame. With a one-pixel frame it is
        // (8, 23), so at 288 x 228 the list must end at x 280 and y 191, one pixel above the
        // buttons at 192.
        const QPoint client = dialog.List()->viewport()->mapTo(&dialog, QPoint(0, 0));
        const QRect list = dialog.List()->geometry();
        EXPECT_EQ(list.topLeft(), QPoint(7, 22));
        // Written as x plus width because QRect::right() is one less than that.
        EXPECT_EQ(list.x() + list.width(), size.width() - client.x());
        EXPECT_EQ(list.y() + list.height(), size.height() - client.y() - 14);
        EXPECT_EQ(dialog.CreateButton()->geometry(), QRect(size.width() - 76, size.height() - 36, 26, 24));
        EXPECT_EQ(dialog.DeleteButton()->geometry(), QRect(size.width() - 37, size.height() - 36, 26, 24));
        EXPECT_LT(list.y() + list.height(), dialog.CreateButton()->y()) << "the list ends above the buttons";
    }
}
