// Compact point lists to device points. Runs of world points are mapped one by one; an arc is approximated
// by as many points as its size on the screen needs (start, middle and end for one of 4 pixels or less,
// start and end when it is out of view); what the arc gives is kept by the device (kgr_compact_arcs.h), so
// that a redraw at the same scale neither fits nor walks it again. Polygons are then dropped when they lie wholly outside the window
// widened by 20 pixels, or when they are a hole thinner than a pixel under a solid fill, and clipped to
// that widened window when they are very large on the screen (over 5,000 pixels or 3,000 points), so the
// raster engine never walks far beyond the window.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "graphics/kgr_arc_points.h"
#include "graphics/kgr_clip.h"
#include "graphics/kgr_compact_arcs.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_dsm_data.h"

namespace {

constexpr int kClipMargin = 20;
constexpr std::int64_t kClipExtent = 5000;
constexpr int kClipPoints = 3000;

[[gnu::noinline]] void Grow(std::vector<KgeoPoint>& out)
{
    out.resize(std::max<std::size_t>(out.size() * 2, 64));
}

// In line: every point of every list passes here; the rare growth is kept out of the way.
inline void AppendUnique(std::vector<KgeoPoint>& out, int& m, const KgeoPoint& p)
{
    if (m > 0 && out[static_cast<std::size_t>(m - 1)] == p)
        return;
    if (static_cast<std::size_t>(m) >= out.size()) [[unlikely]]
        Grow(out);
    out[static_cast<std::size_t>(m++)] = p;
}

std::int64_t SquaredGap(const KgeoPoint& a, const KgeoPoint& b)
{
    const std::int64_t dx = std::int64_t{a.x} - b.x, dy = std::int64_t{a.y} - b.y;
    return dx * dx + dy * dy;
}

using ArcKey = KgrCompactArcs::Key;

KgrCompactArcs::Scale ScaleOf(const KgrDevice& device)
{
    const KgeoAffine& t = device.ViewTransform();
    return {t.xsign, t.ysign, t.angle, t.ratio.num, t.ratio.den, device.CirclePrecision(), device.RadiusInWorld(),
            device.TransformDepth() != 0};
}

KgeoArc FigureOf(const ArcKey& key)
{
    return KgeoArc(KgeoPoint{key[1], key[2]}, KgeoPoint{key[3], key[4]}, KgeoPoint{key[5], key[6]},
                   static_cast<std::uint16_t>(key[0] != 0 ? 0 : KgeoArc::Clockwise));
}

// What an arc of a list is in world units, whatever the view: from its figure and the figure's record.
KgrCompactArcs::Arc FactsOf(const ArcKey& key, const KgeoArc& figure, const KgrArc& record)
{
    KgrCompactArcs::Arc arc;
    arc.key = key;
    arc.end = figure.end;
    arc.middle = figure.MidPoint();
    arc.centre = {record.cx, record.cy};
    arc.radius = figure.radius;
    arc.box.SetCoords(record.boxX1, record.boxY1, record.boxX2, record.boxY2);
    return arc;
}

// The walk of the record on the device about the origin, repeats dropped and nothing clamped: the offsets of
// the walk's points from its device centre.
void WalkOffsets(const KgrDevice& device, const KgrArc& record, std::vector<KgeoPoint>& offsets)
{
    KgrArc mapped;
    mapped.Transform(device.ViewTransform(), record);
    mapped.cx = 0;
    mapped.cy = 0;
    device.ArcRecordToPointsUnique(mapped, offsets, true);
}

// The walk's device points about the centre c, as a walk there gives them: each offset added to c and
// clamped to the device limit, repeats dropped again (clamping can make new ones). `offsets` may be `walk`'s
// own points: no point is written before it is read.
void PlaceWalk(std::span<const KgeoPoint> offsets, const KgeoPoint& c, std::vector<KgeoPoint>& walk)
{
    constexpr std::int64_t limit = KgrDeviceLimit();
    const std::size_t count = offsets.size();
    walk.resize(count);
    std::size_t k = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const KgeoPoint p{static_cast<std::int32_t>(std::clamp(std::int64_t{c.x} + offsets[j].x, -limit, limit)),
                          static_cast<std::int32_t>(std::clamp(std::int64_t{c.y} + offsets[j].y, -limit, limit))};
        if (k == 0 || !(p == walk[k - 1]))
            walk[k++] = p;
    }
    walk.resize(k);
}

