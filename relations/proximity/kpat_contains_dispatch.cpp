// Containment dispatch: the first level on the container's kind with its conversions, the table of leaves
// by container row and contained column (data), the container entries, and the leaves whose container is
// a box, a circle or a plain polygon. See kpat_figure_contains.h.
#include "relations/proximity/kpat_figure_contains.h"

#include <memory>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/proximity/kgeo_nearest_points.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

// Contained kinds (the columns of the table), after the conversions of rectangles (to a four-point
// polygon), ovals (to their oblong) and board rectangles (to their surface).
enum Column : int { kArc, kBox, kCircle, kLine, kText, kOblong, kGPl, kGPg, kPA, kPL, kPl, kPg, kSf, kSqH, kOther, kColumns };

// Container kinds (the rows), after the container conversions.
enum Row : int { kBoxRow, kCircleRow, kGeoPolygonRow, kPolygonRow, kSurfaceRow, kPolylineRow, kRows };

Column ColumnOf(int typeCode)
{
    switch (typeCode) {
    case KgeoTypeArc: return kArc;
    case KgeoTypeBox: return kBox;
    case KgeoTypeCircle:
    case KgeoTypeDonut: return kCircle;
    case KgeoTypeLine: return kLine;
    case KgeoTypeText: return kText;
    case KgeoTypeOblong: return kOblong;
    case KgeoTypePolyline: return kGPl;
    case KgeoTypePolygon: return kGPg;
    case KgeoTypePatArc: return kPA;
    case KgeoTypePatLine: return kPL;
    case KgeoTypePatPolyline: return kPl;
    case KgeoTypePatPolygon: return kPg;
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return kSf;
    case KgeoTypePatSquareHole: return kSqH;
    default: return kOther;
    }
}

using Leaf = int (*)(const KgeoFigure& a, const KgeoFigure& b);

template <typename A, typename B>
struct Args {
    using First = A;
    using Second = B;
};

template <typename A, typename B>
Args<A, B> ArgsOf(int (*)(const A&, const B&));

template <auto Test>
int Erased(const KgeoFigure& a, const KgeoFigure& b)
{
    using Types = decltype(ArgsOf(Test));
    return Test(static_cast<const typename Types::First&>(a), static_cast<const typename Types::Second&>(b));
}

KgeoBox BoundsOf(const KgeoFigure& figure)
{
    KgeoBoxRep rep;
    figure.BoundingBox(&rep);
    return KgeoBox(rep);
}

// B's bounding box as a box, tested by the row's box leaf.
template <auto BoxTest>
int ByBounds(const KgeoFigure& a, const KgeoFigure& b)
{
    using Types = decltype(ArgsOf(BoxTest));
    return BoxTest(static_cast<const typename Types::First&>(a), BoundsOf(b));
}

// A surface or polygon B by its outline alone.
template <auto PolygonTest>
int ByOutline(const KgeoFigure& a, const KgeoFigure& b)
{
    using Types = decltype(ArgsOf(PolygonTest));
    return PolygonTest(static_cast<const typename Types::First&>(a), static_cast<const KpatPolygon&>(b));
}

int BoxBounds(const KgeoFigure& a, const KgeoFigure& b)
{
    return KpatFigureContainsBoundingBox(static_cast<const KgeoBox&>(a), b);
}

int PointList(const KgeoFigure& a, const KgeoFigure& b)
{
    return KgeoContainsPointList(a, static_cast<const KgeoPolyPoints&>(b));
}

int TextOutline(const KgeoFigure& a, const KgeoFigure& b)
{
    return KgeoContainsTextOutline(a, static_cast<const KgeoText&>(b));
}

#define E(test) Erased<test>

