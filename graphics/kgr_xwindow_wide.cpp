// Wide lines of the window device: lines, arcs, dash pieces, dots and polylines wider than a pixel are
// outlines of device points filled with the current fill pattern (so wide traces take the area patterns);
// their ends are flat, round or square (end style), the corners of polylines bevelled, rounded or mitred
// (join style). Offsets are computed in doubles and rounded half away from zero. The point lists grow as
// needed: a polyline of any number of vertices and round joins gets its whole outline.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_arc_points.h"
#include "graphics/kgr_join_corner.h"
#include "graphics/kgr_point_helpers.h"
#include "graphics/kgr_xwindow.h"

namespace {

// The wide arcs kept by their directions' cells (KgrWideArcCache): walks of at most kKeptArcMaxSteps steps
// from directions of length at most sqrt(kKeptArcUnit) (the limits KgrKeptArcNote::WalksAlike counts on).
constexpr int kKeptArcMaxSteps = 8192;
constexpr double kKeptArcUnit = 1 + 1e-4;

struct Offsets {
    KgeoPoint left, right;   // p + h n and p - h n for the direction's normal n = (-uy, ux)
};

// The offsets at p across the direction (ux, uy).
Offsets OffsetsAcross(const KgeoPoint& p, double ux, double uy, int h)
{
    const std::int64_t e = KgeoRound(h * uy), f = KgeoRound(h * ux);
    return {{KgeoClamp32(p.x - e), KgeoClamp32(p.y + f)}, {KgeoClamp32(p.x + e), KgeoClamp32(p.y - f)}};
}

// The rounded offset from a point to its left side across the segment a -> b (h times the normal): the
// offsets at any point of the segment are that point plus and minus it, as OffsetsAcross gives them, so a
// polyline works it out once per segment.
KgeoPoint NormalOf(const KgeoPoint& a, const KgeoPoint& b, int h)
{
    double ux, uy;
    KgrDistanceAndDirection(a, b, &ux, &uy);
    return {-KgeoRound(h * uy), KgeoRound(h * ux)};
}

inline __attribute__((always_inline)) Offsets OffsetsBy(const KgeoPoint& p, const KgeoPoint& normal)
{
    return {{KgeoClamp32(std::int64_t{p.x} + normal.x), KgeoClamp32(std::int64_t{p.y} + normal.y)},
            {KgeoClamp32(std::int64_t{p.x} - normal.x), KgeoClamp32(std::int64_t{p.y} - normal.y)}};
}

KgeoPoint Along(const KgeoPoint& p, const KgeoPoint& a, const KgeoPoint& b, double d)
{
    double ux, uy;
    KgrDistanceAndDirection(a, b, &ux, &uy);
    return {KgeoClamp32(p.x + std::int64_t{KgeoRound(d * ux)}), KgeoClamp32(p.y + std::int64_t{KgeoRound(d * uy)})};
}

// The box of an outline (right and bottom inclusive) into `box` when no point after the second equals the
// one before it, so that its fill may take the points as they are; false when one does.
bool RepeatFreeBox(const std::vector<KgeoPoint>& outline, KgeoBoxRep* box)
{
    const KgeoPoint* p = outline.data();
    const std::size_t n = outline.size();
    if (n == 0)
        return false;
    std::int32_t x1 = p[0].x, y1 = p[0].y, x2 = x1, y2 = y1;
    for (std::size_t i = 1; i < n; ++i) {
        if (p[i] == p[i - 1] && i >= 2)   // most points differ from the one before in x already
            return false;
        x1 = std::min(x1, p[i].x);
        y1 = std::min(y1, p[i].y);
        x2 = std::max(x2, p[i].x);
        y2 = std::max(y2, p[i].y);
    }
    *box = {x1, y1, x2, y2};
    return true;
}

// The points base + points[i] appended to `out`, last first when `reversed` (RoundArc's answer).
inline __attribute__((always_inline)) void AppendArc(const KgeoPoint* points, int count, const KgeoPoint& base,
                                                     std::vector<KgeoPoint>& out, bool reversed)
{
    if (reversed) {
        for (int i = count - 1; i >= 0; --i)
            out.push_back({base.x + points[i].x, base.y + points[i].y});
    } else {
        for (int i = 0; i < count; ++i)
            out.push_back({base.x + points[i].x, base.y + points[i].y});
    }
}

// Whether an arc of radius r about `centre` between these ends has a slot in KgrSmallArcTable (radius 1 or
// 2, ends within 2 of the centre, the centre well inside the limits, so that its walk reaches at most a few
// pixels from it); its ends' offsets from the centre into f and t when it has.
inline __attribute__((always_inline)) bool SmallArcEnds(const KgeoPoint& centre, int r, const KgeoPoint& from,
                                                        const KgeoPoint& to, KgeoPoint* f, KgeoPoint* t)
{
    constexpr std::int64_t kSmallRoom = KgrDeviceLimit() - 16;
    const std::int64_t fx = std::int64_t{from.x} - centre.x, fy = std::int64_t{from.y} - centre.y;
    const std::int64_t tx = std::int64_t{to.x} - centre.x, ty = std::int64_t{to.y} - centre.y;
    if (!KgrSmallArcTable::Fits(r, fx, fy, tx, ty) || std::llabs(centre.x) >= kSmallRoom ||
        std::llabs(centre.y) >= kSmallRoom)
        return false;
    *f = {static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)};
    *t = {static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)};
    return true;
}

}  // namespace

