// Window base, application window, popup and dialog.
#include "toolkit/ktk_window.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_session.h"

#include <new>

KtkWindowBase::KtkWindowBase(const KgeoPoint* position, const KgeoPoint* size, int resizable)
    : resizable_(resizable)
{
    // The qualified calls run the base geometry code directly. No window peer is attached yet,
    // since the derived constructors attach one in their own bodies.
    KtkObjectBase::MoveTo(position ? *position : KgeoPoint{-1, -1});
    if (size)
        KtkObjectBase::Resize(*size);
    // Each derived constructor sets its own kind after this one, so a dialog passes through
    // WindowBase and Popup before it ends as Dialog.
    SetKind(KtkKind::WindowBase);
}

KtkWindowBase::~KtkWindowBase()
{
    if (menuBar_)
        menuBar_->DeleteSelf();
    for (KtkCursor* c = cursorTop_; c;) {
        // The link to the next cursor is read first, because the cursor is gone after DeleteSelf.
        KtkElement* following = c->GetNext();
        c->DeleteSelf();
        c = following ? static_cast<KtkCursor*>(following->AsObject()) : nullptr;
    }
}

KtkWindowPeer* KtkWindowBase::windowPeer() const { return static_cast<KtkWindowPeer*>(GetPeer()); }

void KtkWindowBase::SetContent(KtkObjectBase* panel)
{
    // Setting the current content again must stop here, or the panel would be deleted below and
    // then appended.
    if (!panel || panel == content_)
        return;
    if (content_) {
        KtkObjectBase* old = content_;
        // This runs while the old panel still exists, because the search asks the panel which
        // buttons it contains.
        forgetButtonsIn(old);     // the Enter and Escape buttons inside the old content go with it
        content_ = nullptr;
        old->DeleteSelf();
    }
    AppendChild(panel);
    if (panel->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(panel)->SetDockable(0);
    content_ = panel;
}

void KtkWindowBase::forgetButtonsIn(KtkObjectBase* object)
{
    // A button counts when it is the object itself or lies inside it. Only the window's pointer is
    // dropped; the button is not deleted here.
    if (defaultButton_ && (object == defaultButton_ || object->Contains(defaultButton_)))
        defaultButton_ = nullptr;
    if (cancelButton_ && (object == cancelButton_ || object->Contains(cancelButton_)))
        cancelButton_ = nullptr;
}

// Clears pointers only: the child is neither deleted nor unlinked here.
void KtkWindowBase::ForgetChild(KtkObjectBase* child)
{
    forgetButtonsIn(child);
    if (child == content_)
        content_ = nullptr;
}

void KtkWindowBase::AddChild(KtkObjectBase* object)
{
    if (object && !Contains(object))
        AppendChild(object);
}

void KtkWindowBase::SetTitle(const char* title)
{
    title_.Assign(title);
    if (GetPeer())
        GetPeer()->SetText(title_.Text());
}

// The path is not kept, so a call without a peer has no effect, even if a peer is attached later.
void KtkWindowBase::SetIconFile(const char* path)
{
    if (path && windowPeer())
        windowPeer()->SetIconFile(path);
}

void KtkWindowBase::SetIconBitmap(KtkBitmap* bitmap)
{
    if (bitmap && windowPeer())
        windowPeer()->SetIconBitmap(bitmap);
}

// Null takes the current bar away. A null answer means either that the bar was already set or that
// there was none before.
KtkMenuBar* KtkWindowBase::SetMenuBar(KtkMenuBar* menuBar)
{
    if (menuBar == menuBar_)
        return nullptr;
    if (menuBar)
        menuBar->KtkElement::SetParent(this);
    // The peer switches to the new bar while menuBar_ still names the old one; the old bar is
    // unlinked only afterwards.
    if (windowPeer())
        windowPeer()->AttachMenuBar(menuBar);
    KtkMenuBar* old = menuBar_;
    if (old)
        old->Unlink();
    menuBar_ = menuBar;
    return old;
}

void KtkWindowBase::GetContentSize(KgeoPoint& size) const
{
    size = {0, 0};
    if (content_)
        content_->GetSize(size);
}

void KtkWindowBase::SetClientGeometry(const KgeoBox& box)
{
    if (windowPeer())
        windowPeer()->SetClientGeometry(box);
}

void KtkWindowBase::SetClientSize(const KgeoPoint& size)
{
    if (windowPeer())
        windowPeer()->SetClientSize(size);
}

// The kind must be exactly Button, so an object that reports another kind is refused. Null is
// ignored too and does not clear an earlier choice.
void KtkWindowBase::SetDefaultButton(KtkButton* button)
{
    if (button && button->GetKind() == KtkKind::Button)
        defaultButton_ = button;
}

void KtkWindowBase::SetCancelButton(KtkButton* button)
{
    if (button && button->GetKind() == KtkKind::Button)
        cancelButton_ = button;
}

void KtkWindowBase::Maximize()
{
    if (windowPeer())
        windowPeer()->Maximize();
}

void KtkWindowBase::Minimize()
{
    if (windowPeer())
        windowPeer()->Minimize();
}

void KtkWindowBase::Restore()
{
    if (windowPeer())
        windowPeer()->Restore();
}

// The stack is a linked list from the newest cursor to the oldest. After pushing A and then B,
// cursorTop_ is B, B's next is A and A's previous is B. Pushing the top cursor again is refused,
// as it would become its own next.
void KtkWindowBase::PushCursor(KtkCursor* cursor)
{
    if (!cursor || cursor == cursorTop_)
        return;
    if (cursorTop_)
        cursorTop_->SetPrevious(cursor);
    cursor->SetNext(cursorTop_);
    cursorTop_ = cursor;
    cursor->Realize();
    cursor->KtkElement::SetParent(this);
    if (windowPeer())
        windowPeer()->SetCursor(cursor);
}

KtkCursor* KtkWindowBase::PopCursor()
{
    if (!cursorTop_ || !cursorTop_->GetNext())
        return nullptr;
    KtkCursor* old = cursorTop_;
    // The new top is taken through the old cursor's link, so this must come before Unlink.
    cursorTop_ = static_cast<KtkCursor*>(old->GetNext()->AsObject());
    if (windowPeer())
        windowPeer()->SetCursor(cursorTop_);
    cursorTop_->Realize();
    old->Unlink();
    return old;
}

// Answers the visibility even when there is no peer to raise.
int KtkWindowBase::Raise()
{
    const int visible = IsVisible();
    if (visible == 1 && windowPeer())
        windowPeer()->Raise();
    return visible;
}

void KtkWindowBase::Lower()
{
    if (IsVisible() == 1 && windowPeer())
        windowPeer()->Lower();
}

void KtkWindowBase::SetFrameValue(int value)
{
    frameValue_ = value;
    if (windowPeer())
        windowPeer()->SetFrameValue(value);
}

// The placement is only stored; unlike the frame value, it is not forwarded to the peer.
void KtkWindowBase::SetPlacement(int horizontal, int vertical)
{
    horizontalPlacement_ = horizontal;
    verticalPlacement_ = vertical;
}

void KtkWindowBase::SetTransparency(int value)
{
    // Only the low 16 bits reach the peer: 65537 arrives as 1 and -1 as 65535. The window keeps no
    // copy.
    if (windowPeer())
        windowPeer()->SetTransparency(value & 0xFFFF);
}

void KtkWindowBase::SetSizeLimits(int width, int height)
{
    if (windowPeer())
        windowPeer()->SetMinimumSize(width, height);
}

// Without content nothing happens, not even the focus change at the end.
void KtkWindowBase::Show()
{
    if (!content_)
        return;
    KtkWindowPeer* peer = windowPeer();
    if (peer) {
        // HasWindow is asked first, so a peer without a window goes straight to Show. A visible
        // window is restored if minimized, otherwise raised.
        if (!peer->HasWindow() || !peer->IsVisible())
            peer->Show();
        else if (peer->IsMinimized())
            Restore();
        else
            Raise();
    }
    if (defaultButton_)
        defaultButton_->SetFocus();
}

int KtkWindowBase::IsKindOf(int kind) const { return kind == KtkKind::WindowBase || KtkObjectBase::IsKindOf(kind); }

KtkAppWindow::KtkAppWindow(const char* title, const KgeoPoint* position, const KgeoPoint* size, int resizable)
    : KtkWindowBase(position, size, resizable)
{
    SetKind(KtkKind::AppWindow);
    title_.Assign(title);
    // The peer must be attached before PushCursor, which hands it the arrow. That first cursor is
    // the one PopCursor refuses to remove.
    AttachPeer(KtkGetPeerFactory()->MakeWindowPeer(this));
    PushCursor(KtkCreateCursor(KtkCursorArrow, nullptr, nullptr));
}

// The bars go first; the base destructor then deletes the menu bar and the cursors.
KtkAppWindow::~KtkAppWindow()
{
    if (statusBar_)
        statusBar_->DeleteSelf();
    for (KtkElement* bar = firstToolBar_; bar;) {
        KtkElement* following = bar->GetNext();
        bar->DeleteSelf();
        bar = following;
    }
}

int KtkAppWindow::IsKindOf(int kind) const { return kind == KtkKind::AppWindow || KtkWindowBase::IsKindOf(kind); }

void KtkAppWindow::AddToolBar(KtkToolBar* bar)
{
    if (!bar)
        return;
    KtkElement* last = nullptr;
    // One walk finds both a duplicate, which ends the call, and the last bar, so bars stay in the
    // order they were added.
    for (KtkElement* b = firstToolBar_; b; b = b->GetNext()) {
        if (b == bar)
            return;
        last = b;
    }
    if (last) {
        last->SetNext(bar);
        bar->SetPrevious(last);
    } else {
        firstToolBar_ = bar;
    }
    bar->KtkElement::SetParent(this);
    if (windowPeer())
        windowPeer()->AddToolBar(bar);
}

// A bar whose parent is another window is left alone. The removed bar is unlinked, not deleted.
void KtkAppWindow::RemoveToolBar(KtkToolBar* bar)
{
    if (!bar || bar->GetParent() != this)
        return;
    // The head moves on while the bar still has its next link.
    if (bar == firstToolBar_)
        firstToolBar_ = bar->GetNext() ? static_cast<KtkToolBar*>(bar->GetNext()->AsObject()) : nullptr;
    bar->Unlink();
}

void KtkAppWindow::DockToolBar(KtkToolBar* bar, int side)
{
    if (bar && bar->GetParent() == this && windowPeer())
        windowPeer()->DockToolBar(bar, side);
}

// The session is told only when both key and profile were given; otherwise its current setting
// stays in use.
void KtkAppWindow::setRegistryFirst()
{
    if (hasRegistryKey_ && hasRegistryProfile_) {
        if (KtkSession* session = KtkGetSession())
            session->SetRegistryKey(registryKey_.Text(), registryProfile_.Text());
    }
}

void KtkAppWindow::SaveBarState()
{
    setRegistryFirst();
    if (windowPeer())
        windowPeer()->SaveBarState();
}

void KtkAppWindow::LoadBarState()
{
    setRegistryFirst();
    if (windowPeer())
        windowPeer()->LoadBarState();
}

// The flags record null separately from the text, so an empty string counts as given. The session
// hears of the key only at the next save or load of the bar state.
void KtkAppWindow::SetRegistryKey(const char* key, const char* profile)
{
    registryKey_.Assign(key);
    registryProfile_.Assign(profile);
    hasRegistryKey_ = key != nullptr;
    hasRegistryProfile_ = profile != nullptr;
}

void KtkAppWindow::AcceptDroppedFiles(int flag)
{
    if (windowPeer())
        windowPeer()->AcceptDroppedFiles(flag);
}

KtkStatusBar* KtkAppWindow::SetStatusBar(KtkStatusBar* bar)
{
    if (bar == statusBar_)
        return nullptr;
    if (bar)
        bar->KtkElement::SetParent(this);
    if (windowPeer())
        windowPeer()->SetStatusBar(bar);
    KtkStatusBar* old = statusBar_;
    // The new bar is recorded before the old one is unlinked, so statusBar_ no longer names the
    // old bar at that point.
    statusBar_ = bar;
    if (old)
        old->Unlink();     // hides it and takes it out of the window
    return old;
}

// A popup is not resizable and attaches no peer itself, so Show does nothing until one is
// attached.
KtkPopup::KtkPopup(const char* title, const KgeoPoint* position, const KgeoPoint* size)
    : KtkWindowBase(position, size, 0)
{
    SetKind(KtkKind::Popup);
    title_.Assign(title);
}

// Unlike the base version, this needs no content, does not restore or raise, and leaves the focus
// alone.
void KtkPopup::Show()
{
    if (GetPeer())
        GetPeer()->Show();
}

int KtkPopup::IsKindOf(int kind) const { return kind == KtkKind::Popup || KtkWindowBase::IsKindOf(kind); }

KtkDialog::KtkDialog(const char* title, const KgeoPoint* position, const KgeoPoint* size, int modal)
    : KtkPopup(title, position, size), modal_(modal)
{
    // The kind is set before the factory receives the object, so it already reads Dialog there.
    SetKind(KtkKind::Dialog);
    AttachPeer(KtkGetPeerFactory()->MakeWindowPeer(this));
    PushCursor(KtkCreateCursor(KtkCursorArrow, nullptr, nullptr));
    frameValue_ = 1;
}

// Adds the content condition that the popup lacks, but still gives no focus to the default button.
void KtkDialog::Show()
{
    if (content_ && GetPeer())
        GetPeer()->Show();
}

int KtkDialog::IsKindOf(int kind) const { return kind == KtkKind::Dialog || KtkPopup::IsKindOf(kind); }

extern "C" {

KtkAppWindow* KtkNewAppWindow(const char* title, const KgeoPoint* position, const KgeoPoint* size, int resizable)
{
    // Answers null when memory for the object itself cannot be had; an exception thrown inside the
    // constructor still reaches the caller.
    return new (std::nothrow) KtkAppWindow(title, position, size, resizable);
}

KtkAppWindow* KtkCreateAppWindow(const char* title, const KgeoPoint* position, const KgeoPoint* size, int resizable)
{
    return KtkNewAppWindow(title, position, size, resizable);
}

KtkDialog* KtkNewDialog(const char* title, const KgeoPoint* position, const KgeoPoint* size, int modal)
{
    return new (std::nothrow) KtkDialog(title, position, size, modal);
}

KtkDialog* KtkCreateDialog(const char* title, const KgeoPoint* position, const KgeoPoint* size, int modal)
{
    return KtkNewDialog(title, position, size, modal);
}
}
