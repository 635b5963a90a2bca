// The button peers: their Qt controls, the act-on-press and act-on-click timings, the list items' Activate
// and the picture of bitmap buttons.
#include "toolkit/qt/ktk_map_button.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_button_action.h"
#include "toolkit/ktk_kinds.h"
#include "toolkit/ktk_list.h"
#include "toolkit/ktk_session.h"
#include "toolkit/qt/ktk_map_bitmap.h"
#include "toolkit/qt/ktk_map_control.h"
#include "toolkit/qt/ktk_map_draw.h"
#include "toolkit/qt/ktk_map_messages.h"
#include "toolkit/qt/ktk_map_session.h"
#include "toolkit/qt/ktk_map_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>

// The grid control's in-place editor, kept by the grid library when it is linked in (this library lies
// below it, so the two are reached as weak references): whether an editor is active and the grid whose
// commit is pending. A press on a button first delivers that pending commit, so that the grid has taken
// the edited value before the button acts.
int KtkGridIsEditorActive() __attribute__((weak));
// A weak function that no linked library defines has a null address, so the function name itself
// has to be tested before the call, as OnLButtonDown does.
KtkWidgetBase* KtkGridGetEditorWindow() __attribute__((weak));

namespace {

// Shared by all buttons of the process: 1 while OnSetFocus runs, else 0. Setting the focus from
// code runs OnSetFocus inside that call, so input handled in between can be told from a press of
// its own.
int focusChanging = 0;

// The Qt control of a button peer: every input goes to the peer, which runs the control's own handling
// (the callback) or not. The control never changes its check mark itself.
template <class Base>
class ButtonWidget : public Base, public KtkMapPeerLink {
public:
    ButtonWidget(KtkMapButton* peer, const QString& text, QWidget* parent) : Base(text, parent) { linkedPeer = peer; }

protected:
    // The cast needs no check because the constructor stores a KtkMapButton. A null link stays
    // null, and the handlers below then fall back to the Qt control's own behaviour.
    KtkMapButton* peer() const { return static_cast<KtkMapButton*>(linkedPeer); }

    // Qt's own handling is passed as a callable, so the peer chooses whether it runs and what
    // happens before and after it. The callable captures the event by reference and must not be
    // kept beyond the call.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (peer() && e->button() == Qt::LeftButton)
            peer()->OnLButtonDown([&] { Base::mousePressEvent(e); });
        else
            Base::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (peer() && e->button() == Qt::LeftButton)
            peer()->OnLButtonUp([&] { Base::mouseReleaseEvent(e); });
        else
            Base::mouseReleaseEvent(e);
    }
    // The second press of a double click is offered as a plain press. Qt's default double-click
    // handling calls the virtual mousePressEvent, which would enter the peer a second time through
    // OnLButtonDown.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (peer() && e->button() == Qt::LeftButton)
            peer()->OnLButtonDblClk([&] { Base::mousePressEvent(e); });
        else
            Base::mouseDoubleClickEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (peer())
            peer()->OnMouseMove([&] { Base::mouseMoveEvent(e); });
        else
            Base::mouseMoveEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (peer())
            peer()->OnKeyDown(e->key(), [&] { Base::keyPressEvent(e); });
        else
            Base::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (peer())
            peer()->OnKeyUp([&] { Base::keyReleaseEvent(e); });
        else
            Base::keyReleaseEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->OnSetFocus([&] { Base::focusInEvent(e); });
        else
            Base::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        if (peer())
            peer()->OnKillFocus([&] { Base::focusOutEvent(e); });
        else
            Base::focusOutEvent(e);
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The control paints first, so that the picture lands on top of it. PaintPicture opens its
        // own painter on the widget, which Qt allows only during the paint event and after the
        // control's painter has ended.
        Base::paintEvent(e);
        if (peer())
            peer()->PaintPicture();
    }
    // Qt calls this when a click completes, before it emits clicked. Its default would toggle a
    // checkable button there, and flipState in OnClicked would then no longer be the one to move
    // the mark.
    void nextCheckState() override {}
};

