// Unattended runs: message boxes logged and answered, the picture of the main window.
#include "viewer/container/vc_unattended.h"

#include "viewer/container/vc_main_frame.h"
#include "viewer/container/vc_message.h"
#include "viewer/container/vc_output.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace {

// How often a modal window is looked for, and how many Enter keys it gets before it is closed instead.
constexpr int kWatchMilliseconds = 100;
constexpr int kEnterTries = 2;

QMessageBox::StandardButton defaultAnswer(const ViewerMessageRequest& request)
{
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    // Without a default the first button of the box answers, as Enter would choose it.
    for (int bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (request.buttons & bit)
            return static_cast<QMessageBox::StandardButton>(bit);
    return QMessageBox::Ok;
}

// Enter goes where a user's key would go: to the focused widget of the window, which answers with the
// focused button or hands the key on to the window's default button.
void pressEnter(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && window->isAncestorOf(focus) ? focus : window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QPointer<QWidget> alive = target;
    QApplication::sendEvent(target, &press);
    if (alive)
        QApplication::sendEvent(target, &release);
}

// A box's caption before its text, when it has one.
QString captioned(const QString& caption, const QString& text)
{
    return caption.isEmpty() ? text : caption + ": " + text;
}

// The caption and the texts a modal window shows, one line each: its labels and the painted texts that
// name themselves to accessibility.
QString textOf(QWidget* window)
{
    QStringList lines;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(child))
            continue;
        const auto* label = qobject_cast<QLabel*>(child);
        const QString text = label ? label->text() : child->accessibleName();
        if (!text.isEmpty())
            lines << text;
    }
    return captioned(window->windowTitle(), lines.join('\n'));
}

} // namespace

ViewerUnattended::ViewerUnattended(std::FILE* log) : log_(log)
{
    ViewerSetMessageHook([this](const ViewerMessageRequest& request) {
        report(captioned(request.caption, request.text.trimmed()));
        return defaultAnswer(request);
    });
    timer_.setInterval(kWatchMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { answerModalWindow(); });
    timer_.start();
}

ViewerUnattended::~ViewerUnattended()
{
    ViewerSetMessageHook({});
}

void ViewerUnattended::answerModalWindow()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        answering_ = nullptr;
        return;
    }
    if (window != answering_) {
        answering_ = window;
        tries_ = 0;
        report(textOf(window));
    }
    // A window that takes no Enter (a dialog without a default button) is closed as its frame would be.
    if (++tries_ <= kEnterTries)
        pressEnter(window);
    else
        window->close();
}

void ViewerUnattended::report(const QString& text)
{
    std::fprintf(log_, "%s\n", text.toLocal8Bit().constData());
    std::fflush(log_);
}

bool ViewerSaveWindowPicture(CMainFrame& frame, const QString& path)
{
    const QPixmap window = frame.grab();
    const QPixmap output = frame.OutputBar()->grab();
    QPixmap picture(window.width(), window.height() + output.height());
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, window);
    painter.drawPixmap(0, window.height(), output);
    painter.end();
    return picture.save(path, "PNG");
}
