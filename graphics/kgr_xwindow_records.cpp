// The window device's display-record operations: records in world units mapped to pixels and drawn with
// the current attributes. Lines and polylines reaching far outside the visible box are cut before mapping
// (against the visible box widened by its own width), boxes against the visible box widened by a
// twentieth of its width, so that the clamped device coordinates never distort what is visible.
#include <algorithm>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "graphics/kgr_clip.h"
#include "graphics/kgr_point_helpers.h"
#include "graphics/kgr_xwindow.h"

namespace {

KgeoBoxRep Widened(const KgeoBox& b, std::int64_t by)
{
    return KgeoBoxRep{KgeoClamp32(b.x1 - by), KgeoClamp32(b.y1 - by), KgeoClamp32(b.x2 + by), KgeoClamp32(b.y2 + by)};
}

bool Encloses(const KgeoBoxRep& outer, const KgeoBoxRep& inner)
{
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

KgeoBoxRep BoxOf(const KgeoPoint* points, int count)
{
    KgeoBoxRep box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {   // in line: every polyline record of a redraw is boxed here
        box.x1 = std::min(box.x1, points[i].x);
        box.y1 = std::min(box.y1, points[i].y);
        box.x2 = std::max(box.x2, points[i].x);
        box.y2 = std::max(box.y2, points[i].y);
    }
    return box;
}

}  // namespace

// The visible box widened by its width divided by `divisor`, worked out again only when the visible box
// has changed since (every line and box record of a redraw is cut against it).
const KgeoBoxRep& KgrXWindow::CutBox(CutBoxMemo& memo, int divisor) const
{
    const KgeoBox& visible = GetVisibleBox();
    if (!memo.made || memo.visible != visible.Rep()) {
        memo.visible = visible.Rep();
        memo.cut = Widened(visible, (std::int64_t{visible.x2} - visible.x1) / divisor);
        memo.made = true;
    }
    return memo.cut;
}

void KgrXWindow::DrawOvalRecord(const KgrOval& oval)
{
    DrawOblongRecord(oval);
}

void KgrXWindow::DrawRectangleRecord(const KgrRectangle& rectangle)
{
    KgeoPoint corners[4];
    KgeoRectangle({rectangle.cx, rectangle.cy}, rectangle.width, rectangle.height, rectangle.angle).Corners(corners);
    DrawFigurePolygon(KgeoPolygon(corners, 4));
}

void KgrXWindow::DrawOblongRecord(const KgrOblong& oblong)
{
    WideLineRound(MapPoint({oblong.x1, oblong.y1}), MapPoint({oblong.x2, oblong.y2}), MapLength(oblong.halfWidth));
}

void KgrXWindow::DrawDonutRecord(const KgrDonut& donut)
{
    KgrCircle outer, inner;
    MapCircleRecord(&outer, donut);
    MapCircleRecord(&inner, KgrCircle({donut.cx, donut.cy}, donut.inner));
    std::vector<std::vector<KgeoPoint>> rings(2);
    CircleRecordToPoints(outer, rings[0]);
    CircleRecordToPoints(inner, rings[1]);
    BeginBatch();
    if (LineStyle() == 4) {
        DrawStyledPolyline(rings[0].data(), static_cast<int>(rings[0].size()), 0);
        DrawStyledPolyline(rings[1].data(), static_cast<int>(rings[1].size()), 0);
    } else {
        PolygonSetFill(FillPattern(), rings);
    }
    EndBatch();
    BoundSetScratch();
}

void KgrXWindow::ArcPoints(const KgrArc& arc, std::vector<KgeoPoint>& out, bool unique) const
{
    if (unique)
        ArcRecordToPointsUnique(arc, out);
    else
        ArcRecordToPoints(arc, out);
}

void KgrXWindow::DrawArcRecord(const KgrArc& arc)
{
    KgrArc mapped;
    mapped.Transform(ViewTransform(), arc);
    const KgeoPoint c = MapPoint({arc.cx, arc.cy});
    mapped.cx = c.x;
    mapped.cy = c.y;
    const int width = GetLineWidth();
    if (LineStyle() == 0 && width > 1) {
        WideArc({mapped.cx, mapped.cy}, mapped.radius, mapped.startX, mapped.startY, mapped.endX, mapped.endY, width >> 1);
        return;
    }
    if (LineStyle() == 0) {
        if (mapped.IsFullCircle()) {
            const std::int64_t r = mapped.radius;
            BackEllipseOutline(KgeoClamp32(mapped.cx - r), KgeoClamp32(mapped.cy - r), KgeoClamp32(2 * r),
                               KgeoClamp32(2 * r));
        } else {
            ArcPoints(mapped, arcPoints_, false);
            BackPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()));
        }
        return;
    }
    ArcPoints(mapped, arcPoints_, true);
    DrawStyledPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()), width >> 1);
}

