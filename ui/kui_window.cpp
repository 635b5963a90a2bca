// UI windows: child windows, closing, cursor refresh, key bindings and the application-window list.
#include "ui/kui_window.h"

#include "toolkit/ktk_window.h"
#include "ui/kui_action.h"
#include "ui/kui_macro.h"

namespace {

void removeFrom(KuiPtrList<KuiWindow>& list, KuiWindow* window)
{
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list.At(i) == window)
            list.RemoveAt(i);
    }
}

}  // namespace

KuiWindow::KuiWindow(KuiWindow* parent) : parent_(KuiAddRef(parent))
{
    if (parent_)
        parent_->children_.Append(this);
}

KuiWindow::~KuiWindow()
{
    if (parent_) {
        removeFrom(parent_->children_, this);
        KuiReleaseRef(parent_);
    }
}

void KuiWindow::HoldWhileShown()
{
    if (!shown_) {
        shown_ = 1;
        AddRef();
    }
}

void KuiWindow::Close()
{
    if (toolkitWindow_)
        toolkitWindow_->Hide();
    if (shown_) {
        shown_ = 0;
        Release();
    }
}

void KuiWindow::RefreshCursor()
{
    for (int i = 0; i < children_.Count(); ++i)
        children_.At(i)->RefreshCursor();
}

void KuiWindow::CloseChildWindows()
{
    for (int i = children_.Count() - 1; i >= 0; --i) {
        if (i >= children_.Count())
            continue;   // a close removed more than one child
        KuiWindow* child = children_.At(i);
        child->AddRef();
        child->CloseChildWindows();
        child->Close();
        child->Release();
    }
}

int KuiWindow::RunKeyBinding(const char* name)
{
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

KuiAppWindow::KuiAppWindow() { KuiAppWindowList().Append(this); }

KuiAppWindow::~KuiAppWindow()
{
    auto& list = KuiAppWindowList();
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (list.At(i) == this)
            list.RemoveAt(i);
    }
}

KuiPtrList<KuiAppWindow>& KuiAppWindowList()
{
    static KuiPtrList<KuiAppWindow> windows;
    return windows;
}

void KuiCloseAppWindows()
{
    auto& list = KuiAppWindowList();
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
