// Window peers: placement in the work area, sizes, icons, transparency, the modal bookkeeping, the events
// of a window's input and the key handling that runs before the window's widgets.
#include "toolkit/qt/ktk_map_window_base.h"

#include "foundation/k_config.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>

namespace {

int minimum(int a, int b) { return a < b ? a : b; }

bool isEdit(QWidget* w) { return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w); }

// A read-only text does not count, so Enter and Tab in it act on the window instead of the text.
bool isEditableMultiLine(QWidget* w)
{
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

bool canUndo(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->isUndoAvailable();
    if (auto* text = qobject_cast<QTextEdit*>(w))
        return text->document()->isUndoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->document()->isUndoAvailable();
    return false;
}

// The toolkit object a widget of a Qt peer stands for, null for other widgets.
KtkObjectBase* ownerOf(QWidget* w)
{
    // A cross cast: the link is a second base class beside the Qt widget, so plain Qt widgets, and
    // null, give null.
    auto* link = dynamic_cast<KtkMapPeerLink*>(w);
    return link && link->linkedPeer ? link->linkedPeer->GetOwner() : nullptr;
}

bool isCanvas(QWidget* w)
{
    KtkObjectBase* owner = ownerOf(w);
    return owner && owner->IsKindOf(KtkKind::Graphics);
}

bool isGridCanvas(QWidget* w)
{
    KtkObjectBase* owner = ownerOf(w);
    return owner && owner->IsKindOf(KtkKind::GridBase);
}

bool isButtonUsable(KtkButton* button)
{
    if (!button || !button->IsEnabledFlag())
        return false;
    // A button without a Qt window is judged by its enabled flag alone; with one, both have to
    // agree.
    QWidget* w = KtkMapObjectBase::WindowOf(button);
    return !w || w->isEnabled();
}

// Sends a private message to a widget; true when the widget used it up.
bool sendMessage(QWidget* w, KtkMapMessage message)
{
    QEvent event(static_cast<QEvent::Type>(message));
    // A new QEvent starts out accepted. Clearing the flag makes a widget that does not know the
    // message answer false.
    event.setAccepted(false);
    QCoreApplication::sendEvent(w, &event);
    return event.isAccepted();
}

// The grid's cell editors: which keys go on to the grid canvas that holds the editor.
bool forwardsToGrid(KtkObjectBase* control, int qtKey, Qt::KeyboardModifiers modifiers)
{
    // A null control is of no kind, so all the exceptions below fail and the key goes to the grid.
    auto is = [control](int kind) { return control && control->IsKindOf(kind); };
    const bool altOnly = (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) == Qt::AltModifier;
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Alt+Enter stays in a multi-line editor; any other Enter there goes to the grid. A button
        // keeps Enter for itself.
        return !is(KtkKind::Button) && !(altOnly && is(KtkKind::MultiLineField));
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Editors with a caret and lists need the sideways arrows themselves.
        return !is(KtkKind::TextField) && !is(KtkKind::SpinField) && !is(KtkKind::MultiLineField) &&
               !is(KtkKind::ListBase);
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Text fields are missing from this list on purpose of the key: a single line has no use
        // for up and down, so they go to the grid.
        return !is(KtkKind::MultiLineField) && !is(KtkKind::SpinField) && !is(KtkKind::ListBase);
    default:
        return false;
    }
}

}  // namespace

KtkMapWindowBase::KtkMapWindowBase(KtkWindowBase* owner) : KtkMapPeer<KtkWindowPeer>(owner) {}

KtkMapWindowBase::~KtkMapWindowBase() = default;

KtkWindowBase* KtkMapWindowBase::GetOwnerWindow() const { return static_cast<KtkWindowBase*>(GetOwner()); }

void KtkMapWindowBase::SetOwnerSize(int width, int height)
{
    // Works on a copy of the box: the origin stays and only the far corner moves.
    KgeoBox box = *GetOwner()->GetGeometryBox();
    box.SetX2(box.x1 + width);
    box.SetY2(box.y1 + height);
    GetOwner()->SetGeometryBox(box);
}