// The points of an arc of radius r around the centre from one point to another, in the direction of
// increasing angle, consecutive duplicates dropped; appended to `out` in that order, or last point first
// when `reversed` (a join on the left side, which the outline runs along backwards).
// The smallest arcs, the ends and joins of thin tracks, are found by their slot in smallArcs_ here, small
// enough to go in line in the callers; the others, and a small arc met for the first time, are walked or
// taken from the cache of arc offsets by RoundArcWalked.
inline __attribute__((always_inline)) void KgrXWindow::RoundArc(const KgeoPoint& centre, int r, int steps,
                                                                const KgeoPoint& from, const KgeoPoint& to,
                                                                std::vector<KgeoPoint>& out, bool reversed) const
{
    KgeoPoint f, t;
    int count = 0;
    if (SmallArcEnds(centre, r, from, to, &f, &t)) {
        if (const KgeoPoint* points = smallArcs_.Find(r, steps, f, t, &count)) {
            AppendArc(points, count, centre, out, reversed);
            return;
        }
    }
    RoundArcWalked(centre, r, steps, from, to, out, reversed);
}

// RoundArc for an arc not found in smallArcs_: a small one is walked and kept there; a larger one is copied
// from the cache of arc offsets when it has been walked before (kgr_round_arc_cache.h).
void KgrXWindow::RoundArcWalked(const KgeoPoint& centre, int r, int steps, const KgeoPoint& from, const KgeoPoint& to,
                                std::vector<KgeoPoint>& out, bool reversed) const
{
    KgeoPoint f, t;
    if (SmallArcEnds(centre, r, from, to, &f, &t)) {
        const KgrArc arc(centre, r, from, to);
        ArcRecordToPointsUnique(arc, walk_);
        walk_.front() = from;
        walk_.back() = to;
        smallArcs_.Store(r, steps, f, t, centre, walk_.data(), static_cast<int>(walk_.size()));
        AppendArc(walk_.data(), static_cast<int>(walk_.size()), {0, 0}, out, reversed);
        return;
    }
    // The walk's points lie within the ends' distance of the centre (plus rounding): none can reach the
    // device limits, so they are the centre plus offsets that do not depend on it.
    const std::int64_t fx = std::int64_t{from.x} - centre.x, fy = std::int64_t{from.y} - centre.y;
    const std::int64_t tx = std::int64_t{to.x} - centre.x, ty = std::int64_t{to.y} - centre.y;
    const std::int64_t reach = std::max(std::llabs(fx) + std::llabs(fy), std::llabs(tx) + std::llabs(ty)) + 4;
    const bool cacheable = r > 0 && r < 4096 && reach < 8192 && std::llabs(centre.x) + reach < KgrDeviceLimit() &&
                           std::llabs(centre.y) + reach < KgrDeviceLimit();
    int count = 0;
    const KgeoPoint* points = nullptr;
    KgrRoundArcCache::Key key{};
    if (cacheable) {   // the offsets are then well within 32 bits
        key = {r, steps, {static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy)},
               {static_cast<std::int32_t>(tx), static_cast<std::int32_t>(ty)}};
        points = roundArcs_.Find(key, &count);
    }
    KgeoPoint base = centre;   // the points are base plus points[i]
    if (points == nullptr) {
        const KgrArc arc(centre, r, from, to);
        ArcRecordToPointsUnique(arc, walk_);
        walk_.front() = from;
        walk_.back() = to;
        if (cacheable)
            roundArcs_.Store(key, centre, walk_.data(), static_cast<int>(walk_.size()));
        points = walk_.data();
        count = static_cast<int>(walk_.size());
        base = {0, 0};
    }
    AppendArc(points, count, base, out, reversed);
}

