// The surface cutters (kpat_surface_splits.h).
#include "relations/crossing/kpat_surface_splits.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_outline_maker.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_ref_views.h"
#include "pattern/kpat_region_front.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_warc.h"
#include "relations/crossing/kpat_outline_cross.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/proximity/kpat_figure_contains.h"

namespace {

// Cuts surfaces at a horizontal middle line, into strips, or along a polyline. The middle cut
// works on the outlines themselves: SplitAtMiddleLine orders the windows by x, cuts the outer
// outline with SplitAtLine, and hands the x range found there to the cut of each window, whose two
// runs are then joined into the halves. The strip and polyline cuts leave the geometry to
// intersection, subtraction and offsets, and afterwards copy the source's attributes to the
// surfaces they appended. The value 0x7fffffff stands for "none" in keys, boxes and ranges.
constexpr std::int32_t kNone = 0x7fffffff;
constexpr int kMargin = 100;   // how far the strips and cutting bands reach past the outline

// Copies the painting attributes and the pen width of the source to every surface from `first` on.
void Inherit(KObjArray<KgeoFigure>& list, int first, const KpatSurface& source)
{
    // Entries before first belong to the caller and keep their attributes. Those from first on
    // must all be surfaces, as the cast does not check.
    for (int i = first; i < list.Count(); ++i) {
        auto* s = static_cast<KpatSurface*>(list[i]);
        s->penWidth = source.penWidth;
        s->paintWidth = source.paintWidth;
        s->SetPaintAngle(source.PaintAngle());
    }
}

// The proper elements of a closed outline in walk order, as copies (the numbering of its crossing points).
std::vector<std::unique_ptr<KgeoFigure>> ProperElements(const KpatPolygon& outline)
{
    std::vector<std::unique_ptr<KgeoFigure>> out;
    for (KpatVertexItr it(outline); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        // SplitAtLine compares positions in this list with the element index stored in a crossing
        // point, so a change to this filter would shift the cuts to wrong elements.
        if (e != nullptr && (e->TypeCode() == KgeoTypeLine || e->TypeCode() == KgeoTypeArc) && KpatIsProperSegment(*e))
            out.emplace_back(e->Clone());
    }
    return out;
}

// How far along the element a point lies (a line's parameter, an arc's swept angle from its start).
double Along(const KgeoFigure& e, const KgeoPoint& p)
{
    if (e.TypeCode() == KgeoTypeLine) {
        const auto& l = static_cast<const KgeoLine&>(e);
        // Values are compared only within one element, so lengths for lines and angles for arcs
        // need no common unit.
        return std::hypot(static_cast<double>(p.x) - l.start.x, static_cast<double>(p.y) - l.start.y);
    }
    const auto& a = static_cast<const KgeoArc&>(e);
    return KgeoArc(a.start, a.Centre(), p, a.radius, static_cast<std::uint16_t>(a.flags & KgeoArc::Clockwise)).SweepAngle();
}

// The element cut at p: the part before p and the part after it (null where a part has no length).
void SplitAt(const KgeoFigure& e, const KgeoPoint& p, std::unique_ptr<KgeoFigure>* first, std::unique_ptr<KgeoFigure>* second)
{
    if (e.TypeCode() == KgeoTypeLine) {
        const auto& l = static_cast<const KgeoLine&>(e);
        *first = l.start != p ? std::make_unique<KgeoLine>(l.start, p) : nullptr;
        *second = p != l.end ? std::make_unique<KgeoLine>(p, l.end) : nullptr;
        return;
    }
    const auto& a = static_cast<const KgeoArc&>(e);
    // Both parts keep the centre, radius and direction of the arc, so they stay on the same
    // circle.
    const auto flags = static_cast<std::uint16_t>(a.flags & KgeoArc::Clockwise);
    *first = a.start != p ? std::make_unique<KgeoArc>(a.start, a.Centre(), p, a.radius, flags) : nullptr;
    *second = p != a.end ? std::make_unique<KgeoArc>(p, a.Centre(), a.end, a.radius, flags) : nullptr;
}

// Whether the first element of a run leaves the line y upwards.
bool LeavesUpwards(const KgeoFigure& e, std::int32_t y)
{
    if (e.TypeCode() == KgeoTypeLine) {
        const auto& l = static_cast<const KgeoLine&>(e);
        // The run starts on the line, so its middle lies above y just when its end does. The sum
        // is halved as a double: 100 and 101 give 100.5, which is above 100, where integer
        // division would give 100.
        return (static_cast<double>(l.start.y) + l.end.y) / 2 > y;
    }
    const auto& a = static_cast<const KgeoArc&>(e);
    const KgeoPoint t = a.StartTangentPoint(10);
    // The tangent at the start decides; when it runs level with the line, the arc's end does.
    return t.y > y || (t.y == y && a.end.y > y);
}

// The polyline (width 0) of a run of lines and arcs (empty for none).
void Fill(KpatPolyline& out, const std::vector<std::unique_ptr<KgeoFigure>>& run)
{
    KObjArray<KgeoFigure> list;
    for (const std::unique_ptr<KgeoFigure>& e : run) {
        if (e->TypeCode() == KgeoTypeLine)
            list.Add(new KpatLine(static_cast<const KgeoLine&>(*e), 0, 0));
        else
            list.Add(new KpatArc(static_cast<const KgeoArc&>(*e), 0, 0));
    }
    // Cleared first, so that an empty run leaves an empty polyline and not the previous content.
    out.Clear();
    if (list.Count() > 0)
        out.Assign(KpatPolyline(list));
    // The elements were made only to build the polyline, and are freed once it has been assigned.
    list.DeleteAll();
}

// The smallest x at which a proper element of the window meets the line y; 0x7fffffff for none.
std::int32_t LineKey(const KpatPolygon& window, std::int32_t y)
{
    std::int32_t best = kNone;
    for (const std::unique_ptr<KgeoFigure>& e : ProperElements(window)) {
        if (e->TypeCode() == KgeoTypeLine) {
            const auto& l = static_cast<const KgeoLine&>(*e);
            // A horizontal line would divide by zero below. A line that only touches y with one
            // end still counts.
            if (l.start.y == l.end.y || y < std::min(l.start.y, l.end.y) || y > std::max(l.start.y, l.end.y))
                continue;
            // For a line from (0,0) to (30,20) and y = 10 this gives 0 + 10 * 30 / 20 = 15.
            const double x = l.start.x + (static_cast<double>(y) - l.start.y) * (l.end.x - static_cast<double>(l.start.x)) /
                                             (l.end.y - static_cast<double>(l.start.y));
            best = std::min(best, KgeoRound(x));
        } else {
            const auto& a = static_cast<const KgeoArc&>(*e);
            const KgeoRealPoint c = a.RealCentre();
            const double dy = y - c.y;
            const double r = a.radius;
            if (std::fabs(dy) > r)
                continue;
            const double dx = std::sqrt(r * r - dy * dy);
            // The left candidate comes first, so the first one within the arc's span is the
            // smallest and ends the search. With centre (0,0), radius 5 and y = 3, dx is 4 and the
            // candidates are -4 and 4.
            for (const double x : {c.x - dx, c.x + dx}) {
                const KgeoPoint p{KgeoRound(x), y};
                if (a.InSpan(p)) {
                    best = std::min(best, p.x);
                    break;
                }
            }
        }
    }
    return best;
}

}  // namespace

