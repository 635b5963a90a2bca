// GdiDC: state, lines, rectangles, polygons and ellipses. Blits are in gdi_blit.cpp, text in gdi_text.cpp,
// the geometric pen in gdi_geometric_pen.cpp.
#include "platform/gdi/gdi_dc.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_painter.h"
#include "platform/gdi/gdi_solid_walk.h"

namespace {

// The walk of SolidSegmentInside for a segment of spans (dx, dy) longer than a short one, starting at `pixel`:
// out of line, so that the short segments' test stays small where it is inlined.
template <class Pixel>
__attribute__((noinline)) void SolidWalkInside(Pixel* pixel, std::ptrdiff_t stride, std::int64_t dx, std::int64_t dy,
                                               Pixel colour)
{
    GdiSolidWalk(pixel, stride, dx, dy, colour);
}

// One cosmetic segment without its last pixel, both ends inside the surface and the clip, in a solid pen
// copied into the surface (its colour, or a 1-bit surface's bit): the pixel pointer steps along the major
// axis and, when the remainder overflows, along the minor one. The minor offset of step i is
// floor((2 i minorSpan + steps - 1) / (2 steps)), as in GdiDC::Segment. Round ends, joins and arcs are made
// of short segments, most of an outline's: a step to a neighbour is its first pixel, and one a little longer
// takes its pixels from `shorts` (the offsets of GdiShortSegments for this stride), both decided in line,
// without the walk's call and set-up.
template <class Pixel>
inline void SolidSegmentInside(Pixel* pixels, std::ptrdiff_t stride, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                               std::int64_t y1, Pixel colour, const GdiShortSegments::Offsets* shorts)
{
    Pixel* pixel = pixels + y0 * stride + x0;
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    if (static_cast<std::uint64_t>(dx + 1) <= 2 && static_cast<std::uint64_t>(dy + 1) <= 2) {
        if ((dx | dy) != 0)   // a step to a neighbour: its first pixel alone
            *pixel = colour;
    } else if (GdiShortSegments::Holds(dx, dy)) {
        const GdiShortSegments::Offsets& offsets = shorts[GdiShortSegments::IndexOf(dx, dy)];
        pixel[0] = colour;
        pixel[offsets.at[1]] = colour;
        pixel[offsets.at[2]] = colour;
    } else {
        SolidWalkInside(pixel, stride, dx, dy, colour);
    }
}

// Ceiling of a / b for b > 0, held within [lo, hi]. Integer is std::int64_t where a and b are known to fit.
template <class Integer>
std::int64_t CeilDivWithin(Integer a, Integer b, std::int64_t lo, std::int64_t hi)
{
    Integer q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return static_cast<std::int64_t>(std::clamp<Integer>(q, lo, hi));
}

// One cosmetic segment without its last pixel, cut to a non-empty clip inside the surface, in a solid pen
// copied into the surface: the pixels of GdiDC::Segment. Step i of the major axis lies at minor offset
// q(i) = floor((2 i minorSpan + steps - 1) / (2 steps)), which never decreases, so the steps inside the clip
// along both axes are one range: worked out by division, then walked by pointer like SolidWalkInside.
template <class Pixel>
void SolidSegmentClipped(Pixel* pixels, std::ptrdiff_t stride, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                         std::int64_t y1, const GdiRect& clip, Pixel colour)
{
    const std::int64_t adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const bool xMajor = adx >= ady;
    const std::int64_t steps = xMajor ? adx : ady, minorSpan = xMajor ? ady : adx;
    if (steps == 0)
        return;
    const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const bool majorUp = (xMajor ? x1 - x0 : y1 - y0) > 0;
    const bool minorUp = (xMajor ? y1 - y0 : x1 - x0) >= 0;
    const std::int64_t majorLo = xMajor ? clip.left : clip.top, majorHi = xMajor ? clip.right : clip.bottom;
    const std::int64_t minorLo = xMajor ? clip.top : clip.left, minorHi = xMajor ? clip.bottom : clip.right;
    // Steps [iLo, iHi) whose major coordinate is inside.
    std::int64_t iLo = std::max<std::int64_t>(0, majorUp ? majorLo - major0 : major0 - majorHi + 1);
    std::int64_t iHi = std::min<std::int64_t>(steps, majorUp ? majorHi - major0 : major0 - majorLo + 1);
    // Offsets [qLo, qHi) whose minor coordinate is inside, and the steps that have them:
    // q(i) >= q  <=>  i >= ceil((2 steps q - steps + 1) / (2 minorSpan)).
    const std::int64_t qLo = minorUp ? minorLo - minor0 : minor0 - minorHi + 1;
    const std::int64_t qHi = minorUp ? minorHi - minor0 : minor0 - minorLo + 1;
    // Below 2^30 (segments on and near the surface) every product here fits in 64 bits.
    constexpr std::int64_t kSmall = std::int64_t{1} << 30;
    const bool small = steps < kSmall && qLo > -kSmall && qLo < kSmall && qHi > -kSmall && qHi < kSmall;
    if (minorSpan == 0) {
        if (qLo > 0 || qHi <= 0)
            return;
    } else {
        auto firstStepAt = [&](std::int64_t q) {   // within [0, steps]: all iLo and iHi are compared with
            if (small)
                return CeilDivWithin<std::int64_t>(2 * steps * q - steps + 1, 2 * minorSpan, 0, steps);
            return CeilDivWithin<__int128>(static_cast<__int128>(2) * steps * q - steps + 1,
                                           static_cast<__int128>(2) * minorSpan, 0, steps);
        };
        iLo = std::max(iLo, firstStepAt(qLo));
        iHi = std::min(iHi, firstStepAt(qHi));
    }
    if (iLo >= iHi)
        return;
    const std::int64_t twoMajor = 2 * steps, rise = 2 * minorSpan;
    std::int64_t q, r;   // the minor offset of step iLo and its remainder
    if (steps < kSmall) {
        const std::int64_t n = 2 * iLo * minorSpan + steps - 1;
        q = n / twoMajor;
        r = n % twoMajor;
    } else {
        const __int128 n = static_cast<__int128>(2) * iLo * minorSpan + steps - 1;
        q = static_cast<std::int64_t>(n / twoMajor);
        r = static_cast<std::int64_t>(n % twoMajor);
    }
    const std::int64_t major = majorUp ? major0 + iLo : major0 - iLo, minor = minorUp ? minor0 + q : minor0 - q;
    Pixel* pixel = pixels + (xMajor ? minor * stride + major : major * stride + minor);
    const std::ptrdiff_t majorStep = xMajor ? (majorUp ? 1 : -1) : (majorUp ? stride : -stride);
    const std::ptrdiff_t minorStep = xMajor ? (minorUp ? stride : -stride) : (minorUp ? 1 : -1);
    for (std::int64_t i = iLo;;) {
        *pixel = colour;
        if (++i == iHi)
            break;
        r += rise;
        pixel += majorStep;
        if (r >= twoMajor) {
            r -= twoMajor;
            pixel += minorStep;
        }
    }
}

// Whether a box of points (right and bottom inclusive) lies inside the clip.
bool BoxInside(const GdiRect& box, const GdiRect& clip)
{
    return box.left >= clip.left && box.right < clip.right && box.top >= clip.top && box.bottom < clip.bottom;
}

bool Inside(const GdiPoint* points, int count, const GdiRect& clip)
{
    for (int i = 0; i < count; ++i) {
        if (points[i].x < clip.left || points[i].x >= clip.right || points[i].y < clip.top || points[i].y >= clip.bottom)
            return false;
    }
    return true;
}

// The segments from each point to the next (and from the last back to the first when `closed`), all inside
// the clip, in a solid pen copied into the surface. The pixels, stride and value are read once: the pixels
// written could, for all the compiler knows, be the pen or the surface.
template <class Pixel>
void SolidSegmentsInside(Pixel* pixels, std::ptrdiff_t stride, const GdiPoint* points, int count, bool closed,
                         Pixel colour, const GdiShortSegments::Offsets* shorts)
{
    for (int i = 0; i + 1 < count; ++i)
        SolidSegmentInside(pixels, stride, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour, shorts);
    if (closed && count > 0)
        SolidSegmentInside(pixels, stride, points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, colour,
                           shorts);
}

// SolidSegmentsInside for a path that may leave the clip (a non-empty one, inside the surface): a segment
// wholly inside is written as there, one whose box misses the clip (the edges of an outline beyond a band's
// rows) is passed over, and one across the clip's edge is cut to it.
template <class Pixel>
void SolidSegmentsClipped(Pixel* pixels, std::ptrdiff_t stride, const GdiPoint* points, int count, bool closed,
                          const GdiRect clip, Pixel colour, const GdiShortSegments::Offsets* shorts)
{
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const GdiPoint a = points[i];
        const GdiPoint b = points[i + 1 < count ? i + 1 : 0];
        if (std::max(a.y, b.y) < clip.top || std::min(a.y, b.y) >= clip.bottom || std::max(a.x, b.x) < clip.left ||
            std::min(a.x, b.x) >= clip.right)
            continue;
        if (a.x >= clip.left && a.x < clip.right && a.y >= clip.top && a.y < clip.bottom && b.x >= clip.left &&
            b.x < clip.right && b.y >= clip.top && b.y < clip.bottom)
            SolidSegmentInside(pixels, stride, a.x, a.y, b.x, b.y, colour, shorts);
        else
            SolidSegmentClipped(pixels, stride, a.x, a.y, b.x, b.y, clip, colour);
    }
}

