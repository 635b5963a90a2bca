// The drawing widget: its settings, and every drawing call handed to the peer.
#include "toolkit/grid/ktk_widget_ext.h"

#include "toolkit/ktk_peer.h"
#include "toolkit/ktk_session.h"

#include <new>

namespace {

// Holds a drawing widget's settings and passes its drawing calls to a peer made by a replaceable
// maker function. Setters store the value first and then tell the peer to apply it, with no value
// in the call, so the peer has to read it back from the widget. Without a peer, settings are still
// kept, drawing calls do nothing, and calls with a result return 0 or null. The peer is obtained
// once, in the constructor, so a maker has to be installed before the widgets that need it are
// created.
KtkWidgetExtPeerMaker peerMaker = nullptr;

}  // namespace

KtkWidgetExtPeerMaker KtkSetWidgetExtPeerMaker(KtkWidgetExtPeerMaker maker)
{
    // The former maker is returned so that a caller can put it back later. Widgets that already
    // exist keep the peer they have.
    KtkWidgetExtPeerMaker previous = peerMaker;
    peerMaker = maker;
    return previous;
}

KtkWidgetExt::KtkWidgetExt(int width, int height, int horizontalBar, int verticalBar)
    : KtkGraphics(width, height, horizontalBar, verticalBar, 1)
{
    SetKind(KtkKind::WidgetExt);
    // The maker receives a widget still under construction, whose colours are only set below, so
    // it cannot rely on them yet. If there is no maker, or it returns null, no peer is attached.
    if (peerMaker && (drawingPeer_ = peerMaker(this)) != nullptr)
        AttachPeer(drawingPeer_->AsGraphicsPeer());
    foreground_ = *KtkObjectBase::GetForeground();
    // Without a session background_ keeps its initial value.
    if (KtkSession* session = KtkGetSession())
        background_ = *session->GetDefaultColor("DefaultWindow");
}

KtkWidgetExt::~KtkWidgetExt()
{
    // The canvas part ends the peer; nothing may reach it through the drawing face afterwards.
    drawingPeer_ = nullptr;
}

int KtkWidgetExt::IsKindOf(int kind) const { return kind == KtkKind::WidgetExt || KtkGraphics::IsKindOf(kind); }

void KtkWidgetExt::SetFontSpec(const char* spec)
{
    // The base class takes the new font first, because ApplyFont carries no argument.
    KtkGraphics::SetFontSpec(spec);
    if (drawingPeer_)
        drawingPeer_->ApplyFont();
}

void KtkWidgetExt::DrawPoint(const KgeoPoint& p)
{
    if (drawingPeer_)
        drawingPeer_->DrawPoint(p);
}

void KtkWidgetExt::DrawPoints(const KgeoPoint* points, int count)
{
    // An empty or null point list is dropped here, so the peer's list calls always receive at
    // least one point. The other list calls keep the same rule.
    if (drawingPeer_ && points && count > 0)
        drawingPeer_->DrawPoints(points, count);
}

void KtkWidgetExt::DrawLine(const KgeoPoint& from, const KgeoPoint& to)
{
    if (drawingPeer_)
        drawingPeer_->DrawLine(from, to);
}

void KtkWidgetExt::DrawSegments(const KgeoPoint* points, int count)
{
    if (drawingPeer_ && points && count > 0)
        drawingPeer_->DrawSegments(points, count);
}

void KtkWidgetExt::DrawPolyline(const KgeoPoint* points, int count)
{
    if (drawingPeer_ && points && count > 0)
        drawingPeer_->DrawPolyline(points, count);
}

void KtkWidgetExt::DrawRectangle(const KgeoBox& box)
{
    if (drawingPeer_)
        drawingPeer_->DrawRectangle(box);
}

void KtkWidgetExt::DrawPolygon(const KgeoPoint* points, int count)
{
    if (drawingPeer_ && points && count > 0)
        drawingPeer_->DrawPolygon(points, count);
}

void KtkWidgetExt::DrawArc(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end)
{
    if (drawingPeer_)
        drawingPeer_->DrawArc(box, start, end);
}

void KtkWidgetExt::FillRectangle(const KgeoBox& box)
{
    if (drawingPeer_)
        drawingPeer_->FillRectangle(box);
}

void KtkWidgetExt::FillPolygon(const KgeoPoint* points, int count)
{
    if (drawingPeer_ && points && count > 0)
        drawingPeer_->FillPolygon(points, count);
}

void KtkWidgetExt::FillPie(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end)
{
    if (drawingPeer_)
        drawingPeer_->FillPie(box, start, end);
}

void KtkWidgetExt::DrawText(const KgeoPoint& p, const char* text, int bold)
{
    // A null text draws nothing, while an empty one is still passed to the peer.
    if (drawingPeer_ && text)
        drawingPeer_->DrawText(p, text, bold);
}

void KtkWidgetExt::ClearAll()
{
    if (drawingPeer_)
        drawingPeer_->ClearAll();
}

