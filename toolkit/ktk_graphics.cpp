// The graphics canvas: scroll model, cursor stack, stroke capture and recognition, printing.
#include "toolkit/ktk_graphics.h"

#include "toolkit/ktk_bitmap.h"
#include "toolkit/ktk_menu.h"
#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_platform.h"
#include "toolkit/ktk_session.h"

#include <algorithm>
#include <new>
#include <unistd.h>

namespace {

// Holds a canvas's scroll values, cursor stack, recorded stroke and print state, and passes
// changes to its platform peer when it has one; without a peer the stored state still works.
// Redraws and print pages are sent as events targeted at the canvas itself, so drawing happens in
// whoever handles them. Strokes run from button press through drag to release and stay stored for
// RecogniseStroke. Printing starts with OpenPrintDialog, and a successful StartPrinting switches
// GetDC to the printer until EndPrinting. The popup button and the tip anchor are shared by all
// canvases.
int popupButton = 3;
KgeoPoint tipAnchor{-1, -1};

// Delivery is finished when this returns, so callers can build the event on their stack. Without a
// session the event is dropped.
void dispatch(KtkEvent* event)
{
    if (KtkSession* session = KtkGetSession())
        session->GetDispatcher()->Dispatch(event);
}

}  // namespace

int KtkGraphics::GetPopupButton() { return popupButton; }
KgeoPoint KtkGraphics::GetTipAnchor() { return tipAnchor; }

KtkGraphics::KtkGraphics(int width, int height, int horizontalBar, int verticalBar, int noPeer)
    : canvasWidth_(width), canvasHeight_(height), verticalBar_(verticalBar), horizontalBar_(horizontalBar)
{
    SetKind(KtkKind::Graphics);
    if (!noPeer)
        AttachPeer(KtkGetPeerFactory()->MakeGraphicsPeer(this));
    SetGeometry(KgeoBox(0, 0, width, height));
    // Only the value 1 reserves room for a bar: a vertical bar widens the canvas size, a
    // horizontal one adds height. The geometry set above keeps the sizes as passed in.
    if (verticalBar == 1)
        canvasWidth_ += KtkVScrollWidth;
    if (horizontalBar == 1)
        canvasHeight_ += KtkHScrollHeight;
    // The arrow is the bottom of the cursor stack, and PopCursor refuses to remove the last entry.
    PushCursor(KtkCreateCursor(KtkCursorArrow, nullptr, nullptr));
    traceColor_.SetName("black");
}

KtkGraphics::~KtkGraphics()
{
    // The canvas owns the menu it holds at this point; one replaced through SetPopupMenu belongs
    // to the caller.
    if (popupMenu_)
        popupMenu_->DeleteSelf();
    for (KtkCursor* c = cursorTop_; c;) {
        // The link is read before the cursor is deleted. Cursors are not in the child list, so the
        // base destructor would not reach them.
        KtkElement* following = c->GetNext();
        c->DeleteSelf();
        c = following ? static_cast<KtkCursor*>(following->AsObject()) : nullptr;
    }
    if (printDialog_)
        printDialog_->Destroy();
    UnloadAllStrokePatterns();
}

int KtkGraphics::IsKindOf(int kind) const { return kind == KtkKind::Graphics || KtkWidgetBase::IsKindOf(kind); }

KtkGraphicsPeer* KtkGraphics::graphicsPeer() const { return static_cast<KtkGraphicsPeer*>(GetPeer()); }

void KtkGraphics::AdjustSize(KgeoPoint& size)
{
    // Both margins are added in each direction: with margins 2 and 3, a canvas of 100 by 50 asks
    // for 105 by 55.
    size = {canvasWidth_ + marginA_ + marginB_, canvasHeight_ + marginA_ + marginB_};
}

void KtkGraphics::ClientToScreen(KgeoPoint& p)
{
    if (graphicsPeer())
        graphicsPeer()->ClientToScreen(p);
}

