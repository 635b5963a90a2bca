// A chain's outline runs row by row: each edge's rows worked out in fixed point from its upper end.
#include "platform/gdi/gdi_outline_rows.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/gdi/gdi_fixed_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::int64_t kOne = std::int64_t{1} << kGdiFixedShift;
constexpr std::int64_t kHalf = kOne / 2;
constexpr std::int64_t kNudge = std::int64_t{1} << 16;   // above any rounding loss, below any gap (see the header)

std::int32_t Top(std::int64_t fixed)
{
    return static_cast<std::int32_t>(fixed >> kGdiFixedShift);
}

// The rows of short edges, most of the edges of round ends and arcs, kept for every edge down from a to b of
// spans within kShortReach, drawn either way: each row's first and last pixel from a.x, worked out once from
// the pen's rule (step i of the major axis at minor offset floor((2 i minorSpan + steps - 1) / (2 steps)),
// the last pixel left out), both vertices counted in. Rows past dy repeat b's.
constexpr int kShortReach = 3;
constexpr int kShortWidth = 2 * kShortReach + 1;

struct ShortRows {
    std::int32_t lo[kShortReach + 1], hi[kShortReach + 1];   // rows 0..kShortReach
};

using ShortTable = std::array<ShortRows, kShortReach * kShortWidth>;

constexpr std::size_t ShortIndex(std::int64_t dx, int rows)
{
    return static_cast<std::size_t>((rows - 1) * kShortWidth + dx + kShortReach);
}

constexpr ShortTable MakeShortTable(bool drawnDown)
{
    ShortTable table{};
    for (int dy = 1; dy <= kShortReach; ++dy) {
        for (int dx = -kShortReach; dx <= kShortReach; ++dx) {
            ShortRows& rows = table[ShortIndex(dx, dy)];
            for (int r = 0; r <= kShortReach; ++r) {
                const bool vertex = r == 0 || r >= dy;
                rows.lo[r] = vertex ? (r == 0 ? 0 : dx) : kShortWidth;
                rows.hi[r] = vertex ? rows.lo[r] : -kShortWidth;
            }
            // The pen from p to q: q - p is (sx, sy) times (adx, dy).
            const int px = drawnDown ? 0 : dx, py = drawnDown ? 0 : dy;
            const int sx = (drawnDown ? dx : -dx) < 0 ? -1 : 1, sy = drawnDown ? 1 : -1;
            const int adx = dx < 0 ? -dx : dx;
            const bool xMajor = adx >= dy;
            const int steps = xMajor ? adx : dy, minorSpan = xMajor ? dy : adx;
            for (int i = 0; i < steps; ++i) {
                const int across = (2 * i * minorSpan + steps - 1) / (2 * steps);
                const int x = px + sx * (xMajor ? i : across), y = py + sy * (xMajor ? across : i);
                rows.lo[y] = x < rows.lo[y] ? x : rows.lo[y];
                rows.hi[y] = x > rows.hi[y] ? x : rows.hi[y];
            }
        }
    }
    return table;
}

constexpr ShortTable kShortRowsUp = MakeShortTable(false);
constexpr ShortTable kShortRowsDown = MakeShortTable(true);

// A short edge's rows 0..kShortReach written from a.x (row 0 to be merged by the caller, rows past the
// edge's last written again after).
inline void ShortRowsFrom(const ShortRows& edge, std::int32_t x, std::int32_t* lo, std::int32_t* hi)
{
#if defined(__SSE2__)
    const __m128i at = _mm_set1_epi32(x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lo),
                     _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(edge.lo)), at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hi),
                     _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(edge.hi)), at));
#else
    for (int r = 0; r <= kShortReach; ++r) {
        lo[r] = x + edge.lo[r];
        hi[r] = x + edge.hi[r];
    }
#endif
}