// Whether a ring goes out along its points and comes back over the same ones (p[i] == p[count - 1 - i] for
// every i: the outline of a path of no width): each of its edges is matched by the same edge walked the
// other way, so every row meets the edges in pairs of equal crossings, and the ring encloses no pixel by
// either fill rule. Most rings differ at their second and last but one points, which are looked at first.
bool RetracesItself(const GdiPoint* points, int count)
{
    auto same = [](const GdiPoint& a, const GdiPoint& b) { return a.x == b.x && a.y == b.y; };
    if (!same(points[1], points[count - 2]) || !same(points[0], points[count - 1]))
        return false;
    for (int i = 2, j = count - 3; i < j; ++i, --j) {
        if (!same(points[i], points[j]))
            return false;
    }
    return true;
}

}  // namespace

GdiDC::GdiDC() = default;

GdiDC::GdiDC(GdiSurface* surface) : surface_(surface) {}

void GdiDC::SetBounds(const GdiRect* bounds)
{
    hasBounds_ = bounds != nullptr;
    bounds_ = bounds ? *bounds : GdiRect{};
}

void GdiDC::MoveTo(int x, int y)
{
    position_ = {x, y};
}

void GdiDC::LineTo(int x, int y)
{
    const GdiPoint line[2] = {position_, {x, y}};
    Polyline(line, 2);
    position_ = {x, y};
}

