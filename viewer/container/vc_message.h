// The program's message boxes. Every question and notice goes through ViewerMessage, which a test may
// replace with a hook that records the message and answers it without a window.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

struct ViewerMessageRequest {
    QString text;
    QString caption;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
};

using ViewerMessageHook = std::function<QMessageBox::StandardButton(const ViewerMessageRequest&)>;

// Shows the message modally over parent (or answers through the hook) and gives the button chosen.
QMessageBox::StandardButton ViewerMessage(QWidget* parent, const ViewerMessageRequest& request);
// Installs a hook (an empty one restores the message boxes).
void ViewerSetMessageHook(ViewerMessageHook hook);