void KgrXWindow::DrawCircleRecord(const KgrCircle& circle)
{
    KgrCircle m;
    const int r = MapCircleRecord(&m, circle);
    const std::int64_t d = 2 * std::int64_t{r};
    const int x = KgeoClamp32(std::int64_t{m.cx} - r), y = KgeoClamp32(std::int64_t{m.cy} - r);
    if (r == 0) {
        BackPixel(m.cx, m.cy);
        return;
    }
    const int pattern = FillPattern();
    if (pattern == 0 || ((pattern == 2 || pattern == 3) && r == 1)) {
        if (r == 1) {
            BackBoxOutline(m.cx - 1, m.cy - 1, 2, 2);
        } else if (LineStyle() == 4) {
            CircleRecordToPoints(m, arcPoints_);
            DrawStyledPolyline(arcPoints_.data(), static_cast<int>(arcPoints_.size()), 0);
        } else {
            BackEllipseOutline(x, y, KgeoClamp32(d), KgeoClamp32(d));
        }
        return;
    }
    if (pattern == 2 || pattern == 3) {
        CircleRecordToPoints(m, arcPoints_);
        PolygonFill(pattern, arcPoints_.data(), static_cast<int>(arcPoints_.size()));
        return;
    }
    if (r == 1) {
        BackFilledBox(m.cx - 1, m.cy - 1, 2, 2);
        return;
    }
    BeginBatch();
    const bool user = pattern > 6;
    if (user && PatternOutline() == 1)
        BackEllipseOutline(x, y, KgeoClamp32(d), KgeoClamp32(d));
    SetPatternFill(user ? 1 : 0);
    BackEllipseFill(x, y, KgeoClamp32(d), KgeoClamp32(d));
    SetPatternFill(0);
    EndBatch();
}

void KgrXWindow::DrawLineRecord(const KgrLine& line)
{
    KgeoPoint ends[2] = {{line.x1, line.y1}, {line.x2, line.y2}};
    const KgeoBoxRep& clip = CutBox(lineCut_, 1);
    BeginBatch();
    const KgeoBoxRep extent{std::min(line.x1, line.x2), std::min(line.y1, line.y2), std::max(line.x1, line.x2),
                            std::max(line.y1, line.y2)};
    if (TransformDepth() <= 1 && !Encloses(clip, extent)) {
        std::vector<KgeoPoint> points(ends, ends + 2);
        if (ClipWidePolyline(points) < 2) {
            EndBatch();
            return;
        }
        ends[0] = points[0];
        ends[1] = points[1];
    }
    const KgeoPoint a = MapPoint(ends[0]), b = MapPoint(ends[1]);
    const int width = GetLineWidth();
    if (LineStyle() != 0) {
        const KgeoPoint both[2] = {a, b};
        DrawStyledPolyline(both, 2, width >> 1);
    } else if (width > 1) {
        WideLine(a, b, width >> 1);
    } else {
        BackLine(a.x, a.y, b.x, b.y);
    }
    EndBatch();
}

