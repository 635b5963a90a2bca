// UI windows: construction and destruction, stored settings, bars, buttons, cursors, actions, child windows
// and the application-window list. Opening and realising are in kui_window_open.cpp.
#include "ui/kui_window.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_button.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "ui/kui_action.h"
#include "ui/kui_bitmap.h"
#include "ui/kui_cursor.h"
#include "ui/kui_layout.h"
#include "ui/kui_macro.h"
#include "ui/kui_menu.h"
#include "ui/kui_status_bar.h"
#include "ui/kui_timer.h"
#include "ui/kui_tool_bar.h"

namespace {

// Removes the first match and stops at once, since RemoveAt shifts the later entries; an item that
// is not in the list is no error.
template <class T>
void removeFirst(KuiPtrList<T>& list, T* item)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i) == item) {
            list.RemoveAt(i);
            return;
        }
    }
}

// Serves as the deleter of iconWidget_, because a toolkit bitmap is destroyed through DeleteSelf
// and not through delete.
void deleteBitmap(KtkBitmap* bitmap)
{
    if (bitmap)
        bitmap->DeleteSelf();
}

}  // namespace

// ---- construction and destruction ----

KuiWindow::KuiWindow(KuiWindow* parent)
{
    SetParentWindow(parent);
}

// The first parent that is not null stays for good; later calls are ignored. The child counts a
// reference on its parent while the parent lists the child uncounted, so the two do not keep each
// other alive.
void KuiWindow::SetParentWindow(KuiWindow* parent)
{
    if (!parent || parent_)
        return;
    parent_ = KuiAddRef(parent);
    parent_->AddChildWindow(this);
}

// The derived parts are gone by now, so virtual calls made from here, such as Resize inside
// RemoveMenuBar, reach KuiWindow's own versions. Bars and content give back their slots while the
// toolkit window still exists.
KuiWindow::~KuiWindow()
{
    KuiReleaseRef(focusObject_);
    KuiReleaseRef(defaultButton_);
    KuiReleaseRef(cancelButton_);
    KuiReleaseRef(closeRequestAction_);
    KuiReleaseRef(closedAction_);
    KuiReleaseRef(dropAction_);
    KuiReleaseRef(iconBitmap_);
    RemoveMenuBar();
    RemoveToolBar();
    RemoveStatusBar();
    DetachContent();
    DestroyToolkitWindow();
    if (parent_) {
        // The window leaves the parent's list before the reference is dropped, because that
        // reference may be the parent's last.
        parent_->RemoveChildWindow(this);
        KuiReleaseRef(parent_);
    }
    for (int i = 0; i < children_.Count(); ++i)
        children_.At(i)->parent_ = nullptr;   // counted references on us cannot outlive us; just forget
    // The references go only after DestroyToolkitWindow has popped the toolkit cursors, which
    // belong to these UI cursors.
    for (int i = 0; i < cursors_.Count(); ++i)
        cursors_.At(i)->Release();
}

// Does nothing while unrealised, so it can be called again. The cursors are popped and the
// callback is cleared before the deletion, so that the toolkit window reports no more events to
// this object while it goes away.
void KuiWindow::DestroyToolkitWindow()
{
    if (!toolkitWindow_)
        return;
    ForgetFocusRecord();
    PopToolkitCursors();
    toolkitWindow_->SetCallback(nullptr, nullptr);
    KtkSession* toolkit = KtkGetSession();
    // The order of the tests matters: a toolkit window with a parent is deleted without asking the
    // session, and DeleteSelf is skipped when RemoveTopLevel answers nonzero.
    if (toolkitWindow_->GetParent() || !toolkit || !toolkit->RemoveTopLevel(toolkitWindow_))
        toolkitWindow_->DeleteSelf();   // a child of its parent's window, or no longer the session's
    toolkitWindow_ = nullptr;
}

void KuiWindow::RemoveChildWindow(KuiWindow* window) { removeFirst(children_, window); }

// The flag makes repeated opening take one reference, so that a single Close balances it.
void KuiWindow::HoldWhileShown()
{
    if (!shown_) {
        shown_ = 1;
        AddRef();
    }
}

// ---- content ----

