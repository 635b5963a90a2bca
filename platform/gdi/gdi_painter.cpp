// The span and pixel writer of the raster engine.
#include "platform/gdi/gdi_painter.h"

#include <algorithm>

// Turns one ink and the DC's raster operation into writes on a surface. A painter copies the DC's
// settings when built, so later changes to the DC do not reach it, but it only points at the
// surface and brush, which must outlive it. Pixel goes through Span, which hands plain copies to
// the solid span writers and loops over the pixels itself for patterns and XOR.
GdiDC::Painter::Painter(const GdiDC& dc, GdiColor colour)
    : surface_(dc.surface_), rop_(dc.rop2_), colour_(colour & 0xFFFFFF)
{
}

GdiDC::Painter GdiDC::Painter::ForBrush(const GdiDC& dc)
{
    Painter p;
    // surface_ is still null here, so IsEmpty holds and Span returns at once.
    if (dc.brush_ == nullptr)
        return p;
    p.surface_ = dc.surface_;
    p.rop_ = dc.rop2_;
    if (dc.brush_->IsPattern()) {
        p.pattern_ = dc.brush_;
        p.fore_ = dc.textColour_ & 0xFFFFFF;
        p.back_ = dc.bkColour_ & 0xFFFFFF;
        p.originX_ = dc.brushOriginX_;
        p.originY_ = dc.brushOriginY_;
    } else {
        p.colour_ = dc.brush_->Colour();
    }
    return p;
}

void GdiDC::Painter::Span(int y, int x0, int x1)
{
    if (surface_ == nullptr || x0 >= x1)
        return;
    const bool xorInk = rop_ == GdiRop2::XorPen;
    if (surface_->IsMono()) {
        if (pattern_ == nullptr && !xorInk) {   // planes and masks: one byte value over the run
            MonoSpans().Span(y, x0, x1);
            return;
        }
        std::uint8_t* row = surface_->Row1(y);
        const std::uint8_t fore = GdiSurface::MonoOf(fore_);
        const std::uint8_t back = GdiSurface::MonoOf(back_);
        const std::uint8_t solid = GdiSurface::MonoOf(colour_);
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t v = pattern_ ? (pattern_->PatternBit(x, y, originX_, originY_) ? back : fore) : solid;
            row[x] = xorInk ? static_cast<std::uint8_t>(row[x] ^ v) : v;
        }
        return;
    }
    if (pattern_ == nullptr && !xorInk) {
        SolidSpans().Span(y, x0, x1);
        return;
    }
    std::uint32_t* row = surface_->Row32(y);
    if (pattern_ == nullptr) {
        // The ink has 24 bits, so a pixel's top byte survives, and a second identical span undoes
        // the first: 0x00FF00 ^ 0x0000FF = 0x00FFFF, then 0x00FF00 again.
        for (int x = x0; x < x1; ++x)
            row[x] ^= colour_;
        return;
    }
    for (int x = x0; x < x1; ++x) {
        const GdiColor v = pattern_->PatternBit(x, y, originX_, originY_) ? back_ : fore_;
        row[x] = xorInk ? row[x] ^ v : v;
    }
}

void GdiDC::Painter::Pixel(int x, int y)
{
    Span(y, x, x + 1);
}