// The picture of a bitmap button drawn into the painter's device at (x, y).
void drawPicture(QPainter& painter, KtkBitmap* bitmap, const QRect& area, int x, int y, bool enabled, bool dithered)
{
    auto* data = dynamic_cast<KtkMapBitmapData*>(bitmap->GetData());
    if (!data || area.isEmpty())
        return;
    // The picture is composed off screen in a surface that covers just the area, so widget
    // coordinates are shifted by the area's corner: with the area at (1, 1), a picture at (11, 6)
    // is drawn at (10, 5).
    auto surface = GdiSurface::Create(area.width(), area.height(), 32);
    if (!surface)
        return;
    surface->Fill(KtkMapSysGdiColor(dithered ? KtkMapColorButtonHighlight : KtkMapColorButtonFace));
    GdiDC dc(surface.get());
    data->Draw(dc, x - area.left(), y - area.top(), enabled);
    if (dithered) {
        // Destination AND pattern: every other pixel keeps the picture, the rest take the button face.
        const GdiColor face = KtkMapSysGdiColor(KtkMapColorButtonFace);
        // The parity is taken in widget coordinates, so the pattern does not depend on where the
        // area starts. With the area at (1, 1), pixel (0, 0) sums to 2 and is kept, while (1, 0)
        // sums to 3 and is masked: white becomes the face colour there and black stays black.
        for (int row = 0; row < surface->Height(); ++row)
            for (int col = 0; col < surface->Width(); ++col)
                if (((row + area.top() + col + area.left()) & 1) != 0)
                    surface->SetPixel(col, row, surface->Pixel(col, row) & face);
    }
    painter.drawImage(area.topLeft(), KtkMapImageOf(*surface));
}

}  // namespace

int KtkMapButtonFocusChanging() { return focusChanging; }

KtkMapButton::KtkMapButton(KtkObjectBase* owner, const char* label) : KtkMapPeer<KtkButtonPeer>(owner)
{
    label_ = label ? label : "";
}

// commandId_ stays 0 until CreatePeerWindow has allocated one, and the session may already be gone
// when the peer dies; in both cases there is nothing to unregister.
KtkMapButton::~KtkMapButton()
{
    if (KtkMapSession* session = KtkMapSession::Get(); session && commandId_)
        session->UnregisterCommand(commandId_);
}

bool KtkMapButton::isCheckBox() const { return GetOwnerKind() == KtkKind::CheckBox; }
bool KtkMapButton::isRadioButton() const { return GetOwnerKind() == KtkKind::RadioButton; }

// True for a plain push button that its owner holds latched; it ignores presses and clicks. A
// toggle button is excluded, since pressing it again has to be able to release it.
bool KtkMapButton::isLatchedPush() const
{
    return toggle_ == 0 && static_cast<KtkButton*>(GetOwner())->IsLatched() != 0;
}

// Uses repaint, which draws at once, rather than update, which only queues a paint: the handlers
// call this just before sending Click, so the new look is visible while the receiver is still
// working.
void KtkMapButton::redraw()
{
    if (QWidget* w = GetWindow())
        w->repaint();
}

// Compares the exact kind, unlike the IsKindOf test in KtkMapRadioButton::OnClicked.
KtkObjectBase* KtkMapButton::parentList(int kind) const
{
    KtkObjectBase* parent = GetOwner()->GetParentObject();
    return parent && parent->GetKind() == kind ? parent : nullptr;
}

// The selection is set before Activate is sent, so its receiver finds the list up to date. The
// setFocus in between can run OnSetFocus of this button before it returns.
void KtkMapButton::activateInList(KtkObjectBase* list, int flag)
{
    const int index = KtkMapSiblingIndex(GetOwner());
    static_cast<KtkListBase*>(list)->SetSelected(index, flag);
    if (QWidget* w = GetWindow())
        w->setFocus(Qt::OtherFocusReason);
    KtkMapSendActivate(list, GetOwner(), index);
}

// The state is kept even without a window; CreatePeerWindow calls this again to apply it. For a
// push button state 1 shows as held down, while check boxes override this to set their mark.
void KtkMapButton::SetState(int state)
{
    state_ = state;
    if (auto* button = dynamic_cast<QAbstractButton*>(GetWindow())) {
        button->setDown(state == 1);
        redraw();
    }
}

void KtkMapButton::SetToggle(bool toggle)
{
    // Ending toggle mode with state 1 turns the pressed state into a latch, so the button stays
    // down. The latch is set before toggle_ is cleared, while isLatchedPush still reports false
    // for a toggle button.
    if (!toggle && state_ == 1)
        static_cast<KtkButton*>(GetOwner())->SetLatched(1);
    toggle_ = toggle ? 1 : 0;
}