void KuiWindow::SetContent(KuiObject* object)
{
    DetachContent();
    content_ = object;
    if (object) {
        // Without an object contentSlot_ stays at -1, the value that DetachContent and
        // ReleaseContentWidget read as no slot.
        contentSlot_ = static_cast<std::int16_t>(object->NewSlot());
        object->AddRef();
    }
}

void KuiWindow::DetachContent()
{
    if (!content_)
        return;
    if (contentSlot_ >= 0)
        content_->FreeSlot(contentSlot_, 1);
    contentSlot_ = -1;
    KuiReleaseRef(content_);
}

// Passes 0 to FreeSlot and keeps contentSlot_, where DetachContent passes 1 and forgets the slot;
// the content object stays attached and can be realised again under the same number. The three bar
// versions below follow the same rule.
void KuiWindow::ReleaseContentWidget()
{
    if (content_ && contentSlot_ >= 0)
        content_->FreeSlot(contentSlot_, 0);
}

void KuiWindow::ReleaseMenuBarWidget()
{
    if (!menuBar_ || menuBarSlot_ < 0)
        return;
    // The toolkit window must let go of the menu bar before the slot's widget is freed.
    if (toolkitWindow_)
        toolkitWindow_->SetMenuBar(nullptr);
    menuBar_->FreeSlot(menuBarSlot_, 0);
}

void KuiWindow::ReleaseToolBarWidget()
{
    if (toolBar_ && toolBarSlot_ >= 0)
        toolBar_->FreeSlot(toolBarSlot_, 0);
}

void KuiWindow::ReleaseStatusBarWidget()
{
    if (statusBar_ && statusBarSlot_ >= 0)
        statusBar_->FreeSlot(statusBarSlot_, 0);
}

// ---- plain settings ----

int KuiWindow::IsVisible() { return toolkitWindow_ ? toolkitWindow_->IsVisible() : 0; }

void KuiWindow::Redraw()
{
    if (toolkitWindow_)
        toolkitWindow_->Redraw();
}

// A realised window answers from the toolkit's geometry; before that the stored value counts,
// which is -1 until SetPosition is called.
int KuiWindow::GetX() { return toolkitWindow_ ? toolkitWindow_->GetGeometryBox()->x1 : x_; }

int KuiWindow::GetY() { return toolkitWindow_ ? toolkitWindow_->GetGeometryBox()->y1 : y_; }

int KuiWindow::GetWidth()
{
    if (!toolkitWindow_)
        return -1;
    KgeoPoint size{0, 0};
    toolkitWindow_->GetSize(size);
    // A width of 0 means that the toolkit window has not been sized yet, so the natural size is
    // asked for, starting from an empty point.
    if (size.x == 0) {
        size = {0, 0};
        toolkitWindow_->AdjustSize(size);
    }
    return size.x;
}

int KuiWindow::GetHeight()
{
    if (!toolkitWindow_)
        return -1;
    KgeoPoint size{0, 0};
    toolkitWindow_->GetSize(size);
    if (size.y == 0) {
        size = {0, 0};
        toolkitWindow_->AdjustSize(size);
    }
    return size.y;
}

void KuiWindow::GetPosition(int codeA, int codeB, int* x, int* y)
{
    // Sorts the two codes by axis. For 4 and 0, codeA is not horizontal, so horizontal becomes 0
    // and vertical 4, which gives the left edge and the bottom. For 0 and 3 vertical becomes 3,
    // the pair is refused, and *x and *y stay unwritten.
    const int horizontal = codeA == 0 || codeA == 3 ? codeA : codeB;
    const int vertical = codeA == 1 || codeA == 4 ? codeA : codeB;
    const bool pair = (horizontal == 0 || horizontal == 3) && (vertical == 1 || vertical == 4) &&
                      ((codeA == horizontal && codeB == vertical) || (codeA == vertical && codeB == horizontal));
    if (!pair) {
        KuiReport("Invalid alignments passed to GetPosition\n");
        return;
    }
    *x = horizontal == 0 ? GetX() : GetRight();
    *y = vertical == 1 ? GetY() : GetBottom();
}

// Modes 0, 1 and 2 become the toolkit values 0, 2 and 1, the same values that SetResizeMode sends
// to a realised window.
int KuiWindow::CreationResizeValue() const { return resizeMode_ == 0 ? 0 : resizeMode_ == 2 ? 1 : 2; }

