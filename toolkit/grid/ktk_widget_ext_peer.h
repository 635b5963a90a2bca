// KtkWidgetExtPeer: what the drawing widget (ktk_widget_ext.h) asks of its window-system peer: every
// drawing primitive, the drawing bracket, clipping, pixel copies, the settings of an open bracket, the
// client size and calls posted to the window's message loop. The same peer object is the widget's canvas
// peer (AsGraphicsPeer), which the canvas part uses for scroll bars, tooltips and the device context; the
// widget owns the peer through that canvas part.
//
// A binding installs the maker of its peers with KtkSetWidgetExtPeerMaker; without one a drawing widget
// has no peer and draws nothing. Every operation is pure, as the toolkit's peers are: a peer class that
// leaves one out does not compile. KtkExtPeerOn (ktk_ext_peer.h) carries them all out on our raster
// engine.
#pragma once

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box.h"

class KtkBitmap;
class KtkGraphicsPeer;
class KtkWidgetExt;

// A bitmap saved by SaveArea; RestoreArea takes the address of the peer's handle of it, which becomes
// null when the saved bitmap is freed.
struct KtkSavedArea;
using KtkSavedAreaHandle = KtkSavedArea*;

// A call posted to the window's message loop: function(data) runs later on the same thread.
using KtkPostedCall = void (*)(void* data);

class KtkWidgetExtPeer {
public:
    virtual ~KtkWidgetExtPeer() = default;
    virtual KtkGraphicsPeer* AsGraphicsPeer() = 0;

    virtual void DrawPoint(const KgeoPoint& point) = 0;
    virtual void DrawPoints(const KgeoPoint* points, int count) = 0;
    virtual void DrawLine(const KgeoPoint& from, const KgeoPoint& to) = 0;
    virtual void DrawSegments(const KgeoPoint* points, int count) = 0;
    virtual void DrawPolyline(const KgeoPoint* points, int count) = 0;
    virtual void DrawRectangle(const KgeoBox& box) = 0;
    virtual void DrawPolygon(const KgeoPoint* points, int count) = 0;
    virtual void DrawArc(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end) = 0;
    virtual void FillRectangle(const KgeoBox& box) = 0;
    virtual void FillPolygon(const KgeoPoint* points, int count) = 0;
    virtual void FillPie(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end) = 0;
    virtual void DrawText(const KgeoPoint& topLeft, const char* text, int bold) = 0;
    virtual void ClearAll() = 0;
    virtual void ClearBox(const KgeoBox& box) = 0;
    // 0 when the device cannot copy pixels.
    virtual int CopyArea(const KgeoBox& box, const KgeoPoint& to) = 0;
    // Null when the device cannot copy pixels.
    virtual KtkSavedAreaHandle* SaveArea(const KgeoBox& box) = 0;
    virtual int RestoreArea(KtkSavedAreaHandle* handle, const KgeoPoint& to, const KgeoBox& part) = 0;
    virtual void FreeSavedArea() = 0;
    virtual void DrawBitmap(KtkBitmap* bitmap, const KgeoPoint& topLeft, int enabled) = 0;
    virtual void ResetClip() = 0;
    virtual void SetClip(const KgeoBox& box) = 0;
    virtual void BeginDraw() = 0;
    virtual void EndDraw() = 0;
    // The widget's settings changed; an open bracket takes them at once.
    virtual void ApplyForeground() = 0;
    virtual void ApplyBackground() = 0;
    virtual void ApplyFont() = 0;
    virtual void ApplyLineWidth() = 0;
    virtual void ApplyLineStyle() = 0;
    virtual void ApplyXorMode() = 0;
    virtual void ApplyHalftone() = 0;
    virtual void ApplyTextAlign() = 0;
    virtual void PostCall(KtkPostedCall function, void* data) = 0;
    // Width and height of the window's client area; 0 and 0 without a window.
    virtual void GetClientSize(KgeoPoint& size) = 0;
};

using KtkWidgetExtPeerMaker = KtkWidgetExtPeer* (*)(KtkWidgetExt* widget);
// Installs the maker of drawing-widget peers (null: widgets made afterwards get none); answers the
// previous one.
KtkWidgetExtPeerMaker KtkSetWidgetExtPeerMaker(KtkWidgetExtPeerMaker maker);
