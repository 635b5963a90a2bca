// KtkWidgetExt: the toolkit drawing canvas with a drawing interface of its own: points, lines, segments,
// polylines, rectangles, polygons, arcs, pies, text, bitmaps, clearing, pixel copies, saved areas and
// clipping, in a foreground colour with a pen style and width, raster mode, halftone fill and text
// alignment that the widget keeps. Its peer (ktk_widget_ext_peer.h) draws on the window; the grid widget
// derives from it and draws every grid through it, and the control's owner-drawn dialog parts use plain
// ones made by KtkCreateWidgetExt.
//
// Drawing settings may change at any time: they take effect at the next prepared device context, or at
// once inside an open drawing bracket (BeginDraw .. EndDraw, which nest). Without a window every drawing
// operation does nothing, GetClientSize answers 0 and 0, and PostCall posts nothing.
#pragma once

#include "toolkit/grid/ktk_widget_ext_peer.h"
#include "toolkit/ktk_color.h"
#include "toolkit/ktk_graphics.h"

// Line styles.
enum : int { KtkLineSolid = 0, KtkLineDotted = 1, KtkLineDashed = 2, KtkLineDashDot = 3, KtkLineDashDotDot = 4 };
// Text alignment: where the y of a drawing point lies on the text.
enum : int { KtkTextTop = 0, KtkTextBottom = 1, KtkTextBaseline = 2 };

class KtkWidgetExt : public KtkGraphics {
public:
    KtkWidgetExt(int width, int height, int horizontalBar, int verticalBar);
    ~KtkWidgetExt() override;

    int IsKindOf(int kind) const override;
    KtkColor* GetForeground() override { return &foreground_; }
    KtkColor* GetBackground() override { return &background_; }
    // The base behaviour, then the peer takes the new font into an open bracket.
    void SetFontSpec(const char* spec) override;

    virtual void DrawPoint(const KgeoPoint& p);
    virtual void DrawPoints(const KgeoPoint* points, int count);
    // The end point itself is not drawn.
    virtual void DrawLine(const KgeoPoint& from, const KgeoPoint& to);
    // count separate lines from points 0 to 1, 2 to 3, ... (2 * count points).
    virtual void DrawSegments(const KgeoPoint* points, int count);
    virtual void DrawPolyline(const KgeoPoint* points, int count);
    // The closed line (x1, y1), (x2, y1), (x2, y2), (x1, y2), (x1, y1).
    virtual void DrawRectangle(const KgeoBox& box);
    virtual void DrawPolygon(const KgeoPoint* points, int count);
    // The arc of the ellipse inscribed in the box, counter-clockwise from the direction of start to the
    // direction of end; both are offsets from the box's centre with y pointing up.
    virtual void DrawArc(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end);
    // The pixels (x1, y1) to (x2 - 2, y2 - 2) with the fill brush, no outline.
    virtual void FillRectangle(const KgeoBox& box);
    virtual void FillPolygon(const KgeoPoint* points, int count);
    virtual void FillPie(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end);
    // Top-left corner at the point, transparent background, no clipping; bold draws it again one pixel to
    // the right. A null text draws nothing.
    virtual void DrawText(const KgeoPoint& p, const char* text, int bold);
    virtual void ClearAll();
    // The pixels (x1, y1) to (x2 - 1, y2 - 1) in the background colour.
    virtual void ClearBox(const KgeoBox& box);
    virtual int CopyArea(const KgeoBox& box, const KgeoPoint& to);
    virtual KtkSavedAreaHandle* SaveArea(const KgeoBox& box);
    virtual int RestoreArea(KtkSavedAreaHandle* handle, const KgeoPoint& to, const KgeoBox& part);
    virtual void FreeSavedArea();
    virtual void DrawBitmap(KtkBitmap* bitmap, const KgeoPoint& p, int enabled);
    virtual void ResetClip();
    virtual void SetClip(const KgeoBox& box);
    virtual void BeginDraw();
    virtual void EndDraw();
    // Both append the widget's element as the last child of this widget's element.
    virtual void AddChild(KtkWidgetBase* widget);
    virtual void AppendChild(KtkWidgetBase* widget);
    using KtkElement::AppendChild;
    // Registered with the session's palette, stored, and handed to the peer.
    virtual void SetForeground(const KtkColor& color);
    virtual void SetBackground(const KtkColor& color);

    void SetLineWidth(int width);
    void SetLineStyle(int style);
    void SetXorMode(int mode);
    void SetHalftone(int flag);
    void SetTextAlign(int alignment);
    void GetClientSize(KgeoPoint& size);
    void PostCall(KtkPostedCall function, void* data);

    int GetLineWidth() const { return lineWidth_; }
    int GetLineStyle() const { return lineStyle_; }
    int GetTextAlign() const { return textAlign_; }
    int GetXorMode() const { return rasterMode_; }
    int GetHalftone() const { return halftone_; }
    KtkWidgetExtPeer* GetDrawingPeer() const { return drawingPeer_; }

private:
    int lineWidth_ = 0;
    int lineStyle_ = KtkLineSolid;
    int textAlign_ = KtkTextBaseline;
    int rasterMode_ = 0;
    int halftone_ = 0;
    KtkColor foreground_;
    KtkColor background_;
    KtkWidgetExtPeer* drawingPeer_ = nullptr;   // the canvas peer's drawing face; owned through it
};

extern "C" {
KtkWidgetExt* KtkCreateWidgetExt(int width, int height, int horizontalBar, int verticalBar);
KtkWidgetExt* KtkNewWidgetExt(int width, int height, int horizontalBar, int verticalBar);
}