void GdiDC::Polyline(const GdiPoint* points, int count)
{
    if (sink_ != nullptr)
        return SinkPolyline(points, count);
    if (pen_ == nullptr || surface_ == nullptr || count < 2)
        return;
    if (pen_->Style() == GdiPenStyle::Geometric) {
        GeometricPolyline(points, count);
        return;
    }
    const GdiRect clip = EffectiveClip();
    if (PenWritesDirectly()) {   // every segment on the direct path, inside the clip checked once
        if (Inside(points, count, clip))
            SolidPathInside(points, count, false);
        else
            SolidPathClipped(points, count, false, clip);
        return;
    }
    int dotPhase = 0;
    for (int i = 1; i < count; ++i)
        Segment(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, clip, dotPhase);
}

void GdiDC::SolidPathInside(const GdiPoint* points, int count, bool closed)
{
    const std::ptrdiff_t stride = surface_->Width();
    const GdiShortSegments::Offsets* shorts = shortSegments_.For(stride);
    if (surface_->IsMono())
        SolidSegmentsInside(surface_->Row1(0), stride, points, count, closed, GdiSurface::MonoOf(pen_->Colour()),
                            shorts);
    else
        SolidSegmentsInside(surface_->Row32(0), stride, points, count, closed, pen_->Colour(), shorts);
}