// Returns whether a window exists. Without one the label is still stored, and CreatePeerWindow
// picks it up later. With one, the owner is resized to fit the new text.
bool KtkMapButton::SetText(const char* text)
{
    label_ = text ? text : "";
    if (auto* button = dynamic_cast<QAbstractButton*>(GetWindow()))
        button->setText(KtkMapText(label_.c_str()));
    KtkMapTellParentPanel(GetOwner());
    if (hasWindow()) {
        KgeoPoint size = {0, 0};
        AdjustSize(size);
        GetOwner()->Resize(size);
        GetWindow()->update();
    }
    return hasWindow();
}

// Overwrites whatever size comes in. A picture takes precedence over the label: one 32 wide with a
// horizontal margin of 3 gives 32 + 6 + 2 * KtkEdgeWidth.
void KtkMapButton::AdjustSize(KgeoPoint& size)
{
    auto* owner = static_cast<KtkButton*>(GetOwner());
    const int mx = owner->GetMarginX();
    const int my = owner->GetMarginY();
    if (KtkBitmap* bitmap = owner->GetBitmap()) {
        KgeoPoint picture{0, 0};
        bitmap->AdjustSize(picture);
        size = {picture.x + 2 * (mx + KtkEdgeWidth), picture.y + 2 * (my + KtkEdgeHeight)};
        return;
    }
    // An empty label is measured as one space to get the height of a text line, but its width
    // counts as 0.
    const bool empty = label_.empty();
    const KgeoPoint text = KtkMapMeasureOwnerText(owner, empty ? " " : label_.c_str(), -1, true);
    size.x = (empty ? 0 : text.x) + 2 * mx + 4 * (KtkEdgeWidth + KtkBorderWidth);
    size.y = text.y + 2 * (my + KtkEdgeHeight + KtkBorderHeight);
}

void KtkMapButton::CreatePeerWindow(KtkObjectBase* parent)
{
    auto* owner = static_cast<KtkButton*>(GetOwner());
    QWidget* parentWindow = ParentWindowFor(parent, &geometryOffset_);
    const QString text = KtkMapText(label_.c_str());
    QAbstractButton* button;
    if (isCheckBox()) {
        button = new ButtonWidget<QCheckBox>(this, text, parentWindow);
        button->setCheckable(true);
        // An item of a check list takes the focus by click and not by Tab; within the list the
        // arrow keys move it, in KtkMapCheckBox::OnKeyDown.
        if (!parent || parent->GetKind() != KtkKind::CheckList)
            button->setFocusPolicy(Qt::StrongFocus);
        else
            button->setFocusPolicy(Qt::ClickFocus);
    } else if (isRadioButton()) {
        button = new ButtonWidget<QRadioButton>(this, text, parentWindow);
        button->setCheckable(true);
        // Qt's auto-exclusion would uncheck sibling radio buttons without the peers' state_
        // following.
        button->setAutoExclusive(false);
        button->setFocusPolicy(Qt::ClickFocus);
    } else {
        button = new ButtonWidget<QPushButton>(this, text, parentWindow);
        button->setFocusPolicy(Qt::StrongFocus);
    }
    if (owner->GetBitmap())
        button->setText(QString());
    KtkMapApplyControlColors(button, owner);
    // Must come before the calls below: SetState reaches the control through GetWindow, and does
    // nothing to it while that is null.
    setWindow(button);
    commandId_ = KtkAllocCommandId(owner, nullptr);
    // The peer is looked up when the click arrives, not captured, so a cleared link makes the
    // click a no-op. OnClicked is virtual, which gives check boxes and radio buttons their own
    // handling.
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        if (auto* link = dynamic_cast<KtkMapPeerLink*>(button); link && link->linkedPeer)
            static_cast<KtkMapButton*>(link->linkedPeer)->OnClicked();
    });
    // GetSize fills size and returns it, so both coordinates are tested. The natural size is used
    // only for 0 by 0; a size of 0 by 20 is left as the owner set it.
    if (KgeoPoint size; owner->GetSize(size).x == 0 && size.y == 0) {
        AdjustSize(size);
        owner->Resize(size);
    }
    baseSetGeometry(*owner->GetGeometryBox());
    SetState(state_);
    button->setEnabled(owner->IsEnabledFlag() != 0);
}

