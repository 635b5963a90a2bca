// The main frame on the stand-in control: creation by class identifier, the control's window in its
// pane, the three event sinks, opening and closing with the title, the rules on live menu items, the
// accelerator table and the modeless windows.
#include "testing/temp_dir.h"
#include "viewer/container/tests/container_test_support.h"
#include "viewer/container/vc_commands.h"
#include "viewer/container/vc_contents.h"
#include "viewer/container/vc_hbv_view.h"
#include "viewer/container/vc_main_frame.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_output.h"
#include "viewer/container/vc_ruler_dlg.h"
#include "viewer/container/vc_text.h"
#include "viewer/container/vc_vis_lay_grp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QPlainTextEdit>
#include <QSplitter>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class FrameTest : public FakeControlTest {
protected:
    void SetUp() override
    {
        FakeControlTest::SetUp();
        frame_ = std::make_unique<CMainFrame>();
        // A fatal failure here makes gtest skip the test body, so the tests can use the frame
        // without checking its creation again.
        ASSERT_TRUE(frame_->Create());
        frame_->resize(800, 600);
        frame_->show();
        // Delivers the pending resize and show events, so that a test starts from a laid-out
        // window.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The frame goes before the base fixture is torn down, because it still holds the control
        // that the fixture provides.
        frame_.reset();
        FakeControlTest::TearDown();
    }

    // The text as shown, where a line end is one character. OutputBar()->Length() counts the
    // carriage return and the line feed, so the two sizes differ.
    QString output() const { return frame_->OutputBar()->Edit()->toPlainText(); }

    std::unique_ptr<CMainFrame> frame_;
};

} // namespace

TEST_F(FrameTest, CreatesTheControlByClassIdSetsItsPropertiesAndKeepsItsWindowOverThePane)
{
    // The whole record is compared: creation and the first showing put these three properties in
    // this order and call nothing else.
    EXPECT_EQ(fake().calls, (std::vector<std::string>{"put 103 1", "put 92 1", "put 94 0"}));
    QWidget* window = frame_->Control().ControlWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), frame_->HbvView());
    // Both the splitter and the frame change size, so the pane is resized in two ways before the
    // geometry is compared. The control's window is a child of the view, hence the expected origin
    // 0,0.
    frame_->Splitter()->setSizes({300, 400});
    frame_->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(window->geometry(), QRect(QPoint(0, 0), frame_->HbvView()->size()));
    EXPECT_EQ(frame_->windowTitle(), "HB-Viewer");
}

TEST_F(FrameTest, WithoutARegisteredControlTheFrameIsNotCreated)
{
    // The fixture's frame was created with the control registered. It is destroyed before the
    // registry setting changes, and a second frame is tried below.
    frame_.reset();
    unsetenv("HBV_REGISTRY_USER");
    setenv("HBV_REGISTRY_USER", (directory() + "/empty.ini").c_str(), 1);
    std::vector<std::string> messages;
    // The hook takes the place of the message box: it keeps the text and answers Ok, so the test
    // does not wait for a user.
    ViewerSetMessageHook([&](const ViewerMessageRequest& request) {
        messages.push_back(request.text.toStdString());
        return QMessageBox::Ok;
    });
    CMainFrame frame;
    EXPECT_FALSE(frame.Create());
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot Create HB-Viewer ActiveX Control\n"});
}

// The file of event 2 is named by a path in the file-system encoding, whatever the code page of texts.
TEST_F(FrameTest, TheOutputFileIsFoundInAFolderNamedOutsideAscii)
{
    TstTempDir dir;
    const std::string folder = dir.File("out \xC3\xA4 \xE5\x9F\xBA\xE6\x9D\xBF");
    std::filesystem::create_directory(folder);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the event names it.
    std::ofstream(folder + "/report.txt") << "one\n";
    fake().fire(2, folder + "/report.txt");
    EXPECT_EQ(output(), "one\n");
}