void KgrXWindow::FillOutline(std::vector<KgeoPoint>& outline)
{
    PolygonFill(FillPattern(), outline.data(), static_cast<int>(outline.size()));
}

void KgrXWindow::Dot(const KgeoPoint& p, int h)
{
    const int style = WideLineMode();
    if (style == 0 || h <= 0) {
        BackPixel(p.x, p.y);
        return;
    }
    std::vector<KgeoPoint>& outline = wide_;
    if (style == 1) {
        CircleToPoints(KgeoCircle(p, h), outline);
    } else {
        outline = {{KgeoClamp32(std::int64_t{p.x} - h), KgeoClamp32(std::int64_t{p.y} - h)},
                   {KgeoClamp32(std::int64_t{p.x} + h), KgeoClamp32(std::int64_t{p.y} - h)},
                   {KgeoClamp32(std::int64_t{p.x} + h), KgeoClamp32(std::int64_t{p.y} + h)},
                   {KgeoClamp32(std::int64_t{p.x} - h), KgeoClamp32(std::int64_t{p.y} + h)}};
    }
    FillOutline(outline);
}

void KgrXWindow::WideLine(const KgeoPoint& a, const KgeoPoint& b, int h)
{
    switch (WideLineMode()) {
    case 1: WideLineRound(a, b, h); break;
    case 2: WideLineSquare(a, b, h); break;
    default: WideLineFlat(a, b, h); break;
    }
}

void KgrXWindow::WideLineFlat(const KgeoPoint& a, const KgeoPoint& b, int h)
{
    if (h <= 0) {
        BackLine(a.x, a.y, b.x, b.y);
        return;
    }
    if (a == b) {
        BackPixel(a.x, a.y);
        return;
    }
    std::vector<KgeoPoint>& outline = wide_;
    outline.resize(4);
    KgrButtRectangle(a, b, outline.data(), h);
    FillOutline(outline);
}