void KtkMapWindowBase::MoveOwnerTo(int x, int y)
{
    const KgeoBox& box = *GetOwner()->GetGeometryBox();
    GetOwner()->SetGeometryBox(KgeoBox(x, y, x + box.x2 - box.x1, y + box.y2 - box.y1));
}

void KtkMapWindowBase::Resize(const KgeoPoint& size)
{
    QWidget* w = GetWindow();
    if (!w)
        return;
    // The tracked minimum follows a smaller request down but is never raised here: 300 becomes 200
    // on a request for 200 and stays 300 on one for 400.
    minTrackWidth_ = minimum(minTrackWidth_, size.x);
    minTrackHeight_ = minimum(minTrackHeight_, size.y);
    KtkObjectBase* content = GetOwnerWindow()->GetContent();
    const KgeoPoint clientSize{size.x - frameExtraWidth_, size.y - frameExtraHeight_};
    // Qt sends no resize event when the size does not change, so the content is fitted here
    // directly.
    if (w->width() == size.x && w->height() == size.y) {
        if (content)
            content->Resize(clientSize);
        return;
    }
    w->resize(size.x, size.y);
    // Qt holds back the resize event of a hidden window until it is shown. Calling OnResize now
    // updates the owner and its content without waiting for that.
    if (!w->isVisible()) {
        OnResize(clientSize.x, clientSize.y);
        return;
    }
    if (w->width() == size.x && w->height() == size.y) {
        if (content)
            content->Redraw();
        return;
    }
    SetOwnerSize(w->width(), w->height());     // the window system imposed another size
    if (content)
        content->Resize({w->width() - frameExtraWidth_, w->height() - frameExtraHeight_});
}

void KtkMapWindowBase::MoveTo(const KgeoPoint& position)
{
    QWidget* w = GetWindow();
    // A maximized window keeps its place.
    if (!w || w->isMaximized())
        return;
    const KgeoPoint p = KtkMapClampToWorkArea(position, {w->width(), w->height()}, KtkMapWorkArea());
    w->move(p.x, p.y);
}

void KtkMapWindowBase::SetGeometry(const KgeoBox& box)
{
    QWidget* w = GetWindow();
    if (!w)
        return;
    const KgeoPoint size{box.x2 - box.x1, box.y2 - box.y1};
    minTrackWidth_ = minimum(minTrackWidth_, size.x);
    minTrackHeight_ = minimum(minTrackHeight_, size.y);
    // The position is clamped for the new size, not the current one; the size itself is applied as
    // given.
    const KgeoPoint p = KtkMapClampToWorkArea({box.x1, box.y1}, size, KtkMapWorkArea());
    w->setGeometry(p.x, p.y, size.x, size.y);
}

bool KtkMapWindowBase::IsMinimized()
{
    QWidget* w = GetWindow();
    return w && w->isMinimized();
}

QIcon KtkMapWindowBase::LoadDefaultIcon()
{
    if (const char* root = KGetConfigVar("KLOCALROOT")) {
        const QString path = QString::fromLocal8Bit(root) + "/ksys/pix/other/koral.ico";
        if (QFileInfo(path).isFile()) {
            QIcon icon(path);
            // A file can exist and still hold no readable image; an icon without sizes shows that,
            // and the style's icon is used instead.
            if (!icon.availableSizes().isEmpty())
                return icon;
        }
    }
    return QApplication::style() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon) : QIcon();
}

void KtkMapWindowBase::applyIcon()
{
    // Without a window nothing happens here; icon_ still holds the icon for a later call.
    if (QWidget* w = GetWindow())
        w->setWindowIcon(icon_);
}

void KtkMapWindowBase::SetIconFile(const char* path)
{
    // A null path becomes an empty name, which is no file, and so ends at the default icon.
    const QString file = QString::fromLocal8Bit(path ? path : "");
    QIcon icon = QFileInfo(file).isFile() ? QIcon(file) : QIcon();
    icon_ = icon.availableSizes().isEmpty() ? LoadDefaultIcon() : icon;
    applyIcon();
}

void KtkMapWindowBase::SetIconBitmap(KtkBitmap* bitmap)
{
    (void)bitmap;
    icon_ = LoadDefaultIcon();
    applyIcon();
}

