// The peer interfaces: the seam between the portable toolkit and a window system. A portable object keeps
// all its state and works with no peer at all; when the platform's peer factory (ktk_peer_factory.h) makes
// it a peer, every change that must reach the screen goes to that peer, and questions only a window can
// answer (text of a live field, visibility, the drawing context) are asked of it. Without a peer the
// portable object does nothing on screen and answers from its own state.
//
// Every operation is pure: a binding states what each of its peers does with every request, and a peer
// class that leaves one out does not compile. A peer without a window yet does nothing and answers false,
// 0 or null. Ownership: the portable object owns its peer and ends it with Destroy() when it is deleted.
// The families follow the widget families; a widget only ever asks the family it was made with.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

class GdiDC;
class GdiSurface;
class KString;
class KtkBitmap;
class KtkCursor;
class KtkListItem;
class KtkMenu;
class KtkMenuBar;
class KtkMenuItem;
class KtkObjectBase;
class KtkStatusBar;
class KtkToolBar;
class KtkWidgetBase;

// Every peer: the operations the object base forwards.
class KtkPeer {
public:
    virtual ~KtkPeer() = default;
    // Ends the window and the peer (deletes it).
    virtual void Destroy() = 0;
    virtual bool HasWindow() = 0;
    virtual void MoveTo(const KgeoPoint& position) = 0;
    virtual void SetGeometry(const KgeoBox& box) = 0;
    virtual void Resize(const KgeoPoint& size) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Redraw() = 0;
    // Makes the window on the first call, then shows it.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() = 0;
    virtual void SetFocus() = 0;
    // Writes the object's preferred size into size (leaves it alone when the peer cannot tell).
    virtual void AdjustSize(KgeoPoint& size) = 0;
    virtual void WarpPointer(const KgeoPoint& position) = 0;
    // Moves the window under the new parent's window (null: out of any parent); false when either has
    // no window.
    virtual bool SetParent(KtkObjectBase* parent) = 0;
    virtual bool SetText(const char* text) = 0;
    // Null removes the tip.
    virtual void SetToolTip(const char* text) = 0;
    // The text onto the clipboard; false when the clipboard could not be had.
    virtual bool CopyText(const char* text) = 0;
    // The clipboard's text (valid until the next call), null when it holds none.
    virtual const char* PasteText() = 0;
};

class KtkWindowPeer : public KtkPeer {
public:
    virtual bool IsMinimized() = 0;
    virtual void SetIconFile(const char* path) = 0;
    virtual void SetIconBitmap(KtkBitmap* bitmap) = 0;
    virtual void AttachMenuBar(KtkMenuBar* menuBar) = 0;
    virtual void SetStatusBar(KtkStatusBar* statusBar) = 0;
    virtual void SetClientGeometry(const KgeoBox& clientBox) = 0;
    virtual void SetClientSize(const KgeoPoint& clientSize) = 0;
    virtual void Maximize() = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    virtual void Raise() = 0;
    virtual void Lower() = 0;
    virtual void SetCursor(KtkCursor* cursor) = 0;
    virtual void SetFrameValue(int value) = 0;
    // 255 opaque, 0 fully transparent.
    virtual void SetTransparency(int alpha) = 0;
    virtual void SetMinimumSize(int width, int height) = 0;
    virtual void AddToolBar(KtkToolBar* bar) = 0;
    // side: the docking side code of the tool bar (ktk_bars.h).
    virtual void DockToolBar(KtkToolBar* bar, int side) = 0;
    virtual void SaveBarState() = 0;
    virtual void LoadBarState() = 0;
    virtual void AcceptDroppedFiles(bool accept) = 0;
};