void KtkMapButton::OnLButtonDown(const Default& base)
{
    if (isLatchedPush())
        return;
    // In click timing the press merely lets Qt put the button down. The action follows in
    // OnClicked, once the release makes Qt emit clicked.
    if (!KtkGetButtonActionOnPress()) {
        base();
        shownPushed_ = 1;
        redraw();
        return;
    }
    // From here on the press itself acts. A check box in a check list flips and reports through
    // the list's Activate, without Qt's press handling; one outside a list goes on below and sends
    // Click.
    if (toggle_ == 1 && isCheckBox()) {
        if (focusChanging)
            return;
        flipState();
        if (KtkObjectBase* list = parentList(KtkKind::CheckList)) {
            activateInList(list, state_);
            return;
        }
    } else if (toggle_ == 1 && isRadioButton()) {
        // A radio button is selected with flag 1 rather than flipped, so pressing it again does
        // not clear it.
        if (focusChanging || !GetOwner()->GetParentObject())
            return;
        activateInList(GetOwner()->GetParentObject(), 1);
        return;
    } else if (toggle_ == 1) {
        flipState();
    }
    base();
    // The grid's pending editor commit is delivered first, so the grid holds the edited value.
    if (KtkGridIsEditorActive && KtkGridGetEditorWindow && KtkGridIsEditorActive() == 1 && KtkGridGetEditorWindow())
        QCoreApplication::sendPostedEvents(nullptr, KtkMapGridEditorCommit);
    shownPushed_ = 1;
    redraw();
    KtkMapSendClick(GetOwner());
}

// In press timing Qt still handles the release, and the clicked signal it may emit just redraws in
// OnClicked. In click timing that signal carries the action, so withholding the release from a
// latched button withholds its click.
void KtkMapButton::OnLButtonUp(const Default& base)
{
    if (KtkGetButtonActionOnPress()) {
        base();
        shownPushed_ = 0;
    } else if (!isLatchedPush()) {
        base();
    }
}

void KtkMapButton::OnLButtonDblClk(const Default& base)
{
    // In press timing both presses of a double click act, so a push button sends Click twice.
    if (KtkGetButtonActionOnPress()) {
        OnLButtonDown(base);
    } else if (!isLatchedPush()) {
        base();
        redraw();
    }
}

void KtkMapButton::OnMouseMove(const Default& base)
{
    base();
    if (isCheckBox() || isRadioButton())
        return;
    auto* button = dynamic_cast<QAbstractButton*>(GetWindow());
    // Qt raises a held button when the pointer leaves it and lowers it again on return. Comparing
    // with shownPushed_ limits the redraw to those changes instead of one per mouse move.
    const bool pushed = button && button->isDown();
    if (shownPushed_ != (pushed ? 1 : 0)) {
        shownPushed_ = pushed ? 1 : 0;
        redraw();
    }
}

void KtkMapButton::OnKeyDown(int qtKey, const Default& base)
{
    if (!KtkGetButtonActionOnPress()) {
        base();
        return;
    }
    // In press timing check boxes and radio buttons stop here, and the rest is left to their own
    // OnKeyDown. For a push button, keys other than Space are dropped without Qt's handling.
    if (isCheckBox() || isRadioButton() || qtKey != Qt::Key_Space)
        return;
    base();
    if (isLatchedPush())
        return;
    if (toggle_ == 1)
        flipState();
    shownPushed_ = 1;
    redraw();
    KtkMapSendClick(GetOwner());
}

void KtkMapButton::OnKeyUp(const Default& base)
{
    // Qt lifts the button on release of the space key and, in click timing, runs OnClicked within
    // this call. The lines below then put back the down look of a toggle button with state 1 or of
    // a latched button.
    base();
    if (toggle_ == 1)
        SetState(state_);
    if (static_cast<KtkButton*>(GetOwner())->IsLatched())
        SetState(1);
}

void KtkMapButton::OnClicked()
{
    if (KtkGetButtonActionOnPress()) {
        redraw();
        return;
    }
    if (isLatchedPush())
        return;
    // Qt has already raised the button by the time it emits clicked, so the down state that
    // flipState sets here lasts.
    if (toggle_ == 1)
        flipState();
    shownPushed_ = 0;
    redraw();
    KtkMapSendClick(GetOwner());
}