void KuiWindow::SetResizeMode(int mode)
{
    resizeMode_ = mode;
    if (toolkitWindow_)
        toolkitWindow_->SetResizable(mode == 0 ? 0 : mode == 1 ? 2 : 1);
}

// Stores the position without moving a realised window; positionPending_ marks that x_ and y_ were
// set explicitly. MoveTo is the counterpart that acts on the toolkit window at once.
void KuiWindow::SetPosition(int x, int y)
{
    x_ = x;
    y_ = y;
    positionPending_ = 1;
}

void KuiWindow::SetPlacement(int horizontal, int vertical)
{
    // The three fractions are exact in a float, which is why the two methods below can compare
    // them with ==.
    horizontalPlacement_ = horizontal == 0 ? 0.0f : horizontal == 3 ? 1.0f : 0.5f;
    verticalPlacement_ = vertical == 1 ? 0.0f : vertical == 4 ? 1.0f : 0.5f;
}

// The toolkit codes are 0 for left, 1 for right and 4 for centre; the vertical ones are 2 for top,
// 3 for bottom and again 4 for centre.
int KuiWindow::ToolkitHorizontalPlacement() const
{
    return horizontalPlacement_ == 0.0f ? 0 : horizontalPlacement_ == 1.0f ? 1 : 4;
}

int KuiWindow::ToolkitVerticalPlacement() const
{
    return verticalPlacement_ == 0.0f ? 2 : verticalPlacement_ == 1.0f ? 3 : 4;
}

// Without a toolkit window the call is dropped and x_ and y_ keep their values; use SetPosition
// before the first Open.
void KuiWindow::MoveTo(int x, int y)
{
    if (!toolkitWindow_)
        return;
    x_ = x;
    y_ = y;
    toolkitWindow_->MoveTo(KgeoPoint{x, y});
}

void KuiWindow::Raise()
{
    if (toolkitWindow_)
        toolkitWindow_->Raise();
}

void KuiWindow::Lower()
{
    if (toolkitWindow_)
        toolkitWindow_->Lower();
}

void KuiWindow::SetTitle(const char* title)
{
    title_.Assign(title);
    // Tells a null title from an empty one: after SetTitle(nullptr) GetTitle answers null, and
    // null is what the toolkit window gets.
    hasTitle_ = title != nullptr;
    if (toolkitWindow_)
        toolkitWindow_->SetTitle(GetTitle());
}

void KuiWindow::Maximize()
{
    if (toolkitWindow_)
        toolkitWindow_->Maximize();
}

void KuiWindow::Minimize()
{
    if (toolkitWindow_)
        toolkitWindow_->Minimize();
}

void KuiWindow::Restore()
{
    if (toolkitWindow_)
        toolkitWindow_->Restore();
}

// The bitmap is kept, but hasIconFile_ makes ApplyIcon prefer the file. A null file therefore
// brings a stored bitmap back at the next ApplyIcon; the icon of a realised window is left as it
// is.
void KuiWindow::SetIconFile(const char* file)
{
    iconFile_.Assign(file);
    hasIconFile_ = file != nullptr;
    if (toolkitWindow_ && file)
        toolkitWindow_->SetIconFile(file);
}

void KuiWindow::SetIconBitmap(KuiBitmap* bitmap)
{
    KuiAssignRef(iconBitmap_, bitmap);
    // The file name is cleared so that the icon set last wins; ApplyIcon looks at the file first.
    iconFile_.Assign("");
    hasIconFile_ = false;
    if (toolkitWindow_ && bitmap) {
        iconWidget_ = {bitmap->CreateWidget(), deleteBitmap};
        toolkitWindow_->SetIconBitmap(iconWidget_.get());
    }
}

// Needs a toolkit window, which is not checked here. With neither a file nor a bitmap the
// toolkit's own icon stays.
void KuiWindow::ApplyIcon()
{
    if (hasIconFile_) {
        toolkitWindow_->SetIconFile(iconFile_.Text());
    } else if (iconBitmap_) {
        iconWidget_ = {iconBitmap_->CreateWidget(), deleteBitmap};
        toolkitWindow_->SetIconBitmap(iconWidget_.get());
    }
}

