// Tangent-arc repair passes of board polygons and polylines: after a rotation, scaling, transform or edit,
// the radius of a rounded corner may no longer fit its edges (the tangent arc would need more of an edge
// than the edge has, or two corners on one edge overlap). The passes shrink such radii, report corners and
// arcs that cannot be drawn, and turn unusable arcs into straight segments. They change the records in
// place and never add a corner.
//
// Corner clamping, for a rounded corner V of radius R between the end P of the element before it and the
// start N of the element after it: with e = |VP|, f = |VN| floored to Ein, Eout, the corner angle theta at
// V and the tangent length T = |R / tan(theta / 2)| rounded up to Tc, the incoming edge scales R by
// Ein / Tc when Tc > Ein; the outgoing edge is shared with N's own tangent length when N is a rounded
// corner too (each corner gets its share), else scales R by Eout / Teff. A new radius is stored only when
// it exceeds 1.
#include <cmath>
#include <optional>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_numeric.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_vertex.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tangent length of a corner of radius r and angle theta, rounded up. Quarter turns are exact; the
// rounding up ignores the last bits of a tangent computed through tan().
double CeilTangentLength(double r, double theta)
{
    double t = 0.0;
    if (theta == kPi / 2)
        t = r;
    else if (theta != 0.0 && theta != 2 * kPi)
        t = std::fabs(r / std::tan(theta / 2));
    const double nearest = std::round(t);
    return std::fabs(t - nearest) <= 1e-9 * std::max(1.0, t) ? nearest : std::ceil(t);
}

// The rounded corner after V on its outgoing edge: its point, radius and the start of the element after it.
struct NextCorner {
    KgeoPoint point;
    std::int32_t radius;
    KgeoPoint after;
};

struct ClampResult {
    std::optional<double> corner;   // V's new radius
    std::optional<double> next;     // N's new radius
};

ClampResult Clamp(const KgeoPoint& p, const KgeoPoint& v, std::int32_t r, const KgeoPoint& n,
                  const std::optional<NextCorner>& nextCorner)
{
    ClampResult out;
    const double ein = std::floor(KgeoDistance(v, p));
    const double eout = std::floor(KgeoDistance(v, n));
    const double tc = CeilTangentLength(r, KgeoSweepAngle(p, v, n));
    double teff = tc;
    if (tc > ein) {
        out.corner = r * ein / tc;
        teff = ein;
    }
    if (teff <= 0.0)
        return out;
    if (nextCorner) {
        const double t2c = CeilTangentLength(nextCorner->radius, KgeoSweepAngle(v, n, nextCorner->after));
        if (eout < t2c + teff) {
            const double half = eout / 2;
            const double candidate = out.corner.value_or(r);
            if (half > teff) {
                if (t2c > 0.0)
                    out.next = nextCorner->radius * (eout - teff) / t2c;
            } else if (t2c < half) {
                out.corner = candidate * (eout - t2c) / teff;
            } else {
                out.corner = half * candidate / teff;
                if (t2c > 0.0)
                    out.next = nextCorner->radius * half / t2c;
            }
        }
    } else if (eout < teff) {
        out.corner = eout * out.corner.value_or(r) / teff;
    }
    return out;
}

// Stores a clamped radius when it exceeds 1.
void StoreRadius(KpatVertex& record, const std::optional<double>& radius)
{
    if (!radius)
        return;
    const double truncated = std::trunc(*radius);
    if (truncated > 1.0)
        record.width = static_cast<std::int32_t>(truncated);
}

// A bounds-checked view of an outline's records with the closed walk's wrap-around.
class ClosedOutline {
public:
    explicit ClosedOutline(KpatVertex* records, int count) : records_(records), count_(count) {}

    int Count() const { return count_; }
    KpatVertex& At(int i) { return records_[Wrap(i)]; }
    const KpatVertex& At(int i) const { return records_[Wrap(i)]; }
    KpatVertexSpan Span() const { return {records_, static_cast<std::size_t>(count_)}; }

    // Where the element at i starts: its point, or the start of an arc triple.
    KgeoPoint StartAt(int i) const
    {
        const KpatVertex& r = At(i);
        KgeoArc arc;
        if (r.IsArcCentre() && r.GetArc(arc, Span()))
            return arc.start;
        return {r.x, r.y};
    }

