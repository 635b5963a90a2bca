// Compact point lists to device points, each point that repeats the one before dropped. A run of world
// points is mapped in one loop with the view's mapping chosen once (KgrDevice::WithPointMap); an arc is
// approximated by as many points as its size on the screen needs (its one point when its ends map to one
// and its radius to 0, start, middle and end for a radius of 4 pixels or less, start and end when it is out
// of view, else its walk). Polygons are then dropped when they lie wholly outside the window widened by 20
// pixels, or when they are a hole thinner than a pixel under a solid fill, and clipped to that widened
// window when they are very large on the screen (over 5,000 pixels or 3,000 points), so the raster engine
// never walks far beyond the window.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/kgeo_same_point.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "graphics/kgr_clip.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_unrepeated_points.h"

namespace {

constexpr int kClipMargin = 20;
constexpr std::int64_t kClipExtent = 5000;
constexpr int kClipPoints = 3000;

__attribute__((noinline)) void Grow(std::vector<KgeoPoint>& out)
{
    out.resize(std::max<std::size_t>(out.size() * 2, 64));
}

// The points an arc adds one at a time (its lone point, its start, middle and end, or its chord's ends) go
// through here; runs and walks go through AppendUnrepeated. In line, with the rare growth of the buffer out
// of line.
inline void AppendUnique(std::vector<KgeoPoint>& out, int& m, const KgeoPoint& p)
{
    if (m > 0 && KgeoSamePointBits(out[static_cast<std::size_t>(m - 1)], p))
        return;
    if (static_cast<std::size_t>(m) >= out.size())
        Grow(out);
    out[static_cast<std::size_t>(m++)] = p;
}

// The appends of many points at once make room for all of them first (KgrWriteUnrepeated writes every point).
KgeoPoint* MakeRoom(std::vector<KgeoPoint>& out, int m, int k)
{
    while (out.size() < static_cast<std::size_t>(m) + static_cast<std::size_t>(k))
        Grow(out);
    return out.data();
}

// The points pointAt(0), ..., pointAt(k - 1) onto the end of the list, each that repeats the one before
// dropped. Answers the new count.
template <class PointAt>
int AppendUnrepeated(std::vector<KgeoPoint>& out, int m, int k, PointAt pointAt)
{
    return KgrWriteUnrepeated(MakeRoom(out, m, k), m, k, pointAt);
}

// The x, y word pair at xy as a point, read as one 64-bit word.
KgeoPoint WordPair(const std::int32_t* xy)
{
    KgeoPoint p;
    std::memcpy(&p, xy, sizeof p);
    return p;
}

// The points of an arc's walk onto the end of the list, each that repeats the one before dropped. Answers
// the new count.
int AppendWalk(std::vector<KgeoPoint>& out, int m, const std::vector<KgeoPoint>& walk)
{
    return AppendUnrepeated(out, m, static_cast<int>(walk.size()), [&](std::ptrdiff_t j) { return walk[static_cast<std::size_t>(j)]; });
}

// Whether p lies inside the box, off its edges: then any box holding p overlaps it (KgeoBox::Overlaps).
bool StrictlyInside(const KgeoPoint& p, const KgeoBox& box)
{
    return box.x1 < p.x && p.x < box.x2 && box.y1 < p.y && p.y < box.y2;
}

// Whether the radius of the arc through start, centre and end scales to 0 under the ratio, told without
// fitting the arc. Every radius the arc's fit can give (the rounded mean of the centre's distances, or the
// start's distance to the centre moved onto the chord's bisector) is at most 2M + 1, M being the largest
// coordinate difference from the centre to start or end; 3M + 2 bounds it with room for rounding. A radius
// scales to |num * r / den| truncated, which grows with r, so a bound that scales to 0 settles it.
bool RadiusScalesToZero(const KgeoPoint& start, const KgeoPoint& centre, const KgeoPoint& end, const KgeoRatio& ratio)
{
    if (ratio.den == 0)
        return false;
    const std::int64_t m = std::max({std::llabs(std::int64_t{centre.x} - start.x), std::llabs(std::int64_t{centre.y} - start.y),
                                     std::llabs(std::int64_t{centre.x} - end.x), std::llabs(std::int64_t{centre.y} - end.y)});
    const std::int64_t bound = 3 * m + 2;
    return static_cast<__int128>(std::llabs(ratio.num)) * bound < std::llabs(ratio.den);
}

}  // namespace

