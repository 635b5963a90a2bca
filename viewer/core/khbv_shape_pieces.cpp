// Centre lines, nearest polyline elements and nearest outline pieces of picked figures.
#include "viewer/core/khbv_shape_pieces.h"

#include "foundation/k_arrays.h"
#include "geometry/kgeo_figure.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_window.h"

namespace {

// A board polyline built the ways the polyline keeps to itself.
class HbvPiece : public KpatPolyline {
public:
    explicit HbvPiece(const KpatPolyline& polyline) : KpatPolyline(polyline) {}
    explicit HbvPiece(const KgeoOval& oval) { SetFromFigure(oval); }
    HbvPiece(const KgeoPoint* points, int count) : KpatPolyline(points, count) {}
    // The closed outline of a polygon: its records with the first point again at the end.
    explicit HbvPiece(const KpatPolygon& polygon) : KpatPolyline(polygon.Records(), polygon.VertexCount())
    {
        // The guard keeps an empty polygon from reading a first record it does not have.
        if (VertexCount() > 0)
            AppendVertex(polygon.Records()[0]);
    }
    void ZeroWidths() { SetWidth(0, -1); }
    int Elements(KObjArray<KgeoFigure>& list) const { return CollectElements(list); }
};

// The polyline through one element (or the elements of a closed outline).
std::unique_ptr<KpatPolyline> PolylineOf(const KObjArray<KgeoFigure>& elements)
{
    // The caller keeps its elements; a polyline that comes out without vertices is answered as
    // null.
    auto polyline = std::make_unique<KpatPolyline>(elements);
    return polyline->VertexCount() > 0 ? std::move(polyline) : nullptr;
}

std::unique_ptr<KpatPolyline> OutlineOf(const KpatPolygon& polygon)
{
    if (polygon.VertexCount() == 0)
        return nullptr;
    // Only the KpatPolyline part of the temporary is copied, so callers get a plain polyline and
    // never an HbvPiece.
    return std::make_unique<KpatPolyline>(HbvPiece(polygon));
}

}  // namespace

// Works on an HbvPiece copy, because the width setter is reached through that class and the picked
// figure must keep its widths. The type code decides the cast, so a new case has to name the class
// that really carries that code.
std::unique_ptr<KpatPolyline> KhbvCentreLinePolyline(const KgeoFigure* figure)
{
    if (figure == nullptr)
        return nullptr;
    std::unique_ptr<HbvPiece> piece;
    switch (figure->TypeCode()) {
    case KgeoTypeOblong: {
        const auto& oblong = static_cast<const KgeoOblong&>(*figure);
        const KgeoPoint ends[2] = {oblong.start, oblong.end};
        piece = std::make_unique<HbvPiece>(ends, 2);
        break;
    }
    case KgeoTypeOval:
        piece = std::make_unique<HbvPiece>(static_cast<const KgeoOval&>(*figure));
        break;
    case KgeoTypePatPolyline:
        piece = std::make_unique<HbvPiece>(static_cast<const KpatPolyline&>(*figure));
        break;
    default:
        return nullptr;
    }
    piece->ZeroWidths();
    return std::make_unique<KpatPolyline>(*piece);
}

// Splits a copy of the polyline into elements, remembers the index of the nearest line or arc, and
// rebuilds that one as a polyline. The element list has to be emptied on the way out, after the
// rebuilding.
std::unique_ptr<KpatPolyline> KhbvNearestPolylineElement(const KgeoFigure& figure, const KgeoPoint& point)
{
    if (figure.TypeCode() != KgeoTypePatPolyline)
        return nullptr;
    KObjArray<KgeoFigure> elements;
    HbvPiece(static_cast<const KpatPolyline&>(figure)).Elements(elements);
    int counted = 0;
    int best = -1;
    int bestDistance = 0;
    for (int i = 0; i < elements.Count(); ++i) {
        const int type = elements[i]->TypeCode();
        if (type != KgeoTypePatArc && type != KgeoTypePatLine)
            continue;
        // Counts just the lines and arcs, so that a polyline with one of them beside elements of
        // other types still answers null.
        ++counted;
        const int distance = elements[i]->DistanceToPoint(point);
        // The strict comparison keeps the earlier of equal elements: distances 5, 3, 3 choose
        // index 1.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    std::unique_ptr<KpatPolyline> nearest;
    if (counted > 1) {
        KObjArray<KgeoFigure> one;
        // Both lists now hold the same pointer. It is deleted once, through the full list, and so
        // the polyline must be built before that.
        one.Add(elements[best]);
        nearest = PolylineOf(one);
    }
    elements.DeleteAll();
    return nearest;
}

std::unique_ptr<KpatPolyline> KhbvNearestSurfaceOutline(const KgeoFigure& figure, const KgeoPoint& point)
{
    const int type = figure.TypeCode();
    if (type != KgeoTypePatSurface && type != KgeoTypePatMeshPlane)
        return nullptr;
    const auto& surface = static_cast<const KpatSurface&>(figure);
    std::unique_ptr<KpatPolyline> best = OutlineOf(surface);
    // Without an outer outline the distance starts at the largest int, and the null test in the
    // loop lets the first window with vertices in whatever its distance.
    int bestDistance = best != nullptr ? best->DistanceToPoint(point) : 0x7fffffff;
    for (const KpatWindow* window = surface.FirstWindow(); window != nullptr; window = surface.NextWindow(window)) {
        std::unique_ptr<KpatPolyline> piece = OutlineOf(*window);
        if (piece == nullptr)
            continue;
        const int distance = piece->DistanceToPoint(point);
        if (best == nullptr || distance < bestDistance) {
            // The move frees the former best piece, so one candidate at most is kept besides the
            // one being measured.
            best = std::move(piece);
            bestDistance = distance;
        }
    }
    return best;
}
