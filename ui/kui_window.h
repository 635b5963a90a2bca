// KuiWindow: the top of a tree of UI objects, as far as the rest of the layer relies on it today: its key
// bindings, its child windows, closing and cursor refreshing, and the process-wide list of application
// windows that the session walks when it quits and when its cursor changes.
//
// Closing: Close hides the toolkit window and, while the window holds a reference on itself (shown, from
// its opening), drops that reference. CloseChildWindows closes the children last to first, each after its
// own children, each held by a reference meanwhile.
#pragma once

#include "ui/kui_base.h"
#include "ui/kui_key.h"
#include "ui/kui_list.h"
#include "ui/kui_session.h"

class KtkWindowBase;
class KuiAction;

class KuiWindow : public KuiBase {
public:
    static constexpr char kTypeName[] = "kui-window";

    // A window whose parent (may be null) lists it among its child windows.
    explicit KuiWindow(KuiWindow* parent = nullptr);
    ~KuiWindow() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiBase::IsA(name); }
    int RegistryNumber() const override { return registryNumber_; }

    virtual void Close();
    // Passes the refresh on to every child window.
    virtual void RefreshCursor();
    void CloseChildWindows();

    // Key bindings (the names and rules of kui_key.h).
    void BindKey(const char* name, KuiAction* action, int replace) { keyBindings_.Bind(name, action, replace); }
    // Performs the bound action's body directly; 1 when an action was performed.
    int RunKeyBinding(const char* name);
    KuiKeyBinding* FindKeyBinding(const char* name) { return keyBindings_.Find(name); }
    void AddKeyBinding(const char* name, KuiAction* action) { keyBindings_.Add(name, action); }
    void ReplaceKeyBindingAction(KuiKeyBinding* binding, KuiAction* action)
    {
        KuiKeyBindings::ReplaceAction(binding, action);
    }
    KuiAction* KeyBindingAction(const char* name) { return keyBindings_.Action(name); }

    KuiWindow* Parent() const { return parent_; }
    int ChildCount() const { return children_.Count(); }
    KuiWindow* Child(int index) const { return children_.At(index); }
    int IsShown() const { return shown_; }

protected:
    // The window holds a reference on itself until Close (its opening calls this).
    void HoldWhileShown();

    KtkWindowBase* toolkitWindow_ = nullptr;   // the realisation, null while unrealised
    std::int32_t registryNumber_ = 0;

private:
    KuiWindow* parent_;                  // counted
    KuiPtrList<KuiWindow> children_;     // not counted; in creation order
    std::int32_t shown_ = 0;
    KuiKeyBindings keyBindings_;
    KuiStyleStackRef styles_;
};

// A top-level window, listed in the application-window list while it exists.
class KuiAppWindow : public KuiWindow {
public:
    static constexpr char kTypeName[] = "kui-appwindow";

    KuiAppWindow();
    ~KuiAppWindow() override;
    const char* TypeName() const override { return kTypeName; }
    int IsA(const char* name) const override { return name == kTypeName || KuiWindow::IsA(name); }
};

// The application windows, in creation order (not counted).
KuiPtrList<KuiAppWindow>& KuiAppWindowList();
// Closes every application window, last to first, each after its child windows.
void KuiCloseAppWindows();
// Refreshes the cursor of every application window, first to last.
void KuiRefreshAppWindowCursors();