KgeoBox KpatPolygonArcBox(const KpatPolygon& polygon)
{
    KgeoBox box(KgeoBoxRep{kNone, kNone, kNone, kNone});
    bool first = true;
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr || (e->TypeCode() != KgeoTypeLine && e->TypeCode() != KgeoTypeArc))
            continue;
        KgeoBoxRep part;
        if (e->TypeCode() == KgeoTypeArc)
            KpatWArc(static_cast<const KgeoArc&>(*e)).BoundingBox(&part);
        else
            e->BoundingBox(&part);
        // The first part replaces the unset values; including them would stretch the box to
        // 0x7fffffff.
        if (first)
            box = KgeoBox(part);
        else
            box.Include(KgeoBox(part));
        first = false;
    }
    return box;
}

int KpatPointOnOutline(const KgeoPoint& point, const KpatPolygon& polygon)
{
    for (const std::unique_ptr<KgeoFigure>& e : ProperElements(polygon)) {
        if (e->DistanceToPoint(point) == 0)
            return 1;
    }
    return 0;
}

// Finds two crossings of the closed outline with the line y, walks the elements once, and
// distributes them over two open runs. On 0 the two polylines are left untouched.
int KpatPolygon::SplitAtLine(KpatPolyline& upper, KpatPolyline& lower, std::int32_t y, KpatCutRange& range) const
{
    if (VertexCount() == 0)
        return 0;
    const KgeoBox box(KpatBoxOf(*this));
    const bool outer = !range.IsSet();
    if (outer) {
        // This provisional range stays set even when no crossing is found, so the caller has to
        // clear it after a failure.
        range = {box.x1, box.x2};
    } else if (y < box.y1 || y > box.y2) {
        return 0;
    }
    // The crossings of the outline with the band below the line, on the line, by x.
    const KpatPolygon band(KgeoBox(KgeoClamp32(std::int64_t{range.left} - kMargin), KgeoClamp32(std::int64_t{box.y1} - kMargin),
                                   KgeoClamp32(std::int64_t{range.right} + kMargin), y));
    std::vector<KpatCrossPoint> crossings;
    // The band goes first and this outline second, so the field named second holds the element
    // index in this outline.
    KpatOutlineCrossPoints(band, *this, 0, 0, &crossings, 0);
    std::sort(crossings.begin(), crossings.end(), [](const KpatCrossPoint& a, const KpatCrossPoint& b) { return a.x < b.x; });
    std::vector<KpatCrossPoint> onLine;
    for (const KpatCrossPoint& c : crossings) {
        // Crossings with the other sides of the band are dropped, and equal x values are kept
        // once, so that neighbours in the list always have a gap between them.
        if (c.y == y && (onLine.empty() || onLine.back().x != c.x))
            onLine.push_back(c);
    }
    if (onLine.empty())
        return 0;
    // The two crossings of the cut.
    std::size_t i0 = 0, i1 = onLine.size() - 1;
    // A window is cut at its outermost crossings. The outer outline is cut at the first gap whose
    // middle lies strictly inside: for crossings at 0, 40, 60 and 100 the middle 20 is tried
    // first, and if it is inside the cut runs from 0 to 40. If no gap qualifies, the first two
    // crossings serve.
    if (outer) {
        i1 = std::min<std::size_t>(1, onLine.size() - 1);
        const KgeoToleranceScope exact(0);
        for (std::size_t k = 0; k + 1 < onLine.size(); ++k) {
            const KgeoPoint mid{static_cast<std::int32_t>((std::int64_t{onLine[k].x} + onLine[k + 1].x) / 2), y};
            if (ContainsPoint(mid) && !KpatPointOnOutline(mid, *this)) {
                i0 = k;
                i1 = k + 1;
                break;
            }
        }
        range = {onLine[i0].x, onLine[i1].x};
    }
    const KpatCrossPoint cuts[2] = {onLine[i0], onLine[i1]};
    // The walk: D until the first cut, then U, then a scratch run that goes in front of D.
    std::vector<std::unique_ptr<KgeoFigure>> runs[3];
    int current = 0;   // 0 D, 1 U, 2 scratch
    const std::vector<std::unique_ptr<KgeoFigure>> elements = ProperElements(*this);
    for (std::size_t k = 0; k < elements.size(); ++k) {
        std::vector<KgeoPoint> here;
        for (const KpatCrossPoint& c : cuts) {
            // With a single crossing both cuts are the same point, which must be applied only
            // once.
            if (c.second == static_cast<std::int32_t>(k) && (i0 != i1 || here.empty()))
                here.push_back(c.Point());
        }
        std::unique_ptr<KgeoFigure> rest(elements[k]->Clone());
        // An arc can meet the line twice. Its cuts must be applied in walk order, because each one
        // divides only what the previous one left over.
        std::sort(here.begin(), here.end(), [&](const KgeoPoint& a, const KgeoPoint& b) {
            return Along(*elements[k], a) < Along(*elements[k], b);
        });
        for (const KgeoPoint& p : here) {
            std::unique_ptr<KgeoFigure> before, after;
            SplitAt(*rest, p, &before, &after);
            if (before != nullptr)
                runs[current].push_back(std::move(before));
            current = std::min(current + 1, 2);
            rest = std::move(after);
            if (rest == nullptr)
                break;
        }
        if (rest != nullptr)
            runs[current].push_back(std::move(rest));
    }
    // The walk may begin in the middle of a run, so the part after the second cut comes before the
    // part ahead of the first. With elements 0 to 5 cut in 1 and 3, the joined run is the rest of
    // 3, then 4, 5, 0 and the start of 1.
    for (std::unique_ptr<KgeoFigure>& e : runs[0])
        runs[2].push_back(std::move(e));
    Fill(upper, runs[1]);
    Fill(lower, runs[2]);
    // Which run lies above depends on the direction of the outline, so the start of the joined run
    // decides whether the two are exchanged.
    if (!runs[2].empty() && LeavesUpwards(*runs[2].front(), y)) {
        KpatPolyline swap(upper);
        upper.Assign(lower);
        lower.Assign(swap);
    }
    return 1;
}

