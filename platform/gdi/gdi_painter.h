// GdiDC::Painter: writes pixels and spans into a DC's surface with one ink (a colour, or a pattern brush
// seen through the DC's text and background colours and brush origin) and the DC's binary raster
// operation. Callers clip first; the painter writes exactly what it is given.
#pragma once

#include "platform/gdi/gdi_dc.h"

class GdiDC::Painter final : public GdiSpanSink {
public:
    // An ink of one colour.
    Painter(const GdiDC& dc, GdiColor colour);
    // The DC's brush; a DC without a brush paints nothing.
    static Painter ForBrush(const GdiDC& dc);

    bool IsEmpty() const { return surface_ == nullptr; }
    // A solid colour copied into a 32-bit surface: the painter can write through GdiSolidSpans.
    bool IsSolidCopy() const
    {
        return surface_ != nullptr && pattern_ == nullptr && rop_ == GdiRop2::CopyPen && !surface_->IsMono();
    }
    GdiSolidSpans SolidSpans() const { return {surface_->Row32(0), surface_->Width(), colour_}; }
    // A solid colour copied into a 1-bit surface: the painter can write through GdiMonoSpans.
    bool IsMonoSolidCopy() const
    {
        return surface_ != nullptr && pattern_ == nullptr && rop_ == GdiRop2::CopyPen && surface_->IsMono();
    }
    GdiMonoSpans MonoSpans() const { return {surface_->Row1(0), surface_->Width(), GdiSurface::MonoOf(colour_)}; }
    // Both solid copies of one colour: what the two paint together is their union, in any order.
    bool PaintsAs(const Painter& other) const
    {
        return IsSolidCopy() && other.IsSolidCopy() && surface_ == other.surface_ && colour_ == other.colour_;
    }
    void Span(int y, int x0, int x1) override;
    void Pixel(int x, int y);

private:
    Painter() = default;

    GdiSurface* surface_ = nullptr;
    GdiRop2 rop_ = GdiRop2::CopyPen;
    GdiColor colour_ = 0;
    const GdiBrush* pattern_ = nullptr;   // null: solid colour_
    GdiColor fore_ = 0;                   // pattern bit 0
    GdiColor back_ = 0;                   // pattern bit 1
    int originX_ = 0;
    int originY_ = 0;
};
