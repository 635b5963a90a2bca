// The shared peer operations, the peer layer's process-wide state, key translation, the work area and
// focus traversal.
#include "toolkit/qt/ktk_map_object_base.h"

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_object.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolTip>

#include <set>

namespace {

// Not owned: the destructor of the peer whose owner this is clears it, so that MoveFocus does not
// start from a dead object.
KtkWidgetBase* activeWidget = nullptr;
// A QPointer turns null by itself when the dialog is destroyed, so KtkMapGetModalWindow never
// returns a dangling window.
QPointer<QWidget> modalWindow;

bool isWindowObject(const KtkObjectBase* o) { return o && o->IsKindOf(KtkKind::WindowBase); }

KtkObjectBase* objectOf(KtkElement* e) { return e ? e->AsObject() : nullptr; }

}  // namespace

KtkWidgetBase* KtkMapGetActiveWidget() { return activeWidget; }
void KtkMapSetActiveWidget(KtkWidgetBase* widget) { activeWidget = widget; }
QWidget* KtkMapGetModalWindow() { return modalWindow.data(); }
void KtkMapSetModalWindow(QWidget* window) { modalWindow = window; }

// Modal dialogs nest: the hold remembers the dialog that was modal before, which is disabled while
// the new one runs. With no such dialog, the session's modal flag is set instead. Each hold must
// go back to KtkMapLeaveModal, innermost first, or the wrong window becomes the modal one again.
KtkMapModalHold KtkMapEnterModal(QWidget* dialog)
{
    KtkMapModalHold hold;
    hold.previous = KtkMapGetModalWindow();
    // The state is saved rather than assumed, so that leaving does not enable a dialog that was
    // already disabled on entry.
    hold.previousEnabled = hold.previous && hold.previous->isEnabled();
    if (hold.previous)
        hold.previous->setEnabled(false);
    else if (KtkMapSession* session = KtkMapSession::Get())
        session->SetModalDisabled(true);
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->SuspendInputs();
    KtkMapSetModalWindow(dialog);
    return hold;
}

void KtkMapLeaveModal(const KtkMapModalHold& hold, QWidget* ownerWindow)
{
    if (KtkSession* toolkit = KtkGetSession())
        toolkit->ResumeInputs();
    if (hold.previous) {
        KtkMapSetModalWindow(hold.previous);
        // An outer dialog is still modal here, so an owner window beneath it goes back to
        // disabled. This comes before the next step because Qt disables children along with their
        // parent, and the outer dialog may be a child of that owner.
        if (ownerWindow && ownerWindow != hold.previous)
            ownerWindow->setEnabled(false);
        hold.previous->setEnabled(hold.previousEnabled);
    } else {
        KtkMapSetModalWindow(nullptr);
        if (KtkMapSession* session = KtkMapSession::Get())
            session->SetModalDisabled(false);
    }
}

KtkMapObjectBase::KtkMapObjectBase(KtkObjectBase* owner) : owner_(owner) {}

// Cuts every tie to the peer before it goes: the active widget if it is the owner, then the
// window's back link, then the window itself.
KtkMapObjectBase::~KtkMapObjectBase()
{
    if (activeWidget && static_cast<KtkObjectBase*>(activeWidget) == owner_)
        activeWidget = nullptr;
    if (QWidget* window = window_.data()) {
        // The window outlives the peer until the event loop deletes it, so its link is cleared
        // first; events arriving in between find no peer.
        if (auto* link = dynamic_cast<KtkMapPeerLink*>(window))
            link->linkedPeer = nullptr;
        window->hide();
        // Deletion is deferred because the peer may be destroyed from within one of this window's
        // own event handlers.
        window->deleteLater();
    }
}

int KtkMapObjectBase::GetOwnerKind() const { return owner_ ? owner_->GetKind() : 0; }

KtkMapObjectBase* KtkMapObjectBase::Of(const KtkObjectBase* object)
{
    return object ? dynamic_cast<KtkMapObjectBase*>(object->GetPeer()) : nullptr;
}

QWidget* KtkMapObjectBase::WindowOf(const KtkObjectBase* object)
{
    KtkMapObjectBase* peer = Of(object);
    return peer ? peer->GetWindow() : nullptr;
}

