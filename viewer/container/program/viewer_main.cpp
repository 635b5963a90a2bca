// The program `viewer`: hosts the control beside the contents pane and the output window.
//
//   viewer [-p:unit mm|inch|mil|micron] [design]
//
// With HBV_VIEWER_SCREENSHOT set to a file name, the program takes a picture of its whole main window
// once it has started and opened the design, writes it there as a PNG, says where it is and ends: this
// is how the demo shows the window where there is no display.
#include "viewer/container/vc_app.h"
#include "viewer/container/vc_command_line.h"
#include "viewer/container/vc_main_frame.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CViewerApp app;
    if (!app.InitInstance(ViewerJoinArguments(argc, argv)))
        return 1;
    if (const char* screenshot = std::getenv("HBV_VIEWER_SCREENSHOT")) {
        const QString path = QString::fromLocal8Bit(screenshot);
        QTimer::singleShot(1000, [&app, path] {
            const bool saved = app.MainFrame()->grab().save(path, "PNG");
            std::printf(saved ? "HB-Viewer: the main window is in %s\n" : "HB-Viewer: cannot write %s\n",
                        path.toLocal8Bit().constData());
            std::fflush(stdout);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
