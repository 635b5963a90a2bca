// Segment-box crossings.
#include "graphics/kgr_clip.h"

#include <utility>

#include "foundation/kgeo_round.h"
#include "graphics/kgr_point_helpers.h"

namespace {

// The crossing of segment a-b with segment c-d (both ends included), rounded; false when they do not meet
// in one point (parallel segments give none).
bool SegmentCross(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c, const KgeoPoint& d, KgeoPoint* out)
{
    const __int128 rx = std::int64_t{b.x} - a.x, ry = std::int64_t{b.y} - a.y;
    const __int128 sx = std::int64_t{d.x} - c.x, sy = std::int64_t{d.y} - c.y;
    const __int128 den = rx * sy - ry * sx;
    if (den == 0)
        return false;
    const __int128 qx = std::int64_t{c.x} - a.x, qy = std::int64_t{c.y} - a.y;
    __int128 t = qx * sy - qy * sx;   // parameter on a-b times den
    __int128 u = qx * ry - qy * rx;   // parameter on c-d times den
    __int128 dd = den;
    if (dd < 0) {
        dd = -dd;
        t = -t;
        u = -u;
    }
    if (t < 0 || t > dd || u < 0 || u > dd)
        return false;
    const double f = static_cast<double>(t) / static_cast<double>(dd);
    out->x = KgeoRound(a.x + f * static_cast<double>(rx));
    out->y = KgeoRound(a.y + f * static_cast<double>(ry));
    return true;
}

}  // namespace

int KgrClipLineToBox(const KgeoPoint& a, const KgeoPoint& b, const KgeoBoxRep& box, KgeoPoint out[2])
{
    const KgeoPoint edges[4][2] = {{{box.x1, box.y2}, {box.x2, box.y2}},
                                   {{box.x1, box.y1}, {box.x2, box.y1}},
                                   {{box.x1, box.y1}, {box.x1, box.y2}},
                                   {{box.x2, box.y1}, {box.x2, box.y2}}};
    int count = 0;
    for (const auto& edge : edges) {
        KgeoPoint p;
        if (!SegmentCross(a, b, edge[0], edge[1], &p))
            continue;
        if ((count >= 1 && p == out[0]) || (count == 2 && p == out[1]))
            continue;   // a corner met on two edges
        if (count == 2)
            break;
        out[count++] = p;
    }
    if (count == 2) {
        const double d0 = static_cast<std::int64_t>(KgrDistance(a, out[0]));
        const double d1 = static_cast<std::int64_t>(KgrDistance(a, out[1]));
        const bool tieToSecond = d1 == d0 && static_cast<std::int64_t>(KgrDistance(a, out[1])) <
                                                 static_cast<std::int64_t>(KgrDistance(b, out[1]));
        if (d1 < d0 || tieToSecond)
            std::swap(out[0], out[1]);
    }
    return count;
}