void KpatSurface::SortWindowsAlongLine(std::int32_t y)
{
    std::vector<std::pair<std::int32_t, KpatWindow*>> keyed;
    // Unlinking moves the loop on, as the next window becomes the first. The same window objects
    // are added again below.
    while (KpatWindow* w = FirstWindow()) {
        keyed.emplace_back(LineKey(*w, y), w);
        w->Unlink();
    }
    // Windows that do not meet the line carry the key 0x7fffffff and go last; equal keys keep
    // their order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, window] : keyed)
        AddWindow(window);
}

void KpatSurface::SplitAtMiddle(KpatSurface& upper, KpatSurface& lower) const { SplitAtMiddleLine(upper, lower, 255); }

void KpatSurface::SplitAtMiddleLine(KpatSurface& upper, KpatSurface& lower, int mask) const
{
    for (KpatSurface* half : {&upper, &lower}) {
        half->SetPaintAngle(PaintAngle());
        half->paintWidth = paintWidth;
        half->penWidth = penWidth;
    }
    // Sorting and repairing change the windows and records, so they are done on a copy.
    KpatSurface copy(*this);
    const KgeoBoxRep box = KpatBoxOf(copy);
    // Summed in 64 bits against overflow; the shift rounds down, so -3 and 0 give -2.
    const std::int32_t y = static_cast<std::int32_t>((std::int64_t{box.y1} + box.y2) >> 1);
    copy.SortWindowsAlongLine(y);
    copy.Repair(mask);
    KpatCutRange range;
    KpatPolyline u, d;
    const KpatPolygonRef outline(copy.Records(), copy.VertexCount());
    if (!outline.SplitAtLine(u, d, y, range)) {
        // Without a cut the whole outline goes to upper, and the cleared range makes every window
        // below be placed by its first point.
        static_cast<KpatPolygon&>(upper).Assign(outline);
        range = {};
    } else {
        upper.InsertFigure(u, 0);
        lower.InsertFigure(d, 0);
    }
    // A copy of upper's outline without windows, extended along with it below, so that windows
    // already added to upper do not affect the start point test.
    KpatPolygon upperOutline(static_cast<const KpatPolygon&>(upper));
    for (const KpatWindow* w = copy.FirstWindow(); w != nullptr; w = copy.NextWindow(w)) {
        u.Clear();
        d.Clear();
        if (range.IsSet() && w->SplitAtLine(u, d, y, range)) {
            // A window that meets the line but still lies wholly within one half stays a window;
            // only otherwise is it opened into both outlines.
            if (KpatSurfaceContains(upper, *w) == 1) {
                upper.AddNewWindow(static_cast<const KpatPolygon&>(*w));
            } else if (KpatSurfaceContains(lower, *w) == 1) {
                lower.AddNewWindow(static_cast<const KpatPolygon&>(*w));
            } else {
                // Windows come by rising x. For a clockwise outline the upper half closes along
                // the cut from right to left and the lower one from left to right, so runs go in
                // front of upper and behind lower. Otherwise the connecting edges would run back
                // over each other.
                upper.InsertFigure(u, 0);
                upperOutline.InsertFigure(u, 0);
                lower.AppendFigure(d);
            }
        } else {
            KgeoPoint start;
            // A window without a first point goes to lower.
            const bool inUpper = w->FirstPoint(start) && upperOutline.ContainsPoint(start);
            (inUpper ? upper : lower).AddNewWindow(static_cast<const KpatPolygon&>(*w));
        }
    }
}

