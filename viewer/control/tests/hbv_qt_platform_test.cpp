// The control on its Qt platform (offscreen): the control window in a host widget, the tool bar's actions
// and tips, clicks reaching the core, the posted overlays, the comment timer on Qt's clock, the page
// settings dialog scripted, a landscape page printed to a PDF file (checked with poppler's pdfinfo and
// pdftoppm), and the preview frame focused, closed and closed with the control, its page following the
// control's view.
#include "viewer/control/tests/hbv_test_support.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "testing/command_output.h"
#include "toolkit/qt/ktk_map_session.h"
#include "viewer/control/hbv_qt_platform.h"
#include "viewer/control/hbv_qt_preview.h"
#include "viewer/control/hbv_qt_template_dialog.h"
#include "viewer/control/hbv_resources.h"
#include "viewer/core/api/khbv_entry_arrays.h"
#include "viewer/core/khbv_error_box.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace {

void settle(int ms = 0)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (clock.elapsed() < ms);
}

// Presses a button of the next modal template dialog once it runs.
void pressInNextDialog(int button, int check = 0)
{
    QTimer::singleShot(0, [button, check] {
        auto* dialog = dynamic_cast<HbvTemplateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (check)
            dialog->SetChecked(check, true);
        dialog->Press(button);
    });
}

// Answers the next print dialog with a PDF file as the printer, as a user would pick "Print to File".
void printToFileInNextDialog(const std::string& pdf)
{
    QTimer::singleShot(0, [pdf] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf));
        dialog->done(QDialog::Accepted);
    });
}

std::vector<std::string>& errorBoxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

class QtPlatformTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearTestLog();
        ResetTestScript();
        session_ = std::make_unique<KtkMapSession>();
        host_ = std::make_unique<QWidget>();
        host_->resize(500, 300);
        host_->show();
        control_ = new HbvControl(
            core(), [](HbvControl& c) { return std::make_unique<HbvQtPlatform>(c); }, &RecordingDialogs);
        ASSERT_EQ(control_->CreateControlWindow(host_.get(), 0, 0, 500, 300), kComOk);
        settle();
    }
    void TearDown() override
    {
        if (control_)
            control_->Release();
        host_.reset();
        settle();
        session_.reset();
    }
    HbvQtPlatform& platform() { return static_cast<HbvQtPlatform&>(control_->Platform()); }

    // A header band at the top of the page: bandWidth() (400 unless a test changes it) by 40 pixels.
    static int& bandWidth()
    {
        static int width = 400;
        return width;
    }
    static void drawBand(GdiDC* dc)
    {
        const GdiBrush black = GdiBrush::Solid(GdiRgb(0, 0, 0));
        dc->SelectBrush(&black);
        dc->PatBlt(0, 0, bandWidth(), 40, 0xF00021);
        dc->SelectBrush(nullptr);
    }
    // The canvas-updated callback the control registered with the core.
    static HbvNotifyCallback& canvasUpdated()
    {
        static HbvNotifyCallback callback = nullptr;
        return callback;
    }

    // The recording core whose printed page (printed or previewed) carries a header band.
    static const HbvCore& core()
    {
        static const HbvCore printing = [] {
            HbvCore c = RecordingCore();
            c.PrintOut = [](KhbvContext*, GdiDC* dc) {
                TestLog().push_back("PrintOut");
                drawBand(dc);
            };
            c.SetCanvasUpdatedCallback = [](KhbvContext*, HbvNotifyCallback f) { canvasUpdated() = f; };
            c.PrintPage = [](KhbvContext*, GdiDC* dc) {
                TestLog().push_back(dc->Sink() != nullptr ? "PrintPage(vector)" : "PrintPage(pixels)");
                drawBand(dc);
            };
            return c;
        }();
        return printing;
    }

    std::unique_ptr<KtkMapSession> session_;
    std::unique_ptr<QWidget> host_;
    HbvControl* control_ = nullptr;
};

} // namespace

TEST_F(QtPlatformTest, WindowToolBarAndPostedOverlays)
{
    auto* window = static_cast<QWidget*>(control_->Platform().Window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), host_.get());
    EXPECT_NE(TestLogText().find("CreateOverlays(ctx)"), std::string::npos);   // run after the show

    QToolBar* bar = platform().ToolBarWindow();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), control_->ToolBar().ItemCount());
    int visibleButtons = 0;
    for (QAction* action : actions)
        visibleButtons += action->isVisible() && !action->isSeparator();
    EXPECT_EQ(visibleButtons, 19);
    EXPECT_FALSE(actions[0]->isEnabled());   // nothing open yet
    EXPECT_FALSE(actions[0]->toolTip().isEmpty());

    // With data open a click reaches the core; the tool bar follows the window's width.
    TestScript().answers["OpenData"] = 1;
    TestScript().answers["GetOpenMode"] = 3;
    control_->DBOpen("/d/b.pcb", false);
    ClearTestLog();
    const int zoomIn = control_->ToolBar().IndexOf(kHbvCmdZoomIn);
    ASSERT_TRUE(actions[zoomIn]->isEnabled());
    actions[zoomIn]->trigger();
    EXPECT_EQ(TestLogText(), "ZoomIn(ctx)");
    window->resize(640, 300);
    settle();
    EXPECT_EQ(bar->width(), 640);
}