void KtkMapButton::OnSetFocus(const Default& base)
{
    focusChanging = 1;
    auto* push = dynamic_cast<QPushButton*>(GetWindow());
    if (push && toggle_ == 0)
        push->setDefault(true);     // the focused push button shows the default frame
    SendFocusIn();
    base();
    // A check box or radio button with a picture has a dotted focus frame, drawn by PaintPicture,
    // that must appear now.
    if (!push)
        redraw();
    focusChanging = 0;
}

void KtkMapButton::OnKillFocus(const Default& base)
{
    if (auto* push = dynamic_cast<QPushButton*>(GetWindow()))
        push->setDefault(false);
    SendFocusOut();
    // A button that loses the focus while held would otherwise keep looking pressed. The kept
    // toggle state or the latch is applied again after base has run.
    if (auto* button = dynamic_cast<QAbstractButton*>(GetWindow()))
        button->setDown(false);
    base();
    if (toggle_ == 1)
        SetState(state_);
    if (static_cast<KtkButton*>(GetOwner())->IsLatched())
        SetState(1);
}

void KtkMapButton::PaintPicture()
{
    auto* owner = static_cast<KtkButton*>(GetOwner());
    KtkBitmap* bitmap = owner->GetBitmap();
    auto* button = dynamic_cast<QAbstractButton*>(GetWindow());
    if (!bitmap || !button)
        return;
    KgeoPoint picture{0, 0};
    bitmap->AdjustSize(picture);
    const QRect client = button->rect();
    // Centred unless the alignment is 0 (left) or 1 (right). In a client 100 wide, a picture 32
    // wide with margin 4 starts at 34, 4 or 64 respectively.
    int x = (client.width() - picture.x) / 2;
    const int y0 = (client.height() - picture.y) / 2;
    if (owner->GetAlignment() == 0)
        x = owner->GetMarginX();
    else if (owner->GetAlignment() == 1)
        x = client.width() - picture.x - owner->GetMarginX();
    int y = y0;
    const bool checkable = isCheckBox() || isRadioButton();
    if (checkable)
        x += 8;
    else if (button->isDown()) {
        ++x;
        ++y;
    }
    QPainter painter(button);
    // state_ decides, not isDown: a button merely held with state 0 just shifts its picture by a
    // pixel. With state 1 the pattern fills the client less a one-pixel edge, 98 by 38 of 100 by
    // 40.
    const bool dithered = !checkable && state_ == 1;
    const QRect area = dithered ? client.adjusted(1, 1, -1, -1) : QRect(x, y, picture.x, picture.y);
    drawPicture(painter, bitmap, area, x, y, button->isEnabled(), dithered);
    if (checkable && button->hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // drawRect with a one-pixel pen covers one pixel more than the size given, so subtracting
        // 1 keeps the frame on the picture's outermost pixels.
        painter.drawRect(x, y, picture.x - 1, picture.y - 1);
    }
}

// ---- Check boxes ----

KtkMapCheckBox::KtkMapCheckBox(KtkObjectBase* owner, const char* label) : KtkMapButton(owner, label) { toggle_ = 1; }

void KtkMapCheckBox::SetState(int state)
{
    state_ = state;
    // setChecked emits toggled but not clicked, so changing the state from code does not come back
    // through OnClicked.
    if (auto* button = dynamic_cast<QAbstractButton*>(GetWindow()))
        button->setChecked(state == 1);
}

void KtkMapCheckBox::AdjustSize(KgeoPoint& size)
{
    KtkMapButton::AdjustSize(size);
    size.x += 2 * KtkEdgeWidth + 8;
}

namespace {

// Qt's isVisible and isEnabled take the ancestors into account, so an item in a hidden or disabled
// panel is passed over too.
bool usable(KtkObjectBase* o)
{
    QWidget* w = KtkMapObjectBase::WindowOf(o);
    return w && w->isVisible() && w->isEnabled();
}

// The next sibling (or previous), wrapping at the list's ends.
KtkObjectBase* wrapSibling(KtkObjectBase* o, bool backward)
{
    // With items A, B and C, the next after C is A and the one before A is C. A single child gets
    // itself back, so callers need their own stop condition.
    KtkElement* e = backward ? o->GetPrevious() : o->GetNext();
    if (!e && o->GetParent())
        e = backward ? o->GetParent()->GetLastChild() : o->GetParent()->GetFirstChild();
    return e ? e->AsObject() : nullptr;
}

int arrowDirection(int qtKey)
{
    if (qtKey == Qt::Key_Left || qtKey == Qt::Key_Up)
        return -1;
    if (qtKey == Qt::Key_Right || qtKey == Qt::Key_Down)
        return 1;
    return 0;
}

}  // namespace