// Sends the expose directly instead of marking the area for a later paint, so the drawing is done
// before the redraw call returns.
void KtkGraphics::sendExpose(const KgeoBox& area)
{
    KtkEvent event(KtkEv::Expose);
    event.target = this;
    event.area = area;
    event.targetBox = graphicsPeer() ? graphicsPeer()->GetAreaBox() : KgeoBox();
    dispatch(&event);
}

void KtkGraphics::RedrawAll() { sendExpose(graphicsPeer() ? graphicsPeer()->GetAreaBox() : KgeoBox()); }

void KtkGraphics::RedrawArea(const KgeoBox& box) { sendExpose(box); }

void KtkGraphics::GetVisibleBox(KgeoBox& box)
{
    box = graphicsPeer() ? graphicsPeer()->GetVisibleBox() : KgeoBox();
}

void KtkGraphics::SetMargins(int a, int b)
{
    marginA_ = a;
    marginB_ = b;
    marginsSet_ = 1;
}

GdiDC* KtkGraphics::GetDC()
{
    // While printing there is no fallback to the window: without a print peer the answer is null,
    // so that page output cannot land on the screen.
    if (printing_)
        return printDialog_ ? printDialog_->GetDC() : nullptr;
    return graphicsPeer() ? graphicsPeer()->GetDC() : nullptr;
}

void KtkGraphics::ReleaseDC()
{
    // Only the window's context is released here; the printer's stays with the print peer.
    if (!printing_ && graphicsPeer())
        graphicsPeer()->ReleaseDC();
}

KtkPopupMenu* KtkGraphics::SetPopupMenu(KtkPopupMenu* menu)
{
    // Setting the same menu answers null, so a caller that deletes the returned menu does not
    // delete the one still in use.
    if (menu == popupMenu_)
        return nullptr;
    KtkPopupMenu* previous = popupMenu_;
    popupMenu_ = menu;
    return previous;
}

void KtkGraphics::SetPopupButton(int button) { popupButton = button; }

KtkObjectBase* KtkGraphics::GetTopObject() const { return cursorTop_; }

void KtkGraphics::PublishTopObject()
{
    if (graphicsPeer())
        graphicsPeer()->SetTopObject(cursorTop_);
}

void KtkGraphics::PushCursor(KtkCursor* cursor)
{
    if (!cursor)
        return;
    // The stack runs through the sibling links: next leads to the cursor below, previous to the
    // one above.
    if (cursorTop_)
        cursorTop_->SetPrevious(cursor);
    cursor->SetNext(cursorTop_);
    cursor->Realize();
    // Only the parent link is set; the cursor does not join the canvas's child list, which is why
    // the destructor walks the stack itself.
    cursor->KtkElement::SetParent(this);
    cursorTop_ = cursor;
    PublishTopObject();
}

KtkCursor* KtkGraphics::PopCursor()
{
    // The last cursor stays, so null means there was nothing to go back to.
    if (!cursorTop_ || !cursorTop_->GetNext())
        return nullptr;
    KtkCursor* old = cursorTop_;
    // Links point at the element part of an object, so AsObject is needed to get back to the
    // cursor before the cast.
    cursorTop_ = static_cast<KtkCursor*>(old->GetNext()->AsObject());
    old->KtkElement::SetNext(nullptr);
    cursorTop_->SetPrevious(nullptr);
    cursorTop_->Realize();
    PublishTopObject();
    // The cursor leaves without being deleted; it now belongs to the caller.
    old->Unlink();
    return old;
}

void KtkGraphics::SetCanvasSize(int width, int height)
{
    canvasWidth_ = width;
    canvasHeight_ = height;
    Resize({width, height});
}

// ---- scroll model ----

bool KtkGraphics::stepFits(int axis, int n) const { return n >= 1 && n <= scrollMax_[axis] - scrollMin_[axis]; }