TEST_F(FrameTest, EventsFeedTheOutputWindowAndTheRulerDialog)
{
    // Event 1 carries the text itself, while event 2 carries the path of a file whose contents are
    // appended.
    fake().fire(1, "length 12.5 mm\r\n");
    char path[] = "/tmp/hbvoutXXXXXX";
    // mkstemp replaces the X's in path and creates the file. Only the name is needed, so the
    // descriptor is closed at once.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << "one\ntwo\nthree\n";
    fake().fire(2, path);
    EXPECT_EQ(output(), "length 12.5 mm\none\ntwo\nthree\n");
    EXPECT_TRUE(std::ifstream(path).good());   // the control's file stays
    std::remove(path);
    fake().fire(2, path);   // gone: nothing
    // Length counts stored characters: 14 of text plus CR LF make 16. The file's lines are each
    // stored with their line feed and a CR LF, so 6 + 6 + 8 make 20. The event for the removed
    // file added nothing.
    EXPECT_EQ(frame_->OutputBar()->Length(), 16 + 20);

    // Ruler switched: the dialog comes back only while the user wants it shown.
    frame_->OnRulerParam();
    ASSERT_NE(frame_->RulerDlg(), nullptr);
    EXPECT_TRUE(frame_->RulerDlg()->isVisible());
    // Property 87 is the ruler's switch. Setting it in the fake tells the frame nothing; event 10
    // makes it look at the property and hide or show the dialog.
    fake().properties[87] = false;
    fake().fire(10, "");
    EXPECT_FALSE(frame_->RulerDlg()->isVisible());
    fake().properties[87] = true;
    fake().fire(10, "");
    EXPECT_TRUE(frame_->RulerDlg()->isVisible());
    // Escape is the user's own closing of the dialog, unlike the hiding by event 10 above. After
    // it, switching the ruler off and on again must not bring the dialog back.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(frame_->RulerDlg(), &escape);
    EXPECT_FALSE(frame_->RulerDlg()->isVisible());
    fake().properties[87] = false;
    fake().fire(10, "");
    fake().properties[87] = true;
    fake().fire(10, "");
    EXPECT_FALSE(frame_->RulerDlg()->isVisible());

    frame_->RunCommand(kCmdClearOutput);
    EXPECT_EQ(output(), "");
}

TEST_F(FrameTest, OpenSetsTheTitleAndTheRulesFollowTheOpenMode)
{
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdZoomIn));
    EXPECT_TRUE(frame_->IsCommandEnabled(kCmdToolBar));
    EXPECT_TRUE(frame_->IsCommandEnabled(kCmdOutput));

    frame_->OpenPath("/designs/a.pcb");
    EXPECT_EQ(fake().calls.back(), "DBOpen /designs/a.pcb 0");
    EXPECT_EQ(frame_->windowTitle(), "HB-Viewer - /designs/a.pcb");
    // IsCommandEnabled works out the rule when asked, but the menu actions take the result only
    // when UpdateCommandUI runs. It must therefore run again after property 87 changes below.
    frame_->UpdateCommandUI();
    EXPECT_TRUE(frame_->CommandAction(kCmdZoomIn)->isEnabled());
    EXPECT_FALSE(frame_->CommandAction(kCmdOptions)->isEnabled());
    EXPECT_FALSE(frame_->CommandAction(kCmdRulerParam)->isEnabled());   // the ruler is off
    fake().properties[87] = true;
    frame_->UpdateCommandUI();
    EXPECT_TRUE(frame_->CommandAction(kCmdRulerParam)->isEnabled());
    EXPECT_TRUE(frame_->CommandAction(kCmdRulerInput)->isChecked());

    // The notice command needs an open design with a notice; its check mark shows only while one is open.
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdNotice));
    // Both properties are set before the question is asked, and no UpdateCommandUI is needed
    // because the rule reads the control directly.
    fake().properties[48] = true;
    fake().properties[45] = true;
    EXPECT_TRUE(frame_->IsCommandEnabled(kCmdNotice));
    EXPECT_TRUE(frame_->IsCommandChecked(kCmdNotice));

    // A toggle sets the opposite; a method is called by its DISPID.
    fake().calls.clear();
    // The record was cleared, so the comparison below covers just these two commands. Property 37
    // had not been set, so the toggle writes 1; reading it leaves no line in the record.
    EXPECT_TRUE(frame_->RunCommand(kCmdGrid));
    EXPECT_TRUE(frame_->RunCommand(kCmdZoomIn));
    EXPECT_EQ(fake().calls, (std::vector<std::string>{"put 37 1", "call 8"}));

    // A footprint library: zoom, print and ruler off until a footprint is shown; comments and groups stay off.
    fake().modeAfterOpen = 8;
    // The mode set just above takes effect with this open, which replaces the board's rules by
    // those of a library.
    frame_->OpenPath("/lib/parts.ftp");
    for (const std::uint32_t id : {kCmdZoomIn, kCmdPrint, kCmdRulerInput, kCmdOptions, kCmdCommentInput,
                                   kCmdNetColours, kCmdVisLayerGroups})
        EXPECT_FALSE(frame_->IsCommandEnabled(id)) << id;
    // The footprint is added after the open, so the tree must be refreshed before it has an entry
    // to select. Selecting the child shows the footprint and puts its name in the title.
    fake().foots = {"FP1"};
    frame_->InfoView()->RefreshContents();
    frame_->InfoView()->Tree()->setCurrentItem(frame_->InfoView()->Tree()->topLevelItem(0)->child(0));
    EXPECT_EQ(frame_->windowTitle(), "HB-Viewer - /lib/parts.ftp [FP1]");
    for (const std::uint32_t id : {kCmdZoomIn, kCmdPrint, kCmdRulerInput, kCmdOptions})
        EXPECT_TRUE(frame_->IsCommandEnabled(id)) << id;
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdCommentInput));

    // A failed open leaves the bare title.
    fake().openAnswer = false;
    // The open fails while another file is open, so title and rules must fall back to the state
    // with no design and not keep those of the library.
    frame_->OpenPath("/designs/broken.pcb");
    EXPECT_EQ(frame_->windowTitle(), "HB-Viewer");
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdFileClose));
    EXPECT_FALSE(frame_->RunCommand(kCmdZoomIn));
    // Properties 45 and 48 are still true in the fake. The command is off and unchecked only
    // because no design is open.
    EXPECT_FALSE(frame_->IsCommandEnabled(kCmdNotice));
    EXPECT_FALSE(frame_->IsCommandChecked(kCmdNotice));
}

