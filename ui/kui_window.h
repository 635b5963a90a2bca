// KuiWindow: the top of a tree of UI objects. It holds one content object, an optional menu bar, tool bar
// and status bar, a default and a cancel button, a focus object, a stack of cursors, a title, an icon,
// three actions (close request, closed, files dropped) and a table of key bindings. It is described first
// and realised on demand: the first Open creates the toolkit window and realises the content, the bars and
// the buttons into it under the window's slot of each object; every setting made before that is stored and
// handed over then.
//
// States: unrealised (no toolkit window) until the first Open; realised until destroyed, except a popup,
// whose toolkit dialog lives only while its modal Open runs. Visible and hidden are states of the toolkit
// window. `shown` records whether the window holds the reference on itself that Open takes: an open window
// survives the release of every other holder until Close drops that reference (a flag, not a count).
//
// Kinds: KuiAppWindow is a top-level window listed in the application-window list; KuiChildWindow belongs to
// a parent window; KuiPopup is a modal window realised as a toolkit dialog whose Open returns only when the
// dialog has ended.
#pragma once

#include "ui/kui_base.h"
#include "ui/kui_key.h"
#include "ui/kui_list.h"
#include "ui/kui_object.h"
#include "ui/kui_session.h"

#include <memory>

class KtkBitmap;
class KtkEvent;
class KtkWindowBase;
class KuiAction;
class KuiBitmap;
class KuiCursor;
class KuiMenuBar;
class KuiStatusBar;
class KuiToolBar;