void GdiDC::SolidPathClipped(const GdiPoint* points, int count, bool closed, const GdiRect& clip)
{
    if (clip.IsEmpty())
        return;
    const std::ptrdiff_t stride = surface_->Width();
    const GdiShortSegments::Offsets* shorts = shortSegments_.For(stride);
    if (surface_->IsMono())
        SolidSegmentsClipped(surface_->Row1(0), stride, points, count, closed, clip, GdiSurface::MonoOf(pen_->Colour()),
                             shorts);
    else
        SolidSegmentsClipped(surface_->Row32(0), stride, points, count, closed, clip, pen_->Colour(), shorts);
}

// One cosmetic segment without its last pixel. The major axis steps one pixel at a time; the minor
// coordinate of step i is the nearest integer to i * minor / major, a tie staying on the side of the start.
// Only the steps whose major coordinate lies inside the clip are visited, so a segment far outside costs
// nothing, and no segment costs more than the clip's width or height. Only for the pens that do not write
// directly (dots, or a mix other than a copy): every pixel goes through a Painter. A solid pen copied takes
// SolidPathInside or SolidPathClipped instead.
void GdiDC::Segment(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, const GdiRect& clip,
                    int& dotPhase)
{
    const std::int64_t adx = std::llabs(x1 - x0);
    const std::int64_t ady = std::llabs(y1 - y0);
    const bool xMajor = adx >= ady;
    const std::int64_t steps = xMajor ? adx : ady;
    const int phase = dotPhase;
    dotPhase = static_cast<int>((dotPhase + steps) & 1);
    if (steps == 0 || clip.IsEmpty())
        return;
    // A segment whose box misses the clip (the edges of an outline beyond a band's rows) writes nothing.
    if (std::max(y0, y1) < clip.top || std::min(y0, y1) >= clip.bottom || std::max(x0, x1) < clip.left ||
        std::min(x0, x1) >= clip.right)
        return;
    const std::int64_t major0 = xMajor ? x0 : y0;
    const std::int64_t minor0 = xMajor ? y0 : x0;
    const int majorSign = (xMajor ? x1 - x0 : y1 - y0) > 0 ? 1 : -1;
    const int minorSign = (xMajor ? y1 - y0 : x1 - x0) >= 0 ? 1 : -1;
    const std::int64_t majorLo = xMajor ? clip.left : clip.top;
    const std::int64_t majorHi = xMajor ? clip.right : clip.bottom;   // exclusive
    const std::int64_t minorLo = xMajor ? clip.top : clip.left;
    const std::int64_t minorHi = xMajor ? clip.bottom : clip.right;
    std::int64_t iLo, iHi;   // steps [iLo, iHi) whose major coordinate is inside
    if (majorSign > 0) {
        iLo = std::max<std::int64_t>(0, majorLo - major0);
        iHi = std::min<std::int64_t>(steps, majorHi - major0);
    } else {
        iLo = std::max<std::int64_t>(0, major0 - majorHi + 1);
        iHi = std::min<std::int64_t>(steps, major0 - majorLo + 1);
    }
    if (iLo >= iHi)
        return;
    const std::int64_t minorSpan = xMajor ? ady : adx;
    const std::int64_t twoMajor = 2 * steps;
    // minor offset of step i = floor((2 i minorSpan + steps - 1) / (2 steps)), kept as quotient q and
    // remainder r.
    std::int64_t q = 0;
    std::int64_t r = steps - 1;   // step 0: offset 0
    if (iLo > 0) {                // entering the clip part-way: the state of step iLo, in 128 bits
        const __int128 n = static_cast<__int128>(2) * iLo * minorSpan + steps - 1;
        q = static_cast<std::int64_t>(n / twoMajor);
        r = static_cast<std::int64_t>(n % twoMajor);
    }
    // Calls plot(x, y, i) for every step inside the clip.
    auto walk = [&](auto&& plot) {
        for (std::int64_t i = iLo; i < iHi; ++i) {
            const std::int64_t minor = minor0 + minorSign * q;
            if (minor >= minorLo && minor < minorHi) {
                const std::int64_t major = major0 + majorSign * i;
                plot(static_cast<int>(xMajor ? major : minor), static_cast<int>(xMajor ? minor : major), i);
            } else if ((minorSign > 0 && minor >= minorHi) || (minorSign < 0 && minor < minorLo)) {
                break;   // the line has left the clip for good
            }
            r += 2 * minorSpan;
            if (r >= twoMajor) {
                r -= twoMajor;
                ++q;
            }
        }
    };
    const bool dotted = pen_->Style() == GdiPenStyle::Dot;
    Painter ink(*this, pen_->Colour());
    Painter back(*this, bkColour_);
    walk([&](int px, int py, std::int64_t i) {
        if (!dotted || ((phase + i) & 1) == 0)
            ink.Pixel(px, py);
        else if (bkMode_ == GdiBkMode::Opaque)
            back.Pixel(px, py);
    });
}