// The limits are not stored, so the call has an effect only on a realised window.
void KuiWindow::SetMinimumSize(int width, int height)
{
    if (toolkitWindow_)
        toolkitWindow_->SetSizeLimits(width, height);
}

void KuiWindow::SetEnabled(int flag)
{
    if (toolkitWindow_)
        toolkitWindow_->SetEnabled(flag ? 1 : 0);
    // The children are reached even when this window is unrealised, and each passes the flag on to
    // its own children.
    for (int i = 0; i < children_.Count(); ++i)
        children_.At(i)->SetEnabled(flag);
}

KuiColor* KuiWindow::GetForeground() { return styles_ ? styles_->GetColor("window", "foreground") : nullptr; }

KuiColor* KuiWindow::GetBackground() { return styles_ ? styles_->GetColor("window", "background") : nullptr; }

// ---- cursors ----

void KuiWindow::PushCursor(KuiCursor* cursor)
{
    if (!cursor)
        return;
    // KuiCursorForPush may answer another cursor than the one passed in, so the reference is
    // counted on its answer.
    KuiCursor* pushed = KuiCursorForPush(cursor);
    pushed->AddRef();
    cursors_.Insert(0, pushed);
    if (toolkitWindow_ && pushed->GetToolkitCursor())
        toolkitWindow_->PushCursor(pushed->GetToolkitCursor());
}

// With two or more cursors the current one leaves the stack and its reference is dropped, so the
// caller receives a pointer without a reference. A single cursor is answered and stays; an empty
// stack answers null.
KuiCursor* KuiWindow::PopCursor()
{
    KuiCursor* current = CurrentCursor();
    if (cursors_.Count() > 1) {
        cursors_.RemoveAt(0);
        if (toolkitWindow_)
            toolkitWindow_->PopCursor();   // the UI cursor owns the toolkit cursor popped here
        current->Release();
    }
    return current;
}

// Hands over the current cursor alone; the deeper ones stay in cursors_ and are not pushed to the
// toolkit window.
void KuiWindow::ApplyCursor()
{
    KuiCursor* current = CurrentCursor();
    if (toolkitWindow_ && current && current->GetToolkitCursor())
        toolkitWindow_->PushCursor(current->GetToolkitCursor());
}

// Runs until the toolkit answers null. The caller must have checked toolkitWindow_, as
// DestroyToolkitWindow does.
void KuiWindow::PopToolkitCursors()
{
    while (KtkCursor* popped = toolkitWindow_->PopCursor()) {
        (void)popped;   // owned by the UI cursor that pushed it
    }
}

// The window does nothing for itself here; the call just travels down the tree of child windows.
void KuiWindow::RefreshCursor()
{
    for (int i = 0; i < children_.Count(); ++i)
        children_.At(i)->RefreshCursor();
}

// ---- actions ----

void KuiWindow::SetClosedAction(KuiAction* action)
{
    KuiHoldAction(closedAction_, action, this);
}

void KuiWindow::SetCloseRequestAction(KuiAction* action)
{
    KuiHoldAction(closeRequestAction_, action, this);
}

void KuiWindow::SetDropAction(KuiAction* action)
{
    // KuiPopup::IsA compares addresses and not letters, so the kTypeName constant itself must be
    // passed; a literal with the same spelling need not match.
    if (IsA(KuiPopup::kTypeName))
        return;   // popups take no dropped files
    KuiHoldAction(dropAction_, action, this);
    // Only a toolkit application window can be told to accept files, hence the kind test before
    // the cast. A null action turns the accepting off again.
    if (toolkitWindow_ && toolkitWindow_->IsKindOf(KtkKind::AppWindow))
        static_cast<KtkAppWindow*>(toolkitWindow_)->AcceptDroppedFiles(action ? 1 : 0);
}

// The names a;b become ("a" "b"). A null or empty text gives (""), a list with one empty string,
// and a trailing semicolon adds an empty string at the end.
KString KuiDropList(const char* names)
{
    KString list("(\"");
    for (const char* p = names ? names : ""; *p; ++p) {
        if (*p == ';')
            list.Append("\" \"");
        else if (*p == '\\' || *p == '"')
            list.AppendChar('\\'), list.AppendChar(*p);
        else
            list.AppendChar(*p);
    }
    list.Append("\")");
    return list;
}