class KuiWindow : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-window";

    // A window whose parent (may be null) lists it among its child windows.
    explicit KuiWindow(KuiWindow* parent = nullptr);
    ~KuiWindow() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    // The list of dropped files while the drop action runs, else "#f".
    const char* SchemeValue() override { return dropText_ ? dropText_ : "#f"; }
    int RegistryNumber() const override { return registryNumber_; }

    virtual void Open();
    // Hides the toolkit window and drops the reference that Open took.
    virtual void Close();
    virtual int IsVisible();
    // Never smaller than the natural size.
    virtual void Resize(int width, int height);
    virtual void Redraw();
    virtual int GetX();
    virtual int GetBottom() { return GetY() + GetHeight(); }
    virtual int GetRight() { return GetX() + GetWidth(); }
    virtual int GetY();
    // Codes: 0 left, 1 top, 3 right, 4 bottom, the pair in either order.
    virtual void GetPosition(int codeA, int codeB, int* x, int* y);
    // -1 unrealised; the natural width when the toolkit window has none yet.
    virtual int GetWidth();
    virtual int GetHeight();
    // 0 fixed size, 1 sizable, 2 sizable down to the minimum size.
    virtual void SetResizeMode(int mode);
    virtual void SetPosition(int x, int y);
    // Horizontal 0 left, 3 right, other centre; vertical 1 top, 4 bottom, other centre.
    virtual void SetPlacement(int horizontal, int vertical);
    virtual void MoveTo(int x, int y);
    virtual void Raise();
    virtual void Lower();
    virtual void PushCursor(KuiCursor* cursor);
    // Answers the cursor that was current; the last cursor is never removed.
    virtual KuiCursor* PopCursor();
    virtual void BindKey(const char* name, KuiAction* action, int replace) { keyBindings_.Bind(name, action, replace); }
    virtual void SetTitle(const char* title);
    virtual const char* GetTitle() const { return hasTitle_ ? title_.Text() : nullptr; }
    virtual void Maximize();
    virtual void Minimize();
    virtual void Restore();
    virtual void SetIconFile(const char* file);
    virtual void SetIconBitmap(KuiBitmap* bitmap);
    virtual void SetClosedAction(KuiAction* action);
    virtual void SetCloseRequestAction(KuiAction* action);
    // Popups take no dropped files.
    virtual void SetDropAction(KuiAction* action);
    // Runs the drop action with the dropped names (separated by ";") as a Scheme list of strings; 1
    // without a drop action.
    virtual int RunDropAction(const char* names);
    // Hides the window and has the close-request action run from the message loop.
    virtual void RequestClose();
    // Exactly that size, without the natural-size limit.
    virtual void SetSize(int width, int height);
    // Performs the bound action's body directly; 1 when an action was performed.
    virtual int RunKeyBinding(const char* name);
    virtual void SetMenuBar(KuiMenuBar* bar);
    virtual void SetToolBar(KuiToolBar* bar);
    virtual void SetStatusBar(KuiStatusBar* bar);
    virtual void RemoveMenuBar();
    virtual void RemoveToolBar();
    virtual void RemoveStatusBar();
    virtual void SetDefaultButton(KuiObject* object);
    virtual void SetCancelButton(KuiObject* object);
    virtual void SetFocusObject(KuiObject* object);
    virtual void SetRegistryNumber(int number) { registryNumber_ = number; }
    virtual void SetEnabled(int flag);
    // Passes the refresh on to every child window.
    virtual void RefreshCursor();
    // Delivers a pending edit of the focused text field of this window before the window acts on values.
    virtual void CommitFocusedText();
    virtual void SetMinimumSize(int width, int height);
    // Realises the bars and the content; the box becomes the toolkit window's natural size.
    virtual void GetNaturalBox(KuiBox* box);
    virtual void LayoutBars(const KuiBox* box);
    virtual void ApplyBox(const KuiBox* box);

    void SetContent(KuiObject* object);
    void DetachContent();
    int ContentSlot() const { return contentSlot_; }
    KuiObject* Content() const { return content_; }
    KuiObject* DefaultButton() const { return defaultButton_; }
    KuiObject* CancelButton() const { return cancelButton_; }
    KtkWindowBase* GetToolkitWindow() const { return toolkitWindow_; }
    // The creation steps of Open without showing.
    void Realize();
    void ReleaseContentWidget();
    void ReleaseMenuBarWidget();
    void ReleaseToolBarWidget();
    void ReleaseStatusBarWidget();
    void AddChildWindow(KuiWindow* window) { children_.Append(window); }
    void RemoveChildWindow(KuiWindow* window);
    void CloseChildWindows();
    void ForgetChildWidgets();
    KuiCursor* CurrentCursor() const { return cursors_.Count() ? cursors_.At(0) : nullptr; }
    void ApplyCursor();
    KuiStyleStack* GetStyleStack() const { return styles_.get(); }
    KuiColor* GetForeground();
    KuiColor* GetBackground();

    // Key bindings (the names and rules of kui_key.h).
    KuiKeyBinding* FindKeyBinding(const char* name) { return keyBindings_.Find(name); }
    void AddKeyBinding(const char* name, KuiAction* action) { keyBindings_.Add(name, action); }
    void ReplaceKeyBindingAction(KuiKeyBinding* binding, KuiAction* action)
    {
        KuiKeyBindings::ReplaceAction(binding, action);
    }
    KuiAction* KeyBindingAction(const char* name) { return keyBindings_.Action(name); }

    // What the toolkit reports: the closed action's answer (1 without one); the close-request action's
    // run with 0 (the toolkit keeps the window), or 1 without one.
    int OnClosed();
    int OnCloseRequest();

    KuiWindow* Parent() const { return parent_; }
    int ChildCount() const { return children_.Count(); }
    KuiWindow* Child(int index) const { return children_.At(index); }
    int IsShown() const { return shown_; }
    int PositionPending() const { return positionPending_; }
    float HorizontalPlacement() const { return horizontalPlacement_; }
    float VerticalPlacement() const { return verticalPlacement_; }
    int ResizeMode() const { return resizeMode_; }
    KuiMenuBar* MenuBar() const { return menuBar_; }
    KuiToolBar* ToolBar() const { return toolBar_; }
    KuiStatusBar* StatusBar() const { return statusBar_; }
    int CursorCount() const { return cursors_.Count(); }
    KuiAction* DropAction() const { return dropAction_; }

protected:
    // The window holds a reference on itself until Close (its opening calls this).
    void HoldWhileShown();
    // The parent's realisation takes the new toolkit window as its child, else the session as a top level.
    void AttachToParentOrSession();
    // The toolkit placement codes of the stored fractions.
    int ToolkitHorizontalPlacement() const;
    int ToolkitVerticalPlacement() const;
    // The icon, the default and cancel buttons, and the content of the new toolkit window.
    void ApplyIcon();
    void ApplyButtons();
    void ApplyContent();
    // The toolkit value of a resize mode at creation.
    int CreationResizeValue() const;
    // Pops every toolkit cursor of the toolkit window but the last (their UI cursors own them).
    void PopToolkitCursors();
    // Deletes the realisation (after its cursors): the window becomes unrealised.
    void DestroyToolkitWindow();
    void SetParentWindow(KuiWindow* parent);

    KtkWindowBase* toolkitWindow_ = nullptr;   // the realisation, null while unrealised
    std::int32_t registryNumber_ = 0;
    std::int32_t dockingFlag_ = 0;
    std::int32_t peerFlag_ = 0;
    std::int32_t childValue_ = 0;

    int MenuBarSlot() const { return menuBarSlot_; }
    // Forgets the focus record when it names this window's toolkit window.
    void ForgetFocusRecord();