constexpr Leaf kTable[kRows][kColumns] = {
    // Box: bb g1 bb g2 g3 g4 g5 g5 bb bb bb b1 bb bb g6
    {BoxBounds, E(KgeoBoxContainsBox), BoxBounds, E(KgeoContainsLineEnds), TextOutline, E(KgeoBoxContainsOblong),
     PointList, PointList, BoxBounds, BoxBounds, BoxBounds, E(KpatBoxContainsPolygon), BoxBounds, BoxBounds,
     E(KgeoBoxContains)},
    // Circle: c1 c2 c3 c4 g3 c5 g5 g5 c6 c7 c8 c9 c9 c10 c11
    {E(KgeoCircleContainsArc), E(KgeoContainsBoxCorners), E(KgeoCircleContainsCircle), E(KgeoContainsLinePoints),
     TextOutline, E(KgeoCircleContainsOblong), PointList, PointList, E(KpatCircleContainsPatArc),
     E(KpatCircleContainsPatLine), E(KpatCircleContainsPolyline), E(KpatCircleContainsPolygon),
     ByOutline<KpatCircleContainsPolygon>, E(KpatCircleContainsSquareHole), E(KgeoCircleContains)},
    // GeoPolygon: p1 p2 p3 p4 p11 p5 p6 p7 p8 p9 p10 p12 p12 p11 p11
    {E(KgeoPolygonContainsArc), E(KgeoPolygonContainsBox), E(KgeoPolygonContainsCircle), E(KgeoPolygonContainsLine),
     E(KgeoPolygonContains), E(KgeoPolygonContainsOblong), E(KgeoPolygonContainsPolyline),
     E(KgeoPolygonContainsPolygon), E(KpatGeoPolygonContainsPatArc), E(KpatGeoPolygonContainsPatLine),
     E(KpatGeoPolygonContainsPolyline), E(KpatGeoPolygonContainsPolygon), ByOutline<KpatGeoPolygonContainsPolygon>,
     E(KgeoPolygonContains), E(KgeoPolygonContains)},
    // Polygon: k1 .. k14
    {E(KpatPolygonContainsArc), E(KpatPolygonContainsBox), E(KpatPolygonContainsCircle), E(KpatPolygonContainsLine),
     E(KpatPolygonContainsText), E(KpatPolygonContainsOblong), E(KpatPolygonContainsGeoPolyline),
     E(KpatPolygonContainsGeoPolygon), E(KpatPolygonContainsPatArc), E(KpatPolygonContainsPatLine),
     E(KpatPolygonContainsPolyline), E(KpatPolygonContainsPolygon), ByOutline<KpatPolygonContainsPolygon>,
     E(KpatPolygonContainsSquareHole), ByBounds<KpatPolygonContainsBox>},
    // Surface: s1 .. s14, s2 by the bounding box
    {E(KpatSurfaceContainsArc), E(KpatSurfaceContainsBox), E(KpatSurfaceContainsCircle), E(KpatSurfaceContainsLine),
     E(KpatSurfaceContainsText), E(KpatSurfaceContainsOblong), E(KpatSurfaceContainsGeoPolyline),
     E(KpatSurfaceContainsGeoPolygon), E(KpatSurfaceContainsPatArc), E(KpatSurfaceContainsPatLine),
     E(KpatSurfaceContainsPolyline), E(KpatSurfaceContainsPolygon), E(KpatSurfaceContainsSurface),
     E(KpatSurfaceContainsSquareHole), ByBounds<KpatSurfaceContainsBox>},
    // Polyline: y1 (the surface test of the column), y2, y3, y4
    {E(KpatPolylineContainsArc), E(KpatPolylineContainsBox), E(KpatPolylineContainsCircle),
     E(KpatPolylineContainsLine), E(KpatPolylineContainsText), E(KpatPolylineContainsOblong),
     E(KpatPolylineContainsGeoPolyline), E(KpatPolylineContainsGeoPolygon), E(KpatPolylineContainsPatArc),
     E(KpatPolylineContainsPatLine), E(KpatPolylineContainsPolyline), E(KpatPolylineContainsPolygon),
     E(KpatPolylineContainsSurface), E(KpatPolylineContainsSquareHole), ByBounds<KpatPolylineContainsBox>},
};

#undef E

// The contained figure after the conversions common to every container, living for one call.
class Contained {
public:
    // The figure to test in place of b and its column; null when a conversion fails (an oval without
    // centre line), which no container contains.
    const KgeoFigure* Of(const KgeoFigure& b, Column* column)
    {
        switch (b.TypeCode()) {
        case KgeoTypeRectangle: {
            KgeoPoint corners[4];
            static_cast<const KgeoRectangle&>(b).Corners(corners);
            polygon_ = std::make_unique<KgeoPolygon>(corners, 4);
            *column = kGPg;
            return polygon_.get();
        }
        case KgeoTypeOval:
            oblong_ = std::make_unique<KgeoOblong>();
            *column = kOblong;
            return static_cast<const KgeoOval&>(b).ToOblong(oblong_.get()) ? oblong_.get() : nullptr;
        case KgeoTypePatRectangle:
            surface_ = std::make_unique<KpatSurface>();
            *column = kSf;
            return static_cast<const KpatRectangle&>(b).ToSurface(*surface_) ? surface_.get() : nullptr;
        default:
            *column = ColumnOf(b.TypeCode());
            return &b;
        }
    }

private:
    std::unique_ptr<KgeoPolygon> polygon_;
    std::unique_ptr<KgeoOblong> oblong_;
    std::unique_ptr<KpatSurface> surface_;
};

