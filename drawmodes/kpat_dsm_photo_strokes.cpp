// The photo-aperture mode's strokes for tapered arcs and fillets. A tapered arc is filled by contours:
// the outline of the wide arc taken half the narrower width inside, then the outlines of the same arc with
// its wider end narrowed step by step, and its centre arc. A fillet is exposed by the aperture moving
// along its flanks (the fillet narrowed by half the track width, the path of the aperture's centre) and
// by strokes across its axis, one track width apart.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawmodes/kpat_dsm_photo.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_region_front.h"
#include "pattern/kpat_surface.h"

namespace {

// Strokes wider than an aperture and longer than this are drawn as contours; beyond, the disc steps
// stop (a bounded walk, whatever the widths say).
constexpr int kMaxContours = 4096;

// A polyline of the closed outline of the figure, written as one stroke.
void StrokeOutline(KpatDsmBase& mode, const KpatPolygon& outline)
{
    KpatPolyline polyline;
    outline.ToPolyline(polyline);
    mode.AddVertexPolyline(polyline.Records(), polyline.VertexCount(), KpatPrimSolid);
}

// The outline of the wide arc, offset half the narrower width inwards; of the pieces the first, or a later
// one with at least as many records and as large an area.
void StrokeContour(KpatDsmBase& mode, const KpatArc& arc, std::int32_t narrow)
{
    KpatVertex outline[KpatArc::kMaxOutlineRecords];
    const int n = arc.OutlineVertices(outline);
    if (n == 0)
        return;
    KpatSurface area(outline, n);
    KObjArray<KgeoFigure> pieces;
    KpatOffsetFigure(area, narrow / 2, KpatOffsetInward, pieces, 0);
    const KpatPolygon* best = nullptr;
    for (int i = 0; i < pieces.Count(); ++i) {
        const auto* piece = static_cast<const KpatPolygon*>(pieces.Items()[i]);
        if (piece != nullptr && (best == nullptr || (piece->VertexCount() >= best->VertexCount() && piece->Area() >= best->Area())))
            best = piece;
    }
    if (best != nullptr)
        StrokeOutline(mode, *best);
    pieces.DeleteAll();
}

void WriteArc(KpatDsmBase& mode, const KgeoArc& arc)
{
    KpatVertex triple[3];
    triple[0].SetArc(arc);
    mode.AddVertexPolyline(triple, 3, KpatPrimSolid);
}

}  // namespace

void KpatDsmPhotoAperture::DrawTaperedArc(const KpatArc& arc)
{
    const std::int32_t a = arc.startWidth, b = arc.endWidth;
    const std::int32_t n = std::min(a, b), m = std::max(a, b);
    if (n <= 0)
        return;
    const bool endWider = b >= a;
    const KgeoPoint wideEnd = endWider ? arc.end : arc.start;
    if (arc.CheckTaper() == 0) {
        // The wider end as a disc of rings one aperture apart.
        const std::int32_t outer = m / 2 - n / 2;   // both halves, so no overflow
        const auto ring = [&](std::int32_t radius) {
            StrokeOutline(*this, KpatPolygon(KgeoCircle(wideEnd, radius)));
        };
        if (outer > 0)
            ring(outer);
        const std::int32_t step = n / 2;
        for (int k = 1; step > 0 && k < kMaxContours && static_cast<std::int64_t>(k) * step < outer; ++k)
            ring(k * step);
        return;
    }
    KpatArc filled = arc;
    KgeoArc reference;
    bool cut = false;
    const double sweep = arc.SweepAngle();
    if (sweep > std::numbers::pi / 2 && std::fabs(sweep - std::numbers::pi / 2) > std::numbers::pi / 180) {
        // Only the quarter turn at the wider end is tapered; the rest keeps the narrow width.
        KgeoPoint cutPoint = wideEnd;
        const double turn = (endWider ? -1.0 : 1.0) * (arc.IsClockwise() ? -1.0 : 1.0) * std::numbers::pi / 2;
        cutPoint.RotateAbout(turn, arc.Centre());
        KgeoArc narrowPart = arc, widePart = arc;
        if (endWider) {
            narrowPart.SetEnd(cutPoint);
            widePart.SetStart(cutPoint);
        } else {
            widePart.SetEnd(cutPoint);
            narrowPart.SetStart(cutPoint);
        }
        filled = KpatArc(widePart, endWider ? n : m, endWider ? m : n);
        reference = narrowPart;
        cut = true;
    }
    StrokeContour(*this, filled, n);
    std::int64_t k = (std::int64_t{m} + n - 1) / n;
    if (k % 2 != 0)
        ++k;
    for (std::int64_t i = 2; i <= k - 2 && i / 2 < kMaxContours; i += 2) {
        if ((i - 1) * n >= std::abs(std::int64_t{a} - b))
            continue;
        KpatArc narrowed = filled;
        (endWider ? narrowed.endWidth : narrowed.startWidth) = KgeoClamp32(i * n);
        StrokeContour(*this, narrowed, n);
    }
    if (std::abs(std::int64_t{a} - b) < 1000)
        WriteArc(*this, arc);
    else if (cut && reference.Length() > 0 && sweep > reference.SweepAngle())
        WriteArc(*this, reference);
}

