// KtkExtDrawing: how a drawing widget's peer carries out the widget's drawing calls on our raster engine
// (platform/gdi). It keeps the drawing objects (solid brush, pen, font, clip rectangle), the nestable
// drawing bracket that holds one prepared device context for a whole repaint, one saved bitmap, and the
// off-screen painting that serves pixel copies of a window that is partly covered. A peer owns one and
// gives it the window's pixels through KtkExtWindow.
//
// States: no window (WindowPixels null: every drawing call does nothing, BeginDraw still counts) -> window;
// within that, outside or inside a bracket (depth > 0 holds a context), and off-screen (only inside a pixel
// copy: the memory surface is the bracket context and BeginDraw/EndDraw do nothing).
//
// Settings map to the engine as they do on the system's first platform: raster mode 1 exclusive-or, else
// copy; line styles 1..4 dotted, dashed, dash-dot, dash-dot-dot for thin pens (a pen wider than one pixel
// is solid); halftone fills with a 50% pattern of the foreground colour; text is transparent.
#pragma once

#include "toolkit/grid/ktk_widget_ext_peer.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_font.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_surface.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class KtkColor;
class KtkWidgetExt;

// What the engine needs of the peer's window.
class KtkExtWindow {
public:
    virtual ~KtkExtWindow() = default;
    // The window's client pixels, null while the window does not exist.
    virtual GdiSurface* WindowPixels() = 0;
    // True when no other window covers part of this one, so that its own pixels can be copied.
    virtual bool IsFullyVisible() { return true; }
    // The pixels of the rectangle changed; the window shows them when it next paints.
    virtual void PixelsChanged(const GdiRect&) {}
};

struct KtkSavedArea {
    std::unique_ptr<GdiSurface> pixels;
};

class KtkExtDrawing {
public:
    KtkExtDrawing(KtkWidgetExt* widget, KtkExtWindow* window);
    ~KtkExtDrawing();
    KtkExtDrawing(const KtkExtDrawing&) = delete;
    KtkExtDrawing& operator=(const KtkExtDrawing&) = delete;

    void DrawPoint(const KgeoPoint& p);
    void DrawPoints(const KgeoPoint* points, int count);
    void DrawLine(const KgeoPoint& from, const KgeoPoint& to);
    void DrawSegments(const KgeoPoint* points, int count);
    void DrawPolyline(const KgeoPoint* points, int count);
    void DrawRectangle(const KgeoBox& box);
    void DrawPolygon(const KgeoPoint* points, int count);
    void DrawArc(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end);
    void FillRectangle(const KgeoBox& box);
    void FillPolygon(const KgeoPoint* points, int count);
    void FillPie(const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end);
    void DrawText(const KgeoPoint& p, const char* text, int bold);
    void ClearAll();
    void ClearBox(const KgeoBox& box);
    int CopyArea(const KgeoBox& box, const KgeoPoint& to);
    KtkSavedAreaHandle* SaveArea(const KgeoBox& box);
    int RestoreArea(KtkSavedAreaHandle* handle, const KgeoPoint& to, const KgeoBox& part);
    void FreeSavedArea();
    void DrawBitmap(KtkBitmap* bitmap, const KgeoPoint& p, int enabled);
    void ResetClip();
    void SetClip(const KgeoBox& box);
    void BeginDraw();
    void EndDraw();
    // A setting of the widget changed: an open bracket takes it at once.
    void ApplyPen();
    void ApplyXorMode();
    void ApplyHalftone();
    void ApplyForeground();
    void ApplyFont();
    void GetClientSize(KgeoPoint& size);

    bool IsOffscreen() const { return offscreen_; }
    int Depth() const { return depth_; }
    bool HasBracket() const { return bracket_.has_value(); }

private:
    // A drawing context: the DC and the objects it had before the engine selected its own.
    struct Context {
        explicit Context(GdiSurface* surface) : dc(surface) {}
        GdiDC dc;
        const GdiPen* savedPen = nullptr;
        const GdiBrush* savedBrush = nullptr;
        const GdiFont* savedFont = nullptr;
        std::optional<GdiRect> clip;
    };
    class Use;   // the bracket context, or a window context prepared and restored around one call

    void followWindowPixels();
    void prepare(Context& context);
    void restore(Context& context);
    void rebuildTools();
    const GdiBrush* fillBrush() const { return halftone() ? &halftoneBrush_ : &solidBrush_; }
    bool halftone() const;
    const GdiFont* widgetFont();
    void changed(const GdiRect& box);
    // Paints the whole client area into a memory surface through the widget's expose handling.
    std::unique_ptr<GdiSurface> paintOffscreen();
    // The pixels of a box of the window for a copy: the window's own, or painted off-screen.
    std::unique_ptr<GdiSurface> grab(const GdiRect& box);
    void blit(Context& context, const GdiSurface& source, int sx, int sy, int width, int height, int x, int y);
    // Arc and pie: the pixels of the ellipse's ring or inside between two radials.
    void drawSector(Context& context, const KgeoBox& box, const KgeoPoint& start, const KgeoPoint& end, bool pie);

    KtkWidgetExt* widget_;
    KtkExtWindow* window_;
    GdiBrush solidBrush_;
    GdiBrush halftoneBrush_;
    GdiPen pen_;
    const GdiFont* font_ = nullptr;
    std::optional<Context> bracket_;
    int depth_ = 0;
    bool offscreen_ = false;
    KtkSavedArea savedArea_;
    KtkSavedAreaHandle savedHandle_ = nullptr;
    std::map<std::string, std::unique_ptr<GdiFont>> fonts_;
};

// The engine's colour of a toolkit colour.
GdiColor KtkGdiColorOf(const KtkColor& color);
// The raster font of a toolkit font description "family/size/style" (the size in pixels, the style
// words "bold" and "italic"); null when no font file can be found.
std::unique_ptr<GdiFont> KtkMakeGdiFont(const char* spec);
