// Hatch fills: an area turned so that its painting angle is horizontal is cut by scan lines one pitch
// apart; each scan line's crossings with the area's edges are paired into segments (AddScanSegments), which
// are turned back by the angle. HatchFill works on the edges as region curves (segments and arc pieces
// monotone in x and y), HatchFillWithArcs on the area's own lines and arcs with the rules below. Both find
// the edges of a scan line through a KpatScanIndex, so a scan line costs O(log n + its edges).
#include <algorithm>
#include <cmath>

#include "drawmodes/kpat_arc_order.h"
#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/kpat_scan_index.h"
#include "geometry/kg3_cross_points.h"
#include "geometry/kg3_curve_list.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

// Scan lines with an odd crossing count are tried again lower; after this many tries in a row the last
// crossing is dropped instead, so that an outline whose crossings stay odd cannot hold the fill forever.
constexpr int kMaxRetries = 16;
// A fill that would take more scan lines than this (a pitch far finer than the area) draws none: no screen
// or plotter shows them, and the walk must stay bounded whatever the data says.
constexpr double kMaxScanLines = 1 << 16;

void PutCrossing(std::vector<KgeoPoint>& points, int& count, const KgeoPoint& p)
{
    if (count >= static_cast<int>(points.size()))
        points.resize(points.size() + 64);
    points[static_cast<std::size_t>(count++)] = p;
}

}  // namespace

// The crossing of the row y with a segment from lower to upper (lower.y < y < upper.y), exactly as the
// region engine rounds a crossing point (the nearest integer, ties towards larger x): x = lower.x +
// (y - lower.y) (upper.x - lower.x) / (upper.y - lower.y), formed in 128 bits.
KgeoPoint KpatScanCrossing(const KgeoPoint& lower, const KgeoPoint& upper, std::int32_t y)
{
    const __int128 n = static_cast<__int128>(std::int64_t{y} - lower.y) * (std::int64_t{upper.x} - lower.x);
    const __int128 d = std::int64_t{upper.y} - lower.y;
    __int128 q = n / d, r = n % d;
    if (r < 0) {   // floor division
        --q;
        r += d;
    }
    if (2 * r >= d)
        ++q;
    return {static_cast<std::int32_t>(lower.x + q), y};
}

void KpatDsmBase::HatchFill(const KpatSurface& figure, int)
{
    if (figure.VertexCount() < 3 || KgeoCompare(figure.paintWidth, 0) < 1)
        return;
    const std::int32_t pitch = figure.paintWidth;
    const double angle = figure.PaintAngle();
    KpatSurface turned(figure);
    if (angle != 0.0)
        turned.Rotate(-angle, KgeoPoint{0, 0});
    Kg3CurveList edges;
    KpatTangentElements(turned, edges, 0, 0);
    int ring = 1;
    for (const KpatWindow* w = turned.FirstWindow(); w != nullptr; w = turned.NextWindow(w))
        KpatTangentElements(*w, edges, 0, ring++);
    std::vector<const Kg3Curve*> curves;
    for (Kg3CurveIterator it = edges.Begin(); !it.AtEnd(); it.Next())
        curves.push_back(it.Curve());
    if (curves.size() < 2)
        return;
    std::vector<KpatScanItem> items;
    items.reserve(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto [low, high] = std::minmax(curves[i]->start.y, curves[i]->end.y);
        items.push_back({low, high, static_cast<int>(i)});
    }
    const KpatScanIndex index(std::move(items));
    if ((static_cast<double>(index.HighestY()) - index.LowestY()) / pitch > kMaxScanLines)
        return;
    std::vector<KgeoPoint>& points = Buffer().Points();
    std::vector<int> found;
    int direction = 0;
    for (std::int64_t y = std::int64_t{index.LowestY()} + pitch; y < index.HighestY(); y += pitch) {
        const auto row = static_cast<std::int32_t>(y);
        found.clear();
        index.Query(row, found);
        int count = 0;
        for (const int tag : found) {
            const Kg3Curve& c = *curves[static_cast<std::size_t>(tag)];
            const KgeoPoint& lower = c.start.y < c.end.y ? c.start : c.end;
            const KgeoPoint& upper = c.start.y < c.end.y ? c.end : c.start;
            if (!(lower.y < row && row <= upper.y))
                continue;   // half-open: a shared vertex counts once, horizontal edges never
            if (row == upper.y) {
                PutCrossing(points, count, upper);
                continue;
            }
            if (c.IsKind(Kg3Curve::kSegmentKind)) {
                PutCrossing(points, count, KpatScanCrossing(lower, upper, row));
                continue;
            }
            const auto [xLow, xHigh] = std::minmax(c.start.x, c.end.x);
            const Kg3Segment scan(KgeoPoint{xLow - 1, row}, KgeoPoint{xHigh + 1, row});
            KgeoPoint p1, p2;
            if (Kg3CrossPoints(c, scan, &p1, &p2) > 0)
                PutCrossing(points, count, p1);
        }
        AddScanSegments(count, angle, direction);
    }
}