// An arc whose world facts are kept, with its walk at the current scale when that is kept too.
class KeptArc {
public:
    // `record`: the arc's record when it was made just now (the arc met for the first time), else null.
    KeptArc(KgrCompactArcs& kept, KgrCompactArcs::Arc& arc, std::int32_t shift, const KgrArc* record)
        : kept_(kept), arc_(arc), shift_(shift), record_(record)
    {
    }
    KgeoPoint Start() const { return {arc_.key[1], arc_.key[2]}; }
    KgeoPoint End() const { return arc_.end; }
    KgeoPoint Middle() const { return arc_.middle; }
    KgeoPoint Centre() const { return arc_.centre; }
    std::int32_t Radius() const { return arc_.radius; }
    const KgeoBoxRep& Box() const { return arc_.box; }
    std::span<const KgeoPoint> Offsets(const KgrDevice& device, std::vector<KgeoPoint>& scratch)
    {
        if (const std::span<const KgeoPoint> walk = kept_.Walk(arc_); !walk.empty())
            return walk;
        if (record_ != nullptr)
            WalkOffsets(device, *record_, scratch);
        else
            WalkOffsets(device, KgrArc(FigureOf(arc_.key), 0, shift_), scratch);
        kept_.KeepWalk(arc_, scratch);
        return scratch;
    }

private:
    KgrCompactArcs& kept_;
    KgrCompactArcs::Arc& arc_;
    std::int32_t shift_;
    const KgrArc* record_;
};

// An arc computed from its words as far as it is asked (no room to keep it).
class ComputedArc {
public:
    ComputedArc(const ArcKey& key, std::int32_t shift) : figure_(FigureOf(key)), shift_(shift) {}
    KgeoPoint Start() const { return figure_.start; }
    KgeoPoint End() const { return figure_.end; }
    KgeoPoint Middle() const { return figure_.MidPoint(); }
    KgeoPoint Centre() { return {Record().cx, Record().cy}; }
    std::int32_t Radius() const { return figure_.radius; }
    KgeoBoxRep Box()
    {
        KgeoBoxRep box;
        return box.SetCoords(Record().boxX1, Record().boxY1, Record().boxX2, Record().boxY2);
    }
    std::span<const KgeoPoint> Offsets(const KgrDevice& device, std::vector<KgeoPoint>& scratch)
    {
        WalkOffsets(device, Record(), scratch);
        return scratch;
    }

private:
    const KgrArc& Record()
    {
        if (!record_)
            record_.emplace(figure_, 0, shift_);
        return *record_;
    }

    KgeoArc figure_;
    std::int32_t shift_;
    std::optional<KgrArc> record_;
};

// The points of an arc on the screen, counter-clockwise, and its mapped ends: start, middle and end for an arc
// of 4 pixels or less across; its walk when it is larger (or its ends fall together) and its box meets the
// view; otherwise start and end.
template <typename Arc>
void ArcOnScreen(const KgrDevice& device, Arc& arc, std::vector<KgeoPoint>& walk, KgeoPoint& ds, KgeoPoint& de)
{
    ds = device.MapPoint(arc.Start());
    de = device.MapPoint(arc.End());
    if (arc.Radius() > 2 * std::int64_t{device.WorldLength(0)} || ds == de) {
        const KgeoBoxRep box = arc.Box();
        const KgeoBox& view = device.GetVisibleBox();
        const bool visible = device.TransformDepth() > 1 ||
                             (box.x1 < view.x2 && view.x1 < box.x2 && box.y1 < view.y2 && view.y1 < box.y2);
        if (visible) {
            const KgeoPoint c = device.MapPoint(arc.Centre());
            PlaceWalk(arc.Offsets(device, walk), c, walk);
        } else {
            walk = {ds, de};
        }
    } else {
        walk = {ds, device.MapPoint(arc.Middle()), de};
    }
}

}  // namespace

