// Dialog peers: creation and placement, modal loops with their bookkeeping, modeless show and hide.
#include "toolkit/qt/ktk_map_dialog.h"

#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Puts toolkit popups and dialogs on a QDialog whose event handlers forward to the peer. Show
// makes the window on first use, then either runs a nested event loop for a modal owner or just
// shows it; Hide ends the loop or hides the window. A close request travels as a posted event to
// OnCloseRequest, which asks OnQueryClose and then calls the owner's Hide, so the window does not
// end itself. The counter kept here is shared by all dialogs and changes only around the nested
// loops.
int modalDepth = 0;

}  // namespace

// The link to the peer can be null, so each handler that uses it tests it first. The cast in
// peer() relies on the constructor storing a KtkMapDialog.
class KtkMapDialogWindow : public QDialog, public KtkMapPeerLink {
public:
    KtkMapDialogWindow(KtkMapDialog* peer, QWidget* parent) : QDialog(parent) { linkedPeer = peer; }
    KtkMapDialog* peer() const { return static_cast<KtkMapDialog*>(linkedPeer); }

protected:
    bool event(QEvent* e) override
    {
        if (static_cast<int>(e->type()) == KtkMapCloseRequest) {
            if (peer())
                peer()->OnCloseRequest();
            return true;
        }
        if (static_cast<int>(e->type()) == KtkMapWindowOpened) {
            if (peer())
                peer()->OnOpened();
            return true;
        }
        return QDialog::event(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // Ignoring the event keeps the window open. The request is posted rather than handled
        // here, so the owner is asked, and perhaps hides the dialog, only after Qt has finished
        // with the close event.
        e->ignore();
        QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(KtkMapCloseRequest)));
    }
    // Enter and Escape never end the dialog by themselves: the toolkit's key handling decides.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!peer() || !peer()->TranslateAccelerator(*e))
            e->ignore();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        // A held key produces repeated releases; these are dropped so that the peer sees only the
        // real one.
        if (peer() && !e->isAutoRepeat())
            peer()->OnKeyRelease(KtkMapTranslateKey(*e));
    }
    // QDialog ends itself through reject, for instance on Escape. Left empty, it leaves done() in
    // Hide as the way out of the modal loop.
    void reject() override {}
    void mousePressEvent(QMouseEvent* e) override
    {
        // Left is 1, middle is 2, and every other button, not just the right one, is 3.
        if (peer())
            peer()->OnButtonPress(e->button() == Qt::LeftButton ? 1 : e->button() == Qt::MiddleButton ? 2 : 3,
                                  {e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnButtonRelease(e->button() == Qt::LeftButton ? 1 : e->button() == Qt::MiddleButton ? 2 : 3,
                                    {e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnMotion({e->position().toPoint().x(), e->position().toPoint().y()});
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The background is filled before the peer is told, so that it does not cover what the
        // peer draws.
        painter.fillRect(rect(), palette().color(QPalette::Button));
        if (peer())
            peer()->OnExpose();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QDialog::resizeEvent(e);
        // The first resize only delivers the initial size and is not reported; the peer hears of
        // later changes.
        if (peer() && sizeSeen_)
            peer()->OnResize(width(), height());
        sizeSeen_ = true;
    }
    void moveEvent(QMoveEvent* e) override
    {
        QDialog::moveEvent(e);
        if (peer())
            peer()->OnMove();
    }

private:
    bool sizeSeen_ = false;
};

KtkMapDialog::KtkMapDialog(KtkPopup* owner) : KtkMapWindowBase(owner) {}

KtkMapDialog::~KtkMapDialog() = default;

int KtkMapDialog::GetModalDepth() { return modalDepth; }

QDialog* KtkMapDialog::dialog() const { return static_cast<QDialog*>(GetWindow()); }

// A popup that is not of the Dialog kind counts as modeless.
bool KtkMapDialog::IsOwnerModal() const
{
    KtkObjectBase* owner = GetOwner();
    return owner->IsKindOf(KtkKind::Dialog) && static_cast<KtkDialog*>(owner)->IsModal();
}

// The content sets the size first and the frame extras come on top. The menu bar's height is added
// only as long as no window exists.
void KtkMapDialog::AdjustSize(KgeoPoint& size)
{
    if (KtkObjectBase* content = GetOwnerWindow()->GetContent())
        content->AdjustSize(size);
    size.x += frameExtraWidth_;
    size.y += frameExtraHeight_;
    if (!GetWindow() && GetOwnerWindow()->GetMenuBar())
        size.y += kBarHeight;
}

// A dialog not placed by its owner stands at the pointer by the placement modes (centred on it by
// default), narrowed to the work area and kept inside it.
void KtkMapDialog::placeOnScreen(KgeoPoint& position, const KgeoPoint& size) const
{
    const QPoint p = QCursor::pos();
    const int horizontal = GetOwnerWindow()->GetHorizontalPlacement();
    const int vertical = GetOwnerWindow()->GetVerticalPlacement();
    // With the pointer at x 500 and a width of 200, mode 0 starts the dialog at 500, mode 1 at 300
    // and any other at 400. Vertically, modes 2 and 3 play the same parts.
    position.x = horizontal == 0 ? p.x() : horizontal == 1 ? p.x() - size.x : p.x() - size.x / 2;
    position.y = vertical == 2 ? p.y() : vertical == 3 ? p.y() - size.y : p.y() - size.y / 2;
    position = KtkMapClampToWorkArea(position, size, KtkMapWorkArea());
}

void KtkMapDialog::CreatePeerWindow(KtkObjectBase* parent)
{
    KtkWindowBase* owner = GetOwnerWindow();
    auto* window = new KtkMapDialogWindow(this, WindowOf(parent));
    setWindow(window);
    window->setWindowTitle(KtkMapText(owner->GetTitle()));
    window->setModal(false);
    KgeoPoint size;
    owner->GetSize(size);
    // A size of 0 by 0 means that the owner set none, so it is worked out from the content.
    if (size.x == 0 && size.y == 0)
        AdjustSize(size);
    const KgeoBox area = KtkMapWorkArea();
    // Only the width is limited, and only when the work area has a width at all.
    if (area.x2 > area.x1 && size.x > area.x2 - area.x1)
        size.x = area.x2 - area.x1;
    KgeoPoint position = *owner->GetPosition();
    // Both coordinates at -1 stand for a dialog that was not placed by its owner.
    if (position.x == -1 && position.y == -1)
        placeOnScreen(position, size);
    // The initial size also becomes the smallest tracking size, unless one was set before.
    if (minTrackWidth_ == 0)
        minTrackWidth_ = size.x;
    if (minTrackHeight_ == 0)
        minTrackHeight_ = size.y;
    window->setGeometry(position.x, position.y, size.x, size.y);
    // The owner's box takes the size and position actually used, which may differ from what it
    // asked for.
    owner->SetGeometryBox(KgeoBox(position.x, position.y, position.x + size.x, position.y + size.y));
    if (!icon_.isNull())
        applyIcon();
    applyTransparency();
    if (KtkObjectBase* content = owner->GetContent())
        content->Show();
}

void KtkMapDialog::runModal()
{
    // The hold and the depth are taken before exec and given back after it, in reverse order, so a
    // dialog opened by a handler inside this loop nests: the depth goes to 2 and back to 1. The
    // owner is still used after the loop, so this peer and its owner must outlive it.
    const KtkMapModalHold hold = KtkMapEnterModal(dialog());
    ++modalDepth;
    // The Opened event comes from inside the loop, once the dialog shows.
    QCoreApplication::postEvent(dialog(), new QEvent(static_cast<QEvent::Type>(KtkMapWindowOpened)));
    QPointer<QDialog> running = dialog();
    running->exec();
    --modalDepth;
    KtkMapLeaveModal(hold, WindowOf(GetOwner()->GetParentObject()));
}

// For a modal owner this returns only after the loop has ended. A modeless one returns at once,
// having reported the opening directly instead of through a posted event.
void KtkMapDialog::Show()
{
    if (!GetWindow())
        CreatePeerWindow(GetOwner()->GetParentObject());
    if (IsOwnerModal()) {
        runModal();
        return;
    }
    GetWindow()->show();
    if (GetOwner()->GetParent())
        GetWindow()->activateWindow();
    OnOpened();
}

void KtkMapDialog::Hide()
{
    QDialog* d = dialog();
    if (!d)
        return;
    if (IsOwnerModal()) {
        if (GetOwnerWindow()->GetMenuBar())
            frameExtraHeight_ -= kBarHeight;
        // Ends exec in runModal; the Show that started the loop returns later, once control is
        // back there. The window object stays and serves the next Show.
        d->done(0);
    } else {
        d->hide();
    }
}

void KtkMapDialog::OnCloseRequest()
{
    // Only the answer 1 lets the dialog close. Going through the owner's Hide, not the peer's,
    // lets the toolkit object take part.
    if (OnQueryClose() == 1)
        GetOwner()->Hide();
}