void GdiDC::Rectangle(int left, int top, int right, int bottom)
{
    if (sink_ != nullptr)
        return SinkRectangle(left, top, right, bottom);
    if (surface_ == nullptr)
        return;
    const std::int64_t l = std::min(left, right), r = std::max(left, right);
    const std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
    const GdiRect clip = EffectiveClip();
    if (l == r || t == b || clip.IsEmpty())
        return;
    Painter fill = Painter::ForBrush(*this);
    auto span = [&clip](Painter& p, std::int64_t y, std::int64_t x0, std::int64_t x1) {
        if (y < clip.top || y >= clip.bottom)
            return;
        x0 = std::max<std::int64_t>(x0, clip.left);
        x1 = std::min<std::int64_t>(x1, clip.right);
        if (x0 < x1)
            p.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
    };
    const std::int64_t yFrom = std::max<std::int64_t>(t, clip.top);
    const std::int64_t yTo = std::min<std::int64_t>(b, clip.bottom);
    // The inside alone in a solid colour, or ring and inside in one colour: whole rows, cut to the clip once.
    if (pen_ == nullptr ? fill.IsSolidCopy() : Painter(*this, pen_->Colour()).PaintsAs(fill)) {
        GdiSolidSpans solid = fill.SolidSpans();
        const int x0 = static_cast<int>(std::max<std::int64_t>(l, clip.left));
        const int x1 = static_cast<int>(std::min<std::int64_t>(r, clip.right));
        for (std::int64_t y = yFrom; y < yTo && x0 < x1; ++y)
            solid.Span(static_cast<int>(y), x0, x1);
        return;
    }
    if (pen_ == nullptr) {
        for (std::int64_t y = yFrom; y < yTo; ++y)
            span(fill, y, l, r);
        return;
    }
    Painter ring(*this, pen_->Colour());
    for (std::int64_t y = yFrom; y < yTo; ++y) {
        if (y == t || y == b - 1) {
            span(ring, y, l, r);
            continue;
        }
        span(ring, y, l, l + 1);
        if (r - 1 > l)
            span(ring, y, r - 1, r);
        span(fill, y, l + 1, r - 1);
    }
}

void GdiDC::Polygon(const GdiPoint* points, int count, GdiShapeTicket* ticket)
{
    if (ticket != nullptr)
        *ticket = {};
    if (sink_ != nullptr)
        return SinkPolygon(points, count);
    if (surface_ == nullptr || count < 2)
        return;
    if (!PolygonFromShapes(points, count, ticket))
        PolygonDrawn(points, count);
}

