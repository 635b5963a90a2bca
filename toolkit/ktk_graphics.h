// KtkGraphics: the toolkit's drawing area, on which the board is drawn. It owns no picture: it offers a
// device context (its peer's, or the printer's while printing), scroll bars with a scroll model, a cursor
// stack, a popup menu, a tooltip, a pen trace of right-button strokes with their recognition, and the
// printing interface. Input arrives as toolkit events from its peer; the canvas handles only the three
// pointer events that draw the stroke trace and leaves everything to the callback the UI layer installs.
//
// Scroll model, per axis (0 vertical, 1 horizontal): range scrollMin..scrollMax, page size, line and page
// steps and the position, kept within scrollMin..scrollMax - pageSize + 1 (the upper clamp first, so a
// page larger than the range leaves the position at the minimum). The peer only mirrors it.
// Printing: `printing` is 1 from a successful StartPrinting to EndPrinting (and while the print dialog
// draws a preview page); GetDC then answers the printer's device context.
#pragma once

#include "toolkit/ktk_color.h"
#include "toolkit/ktk_object.h"
#include "toolkit/ktk_stroke.h"

class KtkCursor;
class KtkGraphicsPeer;
class KtkPopupMenu;
class KtkPrintPeer;
class GdiDC;

class KtkGraphics : public KtkWidgetBase {
public:
    KtkGraphics(int width, int height, int horizontalBar, int verticalBar, int noPeer);
    ~KtkGraphics() override;

    void OnButtonPress(KtkEvent* event) override;
    void OnButtonRelease(KtkEvent* event) override;
    void OnDrag(KtkEvent* event) override;
    // canvasWidth + marginA + marginB by canvasHeight + marginA + marginB.
    void AdjustSize(KgeoPoint& size) override;
    int IsKindOf(int kind) const override;

    virtual void ClientToScreen(KgeoPoint& p);
    virtual void RedrawAll();
    virtual void RedrawArea(const KgeoBox& box);
    virtual void GetVisibleBox(KgeoBox& box);
    virtual void SetMargins(int a, int b);
    virtual GdiDC* GetDC();
    // The context's handle; on this platform the drawing context is its own handle.
    GdiDC* GetDCHandle() { return GetDC(); }
    virtual void ReleaseDC();
    // Answers the previous menu (the caller owns it); null, and nothing changes, for the current menu.
    virtual KtkPopupMenu* SetPopupMenu(KtkPopupMenu* menu);
    virtual void SetPopupButton(int button);
    virtual void PushCursor(KtkCursor* cursor);
    // Answers the removed cursor (the caller owns it); null when only the bottom cursor is left.
    virtual KtkCursor* PopCursor();
    virtual void SetCanvasSize(int width, int height);
    virtual int SetLineStep(int axis, int n);
    virtual int SetPageStep(int axis, int n);
    virtual int SetPageSize(int axis, int n);
    virtual int SetScrollPosition(int axis, int pos);
    virtual int SetScrollRange(int axis, int min, int max);
    virtual int GetLineStep(int axis) const;
    virtual int GetPageStep(int axis) const;
    virtual int GetPageSize(int axis) const;
    virtual int ReadScrollPosition(int axis);
    virtual void GetScrollRange(int axis, int& min, int& max) const;
    virtual void LineForward(int axis);
    virtual void LineBack(int axis);
    virtual void PageForward(int axis);
    virtual void PageBack(int axis);
    virtual void ShowScrollBar(int axis);
    virtual void HideScrollBar(int axis);
    virtual void SetTipAnchor(int x, int y);
    virtual int SetAuxFlag(int value);
    virtual void ShowTip(int mode, int x, int y);
    virtual void SetTipText(const char* text);
    virtual void MoveTip(int x, int y);
    virtual void LoadStrokePatterns(const char* path);
    virtual void UnloadLastStrokePatterns();
    virtual void UnloadAllStrokePatterns();
    virtual int RecogniseStroke();
    virtual void SetStrokeTrace(const KtkColor& color, int width);
    virtual void GetStrokeBox(KgeoBox& box) const { box = strokeBox_; }
    virtual int OpenPrintDialog(int pageCount);
    virtual int StartPrinting(const char* documentName);
    virtual void PrintPages(int first, int last);
    virtual void NextPage();
    virtual void GetPrintableBox(KgeoBox& box);
    virtual void EndPrinting();
    virtual int RunPrintDialog();
    virtual int IsPrinting() const { return printing_; }
    // The vertical resolution goes into the first argument.
    virtual void GetPixelsPerInch(int& vertical, int& horizontal);
    virtual int GetPrintMargins(float& top, float& bottom, float& left, float& right) const;
    virtual void SetPrintMargins(float top, float bottom, float left, float right, int unit);
    virtual int OpenPrintPreview(int pageCount);
    virtual void ApplyPrintPenOptions(int, int) {}

