// KtkMapGraphics: the peer of the graphics canvas, a Qt widget that shows a raster surface of its client
// size. GetDC hands out the drawing context on that surface; whatever is drawn there shows in the widget
// at its next paint (ReleaseDC asks for one). The paint shows a kept opaque copy of the surface, copied
// again only where drawing may have changed it (a handler that took the context during an expose, a
// context handed out and given back, a resize), so an expose that draws nothing costs one blit. The widget mirrors the canvas's scroll model on its scroll
// bars, shows a one-line tooltip window, and turns pointer, wheel, key, paint, size and scroll input into
// toolkit events for the canvas, each dispatched with the drawing context held.
//
// Input that the canvas coalesces waits in the widget's own queues: key strokes and wheel notches are
// queued as Qt delivers them and handled from a posted event, so that a handler that takes long lets the
// strokes that came meanwhile pile up behind it. After a consumed wheel notch, queued notches turning the
// same way are dropped (the first turning back stays); after a key press with key coalescing on, queued
// repeats of the same key are merged into one more key press whose value counts them (at most the
// canvas's limit; with limit 0 the first repeat is handled on its own), and another key ends the merge.
#pragma once

#include "geometry/kgeo_box.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_opaque_image.h"

#include <memory>

class GdiDC;
class GdiSurface;
class KtkGraphics;
class KtkMapCanvasWidget;
class QPainter;

class KtkMapGraphics : public KtkMapPeer<KtkGraphicsPeer> {
public:
    explicit KtkMapGraphics(KtkGraphics* owner);
    ~KtkMapGraphics() override;

    void CreatePeerWindow(KtkObjectBase* parent) override;
    // The same window under a given parent widget (a canvas the viewer places itself).
    void CreateInParent(QWidget* parent);
    void SetGeometry(const KgeoBox& box) override;
    QWidget* GetClientWindow() const override;

    // ---- KtkGraphicsPeer ----
    void ClientToScreen(KgeoPoint& point) override;
    KgeoBox GetAreaBox() override { return areaBox_; }
    KgeoBox GetVisibleBox() override { return visibleBox_; }
    GdiDC* GetDC() override;
    void ReleaseDC() override;
    void DrawXorPolyline(const int* xs, const int* ys, int count, unsigned packedColor, int width) override;
    void SetLineStep(int, int) override {}
    void SetScrollRange(int axis, int minimum, int maximum) override;
    void SetScrollPos(int axis, int position) override;
    void SetScrollPage(int axis, int pageSize) override;
    int GetScrollPos(int axis) override;
    void ShowScrollBar(int axis, bool show) override;
    void ShowTip(int mode, int x, int y) override;
    void SetTipText(const char* text) override;
    void MoveTip(int x, int y) override;
    // The cursor on top of the canvas's stack: its shape shows over the canvas.
    void SetTopObject(KtkObjectBase* object) override;
    void GetPixelsPerInch(int& vertical, int& horizontal) override;

    // Draws the canvas into a foreign context (null: back to its own surface).
    void AttachDC(GdiDC* foreign);
    void SetVisibleBox(const KgeoBox& box) { visibleBox_ = box; }
    void SetAreaBox(const KgeoBox& box) { areaBox_ = box; }
    // Sets the canvas's printing flag; answers the one before.
    int SwapPrinting(int flag);
    // A resize event for the client area (once the window has a size and the area is not empty).
    void Relayout();

