// Queries of the board polyline's wide body: containment of a point, distances to a point, a polyline and
// an arc, and its widths. The body is walked as wide elements (KpatWideVertexItr): a line counts as the
// band of half its width about its centre segment (w / 2 truncated), or, with square ends (end style 1)
// on a horizontal or vertical line, as its box; a uniform arc as the band about its centre arc; a tapered
// arc and a fillet through their own outline.
#include "pattern/kpat_polyline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_box.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_fillet_outline.h"

namespace {

constexpr int kSquareEnds = 1;

// How one wide element is measured, with the scratch figures that the walk reuses.
class WideBody {
public:
    explicit WideBody(const KpatPolyline& polyline) : squareEnds_(((polyline.flags >> 4) & 0xF) == kSquareEnds) {}

    // A line counted as its box (square ends on an axis-parallel line): the box, else null.
    const KgeoBox* SquareBox(const KpatLine& line)
    {
        if (!squareEnds_ || !line.IsHorizontalOrVertical())
            return nullptr;
        KgeoBoxRep rep;
        box_.Set(*line.BoundingBox(&rep));
        return &box_;
    }

    const KpatPolygon& FilletOutline(const KpatFillet& fillet)
    {
        outline_.FreeRecords();
        KpatFilletOutline(fillet, outline_);
        return outline_;
    }

    // The tapered arc's outline as a polygon.
    const KpatPolygon& ArcOutline(const KpatArc& arc)
    {
        KpatVertex records[KpatArc::kMaxOutlineRecords];
        outline_.AssignRecords(records, arc.OutlineVertices(records));
        return outline_;
    }

private:
    bool squareEnds_;
    KgeoBox box_;
    KpatPolygon outline_;
};

std::int32_t Half(std::int32_t width)
{
    return width / 2;
}

// The distance of one element: the three questions share the dispatch and differ in the leaf calls. The
// leaves measure the centre line (the plain line's and arc's own operations, not the wide figures').
template <typename Leaves>
double ElementDistance(const KgeoFigure& e, WideBody& body, Leaves& leaves)
{
    switch (e.TypeCode()) {
    case KgeoTypePatLine: {
        const auto& line = static_cast<const KpatLine&>(e);
        if (const KgeoBox* box = body.SquareBox(line))
            return leaves.Box(*box);
        return static_cast<double>(leaves.Segment(static_cast<const KgeoLine&>(line))) - Half(line.width);
    }
    case KgeoTypePatArc: {
        const auto& arc = static_cast<const KpatArc&>(e);
        if (arc.IsUniform())
            return static_cast<double>(leaves.CentreArc(static_cast<const KgeoArc&>(arc))) - Half(arc.startWidth);
        return leaves.TaperedArc(arc, body);
    }
    case KgeoTypePatFillet:
        return leaves.Polygon(body.FilletOutline(static_cast<const KpatFillet&>(e)));
    default:
        return DBL_MAX;
    }
}

template <typename Leaves>
int WideDistance(const KpatPolyline& polyline, Leaves leaves)
{
    WideBody body(polyline);
    double best = DBL_MAX;
    for (KpatWideVertexItr it(polyline); it.IsValid(); it.Next()) {
        if (it.Current() == nullptr)
            continue;
        best = std::min(best, ElementDistance(*it.Current(), body, leaves));
        if (best <= 0.0)
            return 0;
    }
    return best == DBL_MAX ? KgeoNoDistance : KgeoRound(best);
}

struct PointLeaves {
    const KgeoPoint& p;
    double Box(const KgeoBox& box) const { return box.DistanceToPoint(p); }
    int Segment(const KgeoLine& line) const { return line.KgeoLine::DistanceToPoint(p); }
    int CentreArc(const KgeoArc& arc) const { return arc.KgeoArc::DistanceToPoint(p); }
    double TaperedArc(const KpatArc& arc, WideBody&) const { return arc.DistanceToPoint(p); }
    double Polygon(const KpatPolygon& outline) const { return outline.DistanceToPoint(p); }
};

struct PolylineLeaves {
    const KgeoPoint* points;
    int count;
    double Box(const KgeoBox& box) const { return box.DistanceToPolyline(points, count); }
    int Segment(const KgeoLine& line) const { return line.KgeoLine::DistanceToPolyline(points, count); }
    int CentreArc(const KgeoArc& arc) const { return arc.KgeoArc::DistanceToPolyline(points, count); }
    double TaperedArc(const KpatArc& arc, WideBody&) const { return arc.DistanceToPolyline(points, count); }
    double Polygon(const KpatPolygon& outline) const { return outline.DistanceToPolyline(points, count); }
};

struct ArcLeaves {
    const KgeoArc& arc;
    double Box(const KgeoBox& box) const { return arc.DistanceToBox(box); }
    int Segment(const KgeoLine& line) const { return arc.DistanceToLine(line); }
    int CentreArc(const KgeoArc& other) const { return arc.DistanceToArc(other); }
    double TaperedArc(const KpatArc& wide, WideBody& body) const { return body.ArcOutline(wide).DistanceToArc(arc); }
    double Polygon(const KpatPolygon& outline) const { return outline.DistanceToArc(arc); }
};

}  // namespace