// ---- The fill on lines and arcs ----

namespace {

// One ring's elements (clones of its lines and arcs) and the height from which its first element is
// entered.
struct ScanRing {
    KObjArray<KgeoFigure> elements;
    std::int32_t entryY = 0;
    bool entryFlat = false;   // the last element ends horizontally
};

bool Opposite(double a, double b, std::int32_t y)
{
    return (a < y && b > y) || (a > y && b < y);
}

// An element of the fill: its ring and its place in the ring.
struct ScanElement {
    int ring;
    int index;
};

class ArcScan {
public:
    ArcScan(std::vector<ScanRing>& rings, const std::vector<ScanElement>& elements, std::vector<KgeoPoint>& points)
        : rings_(rings), elements_(elements), points_(points)
    {
    }

    // The crossings of scan line y with every ring, through the candidates the index reports.
    int Crossings(std::int32_t y, const KpatScanIndex& index, std::vector<int>& found);

private:
    // The previous height carried into element k of ring r when element k - 1 was not a candidate.
    double CarriedBefore(const ScanRing& ring, int k, std::int32_t y) const;
    double EntryHeight(const ScanRing& ring, std::int32_t y) const;
    void Line(const KgeoLine& line, std::int32_t y, double& previous);
    void Arc(const KgeoArc& arc, std::int32_t y, double& previous);
    void Add(const KgeoPoint& p) { PutCrossing(points_, count_, p); }