    void SetPrintPenOptions(int flag, int options) { ApplyPrintPenOptions(flag, options | 1); }
    KtkObjectBase* GetTopObject() const;
    void PublishTopObject();
    // A step of the scroll model: scrollPos := min(scrollPos, max - page + 1), then at least min.
    void ClampScroll(int axis);
    // The key-merging switch and limit, read by the peer; answers the limit.
    int StoreModePair(int flag, int limit);
    int GetKeyCoalescing() const { return keyCoalescing_; }
    int GetKeyCoalesceLimit() const { return keyCoalesceLimit_; }
    int GetScrollPosition(int axis) const;
    int IsScrollBarShown(int axis) const { return axis == 0 ? verticalBar_ : axis == 1 ? horizontalBar_ : 0; }
    KgeoPoint GetCanvasSize() const { return {canvasWidth_, canvasHeight_}; }
    KtkPopupMenu* GetPopupMenu() const { return popupMenu_; }
    // The canvas's print dialog (its printer and job), null before the first OpenPrintDialog.
    KtkPrintPeer* GetPrintDialog() const { return printDialog_; }
    const char* GetPrinterName() const { return printerName_.Text(); }
    int GetStrokeCount() const { return strokeCount_; }
    int IsStrokeActive() const { return strokeActive_; }
    // Written by the print dialog while it draws a preview page.
    void SetPrinting(int flag) { printing_ = flag; }

    // The events of a print job, sent by the print dialog: the page rectangle first (a resize), then a
    // print-page event per page from first to last (0 and 0: every page), the dialog's NextPage between
    // pages. Nothing is sent when last < first or last > pageCount.
    void SendPrintResize(const KgeoBox& page);
    void SendPrintPages(int first, int last, int pageCount, const KgeoBox& page);
    void SendPrintRequest();

    static int GetPopupButton();
    static KgeoPoint GetTipAnchor();

private:
    KtkGraphicsPeer* graphicsPeer() const;
    bool validAxis(int axis) const { return axis == 0 || axis == 1; }
    // Step within the range: 1 <= n <= max - min.
    bool stepFits(int axis, int n) const;
    void moveScroll(int axis, int delta);
    void sendExpose(const KgeoBox& area);
    // Draws (or, drawn again, erases) the trace segments from index first to strokeCount - 1.
    void drawTrace(int first);
    bool tracing(const KtkEvent* event) const;

    KtkPrintPeer* printDialog_ = nullptr;    // owned
    int printing_ = 0;
    KString printerName_;
    int marginUnit_ = 1;
    float marginTop_ = 0, marginLeft_ = 0, marginBottom_ = 0, marginRight_ = 0;
    int auxFlag_ = 0;
    KtkPopupMenu* popupMenu_ = nullptr;      // owned
    KtkCursor* cursorTop_ = nullptr;         // owned, the whole stack
    int marginsSet_ = 0;
    int marginA_ = 0;
    int marginB_ = 0;
    int canvasWidth_;
    int canvasHeight_;
    int verticalBar_;
    int horizontalBar_;
    int lineStep_[2] = {1, 1};
    int pageStep_[2] = {10, 10};
    int scrollMin_[2] = {-100, -100};
    int scrollMax_[2] = {100, 100};
    int pageSize_[2] = {1, 1};
    int scrollPos_[2] = {0, 0};
    KtkStroke* strokeRecognisers_ = nullptr;   // owned chain, most recently loaded first
    int strokeX_[KtkStrokeMaxPoints] = {};
    int strokeY_[KtkStrokeMaxPoints] = {};
    int strokeCount_ = 0;
    KtkColor traceColor_;
    KgeoBox strokeBox_;
    int traceWidth_ = 0;
    int strokeActive_ = 0;
    int keyCoalescing_ = 0;
    int keyCoalesceLimit_ = 0;
};

extern "C" {
KtkGraphics* KtkCreateGraphics(int width, int height, int horizontalBar, int verticalBar);
KtkGraphics* KtkNewGraphics(int width, int height, int horizontalBar, int verticalBar);
}