void KtkGraphics::ClampScroll(int axis)
{
    if (!validAxis(axis))
        return;
    // The last position still shows a full page: range 0..99 with page size 10 stops at 90. The
    // lower bound is applied second, so it wins when the page is larger than the range.
    scrollPos_[axis] = std::min(scrollPos_[axis], scrollMax_[axis] - pageSize_[axis] + 1);
    scrollPos_[axis] = std::max(scrollPos_[axis], scrollMin_[axis]);
}

int KtkGraphics::SetLineStep(int axis, int n)
{
    // A refused step leaves the old one in force. For a range of 0..99, steps 1 to 99 are
    // accepted.
    if (!validAxis(axis) || !stepFits(axis, n))
        return 0;
    lineStep_[axis] = n;
    if (graphicsPeer())
        graphicsPeer()->SetLineStep(axis, n);
    return 1;
}

int KtkGraphics::SetPageStep(int axis, int n)
{
    if (!validAxis(axis) || !stepFits(axis, n))
        return 0;
    // The page step is kept here only; the peer is not told, since PageForward and PageBack
    // compute the new position themselves.
    pageStep_[axis] = n;
    return 1;
}

int KtkGraphics::SetPageSize(int axis, int n)
{
    if (!validAxis(axis))
        return 0;
    int answer = 1;
    // Unlike the step setters, a bad size is corrected and stored, and 0 reports the correction.
    // With range 0..99, a size of 120 is stored as 99 and a size of 0 as 1.
    const int range = scrollMax_[axis] - scrollMin_[axis];
    if (n <= 0) {
        pageSize_[axis] = 1;
        answer = 0;
    } else if (n > range) {
        pageSize_[axis] = range;
        answer = 0;
    } else {
        pageSize_[axis] = n;
    }
    if (graphicsPeer())
        graphicsPeer()->SetScrollPage(axis, pageSize_[axis]);
    return answer;
}

int KtkGraphics::SetScrollPosition(int axis, int pos)
{
    if (!validAxis(axis))
        return 0;
    // The answer judges pos against the range alone, before clamping. With range 0..99 and page
    // size 10, position 95 answers 1 although 90 is stored.
    const int answer = pos >= scrollMin_[axis] && pos <= scrollMax_[axis];
    scrollPos_[axis] = pos;
    ClampScroll(axis);
    if (graphicsPeer())
        graphicsPeer()->SetScrollPos(axis, pos);
    return answer;
}

int KtkGraphics::SetScrollRange(int axis, int min, int max)
{
    // Requiring min below max keeps the range at least 1, so a page size or step of 1 fits.
    if (!validAxis(axis) || !(min < max))
        return 0;
    scrollMin_[axis] = min;
    scrollMax_[axis] = max;
    // Both bounds must be stored before clamping, or the position would be held to a mix of old
    // and new limits.
    ClampScroll(axis);
    if (graphicsPeer())
        graphicsPeer()->SetScrollRange(axis, min, max);
    return 1;
}

int KtkGraphics::GetLineStep(int axis) const { return validAxis(axis) ? lineStep_[axis] : 0; }
int KtkGraphics::GetPageStep(int axis) const { return validAxis(axis) ? pageStep_[axis] : 0; }
int KtkGraphics::GetPageSize(int axis) const { return validAxis(axis) ? pageSize_[axis] : 0; }
int KtkGraphics::GetScrollPosition(int axis) const { return validAxis(axis) ? scrollPos_[axis] : 0; }

int KtkGraphics::ReadScrollPosition(int axis)
{
    if (!validAxis(axis))
        return 0;
    // The peer's position replaces the stored one, while GetScrollPosition answers the stored
    // value without asking.
    if (graphicsPeer())
        scrollPos_[axis] = graphicsPeer()->GetScrollPos(axis);
    return scrollPos_[axis];
}

void KtkGraphics::GetScrollRange(int axis, int& min, int& max) const
{
    min = validAxis(axis) ? scrollMin_[axis] : 0;
    max = validAxis(axis) ? scrollMax_[axis] : 0;
}