// A small outline in its fill's solid colour, copied into a 32-bit surface and wholly inside the clip:
// its pixels are the runs of its shape (drawn once into the cache's scratch surface, with the box's
// corner at the origin, when the shape is new). False, having drawn nothing, for any other.
bool GdiDC::PolygonFromShapes(const GdiPoint* points, int count, GdiShapeTicket* ticket)
{
    // A caller keeping a ticket expects to draw the outline again: it is kept up to more points, and
    // whether the DC is passing over outlines does not apply to it.
    const int most = ticket != nullptr ? GdiShapeCache::kMaxKeptPoints : GdiShapeCache::kMaxPoints;
    if (count < 3 || count > most || !ShapesDrawable())
        return false;
    if (!shapes_)
        shapes_ = std::make_unique<GdiShapeCache>();
    if (ticket == nullptr && !shapes_->Asking())
        return false;
    int left = points[0].x, top = points[0].y, right = left, bottom = top;   // inclusive
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        top = std::min(top, points[i].y);
        right = std::max(right, points[i].x);
        bottom = std::max(bottom, points[i].y);
    }
    if (std::int64_t{right} - left > GdiShapeCache::kMaxSide || std::int64_t{bottom} - top > GdiShapeCache::kMaxSide)
        return false;
    const GdiRect clip = EffectiveClip();
    if (left < clip.left || right >= clip.right || top < clip.top || bottom >= clip.bottom)
        return false;
    int runCount = 0;
    bool missedBefore = false;
    const GdiShapeCache::Run* runs = shapes_->Find(points, count, fillRule_, &runCount, &missedBefore);
    if (runs == nullptr && ticket == nullptr && !missedBefore)
        return false;   // drawn plainly the first time: kept only when it comes again
    if (runs == nullptr) {
        GdiSurface& scratch = shapes_->Scratch(right - left, bottom - top);
        GdiDC draw(&scratch);
        const GdiPen pen = GdiPen::Solid(kGdiWhite);
        const GdiBrush brush = GdiBrush::Solid(kGdiWhite);
        draw.SelectPen(&pen);
        draw.SelectBrush(&brush);
        draw.SetPolyFillMode(fillRule_);
        GdiPoint moved[GdiShapeCache::kMaxKeptPoints];
        for (int i = 0; i < count; ++i)
            moved[i] = {points[i].x - left, points[i].y - top};
        draw.PolygonDrawn(moved, count);
        runs = shapes_->Store(points, count, fillRule_, left, top, &runCount);
    }
    if (ticket != nullptr)
        *ticket = shapes_->TicketOf(runs, runCount, fillRule_, points[0], left, top, right, bottom);
    PaintRuns(runs, runCount, points[0]);
    return true;
}

bool GdiDC::PolygonFromTicket(const GdiShapeTicket& ticket, const GdiPoint& first)
{
    if (!shapes_ || ticket.rule != (fillRule_ == GdiFillRule::Winding ? 1 : 0) || !ShapesDrawable())
        return false;
    int runCount = 0;
    const GdiShapeCache::Run* runs = shapes_->RunsOf(ticket, &runCount);
    if (runs == nullptr)
        return false;
    const GdiRect clip = EffectiveClip();
    const std::int64_t left = std::int64_t{first.x} + ticket.left, right = std::int64_t{first.x} + ticket.right;
    const std::int64_t top = std::int64_t{first.y} + ticket.top, bottom = std::int64_t{first.y} + ticket.bottom;
    if (left < clip.left || right >= clip.right || top < clip.top || bottom >= clip.bottom)
        return false;
    PaintRuns(runs, runCount, first);
    return true;
}

void GdiDC::PaintRuns(const GdiShapeCache::Run* runs, int runCount, const GdiPoint& first)
{
    const std::uint32_t colour = pen_->Colour();
    std::uint32_t* const origin = surface_->Row32(first.y) + first.x;   // the runs are all inside the surface
    const std::ptrdiff_t stride = surface_->Width();
    if (runCount <= 0)
        return;
    // The runs of a shape go down its rows, each row of a window's surface a page of its own: the run two
    // ahead is asked for now, so that its miss overlaps this run's (an address only, never dereferenced).
    // Each run's address is worked out once, two runs ahead, and handed on.
    // The last two runs have none ahead of them: they are painted after the loop.
    auto at = [&](int i) { return origin + runs[i].dy * stride + runs[i].x0; };
    std::uint32_t* here = at(0);
    std::uint32_t* next = runCount > 1 ? at(1) : here;
    int i = 0;
    for (; i + 2 < runCount; ++i) {
        std::uint32_t* const ahead = at(i + 2);
        __builtin_prefetch(ahead, 1);
        GdiFillPixels(here, runs[i].x1 - runs[i].x0, colour);
        here = next;
        next = ahead;
    }
    GdiFillPixels(here, runs[i].x1 - runs[i].x0, colour);
    if (i + 1 < runCount)
        GdiFillPixels(next, runs[i + 1].x1 - runs[i + 1].x0, colour);
}

