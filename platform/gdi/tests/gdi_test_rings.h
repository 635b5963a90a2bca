// Test support: random rings for the polygon scanner's tests.
#pragma once

#include <random>
#include <vector>

#include "platform/gdi/gdi_types.h"

// A thin outline along a wandering path of n short steps from `start`, as a curved track's: the path out,
// each step turning one time in `turnOneIn`, then back along it shifted by at most 2 pixels in x and y.
// Long stretches of rows are crossed by two chains that move from edge to edge.
inline void AppendWanderingTrack(std::vector<GdiPoint>& ring, std::mt19937& random, GdiPoint start, int n, int turnOneIn)
{
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    GdiPoint at = start;
    int dx = in(-3, 3), dy = in(-3, 3);
    const std::size_t first = ring.size();
    for (int i = 0; i < n; ++i) {
        if (in(0, turnOneIn - 1) == 0) {
            dx = in(-3, 3);
            dy = in(-3, 3);
        }
        at = {at.x + dx, at.y + dy};
        ring.push_back(at);
    }
    const int wx = in(-2, 2), wy = in(-2, 2);
    for (int i = n - 1; i >= 0; --i) {
        const GdiPoint out = ring[first + static_cast<std::size_t>(i)];
        ring.push_back({out.x + wx, out.y + wy});
    }
}