// The rows of an edge from a down to b of `rows` rows that is not short, drawn from a when DrawnDown, else
// from b: row 0's run (rowLo, rowHi) widened by the edge and written, rows 1..rows - 1 written, and b's row's
// run started in (rowLo, rowHi). The line's x at row a.y + j, or half a row below it, is carried in fixed point
// as a.x + j step, or that plus half a step (step dx / rows rounded down; an edge of one row needs no division).
// A steep edge (|dx| <= rows) has one pixel a row, the nearest to the crossing: its floor with half a pixel
// added (a tie to the right) or its ceiling with half a pixel taken away (a tie to the left). A shallow one
// changes row where the line crosses half a row: the pixel before the crossing stays on the row above, one
// exactly on it goes the way of the edge's start. The bound g(j) there, the pixels of rows j and j + 1 either
// side of it, is the last pixel of row j going right and the last of row j + 1 going left. Always inlined: each of
// the chain walks (every row, rows within limits) keeps it in its loop.
template <bool DrawnDown>
inline __attribute__((always_inline)) void LongEdgeRows(GdiPoint a, GdiPoint b, int rows, std::int32_t* lo,
                                                        std::int32_t* hi, std::int32_t& rowLo, std::int32_t& rowHi)
{
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t start = std::int64_t{a.x} * kOne;
    const std::int64_t slope = rows == 1 ? dx * kOne : (dx * kOne + (dx < 0)) / rows - (dx < 0);   // floored
    const bool tieLeft = DrawnDown == (dx > 0);   // the start lies left of the rest of the edge
    if (std::abs(dx) <= rows) {   // a's row ends at a; b's row begins at b
        lo[0] = rowLo;
        hi[0] = rowHi;
        GdiFixedRowsTwice(lo + 1, hi + 1, rows - 1, start + slope + (tieLeft ? kHalf - kNudge : kHalf + kNudge), slope);
        rowLo = rowHi = b.x;
        return;
    }
    const std::int64_t bound = start + (slope >> 1) + (tieLeft ? kNudge : -kNudge);   // g(0)
    const std::int32_t end = Top(bound + (rows - 1) * slope);                        // g(rows - 1)
    if (dx > 0) {
        lo[0] = rowLo;
        hi[0] = std::max(rowHi, Top(bound));
        GdiFixedRows(lo + 1, rows - 1, bound + kOne, slope);
        GdiFixedRows(hi + 1, rows - 1, bound + slope, slope);
        rowLo = end + 1;
        rowHi = b.x;
    } else {
        lo[0] = std::min(rowLo, Top(bound) + 1);
        hi[0] = rowHi;
        GdiFixedRows(lo + 1, rows - 1, bound + slope + kOne, slope);
        GdiFixedRows(hi + 1, rows - 1, bound, slope);
        rowLo = b.x;
        rowHi = end;
    }
}

// The chain drawn downwards (Step 1, forwards round the ring) or upwards (Step -1, walked backwards). The
// walk keeps the run of the row it is on (rowLo, rowHi) and writes a row once it has left it: a level edge
// widens the run; an edge going down ends it, writes the rows it passes and starts its last row's run, a
// short one from the table. The writes reach up to three rows past an edge's last but one: rows written
// again after, or the two past the chain's last. Within: only the rows firstRow..lastRow are wanted, so an
// edge wholly above them is passed without its rows (an edge's rows depend on its own ends alone), and the
// walk stops at the first vertex below them (the rows above it are final: a chain never goes back up).
template <int Step, bool Within>
void ChainRuns(const GdiPoint* points, int count, int top, int firstRow, int lastRow, std::int32_t* lo,
               std::int32_t* hi)
{
    constexpr bool kDrawnDown = Step > 0;
    const ShortTable& shorts = kDrawnDown ? kShortRowsDown : kShortRowsUp;
    const GdiPoint* const first = points;
    const GdiPoint* const last = points + count - 1;
    const GdiPoint* at = points + top;
    GdiPoint a = *at;
    std::int32_t rowLo = a.x, rowHi = a.x;
    for (;;) {
        if (Within && a.y > lastRow)
            break;
        if constexpr (kDrawnDown)
            at = at == last ? first : at + 1;
        else
            at = at == first ? last : at - 1;
        const GdiPoint b = *at;
        const int rows = b.y - a.y;
        if (rows < 0)   // the ring turns back up: a is the bottom vertex, or the last of the level edges beside it
            break;
        if (rows == 0) {   // level: a lies in the run already
            rowLo = std::min(rowLo, b.x);
            rowHi = std::max(rowHi, b.x);
            a = b;
            continue;
        }
        if (Within && b.y < firstRow) {   // b's row's run is begun anew: a row not wanted either
            lo += rows;
            hi += rows;
            rowLo = rowHi = b.x;
            a = b;
            continue;
        }
        const std::int64_t dx = std::int64_t{b.x} - a.x;
        if (rows <= kShortReach && static_cast<std::uint64_t>(dx + kShortReach) < kShortWidth) {
            const ShortRows& edge = shorts[ShortIndex(dx, rows)];
            ShortRowsFrom(edge, a.x, lo, hi);
            lo[0] = std::min(rowLo, lo[0]);
            hi[0] = std::max(rowHi, hi[0]);
            rowLo = a.x + edge.lo[rows];
            rowHi = a.x + edge.hi[rows];
        } else {
            LongEdgeRows<kDrawnDown>(a, b, rows, lo, hi, rowLo, rowHi);
        }
        lo += rows;
        hi += rows;
        a = b;
    }
    lo[0] = rowLo;
    hi[0] = rowHi;
}

}  // namespace

void GdiChainOutlineRuns(const GdiPoint* points, int count, int top, int step, std::int32_t* lo, std::int32_t* hi)
{
    if (step > 0)
        ChainRuns<1, false>(points, count, top, 0, 0, lo, hi);
    else
        ChainRuns<-1, false>(points, count, top, 0, 0, lo, hi);
}

void GdiChainOutlineRunsWithin(const GdiPoint* points, int count, int top, int step, int firstRow, int lastRow,
                               std::int32_t* lo, std::int32_t* hi)
{
    if (step > 0)
        ChainRuns<1, true>(points, count, top, firstRow, lastRow, lo, hi);
    else
        ChainRuns<-1, true>(points, count, top, firstRow, lastRow, lo, hi);
}