void KgrXWindow::WideLineRound(const KgeoPoint& a, const KgeoPoint& b, int h)
{
    if (h <= 0) {
        BackLine(a.x, a.y, b.x, b.y);
        return;
    }
    std::vector<KgeoPoint>& outline = wide_;
    outline.clear();
    if (a == b) {
        CircleToPoints(KgeoCircle(a, h), outline);
        FillOutline(outline);
        return;
    }
    // Both ends within the limits where RoundArc keeps its walks as offsets (the ends' offsets from their
    // centres are at most h in each coordinate): the outline is then the first end plus offsets that depend
    // on h, the step count and b - a only.
    const std::int64_t room = KgrDeviceLimit() - 2 * std::int64_t{h} - 4;
    const bool keep = LineStyle() != 4 && h < 2048 && std::llabs(a.x) < room && std::llabs(a.y) < room &&
                      std::llabs(b.x) < room && std::llabs(b.y) < room;
    KgrCosSin rotation;
    const int steps = StepRule(h, &rotation);
    KgrRoundLineCache::Key key{};
    if (keep) {
        key = {h, steps, {b.x - a.x, b.y - a.y}};
        int count = 0;
        KgrKeptFillNote* note = nullptr;
        if (const KgeoPoint* offsets = roundLines_.Find(key, &count, &note)) {
            FillKept(a, offsets, count, *note, outline);
            return;
        }
    }
    double ux, uy;   // one direction for both ends
    KgrDistanceAndDirection(a, b, &ux, &uy);
    const Offsets atA = OffsetsAcross(a, ux, uy, h), atB = OffsetsAcross(b, ux, uy, h);
    RoundArc(a, h, steps, atA.left, atA.right, outline);    // round the back of a
    RoundArc(b, h, steps, atB.right, atB.left, outline);    // round the front of b
    KgrKeptFillNote* note = keep ? roundLines_.Store(key, a, outline.data(), static_cast<int>(outline.size())) : nullptr;
    if (LineStyle() == 4) {
        outline.push_back(outline.front());
        DrawStyledPolyline(outline.data(), static_cast<int>(outline.size()), 0);
        return;
    }
    FillOutlineNoting(outline, note);
}

// Whether the fill of an outline goes plainly to one polygon of the back end: a solid fill pattern (no
// user pattern, no hatch), no region painting pending.
bool KgrXWindow::FillsPlainPolygon() const
{
    const int pattern = FillPattern();
    return pattern != 0 && pattern != 2 && pattern != 3 && pattern <= 6 && paintRegion_ == 0;
}

// FillOutline, noting in `note` (when given) the shape the fill's polygon was drawn from.
void KgrXWindow::FillOutlineNoting(std::vector<KgeoPoint>& outline, KgrKeptFillNote* note)
{
    if (note == nullptr || !FillsPlainPolygon()) {
        FillOutline(outline);
        return;
    }
    note->ticket = {};
    note->filled = 0;
    notedFill_ = note;
    FillOutline(outline);
    notedFill_ = nullptr;
}

// A kept outline at `base` filled: from the shape its fill was drawn from when that can be, else from its
// points moved there (noting the new shape).
void KgrXWindow::FillKept(const KgeoPoint& base, const KgeoPoint* offsets, int count, KgrKeptFillNote& note,
                          std::vector<KgeoPoint>& outline)
{
    if (FillKeptOutline(base, offsets, count, note))
        return;
    outline.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        outline[static_cast<std::size_t>(i)] = {base.x + offsets[i].x, base.y + offsets[i].y};
    FillOutlineNoting(outline, &note);
}

// The fill of a kept outline at `base` (its offsets given) painted from the shape its fill was drawn from
// before, with the calls, batch and dirty area of FillOutline; false, having done nothing, when the note
// holds no shape or the fill would take another path.
bool KgrXWindow::FillKeptOutline(const KgeoPoint& base, const KgeoPoint* offsets, int count, KgrKeptFillNote& note)
{
    const GdiShapeTicket& ticket = note.ticket;
    if (ticket.cache == nullptr || !FillsPlainPolygon() || (note.filled <= 3 && PatternOutline() == 1))
        return false;
    const GdiPoint first{base.x + offsets[0].x, base.y + offsets[0].y};
    const int x1 = first.x + ticket.left, y1 = first.y + ticket.top;
    const int x2 = first.x + ticket.right, y2 = first.y + ticket.bottom;
    BeginBatch();
    SetPatternFill(0);
    const KgeoBox& w = WindowBox();
    GdiDC* dc = BeginDraw();
    AddDirtyPoint(x1, y1);
    AddDirtyPoint(x2, y2);
    if (dc != nullptr && !(x2 < 0 || y2 < 0 || x1 > w.x2 || y1 > w.y2)) {
        dc->SetPolyFillMode(GdiFillRule::Winding);
        if (!dc->PolygonFromTicket(ticket, first)) {   // the polygon the fill would draw, from its points
            wide_.resize(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i)
                wide_[static_cast<std::size_t>(i)] = {base.x + offsets[i].x, base.y + offsets[i].y};
            const int m = DropRepeatedPoints(wide_.data(), count, outline_);
            CopyToGdiPoints(outline_.data(), m);   // the box is the ticket's, noted above
            dc->Polygon(gdiPoints_.data(), m, &note.ticket);
        }
    }
    EndDraw();
    SetPatternFill(0);
    EndBatch();
    return true;
}