void KtkWidgetExt::ClearBox(const KgeoBox& box)
{
    if (drawingPeer_)
        drawingPeer_->ClearBox(box);
}

int KtkWidgetExt::CopyArea(const KgeoBox& box, const KgeoPoint& to)
{
    // Without a peer the result is 0, the same as RestoreArea gives.
    return drawingPeer_ ? drawingPeer_->CopyArea(box, to) : 0;
}

KtkSavedAreaHandle* KtkWidgetExt::SaveArea(const KgeoBox& box)
{
    // Null when there is no peer, so callers must be ready to go without a saved area.
    return drawingPeer_ ? drawingPeer_->SaveArea(box) : nullptr;
}

int KtkWidgetExt::RestoreArea(KtkSavedAreaHandle* handle, const KgeoPoint& to, const KgeoBox& part)
{
    return drawingPeer_ ? drawingPeer_->RestoreArea(handle, to, part) : 0;
}

void KtkWidgetExt::FreeSavedArea()
{
    // Takes no handle, so which area is released is left to the peer.
    if (drawingPeer_)
        drawingPeer_->FreeSavedArea();
}

void KtkWidgetExt::DrawBitmap(KtkBitmap* bitmap, const KgeoPoint& p, int enabled)
{
    if (drawingPeer_ && bitmap)
        drawingPeer_->DrawBitmap(bitmap, p, enabled);
}

void KtkWidgetExt::ResetClip()
{
    if (drawingPeer_)
        drawingPeer_->ResetClip();
}

void KtkWidgetExt::SetClip(const KgeoBox& box)
{
    if (drawingPeer_)
        drawingPeer_->SetClip(box);
}

void KtkWidgetExt::BeginDraw()
{
    if (drawingPeer_)
        drawingPeer_->BeginDraw();
}

void KtkWidgetExt::EndDraw()
{
    if (drawingPeer_)
        drawingPeer_->EndDraw();
}

void KtkWidgetExt::AddChild(KtkWidgetBase* widget)
{
    // The qualified call goes straight to KtkElement's version and bypasses virtual dispatch, so
    // AddChild does not pass through the AppendChild override below. Both ignore a null widget.
    if (widget)
        KtkElement::AppendChild(widget);
}

void KtkWidgetExt::AppendChild(KtkWidgetBase* widget)
{
    if (widget)
        KtkElement::AppendChild(widget);
}

void KtkWidgetExt::SetForeground(const KtkColor& color)
{
    // The colour is allocated in the session's palette before the peer is told to use it. Without
    // a session that step is skipped and the colour is still stored.
    if (KtkSession* session = KtkGetSession())
        session->GetPalette()->AllocColor(color);
    foreground_ = color;
    if (drawingPeer_)
        drawingPeer_->ApplyForeground();
}

void KtkWidgetExt::SetBackground(const KtkColor& color)
{
    if (KtkSession* session = KtkGetSession())
        session->GetPalette()->AllocColor(color);
    background_ = color;
    if (drawingPeer_)
        drawingPeer_->ApplyBackground();
}

void KtkWidgetExt::SetLineWidth(int width)
{
    // The width is stored as given, with no range check here.
    lineWidth_ = width;
    if (drawingPeer_)
        drawingPeer_->ApplyLineWidth();
}

void KtkWidgetExt::SetLineStyle(int style)
{
    lineStyle_ = style;
    if (drawingPeer_)
        drawingPeer_->ApplyLineStyle();
}

void KtkWidgetExt::SetXorMode(int mode)
{
    rasterMode_ = mode;
    if (drawingPeer_)
        drawingPeer_->ApplyXorMode();
}

void KtkWidgetExt::SetHalftone(int flag)
{
    halftone_ = flag;
    if (drawingPeer_)
        drawingPeer_->ApplyHalftone();
}

void KtkWidgetExt::SetTextAlign(int alignment)
{
    textAlign_ = alignment;
    if (drawingPeer_)
        drawingPeer_->ApplyTextAlign();
}

void KtkWidgetExt::GetClientSize(KgeoPoint& size)
{
    // The size is zeroed first, so a caller without a peer reads 0 by 0 and not whatever the
    // variable held before.
    size = {0, 0};
    if (drawingPeer_)
        drawingPeer_->GetClientSize(size);
}

void KtkWidgetExt::PostCall(KtkPostedCall function, void* data)
{
    // Without a peer the call is dropped and the function never runs, so data that it was meant to
    // release stays with the caller.
    if (drawingPeer_)
        drawingPeer_->PostCall(function, data);
}

KtkWidgetExt* KtkNewWidgetExt(int width, int height, int horizontalBar, int verticalBar)
{
    // Returns null if memory for the widget cannot be had, so callers must test the result. An
    // exception thrown inside the constructor would still come through.
    return new (std::nothrow) KtkWidgetExt(width, height, horizontalBar, verticalBar);
}

KtkWidgetExt* KtkCreateWidgetExt(int width, int height, int horizontalBar, int verticalBar)
{
    return KtkNewWidgetExt(width, height, horizontalBar, verticalBar);
}
