// KtkExtPeerOn<CanvasPeer>: a drawing widget's peer made from a window system's canvas peer: the canvas
// peer keeps doing what it does for any canvas (scroll bars, tooltip, cursor, input), and every drawing
// call of the widget is carried out by the drawing engine (ktk_ext_drawing.h) on the window's pixels.
// While the engine paints off-screen for a pixel copy, scroll-bar changes are ignored, so that repainting
// for a copy does not move the bars. A binding derives from it and supplies the window's pixels (its
// KtkExtWindow part) and the posting of calls.
#pragma once

#include "toolkit/grid/ktk_ext_drawing.h"
#include "toolkit/grid/ktk_widget_ext_peer.h"

#include <utility>

template <class CanvasPeer>
class KtkExtPeerOn : public CanvasPeer, public KtkWidgetExtPeer, public KtkExtWindow {
public:
    template <class... Args>
    explicit KtkExtPeerOn(KtkWidgetExt* widget, Args&&... args)
        : CanvasPeer(std::forward<Args>(args)...), drawing_(widget, this)
    {
    }

    KtkGraphicsPeer* AsGraphicsPeer() override { return this; }
    KtkExtDrawing& Drawing() { return drawing_; }

    void SetScrollRange(int axis, int minimum, int maximum) override
    {
        if (!drawing_.IsOffscreen())
            CanvasPeer::SetScrollRange(axis, minimum, maximum);
    }
    void SetScrollPos(int axis, int position) override
    {
        if (!drawing_.IsOffscreen())
            CanvasPeer::SetScrollPos(axis, position);
    }
    void SetScrollPage(int axis, int n) override
    {
        if (!drawing_.IsOffscreen())
            CanvasPeer::SetScrollPage(axis, n);
    }
    void ShowScrollBar(int axis, bool show) override
    {
        if (!drawing_.IsOffscreen())
            CanvasPeer::ShowScrollBar(axis, show);
    }

    void DrawPoint(const KgeoPoint& p) override { drawing_.DrawPoint(p); }
    void DrawPoints(const KgeoPoint* points, int count) override { drawing_.DrawPoints(points, count); }
    void DrawLine(const KgeoPoint& from, const KgeoPoint& to) override { drawing_.DrawLine(from, to); }
    void DrawSegments(const KgeoPoint* points, int count) override { drawing_.DrawSegments(points, count); }
    void DrawPolyline(const KgeoPoint* points, int count) override { drawing_.DrawPolyline(points, count); }
    void DrawRectangle(const KgeoBox& box) override { drawing_.DrawRectangle(box); }
    void DrawPolygon(const KgeoPoint* points, int count) override { drawing_.DrawPolygon(points, count); }
    void DrawArc(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end) override
    {
        drawing_.DrawArc(box, start, end);
    }
    void FillRectangle(const KgeoBox& box) override { drawing_.FillRectangle(box); }
    void FillPolygon(const KgeoPoint* points, int count) override { drawing_.FillPolygon(points, count); }
    void FillPie(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end) override
    {
        drawing_.FillPie(box, start, end);
    }
    void DrawText(const KgeoPoint& p, const char* text, int bold) override { drawing_.DrawText(p, text, bold); }
    void ClearAll() override { drawing_.ClearAll(); }
    void ClearBox(const KgeoBox& box) override { drawing_.ClearBox(box); }
    int CopyArea(const KgeoBox& box, const KgeoPoint& to) override { return drawing_.CopyArea(box, to); }
    KtkSavedAreaHandle* SaveArea(const KgeoBox& box) override { return drawing_.SaveArea(box); }
    int RestoreArea(KtkSavedAreaHandle* handle, const KgeoPoint& to, const KgeoBox& part) override
    {
        return drawing_.RestoreArea(handle, to, part);
    }
    void FreeSavedArea() override { drawing_.FreeSavedArea(); }
    void DrawBitmap(KtkBitmap* bitmap, const KgeoPoint& p, int enabled) override
    {
        drawing_.DrawBitmap(bitmap, p, enabled);
    }
    void ResetClip() override { drawing_.ResetClip(); }
    void SetClip(const KgeoBox& box) override { drawing_.SetClip(box); }
    void BeginDraw() override { drawing_.BeginDraw(); }
    void EndDraw() override { drawing_.EndDraw(); }
    void ApplyForeground() override { drawing_.ApplyForeground(); }
    void ApplyBackground() override {}
    void ApplyFont() override { drawing_.ApplyFont(); }
    void ApplyLineWidth() override { drawing_.ApplyPen(); }
    void ApplyLineStyle() override { drawing_.ApplyPen(); }
    void ApplyXorMode() override { drawing_.ApplyXorMode(); }
    void ApplyHalftone() override { drawing_.ApplyHalftone(); }
    void ApplyTextAlign() override {}
    void GetClientSize(KgeoPoint& size) override { drawing_.GetClientSize(size); }

private:
    KtkExtDrawing drawing_;
};