void KgrXWindow::WideLineSquare(const KgeoPoint& a, const KgeoPoint& b, int h)
{
    if (h <= 0) {
        BackLine(a.x, a.y, b.x, b.y);
        return;
    }
    std::vector<KgeoPoint>& outline = wide_;
    outline.resize(4);
    if (a == b) {
        outline = {{a.x - h, a.y - h}, {a.x + h, a.y - h}, {a.x + h, a.y + h}, {a.x - h, a.y + h}};
    } else {
        KgrSquareRectangle(a, b, outline.data(), h);
    }
    FillOutline(outline);
}

void KgrXWindow::DashPiece(const KgeoPoint& s, const KgeoPoint& t, const KgeoPoint& from, const KgeoPoint& to,
                           double length, int h)
{
    if (from == to) {
        Dot(from, h);
        return;
    }
    if (h <= 0) {
        BackLine(from.x, from.y, to.x, to.y);
        return;
    }
    std::vector<KgeoPoint>& outline = wide_;
    outline.resize(4);
    switch (WideLineMode()) {
    case 1: {
        const KgeoPoint far = Along(from, s, t, length);
        double ux, uy;
        KgrDistanceAndDirection(s, t, &ux, &uy);
        const Offsets start = OffsetsAcross(from, ux, uy, h), end = OffsetsAcross(far, ux, uy, h);
        KgrCosSin rotation;
        const int steps = StepRule(h, &rotation);
        outline.clear();
        RoundArc(from, h, steps, start.left, start.right, outline);
        RoundArc(far, h, steps, end.right, end.left, outline);
        break;
    }
    case 2: KgrSquarePiece(from, s, t, length, outline.data(), h); break;
    default: KgrButtPiece(from, s, t, length, outline.data(), h); break;
    }
    FillOutline(outline);
}