private:
    void realizeWindow();
    void afterRealized();
    void replaceButton(KuiObject*& held, KuiObject* object, bool isDefault);

    std::int16_t contentSlot_ = -1;
    KuiObject* content_ = nullptr;               // counted
    KuiWindow* parent_ = nullptr;                // counted
    KuiMenuBar* menuBar_ = nullptr;              // counted
    KuiToolBar* toolBar_ = nullptr;              // counted
    KuiStatusBar* statusBar_ = nullptr;          // counted
    std::int16_t menuBarSlot_ = -1;
    std::int16_t toolBarSlot_ = -1;
    std::int16_t statusBarSlot_ = -1;
    KuiPtrList<KuiCursor> cursors_;              // counted; index 0 is current
    KuiBitmap* iconBitmap_ = nullptr;            // counted
    KString iconFile_;
    bool hasIconFile_ = false;
    std::unique_ptr<KtkBitmap, void (*)(KtkBitmap*)> iconWidget_{nullptr, nullptr};
    KuiObject* defaultButton_ = nullptr;         // counted
    KuiObject* cancelButton_ = nullptr;          // counted
    KuiAction* closeRequestAction_ = nullptr;    // counted
    KuiAction* closedAction_ = nullptr;          // counted
    KuiAction* dropAction_ = nullptr;            // counted
    KuiObject* focusObject_ = nullptr;           // counted
    std::int32_t shown_ = 0;
    KuiKeyBindings keyBindings_;
    KuiPtrList<KuiWindow> children_;             // not counted; in creation order
    KString title_;
    bool hasTitle_ = false;
    std::int32_t positionPending_ = 0;
    std::int32_t x_ = -1;
    std::int32_t y_ = -1;
    float horizontalPlacement_ = 0.5f;
    float verticalPlacement_ = 0.5f;
    KuiStyleStackRef styles_;
    const char* dropText_ = nullptr;             // not owned: the text RunDropAction built
    std::int32_t resizeMode_ = 2;
};

// A top-level window, listed in the application-window list while it exists.
class KuiAppWindow : public KuiWindow {
public:
    static constexpr char kTypeName[] = "kui-appwindow";

    KuiAppWindow() : KuiAppWindow(nullptr, 0) {}
    KuiAppWindow(KuiObject* content, int registryNumber);
    // Closes the child windows and leaves the application-window list.
    ~KuiAppWindow() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiWindow::IsA(name); }
    virtual void SetDockingFlag();
    virtual void SetPeerFlag();
};

class KuiChildWindow : public KuiWindow {
public:
    static constexpr char kTypeName[] = "kui-childwindow";

    // parent must not be null; a negative registry number takes the parent's.
    KuiChildWindow(KuiWindow* parent, KuiObject* content, int registryNumber, int value);
    ~KuiChildWindow() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiWindow::IsA(name); }
    virtual void SetDockingFlag();
    virtual void SetPeerFlag();
    void SetValue(int value) override { childValue_ = value; }
};

class KuiPopup : public KuiWindow {
public:
    static constexpr char kTypeName[] = "kui-popup";

    // Centred and of fixed size.
    KuiPopup(KuiWindow* parent, KuiObject* content);
    // No content; the peer flag is set.
    explicit KuiPopup(KuiWindow* parent);
    ~KuiPopup() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiWindow::IsA(name); }
    // Realises the popup as a modal dialog and returns when the dialog has ended; the dialog is gone then.
    void Open() override;
    // Ends the modal run of Open.
    void Close() override;
    void Resize(int width, int height) override;
    virtual void FitToContent();
};

// The application windows, in creation order (not counted).
KuiPtrList<KuiAppWindow>& KuiAppWindowList();
void KuiRegisterAppWindow(KuiAppWindow* window);
void KuiUnregisterAppWindow(KuiAppWindow* window);
// Closes every application window, last to first, each after its child windows.
void KuiCloseAppWindows();
// Refreshes the cursor of every application window, first to last.
void KuiRefreshAppWindowCursors();
void KuiEnableAppWindows(int flag);
// The registry number of the window that last gained the focus; -1 when the focused widget lies in
// another window.
int KuiFocusedWindowNumber();
// The toolkit callback of every toolkit window of a UI window (data: the UI window).
void KuiWindowCallback(void* window, KtkEvent* event);
// The Scheme list of strings of dropped file names separated by ";": every backslash and double quote is
// escaped, so that each name reads back as written.
KString KuiDropList(const char* names);