// Climbs from the parent to the nearest object whose peer has a client window, adding up the
// positions of the windowless objects passed. With a windowless group at (10, 20) inside a panel
// that has a window, the offset is (10, 20), and a child at (5, 5) ends up at (15, 25). The
// position of the object that supplies the window is not added. A window object without a client
// window ends the search with null and a zero offset.
QWidget* KtkMapObjectBase::ParentWindowFor(const KtkObjectBase* parent, KgeoPoint* offset)
{
    KgeoPoint sum{0, 0};
    for (const KtkObjectBase* o = parent; o; o = o->GetParentObject()) {
        if (KtkMapObjectBase* peer = Of(o); peer && peer->GetClientWindow()) {
            if (offset)
                *offset = sum;
            return peer->GetClientWindow();
        }
        if (o->IsKindOf(KtkKind::WindowBase))
            break;
        sum.x += o->GetPosition()->x;
        sum.y += o->GetPosition()->y;
    }
    if (offset)
        *offset = {0, 0};
    return nullptr;
}

void KtkMapObjectBase::dispatch(KtkEvent& event)
{
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(&event);
}

void KtkMapObjectBase::SendFocusIn()
{
    // Set before the event goes out, so handlers of the focus event already see the new active
    // widget.
    if (owner_ && owner_->IsKindOf(KtkKind::WidgetBase))
        activeWidget = static_cast<KtkWidgetBase*>(owner_);
    KtkEvent event(KtkEv::FocusIn);
    event.target = owner_;
    dispatch(event);
}

// The active widget stays as it was, so a later MoveFocus can still go on from the field that lost
// the focus.
void KtkMapObjectBase::SendFocusOut()
{
    KtkEvent event(KtkEv::FocusOut);
    event.target = owner_;
    dispatch(event);
}

void KtkMapObjectBase::baseResize(const KgeoPoint& size)
{
    if (QWidget* w = GetWindow())
        w->resize(size.x, size.y);
}

void KtkMapObjectBase::baseMoveTo(const KgeoPoint& position)
{
    if (QWidget* w = GetWindow())
        w->move(position.x + geometryOffset_.x, position.y + geometryOffset_.y);
}

void KtkMapObjectBase::baseSetGeometry(const KgeoBox& box)
{
    // The box's far edges are exclusive: x1 = 10 and x2 = 110 make a width of 100. The offset
    // shifts the position and leaves the size alone.
    if (QWidget* w = GetWindow())
        w->setGeometry(box.x1 + geometryOffset_.x, box.y1 + geometryOffset_.y, box.x2 - box.x1, box.y2 - box.y1);
}

void KtkMapObjectBase::baseSetEnabled(bool enabled)
{
    if (QWidget* w = GetWindow())
        w->setEnabled(enabled);
}

// The window is created on the first show. Creation may leave none behind, in which case nothing
// is shown and a later call tries again.
void KtkMapObjectBase::baseShow()
{
    if (!hasWindow()) {
        CreatePeerWindow(owner_ ? owner_->GetParentObject() : nullptr);
        if (!hasWindow())
            return;
        // A tooltip set before the window existed was only stored, so it is applied now.
        if (hasTooltip_)
            window_->setToolTip(KtkMapText(tooltipText_.c_str()));
    }
    window_->show();
}

// Hiding uncovers what lay below the window: its parent repaints that area.
void KtkMapObjectBase::baseHide()
{
    QWidget* w = GetWindow();
    if (!w)
        return;
    // Read in the parent's coordinates, which is what the parent's update expects.
    const QRect uncovered = w->geometry();
    w->hide();
    if (QWidget* parent = w->parentWidget())
        parent->update(uncovered);
}

bool KtkMapObjectBase::baseIsVisible() const { return hasWindow() && window_->isVisible(); }

void KtkMapObjectBase::baseSetFocus()
{
    if (QWidget* w = GetWindow())
        w->setFocus(Qt::OtherFocusReason);
}

bool KtkMapObjectBase::baseSetText(const char* text)
{
    QWidget* w = GetWindow();
    if (!w)
        return false;
    w->setWindowTitle(KtkMapText(text));
    return true;
}

bool KtkMapObjectBase::baseSetParent(KtkObjectBase* parent)
{
    // The offset is replaced even when the call then fails for want of a window, so a window
    // created or placed later uses the new parent's offset.
    QWidget* parentWindow = ParentWindowFor(parent, &geometryOffset_);
    QWidget* w = GetWindow();
    if (!w || !parentWindow)
        return false;
    // Qt hides a widget when its parent changes, so the visibility is noted first and restored
    // afterwards.
    const bool visible = w->isVisible();
    w->setParent(parentWindow);
    w->setVisible(visible);
    return true;
}

void KtkMapObjectBase::baseRedraw()
{
    if (QWidget* w = GetWindow())
        w->repaint();
}

void KtkMapObjectBase::baseSetToolTip(const char* text)
{
    // Kept for a window that does not exist yet; null withdraws the tooltip.
    tooltipText_ = text ? text : "";
    hasTooltip_ = text != nullptr;
    if (QWidget* w = GetWindow())
        w->setToolTip(hasTooltip_ ? KtkMapText(text) : QString());
}