// The fill, then the closed outline: every edge, the closing one included, without its last pixel. The
// fill's scan looks at every point of most rings and answers their box, which tells whether the outline
// lies inside the clip without another pass over the points. Fill and outline in one value are drawn
// together where the scanner can (FillRingWithOutline).
void GdiDC::PolygonDrawn(const GdiPoint* points, int count)
{
    if (pen_ != nullptr && brush_ != nullptr && OutlineJoinsFill() && FillRingWithOutline(points, count))
        return;
    GdiRect box;
    const bool boxed = FillRing(points, count, fillRule_, &box);
    if (pen_ == nullptr)
        return;
    if (pen_->Style() == GdiPenStyle::Geometric) {
        std::vector<GdiPoint> ring(points, points + count);
        ring.push_back(points[0]);
        Polyline(ring.data(), static_cast<int>(ring.size()));
        return;
    }
    const GdiRect clip = EffectiveClip();
    if (PenWritesDirectly()) {
        if (boxed ? BoxInside(box, clip) : Inside(points, count, clip))
            SolidPathInside(points, count, true);
        else
            SolidPathClipped(points, count, true, clip);   // across the clip's edge: cut as it goes
        return;
    }
    int dotPhase = 0;
    for (int i = 0; i < count; ++i) {
        const GdiPoint& a = points[i];
        const GdiPoint& b = points[i + 1 < count ? i + 1 : 0];
        Segment(a.x, a.y, b.x, b.y, clip, dotPhase);
    }
}

// Each row's pixels of fill and outline written once, as runs (gdi_outline_rows.h); false, having drawn
// nothing, for a ring the scanner leaves to the two passes.
bool GdiDC::FillRingWithOutline(const GdiPoint* points, int count)
{
    const GdiRect clip = EffectiveClip();
    if (surface_->IsMono()) {
        GdiMonoSpans mono(surface_->Row1(0), surface_->Width(), GdiSurface::MonoOf(pen_->Colour()));
        return scanner_.ScanRingWithOutline(points, count, fillRule_, clip, mono);
    }
    GdiSolidSpans solid(surface_->Row32(0), surface_->Width(), pen_->Colour());
    return scanner_.ScanRingWithOutline(points, count, fillRule_, clip, solid);
}

void GdiDC::PaintRegion(const GdiPoint* points, int count, GdiFillRule rule)
{
    if (sink_ != nullptr)
        return SinkPaintRegion(points, count, rule);
    FillRing(points, count, rule, nullptr);
}

// The inside of a ring with the brush (no sink); answers whether *box (when given) received the points' box,
// right and bottom inclusive. A ring that retraces itself is not scanned: it holds no pixel.
bool GdiDC::FillRing(const GdiPoint* points, int count, GdiFillRule rule, GdiRect* box)
{
    if (surface_ == nullptr || count < 3 || RetracesItself(points, count))
        return false;
    Painter fill = Painter::ForBrush(*this);
    if (fill.IsEmpty())
        return false;
    if (fill.IsSolidCopy()) {
        GdiSolidSpans solid = fill.SolidSpans();
        return scanner_.ScanRing(points, count, rule, EffectiveClip(), solid, box);
    }
    if (fill.IsMonoSolidCopy()) {
        GdiMonoSpans mono = fill.MonoSpans();
        return scanner_.ScanRing(points, count, rule, EffectiveClip(), mono, box);
    }
    return scanner_.ScanRing(points, count, rule, EffectiveClip(), static_cast<GdiSpanSink&>(fill), box);
}

void GdiDC::EllipseOutline(int left, int top, int right, int bottom)
{
    if (sink_ != nullptr)
        return SinkEllipse(left, top, right, bottom, false);
    EllipseRing(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom), false);
}

void GdiDC::EllipseFill(int left, int top, int right, int bottom)
{
    if (sink_ != nullptr)
        return SinkEllipse(left, top, right, bottom, true);
    const int l = std::min(left, right), t = std::min(top, bottom), r = std::max(left, right), b = std::max(top, bottom);
    if (!EllipseFromShapes(l, t, r, b))
        EllipseRing(l, t, r, b, true);
}