void KtkGraphics::moveScroll(int axis, int delta)
{
    if (!validAxis(axis))
        return;
    // The move may overshoot, and clamping brings it back: from 88 a step of 5 gives 93, which
    // becomes 90 with range 0..99 and page size 10. The peer gets the clamped value.
    scrollPos_[axis] += delta;
    ClampScroll(axis);
    if (graphicsPeer())
        graphicsPeer()->SetScrollPos(axis, scrollPos_[axis]);
}

void KtkGraphics::LineForward(int axis) { moveScroll(axis, GetLineStep(axis)); }
void KtkGraphics::LineBack(int axis) { moveScroll(axis, -GetLineStep(axis)); }
void KtkGraphics::PageForward(int axis) { moveScroll(axis, GetPageStep(axis)); }
void KtkGraphics::PageBack(int axis) { moveScroll(axis, -GetPageStep(axis)); }

// Axis 0 has the vertical bar, axis 1 the horizontal one. The flag is kept even without a peer;
// the canvas size does not change as it does in the constructor.
void KtkGraphics::ShowScrollBar(int axis)
{
    if (!validAxis(axis))
        return;
    if (graphicsPeer())
        graphicsPeer()->ShowScrollBar(axis, 1);
    (axis == 0 ? verticalBar_ : horizontalBar_) = 1;
}

void KtkGraphics::HideScrollBar(int axis)
{
    if (!validAxis(axis))
        return;
    if (graphicsPeer())
        graphicsPeer()->ShowScrollBar(axis, 0);
    (axis == 0 ? verticalBar_ : horizontalBar_) = 0;
}

// ---- tooltip and switches ----

void KtkGraphics::SetTipAnchor(int x, int y) { tipAnchor = {x, y}; }

int KtkGraphics::SetAuxFlag(int value)
{
    auxFlag_ = value;
    // Answers 0 for the value 1 and 1 for any other value.
    return value != 1;
}

void KtkGraphics::ShowTip(int mode, int x, int y)
{
    if (graphicsPeer())
        graphicsPeer()->ShowTip(mode, x, y);
}

void KtkGraphics::SetTipText(const char* text)
{
    if (graphicsPeer())
        graphicsPeer()->SetTipText(text);
}

void KtkGraphics::MoveTip(int x, int y)
{
    if (graphicsPeer())
        graphicsPeer()->MoveTip(x, y);
}

int KtkGraphics::StoreModePair(int flag, int limit)
{
    keyCoalescing_ = flag;
    keyCoalesceLimit_ = limit;
    return limit;
}

// ---- strokes ----

void KtkGraphics::LoadStrokePatterns(const char* path)
{
    // A null path or a missing file is ignored without a report, and the recognisers already
    // loaded stay.
    if (!path || access(path, F_OK) != 0)
        return;
    auto* recogniser = new KtkStroke(path);
    recogniser->SetWeights(11, 1, 2, 1024);
    // The new recogniser goes to the front, so the patterns loaded last are tried first and
    // unloaded first.
    if (strokeRecognisers_) {
        strokeRecognisers_->SetPrevious(recogniser);
        recogniser->SetNext(strokeRecognisers_);
    }
    strokeRecognisers_ = recogniser;
}

void KtkGraphics::UnloadLastStrokePatterns()
{
    KtkStroke* first = strokeRecognisers_;
    if (!first)
        return;
    // The head moves on before the delete: the destructor repairs the neighbours' links but knows
    // nothing of strokeRecognisers_.
    strokeRecognisers_ = static_cast<KtkStroke*>(first->GetNext());
    delete first;     // unlinks it from the chain
}

void KtkGraphics::UnloadAllStrokePatterns()
{
    while (strokeRecognisers_)
        UnloadLastStrokePatterns();
}

int KtkGraphics::RecogniseStroke()
{
    // A single point is no stroke. Otherwise the first recogniser with a non-zero code decides and
    // the rest are not asked.
    if (strokeCount_ <= 1)
        return 0;
    for (KtkElement* e = strokeRecognisers_; e; e = e->GetNext()) {
        if (const int code = static_cast<KtkStroke*>(e)->Match(strokeCount_, strokeX_, strokeY_))
            return code;
    }
    return 0;
}