void KtkMapObjectBase::baseWarpPointer(const KgeoPoint& position)
{
    if (baseIsVisible())
        QCursor::setPos(window_->mapToGlobal(QPoint(position.x, position.y)));
}

bool KtkMapObjectBase::baseCopyText(const char* text)
{
    QClipboard* clipboard = hasWindow() && qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return false;
    // Null text leaves the clipboard as it is and still counts as success.
    if (text)
        clipboard->setText(KtkMapText(text));
    return true;
}

const char* KtkMapObjectBase::basePasteText()
{
    QClipboard* clipboard = hasWindow() && qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard || clipboard->text().isEmpty())
        return nullptr;
    // The bytes are held in the peer so that the returned pointer outlives the call; the next
    // successful paste or the peer's end invalidates it.
    pasted_ = KtkMapBytes(clipboard->text());
    return pasted_.c_str();
}

void KtkMapObjectBase::baseDestroy()
{
    // The peer is reached through its family interface; its most derived object goes.
    delete this;
}

// ---- Focus traversal ----

namespace {

KtkObjectBase* sibling(const KtkObjectBase* o, bool backward)
{
    return objectOf(backward ? o->GetPrevious() : o->GetNext());
}

KtkObjectBase* endChild(const KtkObjectBase* o, bool backward)
{
    return objectOf(backward ? o->GetLastChild() : o->GetFirstChild());
}

bool acceptsFocus(KtkObjectBase* o)
{
    if (o->IsKindOf(KtkKind::Spacer) || isWindowObject(o) || !o->IsEnabledFlag())
        return false;
    QWidget* w = KtkMapObjectBase::WindowOf(o);
    // Tests the tab bit of the policy: Qt's strong and wheel policies contain it, while click-only
    // focus does not and is passed over.
    return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

}  // namespace

// Walks the object tree depth first from the active widget, or from the top window if there is
// none, and focuses the first object that accepts it. Children come before siblings, and siblings
// before those of the ancestors; going backward, last children and previous siblings are taken
// instead. If nothing accepts, the focus stays where it is.
void KtkMapObjectBase::MoveFocus(bool backward)
{
    KtkObjectBase* top = owner_;
    if (owner_ && !isWindowObject(owner_) && owner_->IsKindOf(KtkKind::WidgetBase))
        top = static_cast<KtkWidgetBase*>(owner_)->GetTopWindow();
    KtkObjectBase* w = activeWidget;
    if (!w) {
        w = top;
        if (top && top->IsKindOf(KtkKind::WidgetBase))
            activeWidget = static_cast<KtkWidgetBase*>(top);
    }
    QWidget* startWindow = WindowOf(w);
    if (!w || !startWindow || !startWindow->isVisible())
        return;
    auto* window = top && top->IsKindOf(KtkKind::WindowBase) ? static_cast<KtkWindowBase*>(top) : nullptr;
    // Holds each candidate and window already reached. Meeting one again ends the walk, which
    // would otherwise circle forever in a window with nothing to focus.
    std::set<const KtkObjectBase*> passed;
    while (true) {
        if (isWindowObject(w)) {
            w = window ? window->GetContent() : nullptr;
            if (!w)
                return;
        }
        if (w->IsKindOf(KtkKind::OneOfPanel)) {
            KtkObjectBase* page = nullptr;
            // The walk goes on inside the visible page, the last one if several are visible,
            // rather than through the panel's first or last child, which may be a hidden page.
            for (KtkObjectBase* c = endChild(w, false); c; c = sibling(c, false))
                if (WindowOf(c) && WindowOf(c)->isVisible())
                    page = c;
            if (!page)
                page = sibling(w, backward);
            if (page)
                w = page;
        }
        KtkObjectBase* candidate = endChild(w, backward);
        if (!candidate) {
            candidate = sibling(w, backward);
            if (!candidate) {
                // Climb until a parent has a sibling; reaching the window starts again from its content.
                KtkObjectBase* o = w;
                // For the last field of a group that has a next sibling, the loop does not run and
                // that sibling is the candidate. If the group has none, o becomes the group and
                // its parent is tried next.
                while (o->GetParentObject() && !isWindowObject(o->GetParentObject()) &&
                       !sibling(o->GetParentObject(), backward))
                    o = o->GetParentObject();
                KtkObjectBase* parent = o->GetParentObject();
                if (!parent)
                    return;
                if (isWindowObject(parent)) {
                    // The first arrival at the window wraps round to its content; the second means
                    // a full round found nothing.
                    if (!passed.insert(parent).second)
                        return;
                    w = parent;
                    continue;
                }
                candidate = sibling(parent, backward);
            } else if (isWindowObject(candidate)) {
                // A window among the siblings ends the walk, so the focus does not pass into
                // another window.
                candidate = nullptr;
            }
        }
        if (!candidate || !passed.insert(candidate).second)
            return;
        if (acceptsFocus(candidate)) {
            candidate->SetFocus();
            return;
        }
        // An object that refuses the focus may still contain some that accept it, so the walk
        // continues from it into its children.
        w = candidate;
    }
}

// ---- Keys and modifiers ----

int KtkMapModifiersOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ControlModifier ? KtkModControl : 0) | (modifiers & Qt::AltModifier ? KtkModAlt : 0) |
           (modifiers & Qt::ShiftModifier ? KtkModShift : 0);
}

