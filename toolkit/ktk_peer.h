// The peer interfaces: the seam between the portable toolkit and a window system. A portable object keeps
// all its state and works with no peer at all; when the platform (ktk_platform.h) makes it a peer, every
// change that must reach the screen goes to that peer, and questions only a window can answer (text of a
// live field, visibility, the device context) are asked of it. A missing peer, like a peer without a
// window yet, does nothing and answers 0 or null.
//
// Ownership: the portable object owns its peer and ends it with Destroy() when it is deleted (the default
// deletes the peer). Every operation here has a neutral default, so a binding implements only what its
// widgets do. The families follow the widget families; a widget only ever asks the family it was made with.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

class KString;
class KtkBitmap;
class KtkColor;
class KtkCursor;
class KtkListItem;
class KtkMenu;
class KtkMenuItem;
class KtkObjectBase;
class KtkPanelBase;
class KtkStatusBar;
class KtkToolBar;
class KtkMenuBar;
class KtkWidgetBase;
struct KtkDeviceContext;     // the binding's drawing surface (opaque here)

// Every peer: the operations the object base forwards.
class KtkPeer {
public:
    virtual ~KtkPeer() = default;
    virtual void Destroy() { delete this; }
    virtual int HasWindow() { return 0; }
    virtual void MoveTo(const KgeoPoint&) {}
    virtual void SetGeometry(const KgeoBox&) {}
    virtual void Resize(const KgeoPoint&) {}
    virtual void SetEnabled(int) {}
    virtual void Redraw() {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual int IsVisible() { return 0; }
    virtual void SetFocus() {}
    // Writes the object's preferred size into size (leaves it alone when the peer cannot tell).
    virtual void AdjustSize(KgeoPoint&) {}
    virtual void WarpPointer(const KgeoPoint&) {}
    // Moves the window under the new parent's window (null: out of any parent).
    virtual int SetParent(KtkObjectBase*) { return 0; }
    virtual int SetText(const char*) { return 0; }
    virtual void SetToolTip(const char*) {}
    virtual void CopyText(const char*) {}
    virtual const char* PasteText() { return nullptr; }
};

class KtkWindowPeer : public KtkPeer {
public:
    virtual int IsMinimized() { return 0; }
    virtual void SetIconFile(const char*) {}
    virtual void SetIconBitmap(KtkBitmap*) {}
    virtual void AttachMenuBar(KtkMenuBar*) {}
    virtual void SetStatusBar(KtkStatusBar*) {}
    virtual void SetClientGeometry(const KgeoBox&) {}
    virtual void SetClientSize(const KgeoPoint&) {}
    virtual void Maximize() {}
    virtual void Minimize() {}
    virtual void Restore() {}
    virtual void Raise() {}
    virtual void Lower() {}
    virtual void SetCursor(KtkCursor*) {}
    virtual void SetFrameValue(int) {}
    virtual void SetTransparency(int) {}
    virtual void SetMinimumSize(int, int) {}
    virtual void AddToolBar(KtkToolBar*) {}
    virtual void DockToolBar(KtkToolBar*, int) {}
    virtual void SaveBarState() {}
    virtual void LoadBarState() {}
    virtual void AcceptDroppedFiles(int) {}
};

// The canvas. Axis 0 is vertical, 1 horizontal.
class KtkGraphicsPeer : public KtkPeer {
public:
    virtual void ClientToScreen(KgeoPoint&) {}
    virtual KgeoBox GetAreaBox() { return KgeoBox(); }
    virtual KgeoBox GetVisibleBox() { return KgeoBox(); }
    virtual KtkDeviceContext* GetDC() { return nullptr; }
    virtual void* GetDCHandle() { return nullptr; }
    virtual void ReleaseDC() {}
    // Draws (or, drawn twice, erases) a polyline with an XOR pen of the packed colour and width.
    virtual void DrawXorPolyline(const int*, const int*, int, unsigned, int) {}
    virtual void SetLineStep(int, int) {}
    virtual void SetScrollRange(int, int, int) {}
    virtual void SetScrollPos(int, int) {}
    virtual void SetScrollPage(int, int) {}
    virtual int GetScrollPos(int) { return 0; }
    virtual void ShowScrollBar(int, int) {}
    virtual void ShowTip(int, int, int) {}
    virtual void SetTipText(const char*) {}
    virtual void MoveTip(int, int) {}
    virtual void SetTopObject(KtkObjectBase*) {}
    virtual void GetPixelsPerInch(int& vertical, int& horizontal) { vertical = horizontal = 96; }
};

// The print dialog of a canvas: the printer, the print job and the preview.
class KtkPrintPeer {
public:
    virtual ~KtkPrintPeer() = default;
    virtual void Destroy() { delete this; }
    virtual void SetCanvas(int) {}                       // the page count of the job to come
    virtual int CheckPrinter() { return 0; }             // 1 when a printer can be used
    virtual int StartPrinting(const char*) { return 0; }
    virtual void PrintPageRange(int, int) {}
    virtual void NextPage() {}
    virtual void GetPrintableBox(KgeoBox&) {}
    virtual void EndPrinting() {}
    virtual int Run() { return 0; }                      // the print dialog: 1 after OK
    virtual const char* GetPrinterDescription() { return ""; }
    virtual KtkDeviceContext* GetDC() { return nullptr; }
    virtual void* GetDCHandle() { return nullptr; }
    virtual void GetPixelsPerInch(int& vertical, int& horizontal) { vertical = horizontal = 600; }
    virtual int OpenPreviewWindow() { return 0; }
};

// Plain, align, pane, one-of and tag panels, and floating frames.
class KtkPanelPeer : public KtkPeer {
public:
    virtual void SetFloating(int) {}
    virtual void ShowPage(KtkObjectBase*) {}
    virtual void InsertTab(KtkObjectBase*, int) {}
    virtual void RemoveTab(KtkObjectBase*) {}
    virtual void AddImage(KtkObjectBase*) {}
    virtual void UpdateTab(int, const char*, int) {}
};

class KtkTablePeer : public KtkPanelPeer {
public:
    virtual void SetScrollStyle(int, int) {}
    virtual void ShowScrollBar(int, int) {}
    virtual int GetScrollPage(int) { return 0; }          // fully visible columns (1) or rows (0)
    virtual void SetScrollInfo(int, int, int, int) {}     // horizontal flag, maximum, page, position
    virtual int GetScrollBarThickness(int) { return 0; }  // height of a horizontal bar (1), width of a vertical one
};

class KtkListPeer : public KtkPeer {
public:
    virtual void InsertItem(const KtkListItem*, int) {}
    virtual void RemoveItem(int) {}
    virtual void RemoveAllItems() {}
    virtual void SetSelected(int, int) {}
    virtual void ShowDropDown(int) {}
    virtual int GetCurrentIndex() { return -1; }
    virtual const char* GetText() { return nullptr; }
    virtual void SetDisplayText(const char*) {}
    virtual void SetDisplayBitmap(KtkBitmap*) {}
};

// Text field, spin field, multi-line field and label. Positions count characters.
class KtkTextPeer : public KtkPeer {
public:
    virtual const char* GetText() { return nullptr; }
    virtual void SetSelection(int, int) {}
    virtual void GetSelection(int* start, int* end) { *start = *end = 0; }
    virtual void CollapseSelection() {}
    virtual void SelectAll() {}
    virtual void SetRange(int, int) {}
    virtual void SetValue(int) {}
    virtual void DeleteSelection() {}
    virtual void Clear() {}
    virtual void InsertAt(const char*, int) {}
    virtual void ReplaceSelection(const char*) {}
    virtual void InsertLine(const char*, int) {}
    virtual void ReplaceRange(int, int, const char*) {}
    virtual void SetEditable(int) {}
    virtual int IsChanged() { return 0; }
    virtual void Scroll(int, int) {}                      // axis (0 vertical), steps (+/- 1 line, +/- 2 page)
    virtual void SetCaret(int) {}
    virtual void SetCaretColumnLine(int, int) {}
    virtual void ScrollToPosition(int) {}
    virtual int Find(const char*, int, int) { return 0; }
    virtual void Print() {}
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void Paste() {}
};

// Scale bars, tool bars, status bars and progress bars.
class KtkBarPeer : public KtkPeer {
public:
    virtual void SetLineStep(int) {}
    virtual void SetPageStep(int) {}
    virtual void SetRange(int, int) {}
    virtual void SetPosition(int) {}
    virtual void SetTickFrequency(int) {}
    virtual void SetPageSize(int) {}
    virtual void Layout() {}
    virtual int SetPane(int, const char*, int) { return 0; }
    virtual void SetPaneEnabled(int, int) {}
    virtual void Repaint() {}
};

class KtkMenuPeer : public KtkPeer {
public:
    virtual void InsertItem(KtkMenuItem*, int) {}
    virtual void DeleteItem(int) {}
    virtual void EnableItem(int, int) {}
    virtual void CheckItem(int, int, int) {}              // position, state, radio
    virtual void UpdateAccelerator(KtkMenuItem*, int) {}
    virtual int Popup(KtkWidgetBase*) { return 0; }
    virtual void InsertMenu(KtkMenu*, int) {}
    virtual void RemoveMenu(int) {}
    virtual int EnableMenu(int, int) { return 0; }
};

class KtkButtonPeer : public KtkPeer {
public:
    virtual void SetState(int) {}
    virtual int GetState() { return 0; }
    virtual void SetToggle(int) {}
};

// The picture of a bitmap (made with every bitmap) and the platform cursor.
class KtkImagePeer : public KtkPeer {
public:
    virtual int LoadFile(const char*) { return 0; }       // a bitmap file, hot spot and colours already set
    virtual int Load(const char*) { return 0; }           // any image file
    virtual int SetStandardIcon(int) { return 0; }
    virtual KgeoPoint GetPictureSize() { return {0, 0}; }
    virtual KgeoPoint MeasureLabel(const char*) { return {0, 0}; }
    virtual void Realize() {}                             // cursors: make sure the platform cursor exists
};
