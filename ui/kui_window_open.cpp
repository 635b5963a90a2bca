// UI windows: opening and realising, the modal run of popups, natural sizes and bar layout, resizing, the
// toolkit callback and the focus record.
#include "ui/kui_window.h"

#include "toolkit/ktk_bars.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_panel.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_spacer.h"
#include "toolkit/ktk_text.h"
#include "toolkit/ktk_window.h"
#include "ui/kui_macro.h"
#include "ui/kui_menu.h"
#include "ui/kui_one_of.h"
#include "ui/kui_status_bar.h"
#include "ui/kui_tool_bar.h"

namespace {

// The window that last gained the keyboard focus.
int focusNumber = 0;
// Set together with focusNumber when a window gains the focus and cleared together with it in
// ForgetFocusRecord, so the two must change as a pair. The pointer is not owned and is used here
// for comparison.
KtkObjectBase* focusWindow = nullptr;

}  // namespace

// ---- opening ----

void KuiWindow::AttachToParentOrSession()
{
    // A parent counts only once it has a toolkit window of its own. Under an unrealised parent the
    // new window becomes top level in the session, and with no session either it is attached to
    // nothing.
    if (parent_ && parent_->toolkitWindow_)
        parent_->toolkitWindow_->AddChild(toolkitWindow_);
    else if (KtkSession* toolkit = KtkGetSession())
        toolkit->AddTopLevel(toolkitWindow_);
}

// Looks up the widget that content_ already has in contentSlot_, and does not realise it.
// GetNaturalBox does the realising, so it has to run first, as it does in realizeWindow and
// KuiPopup::Open.
void KuiWindow::ApplyContent()
{
    KtkObjectBase* widget = content_ ? content_->GetWidget(contentSlot_) : nullptr;
    if (!widget)
        return;
    // A KuiOneOf goes into an align panel that spans both directions. If the panel cannot be
    // created, the bare widget becomes the content instead.
    if (content_->IsA(KuiOneOf::kTypeName)) {
        if (KtkAlignPanel* panel = KtkCreateAlignPanel(0, 4, nullptr)) {
            panel->AddWithSpan(widget, KtkSpanBoth);
            widget = panel;
        }
    }
    toolkitWindow_->SetContent(widget);
}

// Builds the toolkit window without showing it. If creation fails, toolkitWindow_ stays null, and
// Open reads that as the sign to stop.
void KuiWindow::realizeWindow()
{
    const KgeoPoint at{GetX(), GetY()};
    KtkAppWindow* window = KtkCreateAppWindow(GetTitle(), &at, nullptr, CreationResizeValue());
    if (!window)
        return;
    // Stored before the helpers below are called, since attaching, measuring and setting the
    // content work through this member.
    toolkitWindow_ = window;
    ApplyIcon();
    if (dropAction_)
        window->AcceptDroppedFiles(1);
    AttachToParentOrSession();
    window->SetCallback(KuiWindowCallback, this);
    if (peerFlag_)
        window->SetFrameValue(peerFlag_);
    window->SetPlacement(ToolkitHorizontalPlacement(), ToolkitVerticalPlacement());
    KuiBox box;
    // Called for its side effects: it realises the menu bar, status bar and content into their
    // slots. The measured box is dropped.
    GetNaturalBox(&box);
    ApplyButtons();
    ApplyContent();
}

void KuiWindow::Realize()
{
    if (!toolkitWindow_)
        realizeWindow();
}

void KuiWindow::afterRealized()
{
    // A pending position is applied once, before the window shows, and the flag is then cleared so
    // that a later Open does not move the window back.
    if (positionPending_) {
        toolkitWindow_->MoveTo(KgeoPoint{x_, y_});
        positionPending_ = 0;
    }
    toolkitWindow_->Show();
    // The focus is set after Show, and only if both lookups find a widget, the second one
    // searching this toolkit window.
    if (focusObject_ && focusObject_->FindWidget(nullptr)) {
        if (KtkObjectBase* widget = focusObject_->FindWidget(toolkitWindow_))
            widget->SetFocus();
    }
    HoldWhileShown();
}

void KuiWindow::Open()
{
    Realize();
    if (toolkitWindow_)
        afterRealized();
}

// Hides the window but keeps toolkitWindow_, so the next Open shows the same one again.
void KuiWindow::Close()
{
    if (toolkitWindow_)
        toolkitWindow_->Hide();
    // The flag is cleared before Release, so a repeated Close gives back no second reference, and
    // no member is touched after Release in case that was the last one.
    if (shown_) {
        shown_ = 0;
        Release();
    }
}

// ---- the modal popup ----

