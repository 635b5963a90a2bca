// The program as a user starts it, on the real control library: `viewer -p:unit mm demo_board.pcb` with
// the control registered for the user. The main window shows the board in the control's canvas, Zoom In
// changes what the canvas shows.
// Grabbed offscreen; with HBV_VIEWER_TEST_PICTURES set to a folder, the pictures are written there to be
// looked at.
#include "platform/com/com_server.h"
#include "testing/temp_dir.h"
#include "viewer/container/vc_app.h"
#include "viewer/container/vc_command_line.h"
#include "viewer/container/vc_commands.h"
#include "viewer/container/vc_main_frame.h"
#include "viewer/container/vc_resources.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_viewer_ctl.h"

#include <QApplication>
#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QMimeData>
#include <QDropEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

QImage grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void keep(const QImage& picture, const char* name)
{
    if (const char* folder = std::getenv("HBV_VIEWER_TEST_PICTURES"))
        picture.save(QString::fromLocal8Bit(folder) + "/" + name);
}

// Pixels that differ from the picture's top-left one.
int notBackground(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) != picture.pixel(0, 0) ? 1 : 0;
    return count;
}

class ViewerWithControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("HBV_REGISTRY_USER", dir_.File("user.ini").c_str(), 1);
        setenv("HBV_REGISTRY_MACHINE", dir_.File("machine.ini").c_str(), 1);
        setenv("KLANG", "english", 1);
        ASSERT_EQ(ComCallServerEntry(HBV_CONTROL_LIBRARY, "DllRegisterServer"), kComOk);
        board_ = dir_.File("demo_board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board_);
        ViewerSetMessageHook([](const ViewerMessageRequest& request) {
            return (request.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        app_.reset();
        settle();
        ViewerUseOwnResources();   // the English library chosen at start stays with the process otherwise
        ViewerSetMessageHook({});
        unsetenv("HBV_REGISTRY_USER");
        unsetenv("HBV_REGISTRY_MACHINE");
        unsetenv("KLANG");
    }

    CMainFrame* start(std::vector<std::string> arguments)
    {
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        // The program's directory in the build tree, where the English library lies beside the program.
        app_ = std::make_unique<CViewerApp>(std::filesystem::path(HBV_VIEWER_PROGRAM).parent_path().string());
        if (!app_->InitInstance(ViewerScanArguments(static_cast<int>(argv.size()) - 1, argv.data())))
            return nullptr;
        CMainFrame* frame = app_->MainFrame();
        frame->resize(1000, 700);
        frame->show();
        settle();
        return frame;
    }

    TstTempDir dir_;
    std::string board_;
    std::unique_ptr<CViewerApp> app_;
};

} // namespace

TEST_F(ViewerWithControlTest, ShowsTheBoardAndZoomsIn)
{
    CMainFrame* frame = start({"viewer", "-p:unit", "mm", board_});
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(app_->IsEnglish()) << "KLANG=english takes the English library beside the program";
    EXPECT_EQ(frame->menuBar()->actions().front()->text(), "&File");
    CViewerCtl& control = frame->Control();
    ASSERT_TRUE(control.IsCreated());
    EXPECT_EQ(control.OpenMode() & 3u, 3u);
    QWidget* window = control.ControlWindow();
    ASSERT_NE(window, nullptr);
    QWidget* canvas = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->windowTitle() == "HB-Viewer-Control")
            canvas = child;
    ASSERT_NE(canvas, nullptr);
    ASSERT_GT(canvas->width(), 400);
    ASSERT_GT(canvas->height(), 300);

    const QImage whole = grab(frame);
    keep(whole, "viewer-board.png");
    const QImage first = grab(canvas);
    EXPECT_GE(notBackground(first), first.width() * first.height() / 4) << "the board fills the canvas";

    ASSERT_TRUE(frame->RunCommand(kCmdZoomIn));
    settle();
    const QImage zoomed = grab(canvas);
    keep(grab(frame), "viewer-zoomed.png");
    EXPECT_NE(zoomed, first);
}

// Linux names files in UTF-8 bytes (or any bytes): the design named on the command line opens whatever
// characters its folder has, though the control works in code page 1252 here.
TEST_F(ViewerWithControlTest, OpensADesignInAFolderNamedOutsideAscii)
{
    // A refused open shows the control's modal box: close it, so that a failure fails and does not hang.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(100);
    // An umlaut, kanji, and a Latin-1 byte that is no UTF-8 at all.
    for (const char* folder : {"dir \xC3\xA4", "\xE5\x9F\xBA\xE6\x9D\xBF", "x\xE4y"}) {
        SCOPED_TRACE(folder);
        const std::string board = dir_.File(folder) + "/board.pcb";
        std::filesystem::create_directory(dir_.File(folder));
        std::filesystem::copy_file(board_, board);
        app_.reset();   // one program at a time
        settle();
        CMainFrame* frame = start({"viewer", board});
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Control().OpenMode() & 3u, 3u);
        if (folder[0] != 'x') {
            EXPECT_TRUE(frame->windowTitle().endsWith(" - " + QString::fromUtf8(board.c_str())))
                << frame->windowTitle().toStdString();
        }
    }
}

// A design dropped on the window or picked in the Open dialog is named by a file URL whose path holds the
// file name's bytes percent-encoded, as a file manager or the desktop's file chooser gives it; a name
// that is not UTF-8 reaches the control as it is.
TEST_F(ViewerWithControlTest, OpensADroppedOrChosenDesignWhoseNameIsNotUtf8)
{
    QTimer closer;   // a refused open shows the control's modal box: close it so that the test fails
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(100);
    std::filesystem::create_directory(dir_.File("b\xFCro"));
    const std::string board = dir_.File("b\xFCro") + "/x\xE4y.pcb";
    std::filesystem::copy_file(board_, board);
    CMainFrame* frame = start({"viewer"});
    ASSERT_NE(frame, nullptr);
    const QByteArray url = "file://" + QByteArray::fromStdString(board).toPercentEncoding("/");
    QMimeData data;
    data.setData("text/uri-list", url + "\r\n");
    // The drag enters first: a drop goes to the widget that accepted it there.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &drop);
    EXPECT_EQ(frame->Control().OpenMode() & 3u, 3u);

    // The Open dialog answers the same URL.
    frame->OnFileClose();
    ASSERT_EQ(frame->Control().OpenMode() & 3u, 0u);
    frame->OpenUrl(QUrl::fromEncoded(url));
    EXPECT_EQ(frame->Control().OpenMode() & 3u, 3u);
}

// A panel named relative to the current directory opens with the boards it places: they are found beside
// the panel, not beside the directory the program was started in.
TEST_F(ViewerWithControlTest, OpensAPanelNamedRelativeToTheCurrentDirectory)
{
    QTimer closer;   // a refused open shows the control's modal box: close it so that the test fails
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(100);
    const std::filesystem::path designs = std::filesystem::absolute("../../../demo/designs");
    std::filesystem::create_directory(dir_.File("designs"));
    for (const char* file : {"demo_panel.pnl", "demo_board.pcb"})
        std::filesystem::copy_file(designs / file, dir_.File("designs") + "/" + file);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.File(""));
    const std::string full = (std::filesystem::current_path() / "designs/demo_panel.pnl").string();
    CMainFrame* frame = start({"viewer", "designs/demo_panel.pnl"});
    std::filesystem::current_path(before);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Control().OpenMode() & 5u, 5u);
    EXPECT_EQ(frame->windowTitle().toStdString(), "HB-Viewer - " + full);
}