int KuiWindow::RunDropAction(const char* names)
{
    if (!dropAction_)
        return 1;
    const KString list = KuiDropList(names);
    // dropText_ points into the local list, so it is valid only during Run, when SchemeValue shows
    // it to the action. It must be null again before list is destroyed.
    dropText_ = list.Text();
    const int answer = dropAction_->Run();
    dropText_ = nullptr;
    return answer;
}

int KuiWindow::OnClosed() { return closedAction_ ? closedAction_->Run() : 1; }

// The action's own answer is ignored: with an action set the toolkit is told 0, and closing the
// window is left to the action.
int KuiWindow::OnCloseRequest()
{
    if (!closeRequestAction_)
        return 1;
    closeRequestAction_->Run();
    return 0;
}

void KuiWindow::RequestClose()
{
    if (toolkitWindow_)
        toolkitWindow_->Hide();
    // The action is deferred here, whereas OnCloseRequest runs it on the spot. The window is
    // hidden but keeps its toolkit window and its references.
    KuiDeferAction(closeRequestAction_);
    KuiMacro* macro = KuiGetMacro();
    // The macro is told after the step itself, and the OnWindowAction call follows only when
    // Echoes answers nonzero. SetSize and RunKeyBinding end in the same way.
    macro->Played(1, 0);
    if (macro->Echoes())
        macro->OnWindowAction(this);
}

// The macro hears of the size even when there is no toolkit window to resize.
void KuiWindow::SetSize(int width, int height)
{
    if (toolkitWindow_)
        toolkitWindow_->Resize(KgeoPoint{width, height});
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    if (macro->Echoes())
        macro->OnWindowPoint(this, width, height);
}

int KuiWindow::RunKeyBinding(const char* name)
{
    // An unbound name returns 0 before the macro is told anything, so only performed bindings are
    // reported to it.
    KuiAction* action = keyBindings_.Action(name);
    if (!action)
        return 0;
    action->Perform();
    KuiMacro* macro = KuiGetMacro();
    macro->Played(1, 0);
    if (macro->Echoes())
        macro->OnWindowText(this, name);
    return 1;
}

// ---- bars ----

void KuiWindow::SetMenuBar(KuiMenuBar* bar)
{
    if (bar == menuBar_)
        return;
    // The new bar is counted before the old one is let go, so that nothing released along with the
    // old bar can take the new one with it.
    KuiAddRef(bar);
    // Measured before the bars are exchanged; the test at the end compares the new natural width
    // with it.
    const int width = GetWidth();
    if (menuBar_) {
        menuBar_->FreeSlot(menuBarSlot_, 1);
        menuBarSlot_ = -1;
        KuiReleaseRef(menuBar_);
    }
    menuBar_ = bar;
    if (bar) {
        menuBarSlot_ = static_cast<std::int16_t>(bar->NewSlot());
        bar->Realize(toolkitWindow_, menuBarSlot_);
    }
    if (!toolkitWindow_)
        return;
    if (KtkObjectBase* widget = bar ? bar->GetWidget(menuBarSlot_) : nullptr) {
        // The toolkit hands back the bar it held before, and the caller must delete it.
        if (KtkMenuBar* previous = toolkitWindow_->SetMenuBar(static_cast<KtkMenuBar*>(widget)))
            previous->DeleteSelf();
    }
    if (IsVisible()) {
        KgeoPoint natural{0, 0};
        toolkitWindow_->AdjustSize(natural);
        // Asking for 0 by 0 yields the natural size, since Resize goes no lower. A window 300 wide
        // whose new bar needs 340 grows; one that is wide enough keeps its size.
        if (natural.x > width)
            Resize(0, 0);
    }
}

void KuiWindow::SetToolBar(KuiToolBar* bar)
{
    if (bar == toolBar_)
        return;
    KuiAddRef(bar);
    // RemoveToolBar resets the slot to -1, so a null bar leaves the window without a tool bar and
    // without a slot.
    RemoveToolBar();
    toolBar_ = bar;
    if (bar)
        toolBarSlot_ = static_cast<std::int16_t>(bar->NewSlot());
    // Asking for the present size is enough: Resize enlarges the window if the natural size with
    // the new bar is larger.
    if (IsVisible())
        Resize(GetWidth(), GetHeight());
}