    std::vector<ScanRing>& rings_;
    const std::vector<ScanElement>& elements_;
    std::vector<KgeoPoint>& points_;
    int count_ = 0;
};

bool IsArc(const KgeoFigure& f)
{
    return f.TypeCode() == KgeoTypeArc;
}

// Whether scan line y can change anything at the element: a line's y range, an arc's widened by 2r + 2.
void ElementRange(const KgeoFigure& f, std::int32_t& low, std::int32_t& high)
{
    if (IsArc(f)) {
        const auto& a = static_cast<const KgeoArc&>(f);
        const std::int64_t margin = 2LL * std::abs(static_cast<std::int64_t>(a.radius)) + 2;
        low = KgeoClamp32(std::min(a.start.y, a.end.y) - margin);
        high = KgeoClamp32(std::max(a.start.y, a.end.y) + margin);
    } else {
        const auto& l = static_cast<const KgeoLine&>(f);
        low = std::min(l.start.y, l.end.y);
        high = std::max(l.start.y, l.end.y);
    }
}

double ScanRingEntry(const KgeoFigure& last, bool& flat)
{
    if (IsArc(last)) {
        const auto& a = static_cast<const KgeoArc&>(last);
        const std::int32_t t = a.EndTangentPoint(1000).y;
        flat = t == a.end.y;
        return t;
    }
    flat = true;
    return static_cast<const KgeoLine&>(last).start.y;
}

double ArcScan::EntryHeight(const ScanRing& ring, std::int32_t y) const
{
    if (!(ring.entryY == y && ring.entryFlat))
        return ring.entryY;
    // The first height of the ring's last elements that differs from the scan line.
    for (int k = ring.elements.Count() - 1; k >= 0; --k) {
        const KgeoFigure& f = *ring.elements.Items()[k];
        if (IsArc(f)) {
            const auto& a = static_cast<const KgeoArc&>(f);
            if (a.EndTangentPoint(1000).y != y)
                return a.EndTangentPoint(1000).y;
            if (KgeoRound(a.RealCentre().y) != y)
                return KgeoRound(a.RealCentre().y);
        } else if (static_cast<const KgeoLine&>(f).start.y != y) {
            return static_cast<const KgeoLine&>(f).start.y;
        }
    }
    return ring.entryY;
}

// An element that y does not reach leaves the height it always leaves: a line its start height, an arc
// the height it was given, so the walk goes back to the last line or to the ring's entry.
double ArcScan::CarriedBefore(const ScanRing& ring, int k, std::int32_t y) const
{
    for (int j = k - 1; j >= 0; --j) {
        const KgeoFigure& f = *ring.elements.Items()[j];
        if (!IsArc(f))
            return static_cast<const KgeoLine&>(f).start.y;
    }
    return EntryHeight(ring, y);
}

void ArcScan::Line(const KgeoLine& line, std::int32_t y, double& previous)
{
    const std::int32_t y1 = line.start.y, y2 = line.end.y;
    if (y1 == y2 && y1 == y)
        return;   // horizontal on the scan line
    if ((y1 < y && y < y2) || (y2 < y && y < y1)) {
        const double x = line.start.x + static_cast<double>(y - y1) * (static_cast<double>(line.end.x) - line.start.x) /
                                            (static_cast<double>(y2) - y1);
        Add(KgeoPoint{KgeoRound(x), y});
    } else if (y == y1 && Opposite(previous, y2, y)) {
        Add(line.start);
    }
    previous = y1;
}

void ArcScan::Arc(const KgeoArc& arc, std::int32_t y, double& previous)
{
    const KgeoRealPoint c = arc.RealCentre();
    KgeoBoxRep span;
    const bool reaches = KgeoCircleSpanAtY(c, arc.radius, y, &span) != 0;
    const KgeoPoint left{span.x1, y}, right{span.x2, y};
    if (arc.IsFullCircle()) {
        if (reaches) {
            Add(left);
            Add(right);
        }
        return;
    }
    const bool startOn = arc.start.y == y, endOn = arc.end.y == y;
    auto fartherFrom = [&](const KgeoPoint& p) {
        return KgeoSquaredDistance(left, p) >= KgeoSquaredDistance(right, p) ? left : right;
    };
    if (!startOn && !endOn) {
        if (!reaches) {
            previous = KgeoRound(c.y);
            return;
        }
        // A circle that only touches the row gives its touching point twice: an empty segment.
        for (const KgeoPoint& p : {left, right}) {
            if (p == arc.start || p == arc.end || arc.InSpan(p))
                Add(p);
        }
    } else if (startOn && !endOn) {
        const KgeoPoint t = arc.StartTangentPoint(100);
        if (Opposite(previous, t.y, y))
            Add(arc.start);
        if (reaches && Opposite(t.y, arc.end.y, y))
            Add(fartherFrom(arc.start));
        previous = arc.EndTangentPoint(100).y;
    } else if (endOn && !startOn) {
        const KgeoPoint t = arc.EndTangentPoint(100);
        if (reaches && Opposite(arc.start.y, t.y, y))
            Add(fartherFrom(arc.end));
        previous = t.y;
    } else {
        const KgeoPoint mid = arc.MidPoint();
        if (Opposite(previous, mid.y, y)) {
            Add(arc.start);
            previous = mid.y;
        }
    }
}

int ArcScan::Crossings(std::int32_t y, const KpatScanIndex& index, std::vector<int>& found)
{
    count_ = 0;
    found.clear();
    index.Query(y, found);
    std::sort(found.begin(), found.end());   // ring order, element order
    int ring = -1, lastElement = -2;
    double previous = 0;
    for (const int tag : found) {
        const int r = elements_[static_cast<std::size_t>(tag)].ring, k = elements_[static_cast<std::size_t>(tag)].index;
        const ScanRing& sr = rings_[static_cast<std::size_t>(r)];
        if (r != ring || k != lastElement + 1)
            previous = CarriedBefore(sr, k, y);
        ring = r;
        lastElement = k;
        const KgeoFigure& f = *sr.elements.Items()[k];
        if (IsArc(f))
            Arc(static_cast<const KgeoArc&>(f), y, previous);
        else
            Line(static_cast<const KgeoLine&>(f), y, previous);
    }
    return count_;
}

// The proper elements of a ring, cloned; a ring of a single line gets it back reversed, which closes it.
void CollectRing(const KpatPolygon& polygon, ScanRing& ring)
{
    for (KpatVertexItr it(polygon); it.IsValid() && it.Current() != nullptr; it.Next()) {
        if (KpatIsProperSegment(*it.Current()))
            ring.elements.Add(it.Current()->Clone());
    }
    if (ring.elements.Count() == 1 && !IsArc(*ring.elements.Items()[0])) {
        const auto& l = static_cast<const KgeoLine&>(*ring.elements.Items()[0]);
        ring.elements.Add(new KgeoLine(l.end, l.start));
    }
    if (ring.elements.Count() > 0)
        ring.entryY = KgeoRound(ScanRingEntry(*ring.elements.Items()[ring.elements.Count() - 1], ring.entryFlat));
}

}  // namespace