void KtkGraphics::SetStrokeTrace(const KtkColor& color, int width)
{
    traceColor_ = color;
    traceWidth_ = width;
}

// Strokes need button 3 and at least one loaded pattern set; with no patterns the button events
// leave the stroke state alone.
bool KtkGraphics::tracing(const KtkEvent* event) const { return event->button == 3 && strokeRecognisers_; }

// Draws from point first to the newest one. The drawing is XOR, so the same line drawn a second
// time disappears; the release and the full buffer rely on this to erase the trace.
void KtkGraphics::drawTrace(int first)
{
    const int n = strokeCount_ - first;
    if (n < 2 || printing_ || !graphicsPeer())
        return;
    graphicsPeer()->DrawXorPolyline(strokeX_ + first, strokeY_ + first, n, traceColor_.GetPacked(), traceWidth_);
}

void KtkGraphics::OnButtonPress(KtkEvent* event)
{
    if (!tracing(event))
        return;
    // A press starts over at index 0, which discards the points of the previous stroke.
    strokeX_[0] = event->position.x;
    strokeY_[0] = event->position.y;
    strokeBox_ = KgeoBox(event->position, event->position);
    strokeCount_ = 1;
    strokeActive_ = 1;
}

void KtkGraphics::OnDrag(KtkEvent* event)
{
    if (!tracing(event))
        return;
    const KgeoPoint p = event->position;
    // This check keeps the index inside the point arrays. When they are full, the current point
    // becomes point 0 of a new stroke with a box of its own.
    if (strokeCount_ == KtkStrokeMaxPoints) {
        drawTrace(0);     // erases the whole trace: a fresh stroke starts here
        strokeCount_ = 0;
        strokeBox_ = KgeoBox(p, p);
    } else {
        strokeBox_ = KgeoBox(std::min(strokeBox_.x1, p.x), std::min(strokeBox_.y1, p.y), std::max(strokeBox_.x2, p.x),
                             std::max(strokeBox_.y2, p.y));
    }
    strokeX_[strokeCount_] = p.x;
    strokeY_[strokeCount_] = p.y;
    ++strokeCount_;
    // Only the newest segment is drawn, since drawing earlier ones again would erase them. With 5
    // points it joins points 3 and 4.
    if (strokeCount_ >= 2)
        drawTrace(strokeCount_ - 2);
}

void KtkGraphics::OnButtonRelease(KtkEvent* event)
{
    // The active flag lets just one release through per press; a second one would draw the erased
    // trace again.
    if (!tracing(event) || strokeActive_ != 1)
        return;
    strokeActive_ = 0;
    // Erases the trace but keeps the points and their count, so RecogniseStroke can be called
    // after the release.
    if (strokeCount_ >= 2)
        drawTrace(0);
}

// ---- printing ----

int KtkGraphics::OpenPrintDialog(int pageCount)
{
    // The print peer is made on first use and kept for later jobs until the canvas is destroyed.
    if (!printDialog_)
        printDialog_ = KtkGetPeerFactory()->MakePrintPeer(this);
    if (!printDialog_)
        return 0;
    printDialog_->SetCanvas(pageCount);
    return printDialog_->CheckPrinter();
}

int KtkGraphics::StartPrinting(const char* documentName)
{
    // The print peer is not created here, so OpenPrintDialog has to come first; otherwise no job
    // starts and the answer is 0.
    if (!printDialog_) {
        printing_ = 0;
        return 0;
    }
    printing_ = printDialog_->CheckPrinter() ? printDialog_->StartPrinting(documentName) : 0;
    return printing_;
}

void KtkGraphics::PrintPages(int first, int last)
{
    if (printing_ && printDialog_)
        printDialog_->PrintPageRange(first, last);
}

void KtkGraphics::NextPage()
{
    if (printDialog_)
        printDialog_->NextPage();
}