int ByRow(Row row, const KgeoFigure& a, const KgeoFigure& b, Column column)
{
    return kTable[row][column](a, b);
}

// A container entry of a row: B converted, then its cell. `forced` fixes the column (a board polygon
// handed in without asking its kind).
int Entry(Row row, const KgeoFigure& a, const KgeoFigure& b, int forced = -1)
{
    if (forced >= 0)
        return ByRow(row, a, b, static_cast<Column>(forced));
    Contained contained;
    Column column = kOther;
    const KgeoFigure* cb = contained.Of(b, &column);
    return cb != nullptr ? ByRow(row, a, *cb, column) : 0;
}

// The outline of a wide line or wide arc container (storage of this call) as the Polygon row's
// container, with the wide line's open chains for texts and plain polylines and polygons.
int WideOutlineEntry(const KpatPolygon& outline, bool wideLine, const KgeoFigure& b, int forced)
{
    Contained contained;
    Column column = forced >= 0 ? static_cast<Column>(forced) : kOther;
    const KgeoFigure* cb = forced >= 0 ? &b : contained.Of(b, &column);
    if (cb == nullptr)
        return 0;
    if (wideLine && (column == kText || column == kGPl || column == kGPg)) {
        KgeoPolygon textOutline;
        const KgeoPolyPoints* points = static_cast<const KgeoPolyPoints*>(cb);
        if (column == kText) {
            if (!KgeoTextOutline(static_cast<const KgeoText&>(*cb), &textOutline))
                return 0;
            points = &textOutline;
        }
        return KpatPolygonContainsPointChain(outline, points->Points(), points->PointCount());
    }
    return ByRow(kPolygonRow, outline, *cb, column);
}

int PatLineEntry(const KpatLine& line, const KgeoFigure& b, int forced)
{
    KpatVertex records[6];
    line.OutlineVertices(records);
    return WideOutlineEntry(KpatPolygonRef(records, 6), true, b, forced);
}

int PatArcEntry(const KpatArc& arc, const KgeoFigure& b, int forced)
{
    return WideOutlineEntry(KpatArcOutline(arc).Get(), false, b, forced);
}

int DonutEntry(const KgeoDonut& donut, const KgeoFigure& b, int forced)
{
    KpatSurface surface(KgeoCircle(donut.centre, donut.radius));
    if (donut.inner > 0)
        surface.AddNewWindow(KgeoCircle(donut.centre, donut.inner));
    return Entry(kSurfaceRow, surface, b, forced);
}

// The first level: A's kind chooses the container entry, with its conversions.
int Contains(const KgeoFigure& a, const KgeoFigure& b, int forced)
{
    switch (a.TypeCode()) {
    case KgeoTypeBox: return Entry(kBoxRow, a, b, forced);
    case KgeoTypeCircle: return Entry(kCircleRow, a, b, forced);
    case KgeoTypeDonut: return DonutEntry(static_cast<const KgeoDonut&>(a), b, forced);
    case KgeoTypeOblong: {
        const auto& oblong = static_cast<const KgeoOblong&>(a);
        return PatLineEntry(KpatLine(oblong.start, oblong.end, oblong.width, 0), b, forced);
    }
    case KgeoTypePolygon: return Entry(kGeoPolygonRow, a, b, forced);
    case KgeoTypeRectangle: {
        KgeoPoint corners[4];
        static_cast<const KgeoRectangle&>(a).Corners(corners);
        return Entry(kGeoPolygonRow, KgeoPolygon(corners, 4), b, forced);
    }
    case KgeoTypeOval: {
        KgeoOblong oblong;
        if (!static_cast<const KgeoOval&>(a).ToOblong(&oblong))
            return 0;
        KpatPolyline polyline(2);
        polyline.AppendPoint(oblong.start);
        polyline.AppendPoint(oblong.end);
        polyline.SetWidth(oblong.width, -1);
        return Entry(kPolylineRow, polyline, b, forced);
    }
    case KgeoTypePatArc: return PatArcEntry(static_cast<const KpatArc&>(a), b, forced);
    case KgeoTypePatLine: return PatLineEntry(static_cast<const KpatLine&>(a), b, forced);
    case KgeoTypePatPolyline: return Entry(kPolylineRow, a, b, forced);
    case KgeoTypePatPolygon: return Entry(kPolygonRow, a, b, forced);
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return Entry(kSurfaceRow, a, b, forced);
    case KgeoTypePatRectangle: {
        KpatSurface surface;
        if (!static_cast<const KpatRectangle&>(a).ToSurface(surface))
            return 0;
        return Entry(kSurfaceRow, surface, b, forced);
    }
    case KgeoTypePatSquareHole: {
        const std::unique_ptr<KpatPolygon> outline = static_cast<const KpatSquareHole&>(a).ToPolygon();
        return outline != nullptr ? Entry(kPolygonRow, *outline, b, forced) : 0;
    }
    default: return 0;
    }
}

}  // namespace