TEST_F(FrameTest, CloseKeepsTheFilterAndDisablesTheDialogs)
{
    // The components are stored under the empty key, which stands for no target board, so the list
    // has entries to filter.
    fake().refs[""] = FakeComponents({"R1", "C1"}, 0);
    frame_->OpenPath("/designs/a.pcb");
    frame_->OnRulerParam();
    frame_->OnVisLayerGroups();
    frame_->InfoView()->FilterEdit()->setText("R*");
    frame_->InfoView()->ApplyFilter();
    frame_->OnFileClose();
    // DBClose is the last call: neither the dialogs nor the list ask the control for anything
    // recorded after it.
    EXPECT_EQ(fake().calls.back(), "DBClose");
    EXPECT_EQ(frame_->windowTitle(), "HB-Viewer");
    EXPECT_EQ(frame_->InfoView()->Filter(), "R*");
    // The two dialogs react differently to closing: the ruler dialog has its controls disabled,
    // while the layer group dialog is hidden.
    EXPECT_FALSE(frame_->RulerDlg()->SearchBox()->isEnabled());
    EXPECT_FALSE(frame_->VisLayGrpDlg()->isVisible());
}

TEST_F(FrameTest, AcceleratorsAreTranslatedBeforeTheFocusWidgetSeesTheKey)
{
    frame_->OpenPath("/designs/a.pcb");
    QLineEdit* filter = frame_->InfoView()->FilterEdit();
    filter->setText("R1*");
    // The selection makes a wrongly delivered key visible: Ctrl+C would put "R1*" on the
    // clipboard, and Ctrl+V would replace the filter's text.
    filter->selectAll();
    QApplication::clipboard()->setText("before");
    fake().calls.clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(filter, &copy);
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(filter, &paste);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(filter->text(), "R1*");
    QKeyEvent ruler(QEvent::KeyPress, Qt::Key_I, Qt::ControlModifier);
    QApplication::sendEvent(filter, &ruler);
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(frame_->InfoView()->Tree(), &undo);
    EXPECT_EQ(fake().calls, (std::vector<std::string>{"put 87 1", "call 25"}));
}

TEST_F(FrameTest, DroppedFilesOpenOnlyTheFirst)
{
    frame_->OnDropFiles({QUrl("https://example.com/not-a-file.pcb")});   // no local path: ignored
    frame_->OnDropFiles({QUrl::fromLocalFile("/d/first.pcb"), QUrl::fromLocalFile("/d/second.pcb"),
                         QUrl::fromLocalFile("/d/third.pcb")});
    EXPECT_EQ(fake().calls.back(), "DBOpen /d/first.pcb 0");
    // Counting the lines that begin with DBOpen shows that neither the web address nor the second
    // and third files were opened, which the last call alone would not prove.
    EXPECT_EQ(std::count_if(fake().calls.begin(), fake().calls.end(),
                            [](const std::string& call) { return call.rfind("DBOpen", 0) == 0; }),
              1);
    EXPECT_EQ(frame_->windowTitle(), "HB-Viewer - /d/first.pcb");
}