void KgrXWindow::DrawBoxRecord(const KgrBox& record)
{
    KgrBox box = record;
    const KgeoBoxRep& clip = CutBox(boxCut_, 20);
    const KgeoBoxRep extent{box.x, box.y, KgeoClamp32(std::int64_t{box.x} + box.width),
                            KgeoClamp32(std::int64_t{box.y} + box.height)};
    if (TransformDepth() < 2 && !Encloses(clip, extent)) {
        const std::int32_t x = std::max(box.x, clip.x1), y = std::max(box.y, clip.y1);
        box.width = KgeoClamp32(std::min<std::int64_t>(clip.x2, extent.x2) - x);
        box.height = KgeoClamp32(std::min<std::int64_t>(clip.y2, extent.y2) - y);
        box.x = x;
        box.y = y;
    }
    const int pattern = FillPattern();
    if (pattern == 1)
        SetPaintRegion(1);
    KgeoPoint outline[5];
    MapBoxRecordOutline(outline, box);
    if (pattern != 0) {
        // Opposite corners a and b: with width and height the outline repeats no point, and its box goes
        // with it to the fill.
        const KgeoPoint& a = outline[0];
        const KgeoPoint& b = outline[2];
        const KgeoBoxRep known{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        PolygonFill(pattern, outline, 4, a.x != b.x && a.y != b.y ? &known : nullptr);
    }
    else if (LineStyle() == 4)
        DrawStyledPolyline(outline, 5, 0);
    else
        BackPolyline(outline, 5);
    SetPaintRegion(0);
}

void KgrXWindow::DrawDotRecord(const KgrDot& dot)
{
    Dot(MapPoint({dot.x, dot.y}), GetLineWidth() >> 1);
}

void KgrXWindow::DrawAreaRecord(const KgeoSurface& surface)
{
    if (surface.WindowCount() == 0) {
        DrawFigurePolygon(KgeoPolygon(surface.Points(), surface.PointCount()));
        return;
    }
    KgrPolygonSet set;
    auto add = [&](const KgeoPolygon& ring) {
        mapped_.resize(static_cast<std::size_t>(ring.PointCount()) + 1);
        const int m = MapPointsDedup(mapped_.data(), ring.Points(), ring.PointCount());
        if (m > 2)
            set.AddRing(mapped_.data(), m);
    };
    add(surface);
    for (const KgeoWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
        add(*w);
    if (set.RingCount() > 0)
        FillPolygons(set);
}

void KgrXWindow::DrawPolyPointsRecord(const KgeoPoint* points, int count)
{
    BeginBatch();
    for (int i = 0; i < count; ++i) {
        const KgeoPoint p = MapPoint(points[i]);
        BackPixel(p.x, p.y);
    }
    EndBatch();
}

void KgrXWindow::DrawPolygonRecord(const KgeoPoint* points, int count)
{
    if (count <= 0)
        return;
    mapped_.resize(static_cast<std::size_t>(count) + 1);
    if (FillPattern() != 0) {
        const int m = MapPointsDedup(mapped_.data(), points, count);
        PolygonFill(FillPattern(), mapped_.data(), m);
        return;
    }
    MapPoints(mapped_.data(), points, count);
    mapped_[static_cast<std::size_t>(count)] = mapped_[0];
    BackPolyline(mapped_.data(), count + 1);
}

void KgrXWindow::DrawPolylineRecord(const KgeoPoint* points, int count)
{
    const bool positive = count >= 0;
    const int n0 = count < 0 ? (count == INT32_MIN ? INT32_MAX : -count) : count;
    if (n0 == 0)
        return;
    const KgeoBoxRep& clip = CutBox(lineCut_, 1);
    BeginBatch();
    // The record's own points, or the part of them that the cut keeps (copied first: the cut rewrites them).
    const KgeoPoint* list = points;
    int n = n0;
    if (TransformDepth() < 2 && !Encloses(clip, BoxOf(points, n))) {
        recordPoints_.assign(points, points + n0);
        n = ClipWidePolyline(recordPoints_);
        list = recordPoints_.data();
    }
    if (n == 1) {
        DrawWorldDot(list[0]);
    } else if (n == 2) {
        DrawWorldLineFigure(KgeoLine(list[0], list[1]));
    } else if (n > 2) {
        mapped_.resize(static_cast<std::size_t>(n));
        const int width = GetLineWidth();
        if (LineStyle() != 0) {
            const int m = MapPointsDedup(mapped_.data(), list, n);
            DrawStyledPolyline(mapped_.data(), m, width >> 1);
        } else if (width <= 1) {
            MapPoints(mapped_.data(), list, n);
            BackPolyline(mapped_.data(), n);
        } else {
            const int m = MapPointsDedup(mapped_.data(), list, n);
            DrawPolylineRuns(mapped_.data(), m, positive || FillPattern() == 1);
        }
    }
    EndBatch();
}

// Cuts a wide polyline into runs that the wide-polyline routine draws one by one: with the positive rule a
// run ends before a vertex whose next point lies within the line width of the previous segment's line
// (the polyline folds back or runs on straight there), and a first segment not longer than the width is a
// run of its own; with the fold rule a run ends where the polyline turns back on itself. The points are
// mapped ones, within +-KgrDeviceLimit().
void KgrXWindow::DrawPolylineRuns(const KgeoPoint* p, int count, bool positive)
{
    const int width = GetLineWidth();
    const int h = width >> 1;
    if (count < 2) {
        if (count == 1)
            Dot(p[0], h);
        return;
    }
    int runStart = 0;
    if (positive) {
        int i = 2;
        if (KgeoRound(KgrDistance(p[0], p[1])) <= width) {
            WidePolyline(p, 2, h);
            runStart = 1;
        }
        for (; i < count; ++i) {
            if (KgrFarFromLine(p[i - 2], p[i - 1], p[i], width))
                continue;   // most vertices of a track: the foot and its distance are not needed
            const KgeoLine previous(p[i - 2], p[i - 1]);
            KgeoPoint foot;
            previous.Foot(&foot, p[i]);
            if (static_cast<std::int64_t>(KgrDistance(p[i], foot)) <= width && i - 1 > runStart) {
                WidePolyline(p + runStart, i - runStart, h);
                runStart = i - 1;
            }
        }
    } else {
        for (int i = 0; i + 2 < count; ++i) {
            if (KgeoRound(KgrDistance(p[i], p[i + 2])) < KgeoRound(KgrDistance(p[i], p[i + 1])) && i + 1 > runStart) {
                WidePolyline(p + runStart, i + 2 - runStart, h);
                runStart = i + 1;
            }
        }
    }
    if (count - runStart >= 2)
        WidePolyline(p + runStart, count - runStart, h);
}

// Cuts a world polyline to the visible box widened by half the pen (plus a pixel): pieces that leave and
// re-enter are drawn at once as polylines of their own, and what remains replaces the list. A segment
// short against the pen at a sharp joint (44 to 90 degrees) is drawn as a piece of its own, so that its
// miter cannot reach far out.
int KgrXWindow::ClipWidePolyline(std::vector<KgeoPoint>& points)
{
    const int n = static_cast<int>(points.size());
    const int deviceWidth = GetLineWidth();
    const KgeoBox clip(Widened(GetVisibleBox(), InverseTransformLength(KgeoClamp32(std::int64_t{deviceWidth} + 2)) / 2));
    const double w = InverseTransformLength(deviceWidth);
    std::vector<KgeoPoint> pending;
    auto flush = [&]() {
        if (pending.size() >= 2)
            DrawFigurePolyline(KgeoPolyline(pending.data(), static_cast<int>(pending.size())));
        pending.clear();
    };
    for (int i = 0; i + 1 < n; ++i) {
        const KgeoPoint& a = points[static_cast<std::size_t>(i)];
        const KgeoPoint& b = points[static_cast<std::size_t>(i + 1)];
        KgeoBoxRep segment{a.x, a.y, a.x, a.y};
        segment.IncludePoint(b);
        if (Encloses(clip.Rep(), segment)) {
            const double length = KgeoRound(KgrDistance(a, b));
            bool alone = false;
            if (length < w * 2.414213562373095 * 0.5 && n >= 3) {
                const KgeoPoint& p = i == 0 ? points[1] : a;
                const KgeoPoint& q = i == 0 ? points[0] : points[static_cast<std::size_t>(i - 1)];
                const KgeoPoint& r = i == 0 ? points[2] : b;
                const double t1 = std::atan2(double(q.y) - p.y, double(q.x) - p.x);
                const double t2 = std::atan2(double(r.y) - p.y, double(r.x) - p.x);
                const double theta = std::fabs(t1 - t2);
                const double degrees = theta * 180.0 / 3.141592653589793;
                if (degrees >= 44 && degrees <= 90 &&
                    length < std::trunc((1 + std::cos(theta)) * w / (2 * std::sin(theta))))
                    alone = true;
            }
            if (alone) {
                flush();
                const KgeoPoint piece[2] = {a, b};
                DrawFigurePolyline(KgeoPolyline(piece, 2));
            } else {
                pending.push_back(a);
                pending.push_back(b);
            }
            continue;
        }
        const bool aIn = clip.OutCode(a) == 0, bIn = clip.OutCode(b) == 0;
        KgeoPoint crossings[2];
        const int found = KgrClipLineToBox(a, b, clip.Rep(), crossings);
        if (aIn && !bIn) {
            pending.push_back(a);
            if (found > 0)
                pending.push_back(crossings[0]);
            flush();
        } else if (!aIn && bIn) {
            if (found > 0)
                pending.push_back(crossings[0]);
            pending.push_back(b);
        } else {
            if (!(found > 0 && !pending.empty() && crossings[0] == pending.back()))
                flush();
            if (found == 2) {
                pending.push_back(crossings[0]);
                pending.push_back(crossings[1]);
                flush();
            }
        }
    }
    points.clear();
    for (const KgeoPoint& p : pending) {
        if (points.empty() || !(p == points.back()))
            points.push_back(p);
    }
    return static_cast<int>(points.size());
}