int KpatFigureContains(const KgeoFigure& a, const KgeoFigure& b)
{
    const KpatQuietScope quiet;
    return Contains(a, b, -1);
}

int KpatFigureContainsPolygon(const KgeoFigure& a, const KpatPolygon& b)
{
    const KpatQuietScope quiet;
    return Contains(a, b, kPg);
}

int KpatBoxContains(const KgeoBox& box, const KgeoFigure& b) { return Entry(kBoxRow, box, b); }
int KpatCircleContains(const KgeoCircle& circle, const KgeoFigure& b) { return Entry(kCircleRow, circle, b); }
int KpatGeoPolygonContains(const KgeoPolygon& polygon, const KgeoFigure& b) { return Entry(kGeoPolygonRow, polygon, b); }
int KpatPolygonContains(const KpatPolygon& polygon, const KgeoFigure& b) { return Entry(kPolygonRow, polygon, b); }
int KpatSurfaceContains(const KpatSurface& surface, const KgeoFigure& b) { return Entry(kSurfaceRow, surface, b); }
int KpatPolylineContains(const KpatPolyline& polyline, const KgeoFigure& b) { return Entry(kPolylineRow, polyline, b); }
int KpatPatLineContains(const KpatLine& line, const KgeoFigure& b) { return PatLineEntry(line, b, -1); }
int KpatPatArcContains(const KpatArc& arc, const KgeoFigure& b) { return PatArcEntry(arc, b, -1); }
int KpatOblongContains(const KgeoOblong& oblong, const KgeoFigure& b) { return Contains(oblong, b, -1); }
int KpatSquareHoleContains(const KpatSquareHole& hole, const KgeoFigure& b) { return Contains(hole, b, -1); }
int KpatDonutContains(const KgeoDonut& donut, const KgeoFigure& b) { return DonutEntry(donut, b, -1); }

int KpatFigureContainsBoundingBox(const KgeoBox& box, const KgeoFigure& b)
{
    return box.ContainsBox(BoundsOf(b));
}

int KpatFigureContainsByGeometry(const KgeoFigure& a, const KgeoLine& b)
{
    return KgeoContainsLineEnds(a, b);
}

// ---- Box, circle and plain polygon containers with board figures.

namespace {

std::int64_t Tol()
{
    return KgeoGetTolerance();
}

template <typename Test>
bool EveryElement(const KpatPolygon& o, Test test)
{
    for (KpatVertexItr it(o); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e != nullptr && !test(*e))
            return false;
    }
    return true;
}

// The plain polygon's closing side (last point to first).
KgeoLine ClosingSide(const KgeoPolygon& g)
{
    const int n = g.PointCount();
    return KgeoLine(g.Points()[n - 1], g.Points()[0]);
}

}  // namespace

int KpatBoxContainsPolygon(const KgeoBox& box, const KpatPolygon& p)
{
    const KpatDrawnOutline o(p);
    if (o.Get().VertexCount() == 0)
        return 0;
    return box.ContainsBox(BoundsOf(o.Get()));
}