int KgrDevice::CompactToDevicePoints(std::vector<KgeoPoint>& out, const std::int32_t* words, int count, int holeEntry)
{
    const int n = count < 0 ? -count : count;
    if (out.size() < out.capacity())
        out.resize(out.capacity());
    compactBoxKnown_ = false;
    int m = 0;
    for (int i = 0; i < n;) {
        const std::int32_t w = words[i];
        if ((w & KgrCompactRun) != 0) {
            const int k = std::min(w & 0xFFFFFF, (n - i - 1) / 2);
            const std::int32_t* const xy = words + i + 1;
            m = WithPointMap([&](const auto& map) {
                return AppendUnrepeated(out, m, k, [&](std::ptrdiff_t j) { return map(WordPair(xy + 2 * j)); });
            });
            i += 1 + 2 * k;
        } else if ((w & KgrCompactArc) != 0 && i + 6 < n) {
            const KgeoPoint start{words[i + 1], words[i + 2]}, centre{words[i + 3], words[i + 4]},
                end{words[i + 5], words[i + 6]};
            // An arc whose ends map to one device point and whose radius maps to 0 walks that point alone.
            const KgeoPoint ds = MapPoint(start), mappedEnd = MapPoint(end);
            if (KgeoSamePointBits(ds, mappedEnd) && RadiusScalesToZero(start, centre, end, ViewTransform().Ratio())) {
                AppendUnique(out, m, ds);
                i += 7;
                continue;
            }
            const bool ccw = (w & KgrCompactArcCcw) != 0;
            const KgeoArc arc(start, centre, end, static_cast<std::uint16_t>(ccw ? 0 : KgeoArc::Clockwise));
            const KgeoPoint de = KgeoSamePointBits(arc.end, end) ? mappedEnd : MapPoint(arc.end);   // the fit keeps the start, not always the end
            // A small arc between two device points is its start, its middle and its end, in that order.
            if (arc.radius <= 2 * std::int64_t{worldLengths_[0]} && !KgeoSamePointBits(ds, de)) {
                AppendUnique(out, m, ds);
                AppendUnique(out, m, MapPoint(arc.MidPoint()));
                AppendUnique(out, m, de);
                i += 7;
                continue;
            }
            // Only an arc that is walked needs its record (centre and directions), and its box only when whether
            // it shows is in doubt: the box of an arc that is not a whole circle holds its start, so a start
            // inside the visible box settles it. An arc out of view is its chord.
            const bool shownWithoutBox = TransformDepth() > 1 || (!arc.IsFullCircle() && StrictlyInside(arc.start, visibleBox_));
            const KgrArc record(arc, shownWithoutBox ? 1 : 0, coordinateShift_);
            if (!shownWithoutBox && !KgeoBox(record.boxX1, record.boxY1, record.boxX2, record.boxY2).Overlaps(visibleBox_)) {
                AppendUnique(out, m, ds);
                AppendUnique(out, m, de);
                i += 7;
                continue;
            }
            KgrArc mapped;
            mapped.TransformShape(ViewTransform(), record);
            const KgeoPoint c = MapPoint(KgeoPoint{record.cx, record.cy});
            mapped.cx = c.x;
            mapped.cy = c.y;
            std::vector<KgeoPoint>& walk = compactScratch_;
            ArcRecordToPointsUnique(mapped, walk);
            // The walk runs counter-clockwise on the screen from the record's start, which is the arc's start
            // for a counter-clockwise arc, its end for a clockwise one, and the other way in a mirroring view
            // (the record's ends swap there). The list continues from the arc's start. Told from the walk's
            // ends instead, an arc of nearly a whole turn, whose ends lie within a pixel or two, would often
            // run the wrong way round: a wide arc's outline would then wind its two sides alike, and the
            // nonzero fill would fill the ring's hole.
            const bool mirroring = (ViewTransform().xsign < 0) != (ViewTransform().ysign < 0);
            if (ccw == mirroring)
                std::reverse(walk.begin(), walk.end());
            walk.front() = ds;
            walk.back() = de;
            m = AppendWalk(out, m, walk);
            i += 7;
        } else {
            ++i;
        }
    }
    if (m < 3 || compactPolyline_ != 0)
        return m;
    // The box in a loop of its own over the gathered points: fewer instructions than growing it with each append.
    KgeoBoxRep box{out[0].x, out[0].y, out[0].x, out[0].y};
    for (int i = 1; i < m; ++i) {
        const KgeoPoint& p = out[static_cast<std::size_t>(i)];
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    }
    // The window widened by the margin, and whether the points' box meets its inside (both boxes are in
    // order: plain comparisons, no box objects for the figures that are drawn whole).
    const KgeoBox& window = WindowBox();
    const std::int32_t cx1 = std::min(window.x1, window.x2) - kClipMargin, cy1 = std::min(window.y1, window.y2) - kClipMargin,
                       cx2 = std::max(window.x1, window.x2) + kClipMargin, cy2 = std::max(window.y1, window.y2) + kClipMargin;
    if (!(box.x1 < cx2 && cx1 < box.x2 && box.y1 < cy2 && cy1 < box.y2))
        return 0;
    const std::int64_t width = std::int64_t{box.x2} - box.x1, height = std::int64_t{box.y2} - box.y1;
    if (holeEntry != 0 && fillPattern_ == 1 && (width <= 1 || height <= 1))
        return 0;
    if (width > kClipExtent || height > kClipExtent || m >= kClipPoints)
        return KgrClipPolygonToBox(out, m, KgeoBox(cx1, cy1, cx2, cy2));
    compactBox_ = box;
    compactBoxKnown_ = true;
    return m;
}