int KpatSurface::PaintStrips(KObjArray<KgeoFigure>& out) const
{
    const int first = out.Count();
    if (WindowCount() == 0) {
        out.Add(new KpatSurface(*this));
        Inherit(out, first, *this);
        return out.Count() - first;
    }
    const double a = PaintAngle();
    KpatSurface rotated(*this);
    // Turned back by the painting angle, the strips become horizontal and the cuts plain y values.
    rotated.Rotate(-a, {0, 0});
    const KgeoBox b = KpatPolygonArcBox(rotated);
    std::vector<std::int32_t> cuts = {KgeoClamp32(std::int64_t{b.y1} - kMargin), KgeoClamp32(std::int64_t{b.y2} + kMargin)};
    std::vector<KgeoBox> windows;
    for (const KpatWindow* w = rotated.FirstWindow(); w != nullptr; w = rotated.NextWindow(w))
        windows.push_back(KpatPolygonArcBox(*w));
    // Low windows go first because a cut through one often crosses taller ones too. For windows
    // from 0 to 100 and 10 to 30, the cut at 20 serves both, while starting with the tall one
    // would need cuts at 50 and 20.
    std::stable_sort(windows.begin(), windows.end(), [](const KgeoBox& p, const KgeoBox& q) {
        return std::int64_t{p.y2} - p.y1 < std::int64_t{q.y2} - q.y1;
    });
    for (const KgeoBox& w : windows) {
        const bool crossed = std::any_of(cuts.begin(), cuts.end(), [&](std::int32_t c) {
            // A cut that merely runs along the window's lower or upper edge would not open it and
            // does not count.
            return KgeoCompare(w.y1, c) < 0 && KgeoCompare(w.y2, c) > 0;
        });
        if (!crossed)
            cuts.push_back(static_cast<std::int32_t>(std::trunc((static_cast<double>(w.y1) + w.y2) * 0.5)));
    }
    std::sort(cuts.begin(), cuts.end());
    const std::int32_t x1 = KgeoClamp32(std::int64_t{b.x1} - kMargin);
    const std::int32_t x2 = KgeoClamp32(std::int64_t{b.x2} + kMargin);
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const std::int32_t h0 = cuts[i];
        const std::int32_t h1 = cuts[i + 1];
        if (h0 == h1)
            continue;
        KgeoLine low({x1, h0}, {x2, h0});
        KgeoLine high({x1, h1}, {x2, h1});
        if (a != 0) {
            low.Rotate(a, {0, 0});
            high.Rotate(a, {0, 0});
        }
        const KgeoPoint corners[4] = {low.start, high.start, high.end, low.end};
        KpatSurface strip(corners, 4);
        // These flags hold by construction: the corners are distinct, none lies between its
        // neighbours on a line, and their order is known.
        strip.flags = RepairedDuplicates | RepairedCollinear | OrientationKnown;
        // The strip is turned back to the painting angle and meets the original surface, so the
        // pieces do not inherit rounding from the rotated copy.
        KpatIntersectFigures(strip, *this, out);
    }
    Inherit(out, first, *this);
    return out.Count() - first;
}