void KtkMapWindowBase::AttachMenuBar(KtkMenuBar* menuBar)
{
    // Menu bars have no window of their own in this binding yet: only the frame's bookkeeping changes.
    const bool had = GetOwnerWindow()->GetMenuBar() != nullptr;
    // The height is counted once: replacing one menu bar by another changes nothing. This relies
    // on being called before the owner stores or clears its menu bar, since had is read from the
    // owner.
    if (menuBar && !had)
        frameExtraHeight_ += kBarHeight;
    else if (!menuBar && had)
        frameExtraHeight_ -= kBarHeight;
}

void KtkMapWindowBase::SetStatusBar(KtkStatusBar*) {}

void KtkMapWindowBase::SetClientGeometry(const KgeoBox& clientBox)
{
    // The frame's extras stand above the client area (menu and tool bars), the sides share the width.
    GetOwnerWindow()->SetGeometry(KgeoBox(clientBox.x1 - frameExtraWidth_ / 2, clientBox.y1 - frameExtraHeight_,
                                          clientBox.x2 + frameExtraWidth_ / 2, clientBox.y2));
}

void KtkMapWindowBase::SetClientSize(const KgeoPoint& clientSize)
{
    // The reverse of the subtraction in Resize: with extras of 8 and 20, a client area of 300 by
    // 200 asks for a window of 308 by 220.
    GetOwnerWindow()->Resize({clientSize.x + frameExtraWidth_, clientSize.y + frameExtraHeight_});
}

void KtkMapWindowBase::Maximize()
{
    if (QWidget* w = GetWindow())
        w->showMaximized();
}

void KtkMapWindowBase::Minimize()
{
    if (QWidget* w = GetWindow())
        w->showMinimized();
}

void KtkMapWindowBase::Restore()
{
    // Only a minimized window is restored; showNormal on a maximized one would take it out of that
    // state.
    if (QWidget* w = GetWindow(); w && w->isMinimized())
        w->showNormal();
}

void KtkMapWindowBase::Raise()
{
    if (QWidget* w = GetWindow()) {
        w->raise();
        // raise() changes only the stacking order; activation is what asks for the keyboard focus.
        w->activateWindow();
    }
}

void KtkMapWindowBase::Lower()
{
    if (QWidget* w = GetWindow())
        w->lower();
}

void KtkMapWindowBase::applyTransparency()
{
    // Maps 0 to 255 onto Qt's range of 0.0 to 1.0, so 255 is opaque and 51 gives 0.2.
    if (QWidget* w = GetWindow())
        w->setWindowOpacity(alpha_ / 255.0);
}

void KtkMapWindowBase::SetCursor(KtkCursor* cursor)
{
    cursor_ = cursor;
    KtkMapApplyCursor(GetClientWindow(), cursor);
}

void KtkMapWindowBase::SetTransparency(int alpha)
{
    // Values outside the range are clamped: -5 becomes 0 and 300 becomes 255.
    alpha_ = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    applyTransparency();
}

void KtkMapWindowBase::SetMinimumSize(int width, int height)
{
    minTrackWidth_ = width;
    minTrackHeight_ = height;
    // Qt enforces the minimum only for resizable windows; for others the values are just kept.
    if (QWidget* w = GetWindow(); w && GetOwnerWindow()->IsResizable())
        w->setMinimumSize(width, height);
}

// ---- Events ----

void KtkMapWindowBase::OnResize(int width, int height)
{
    // width and height are those of the client area, so the frame's extras are added for the
    // owner. Box and content are updated before the event goes out, and a handler sees the new
    // layout.
    SetOwnerSize(width + frameExtraWidth_, height + frameExtraHeight_);
    if (KtkObjectBase* content = GetOwnerWindow()->GetContent())
        content->Resize({width, height});
    KtkEvent event(KtkEv::Resize);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.modifiers = KtkMapGetModifiers();
    dispatch(event);
}

void KtkMapWindowBase::OnMove()
{
    // The owner's box follows the window's position and keeps its size.
    if (QWidget* w = GetWindow())
        MoveOwnerTo(w->x(), w->y());
}

