// KtkWidgetExtPeer: what the drawing widget (ktk_widget_ext.h) asks of its window-system peer: every
// drawing primitive, the drawing bracket, clipping, pixel copies, the settings of an open bracket, the
// client size and calls posted to the window's message loop. The same peer object is the widget's canvas
// peer (AsGraphicsPeer), which the canvas part uses for scroll bars, tooltips and the device context; the
// widget owns the peer through that canvas part.
//
// A binding installs the maker of its peers with KtkSetWidgetExtPeerMaker; without one a drawing widget
// has no peer and draws nothing. Every operation has a neutral default.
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

    virtual void DrawPoint(const KgeoPoint&) {}
    virtual void DrawPoints(const KgeoPoint*, int /*count*/) {}
    virtual void DrawLine(const KgeoPoint&, const KgeoPoint&) {}
    virtual void DrawSegments(const KgeoPoint*, int /*count*/) {}
    virtual void DrawPolyline(const KgeoPoint*, int /*count*/) {}
    virtual void DrawRectangle(const KgeoBox&) {}
    virtual void DrawPolygon(const KgeoPoint*, int /*count*/) {}
    virtual void DrawArc(const KgeoBox&, const KgeoPoint& /*start*/, const KgeoPoint& /*end*/) {}
    virtual void FillRectangle(const KgeoBox&) {}
    virtual void FillPolygon(const KgeoPoint*, int /*count*/) {}
    virtual void FillPie(const KgeoBox&, const KgeoPoint& /*start*/, const KgeoPoint& /*end*/) {}
    virtual void DrawText(const KgeoPoint&, const char* /*text*/, int /*bold*/) {}
    virtual void ClearAll() {}
    virtual void ClearBox(const KgeoBox&) {}
    // 0 when the device cannot copy pixels.
    virtual int CopyArea(const KgeoBox&, const KgeoPoint& /*to*/) { return 0; }
    // Null when the device cannot copy pixels.
    virtual KtkSavedAreaHandle* SaveArea(const KgeoBox&) { return nullptr; }
    virtual int RestoreArea(KtkSavedAreaHandle*, const KgeoPoint& /*to*/, const KgeoBox& /*part*/) { return 0; }
    virtual void FreeSavedArea() {}
    virtual void DrawBitmap(KtkBitmap*, const KgeoPoint&, int /*enabled*/) {}
    virtual void ResetClip() {}
    virtual void SetClip(const KgeoBox&) {}
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    // The widget's settings changed; an open bracket takes them at once.
    virtual void ApplyForeground() {}
    virtual void ApplyBackground() {}
    virtual void ApplyFont() {}
    virtual void ApplyLineWidth() {}
    virtual void ApplyLineStyle() {}
    virtual void ApplyXorMode() {}
    virtual void ApplyHalftone() {}
    virtual void ApplyTextAlign() {}
    virtual void PostCall(KtkPostedCall, void* /*data*/) {}
    // Width and height of the window's client area; 0 and 0 without a window.
    virtual void GetClientSize(KgeoPoint& size) { size = {0, 0}; }
};

using KtkWidgetExtPeerMaker = KtkWidgetExtPeer* (*)(KtkWidgetExt* widget);
// Installs the maker of drawing-widget peers (null: widgets made afterwards get none); answers the
// previous one.
KtkWidgetExtPeerMaker KtkSetWidgetExtPeerMaker(KtkWidgetExtPeerMaker maker);