void KgrXWindow::WideArc(const KgeoPoint& c, int r, double sx, double sy, double ex, double ey, int h)
{
    const int style = WideLineMode();
    const KgeoPoint endCentre{KgeoRound(c.x + r * ex), KgeoRound(c.y + r * ey)};
    const KgeoPoint startCentre{KgeoRound(c.x + r * sx), KgeoRound(c.y + r * sy)};
    // Within the limits where no walk is clamped (directions of at most unit length keep every walk within
    // its radius, plus rounding, of the centre), the outline is the centre plus offsets that the key gives.
    // Directions that are not nearly equal are never taken for a full turn, in a cell or out of it.
    const std::int64_t reach = std::int64_t{r} + h + 8;
    bool keep = r >= 0 && h > 0 && h < 2048 && reach < 8192 && std::llabs(c.x) + reach < KgrDeviceLimit() &&
                std::llabs(c.y) + reach < KgrDeviceLimit() && sx * sx + sy * sy <= kKeptArcUnit &&
                ex * ex + ey * ey <= kKeptArcUnit && std::fabs(sx - ex) + std::fabs(sy - ey) > 1e-9;
    KgrWideArcCache::Key key{};
    std::vector<KgeoPoint>& outline = wide_;
    const bool capped = style == 1;
    KgrCosSin rotation;
    const int capSteps = capped && h > 0 ? StepRule(h, &rotation) : 0;   // the round caps' walks
    if (keep) {
        key = {r, h, style, StepRule(r + h, &rotation), r - h > 0 ? StepRule(r - h, &rotation) : 0,
               capSteps, KgrDirectionCell(sx), KgrDirectionCell(sy), KgrDirectionCell(ex), KgrDirectionCell(ey),
               capped ? KgeoPoint{startCentre.x - c.x, startCentre.y - c.y} : KgeoPoint{0, 0},
               capped ? KgeoPoint{endCentre.x - c.x, endCentre.y - c.y} : KgeoPoint{0, 0}};
        keep = key.outerSteps <= kKeptArcMaxSteps && key.innerSteps <= kKeptArcMaxSteps;
        int count = 0;
        KgrKeptArcNote* note = nullptr;
        const KgeoPoint* offsets = keep ? wideArcs_.Find(key, &count, &note) : nullptr;
        if (offsets != nullptr && note->WalksAlike(std::int64_t{r} + h, sx, sy, ex, ey)) {
            FillKept(c, offsets, count, note->fill, outline);
            return;
        }
    }
    KgrArc outerArc, innerArc;
    outerArc.cx = innerArc.cx = c.x;
    outerArc.cy = innerArc.cy = c.y;
    outerArc.startX = innerArc.startX = sx;
    outerArc.startY = innerArc.startY = sy;
    outerArc.endX = innerArc.endX = ex;
    outerArc.endY = innerArc.endY = ey;
    outerArc.radius = KgeoClamp32(std::int64_t{r} + h);
    innerArc.radius = KgeoClamp32(std::int64_t{r} - h);
    std::vector<KgeoPoint>& inner = inner_;
    // A kept outline's walks are measured for their margin.
    double margin = 0.5;
    auto walk = [&](const KgrArc& arc, std::vector<KgeoPoint>& points) {
        if (keep)
            margin = std::min(margin, ArcRecordToPointsWithMargin(arc, points));
        else
            ArcRecordToPointsUnique(arc, points);
    };
    auto store = [&]() -> KgrKeptFillNote* {
        if (!keep)
            return nullptr;
        KgrKeptArcNote* note = wideArcs_.Store(key, c, outline.data(), static_cast<int>(outline.size()));
        if (note == nullptr)
            return nullptr;
        *note = {{}, sx, sy, ex, ey, margin};
        return &note->fill;
    };
    walk(outerArc, outline);
    if (innerArc.radius <= 0) {
        outline.push_back(c);   // thinner than its width: a sector through the centre
        FillArcOutline(c, outline, store());
        return;
    }
    walk(innerArc, inner);
    const KgeoPoint firstOuter = outline.front();
    const KgeoPoint lastOuter = outline.back();
    const KgeoPoint lastInner = inner.back();
    auto extend = [&](const KgeoPoint& from, const KgeoPoint& to, const KgeoPoint& p) {
        const double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
        const double d = std::sqrt(dx * dx + dy * dy);
        const double f = d > 0 ? h / d : 0.0;
        return KgeoPoint{KgeoClamp32(p.x + std::int64_t{KgeoRound(-dy * f)}), KgeoClamp32(p.y + std::int64_t{KgeoRound(dx * f)})};
    };
    auto capWithoutEnds = [&](const KgeoPoint& centre, const KgeoPoint& from, const KgeoPoint& to) {
        joinArc_.clear();
        RoundArc(centre, h, capSteps, from, to, joinArc_);
        if (joinArc_.size() > 2)
            outline.insert(outline.end(), joinArc_.begin() + 1, joinArc_.end() - 1);
    };
    if (style == 1) {
        capWithoutEnds(endCentre, lastOuter, lastInner);
    } else if (style == 2) {
        outline.push_back(extend(lastInner, lastOuter, lastOuter));
        outline.push_back(extend(lastInner, lastOuter, lastInner));
    }
    outline.insert(outline.end(), inner.rbegin(), inner.rend());
    if (style == 1) {
        capWithoutEnds(startCentre, outline.back(), firstOuter);
    } else if (style == 2) {
        const KgeoPoint last = outline.back();
        outline.push_back(extend(firstOuter, last, last));
        outline.push_back(extend(firstOuter, last, firstOuter));
    }
    FillArcOutline(c, outline, store());
}