void KuiWindow::SetStatusBar(KuiStatusBar* bar)
{
    if (bar == statusBar_)
        return;
    KuiAddRef(bar);
    RemoveStatusBar();
    statusBar_ = bar;
    if (bar)
        statusBarSlot_ = static_cast<std::int16_t>(bar->NewSlot());
    if (IsVisible())
        Resize(GetWidth(), GetHeight());
}

// The two halves are independent: the toolkit window's menu bar is cleared even when no UI menu
// bar is set.
void KuiWindow::RemoveMenuBar()
{
    if (menuBar_) {
        menuBar_->FreeSlot(menuBarSlot_, 1);
        menuBarSlot_ = -1;
        KuiReleaseRef(menuBar_);
        Resize(GetWidth(), GetHeight());
    }
    if (toolkitWindow_) {
        if (KtkMenuBar* previous = toolkitWindow_->SetMenuBar(nullptr))
            previous->DeleteSelf();
    }
}

void KuiWindow::RemoveToolBar()
{
    if (!toolBar_)
        return;
    toolBar_->FreeSlot(toolBarSlot_, 1);
    toolBarSlot_ = -1;
    KuiReleaseRef(toolBar_);
    Resize(GetWidth(), GetHeight());
}

// The toolkit status bar is taken off and deleted first, whether or not a UI status bar is set;
// only after that is the slot given back.
void KuiWindow::RemoveStatusBar()
{
    if (toolkitWindow_) {
        if (KtkStatusBar* previous = toolkitWindow_->SetStatusBar(nullptr))
            previous->DeleteSelf();
    }
    if (!statusBar_)
        return;
    statusBar_->FreeSlot(statusBarSlot_, 1);
    statusBarSlot_ = -1;
    KuiReleaseRef(statusBar_);
    Resize(GetWidth(), GetHeight());
}

// ---- buttons and focus ----

void KuiWindow::replaceButton(KuiObject*& held, KuiObject* object, bool isDefault)
{
    KuiAssignRef(held, object);
    if (!toolkitWindow_ || !object)
        return;
    // The widget is looked up under the window's content slot. An object that has no widget there,
    // or one that is not a button, gives null, and null is handed to the toolkit window.
    KtkObjectBase* widget = object->GetWidget(contentSlot_);
    auto* button = widget && widget->IsKindOf(KtkKind::Button) ? static_cast<KtkButton*>(widget) : nullptr;
    if (isDefault)
        toolkitWindow_->SetDefaultButton(button);
    else
        toolkitWindow_->SetCancelButton(button);
}

void KuiWindow::SetDefaultButton(KuiObject* object) { replaceButton(defaultButton_, object, true); }

void KuiWindow::SetCancelButton(KuiObject* object) { replaceButton(cancelButton_, object, false); }

// Passes each held object to replaceButton again, so that the stored choice reaches the new
// toolkit window. The widgets must exist by then, or null is handed over.
void KuiWindow::ApplyButtons()
{
    if (defaultButton_)
        replaceButton(defaultButton_, defaultButton_, true);
    if (cancelButton_)
        replaceButton(cancelButton_, cancelButton_, false);
}

void KuiWindow::SetFocusObject(KuiObject* object)
{
    KuiAssignRef(focusObject_, object);
    // The object is remembered in any case, but the focus moves only if its widget lies in this
    // toolkit window; otherwise the focus of another window would be disturbed.
    KtkObjectBase* widget = object ? object->FindWidget(nullptr) : nullptr;
    if (widget && toolkitWindow_ && widget->GetTopWindow() == toolkitWindow_)
        widget->SetFocus();
}

// ---- child windows ----

void KuiWindow::CloseChildWindows()
{
    // Walks from the end because closing can shorten the list. If there are three children and
    // closing the last removes two of them, index 1 is past the end and is skipped, and index 0
    // follows.
    for (int i = children_.Count() - 1; i >= 0; --i) {
        if (i >= children_.Count())
            continue;   // a close removed more than one child
        KuiWindow* child = children_.At(i);
        // Close drops the reference that the child holds on itself, so a temporary one keeps the
        // child alive until the loop is done with it.
        child->AddRef();
        child->CloseChildWindows();
        child->Close();
        child->Release();
    }
}

