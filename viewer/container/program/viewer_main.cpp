// The program `viewer`: hosts the control beside the contents pane and the output window.
//
//   viewer [-p:unit mm|inch|mil|micron] [design]
//
// With HBV_VIEWER_SCREENSHOT set to a file name, the program takes a picture of its main window (menus,
// contents, the control with its tool bar) with the output window beneath it, once it has started and
// opened the design, writes it there as a PNG, says where it is and ends: this is how the demo shows the
// window where there is no display.
#include "viewer/container/vc_app.h"
#include "viewer/container/vc_command_line.h"
#include "viewer/container/vc_main_frame.h"

#include "viewer/container/vc_output.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CViewerApp app;
    if (!app.InitInstance(ViewerScanArguments(argc, argv)))
        return 1;
    if (const char* screenshot = std::getenv("HBV_VIEWER_SCREENSHOT")) {
        const QString path = QString::fromLocal8Bit(screenshot);
        app.MainFrame()->OutputBar()->resize(app.MainFrame()->width(), 160);
        QTimer::singleShot(1000, [&app, path] {
            CMainFrame* frame = app.MainFrame();
            const QPixmap window = frame->grab();
            const QPixmap output = frame->OutputBar()->grab();
            QPixmap picture(window.width(), window.height() + output.height());
            picture.fill(Qt::darkGray);
            QPainter painter(&picture);
            painter.drawPixmap(0, 0, window);
            painter.drawPixmap(0, window.height(), output);
            painter.end();
            const bool saved = picture.save(path, "PNG");
            std::printf(saved ? "HB-Viewer: the main window is in %s\n" : "HB-Viewer: cannot write %s\n",
                        path.toLocal8Bit().constData());
            std::fflush(stdout);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