    // The index of the element after the one at i (over an arc triple).
    int NextElement(int i) const { return Wrap(At(i).IsArcCentre() ? i + 3 : i + 1); }

    // The rounded corner at the element after i, with the start of the element after it.
    std::optional<NextCorner> CornerAfter(int i) const
    {
        const int k = NextElement(i);
        const KpatVertex& r = At(k);
        if (!r.IsRoundedCorner() || k == i)
            return std::nullopt;
        return NextCorner{{r.x, r.y}, r.width, StartAt(NextElement(k))};
    }

    // Clamps the corner at i after the point p; zeroLength: a corner next to an edge of length 0 loses its
    // radius.
    void ClampAt(int i, const KgeoPoint& p, bool zeroLength)
    {
        KpatVertex& r = At(i);
        const KgeoPoint v{r.x, r.y};
        const KgeoPoint n = StartAt(NextElement(i));
        if (zeroLength && (v == p || v == n)) {
            r.width = 0;
            return;
        }
        const std::optional<NextCorner> next = CornerAfter(i);
        const ClampResult clamped = Clamp(p, v, r.width, n, next);
        StoreRadius(r, clamped.corner);
        if (next)
            StoreRadius(At(NextElement(i)), clamped.next);
    }

private:
    int Wrap(int i) const { return ((i % count_) + count_) % count_; }

    KpatVertex* records_;
    int count_;
};

// The point where the outline's last element ends: the last record's point (an arc's end record).
bool LastPointUsable(const KpatVertex& last)
{
    return last.IsPoint() || last.IsArcRecord();
}

}  // namespace

void KpatPolygon::RepairTangentArcs()
{
    ClosedOutline outline(Records(), VertexCount());
    if (outline.Count() < 3 || !LastPointUsable(outline.At(-1)))
        return;
    KgeoPoint p{outline.At(-1).x, outline.At(-1).y};
    for (int i = 0; i < outline.Count();) {
        KpatVertex& r = outline.At(i);
        if (r.IsArcCentre() && i + 2 < outline.Count()) {
            p = {outline.At(i + 2).x, outline.At(i + 2).y};
            i += 3;
            continue;
        }
        if (r.IsPoint()) {
            if (r.IsRoundedCorner())
                outline.ClampAt(i, p, true);
            p = {r.x, r.y};
        }
        ++i;
    }
}

int KpatPolygon::CheckTangentArcs(std::vector<std::int32_t>& list) const
{
    const KpatVertexSpan used = UsedRecords();
    const int count = static_cast<int>(used.size());
    std::size_t reported = list.size();
    std::optional<KgeoArc> previous;
    KgeoArc arc;
    if (count > 0 && used.back().IsRoundedCorner() && TangentArcAt(count - 1, arc))
        previous = arc;
    for (int i = 0; i < count;) {
        const KpatVertex& r = used[static_cast<std::size_t>(i)];
        if (r.IsArcCentre()) {
            if (r.width == 0 || (r.x == 0 && r.y == 0))
                list.push_back(i);
            previous.reset();
            i += 3;
            continue;
        }
        if (!r.IsRoundedCorner()) {
            previous.reset();
        } else if (!TangentArcAt(i, arc)) {
            list.push_back(i);
            previous.reset();
        } else if (previous) {
            const KpatTanArc rebuilt({r.x, r.y}, r.width, previous->end, arc.end, 0);
            if (!rebuilt.IsValid()) {
                list.push_back(i);
                previous.reset();
            } else {
                previous = arc;
            }
        } else {
            previous = arc;
        }
        ++i;
    }
    return list.size() == reported ? 1 : 0;
}