int KpatCircleContainsPatLine(const KgeoCircle& circle, const KpatLine& line)
{
    if (line.width == 0)
        return KgeoContainsLinePoints(circle, line);
    const long double limit = static_cast<long double>(Tol() + circle.radius - KgeoHalfWidthUp(line.width));
    return circle.centre.DistanceSqrt(line.start) <= limit && circle.centre.DistanceSqrt(line.end) <= limit ? 1 : 0;
}

int KpatCircleContainsPatArc(const KgeoCircle& circle, const KpatArc& arc)
{
    if (!arc.IsUniform())
        return KpatCircleContainsPolygon(circle, KpatArcOutline(arc).Get());
    const std::int64_t a = KgeoHalfWidthUp(arc.startWidth) - Tol();
    const KgeoArc centre = static_cast<const KgeoArc&>(arc);
    if (a <= 0)
        return KgeoCircleContainsArc(circle, centre);
    if (!circle.ContainsPoint(arc.start))
        return 0;
    const KgeoPoint s{KgeoClamp32(std::int64_t{circle.centre.x} + circle.radius), circle.centre.y};
    const KgeoArc rim(s, circle.centre, s, circle.radius, KgeoArc::WholeCircle);
    return centre.DistanceToArc(rim) >= a ? 1 : 0;
}

int KpatCircleContainsPolygon(const KgeoCircle& circle, const KpatPolygon& p)
{
    const KpatDrawnOutline o(p);
    if (o.Get().VertexCount() == 0)
        return 0;
    return EveryElement(o.Get(),
                        [&](const KgeoFigure& e) {
                            if (e.TypeCode() == KgeoTypeArc)
                                return KgeoCircleContainsArc(circle, static_cast<const KgeoArc&>(e)) != 0;
                            if (e.TypeCode() == KgeoTypeLine)
                                return KgeoContainsLinePoints(circle, static_cast<const KgeoLine&>(e)) != 0;
                            return true;
                        })
               ? 1
               : 0;
}

int KpatCircleContainsSquareHole(const KgeoCircle& circle, const KpatSquareHole& hole)
{
    const std::unique_ptr<KpatPolygon> outline = hole.ToPolygon();
    return outline != nullptr ? KpatCircleContainsPolygon(circle, *outline) : 0;
}

int KpatGeoPolygonContainsPatLine(const KgeoPolygon& g, const KpatLine& line)
{
    if (g.PointCount() <= 0)
        return 0;
    const std::int64_t a = KgeoHalfWidthUp(line.width) - Tol();
    const KgeoLine centre(line.start, line.end);
    if (a <= 0)
        return KgeoPolygonContainsLine(g, centre);
    if (!g.ContainsPoint(line.start))
        return 0;
    return centre.KgeoLine::DistanceToPolyline(g.Points(), g.PointCount()) >= a &&
                   centre.DistanceToLine(ClosingSide(g)) >= a
               ? 1
               : 0;
}

int KpatGeoPolygonContainsPatArc(const KgeoPolygon& g, const KpatArc& arc)
{
    if (g.PointCount() <= 0)
        return 0;
    if (!arc.IsUniform())
        return KpatGeoPolygonContainsPolygon(g, KpatArcOutline(arc).Get());
    const std::int64_t a = KgeoHalfWidthUp(arc.startWidth) - Tol();
    const KgeoArc centre = static_cast<const KgeoArc&>(arc);
    if (a <= 0)
        return KgeoPolygonContainsArc(g, centre);
    if (!g.ContainsPoint(arc.start))
        return 0;
    return centre.KgeoArc::DistanceToPolyline(g.Points(), g.PointCount()) >= a &&
                   centre.DistanceToLine(ClosingSide(g)) >= a
               ? 1
               : 0;
}

int KpatGeoPolygonContainsPolygon(const KgeoPolygon& g, const KpatPolygon& p)
{
    const KpatDrawnOutline o(p);
    if (g.PointCount() <= 0 || o.Get().VertexCount() == 0)
        return 0;
    return EveryElement(o.Get(),
                        [&](const KgeoFigure& e) {
                            if (e.TypeCode() == KgeoTypeLine)
                                return KgeoPolygonContainsLine(g, static_cast<const KgeoLine&>(e)) != 0;
                            if (e.TypeCode() == KgeoTypeArc)
                                return KgeoPolygonContainsArc(g, static_cast<const KgeoArc&>(e)) != 0;
                            return false;
                        })
               ? 1
               : 0;
}
