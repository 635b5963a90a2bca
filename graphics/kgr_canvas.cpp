// The headless canvas: a raster surface standing for a window.
#include "graphics/kgr_canvas.h"

#include "platform/gdi/gdi_png.h"

// The surface must be declared before the context, which is built from its raw pointer, null when
// creation was refused.
KgrHeadlessCanvas::KgrHeadlessCanvas(int width, int height)
    : surface_(GdiSurface::Create(width, height, 32)), dc_(surface_.get())
{
}

KgeoPoint KgrHeadlessCanvas::ScreenSize() const
{
    if (!surface_)
        return {0, 0};
    return {surface_->Width(), surface_->Height()};
}

bool KgrHeadlessCanvas::WritePng(const std::string& path, GdiPngEncoding encoding) const
{
    // Without a surface the result is false and no file is attempted.
    return surface_ && GdiWritePng(*surface_, path, encoding);
}
