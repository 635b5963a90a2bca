// Measures of the board polygon: signed area and orientation, arcs of its records, containment and
// distances (of the pen outline when it has a pen width).
#include "pattern/kpat_polygon.h"

#include "geometry/kgeo_arc.h"
#include "pattern/kpat_vertex_bounds.h"
#include "pattern/kpat_vertex_measures.h"

// Answers geometric questions by passing the polygon's records to shared vertex functions.
// Orientation and plain area both derive from the signed area, and the distances are measured to
// the bare outline first and then reduced for the pen width. Containment uses the records alone,
// without the pen.
double KpatPolygon::SignedArea() const
{
    return KpatVertexSignedArea(Records(), VertexCount());
}

double KpatPolygon::Area() const
{
    const double a = SignedArea();
    return a < 0 ? -a : a;
}

// A negative area means clockwise. A zero area has no orientation of its own and counts as
// clockwise, except for a window.
int KpatPolygon::IsClockwise() const
{
    const double a = SignedArea();
    return a < 0 || (a == 0 && TypeCode() != KgeoTypePatWindow) ? 1 : 0;
}

int KpatPolygon::TangentArcAt(int index, KgeoArc& out) const
{
    return KpatVertexTangentArc(Records(), VertexCount(), index, out);
}

// Serves stored arcs and rounded corners alike, whose arc is computed from the neighbours; a plain
// point or an index out of range gives 0.
int KpatPolygon::ArcAt(KgeoArc& out, int index) const
{
    const KpatVertexSpan used = UsedRecords();
    if (index < 0 || index >= static_cast<int>(used.size()))
        return 0;
    const KpatVertex& r = used[static_cast<std::size_t>(index)];
    if (r.IsArcRecord())
        return r.GetArc(out, used);
    return r.IsRoundedCorner() ? TangentArcAt(index, out) : 0;
}

int KpatPolygon::ContainsPoint(const KgeoPoint& p) const
{
    return KpatVertexContainsPoint(Records(), VertexCount(), p);
}

// Tests the listed points and stops at the first one outside; a count of 0 gives 1.
int KpatPolygon::ContainsPolyline(const KgeoPoint* points, int count) const
{
    for (int i = 0; i < count; ++i) {
        if (!ContainsPoint(points[i]))
            return 0;
    }
    return 1;
}

int KpatPolygon::RotatedCrossings(int elements, const KgeoPoint& p) const
{
    return KpatVertexRotatedCrossings(Records(), VertexCount(), elements, p, 0);
}

int KpatPolygon::DistanceToPoint(const KgeoPoint& p) const
{
    return KpatPenReducedDistance(KpatVertexDistanceToSinglePoint(Records(), VertexCount(), p), penWidth);
}

int KpatPolygon::DistanceToPolyline(const KgeoPoint* points, int count) const
{
    return KpatPenReducedDistance(KpatVertexDistanceToPoint(Records(), VertexCount(), points, count), penWidth);
}

int KpatPolygon::DistanceToArc(const KgeoArc& arc) const
{
    return KpatPenReducedDistance(KpatVertexDistanceToArc(Records(), VertexCount(), arc), penWidth);
}
