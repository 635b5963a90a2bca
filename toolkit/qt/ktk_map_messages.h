// The private messages the Qt peers post to one another, as Qt events. The numbers keep the window
// system's private-message offsets so that logs read alike.
#pragma once

#include <QEvent>

enum KtkMapMessage : int {
    KtkMapCommitText = QEvent::User + 0x835,      // Enter in a focused edit: commit (answer 0: consumed)
    KtkMapCancelText = QEvent::User + 0x836,      // Escape in a focused edit: cancel
    KtkMapPointerEntered = QEvent::User + 0x839,  // the pointer entered a window (screen point attached)
    KtkMapPointerLeft = QEvent::User + 0x83A,     // the pointer left it
    KtkMapWindowOpened = QEvent::User + 0x83C,    // a window was made and shown: the Opened event
    KtkMapCloseRequest = QEvent::User + 0x83E,    // the user asked to close: the QueryClose event decides
};

// A private message with a point in screen coordinates.
class KtkMapPointEvent : public QEvent {
public:
    KtkMapPointEvent(KtkMapMessage message, const QPoint& screenPoint)
        : QEvent(static_cast<QEvent::Type>(message)), point(screenPoint)
    {
    }
    QPoint point;
};