    // ---- Input, as the widget reports it (client coordinates) ----
    int SendButtonPress(const KgeoPoint& point, int button, int mask);
    int SendButtonRelease(const KgeoPoint& point, int button, int mask);
    int SendDoubleClick(const KgeoPoint& point, int button);
    void SendMotion(const KgeoPoint& point, int heldButtons);
    void SendEnter(const KgeoPoint& point);
    void SendLeave(const KgeoPoint& point);
    void SendMenuLoop(bool entering);
    // One key press with coalescing; the answer is the handler's result word.
    int SendKeyPress(const KtkKey& key);
    void SendKeyRelease(const KtkKey& key);
    // One wheel notch at a screen point (delta > 0: away from the user); 1 when consumed.
    int HandleWheel(int delta, const KgeoPoint& screenPoint);
    // The paint of an update rectangle: the Expose event over it grown by one pixel.
    void Paint(const KgeoBox& update);
    // A scroll bar action (the codes of KtkMapScrollCode).
    void Scroll(int axis, int code, int trackPosition);

    bool IsPointerInside() const { return pointerInside_; }
    int GetPressedButtons() const { return pressedButtons_; }
    KgeoPoint GetLastPosition() const { return lastPosition_; }
    KtkGraphics* GetCanvas() const { return canvas_; }
    KtkMapCanvasWidget* GetCanvasWidget() const;
    // The surface the canvas draws into (null without a window or with an empty client area). A caller that
    // writes its pixels outside the drawing context reports them (MarkSurfaceChanged or ShowPixels): the
    // window shows a kept copy that follows the surface only where it is told of changes.
    GdiSurface* GetSurface() const { return surface_.get(); }
    // Where the client area's corner lies in the window: (1, 1) for a canvas with a border, else (0, 0).
    QPoint ClientOrigin() const;
    // Shows the surface's pixels of `area` (client coordinates) at their place in the window, opaque, for a
    // caller that wrote them into the surface itself (they are copied afresh).
    void ShowPixels(QPainter& painter, const QRect& area);
    // Shows `area` from the kept opaque copy of the surface, brought up to date first where drawing may
    // have changed the surface: an expose whose handler drew nothing shows the copy as it is.
    void ShowCurrentPixels(QPainter& painter, const QRect& area);
    // The surface's pixels of `area` (client coordinates) were written by a caller of GetSurface.
    void MarkSurfaceChanged(const QRect& area);
    // The client area changed: a surface of the new size (its old pixels kept where they overlap).
    void ResizeSurface(int width, int height);
    int GetRepeatCount() const { return repeatCount_; }

private:
    void acquireDC();
    void freeDC();
    void fillEvent(KtkEvent& event, int kind);
    void dispatchWithDC(KtkEvent& event);
    void pullQueuedInput(KtkMapCanvasWidget* widget);
    void markWholeSurfaceChanged();

    KtkGraphics* canvas_;
    KtkObjectBase* topObject_ = nullptr;
    int pressedButtons_ = 0;
    KgeoBox visibleBox_;
    KgeoBox areaBox_;
    std::unique_ptr<GdiSurface> surface_;
    std::unique_ptr<GdiDC> ownDC_;
    KtkMapOpaqueImage opaque_;     // the surface as Qt is shown it, behind it only where marked changed
    GdiDC* dc_ = nullptr;
    bool dcLocked_ = false;
    bool dcHandedOut_ = false;     // a handler asked for the context since it was acquired
    bool painting_ = false;        // an Expose is being dispatched
    bool pointerInside_ = false;
    KgeoPoint lastPosition_{0, 0};
    bool sized_ = false;
    int repeatCount_ = 0;
    std::unique_ptr<QWidget> tipWindow_;
};

// The size of a window's client area: a canvas's inside its border and scroll bars, for any other widget
// its contents.
QSize KtkMapClientSize(const QWidget* window);

// Scroll bar actions, as the window system numbers them.
enum KtkMapScrollCode {
    KtkMapScrollLineBack = 0,
    KtkMapScrollLineForward = 1,
    KtkMapScrollPageBack = 2,
    KtkMapScrollPageForward = 3,
    KtkMapScrollThumbPosition = 4,
    KtkMapScrollThumbTrack = 5,
    KtkMapScrollTop = 6,
    KtkMapScrollBottom = 7,
    KtkMapScrollEnd = 8,
};