// ---- Fillets ----

namespace {

bool IsDrawable(const KpatFillet& f)
{
    return f.tipRadius != -1 && f.width != -1 && f.width > 0 && f.start != f.direction;
}

// The fillet collapses to a wide line: no length, not wider than its track, or shorter than its tip.
bool IsDegenerate(const KpatFillet& f)
{
    KgeoPoint end;
    f.EndPoint(&end);
    return f.length <= 0 || 2LL * f.tipRadius <= f.width ||
           KgeoDistance(f.start, end) <= KgeoRound(f.tipRadius - f.width / 2.0);
}

// The path of the aperture's centre: the fillet narrowed by half its track, with no track of its own.
KpatFillet CentrePath(const KpatFillet& f)
{
    KpatFillet path(f);
    path.tipRadius = KgeoRound(f.tipRadius - f.width / 2.0);
    path.width = 0;
    return path;
}

// The crossing of two segments, without posting anything when they miss.
int CrossSegments(const KgeoLine& a, const KgeoLine& b, KgeoPoint* out)
{
    double s = 0, u = 0;
    if (a.IntersectParams(b, &s, &u) == 0 || s < 0 || s > 1 || u < 0 || u > 1)
        return 0;
    *out = {KgeoRound(a.start.x + s * a.Dx()), KgeoRound(a.start.y + s * a.Dy())};
    return 1;
}

// Strokes across the axis from the wide end towards the track end, `pitch` apart, each from side to side
// and 5 beyond; they stop where a side no longer crosses them.
void FillAcross(KpatDsmBase& mode, const KpatFillet& path, std::int32_t pitch, bool arcs, const KgeoArc sideArcs[2],
                const KgeoLine sideLines[2])
{
    KgeoPoint end;
    path.EndPoint(&end);
    const double length = KgeoDistance(path.start, end);
    if (length == 0 || pitch <= 0)
        return;
    const double ux = (end.x - path.start.x) / length, uy = (end.y - path.start.y) / length;
    const double reach = path.tipRadius + 10.0;
    bool started = false;
    for (double t = pitch / 2.0; t < length && t / pitch < kMaxContours; t += pitch) {
        const KgeoRealPoint o(path.start.x + t * ux, path.start.y + t * uy);
        const KgeoLine across({KgeoRound(o.x + reach * uy), KgeoRound(o.y - reach * ux)},
                              {KgeoRound(o.x - reach * uy), KgeoRound(o.y + reach * ux)});
        KgeoPoint hits[2];
        bool both = true;
        for (int k = 0; k < 2 && both; ++k) {
            KgeoPoint points[2];
            const int count = arcs ? sideArcs[k].CrossLine(across, points) : CrossSegments(sideLines[k], across, points);
            both = count > 0;
            hits[k] = points[0];
        }
        if (!both) {
            if (started)
                break;
            continue;
        }
        started = true;
        const double dx = hits[1].x - hits[0].x, dy = hits[1].y - hits[0].y, d = std::hypot(dx, dy);
        const double ex = d > 0 ? 5 * dx / d : 0, ey = d > 0 ? 5 * dy / d : 0;
        mode.AddSegment({KgeoRound(hits[0].x - ex), KgeoRound(hits[0].y - ey)},
                        {KgeoRound(hits[1].x + ex), KgeoRound(hits[1].y + ey)}, KpatPrimSolid);
    }
}

}  // namespace

void KpatDsmPhotoAperture::DrawFillet(const KpatFillet& fillet)
{
    if (!IsDrawable(fillet))
        return;
    KgeoPoint end;
    fillet.EndPoint(&end);
    if (IsDegenerate(fillet)) {
        const KgeoPoint to = KgeoSquaredDistance(fillet.start, fillet.direction) <= KgeoSquaredDistance(fillet.start, end)
                                 ? fillet.direction : end;
        AddSegment(fillet.start, to, KpatPrimSolid);
        return;
    }
    const KpatFillet path = CentrePath(fillet);
    if (path.length < path.tipRadius)
        return;
    KgeoArc arcs[2];
    KgeoLine lines[2];
    if (fillet.HasArcFlanks() != 0) {
        path.SideArcs(&arcs[0], &arcs[1]);
        for (const KgeoArc& side : arcs) {
            if (arcs[0].radius > 200.0 * fillet.tipRadius)
                AddSegment(side.start, side.end, KpatPrimSolid);
            else
                WriteArc(*this, side);
        }
    } else {
        path.SideLines(&lines[0], &lines[1]);
        AddPolyline3(lines[0].end, lines[0].start, lines[1].end, KpatPrimSolid);
    }
    FillAcross(*this, path, fillet.width, fillet.HasArcFlanks() != 0, arcs, lines);
}