int KpatPolygon::RepairVertices(const std::vector<std::int32_t>& list)
{
    if (list.empty())
        return 1;
    const int original = VertexCount();
    if (original == 0 || !LastPointUsable(Records()[original - 1]))
        return 0;
    KgeoPoint p{Records()[original - 1].x, Records()[original - 1].y};
    if (list.front() == 0 && Records()[original - 1].IsPoint()) {
        // The last corner's outgoing edge is the first record's incoming one.
        const KgeoPoint before = original > 1 ? KgeoPoint{Records()[original - 2].x, Records()[original - 2].y} : p;
        ClosedOutline(Records(), original).ClampAt(original - 1, before, false);
    }
    std::size_t next = 0;
    int offset = 0;   // current index minus the index the check reported
    for (int at = 0; at < original && next < list.size();) {
        const int current = at + offset;
        ClosedOutline outline(Records(), VertexCount());
        if (current >= outline.Count())
            break;
        const KpatVertex r = outline.At(current);
        if (r.IsArcCentre() && current + 2 < outline.Count()) {
            // The triple's own start and end records: a reported arc may have no radius or direction.
            const KgeoPoint start{outline.At(current + 1).x, outline.At(current + 1).y};
            const KgeoPoint end{outline.At(current + 2).x, outline.At(current + 2).y};
            if (list[next] == at) {
                RemoveVertex(current);
                InsertPoint(end, current);
                if (start != end) {
                    InsertPoint(start, current);
                    offset -= 1;
                } else {
                    offset -= 2;
                }
                ++next;
            }
            p = end;
            at += 3;
            continue;
        }
        if (r.IsPoint()) {
            const bool own = list[next] == at;
            if (own || list[next] == at + 1)
                outline.ClampAt(current, p, false);
            if (own)
                ++next;
            p = {r.x, r.y};
        } else if (list[next] == at) {
            ++next;
        }
        ++at;
    }
    return 1;
}

namespace {

// The end of the element before the polyline record at i: a point, an arc's end, or the end of a fillet
// that describes its own end (low header bits set).
std::optional<KgeoPoint> PolylinePointBefore(KpatVertexSpan records, std::size_t i)
{
    const KpatVertex& r = records[i - 1];
    if (r.IsFilletRecord()) {
        KpatFillet fillet;
        KgeoPoint end;
        if (r.ValueHalf() == 0 || !r.GetFillet(fillet, records))
            return std::nullopt;
        return *fillet.EndPoint(&end);
    }
    if (r.IsPoint() || (r.IsArcRecord() && r.Has(KpatVertexArcEnd)))
        return KgeoPoint{r.x, r.y};
    return std::nullopt;
}

// The start of the element after the polyline record at i: a point, an arc's start, or the end of a
// fillet that leads to the next vertex (low header bits clear).
std::optional<KgeoPoint> PolylinePointAfter(KpatVertexSpan records, std::size_t i)
{
    if (i + 1 >= records.size())
        return std::nullopt;
    const KpatVertex& r = records[i + 1];
    if (r.IsFilletRecord()) {
        KpatFillet fillet;
        KgeoPoint end;
        if (r.ValueHalf() != 0 || !r.GetFillet(fillet, records))
            return std::nullopt;
        return *fillet.EndPoint(&end);
    }
    if (r.IsArcCentre() && i + 2 < records.size())
        return KgeoPoint{records[i + 2].x, records[i + 2].y};
    if (r.IsPoint())
        return KgeoPoint{r.x, r.y};
    return std::nullopt;
}

}  // namespace

void KpatPolyline::RepairTangentArcs()
{
    const KpatVertexSpan used = UsedRecords();
    const std::size_t count = used.size();
    for (std::size_t i = 1; i + 1 < count; ++i) {
        KpatVertex& r = Records()[i];
        if (!r.IsRoundedCorner())
            continue;
        const KgeoPoint v{r.x, r.y};
        const std::optional<KgeoPoint> p = PolylinePointBefore(used, i);
        const std::optional<KgeoPoint> n = PolylinePointAfter(used, i);
        if (!p || !n || *p == v || *n == v) {
            // No fit can be computed: the corner becomes a plain point with the width in effect there.
            const std::int32_t width = WidthAt(static_cast<int>(i));
            r.SetTangentArc(0);
            r.width = width;
            continue;
        }
        std::optional<NextCorner> next;
        const KpatVertex& after = used[i + 1];
        if (after.IsRoundedCorner() && i + 2 < count) {
            if (const std::optional<KgeoPoint> m = PolylinePointAfter(used, i + 1))
                next = NextCorner{*n, after.width, *m};
        }
        const ClampResult clamped = Clamp(*p, v, r.width, *n, next);
        StoreRadius(r, clamped.corner);
        if (next)
            StoreRadius(Records()[i + 1], clamped.next);
    }
}
