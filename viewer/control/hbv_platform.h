// HbvPlatform: what the control needs of the window system besides the viewer core: its own window and
// the canvas window inside it, the tool bar's window, a periodic timer, messages posted to itself, the
// small modal dialogs of its own (About, comment input and list, page settings), the print dialog and the
// print preview. HbvQtPlatform (hbv_qt_platform.h) does all of it with Qt; tests give the control a
// platform that records what it was asked and answers as scripted.
//
// The platform calls back into the control (HbvControl::OnSize, OnShowWindow, OnTimer, OnCommand) when
// its window receives the matching events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class GdiDC;
class KhbvCommentEntryArray;
class KhbvContext;
struct HbvCore;
class HbvToolBar;

struct HbvRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class HbvPlatform {
public:
    virtual ~HbvPlatform() = default;

    // Makes the control window as a child of the host's window at the rectangle; the window's creation
    // calls HbvControl::OnCreate, whose -1 undoes it (false then).
    virtual bool CreateWindow(void* parent, const HbvRect& rect) = 0;
    // Destroys the control window (calling HbvControl::OnDestroy first); nothing without one.
    virtual void DestroyWindow() = 0;
    virtual bool HasWindow() = 0;
    // The control window (the host's window type), null without one.
    virtual void* Window() = 0;
    virtual void SetWindowRect(const HbvRect& rect) = 0;
    // Shows the property page (an empty page) modally.
    virtual void ShowPropertyPage() = 0;
    // Starts the UI layer's session (each window creation of a control starts one).
    virtual void StartUiSession() = 0;
    // Makes the tool bar's window inside the control window from the bar's items; false when it cannot.
    virtual bool CreateToolBarWindow(HbvToolBar& bar) = 0;
    // The bar's items, states or visibility changed: show them.
    virtual void UpdateToolBarWindow(HbvToolBar& bar) = 0;
    virtual void DestroyToolBarWindow() = 0;
    // Embeds the core's canvas widget (a toolkit widget) as a child window of the control window; answers
    // the canvas window's 32-bit handle (never 0), or 0 when it cannot.
    virtual std::uint32_t EmbedCanvas(void* canvasWidget) = 0;
    // Places the tool bar and the canvas window (an empty rectangle leaves the tool bar alone).
    virtual void PlaceChildren(const HbvRect& toolBar, const HbvRect& canvas) = 0;
    // The client rectangle of the control window (empty without a window).
    virtual HbvRect ClientRect() = 0;

    // A periodic timer with the identifier; each tick calls HbvControl::OnTimer(id).
    virtual void StartTimer(std::uintptr_t id, int periodMs) = 0;
    virtual void StopTimer(std::uintptr_t id) = 0;
    // Runs message after the current message has been handled (a message posted to the control window).
    virtual void Post(std::function<void()> message) = 0;

    // The About box (dialog 1), modal.
    virtual void RunAboutBox() = 0;
    // The comment input dialog (template 203); true with the text after OK.
    virtual bool RunCommentDialog(std::string& text) = 0;
    // The comment list dialog (template 205) over the core's comments of the context.
    virtual void RunCommentList(const HbvCore& core, KhbvContext* context) = 0;
    // The page settings dialog (template 233): landscape is the radio value in and out; true after OK.
    virtual bool RunPageSetup(bool& landscape) = 0;
    // The print dialog; after OK prints one page in the orientation through print (which draws into the
    // printer's drawing context).
    virtual void PrintWithDialog(bool landscape, const std::function<void(GdiDC*)>& print) = 0;
    // Opens the print preview of one page (or focuses the open one); draw renders the page. landscape is
    // read each time the preview draws.
    virtual void OpenPreview(const std::function<bool()>& landscape, const std::function<void(GdiDC*)>& draw,
                             const std::function<void()>& printFromPreview) = 0;
    virtual bool IsPreviewOpen() = 0;
    // Redraws an open preview (after the orientation changed).
    virtual void RefreshPreview() = 0;
    // Redraws an open preview once the platform's messages run again; requests until then draw it once.
    virtual void RefreshPreviewLater() = 0;
    virtual void ClosePreview() = 0;
};