void KtkMapCheckBox::OnKeyDown(int qtKey, const Default& base)
{
    KtkMapButton::OnKeyDown(qtKey, base);
    KtkObjectBase* list = parentList(KtkKind::CheckList);
    // KtkMapButton::OnKeyDown has returned without acting on a check box in press timing, so Space
    // flips it here. In click timing Space went to Qt, and OnClicked follows on release.
    if (KtkGetButtonActionOnPress() == 1 && qtKey == Qt::Key_Space) {
        if (focusChanging)
            return;
        flipState();
        if (list)
            activateInList(list, state_);
        else
            KtkMapSendClick(GetOwner());
        return;
    }
    const int direction = arrowDirection(qtKey);
    if (!list || direction == 0 || static_cast<KtkListBase*>(list)->GetItemCount() <= 1)
        return;
    // Moves the focus alone and leaves the marks as they are. With B disabled, Down on A goes to
    // C; the walk ends without effect once it is back at the owner.
    for (KtkObjectBase* o = wrapSibling(GetOwner(), direction < 0); o && o != GetOwner(); o = wrapSibling(o, direction < 0)) {
        if (usable(o)) {
            o->SetFocus();
            return;
        }
    }
}

void KtkMapCheckBox::OnClicked()
{
    if (KtkGetButtonActionOnPress() || focusChanging)
        return;
    flipState();
    if (KtkObjectBase* list = parentList(KtkKind::CheckList))
        activateInList(list, state_);
    else
        KtkMapSendClick(GetOwner());
}

// ---- Radio buttons ----

KtkMapRadioButton::KtkMapRadioButton(KtkObjectBase* owner, const char* label) : KtkMapCheckBox(owner, label) {}

void KtkMapRadioButton::OnKeyDown(int qtKey, const Default& base)
{
    // Bypasses KtkMapCheckBox::OnKeyDown, whose Space handling would flip the mark and whose
    // arrows move the focus without selecting.
    KtkMapButton::OnKeyDown(qtKey, base);
    KtkObjectBase* list = parentList(KtkKind::RadioList);
    const int direction = arrowDirection(qtKey);
    if (!list || direction == 0)
        return;
    auto* radios = static_cast<KtkRadioList*>(list);
    const int count = radios->GetItemCount();
    if (count <= 1)
        return;
    // The walk counts from the focused button's own index: the list's current item may be another one (or
    // none), and counting from it would select a button the walk never reached.
    int current = KtkMapSiblingIndex(GetOwner());
    KtkObjectBase* found = GetOwner();
    for (KtkObjectBase* o = wrapSibling(GetOwner(), direction < 0); o; o = wrapSibling(o, direction < 0)) {
        // Keeps the index in step with the walk. Going back, an item without a next one is the
        // last, reached by wrapping; going forward, one without a previous is the first. With 3
        // items, back from 0 gives 2 and forward from 2 gives 0.
        current = direction < 0 ? (o->GetNext() ? current - 1 : count - 1) : (o->GetPrevious() ? current + 1 : 0);
        // Reaching the owner again ends the walk even if it is not usable, which prevents an
        // endless circle; current is then back at its own index.
        if (o == GetOwner() || usable(o)) {
            found = o;
            break;
        }
    }
    found->SetFocus();
    radios->SetSelected(current, 1);
    KtkMapSendActivate(list, GetOwner(), current);
}

void KtkMapRadioButton::OnClicked()
{
    if (KtkGetButtonActionOnPress() || focusChanging || !GetOwner()->GetParentObject())
        return;
    const int index = KtkMapSiblingIndex(GetOwner());
    // A parent that is not a list has no selection to set, and gets just the Activate.
    if (GetOwner()->GetParentObject()->IsKindOf(KtkKind::ListBase))
        static_cast<KtkListBase*>(GetOwner()->GetParentObject())->SetSelected(index, 1);
    KtkMapSendActivate(GetOwner()->GetParentObject(), GetOwner(), index);
}