int KpatPolyline::ContainsPoint(const KgeoPoint& p) const
{
    WideBody body(*this);
    for (KpatWideVertexItr it(*this); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        bool inside = false;
        switch (e->TypeCode()) {
        case KgeoTypePatLine: {
            const auto& line = static_cast<const KpatLine&>(*e);
            const KgeoBox* box = body.SquareBox(line);
            inside = box != nullptr ? box->ContainsPoint(p) != 0
                                    : line.KgeoLine::DistanceToPoint(p) <= Half(line.width);
            break;
        }
        case KgeoTypePatArc: {
            const auto& arc = static_cast<const KpatArc&>(*e);
            inside = arc.IsUniform() ? arc.KgeoArc::DistanceToPoint(p) <= Half(arc.startWidth) : arc.ContainsPoint(p) != 0;
            break;
        }
        case KgeoTypePatFillet:
            inside = body.FilletOutline(static_cast<const KpatFillet&>(*e)).ContainsPoint(p) != 0;
            break;
        default:
            break;
        }
        if (inside)
            return 1;
    }
    return 0;
}

int KpatPolyline::DistanceToPoint(const KgeoPoint& p) const
{
    return WideDistance(*this, PointLeaves{p});
}

int KpatPolyline::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return WideDistance(*this, PolylineLeaves{points, count});
}

int KpatWidePolylineDistanceToArc(const KpatPolyline& polyline, const KgeoArc& arc)
{
    return WideDistance(polyline, ArcLeaves{arc});
}

int KpatPolyline::MinWidth() const
{
    int smallest = 0;
    bool any = false;
    for (KpatWideVertexItr it(*this); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        int w = 0;
        switch (e->TypeCode()) {
        case KgeoTypePatLine: w = static_cast<const KpatLine*>(e)->width; break;
        case KgeoTypePatArc: {
            const auto* arc = static_cast<const KpatArc*>(e);
            w = std::min(arc->startWidth, arc->endWidth);
            break;
        }
        case KgeoTypePatFillet: w = static_cast<const KpatFillet*>(e)->width; break;
        default: continue;
        }
        smallest = any ? std::min(smallest, w) : w;
        any = true;
    }
    return smallest;
}

int KpatPolyline::AsWideLine(KpatLine& out) const
{
    const KpatVertexSpan used = UsedRecords();
    if (used.size() != 2)
        return 0;
    const int width = KpatVertexWidthAt(-1, 2, used.data(), 1);
    if (MinWidth() != width)
        return 0;
    out.start = {used[0].x, used[0].y};
    out.end = {used[1].x, used[1].y};
    out.width = width;
    return 1;
}
