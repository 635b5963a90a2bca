// GdiShortSegments: the offsets of every short segment, worked out once per row stride.
#include "platform/gdi/gdi_short_segments.h"

#include <algorithm>
#include <cstdlib>

void GdiShortSegments::Build(std::ptrdiff_t stride)
{
    stride_ = stride;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            Offsets& offsets = table_[IndexOf(dx, dy)];
            const int adx = std::abs(dx), ady = std::abs(dy);
            const bool xMajor = adx >= ady;
            const int steps = std::max(adx, ady), minorSpan = std::min(adx, ady);
            for (int i = 0; i < kReach; ++i) {
                const int step = i < steps ? i : 0;   // past the last step: the first pixel again
                const int across = steps == 0 ? 0 : (2 * step * minorSpan + steps - 1) / (2 * steps);
                const int along = (xMajor ? dx : dy) < 0 ? -step : step;
                const int side = (xMajor ? dy : dx) < 0 ? -across : across;
                const std::ptrdiff_t x = xMajor ? along : side, y = xMajor ? side : along;
                offsets.at[i] = y * stride + x;
            }
        }
    }
}