// The canvas. Axis 0 is vertical, 1 horizontal.
class KtkGraphicsPeer : public KtkPeer {
public:
    virtual void ClientToScreen(KgeoPoint& point) = 0;
    virtual KgeoBox GetAreaBox() = 0;
    virtual KgeoBox GetVisibleBox() = 0;
    // The drawing context of the canvas's window (what is drawn there shows in the window), null without
    // a window; ReleaseDC gives it back.
    virtual GdiDC* GetDC() = 0;
    virtual void ReleaseDC() = 0;
    // Draws (or, drawn twice, erases) a polyline of count points with an XOR pen of the packed colour.
    virtual void DrawXorPolyline(const int* xs, const int* ys, int count, unsigned packedColor, int width) = 0;
    virtual void SetLineStep(int axis, int pixels) = 0;
    virtual void SetScrollRange(int axis, int minimum, int maximum) = 0;
    virtual void SetScrollPos(int axis, int position) = 0;
    virtual void SetScrollPage(int axis, int pageSize) = 0;
    virtual int GetScrollPos(int axis) = 0;
    virtual void ShowScrollBar(int axis, bool show) = 0;
    // mode: the tip's display mode of the canvas (ktk_graphics.h); x, y in client pixels.
    virtual void ShowTip(int mode, int x, int y) = 0;
    virtual void SetTipText(const char* text) = 0;
    virtual void MoveTip(int x, int y) = 0;
    virtual void SetTopObject(KtkObjectBase* object) = 0;
    virtual void GetPixelsPerInch(int& vertical, int& horizontal) = 0;
};

// The print dialog of a canvas: the printer, the print job and the preview.
class KtkPrintPeer {
public:
    virtual ~KtkPrintPeer() = default;
    virtual void Destroy() = 0;
    // The page count of the job to come.
    virtual void SetCanvas(int pageCount) = 0;
    // True when a printer can be used.
    virtual bool CheckPrinter() = 0;
    virtual bool StartPrinting(const char* documentName) = 0;
    virtual void PrintPageRange(int firstPage, int lastPage) = 0;
    virtual void NextPage() = 0;
    // The printable area of the page in device pixels; false (box untouched) when it cannot be told.
    virtual bool GetPrintableBox(KgeoBox& box) = 0;
    virtual void EndPrinting() = 0;
    // The print dialog: true after OK.
    virtual bool Run() = 0;
    virtual const char* GetPrinterDescription() = 0;
    // The printer's drawing context while a job runs, else null.
    virtual GdiDC* GetDC() = 0;
    virtual void GetPixelsPerInch(int& vertical, int& horizontal) = 0;
    virtual bool OpenPreviewWindow() = 0;
};

// Plain, align, pane, one-of and tag panels, and floating frames.
class KtkPanelPeer : public KtkPeer {
public:
    virtual void SetFloating(bool floating) = 0;
    virtual void ShowPage(KtkObjectBase* page) = 0;
    // position: the tab's index, -1 appends.
    virtual void InsertTab(KtkObjectBase* page, int position) = 0;
    virtual void RemoveTab(KtkObjectBase* page) = 0;
    virtual void AddImage(KtkObjectBase* image) = 0;
    virtual void UpdateTab(int index, const char* text, int imageIndex) = 0;
    // The panel is about to be destroyed (its docking name still readable): its placement is recorded.
    virtual void RecordPlacement() = 0;
};

class KtkTablePeer : public KtkPanelPeer {
public:
    virtual void SetScrollStyle(bool horizontal, bool on) = 0;
    virtual void ShowScrollBar(bool horizontal, bool show) = 0;
    // Fully visible columns (horizontal) or rows.
    virtual int GetScrollPage(bool horizontal) = 0;
    virtual void SetScrollInfo(bool horizontal, int maximum, int page, int position) = 0;
    // Height of a horizontal bar, width of a vertical one.
    virtual int GetScrollBarThickness(bool horizontal) = 0;
};

class KtkListPeer : public KtkPeer {
public:
    virtual void InsertItem(const KtkListItem* item, int index) = 0;
    virtual void RemoveItem(int index) = 0;
    virtual void RemoveAllItems() = 0;
    virtual void SetSelected(int index, bool selected) = 0;
    virtual void ShowDropDown(bool show) = 0;
    // -1 when nothing is current.
    virtual int GetCurrentIndex() = 0;
    virtual const char* GetText() = 0;
    virtual void SetDisplayText(const char* text) = 0;
    virtual void SetDisplayBitmap(KtkBitmap* bitmap) = 0;
};