void KtkGraphics::GetPrintableBox(KgeoBox& box)
{
    // Creates the print peer when needed. If none can be made, box is left as the caller passed
    // it.
    if (!printDialog_)
        OpenPrintDialog(0);
    if (printDialog_)
        printDialog_->GetPrintableBox(box);
}

void KtkGraphics::EndPrinting()
{
    if (printing_ && printDialog_)
        printDialog_->EndPrinting();
    // Cleared after the peer has ended the job, so GetDC still answers the printer's context
    // during that call.
    printing_ = 0;
}

int KtkGraphics::RunPrintDialog()
{
    // Without a dialog, or when the dialog's run answers 0, the stored printer name stays as it
    // was.
    if (!printDialog_ || !printDialog_->Run())
        return 0;
    printerName_.Assign(printDialog_->GetPrinterDescription());
    return 1;
}

void KtkGraphics::GetPixelsPerInch(int& vertical, int& horizontal)
{
    // These defaults remain when there is neither an active print job nor a peer to ask.
    vertical = horizontal = 96;
    if (printing_ && printDialog_)
        printDialog_->GetPixelsPerInch(vertical, horizontal);
    else if (graphicsPeer())
        graphicsPeer()->GetPixelsPerInch(vertical, horizontal);
}

int KtkGraphics::GetPrintMargins(float& top, float& bottom, float& left, float& right) const
{
    top = marginTop_;
    bottom = marginBottom_;
    left = marginLeft_;
    right = marginRight_;
    return marginUnit_;
}

void KtkGraphics::SetPrintMargins(float top, float bottom, float left, float right, int unit)
{
    marginTop_ = top;
    marginBottom_ = bottom;
    marginLeft_ = left;
    marginRight_ = right;
    marginUnit_ = unit;
}

int KtkGraphics::OpenPrintPreview(int pageCount)
{
    // The answer is ignored on purpose of control flow: the preview is tried even when the printer
    // check fails, as long as a print peer exists.
    OpenPrintDialog(pageCount);
    return printDialog_ ? printDialog_->OpenPreviewWindow() : 0;
}

// The page serves as both area and target box, so a resize handler can lay out for paper as it
// would for a window.
void KtkGraphics::SendPrintResize(const KgeoBox& page)
{
    KtkEvent event(KtkEv::Resize);
    event.target = this;
    event.area = page;
    event.targetBox = page;
    dispatch(&event);
}

void KtkGraphics::SendPrintPages(int first, int last, int pageCount, const KgeoBox& page)
{
    // Zero stands for an open end: 0 and 0 with 5 pages sends 1 to 5. A range that is reversed or
    // runs past the last page sends nothing.
    if (first == 0)
        first = 1;
    if (last == 0)
        last = pageCount;
    if (last < first || last > pageCount)
        return;
    // One event serves all pages and only its value changes, so whatever a handler writes into the
    // other fields is still there for the next page.
    KtkEvent event(KtkEv::PrintPage);
    event.target = this;
    event.area = page;
    event.targetBox = page;
    for (int p = first; p <= last; ++p) {
        event.value = p;
        dispatch(&event);
        // The page is advanced only between pages: three pages give two NextPage calls, and no
        // empty page follows the last.
        if (p < last && printDialog_)
            printDialog_->NextPage();
    }
}

void KtkGraphics::SendPrintRequest()
{
    KtkEvent event(KtkEv::PrintRequest);
    event.target = this;
    dispatch(&event);
}

extern "C" {

KtkGraphics* KtkNewGraphics(int width, int height, int horizontalBar, int verticalBar)
{
    // Answers null instead of throwing when there is no memory for the canvas object, so callers
    // have to check.
    return new (std::nothrow) KtkGraphics(width, height, horizontalBar, verticalBar, 0);
}

KtkGraphics* KtkCreateGraphics(int width, int height, int horizontalBar, int verticalBar)
{
    return KtkNewGraphics(width, height, horizontalBar, verticalBar);
}
}