TEST_F(QtPlatformTest, CommentTimerTicksOnQtsClock)
{
    TestScript().answers["OpenData"] = 1;
    control_->DBOpen("/d/b.pcb", false);
    ClearTestLog();
    settle(1100);
    EXPECT_NE(TestLogText().find("CheckComments(ctx) CheckComments(ctx)"), std::string::npos) << TestLogText();
    control_->DBClose();
    ClearTestLog();
    settle(600);
    EXPECT_EQ(TestLogText().find("CheckComments"), std::string::npos);
}

TEST_F(QtPlatformTest, CommentInputAndListRunScripted)
{
    ClearTestLog();
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<HbvTemplateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SetText(201, "two\nlines");
        dialog->Press(1);
    });
    control_->InputComment();
    EXPECT_NE(TestLogText().find("InputComment(ctx,\"two\nlines\")"), std::string::npos) << TestLogText();
    ClearTestLog();
    pressInNextDialog(2);   // Cancel places nothing
    control_->InputComment();
    EXPECT_EQ(TestLogText().find("InputComment("), std::string::npos) << TestLogText();

    HbvCore listing = core();
    listing.GetComments = [](KhbvContext*, KhbvCommentEntryArray& comments) {
        for (int i = 0; i < 2; ++i) {
            KhbvCommentEntry& entry = comments.SetSize(i);
            entry.text.Assign(i == 0 ? "first" : "second");
            entry.number = 10 + i;
            entry.userName.Assign("user");
            entry.hostName.Assign("host");
        }
    };
    listing.JumpToComment = [](KhbvContext*, std::int32_t number) {
        TestLog().push_back("JumpToComment(" + std::to_string(number) + ")");
    };
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = dynamic_cast<HbvTemplateDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QListWidget* list = dialog->ListBox(203);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 2);
        shown.push_back(list->item(0)->text().toStdString());
        list->setCurrentRow(1);
        list->setCurrentRow(0);
        shown.push_back(dialog->Text(204) + " " + dialog->Text(205) + " " + dialog->Text(206));
        dialog->Press(1);
    });
    ClearTestLog();
    platform().RunCommentList(listing, TestContext());
    EXPECT_EQ(TestLogText(), "JumpToComment(11) JumpToComment(10)");
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "10 user host"}));
}

TEST_F(QtPlatformTest, PageSettingsThenALandscapePageToPdf)
{
    ClearTestLog();
    pressInNextDialog(1, 207);   // Landscape, OK
    control_->SetupPage();
    EXPECT_EQ(TestLogText(), "GetPrintOrientation(ctx) SetPrintOrientation(ctx,1)");

    char directory[] = "/tmp/hbvprintXXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string pdf = std::string(directory) + "/page.pdf";
    printToFileInNextDialog(pdf);
    TestScript().answers["GetPrintOrientation"] = 1;
    control_->PrintOut();
    const std::string info = TstCommandOutput("pdfinfo '" + pdf + "' | tr -s ' '");
    EXPECT_NE(info.find("Pages: 1"), std::string::npos) << info;
    EXPECT_NE(info.find("Title: HB-Viewer"), std::string::npos) << info;
    int width = 0, height = 0;
    const std::size_t size = info.find("Page size: ");
    ASSERT_NE(size, std::string::npos);
    std::sscanf(info.c_str() + size, "Page size: %d x %d", &width, &height);
    EXPECT_GT(width, height);   // landscape

    // The page's header band is on the page: dark pixels at the top-left, white further down.
    TstCommandOutput("pdftoppm -r 20 -gray -singlefile '" + pdf + "' '" + directory + "/page'");
    std::ifstream pgm(std::string(directory) + "/page.pgm", std::ios::binary);
    std::string magic;
    int columns = 0, rows = 0, maximum = 0;
    pgm >> magic >> columns >> rows >> maximum;
    pgm.get();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(columns) * rows);
    pgm.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    ASSERT_EQ(magic, "P5");
    ASSERT_GT(columns, rows);
    // The band lies in the top rows, inside the page's margins.
    const auto darkest = *std::min_element(pixels.begin(), pixels.begin() + 15 * columns);
    EXPECT_LT(darkest, 64);
    EXPECT_GT(pixels[(rows / 2) * columns + columns / 2], 200);   // the rest of the page is white
    std::system(("rm -rf '" + std::string(directory) + "'").c_str());
}

