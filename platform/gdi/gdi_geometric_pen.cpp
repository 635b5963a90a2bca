// The geometric pen: a polyline stroked as filled pieces of the pen's width, with flat ends and bevel
// joins, cut into dashes by the pen's on/off lengths (pixels along the line, carried over the vertices).
// Pieces are rings of sub-pixel points, all turned counter-clockwise and filled together with the winding
// rule, so overlapping pieces and joins paint each pixel once.
#include <algorithm>
#include <cmath>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_painter.h"

namespace {

GdiSubPoint Sub(double x, double y)
{
    const double s = static_cast<double>(1 << kGdiSubShift);
    return {std::llround(x * s), std::llround(y * s)};
}

void AddCounterClockwise(GdiPolygonScanner& scanner, GdiSubPoint* ring, int count)
{
    __int128 area = 0;
    for (int i = 0; i < count; ++i) {
        const GdiSubPoint& a = ring[i];
        const GdiSubPoint& b = ring[(i + 1) % count];
        area += static_cast<__int128>(a.x) * b.y - static_cast<__int128>(b.x) * a.y;
    }
    if (area == 0)
        return;
    if (area < 0)
        std::reverse(ring, ring + count);
    scanner.AddSubRing(ring, count);
}

// The part [*from, *upto] of the segment a + u t, t in [0, length], that lies within the box (clipping by
// its four sides); *from > *upto when none does.
void SpanWithin(double ax, double ay, double ux, double uy, double length, double left, double top,
                double right, double bottom, double* from, double* upto)
{
    *from = 0;
    *upto = length;
    const double starts[2] = {ax, ay}, steps[2] = {ux, uy}, lows[2] = {left, top}, highs[2] = {right, bottom};
    for (int k = 0; k < 2; ++k) {
        if (steps[k] == 0) {
            if (starts[k] < lows[k] || starts[k] > highs[k])
                *from = length + 1;
            continue;
        }
        double t0 = (lows[k] - starts[k]) / steps[k], t1 = (highs[k] - starts[k]) / steps[k];
        if (t0 > t1)
            std::swap(t0, t1);
        *from = std::max(*from, t0);
        *upto = std::min(*upto, t1);
    }
}

}  // namespace

void GdiDC::GeometricPolyline(const GdiPoint* points, int count)
{
    const double half = pen_->Width() / 2.0;
    const std::vector<int>& dashes = pen_->Dashes();
    std::size_t entry = 0;                                   // the dash entry in force (even: on)
    double left = dashes.empty() ? 0.0 : dashes[0];          // what remains of it
    double period = 0;                                       // one turn of the pattern, which restores its state
    for (int d : dashes)
        period += d;
    // Dashes wholly outside the clip grown by the pen paint nothing: the walk leaps over them by whole turns of
    // the pattern, so a long segment far off the surface costs no more than its visible part.
    const GdiRect clip = EffectiveClip();
    const double reach = half + 2;
    scanner_.Clear();
    auto piece = [&](double ax, double ay, double bx, double by, double nx, double ny) {
        GdiSubPoint ring[4] = {Sub(ax + nx, ay + ny), Sub(bx + nx, by + ny), Sub(bx - nx, by - ny),
                               Sub(ax - nx, ay - ny)};
        AddCounterClockwise(scanner_, ring, 4);
    };
    double prevNx = 0, prevNy = 0;
    bool prevOn = false;
    for (int i = 1; i < count; ++i) {
        const double ax = points[i - 1].x, ay = points[i - 1].y;
        const double dx = points[i].x - ax, dy = points[i].y - ay;
        const double length = std::hypot(dx, dy);
        if (length == 0)
            continue;
        const double ux = dx / length, uy = dy / length;
        const double nx = -uy * half, ny = ux * half;
        const bool onAtStart = dashes.empty() || entry % 2 == 0;
        if (i > 1 && prevOn && onAtStart) {   // bevel: the two outer corners joined through the vertex
            GdiSubPoint a[3] = {Sub(ax, ay), Sub(ax + prevNx, ay + prevNy), Sub(ax + nx, ay + ny)};
            GdiSubPoint b[3] = {Sub(ax, ay), Sub(ax - prevNx, ay - prevNy), Sub(ax - nx, ay - ny)};
            AddCounterClockwise(scanner_, a, 3);
            AddCounterClockwise(scanner_, b, 3);
        }
        if (dashes.empty()) {
            piece(ax, ay, ax + dx, ay + dy, nx, ny);
        } else {
            double from, upto;
            SpanWithin(ax, ay, ux, uy, length, clip.left - reach, clip.top - reach, clip.right + reach,
                       clip.bottom + reach, &from, &upto);
            double at = 0;
            while (at < length) {
                const double until = at < from ? std::min(from, length) : at > upto ? length : at;
                if (until - at > period)
                    at += std::floor((until - at) / period) * period;
                const double to = std::min(length, at + left);
                if (entry % 2 == 0 && to >= from && at <= upto)
                    piece(ax + ux * at, ay + uy * at, ax + ux * to, ay + uy * to, nx, ny);
                left -= to - at;
                at = to;
                if (left <= 0) {
                    entry = (entry + 1) % dashes.size();
                    left = dashes[entry];
                }
            }
        }
        prevNx = nx;
        prevNy = ny;
        prevOn = dashes.empty() || entry % 2 == 0;
    }
    Painter ink(*this, pen_->Colour());
    scanner_.Scan(GdiFillRule::Winding, EffectiveClip(), static_cast<GdiSpanSink&>(ink));
}
