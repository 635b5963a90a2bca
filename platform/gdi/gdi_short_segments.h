// The pixels of short cosmetic segments, as offsets from their first pixel on one surface's rows. The
// outlines of round ends, joins and arcs are mostly steps of one to three pixels: walking each as a line
// (signs, major axis, remainder) costs many times its few stores. A segment whose both spans are within
// kReach takes its pixels from this table instead: three offsets (the first pixel repeated where it has
// fewer), so that it is three stores whatever its shape, the repeated ones writing the same pixel again.
// The pixels are those of GdiDC's cosmetic pen: step i of the major axis at minor offset
// floor((2 i minorSpan + steps - 1) / (2 steps)), the last pixel left out.
#pragma once

#include <cstddef>
#include <cstdint>

class GdiShortSegments {
public:
    static constexpr int kReach = 3;   // the longest span of a short segment; three pixels at most
    static constexpr int kSide = 2 * kReach + 1;

    struct Offsets {
        std::ptrdiff_t at[kReach];   // from the first pixel, in pixels; at[0] is always 0
    };

    // Whether a segment of these spans is in the table (the empty one is, with the first pixel alone: the
    // caller draws nothing for it).
    static constexpr bool Holds(std::int64_t dx, std::int64_t dy)
    {
        return static_cast<std::uint64_t>(dx + kReach) < kSide && static_cast<std::uint64_t>(dy + kReach) < kSide;
    }

    // The table for rows `stride` pixels apart, worked out again only when the stride changes.
    const Offsets* For(std::ptrdiff_t stride)
    {
        if (stride != stride_)
            Build(stride);
        return table_;
    }

    // The entry of the segment of spans (dx, dy), both within kReach (Holds): row by row of dy, then dx.
    static constexpr int IndexOf(std::int64_t dx, std::int64_t dy)
    {
        return static_cast<int>((dy + kReach) * kSide + dx + kReach);
    }

private:
    void Build(std::ptrdiff_t stride);

    std::ptrdiff_t stride_ = -1;   // the stride table_ holds, -1 before the first
    Offsets table_[kSide * kSide];   // by IndexOf; left unset until the first Build
};
