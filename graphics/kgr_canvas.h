// KgrCanvas: the window that a window device draws into, as the device sees it: a drawing context for the
// window, a call that ends a drawing (the window refreshes itself from what was drawn), and the size of the
// screen that bounds the device's dirty boxes. The UI canvas implements it on a toolkit widget;
// KgrHeadlessCanvas is a raster surface standing for a window, for programs and tests without a display.
#pragma once

#include <memory>
#include <string>

#include "foundation/kgeo_point.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_png.h"
#include "platform/gdi/gdi_surface.h"

class KgrCanvas {
public:
    virtual ~KgrCanvas() = default;
    // The DC that draws into the window; null while the window cannot be drawn into.
    virtual GdiDC* WindowDC() = 0;
    // Ends a drawing: the window shows what was drawn.
    virtual void EndDrawing() = 0;
    virtual KgeoPoint ScreenSize() const = 0;
};

class KgrHeadlessCanvas : public KgrCanvas {
public:
    // A window of width x height pixels (refused sizes give a canvas without a surface: nothing is drawn).
    KgrHeadlessCanvas(int width, int height);

    GdiDC* WindowDC() override { return surface_ ? &dc_ : nullptr; }
    void EndDrawing() override { ++endDrawingCount_; }
    KgeoPoint ScreenSize() const override;

    GdiSurface* Surface() const { return surface_.get(); }
    int EndDrawingCount() const { return endDrawingCount_; }
    bool WritePng(const std::string& path, GdiPngEncoding encoding = GdiPngEncoding::Smallest) const;

private:
    std::unique_ptr<GdiSurface> surface_;
    GdiDC dc_;
    int endDrawingCount_ = 0;
};