// A small filled ellipse in its fill's solid colour, wholly inside the clip: its pixels depend on its box's
// size alone (rows and spans are worked out from the box's corner), so they are the runs of its shape, drawn
// once into the cache's scratch surface. False, having drawn nothing, for any other.
bool GdiDC::EllipseFromShapes(int l, int t, int r, int b)
{
    const std::int64_t width = std::int64_t{r} - l, height = std::int64_t{b} - t;
    if (width <= 0 || height <= 0 || width > GdiShapeCache::kMaxSide || height > GdiShapeCache::kMaxSide ||
        !ShapesDrawable())
        return false;
    const GdiRect clip = EffectiveClip();
    if (l < clip.left || r > clip.right || t < clip.top || b > clip.bottom)
        return false;
    if (!shapes_)
        shapes_ = std::make_unique<GdiShapeCache>();
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    int runCount = 0;
    const GdiShapeCache::Run* runs = shapes_->FindEllipse(w, h, &runCount);
    if (runs == nullptr) {
        GdiSurface& scratch = shapes_->Scratch(w, h);
        GdiDC draw(&scratch);
        const GdiPen pen = GdiPen::Solid(kGdiWhite);
        const GdiBrush brush = GdiBrush::Solid(kGdiWhite);
        draw.SelectPen(&pen);
        draw.SelectBrush(&brush);
        draw.EllipseRing(0, 0, w, h, true);
        runs = shapes_->StoreEllipse(w, h, &runCount);
    }
    PaintRuns(runs, runCount, {l, t});
    return true;
}

// The ring of an ellipse is every pixel of its rows' spans that has a 4-neighbour outside the shape: per
// row the span less the part also covered by the rows above and below, away from the span's own ends.
void GdiDC::EllipseRing(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, bool fill)
{
    const GdiRect clip = EffectiveClip();
    if (surface_ == nullptr || l == r || t == b || clip.IsEmpty())
        return;
    const std::int64_t firstRow = std::max<std::int64_t>(t, clip.top);
    const std::int64_t lastRow = std::min<std::int64_t>(b - 1, std::int64_t{clip.bottom} - 1);
    if (firstRow > lastRow)
        return;
    const std::int64_t from = std::max(t, firstRow - 1);
    const std::int64_t to = std::min(b - 1, lastRow + 1);
    GdiEllipseSpans(l, t, r, b, static_cast<int>(from), static_cast<int>(to), spanLeft_, spanRight_);
    Painter ring = pen_ ? Painter(*this, pen_->Colour()) : Painter::ForBrush(*this);
    if (pen_ == nullptr && !fill)
        return;
    Painter inside = Painter::ForBrush(*this);
    auto paint = [&clip](Painter& p, std::int64_t y, std::int64_t x0, std::int64_t x1) {   // inclusive ends
        x0 = std::max<std::int64_t>(x0, clip.left);
        x1 = std::min<std::int64_t>(x1 + 1, clip.right);
        if (x0 < x1)
            p.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
    };
    if (fill && ring.PaintsAs(inside)) {   // ring and inside in one colour: each row's span whole
        GdiSolidSpans solid = inside.SolidSpans();
        for (std::int64_t y = firstRow; y <= lastRow; ++y) {
            const auto i = static_cast<std::size_t>(y - from);
            const std::int64_t x0 = std::max<std::int64_t>(spanLeft_[i], clip.left);
            const std::int64_t x1 = std::min<std::int64_t>(spanRight_[i] + 1, clip.right);
            if (x0 < x1)
                solid.Span(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
        }
        return;
    }
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        const auto i = static_cast<std::size_t>(y - from);
        const std::int64_t a = spanLeft_[i];
        const std::int64_t e = spanRight_[i];
        std::int64_t inL = a + 1, inR = e - 1;   // the inside of the row, inclusive
        if (y == t || y == b - 1) {
            inL = 1;
            inR = 0;
        } else {
            inL = std::max({inL, spanLeft_[i - 1], spanLeft_[i + 1]});
            inR = std::min({inR, spanRight_[i - 1], spanRight_[i + 1]});
        }
        if (inL > inR) {
            paint(ring, y, a, e);
            continue;
        }
        paint(ring, y, a, inL - 1);
        paint(ring, y, inR + 1, e);
        if (fill)
            paint(inside, y, inL, inR);
    }
}
