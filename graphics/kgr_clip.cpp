// Segment-box crossings.
#include "graphics/kgr_clip.h"

#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_line.h"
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

// ---- Polygon clipping ----
//
// Each edge P -> Q is classified by the outcodes of its ends (1 above, 2 below, 4 left, 8 right; the
// corners 5, 6, 9, 10; "above" is the larger y). Outside the box the result follows the border: through
// the corners of the regions that the edge passes, so that the clipped polygon winds as the original.

namespace {

enum : int { kAbove = 1, kBelow = 2, kLeft = 4, kRight = 8 };

struct Corners {
    KgeoPoint tl, bl, tr, br;

    explicit Corners(const KgeoBox& b) : tl{b.x1, b.y2}, bl{b.x1, b.y1}, tr{b.x2, b.y2}, br{b.x2, b.y1} {}

    // The corner of a corner region, null for a side region.
    const KgeoPoint* Of(int code) const
    {
        switch (code) {
        case kAbove | kLeft: return &tl;
        case kBelow | kLeft: return &bl;
        case kAbove | kRight: return &tr;
        case kBelow | kRight: return &br;
        default: return nullptr;
        }
    }
};

bool IsCorner(int code)
{
    return code == 5 || code == 6 || code == 9 || code == 10;
}

class ClipOutput {
public:
    explicit ClipOutput(std::vector<KgeoPoint>& out) : out_(out) { out_.clear(); }
    void Add(const KgeoPoint& p)
    {
        if (out_.empty() || !(out_.back() == p))
            out_.push_back(p);
    }

private:
    std::vector<KgeoPoint>& out_;
};

// The corners on the way from a side region p towards the region q (both outside, no crossing).
void CornersLeaving(int p, int q, const Corners& c, ClipOutput& out)
{
    auto pair = [&](const KgeoPoint& first, const KgeoPoint& second, bool both) {
        out.Add(first);
        if (both)
            out.Add(second);
    };
    switch (p) {
    case kAbove:
        if (q & kLeft)
            pair(c.tl, c.bl, (q & kBelow) != 0);
        else if (q & kRight)
            pair(c.tr, c.br, (q & kBelow) != 0);
        break;
    case kBelow:
        if (q & kLeft)
            pair(c.bl, c.tl, (q & kAbove) != 0);
        else if (q & kRight)
            pair(c.br, c.tr, (q & kAbove) != 0);
        break;
    case kLeft:
        if (q & kAbove)
            pair(c.tl, c.tr, (q & kRight) != 0);
        else if (q & kBelow)
            pair(c.bl, c.br, (q & kRight) != 0);
        break;
    case kRight:
        if (q & kAbove)
            pair(c.tr, c.tl, (q & kLeft) != 0);
        else if (q & kBelow)
            pair(c.br, c.bl, (q & kLeft) != 0);
        break;
    default: break;
    }
}

// The corners arriving at a side region q from the region p.
void CornersArriving(int p, int q, const Corners& c, ClipOutput& out)
{
    auto pair = [&](const KgeoPoint& first, bool both, const KgeoPoint& second) {
        if (both)
            out.Add(first);
        out.Add(second);
    };
    switch (q) {
    case kAbove:
        if (p & kLeft)
            pair(c.bl, (p & kBelow) != 0, c.tl);
        else if (p & kRight)
            pair(c.br, (p & kBelow) != 0, c.tr);
        break;
    case kBelow:
        if (p & kLeft)
            pair(c.tl, (p & kAbove) != 0, c.bl);
        else if (p & kRight)
            pair(c.tr, (p & kAbove) != 0, c.br);
        break;
    case kLeft:
        if (p & kAbove)
            pair(c.tr, (p & kRight) != 0, c.tl);
        else if (p & kBelow)
            pair(c.br, (p & kRight) != 0, c.bl);
        break;
    case kRight:
        if (p & kAbove)
            pair(c.tl, (p & kLeft) != 0, c.tr);
        else if (p & kBelow)
            pair(c.bl, (p & kLeft) != 0, c.br);
        break;
    default: break;
    }
}

void ClipEdge(const KgeoPoint& p, const KgeoPoint& q, const KgeoBox& box, const Corners& c, ClipOutput& out)
{
    const int cp = box.OutCode(p), cq = box.OutCode(q);
    const KgeoBoxRep rep{box.x1, box.y1, box.x2, box.y2};
    KgeoPoint cross[2];
    if (cp == 0 && cq == 0) {
        out.Add(p);
        out.Add(q);
    } else if (cp == 0) {
        out.Add(p);
        for (int i = 0, n = KgrClipLineToBox(p, q, rep, cross); i < n; ++i)
            out.Add(cross[i]);
    } else if (cq == 0) {
        if (const KgeoPoint* corner = c.Of(cp))
            out.Add(*corner);
        for (int i = 0, n = KgrClipLineToBox(p, q, rep, cross); i < n; ++i)
            out.Add(cross[i]);
        out.Add(q);
    } else if (cp == cq && !IsCorner(cp)) {
        // Both beyond the same side: the border adds nothing.
    } else if (const int n = KgrClipLineToBox(p, q, rep, cross); n > 0) {
        for (int i = 0; i < n; ++i)
            out.Add(cross[i]);
    } else if ((cp | cq) == 15 && IsCorner(cp) && IsCorner(cq)) {
        // Opposite corners: the middle corner lies on the side of the edge away from the box.
        const KgeoPoint centre{static_cast<std::int32_t>((std::int64_t{box.x1} + box.x2) >> 1),
                               static_cast<std::int32_t>((std::int64_t{box.y1} + box.y2) >> 1)};
        const bool leftOfEdge = KgeoLine(p, q).Side(centre) == 0;
        out.Add(*c.Of(cp));
        switch (cp) {
        case 5: out.Add(leftOfEdge ? c.bl : c.tr); break;
        case 6: out.Add(leftOfEdge ? c.br : c.tl); break;
        case 9: out.Add(leftOfEdge ? c.tl : c.br); break;
        default: out.Add(leftOfEdge ? c.tr : c.bl); break;
        }
        out.Add(*c.Of(cq));
    } else {
        if (const KgeoPoint* corner = c.Of(cp))
            out.Add(*corner);
        else
            CornersLeaving(cp, cq, c, out);
        if (const KgeoPoint* corner = c.Of(cq))
            out.Add(*corner);
        else
            CornersArriving(cp, cq, c, out);
    }
}

}  // namespace

int KgrClipPolygonToBox(std::vector<KgeoPoint>& points, int count, const KgeoBox& box)
{
    if (count < 1)
        return 0;
    points.resize(static_cast<std::size_t>(count));
    if (!(points.back() == points.front()))
        points.push_back(points.front());
    std::vector<KgeoPoint> clipped;
    clipped.reserve(points.size() + 8);
    ClipOutput out(clipped);
    const Corners corners(box);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        ClipEdge(points[i], points[i + 1], box, corners, out);
    points.swap(clipped);
    return static_cast<int>(points.size());
}