void KtkMapWindowBase::OnButtonPress(int button, const KgeoPoint& point)
{
    KtkEvent event(KtkEv::ButtonPress);
    event.position = point;
    event.button = button;
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.modifiers = KtkMapGetModifiers();
    dispatch(event);
}

void KtkMapWindowBase::OnButtonRelease(int button, const KgeoPoint& point)
{
    KtkEvent event(KtkEv::ButtonRelease);
    event.position = point;
    event.button = button;
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.modifiers = KtkMapGetModifiers();
    dispatch(event);
}

void KtkMapWindowBase::OnMotion(const KgeoPoint& point)
{
    KtkEvent event(KtkEv::Motion);
    event.position = point;
    event.previousPosition = lastPointer_;
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.modifiers = KtkMapGetModifiers();
    // Updated before dispatch, so a motion that arrives while a handler runs still gets the right
    // previous position.
    lastPointer_ = point;
    dispatch(event);
}

int KtkMapWindowBase::OnKeyPress(const KtkKey& key)
{
    KtkEvent event(KtkEv::KeyPress);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.key = key;
    event.modifiers = KtkMapGetModifiers();
    // 0 means that no handler used the key; TranslateAccelerator relies on this preset.
    event.result = 0;
    dispatch(event);
    return event.result;
}

int KtkMapWindowBase::OnKeyRelease(const KtkKey& key)
{
    KtkEvent event(KtkEv::KeyRelease);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    event.key = key;
    event.modifiers = KtkMapGetModifiers();
    dispatch(event);
    return event.result;
}

void KtkMapWindowBase::OnExpose()
{
    KtkEvent event(KtkEv::Expose);
    event.target = GetOwner();
    event.targetBox = *GetOwner()->GetGeometryBox();
    dispatch(event);
}

int KtkMapWindowBase::OnQueryClose()
{
    KtkEvent event(KtkEv::QueryClose);
    event.target = GetOwner();
    // Closing is allowed unless a handler changes the answer.
    event.result = 1;
    dispatch(event);
    return event.result;
}

void KtkMapWindowBase::OnOpened()
{
    KtkEvent event(KtkEv::Opened);
    event.target = GetOwner();
    dispatch(event);
}

void KtkMapWindowBase::OnCloseRequest()
{
    // Any answer other than 1 keeps the window open. Closing only hides the owner; it is not
    // destroyed here.
    if (OnQueryClose() == 1)
        GetOwner()->Hide();
}

void KtkMapWindowBase::SetModalDisabled(bool disable)
{
    QWidget* w = GetWindow();
    if (!w)
        return;
    // Child windows are handled first, and even when this window is already disabled, so one
    // opened since the last call is reached too.
    for (KtkElement* e = GetOwner()->GetFirstChild(); e; e = e->GetNext()) {
        KtkObjectBase* child = e->AsObject();
        if (child && child->IsKindOf(KtkKind::WindowBase)) {
            if (auto* peer = dynamic_cast<KtkMapWindowBase*>(Of(child)))
                peer->SetModalDisabled(disable);
        }
    }
    if (disable) {
        // A second disable must not save the state again, or the disabled state would be restored
        // later. Calls are not counted: a single enable undoes any number of them.
        if (modalDisabled_)
            return;
        // A window whose owner has a parent is always restored to enabled; only one without a
        // parent gets its earlier state back.
        savedEnabled_ = GetOwner()->GetParent() ? true : w->isEnabled();
        w->setEnabled(false);
        modalDisabled_ = true;
    } else {
        w->setEnabled(savedEnabled_);
        modalDisabled_ = false;
    }
}

void KtkMapWindowBase::activateButton(KtkObjectBase* button)
{
    // A Qt button is clicked, so it takes the same path as a mouse click. Anything else gets the
    // Activate event directly.
    if (auto* qtButton = qobject_cast<QAbstractButton*>(WindowOf(button))) {
        qtButton->click();
        return;
    }
    KtkEvent event(KtkEv::Activate);
    event.target = button;
    event.modifiers = KtkMapGetModifiers();
    dispatch(event);
}