int KgrDevice::CompactToDevicePoints(std::vector<KgeoPoint>& out, const std::int32_t* words, int count, int holeEntry)
{
    const int n = count < 0 ? -count : count;
    if (out.size() < out.capacity())
        out.resize(out.capacity());
    int m = 0;
    bool scaleTold = false;   // the kept arcs learn the view's scale at the list's first arc
    for (int i = 0; i < n;) {
        const std::int32_t w = words[i];
        if ((w & KgrCompactRun) != 0) {
            const int k = std::min(w & 0xFFFFFF, (n - i - 1) / 2);
            for (int j = 0; j < k; ++j)
                AppendUnique(out, m, MapPoint(KgeoPoint{words[i + 1 + 2 * j], words[i + 2 + 2 * j]}));
            i += 1 + 2 * k;
        } else if ((w & KgrCompactArc) != 0 && i + 6 < n) {
            const bool ccw = (w & KgrCompactArcCcw) != 0;
            const KgrCompactArcs::Key key{ccw ? 1 : 0, words[i + 1], words[i + 2], words[i + 3], words[i + 4],
                                          words[i + 5], words[i + 6]};
            if (!scaleTold) {
                compactArcs_.UseScale(ScaleOf(*this));
                scaleTold = true;
            }
            std::vector<KgeoPoint>& walk = compactScratch_;
            KgeoPoint ds, de;
            KgrCompactArcs::Arc* kept = compactArcs_.Find(key);
            std::optional<KgrArc> record;   // of an arc kept just now: its first walk needs it too
            if (kept == nullptr && compactArcs_.HasRoom()) {
                const KgeoArc figure = FigureOf(key);
                record.emplace(figure, 0, coordinateShift_);
                kept = compactArcs_.Keep(FactsOf(key, figure, *record));
            }
            if (kept != nullptr) {
                KeptArc arc(compactArcs_, *kept, coordinateShift_, record ? &*record : nullptr);
                ArcOnScreen(*this, arc, walk, ds, de);
            } else {
                ComputedArc arc(key, coordinateShift_);
                ArcOnScreen(*this, arc, walk, ds, de);
            }
            // The walk runs counter-clockwise on the screen; the list continues from the arc's start.
            bool backwards;
            if (walk.front() == walk.back())
                backwards = ccw != ((IsFlippedX() != 0) != (IsFlippedY() != 0));
            else
                backwards = SquaredGap(walk.back(), ds) < SquaredGap(walk.front(), ds);
            if (backwards)
                std::reverse(walk.begin(), walk.end());
            walk.front() = ds;
            walk.back() = de;
            for (const KgeoPoint& p : walk)
                AppendUnique(out, m, p);
            i += 7;
        } else {
            ++i;
        }
    }
    if (m < 3 || compactPolyline_ != 0)
        return m;
    std::int32_t x1 = out[0].x, y1 = out[0].y, x2 = x1, y2 = y1;   // plain integers: a box per point costs more
    for (int i = 1; i < m; ++i) {
        const KgeoPoint& p = out[static_cast<std::size_t>(i)];
        x1 = std::min(x1, p.x);
        y1 = std::min(y1, p.y);
        x2 = std::max(x2, p.x);
        y2 = std::max(y2, p.y);
    }
    const KgeoBox bounds(x1, y1, x2, y2);
    const KgeoBox& window = WindowBox();
    const KgeoBox clip(std::min(window.x1, window.x2) - kClipMargin, std::min(window.y1, window.y2) - kClipMargin,
                       std::max(window.x1, window.x2) + kClipMargin, std::max(window.y1, window.y2) + kClipMargin);
    if (!bounds.Overlaps(clip))
        return 0;
    const std::int64_t width = std::int64_t{bounds.x2} - bounds.x1, height = std::int64_t{bounds.y2} - bounds.y1;
    if (holeEntry != 0 && fillPattern_ == 1 && (width <= 1 || height <= 1))
        return 0;
    if (width > kClipExtent || height > kClipExtent || m >= kClipPoints)
        return KgrClipPolygonToBox(out, m, clip);
    return m;
}