TEST_F(QtPlatformTest, APrintThatCannotBeWrittenIsToldInTheErrorBox)
{
    errorBoxes().clear();
    const KhbvErrorBoxHandler old = KhbvSetErrorBoxHandler([](const char* text) { errorBoxes().push_back(text); });
    printToFileInNextDialog("/nonexistent-hbv-folder/page.pdf");
    control_->PrintOut();
    KhbvSetErrorBoxHandler(old);
    ASSERT_FALSE(HbvResourceString(201).empty());
    EXPECT_EQ(errorBoxes(), std::vector<std::string>{HbvResourceString(201)});
}

TEST_F(QtPlatformTest, PreviewOpensOnceClosesAndGoesWithTheControl)
{
    control_->PrintPreview();
    settle();
    HbvPreviewFrame* frame = platform().PreviewFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), "MT-6400 HB-Viewer Print Preview");
    EXPECT_TRUE(platform().IsPreviewOpen());
    EXPECT_FALSE(frame->Bar()->Control(58114)->isEnabled());   // one page only
    // The preview paints the page as the printer gets it: as vectors.
    EXPECT_NE(TestLogText().find("PrintPage(vector)"), std::string::npos) << TestLogText();
    EXPECT_EQ(TestLogText().find("PrintPage(pixels)"), std::string::npos) << TestLogText();
    // Brought to the front again (by PrintPreview or by the user), the open preview draws the page anew:
    // the data or view may have changed since.
    ClearTestLog();
    control_->PrintPreview();                                   // only focuses the open one
    EXPECT_EQ(platform().PreviewFrame(), frame);
    EXPECT_NE(TestLogText().find("PrintPage(vector)"), std::string::npos) << TestLogText();
    ClearTestLog();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(frame, &activate);
    EXPECT_NE(TestLogText().find("PrintPage(vector)"), std::string::npos) << TestLogText();

    frame->Bar()->Press(58112);   // Close
    settle();
    EXPECT_EQ(platform().PreviewFrame(), nullptr);
    EXPECT_FALSE(platform().IsPreviewOpen());

    control_->PrintPreview();
    settle();
    ASSERT_NE(platform().PreviewFrame(), nullptr);
    control_->Release();   // the control goes with its preview
    control_ = nullptr;
    settle();
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_NE(top->windowTitle(), "MT-6400 HB-Viewer Print Preview");
}

TEST_F(QtPlatformTest, TheOpenPreviewFollowsTheControlOnceTheCoreIsDone)
{
    const auto pagesDrawn = [] {
        const std::vector<std::string>& log = TestLog();
        return std::count(log.begin(), log.end(), "PrintPage(vector)");
    };
    TestScript().answers["OpenData"] = 1;
    TestScript().answers["GetOpenMode"] = 3;
    control_->DBOpen("/d/b.pcb", false);
    control_->PrintPreview();
    settle();
    HbvPreviewFrame* frame = platform().PreviewFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(canvasUpdated(), nullptr);
    const QImage before = frame->grab().toImage();

    // The user zooms three times: each time the core draws the canvas (the page would now show a shorter
    // band) and tells the control. The page is drawn once, after the core is done, not inside its drawing.
    bandWidth() = 150;
    ClearTestLog();
    for (int zoom = 0; zoom < 3; ++zoom)
        canvasUpdated()(reinterpret_cast<std::intptr_t>(control_));
    EXPECT_EQ(pagesDrawn(), 0) << TestLogText();
    settle();
    EXPECT_EQ(pagesDrawn(), 1) << TestLogText();
    EXPECT_TRUE(frame->grab().toImage() != before) << "the preview shows the new page";

    // Printing the current view instead of the whole data, and closing the data, change the page too.
    ClearTestLog();
    control_->SetPrintWholeData(false);
    settle();
    EXPECT_EQ(pagesDrawn(), 1) << TestLogText();
    ClearTestLog();
    control_->DBClose();
    settle();
    EXPECT_EQ(pagesDrawn(), 1) << TestLogText();

    // A closed preview is left closed.
    frame->Bar()->Press(58112);
    settle();
    ClearTestLog();
    canvasUpdated()(reinterpret_cast<std::intptr_t>(control_));
    settle();
    EXPECT_EQ(platform().PreviewFrame(), nullptr);
    EXPECT_EQ(pagesDrawn(), 0) << TestLogText();
    bandWidth() = 400;
}