bool KtkMapWindowBase::TranslateAccelerator(QKeyEvent& keyEvent)
{
    const int qtKey = keyEvent.key();
    // True means the key is used up and the widgets never see it. Modifier keys on their own
    // always go on to them.
    if (qtKey == Qt::Key_Shift || qtKey == Qt::Key_Control || qtKey == Qt::Key_Alt || qtKey == Qt::Key_CapsLock ||
        qtKey == Qt::Key_Meta)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const Qt::KeyboardModifiers modifiers = keyEvent.modifiers();
    // Ctrl+Z goes to the edit while it has something to undo; otherwise it takes the path of
    // ordinary keys below.
    if (qtKey == Qt::Key_Z && (modifiers & Qt::ControlModifier) && isEdit(focus) && canUndo(focus))
        return false;
    QWidget* parent = focus->parentWidget();
    // In an editable combo box the focus lies on its inner line edit. Stepping up to the combo
    // lets the tests below find its toolkit owner and its real parent, and it then no longer
    // counts as an edit.
    if (auto* combo = qobject_cast<QComboBox*>(parent); combo && combo->isEditable()) {
        focus = combo;
        parent = combo->parentWidget();
    }
    if (parent && isGridCanvas(parent) && forwardsToGrid(ownerOf(focus), qtKey, modifiers)) {
        // A clone is posted because the original belongs to the caller and may be gone when the
        // grid handles it. Qt deletes the posted copy.
        QCoreApplication::postEvent(parent, keyEvent.clone());
        return true;
    }
    const KtkKey key = KtkMapTranslateKey(keyEvent);
    KtkWindowBase* owner = GetOwnerWindow();
    switch (qtKey) {
    case Qt::Key_Escape: {
        KtkMapSession* session = KtkMapSession::Get();
        // Escape during a drag ends only the drag; neither the text nor the cancel button is
        // touched.
        if (session && session->GetDraggedPanel()) {
            session->SetDraggedPanel(nullptr);
            return true;
        }
        if (!isEdit(focus) && isGridCanvas(focus))
            return false;
        // A changed field reverts and uses up the key. An unchanged one declines, and Escape goes
        // on to the cancel button.
        if (isEdit(focus) && sendMessage(focus, KtkMapCancelText))
            return true;
        if (isButtonUsable(owner->GetCancelButton())) {
            activateButton(owner->GetCancelButton());
            return true;
        }
        if (qobject_cast<QTextEdit*>(focus)) {
            // The answer is ignored: the key counts as used up here in any case.
            OnKeyPress(key);
            return true;
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            // The window's handlers see the key first, and a nonzero answer prevents the click.
            // The key is used up either way.
            if (OnKeyPress(key) == 0)
                button->click();
            return true;
        }
        if (isEdit(focus)) {
            // Enter makes a new line in an editable multi-line text, so the widget has to receive
            // it.
            if (isEditableMultiLine(focus))
                return false;
            // The field commits here. If its answer does not use up the key, Enter goes on and
            // presses the default button with the text already committed.
            if (sendMessage(focus, KtkMapCommitText))
                return true;
        }
        if (isGridCanvas(focus))
            return false;
        if (isButtonUsable(owner->GetDefaultButton())) {
            activateButton(owner->GetDefaultButton());
            return true;
        }
        // Without a usable default button Enter in a line edit ends here and is not offered to the
        // key handlers.
        if (qobject_cast<QLineEdit*>(focus))
            return true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Editable multi-line texts and canvases receive Tab themselves; everywhere else it moves
        // the focus.
        if ((isEdit(focus) && isEditableMultiLine(focus)) || isCanvas(focus))
            return false;
        // Backwards for Backtab as well as for Tab with Shift held.
        MoveFocus(qtKey == Qt::Key_Backtab || (modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (qobject_cast<QCheckBox*>(focus) || qobject_cast<QRadioButton*>(focus)) {
            // The copy goes straight to the button, so its arrow keys bypass the window's key
            // handlers.
            QKeyEvent copy(keyEvent.type(), qtKey, modifiers, keyEvent.text());
            QCoreApplication::sendEvent(focus, &copy);
            return true;
        }
        break;
    default:
        break;
    }
    // All other keys are offered to the window's handlers; with an answer of 0 the key continues
    // to the focused widget.
    return OnKeyPress(key) != 0;
}