// Shrinks the surface by 100, subtracts a band 200 wide along the polyline, and grows the
// remaining pieces by 100. A piece edge 100 away from the polyline thus comes back to it, and the
// outer edges return to their old place.
int KpatSurface::SplitByPolyline(const KpatPolyline& polyline, KObjArray<KgeoFigure>& out) const
{
    const int first = out.Count();
    KpatPolyline cut(polyline);
    if (!cut.SetWidth(2 * kMargin, -1)) {
        out.Add(new KpatSurface(*this));
        return 1;
    }
    KObjArray<KgeoFigure> shrunk;
    KpatOffsetFigure(*this, kMargin, KpatOffsetInward | KpatOffsetCorners, shrunk, 0);
    KpatOutlineMaker maker(0, nullptr, nullptr, KpatOutlineMaker::TextBoxes);
    KObjArray<KgeoFigure> band;
    maker.MakeOutline(cut, band, 0, 0, 0, 0);
    KObjArray<KgeoFigure> pieces;
    for (int i = 0; i < shrunk.Count(); ++i)
        static_cast<const KpatPolygon*>(shrunk[i])->Subtract(band, pieces);
    shrunk.DeleteAll();
    for (int i = 0; i < pieces.Count(); ++i)
        KpatOffsetFigure(*pieces[i], kMargin, KpatOffsetCorners, out, 0);
    pieces.DeleteAll();
    band.DeleteAll();
    // A narrow surface can vanish in the shrinking; the caller then still gets the whole surface
    // as one piece.
    if (out.Count() == first)
        out.Add(new KpatSurface(*this));
    else
        Inherit(out, first, *this);
    return out.Count() - first;
}
