// Running with nobody at the screen (the program's screenshot mode): every message box, the program's own
// and the control's, has its caption and text written to a log (stderr) and is answered with its default
// button, so that a start on a missing or damaged design still comes to an end.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdio>

class CMainFrame;
class QWidget;

class ViewerUnattended : public QObject {
public:
    // Starts answering at once (message boxes may come up while the program starts).
    explicit ViewerUnattended(std::FILE* log);
    ~ViewerUnattended() override;
    ViewerUnattended(const ViewerUnattended&) = delete;
    ViewerUnattended& operator=(const ViewerUnattended&) = delete;

private:
    void answerModalWindow();
    void report(const QString& text);

    std::FILE* log_;
    QTimer timer_;
    QPointer<QWidget> answering_;
    int tries_ = 0;
};

// Saves a picture of the main window with the output window beneath it as a PNG; false when it cannot be
// written.
bool ViewerSaveWindowPicture(CMainFrame& frame, const QString& path);