// A wide arc's outline about `centre` filled: from the shape of an equal outline (about any centre) filled
// before when there is one, else plainly, keeping the outline by its points. `note` (when given) is the
// outline's note in wideArcs_, which is left holding the same shape.
void KgrXWindow::FillArcOutline(const KgeoPoint& centre, std::vector<KgeoPoint>& outline, KgrKeptFillNote* note)
{
    const int count = static_cast<int>(outline.size());
    // A centre within the limits keeps every offset from it within 17 bits.
    if (count > KgrArcOutlineCache::kMaxPoints || std::llabs(centre.x) > KgrDeviceLimit() ||
        std::llabs(centre.y) > KgrDeviceLimit()) {
        FillOutlineNoting(outline, note);
        return;
    }
    // The offsets, hashed as they are worked out, and kept for the compare with an outline found.
    static_assert(sizeof(KgeoPoint) == 2 * sizeof(std::int32_t));
    KgeoPoint own[KgrArcOutlineCache::kMaxPoints];
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (int i = 0; i < count; ++i) {
        const KgeoPoint& p = outline[static_cast<std::size_t>(i)];
        own[i] = {p.x - centre.x, p.y - centre.y};
        const std::uint64_t offset = std::uint64_t{static_cast<std::uint32_t>(own[i].x)} << 32 |
                                     static_cast<std::uint32_t>(own[i].y);
        hash = (hash ^ offset) * 0x100000001B3ull;
    }
    const KgrOutlineKey key{hash, count};
    int keptCount = 0;
    KgrKeptFillNote* kept = nullptr;
    const KgeoPoint* offsets = arcOutlines_.Find(key, &keptCount, &kept);
    if (offsets != nullptr && keptCount == count &&
        std::memcmp(own, offsets, static_cast<std::size_t>(count) * sizeof(KgeoPoint)) == 0) {
        FillKept(centre, offsets, count, *kept, outline);
    } else {
        kept = arcOutlines_.Store(key, centre, outline.data(), count);
        FillOutlineNoting(outline, kept != nullptr ? kept : note);
    }
    if (note != nullptr && kept != nullptr)
        *note = *kept;
}