// File URLs, as the Open dialog and a drop give them, name the file by its exact bytes, also where the
// name is not UTF-8; the help file is opened by such a URL.
TEST(ViewerFileUrls, CarryTheFileNamesBytesBothWays)
{
    // The first and last names are not valid UTF-8. The middle one is, but holds %20, # and ?,
    // which would change meaning if they were not escaped in the URL.
    for (const std::string bytes : {"/d/x\xE4y.pcb", "/d/b\xC3\xA4r \xE5\x9F\xBA%20#?.pcb", "/\xC3/\xFF\xFE"}) {
        SCOPED_TRACE(bytes);
        const QUrl url = ViewerUrlFromPath(bytes);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(ViewerPathBytes(ViewerPathFromUrl(url)), bytes);
        // What a file manager drops: the bytes percent-encoded in a URI list.
        EXPECT_EQ(ViewerPathBytes(ViewerPathFromUrl(QUrl(QString::fromLatin1(url.toEncoded())))), bytes);
    }
    // The Qt file dialog answers names it could decode through QUrl::fromLocalFile.
    const QString name = QString::fromUtf8("/d/b\xC3\xA4r 100%.pcb");
    // The percent sign is part of the name and must not be read as the start of an escape.
    EXPECT_EQ(ViewerPathFromUrl(QUrl::fromLocalFile(name)), name);
    // A host name is kept as a leading //server, except localhost, which is dropped. URLs that
    // name no file give an empty path.
    EXPECT_EQ(ViewerPathFromUrl(QUrl("file://server/d/a.pcb")), "//server/d/a.pcb");
    EXPECT_EQ(ViewerPathFromUrl(QUrl("file://localhost/d/a.pcb")), "/d/a.pcb");
    EXPECT_EQ(ViewerPathFromUrl(QUrl("https://example.com/a.pcb")), "");
    EXPECT_EQ(ViewerPathFromUrl(QUrl()), "");
}

TEST_F(FrameTest, QuitQuestionAnsweredNoKeepsTheDesignOpen)
{
    frame_->OpenPath("/designs/a.pcb");
    ViewerSetMessageHook([](const ViewerMessageRequest&) { return QMessageBox::No; });
    // A new event counts as accepted, so the expectation below holds only if the frame itself
    // refuses the close.
    QCloseEvent event;
    QApplication::sendEvent(frame_.get(), &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_TRUE(frame_->IsOpen());
    EXPECT_NE(fake().calls.back(), "DBClose");
}

TEST_F(FrameTest, CommandLineUnitReachesTheControlAndTheRulerDialog)
{
    frame_->SetUnit(3);
    EXPECT_EQ(fake().unit, 3);
    // The pitch is set before the dialog opens and reads it. Unit 3 shows three decimals, so 2.5
    // becomes "2.500".
    fake().rulerPitch = 2.5;
    frame_->OnRulerParam();
    EXPECT_EQ(frame_->RulerDlg()->PitchEdit()->text(), "2.500");
}

TEST_F(FrameTest, MenusHaveTheirSeparatorsOnceAndTheRulerSubmenuBetweenTwo)
{
    for (QAction* title : frame_->menuBar()->actions()) {
        const QList<QAction*> items = title->menu()->actions();
        // front() and back() need a list that is not empty, so the test stops here otherwise.
        ASSERT_FALSE(items.isEmpty());
        EXPECT_FALSE(items.front()->isSeparator()) << title->text().toStdString();
        EXPECT_FALSE(items.back()->isSeparator()) << title->text().toStdString();
        for (int i = 1; i < items.size(); ++i)
            EXPECT_FALSE(items[i - 1]->isSeparator() && items[i]->isSeparator())
                << title->text().toStdString() << " item " << i;
    }
    QAction* options = frame_->CommandAction(kCmdOptions);
    ASSERT_NE(options, nullptr);
    // The action's parent is the menu that holds it, so its action list gives the order of the
    // entries around Options.
    const QList<QAction*> view = qobject_cast<QWidget*>(options->parent())->actions();
    const auto at = view.indexOf(options);
    ASSERT_LT(at + 3, view.size());
    // Expected after Options: a separator, the ruler submenu, a separator, then Redraw.
    EXPECT_TRUE(view[at + 1]->isSeparator());
    ASSERT_NE(view[at + 2]->menu(), nullptr);
    EXPECT_TRUE(view[at + 2]->menu()->actions().contains(frame_->CommandAction(kCmdRulerParam)));
    EXPECT_TRUE(view[at + 3]->isSeparator());
    EXPECT_EQ(view[at + 4], frame_->CommandAction(kCmdRedraw));
}

TEST_F(FrameTest, ActivatingTheFrameFocusesTheControlUnlessOneOfItsWidgetsHasTheFocus)
{
    QWidget* control = frame_->Control().ControlWindow();
    ASSERT_NE(control, nullptr);
    // Starts with no focused widget, so that focus found after the activation can only come from
    // the frame's handling of it.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_EQ(frame_->focusWidget(), nullptr);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(frame_.get(), &activate);
    ASSERT_NE(frame_->focusWidget(), nullptr);
    // The focus may rest on the control's window or on a widget inside it.
    EXPECT_TRUE(frame_->focusWidget() == control || control->isAncestorOf(frame_->focusWidget()));

    // QApplication::focusWidget() answers only for the active window, so the frame is really
    // activated before the filter takes the focus.
    frame_->activateWindow();
    QApplication::processEvents();
    QLineEdit* filter = frame_->InfoView()->FilterEdit();
    filter->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), filter);
    QApplication::sendEvent(frame_.get(), &activate);
    EXPECT_EQ(QApplication::focusWidget(), filter) << "a focused widget of the frame keeps the focus";
}