// Text field, spin field, multi-line field and label. Positions count characters.
class KtkTextPeer : public KtkPeer {
public:
    virtual const char* GetText() = 0;
    virtual void SetSelection(int start, int end) = 0;
    virtual void GetSelection(int* start, int* end) = 0;
    virtual void CollapseSelection() = 0;
    virtual void SelectAll() = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetValue(int value) = 0;
    virtual void DeleteSelection() = 0;
    virtual void Clear() = 0;
    virtual void InsertAt(const char* text, int position) = 0;
    virtual void ReplaceSelection(const char* text) = 0;
    virtual void InsertLine(const char* text, int line) = 0;
    virtual void ReplaceRange(int start, int end, const char* text) = 0;
    virtual void SetEditable(bool editable) = 0;
    virtual bool IsChanged() = 0;
    // axis 0 vertical, 1 horizontal; steps: +/- 1 a line, +/- 2 a page.
    virtual void Scroll(int axis, int steps) = 0;
    virtual void SetCaret(int position) = 0;
    virtual void SetCaretColumnLine(int column, int line) = 0;
    virtual void ScrollToPosition(int position) = 0;
    // Selects the next match; false when there is none.
    virtual bool Find(const char* text, bool forward, bool matchCase) = 0;
    virtual void Print() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
};

// Scale bars, tool bars, status bars and progress bars.
class KtkBarPeer : public KtkPeer {
public:
    virtual void SetLineStep(int step) = 0;
    virtual void SetPageStep(int step) = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void SetTickFrequency(int frequency) = 0;
    virtual void SetPageSize(int pageSize) = 0;
    virtual void Layout() = 0;
    virtual bool SetPane(int index, const char* text, bool enabled) = 0;
    virtual void SetPaneEnabled(int index, bool enabled) = 0;
    virtual void Repaint() = 0;
};

class KtkMenuPeer : public KtkPeer {
public:
    virtual void InsertItem(KtkMenuItem* item, int position) = 0;
    virtual void DeleteItem(int position) = 0;
    virtual void EnableItem(int position, bool enabled) = 0;
    virtual void CheckItem(int position, bool checked, bool radio) = 0;
    virtual void UpdateAccelerator(KtkMenuItem* item, int position) = 0;
    // Shows the menu at the pointer over the widget; the chosen command, 0 for none.
    virtual int Popup(KtkWidgetBase* widget) = 0;
    virtual void InsertMenu(KtkMenu* menu, int position) = 0;
    virtual void RemoveMenu(int position) = 0;
    // Greys or restores a menu's title in the bar: the platform's answer (the state before, -1 when
    // there is no menu at the position).
    virtual int EnableMenu(int position, bool enabled) = 0;
};

class KtkButtonPeer : public KtkPeer {
public:
    virtual void SetState(int state) = 0;
    virtual int GetState() = 0;
    virtual void SetToggle(bool toggle) = 0;
};

// The picture of a bitmap (made with every bitmap) and the platform cursor.
class KtkImagePeer : public KtkPeer {
public:
    // A bitmap file, hot spot and colours already set.
    virtual bool LoadFile(const char* path) = 0;
    // Any image file.
    virtual bool Load(const char* path) = 0;
    virtual bool SetStandardIcon(int kind) = 0;
    virtual KgeoPoint GetPictureSize() = 0;
    virtual KgeoPoint MeasureLabel(const char* text) = 0;
    // Cursors: makes sure the platform cursor exists.
    virtual void Realize() = 0;
    // The raster of the picture (a colour or monochrome surface), for blitting it; null when the platform
    // keeps none.
    virtual const GdiSurface* Picture() const { return nullptr; }
};