void KuiPopup::Open()
{
    // Unlike a plain window, a popup has a toolkit window only while it is open. A second Open
    // during the modal run therefore returns here, and each new opening builds a fresh dialog.
    if (toolkitWindow_)
        return;
    const KgeoPoint at{GetX(), GetY()};
    KtkDialog* dialog = KtkCreateDialog(GetTitle(), &at, nullptr, 1);
    if (!dialog)
        return;
    toolkitWindow_ = dialog;
    dialog->SetCallback(KuiWindowCallback, this);
    if (peerFlag_)
        dialog->SetFrameValue(peerFlag_);
    dialog->SetPlacement(ToolkitHorizontalPlacement(), ToolkitVerticalPlacement());
    ApplyIcon();
    AttachToParentOrSession();
    dialog->SetResizable(CreationResizeValue());
    KuiBox box;
    GetNaturalBox(&box);
    ApplyContent();
    ApplyButtons();

    // This reference keeps the object alive through the modal run, in which callbacks may drop
    // others. The clean-up after Show still uses members, so the matching Release comes last.
    AddRef();
    dialog->Show();   // runs the dialog modally; returns when Close hides it
    // The dialog and everything realised into it go now; the objects keep their slots reserved for the
    // next opening.
    ReleaseContentWidget();
    ReleaseMenuBarWidget();
    ReleaseStatusBarWidget();
    // Tested again because handlers have run since the dialog was created.
    if (toolkitWindow_) {
        DestroyToolkitWindow();
        ForgetChildWidgets();   // their toolkit windows died with the dialog
    }
    Release();
}

// Hiding the dialog ends the modal Show in Open, and the teardown happens there. That is why this
// neither destroys the dialog nor releases a reference.
void KuiPopup::Close()
{
    if (!toolkitWindow_)
        return;
    // SetMenuBar hands back the bar it replaces, which is deleted here before the menu object's
    // slot is freed.
    if (KtkMenuBar* previous = toolkitWindow_->SetMenuBar(nullptr))
        previous->DeleteSelf();
    if (MenuBar())
        MenuBar()->FreeSlot(MenuBarSlot(), 0);
    toolkitWindow_->Hide();
}

void KuiPopup::Resize(int width, int height)
{
    if (toolkitWindow_)
        KuiWindow::Resize(width, height);
}

void KuiPopup::FitToContent()
{
    KuiBox box;
    GetNaturalBox(&box);
    if (toolkitWindow_)
        toolkitWindow_->SetClientSize(KgeoPoint{box.right - box.left, box.bottom - box.top});
    LayoutBars(&box);
}

// ---- sizes and bars ----

void KuiWindow::GetNaturalBox(KuiBox* box)
{
    // Measuring also installs: the bars and the content are realised in their slots, and the bars
    // are set on the window, before AdjustSize is asked for the size. Resize and FitToContent call
    // this again, so a replaced bar is deleted each time.
    if (menuBar_) {
        menuBar_->Realize(toolkitWindow_, menuBarSlot_);
        KtkObjectBase* widget = menuBar_->GetWidget(menuBarSlot_);
        if (widget && toolkitWindow_) {
            if (KtkMenuBar* previous = toolkitWindow_->SetMenuBar(static_cast<KtkMenuBar*>(widget)))
                previous->DeleteSelf();
        }
    }
    if (statusBar_) {
        statusBar_->Realize(toolkitWindow_, statusBarSlot_);
        KtkObjectBase* widget = statusBar_->GetWidget(statusBarSlot_);
        if (widget && toolkitWindow_) {
            if (KtkStatusBar* previous = toolkitWindow_->SetStatusBar(static_cast<KtkStatusBar*>(widget)))
                previous->DeleteSelf();
        }
    }
    if (content_) {
        content_->Realize(toolkitWindow_, contentSlot_);
        KuiSizeRequest natural;
        content_->GetNaturalSize(&natural);
    }
    // AdjustSize fills the size in place. A size of 300 by 200 gives a box with bottom 200 and
    // right 300; without a toolkit window the box stays all zero.
    KgeoPoint size{0, 0};
    if (toolkitWindow_)
        toolkitWindow_->AdjustSize(size);
    *box = {0, 0, size.y, size.x};
}

void KuiWindow::LayoutBars(const KuiBox* /*box*/)
{
    const KuiBox zero;
    if (menuBar_)
        menuBar_->SetGeometry(&zero, menuBarSlot_);
    if (toolBar_)
        toolBar_->SetGeometry(&zero, toolBarSlot_);
    if (statusBar_)
        statusBar_->SetGeometry(&zero, statusBarSlot_);
    KtkObjectBase* content = content_ && toolkitWindow_ ? toolkitWindow_->GetContent() : nullptr;
    if (!content)
        return;
    content->Show();
    // The kind test is what makes the cast to KtkPanelBase valid. Other content is just shown and
    // redrawn.
    if (content->IsKindOf(KtkKind::PanelBase))
        static_cast<KtkPanelBase*>(content)->Relayout();
    content->Redraw();
}

