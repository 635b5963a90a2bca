// Test support: peers that do nothing and answer false, 0 or null to every request, one per family, for
// test peers that record or emulate only the operations a test looks at. KtkNeutral<Family> holds the
// operations of the family's own interface on top of the neutral operations every peer has.
#pragma once

#include "toolkit/ktk_peer.h"

// Supplies ready bodies for the operations of the peer interfaces, so that a test peer overrides
// just the few it wants to observe. The template puts the common operations on top of whichever
// family interface it is given, and the classes below add that family's own. Nothing is remembered
// between calls: a setter has no effect on what the matching getter answers later. Most answers
// are false, 0 or null, with a few exceptions where a caller needs a usable value, such as
// resolutions. Every body is marked override, so a changed interface signature stops the build
// here.
template <class Family>
class KtkNeutralPeerOf : public Family {
public:
    // The peer deletes itself, so it has to be created with new and must not be touched after this
    // call.
    void Destroy() override { delete this; }
    bool HasWindow() override { return false; }
    void MoveTo(const KgeoPoint&) override {}
    void SetGeometry(const KgeoBox&) override {}
    void Resize(const KgeoPoint&) override {}
    void SetEnabled(bool) override {}
    void Redraw() override {}
    void Show() override {}
    void Hide() override {}
    // Stays false even after Show, so a test that depends on visibility has to override both.
    bool IsVisible() override { return false; }
    void SetFocus() override {}
    // The point is left as the caller filled it, so the size passed in is also the size that comes
    // out.
    void AdjustSize(KgeoPoint&) override {}
    void WarpPointer(const KgeoPoint&) override {}
    bool SetParent(KtkObjectBase*) override { return false; }
    bool SetText(const char*) override { return false; }
    void SetToolTip(const char*) override {}
    bool CopyText(const char*) override { return false; }
    // Null stands for no text at all, which a caller must tell apart from an empty string.
    const char* PasteText() override { return nullptr; }
};

using KtkNeutralPeer = KtkNeutralPeerOf<KtkPeer>;

// Minimize and Maximize leave no trace, so IsMinimized answers false even right after Minimize. A
// test about window states needs its own flag.
class KtkNeutralWindowPeer : public KtkNeutralPeerOf<KtkWindowPeer> {
public:
    bool IsMinimized() override { return false; }
    void SetIconFile(const char*) override {}
    void SetIconBitmap(KtkBitmap*) override {}
    void AttachMenuBar(KtkMenuBar*) override {}
    void SetStatusBar(KtkStatusBar*) override {}
    void SetClientGeometry(const KgeoBox&) override {}
    void SetClientSize(const KgeoPoint&) override {}
    void Maximize() override {}
    void Minimize() override {}
    void Restore() override {}
    void Raise() override {}
    void Lower() override {}
    void SetCursor(KtkCursor*) override {}
    void SetFrameValue(int) override {}
    void SetTransparency(int) override {}
    void SetMinimumSize(int, int) override {}
    void AddToolBar(KtkToolBar*) override {}
    void DockToolBar(KtkToolBar*, int) override {}
    void SaveBarState() override {}
    void LoadBarState() override {}
    void AcceptDroppedFiles(bool) override {}
};

class KtkNeutralGraphicsPeer : public KtkNeutralPeerOf<KtkGraphicsPeer> {
public:
    // The point is not changed, so client and screen coordinates are the same for code that uses
    // this peer.
    void ClientToScreen(KgeoPoint&) override {}
    KgeoBox GetAreaBox() override { return KgeoBox(); }
    KgeoBox GetVisibleBox() override { return KgeoBox(); }
    // There is no device context to draw on. A test that paints has to override this together with
    // ReleaseDC, since the two belong together as a pair.
    GdiDC* GetDC() override { return nullptr; }
    void ReleaseDC() override {}
    void DrawXorPolyline(const int*, const int*, int, unsigned, int) override {}
    void SetLineStep(int, int) override {}
    void SetScrollRange(int, int, int) override {}
    void SetScrollPos(int, int) override {}
    void SetScrollPage(int, int) override {}
    // Answers 0 whatever SetScrollPos was given, so scrolling code always appears to stand at the
    // start.
    int GetScrollPos(int) override { return 0; }
    void ShowScrollBar(int, bool) override {}
    void ShowTip(int, int, int) override {}
    void SetTipText(const char*) override {}
    void MoveTip(int, int) override {}
    void SetTopObject(KtkObjectBase*) override {}
    // Both results must be written, because callers pass in variables that may hold nothing yet. A
    // value above zero also keeps divisions by the resolution valid.
    void GetPixelsPerInch(int& vertical, int& horizontal) override { vertical = horizontal = 96; }
};

// Derives straight from its interface and not from the common template, so it carries its own
// Destroy and has none of the window operations such as Show or Resize.
class KtkNeutralPrintPeer : public KtkPrintPeer {
public:
    void Destroy() override { delete this; }
    void SetCanvas(int) override {}
    bool CheckPrinter() override { return false; }
    // Refuses to start, as CheckPrinter and Run do, so a print job that respects these answers
    // ends before its first page.
    bool StartPrinting(const char*) override { return false; }
    void PrintPageRange(int, int) override {}
    void NextPage() override {}
    // Returns false without writing the box, so the caller's box keeps its former contents and
    // must not be taken as a printable area.
    bool GetPrintableBox(KgeoBox&) override { return false; }
    void EndPrinting() override {}
    bool Run() override { return false; }
    // An empty string and not null, so the result can be used as text without a check.
    const char* GetPrinterDescription() override { return ""; }
    GdiDC* GetDC() override { return nullptr; }
    // Differs from the 96 of the graphics peer, so scaling between screen and printer shows up in
    // results: 96 screen pixels are one inch and become 600 here, a factor of 6.25.
    void GetPixelsPerInch(int& vertical, int& horizontal) override { vertical = horizontal = 600; }
    bool OpenPreviewWindow() override { return false; }
};

