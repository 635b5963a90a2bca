// GdiShortSegments: the steps of every short segment, worked out once at compile time, and their offsets
// on rows of one stride, worked out when the stride changes (a scratch surface's DC does so at its first
// outline: a pass of multiply-adds).
#include "platform/gdi/gdi_short_segments.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kSide = GdiShortSegments::kSide;
constexpr int kReach = GdiShortSegments::kReach;

// One pixel of a short segment relative to its first.
struct Step {
    std::int8_t x, y;
};

using StepTable = std::array<std::array<Step, kReach>, kSide * kSide>;

constexpr int Abs(int v)
{
    return v < 0 ? -v : v;
}

// The pixels of every segment of spans (dx, dy), at GdiShortSegments::IndexOf: step i of the major axis at
// minor offset floor((2 i minorSpan + steps - 1) / (2 steps)); past its last step, the first pixel again.
constexpr StepTable MakeSteps()
{
    StepTable table{};
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const bool xMajor = Abs(dx) >= Abs(dy);
            const int steps = xMajor ? Abs(dx) : Abs(dy), minorSpan = xMajor ? Abs(dy) : Abs(dx);
            for (int i = 0; i < kReach; ++i) {
                const int step = i < steps ? i : 0;
                const int across = steps == 0 ? 0 : (2 * step * minorSpan + steps - 1) / (2 * steps);
                const int along = (xMajor ? dx : dy) < 0 ? -step : step;
                const int side = (xMajor ? dy : dx) < 0 ? -across : across;
                table[static_cast<std::size_t>(GdiShortSegments::IndexOf(dx, dy))][static_cast<std::size_t>(i)] = {
                    static_cast<std::int8_t>(xMajor ? along : side), static_cast<std::int8_t>(xMajor ? side : along)};
            }
        }
    }
    return table;
}

constexpr StepTable kSteps = MakeSteps();

}  // namespace

void GdiShortSegments::Build(std::ptrdiff_t stride)
{
    stride_ = stride;
    for (std::size_t k = 0; k < kSteps.size(); ++k) {
        for (std::size_t i = 0; i < kSteps[k].size(); ++i)
            table_[k].at[i] = kSteps[k][i].y * stride + kSteps[k][i].x;
    }
}
