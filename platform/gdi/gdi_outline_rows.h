// The pixels of a ring's cosmetic outline, one y-monotone chain of its edges at a time (gdi_scan.h), as one
// run a row. A filled ring whose outline is drawn in the same colour covers, on each row, its fill's spans and
// its outline's pixels together: GdiPolygonScanner writes them in one pass from these runs, without walking
// the edges again after the fill.
//
// The pen draws each edge from its start in the ring's order, step i of the major axis at minor offset
// floor((2 i minorSpan + steps - 1) / (2 steps)), the last pixel left out: the pixel nearest the line, a tie
// going to the start's side. Along a chain the pixels' rows never go back and each pixel neighbours the one
// before, so the chain's pixels on a row are one run; its two end vertices are counted in (pixels of the
// outline anyway: every vertex is the first pixel of an edge from it, or of one further on where edges have
// no length). On a row the chain crosses, its run then holds the pixel nearest the crossing, so the fill's
// boundary there (the crossing's ceiling) lies in the run or just after it. Hence, on one row:
//   - two chains: fill and outline are one run, from the first pixel of either run to the last of either;
//   - more: take the chains in order of their runs' first pixels, and call runs that touch a blob. The fill
//     between two blobs is all in or all out, as the chains to its left wind it, whatever their order within
//     a blob; so the chains split into groups by the fill rule as they would in order of crossings (from one
//     that takes the count inside to the one that brings it back out), and each group's pixels are one run,
//     from its first chain's first pixel to the last pixel furthest right of its runs.
//
// Exactness: a row's crossing and the half-way crossings between rows are multiples of 1 / (2 dy) for an edge
// of dy rows. They are carried in 32.32 fixed point from the edge's upper end, the row's step dx / dy rounded
// down and half of it for the half row, so that j rows down a value lies less than j + 1 units of 2^-32 below
// the exact one, while one that is not a whole number lies at least 2^32 / (2 dy) units from one. For dy at
// most kGdiOutlineMaxHeight both are well within the nudge (2^16) that the roundings add or take away, so
// floor, ceiling and either rounding come out exact.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

constexpr int kGdiOutlineMaxHeight = 1 << 14;   // rows from a ring's top to its bottom (see above)

// The runs of the chain from vertex `top` going `step` round the ring of `count` points (+1: forwards, so
// drawn downwards; -1: backwards, so drawn upwards) down to the edge where the ring turns back up, for its
// rows from top.y to its bottom vertex's: lo[k] and hi[k] the first and last pixel of row top.y + k. Walked
// backwards, a chain that turns back up after level edges takes those edges in too: pixels of the outline
// beside its bottom vertex on its last row. Up to two values past the last row of each array are written over
// (room the caller keeps). Coordinates within 2^20 in size, the chain's height within kGdiOutlineMaxHeight.
void GdiChainOutlineRuns(const GdiPoint* points, int count, int top, int step, std::int32_t* lo, std::int32_t* hi);
// The same for the rows firstRow..lastRow alone, at the same places (the chain's other rows are not to be read):
// its edges wholly above or below those rows are not walked (a ring cut by a clip's rows, a band's).
void GdiChainOutlineRunsWithin(const GdiPoint* points, int count, int top, int step, int firstRow, int lastRow,
                               std::int32_t* lo, std::int32_t* hi);