void KpatDsmBase::HatchFillWithArcs(const KpatSurface& figure, double angle, std::int32_t pitch, int,
                                    std::int32_t lowerY, std::int32_t upperY)
{
    if (pitch < 1)
        return;
    KpatSurface turned(figure);
    if (turned.VertexCount() <= 2 || (angle != 0.0 && turned.Rotate(-angle, KgeoPoint{0, 0}) == 0))
        return;
    const KgeoToleranceScope tolerance(1);
    std::vector<ScanRing> rings(static_cast<std::size_t>(turned.WindowCount()) + 1);
    CollectRing(turned, rings[0]);
    std::size_t r = 1;
    for (const KpatWindow* w = turned.FirstWindow(); w != nullptr; w = turned.NextWindow(w))
        CollectRing(*w, rings[r++]);
    // Tags number the elements ring by ring, so that sorted tags follow the rings and their elements.
    std::vector<KpatScanItem> items;
    std::vector<ScanElement> elements;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        for (int k = 0; k < rings[i].elements.Count(); ++k) {
            KpatScanItem item;
            ElementRange(*rings[i].elements.Items()[k], item.lowY, item.highY);
            item.tag = static_cast<int>(elements.size());
            elements.push_back({static_cast<int>(i), k});
            items.push_back(item);
        }
    }
    const KpatScanIndex index(std::move(items));
    KgeoBoxRep box;
    turned.BoundingBox(&box);
    std::int64_t y = lowerY != kNoBound ? std::int64_t{lowerY} : std::int64_t{box.y1} + pitch;
    const std::int64_t stop = upperY != kNoBound ? std::min<std::int64_t>(box.y2, upperY) : box.y2;
    if (static_cast<double>(stop - y) / pitch > kMaxScanLines) {
        for (ScanRing& ring : rings)
            ring.elements.DeleteAll();
        return;
    }
    ArcScan scan(rings, elements, Buffer().Points());
    std::vector<int> found;
    int direction = 0, retries = 0;
    while (y < stop) {
        const int count = scan.Crossings(static_cast<std::int32_t>(y), index, found);
        if (count % 2 != 0 && retries < kMaxRetries) {
            ++retries;
            y -= retries * KgeoGetTolerance();
            continue;
        }
        AddScanSegments(count, angle, direction);
        retries = 0;
        y += pitch;
    }
    for (ScanRing& ring : rings)
        ring.elements.DeleteAll();
}