// The join of the inner vertex p (from a, towards b; the segments' normals given, as NormalOf makes them):
// the inner side gets the corner point of its two offset lines (or its two offset points when a segment at
// p is too short for it), the outer side its two offset points (bevel), an arc (round) or the corner point
// too (miter).
inline __attribute__((always_inline)) void KgrXWindow::Join(const KgeoPoint& a, const KgeoPoint& p,
                                                            const KgeoPoint& b, const KgeoPoint& inNormal,
                                                            const KgeoPoint& outNormal, int h, int steps)
{
    const Offsets in = OffsetsBy(p, inNormal), out = OffsetsBy(p, outNormal);
    const __int128 c = static_cast<__int128>(std::int64_t{p.x} - a.x) * (std::int64_t{b.y} - a.y) -
                       static_cast<__int128>(std::int64_t{p.y} - a.y) * (std::int64_t{b.x} - a.x);
    const int style = AuxLineMode();
    auto squared = [](const KgeoPoint& u, const KgeoPoint& v) {
        const std::int64_t dx = std::int64_t{v.x} - u.x, dy = std::int64_t{v.y} - u.y;
        return dx * dx + dy * dy;
    };
    auto corner = [&](const KgeoPoint& first, const KgeoPoint& second, std::vector<KgeoPoint>& side) {
        const KgeoPoint m = KgrMiterPoint(p, first, second);
        if (KgrCornerTooFar(p, m, std::min(squared(a, p), squared(p, b)), style != 2)) {
            side.push_back(first);
            side.push_back(second);
        } else {
            side.push_back(m);
        }
    };
    if (style == 2) {
        if (c > 0) {
            corner(in.left, out.left, outline_);
            rightStack_.push_back(KgrMiterPoint(p, in.right, out.right));
        } else if (c < 0) {
            outline_.push_back(KgrMiterPoint(p, in.left, out.left));
            corner(in.right, out.right, rightStack_);
        } else {
            outline_.push_back(KgrMiterPoint(p, in.left, out.left));
            rightStack_.push_back(KgrMiterPoint(p, in.right, out.right));
        }
        return;
    }
    if (c >= 1) {
        corner(in.left, out.left, outline_);
        if (style == 1) {
            RoundArc(p, h, steps, in.right, out.right, rightStack_);
        } else {
            rightStack_.push_back(in.right);
            rightStack_.push_back(out.right);
        }
    } else if (c <= -1) {
        if (style == 1) {
            RoundArc(p, h, steps, out.left, in.left, outline_, true);
        } else {
            outline_.push_back(in.left);
            outline_.push_back(out.left);
        }
        corner(in.right, out.right, rightStack_);
    } else {
        outline_.push_back(in.left);
        rightStack_.push_back(in.right);
    }
}

void KgrXWindow::WidePolyline(const KgeoPoint* points, int count, int h)
{
    if (count <= 0)
        return;
    if (count == 1) {
        if (WideLineMode() == 0)
            DrawWideDot(points[0]);
        else
            Dot(points[0], h);
        return;
    }
    if (count == 2) {
        WideLine(points[0], points[1], h);
        return;
    }
    const int style = WideLineMode();
    KgrCosSin rotation;   // every round end and join has radius h
    const int steps = h > 0 && (style == 1 || AuxLineMode() == 1) ? StepRule(h, &rotation) : 0;
    outline_.clear();
    rightStack_.clear();
    const KgeoPoint& a0 = points[0];
    const KgeoPoint& a1 = points[1];
    KgeoPoint normal = NormalOf(a0, a1, h);   // of the segment that ends at the next vertex
    if (style == 1) {
        const Offsets s = OffsetsBy(a0, normal);
        RoundArc(a0, h, steps, s.left, s.right, rightStack_);
    } else {
        const KgeoPoint base = style == 2 ? Along(a0, a1, a0, h) : a0;
        const Offsets s = OffsetsBy(base, normal);
        outline_.push_back(s.left);
        rightStack_.push_back(s.right);
    }
    for (int i = 1; i + 1 < count; ++i) {
        const KgeoPoint next = NormalOf(points[i], points[i + 1], h);
        Join(points[i - 1], points[i], points[i + 1], normal, next, h, steps);
        normal = next;
    }
    const KgeoPoint& an = points[count - 1];
    const KgeoPoint& am = points[count - 2];
    if (style == 1) {
        const Offsets e = OffsetsBy(an, normal);
        RoundArc(an, h, steps, e.right, e.left, rightStack_);
    } else {
        const KgeoPoint base = style == 2 ? Along(an, am, an, h) : an;
        const Offsets e = OffsetsBy(base, normal);
        outline_.push_back(e.left);
        rightStack_.push_back(e.right);
    }
    outline_.reserve(outline_.size() + rightStack_.size());
    for (auto i = rightStack_.rbegin(); i != rightStack_.rend(); ++i)
        outline_.push_back(*i);
    wide_.swap(outline_);
    KgeoBoxRep box;
    const bool repeatFree = RepeatFreeBox(wide_, &box);
    PolygonFill(FillPattern(), wide_.data(), static_cast<int>(wide_.size()), repeatFree ? &box : nullptr);
}
