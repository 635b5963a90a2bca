// The walk of a cosmetic segment in a solid pen copied into the surface, both ends inside it: the pixels of
// GdiDC's cosmetic pen, step i of the major axis at minor offset floor((2 i minorSpan + steps - 1) / (2 steps)),
// the last pixel left out. The long segments drawn are the sides of outlines drawn apart from their fill (in
// another colour, or across the clip's edge) and of polylines, up to millions of pixels a frame of a large
// board, so a pixel here is kept to a store and a remainder test: four pixels a turn at fixed offsets, and
// the more frequent of the two kinds of step (along the major axis alone, or diagonal) taken as the plain one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_surface.h"

namespace gdi_walk {

// A run of n pixels of one value: 32-bit colours, or the bytes of a 1-bit surface.
inline void FillRun(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t colour)
{
    GdiFillPixels(p, n, colour);
}

inline void FillRun(std::uint8_t* p, std::ptrdiff_t n, std::uint8_t bit)
{
    std::memset(p, bit, static_cast<std::size_t>(n));
}

// The segment pixel by pixel: each step moves the pixel by `step`, and by `turn` too where a remainder
// `below`, raised by `rise` a step, turns non-negative (it is then lowered by 2 steps). Four pixels a turn of
// the loop, each stored at a fixed offset from the turn's first, so that a pixel costs its store and its
// remainder test, and the base of the offsets moves by `step` once a turn. That base is an offset from
// `pixel`, not a pointer: with a diagonal plain step it lags the segment by the turns back taken so far in
// the turn, off its pixels, and so outside the surface where the segment starts at its edge.
template <class Pixel>
__attribute__((always_inline)) inline void WalkByPixel(Pixel* pixel, std::ptrdiff_t step, std::ptrdiff_t turn,
                                                       std::int64_t steps, std::int64_t rise, std::int64_t below,
                                                       Pixel colour)
{
    const std::int64_t twoMajor = 2 * steps;
    std::ptrdiff_t base = 0;
    auto at = [&](std::ptrdiff_t offset) {
        pixel[base + offset] = colour;
        below += rise;
        if (below >= 0) {
            base += turn;
            below -= twoMajor;
        }
    };
    const std::ptrdiff_t twoSteps = 2 * step, threeSteps = 3 * step, fourSteps = 4 * step;
    for (std::int64_t n = steps / 4; n > 0; --n, base += fourSteps) {
        at(0);
        at(step);
        at(twoSteps);
        at(threeSteps);
    }
    for (std::int64_t n = steps % 4; n > 0; --n, base += step)
        at(0);
}

// WalkByPixel for a segment along `majorStep` whose minor offset rises by minorSpan over its steps. Step i
// moves along the minor axis where 2 i minorSpan + steps - 1 passes a multiple of 2 steps: the remainder
// starts at steps - 1 less 2 steps and rises by 2 minorSpan. For a minor span over half the steps, most steps
// are diagonal: they are taken as the plain step, and a step along the major axis alone as a turn back,
// where the remainder after a diagonal step stays negative; its mirror, -1 less that remainder (so -steps
// at the start), rises by 2 (steps - minorSpan) and turns non-negative there.
template <class Pixel>
__attribute__((always_inline)) inline void WalkSlope(Pixel* pixel, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                                                     std::int64_t steps, std::int64_t minorSpan, Pixel colour)
{
    if (2 * minorSpan <= steps)
        WalkByPixel(pixel, majorStep, minorStep, steps, 2 * minorSpan, -steps - 1, colour);
    else
        WalkByPixel(pixel, majorStep + minorStep, -minorStep, steps, 2 * (steps - minorSpan), -steps, colour);
}

}  // namespace gdi_walk

// The walk of a cosmetic segment of spans (dx, dy), starting at `pixel` on rows `stride` pixels apart,
// without its last pixel. Level, upright and diagonal segments are plain loops; the rest go by WalkSlope.
template <class Pixel>
void GdiSolidWalk(Pixel* pixel, std::ptrdiff_t stride, std::int64_t dx, std::int64_t dy, Pixel colour)
{
    const std::int64_t adx = std::llabs(dx);
    const std::int64_t ady = std::llabs(dy);
    if (ady == 0) {   // horizontal (the long sides of level tracks): one span, the end left out
        gdi_walk::FillRun(dx > 0 ? pixel : pixel - adx + 1, adx, colour);
        return;
    }
    // Past here the segment moves along y, and along x too unless it is vertical: a step along either axis
    // goes the way of the end, and a diagonal step is one along each.
    const std::ptrdiff_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? stride : -stride;
    if (adx == 0 || adx == ady) {   // vertical or diagonal: the remainder never or always overflows
        const std::ptrdiff_t step = adx == 0 ? sy : sx + sy;
        for (std::int64_t n = ady / 2; n > 0; --n, pixel += 2 * step) {   // two pixels a turn
            pixel[0] = colour;
            pixel[step] = colour;
        }
        if (ady % 2 != 0)
            *pixel = colour;
        return;
    }
    if (adx > ady)
        gdi_walk::WalkSlope(pixel, sx, sy, adx, ady, colour);
    else
        gdi_walk::WalkSlope(pixel, sy, sx, ady, adx, colour);
}