// The state as the last input event left it (asking the window system each time is a round trip).
int KtkMapGetModifiers() { return qGuiApp ? KtkMapModifiersOf(QGuiApplication::keyboardModifiers()) : 0; }

// The tests run from specific to general: function keys, navigation keys, the typed character,
// keypad digits, and last the bare key code. Navigation keys come before the text so that any text
// they carry is ignored.
KtkKey KtkMapTranslateKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    struct Special {
        int qtKey;
        int code;
    };
    static constexpr Special kSpecials[] = {
        {Qt::Key_Up, KtkKeyUp},         {Qt::Key_Down, KtkKeyDown},       {Qt::Key_Left, KtkKeyLeft},
        {Qt::Key_Right, KtkKeyRight},   {Qt::Key_PageUp, KtkKeyPageUp},   {Qt::Key_PageDown, KtkKeyPageDown},
        {Qt::Key_Home, KtkKeyHome},     {Qt::Key_End, KtkKeyEnd},         {Qt::Key_Insert, KtkKeyInsert},
        {Qt::Key_Delete, KtkKeyDelete},
    };
    // Relies on the toolkit's function key codes being consecutive: F3 gives KtkKeyF1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return KtkKey::MakeSpecial(KtkKeyF1 + (qtKey - Qt::Key_F1));
    for (const Special& s : kSpecials) {
        if (s.qtKey == qtKey)
            return KtkKey::MakeSpecial(s.code);
    }
    if (text.size() == 1 && text.at(0).unicode() < 256) {
        int ch = text.at(0).unicode();
        // Ctrl+[ arrives as 27 and becomes 91, the code of the bracket; Escape without Ctrl has
        // the same 27 and keeps it.
        if (ch >= 27 && ch <= 31 && (modifiers & Qt::ControlModifier))
            ch += 64;     // Ctrl with [ \ ] ^ _ keeps the character
        return KtkKey(ch);
    }
    // Reached when the event has no usable text; Qt's digit key codes equal the characters' codes,
    // so Key_5 gives 53.
    if ((modifiers & Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return KtkKey(qtKey);
    switch (qtKey) {     // keys whose character Qt reports as a key code alone
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KtkKey(13);
    case Qt::Key_Escape:
        return KtkKey(27);
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab. Both give 9, so the direction has to be read from the
    // modifiers.
    case Qt::Key_Backtab:
        return KtkKey(9);
    case Qt::Key_Backspace:
        return KtkKey(8);
    default:
        // Without text a letter comes out in upper case whatever Shift says: Key_A gives 65.
        return KtkKey(qtKey & 0xFF);
    }
}

KtkKey KtkMapTranslateKey(const QKeyEvent& event)
{
    return KtkMapTranslateKey(event.key(), event.modifiers(), event.text());
}

// ---- Work area ----

KgeoBox KtkMapWorkArea()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return KgeoBox();
    // The far edges are computed from the width and height because QRect's right() and bottom()
    // lie one pixel short of the exclusive edge used here.
    const QRect area = screen->availableGeometry();
    return KgeoBox(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

// In an area from 0 to 1000, a window 300 wide at x = 900 moves to 700. The far edge is applied
// last and wins when the window is larger than the area: a width of 1200 gives x = -200.
KgeoPoint KtkMapClampToWorkArea(const KgeoPoint& position, const KgeoPoint& size, const KgeoBox& workArea)
{
    KgeoPoint p = position;
    p.x = p.x < workArea.x1 ? workArea.x1 : p.x;
    p.y = p.y < workArea.y1 ? workArea.y1 : p.y;
    const int maxX = workArea.x2 - size.x;
    const int maxY = workArea.y2 - size.y;
    p.x = p.x > maxX ? maxX : p.x;
    p.y = p.y > maxY ? maxY : p.y;
    return p;
}
