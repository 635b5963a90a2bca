// The program `viewer`: hosts the control beside the contents pane and the output window.
//
//   viewer [-p:unit mm|inch|mil|micron] [design]
//
// With HBV_VIEWER_SCREENSHOT set to a file name, the program takes a picture of its main window (menus,
// contents, the control with its tool bar) with the output window beneath it, once it has started and
// opened the design, writes it there as a PNG, says where it is and ends: this is how the demo shows the
// window where there is no display. Message boxes are then written to stderr and answered with their
// default; the program ends with 1 when the design named could not be opened.
#include "viewer/container/vc_app.h"
#include "viewer/container/vc_command_line.h"
#include "viewer/container/vc_main_frame.h"
#include "viewer/container/vc_output.h"
#include "viewer/container/vc_unattended.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const char* screenshot = std::getenv("HBV_VIEWER_SCREENSHOT");
    // Nobody answers message boxes in screenshot mode: they are logged to stderr and answered with their
    // default, from the start on, since the control may show one while the design is opened.
    std::unique_ptr<ViewerUnattended> unattended;
    if (screenshot)
        unattended = std::make_unique<ViewerUnattended>(stderr);
    CViewerApp app;
    const ViewerCommandLine line = ViewerScanArguments(argc, argv);
    if (!app.InitInstance(line))
        return 1;
    if (screenshot) {
        const QString path = QString::fromLocal8Bit(screenshot);
        CMainFrame* frame = app.MainFrame();
        const bool opened = line.design.empty() || frame->IsOpen();
        frame->OutputBar()->resize(frame->width(), 160);
        QTimer::singleShot(1000, [frame, path, opened] {
            const bool saved = ViewerSaveWindowPicture(*frame, path);
            std::printf(saved ? "HB-Viewer: the main window is in %s\n" : "HB-Viewer: cannot write %s\n",
                        path.toLocal8Bit().constData());
            std::fflush(stdout);
            QApplication::exit(saved && opened ? 0 : 1);
        });
    }
    return QApplication::exec();
}
