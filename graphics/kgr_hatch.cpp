// Hatch scan and outline simplification.
#include "graphics/kgr_hatch.h"

#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "graphics/kgr_point_helpers.h"

// Cuts closed rings into hatch segments, one scan line at a time, and thins outlines in place. For
// each line the edges of all rings go through KgrScanCrossing, which carries a run state from edge
// to edge, so the edges must be visited in ring order. The crossings are then sorted by x, paired
// and turned back by the angle of cosine c and sine s. KgrSimplifyOutline works apart from this on
// a caller's array.
void KgrHatchRings(const std::vector<std::vector<KgeoPoint>>& rings, double c, double s, int pitch, int scanLow,
                   int scanHigh, std::vector<KgrHatchSegment>& out)
{
    pitch = std::max(pitch, 1);
    std::int64_t ymin = INT64_MAX, ymax = INT64_MIN;
    for (const auto& ring : rings) {
        for (const KgeoPoint& p : ring) {
            ymin = std::min<std::int64_t>(ymin, p.y);
            ymax = std::max<std::int64_t>(ymax, p.y);
        }
    }
    // Without a single point ymin keeps its start value above ymax.
    if (ymin > ymax)
        return;
    ymax = std::min<std::int64_t>(ymax, scanHigh);
    // Skips whole pitches, so the lines keep their phase from the lowest point: ymin -7, scanLow 0
    // and pitch 5 give 11 / 5 * 5 = 10 and a first line at 3.
    if (ymin < scanLow)
        ymin += (scanLow - ymin + pitch - 1) / pitch * pitch;
    std::vector<KgeoPoint> crossings;
    for (std::int64_t y = ymin; y <= ymax; y += pitch) {
        crossings.clear();
        const int iy = static_cast<int>(y);
        for (const auto& ring : rings) {
            const int count = static_cast<int>(ring.size()) - 1;   // edges; the last point closes the ring
            if (count < 2)
                continue;
            int state = 0;
            KgeoPoint cross;
            // The last edge primes the run state; its crossing is counted in the pass below.
            KgrScanCrossing(ring[static_cast<std::size_t>(count - 2)], ring[static_cast<std::size_t>(count - 1)],
                            ring[static_cast<std::size_t>(count)], iy, &cross, &state);
            for (int j = 0; j < count; ++j) {
                const KgeoPoint& prev = ring[static_cast<std::size_t>(j == 0 ? count - 1 : j - 1)];
                if (KgrScanCrossing(prev, ring[static_cast<std::size_t>(j)], ring[static_cast<std::size_t>(j + 1)], iy,
                                    &cross, &state))
                    crossings.push_back(cross);
            }
        }
        if (crossings.size() < 2)
            continue;
        // Pairing needs x order across all rings: outer crossings at 0 and 30 with a hole's at 10
        // and 20 give 0-10 and 20-30.
        KgrSortByX(crossings.data(), 0, static_cast<int>(crossings.size()) - 1);
        auto back = [&](const KgeoPoint& p) {
            const double x = p.x, yy = p.y;
            return KgeoPoint{std::clamp(KgeoRound(x * c - yy * s), -20000, 20000),
                             std::clamp(KgeoRound(yy * c + x * s), -20000, 20000)};
        };
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
            out.push_back({back(crossings[k]), back(crossings[k + 1])});
    }
}

int KgrSimplifyOutline(KgeoPoint* points, int count)
{
    for (;;) {
        const int before = count;
        if (count >= 3) {   // pass 1: middle points of straight axis-parallel runs
            int kept = 1;
            for (int i = 1; i + 1 < count; ++i) {
                const KgeoPoint& p = points[kept - 1];
                const KgeoPoint& q = points[i];
                const KgeoPoint& r = points[i + 1];
                if ((p.x == q.x && q.x == r.x) || (p.y == q.y && q.y == r.y))
                    continue;
                // Writing in place is possible because kept never passes i, so no point still to
                // be read is overwritten.
                points[kept++] = q;
            }
            points[kept++] = points[count - 1];
            count = kept;
        }
        if (count >= 1) {   // pass 2: points within one unit of the last kept one
            int kept = 1;
            for (int i = 1; i < count; ++i) {
                // The distance is truncated first: a diagonal neighbour at 1.41 counts as 1 and is
                // dropped, a point at 2 stays.
                if (static_cast<std::int64_t>(KgrDistance(points[kept - 1], points[i])) <= 1)
                    continue;
                points[kept++] = points[i];
            }
            count = kept;
        }
        // Dropping a point can line up others, hence the repeat; it ends because a pass only ever
        // shortens the list.
        if (count == before)
            return count;
    }
}