// The natural size is the lower limit in each direction. Asking for 200 by 100 when the natural
// size is 300 by 80 gives 300 by 100.
void KuiWindow::Resize(int width, int height)
{
    if (!toolkitWindow_)
        return;
    KuiBox box;
    GetNaturalBox(&box);
    box.bottom = std::max(height, box.bottom);
    box.right = std::max(width, box.right);
    // Read before the resize, so that the old size can be compared with the new one below. When
    // they are equal the window is redrawn explicitly.
    KgeoPoint present{0, 0};
    toolkitWindow_->GetSize(present);
    const KgeoPoint next{box.right - box.left, box.bottom - box.top};
    toolkitWindow_->Resize(next);
    KtkObjectBase* content = content_ ? toolkitWindow_->GetContent() : nullptr;
    if (!content)
        return;
    content->Show();
    if (present.x == next.x && present.y == next.y)
        toolkitWindow_->Redraw();
}

// Takes the box as given, without the natural minimum that Resize applies. Only its width and
// height count; its corner does not move the window.
void KuiWindow::ApplyBox(const KuiBox* box)
{
    if (!toolkitWindow_)
        return;
    toolkitWindow_->Resize(KgeoPoint{box->right - box->left, box->bottom - box->top});
    LayoutBars(box);
    toolkitWindow_->Redraw();
}

// ---- focus and committed text ----

void KuiWindow::CommitFocusedText()
{
    KtkWidgetBase* active = KtkGetActiveWidget();
    KtkSession* toolkit = KtkGetSession();
    // Nothing is sent unless the active widget is a text field inside this very window. The kind
    // test also makes the cast to KtkTextField below valid.
    if (!active || !toolkit || !toolkitWindow_ || !active->IsKindOf(KtkKind::TextField) ||
        active->GetTopWindow() != toolkitWindow_)
        return;
    KtkEvent event(KtkEv::TextCommit);
    event.target = active;
    event.targetBox = *active->GetGeometryBox();
    event.SetText(static_cast<KtkTextField*>(active)->GetText());
    toolkit->GetDispatcher()->Dispatch(&event);
}

void KuiWindow::ForgetFocusRecord()
{
    // Another window may have gained the focus since, and its record must survive, so the record
    // is cleared only when it names this window.
    if (toolkitWindow_ && focusWindow == toolkitWindow_) {
        focusWindow = nullptr;
        focusNumber = 0;
    }
}

// Answers -1 when the active widget sits in a window other than the recorded one. With no active
// widget the last recorded number still stands, and it is 0 when nothing is recorded.
int KuiFocusedWindowNumber()
{
    KtkWidgetBase* active = KtkGetActiveWidget();
    if (active && focusWindow && active->GetTopWindow() != focusWindow)
        return -1;
    return focusNumber;
}

// ---- the toolkit callback ----

void KuiWindowCallback(void* data, KtkEvent* event)
{
    auto* window = static_cast<KuiWindow*>(data);
    if (!window)
        return;
    KuiMacro* macro = KuiGetMacro();
    switch (event->kind) {
    case KtkEv::FocusIn:
        focusNumber = window->RegistryNumber();
        focusWindow = window->GetToolkitWindow();
        break;
    case KtkEv::KeyPress: {
        KString name;
        KuiKeyEventName(name, *event);
        event->result = window->RunKeyBinding(name.Text());
        // A key is recorded only when its binding answered exactly 1, so other keys leave no trace
        // in the macro.
        if (event->result == 1 && macro->IsRecording())
            macro->OnWindowText(window, name.Text());
        break;
    }
    case KtkEv::Resize:
        // The macro gets the new width and height, taken as differences of the area's corners.
        if (macro->IsRecording()) {
            const KgeoBox& area = event->area;
            macro->OnWindowPoint(window, area.x2 - area.x1, area.y2 - area.y1);
        }
        break;
    case KtkEv::Opened:   // kind 22, which the toolkit raises when the window is first shown
        event->result = window->OnClosed();
        break;
    case KtkEv::QueryClose:   // kind 23: the user asks to close the window
        // Recorded before OnCloseRequest runs, so the entry comes ahead of anything the request
        // itself causes.
        if (macro->IsRecording())
            macro->OnWindowAction(window);
        event->result = window->OnCloseRequest();
        break;
    case KtkEv::FilesDropped:
        event->result = window->RunDropAction(event->Text());
        break;
    default:
        break;
    }
}