// Drops the pointers without deleting the toolkit windows, so a later DestroyToolkitWindow on such
// a child does nothing. Grandchildren are not visited.
void KuiWindow::ForgetChildWidgets()
{
    for (int i = children_.Count() - 1; i >= 0; --i) {
        KuiWindow* child = children_.At(i);
        child->ReleaseContentWidget();
        child->toolkitWindow_ = nullptr;
    }
}

// ---- kinds ----

KuiAppWindow::KuiAppWindow(KuiObject* content, int registryNumber)
{
    SetContent(content);
    registryNumber_ = registryNumber;
    KuiRegisterAppWindow(this);
}

// The children are closed here, before ~KuiWindow runs, because that destructor merely clears
// parent_ in those still listed.
KuiAppWindow::~KuiAppWindow()
{
    CloseChildWindows();
    KuiUnregisterAppWindow(this);
}

// Stored without telling a realised toolkit window, unlike the peer flag below.
void KuiAppWindow::SetDockingFlag() { dockingFlag_ = 1; }

void KuiAppWindow::SetPeerFlag()
{
    peerFlag_ = 1;
    if (toolkitWindow_)
        toolkitWindow_->SetFrameValue(1);
}

KuiChildWindow::KuiChildWindow(KuiWindow* parent, KuiObject* content, int registryNumber, int value)
    : KuiWindow(parent)
{
    SetContent(content);
    childValue_ = value;
    // The parent's number is copied once: -1 under a parent numbered 7 gives 7, while 0 stays 0. A
    // later SetRegistryNumber on the parent does not reach the child.
    registryNumber_ = registryNumber < 0 && parent ? parent->RegistryNumber() : registryNumber;
}

KuiChildWindow::~KuiChildWindow() { CloseChildWindows(); }

void KuiChildWindow::SetDockingFlag() { dockingFlag_ = 1; }

void KuiChildWindow::SetPeerFlag()
{
    peerFlag_ = 1;
    if (toolkitWindow_)
        toolkitWindow_->SetFrameValue(1);
}

KuiPopup::KuiPopup(KuiWindow* parent, KuiObject* content) : KuiWindow(parent)
{
    SetContent(content);
    if (parent)
        registryNumber_ = parent->RegistryNumber();
    // Code 2 is neither an edge of the horizontal axis nor one of the vertical, so both fractions
    // become 0.5, the centre.
    SetPlacement(2, 2);
    SetResizeMode(0);
}

// Placement and resize mode keep their defaults here, the centre and mode 2, so this popup is not
// of fixed size as the other kind is.
KuiPopup::KuiPopup(KuiWindow* parent) : KuiWindow(parent)
{
    if (parent)
        registryNumber_ = parent->RegistryNumber();
    peerFlag_ = 1;
}

KuiPopup::~KuiPopup() = default;

// ---- the application-window list ----

KuiPtrList<KuiAppWindow>& KuiAppWindowList()
{
    // Built at the first call, so a window created during static initialisation elsewhere already
    // finds the list.
    static KuiPtrList<KuiAppWindow> windows;
    return windows;
}

// The list takes no reference and does not look for duplicates; the constructor and destructor of
// KuiAppWindow make the calls in pairs.
void KuiRegisterAppWindow(KuiAppWindow* window) { KuiAppWindowList().Append(window); }

void KuiUnregisterAppWindow(KuiAppWindow* window) { removeFirst(KuiAppWindowList(), window); }

void KuiCloseAppWindows()
{
    auto& list = KuiAppWindowList();
    // The same backward walk as in CloseChildWindows, for the same reason: closing a window can
    // destroy it, and its destructor takes it off this list. The extra reference delays that until
    // Release.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (i >= list.Count())
            continue;
        KuiAppWindow* window = list.At(i);
        window->AddRef();
        window->CloseChildWindows();
        window->Close();
        window->Release();
    }
}

void KuiRefreshAppWindowCursors()
{
    auto& list = KuiAppWindowList();
    for (int i = 0; i < list.Count(); ++i)
        list.At(i)->RefreshCursor();
}

// SetEnabled passes the flag down, so the child windows of each application window follow it too.
void KuiEnableAppWindows(int flag)
{
    auto& list = KuiAppWindowList();
    for (int i = 0; i < list.Count(); ++i)
        list.At(i)->SetEnabled(flag);
}