// Stays a template over the family because the table peer needs the same panel operations on top
// of its own interface. Family must therefore declare all of them, or the overrides do not
// compile.
template <class Family>
class KtkNeutralPanelPeerOf : public KtkNeutralPeerOf<Family> {
public:
    void SetFloating(bool) override {}
    void ShowPage(KtkObjectBase*) override {}
    void InsertTab(KtkObjectBase*, int) override {}
    void RemoveTab(KtkObjectBase*) override {}
    void AddImage(KtkObjectBase*) override {}
    void UpdateTab(int, const char*, int) override {}
    void RecordPlacement() override {}
};

using KtkNeutralPanelPeer = KtkNeutralPanelPeerOf<KtkPanelPeer>;

// Takes the panel operations from the template above and adds scrolling in both directions. Page
// and bar thickness are 0, so scroll bars take no room in a layout calculated with this peer.
class KtkNeutralTablePeer : public KtkNeutralPanelPeerOf<KtkTablePeer> {
public:
    void SetScrollStyle(bool, bool) override {}
    void ShowScrollBar(bool, bool) override {}
    int GetScrollPage(bool) override { return 0; }
    void SetScrollInfo(bool, int, int, int) override {}
    int GetScrollBarThickness(bool) override { return 0; }
};

class KtkNeutralListPeer : public KtkNeutralPeerOf<KtkListPeer> {
public:
    void InsertItem(const KtkListItem*, int) override {}
    void RemoveItem(int) override {}
    void RemoveAllItems() override {}
    void SetSelected(int, bool) override {}
    void ShowDropDown(bool) override {}
    // No item is current, which is -1 and not 0, because 0 would name the first item.
    int GetCurrentIndex() override { return -1; }
    const char* GetText() override { return nullptr; }
    void SetDisplayText(const char*) override {}
    void SetDisplayBitmap(KtkBitmap*) override {}
};

class KtkNeutralTextPeer : public KtkNeutralPeerOf<KtkTextPeer> {
public:
    // Null even after SetText, since the text is not kept. A test that reads text back needs a
    // peer with its own storage.
    const char* GetText() override { return nullptr; }
    void SetSelection(int, int) override {}
    // Writes through both pointers without a check, so neither may be null. Equal ends mean an
    // empty selection at position 0.
    void GetSelection(int* start, int* end) override { *start = *end = 0; }
    void CollapseSelection() override {}
    void SelectAll() override {}
    void SetRange(int, int) override {}
    void SetValue(int) override {}
    void DeleteSelection() override {}
    void Clear() override {}
    void InsertAt(const char*, int) override {}
    void ReplaceSelection(const char*) override {}
    void InsertLine(const char*, int) override {}
    void ReplaceRange(int, int, const char*) override {}
    void SetEditable(bool) override {}
    bool IsChanged() override { return false; }
    void Scroll(int, int) override {}
    void SetCaret(int) override {}
    void SetCaretColumnLine(int, int) override {}
    void ScrollToPosition(int) override {}
    // Reports that nothing was found, so code that repeats a search until it fails stops after the
    // first call.
    bool Find(const char*, bool, bool) override { return false; }
    void Print() override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
};

class KtkNeutralBarPeer : public KtkNeutralPeerOf<KtkBarPeer> {
public:
    void SetLineStep(int) override {}
    void SetPageStep(int) override {}
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    void SetTickFrequency(int) override {}
    void SetPageSize(int) override {}
    void Layout() override {}
    // Reports failure for every pane, so code that looks at the result sees no pane accepted.
    bool SetPane(int, const char*, bool) override { return false; }
    void SetPaneEnabled(int, bool) override {}
    void Repaint() override {}
};

// Serves menus and menu bars alike: the item operations belong to the first, the InsertMenu,
// RemoveMenu and EnableMenu group to the second.
class KtkNeutralMenuPeer : public KtkNeutralPeerOf<KtkMenuPeer> {
public:
    void InsertItem(KtkMenuItem*, int) override {}
    void DeleteItem(int) override {}
    void EnableItem(int, bool) override {}
    void CheckItem(int, bool, bool) override {}
    void UpdateAccelerator(KtkMenuItem*, int) override {}
    // Returns at once with 0 and does not wait for a choice, so a test never hangs in an open
    // menu.
    int Popup(KtkWidgetBase*) override { return 0; }
    void InsertMenu(KtkMenu*, int) override {}
    void RemoveMenu(int) override {}
    int EnableMenu(int, bool) override { return 0; }
};

class KtkNeutralButtonPeer : public KtkNeutralPeerOf<KtkButtonPeer> {
public:
    void SetState(int) override {}
    // Stays 0 whatever SetState was given. Tests that follow a button's state need a peer that
    // stores it.
    int GetState() override { return 0; }
    void SetToggle(bool) override {}
};

class KtkNeutralImagePeer : public KtkNeutralPeerOf<KtkImagePeer> {
public:
    bool LoadFile(const char*) override { return false; }
    bool Load(const char*) override { return false; }
    bool SetStandardIcon(int) override { return false; }
    // An empty size, in line with the loading calls above, which all report failure. Layout code
    // sees a picture that takes no room.
    KgeoPoint GetPictureSize() override { return {0, 0}; }
    KgeoPoint MeasureLabel(const char*) override { return {0, 0}; }
    void Realize() override {}
};
