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
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/proximity/kgeo_nearest_points.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"
#include "relations/proximity/kpat_quiet_scope.h"

using kpat_proximity::BoundsOf;
using kpat_proximity::EveryElement;

namespace {

// Contained kinds (the columns of the table), after the conversions of rectangles (to a four-point
// polygon), ovals (to their oblong) and board rectangles (to their surface).
enum Column : int { kArc, kBox, kCircle, kLine, kText, kOblong, kGPl, kGPg, kPA, kPL, kPl, kPg, kSf, kSqH, kOther, kColumns };

// Container kinds (the rows), after the container conversions.
enum Row : int { kBoxRow, kCircleRow, kGeoPolygonRow, kPolygonRow, kSurfaceRow, kPolylineRow, kRows };

// A donut shares the circle's column, so any cell that casts its contained figure to a circle
// receives the donut itself and the inner radius plays no part in choosing the test. Kinds without
// a case land in kOther, which has a leaf in every row. Rectangles, ovals and board rectangles
// would land there too, so Contained::Of and ColumnOfContained must catch them before calling
// this.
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

// Carries two parameter types out of a function type; no object of it is ever made.
template <typename A, typename B>
struct Args {
    using First = A;
    using Second = B;
};

// Declared without a body because it is used only inside decltype, where the compiler deduces A
// and B from the leaf's own signature. A leaf that does not take two const references and return
// int fails to compile here instead of being called wrongly.
template <typename A, typename B>
Args<A, B> ArgsOf(int (*)(const A&, const B&));

// Gives every typed leaf the one signature the table can store. The leaf is a template argument,
// so each one gets its own small function with the right casts built in and no lookup is needed at
// run time.
template <auto Test>
int Erased(const KgeoFigure& a, const KgeoFigure& b)
{
    using Types = decltype(ArgsOf(Test));
    // The casts are not checked at run time. The row must match the real type of a and the column
    // that of b, which is why conversions have to be finished before a cell is called.
    return Test(static_cast<const typename Types::First&>(a), static_cast<const typename Types::Second&>(b));
}

// B's bounding box as a box, tested by the row's box leaf.
template <auto BoxTest>
int ByBounds(const KgeoFigure& a, const KgeoFigure& b)
{
    using Types = decltype(ArgsOf(BoxTest));
    // This can only err towards not contained: a figure lies inside its bounds, so a container
    // that holds the bounds holds the figure, while a round or slanted figure may fit although a
    // corner of its bounds sticks out.
    return BoxTest(static_cast<const typename Types::First&>(a), BoundsOf(b));
}

// A surface or polygon B by its outline alone.
template <auto PolygonTest>
int ByOutline(const KgeoFigure& a, const KgeoFigure& b)
{
    using Types = decltype(ArgsOf(PolygonTest));
    // Windows are not looked at, and need not be: they only take area away from B, so a container
    // that holds the outline holds what is left of it.
    return PolygonTest(static_cast<const typename Types::First&>(a), static_cast<const KpatPolygon&>(b));
}

// Serves most board kinds in the Box row, because a figure lies in an upright box exactly when its
// extreme coordinates do. Board polygons have a leaf of their own, which also turns away an
// outline without vertices.
int BoxBounds(const KgeoFigure& a, const KgeoFigure& b)
{
    return KpatFigureContainsBoundingBox(static_cast<const KgeoBox&>(a), b);
}

// One leaf for plain polylines and plain polygons, shared by the Box and Circle rows. Testing
// points is enough there because both containers are convex: a side whose two ends are inside
// cannot leave them. It would not do for a polygon container, which may be concave.
int PointList(const KgeoFigure& a, const KgeoFigure& b)
{
    return KgeoContainsPointList(a, static_cast<const KgeoPolyPoints&>(b));
}

// Passes the container on as a plain figure, so the Box and Circle rows can share this leaf.
int TextOutline(const KgeoFigure& a, const KgeoFigure& b)
{
    return KgeoContainsTextOutline(a, static_cast<const KgeoText&>(b));
}

// Shorthand for the table alone, undefined again right after it.
#define E(test) Erased<test>

// The two members are independent at run time: KpatContainsRule reports the rule and ByRow calls
// the leaf. Changing a leaf therefore calls for a look at its name as well, since nothing ties
// them together.
struct Cell {
    const char* rule;   // the legend name of the design's containment table
    Leaf leaf;
};

// Cells are matched to Row and Column by position only. A new column needs a cell at the same
// place in every row; a row left one cell short still compiles, but its last leaf is null and
// ByRow would call it. For the kOther column the first three rows hand the figure itself to a
// general test, while the Polygon, Surface and Polyline rows use its bounding box.
constexpr Cell kTable[kRows][kColumns] = {
    // Box
    {{"bb", BoxBounds}, {"g1", E(KgeoBoxContainsBox)}, {"bb", BoxBounds}, {"g2", E(KgeoContainsLineEnds)},
     {"g3", TextOutline}, {"g4", E(KgeoBoxContainsOblong)}, {"g5", PointList}, {"g5", PointList}, {"bb", BoxBounds},
     {"bb", BoxBounds}, {"bb", BoxBounds}, {"b1", E(KpatBoxContainsPolygon)}, {"bb", BoxBounds}, {"bb", BoxBounds},
     {"g6", E(KgeoBoxContains)}},
    // Circle
    {{"c1", E(KgeoCircleContainsArc)}, {"c2", E(KgeoContainsBoxCorners)}, {"c3", E(KgeoCircleContainsCircle)},
     {"c4", E(KgeoContainsLinePoints)}, {"g3", TextOutline}, {"c5", E(KgeoCircleContainsOblong)}, {"g5", PointList},
     {"g5", PointList}, {"c6", E(KpatCircleContainsPatArc)}, {"c7", E(KpatCircleContainsPatLine)},
     {"c8", E(KpatCircleContainsPolyline)}, {"c9", E(KpatCircleContainsPolygon)},
     {"c9", ByOutline<KpatCircleContainsPolygon>}, {"c10", E(KpatCircleContainsSquareHole)},
     {"c11", E(KgeoCircleContains)}},
    // GeoPolygon
    {{"p1", E(KgeoPolygonContainsArc)}, {"p2", E(KgeoPolygonContainsBox)}, {"p3", E(KgeoPolygonContainsCircle)},
     {"p4", E(KgeoPolygonContainsLine)}, {"p11", E(KgeoPolygonContains)}, {"p5", E(KgeoPolygonContainsOblong)},
     {"p6", E(KgeoPolygonContainsPolyline)}, {"p7", E(KgeoPolygonContainsPolygon)},
     {"p8", E(KpatGeoPolygonContainsPatArc)}, {"p9", E(KpatGeoPolygonContainsPatLine)},
     {"p10", E(KpatGeoPolygonContainsPolyline)}, {"p12", E(KpatGeoPolygonContainsPolygon)},
     {"p12", ByOutline<KpatGeoPolygonContainsPolygon>}, {"p11", E(KgeoPolygonContains)}, {"p11", E(KgeoPolygonContains)}},
    // Polygon
    {{"k1", E(KpatPolygonContainsArc)}, {"k2", E(KpatPolygonContainsBox)}, {"k3", E(KpatPolygonContainsCircle)},
     {"k4", E(KpatPolygonContainsLine)}, {"k5", E(KpatPolygonContainsText)}, {"k6", E(KpatPolygonContainsOblong)},
     {"k7", E(KpatPolygonContainsGeoPolyline)}, {"k8", E(KpatPolygonContainsGeoPolygon)},
     {"k9", E(KpatPolygonContainsPatArc)}, {"k10", E(KpatPolygonContainsPatLine)},
     {"k11", E(KpatPolygonContainsPolyline)}, {"k12", E(KpatPolygonContainsPolygon)},
     {"k12", ByOutline<KpatPolygonContainsPolygon>}, {"k13", E(KpatPolygonContainsSquareHole)},
     {"k14", ByBounds<KpatPolygonContainsBox>}},
    // Surface
    {{"s1", E(KpatSurfaceContainsArc)}, {"s2", E(KpatSurfaceContainsBox)}, {"s3", E(KpatSurfaceContainsCircle)},
     {"s4", E(KpatSurfaceContainsLine)}, {"s5", E(KpatSurfaceContainsText)}, {"s6", E(KpatSurfaceContainsOblong)},
     {"s7", E(KpatSurfaceContainsGeoPolyline)}, {"s8", E(KpatSurfaceContainsGeoPolygon)},
     {"s9", E(KpatSurfaceContainsPatArc)}, {"s10", E(KpatSurfaceContainsPatLine)},
     {"s11", E(KpatSurfaceContainsPolyline)}, {"s12", E(KpatSurfaceContainsPolygon)},
     {"s13", E(KpatSurfaceContainsSurface)}, {"s14", E(KpatSurfaceContainsSquareHole)},
     {"s2", ByBounds<KpatSurfaceContainsBox>}},
    // Polyline
    {{"y1", E(KpatPolylineContainsArc)}, {"y1", E(KpatPolylineContainsBox)}, {"y1", E(KpatPolylineContainsCircle)},
     {"y1", E(KpatPolylineContainsLine)}, {"y1", E(KpatPolylineContainsText)}, {"y1", E(KpatPolylineContainsOblong)},
     {"y1", E(KpatPolylineContainsGeoPolyline)}, {"y1", E(KpatPolylineContainsGeoPolygon)},
     {"y2", E(KpatPolylineContainsPatArc)}, {"y1", E(KpatPolylineContainsPatLine)},
     {"y1", E(KpatPolylineContainsPolyline)}, {"y3", E(KpatPolylineContainsPolygon)},
     {"y4", E(KpatPolylineContainsSurface)}, {"y3", E(KpatPolylineContainsSquareHole)},
     {"y1", ByBounds<KpatPolylineContainsBox>}},
};

#undef E

// The contained figure after the conversions common to every container, living for one call.
class Contained {
public:
    // The figure to test in place of b and its column; null when a conversion fails (an oval without
    // centre line) or b has no points, which no container contains.
    const KgeoFigure* Of(const KgeoFigure& b, Column* column)
    {
        // Comes before any conversion, because a test of the form "every point is inside" holds
        // trivially when there are no points. The column is left untouched on this path, so the
        // caller has to give it a value beforehand.
        if (IsEmpty(b))
            return nullptr;
        // A converted figure is owned by this object and the returned pointer refers into it, so
        // the Contained must outlive the leaf call. The column is set together with the figure,
        // since the leaf casts according to it.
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
            // The conversion runs into storage that is already owned here; on failure the
            // half-made oblong is simply not handed out and the caller answers 0.
            return static_cast<const KgeoOval&>(b).ToOblong(oblong_.get()) ? oblong_.get() : nullptr;
        case KgeoTypePatRectangle:
            surface_ = std::make_unique<KpatSurface>();
            *column = kSf;
            return static_cast<const KpatRectangle&>(b).ToSurface(*surface_) ? surface_.get() : nullptr;
        default:
            *column = ColumnOf(b.TypeCode());
            // No copy is made for the remaining kinds: the pointer is to the caller's own figure.
            return &b;
        }
    }

private:
    // A point list or a record figure without points: nothing to contain.
    static bool IsEmpty(const KgeoFigure& b)
    {
        // Plain point lists are judged by their point count and board figures by their records.
        // Kinds not listed count as non-empty, including the board rectangle, whose own conversion
        // may still fail later.
        switch (b.TypeCode()) {
        case KgeoTypePolyline:
        case KgeoTypePolygon: return b.PointCount() <= 0;
        case KgeoTypePatPolyline:
        case KgeoTypePatPolygon:
        case KgeoTypePatSurface:
        case KgeoTypePatWindow:
        case KgeoTypePatMeshPlane: return KpatRecordsOf(b).empty();
        default: return false;
        }
    }

    // One holder for each conversion; a single call of Of fills at most one of them, and the
    // others stay null.
    std::unique_ptr<KgeoPolygon> polygon_;
    std::unique_ptr<KgeoOblong> oblong_;
    std::unique_ptr<KpatSurface> surface_;
};

// Neither index is checked. The row must be a real table row, not one of the negative codes of
// RowOfContainer, and a must already have the type that row's leaves cast to.
int ByRow(Row row, const KgeoFigure& a, const KgeoFigure& b, Column column)
{
    return kTable[row][column].leaf(a, b);
}

// A container entry of a row: B converted, then its cell. `forced` fixes the column (a board polygon
// handed in without asking its kind).
int Entry(Row row, const KgeoFigure& a, const KgeoFigure& b, int forced = -1)
{
    // A forced column skips Contained entirely, and with it both the conversions and the test for
    // an empty figure. The leaf therefore has to cope with an empty polygon itself, as
    // KpatBoxContainsPolygon does by returning 0.
    if (forced >= 0)
        return ByRow(row, a, b, static_cast<Column>(forced));
    Contained contained;
    // Preset because Of returns null for an empty figure without writing the column.
    Column column = kOther;
    const KgeoFigure* cb = contained.Of(b, &column);
    // For example, a rectangle tested against a circle becomes a four-corner polygon in column
    // kGPg, and the Circle row's cell g5 then runs PointList on its corners. The local Contained
    // keeps that polygon alive until the leaf returns.
    return cb != nullptr ? ByRow(row, a, *cb, column) : 0;
}

// The outline of a wide line or wide arc container (storage of this call) as the Polygon row's
// container, with the wide line's open chains for texts and plain polylines and polygons.
int WideOutlineEntry(const KpatPolygon& outline, bool wideLine, const KgeoFigure& b, int forced)
{
    // Repeats the preparation of Entry instead of calling it, because the converted figure and its
    // column are needed here before it is decided whether the table is used at all.
    Contained contained;
    Column column = forced >= 0 ? static_cast<Column>(forced) : kOther;
    const KgeoFigure* cb = forced >= 0 ? &b : contained.Of(b, &column);
    if (cb == nullptr)
        return 0;
    // Rectangles take this branch too, since their conversion has already turned them into plain
    // polygons. A wide arc passes false and sends the same kinds through the Polygon row like any
    // others.
    if (wideLine && (column == kText || column == kGPl || column == kGPg)) {
        KgeoPolygon textOutline;
        const KgeoPolyPoints* points = static_cast<const KgeoPolyPoints*>(cb);
        if (column == kText) {
            // A text that yields no outline is reported as not contained. The outline polygon is
            // declared outside this block because the points pointer still refers to it in the
            // chain test below.
            if (!KgeoTextOutline(static_cast<const KgeoText&>(*cb), &textOutline))
                return 0;
            points = &textOutline;
        }
        return KpatPolygonContainsPointChain(outline, points->Points(), points->PointCount());
    }
    return ByRow(kPolygonRow, outline, *cb, column);
}

// Also serves oblong containers, which arrive as a board line. The six records and the polygon
// built over them last until WideOutlineEntry returns, which is as long as the leaf needs them.
int PatLineEntry(const KpatLine& line, const KgeoFigure& b, int forced)
{
    KpatVertex records[6];
    line.OutlineVertices(records);
    return WideOutlineEntry(KpatPolygonRef(records, 6), true, b, forced);
}

// Get is called on a temporary outline. It lives to the end of the full expression, so the polygon
// stays valid throughout the nested call but must not be kept in a reference beyond it.
int PatArcEntry(const KpatArc& arc, const KgeoFigure& b, int forced)
{
    return WideOutlineEntry(KpatArcOutline(arc).Get(), false, b, forced);
}

int DonutEntry(const KgeoDonut& donut, const KgeoFigure& b, int forced)
{
    // As a container the donut is a surface, a disc with its hole as a window, whereas a contained
    // donut is treated as a circle. With radius 50 and inner radius 20 the surface is the 50
    // circle with a window of radius 20; with inner radius 0 no window is added.
    KpatSurface surface(KgeoCircle(donut.centre, donut.radius));
    if (donut.inner > 0)
        surface.AddNewWindow(KgeoCircle(donut.centre, donut.inner));
    return Entry(kSurfaceRow, surface, b, forced);
}

// The first level: A's kind chooses the container entry, with its conversions.
int Contains(const KgeoFigure& a, const KgeoFigure& b, int forced)
{
    // Each case must deliver a container of the type its row casts to. Substitutes are locals or
    // temporaries of the case and live until the entry returns. RowOfContainer repeats these
    // choices for reporting, so a change here has to be made there too.
    switch (a.TypeCode()) {
    case KgeoTypeBox: return Entry(kBoxRow, a, b, forced);
    case KgeoTypeCircle: return Entry(kCircleRow, a, b, forced);
    case KgeoTypeDonut: return DonutEntry(static_cast<const KgeoDonut&>(a), b, forced);
    case KgeoTypeOblong: {
        const auto& oblong = static_cast<const KgeoOblong&>(a);
        // Turned into a board line with the same ends and width, so an oblong and a wide line get
        // the same outline and the same open-chain treatment of texts and plain point lists.
        return PatLineEntry(KpatLine(oblong.start, oblong.end, oblong.width, 0), b, forced);
    }
    case KgeoTypePolygon: return Entry(kGeoPolygonRow, a, b, forced);
    case KgeoTypeRectangle: {
        KgeoPoint corners[4];
        static_cast<const KgeoRectangle&>(a).Corners(corners);
        return Entry(kGeoPolygonRow, KgeoPolygon(corners, 4), b, forced);
    }
    // An oval container becomes a two-point wide polyline and uses the Polyline row, unlike a
    // contained oval, which becomes an oblong. Without a centre line it contains nothing.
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
        // The hole's polygon is created for this call and released on return; a null result means
        // there is no outline to test against, so the answer is 0.
        const std::unique_ptr<KpatPolygon> outline = static_cast<const KpatSquareHole&>(a).ToPolygon();
        return outline != nullptr ? Entry(kPolygonRow, *outline, b, forced) : 0;
    }
    // Lines, texts, plain arcs and plain polylines, among others, end here: as containers they
    // hold nothing, whatever b is.
    default: return 0;
    }
}

// The row of a container's type code after the container conversions: a table row, or the wide-line and
// wide-arc outlines (-2, -3), or -1 for a kind that contains nothing.
int RowOfContainer(int code)
{
    // The negative results keep the outline containers apart from real row numbers, so a caller
    // must test the sign before indexing the table.
    switch (code) {
    case KgeoTypeBox: return kBoxRow;
    case KgeoTypeCircle: return kCircleRow;
    case KgeoTypePolygon:
    case KgeoTypeRectangle: return kGeoPolygonRow;
    case KgeoTypePatPolygon:
    case KgeoTypePatSquareHole: return kPolygonRow;
    case KgeoTypeDonut:
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane:
    case KgeoTypePatRectangle: return kSurfaceRow;
    case KgeoTypeOval:
    case KgeoTypePatPolyline: return kPolylineRow;
    case KgeoTypeOblong:
    case KgeoTypePatLine: return -2;
    case KgeoTypePatArc: return -3;
    default: return -1;
    }
}

// Gives the columns Contained::Of would choose, but from the type code alone. The two must agree,
// or the reported rule would differ from the leaf that really runs.
Column ColumnOfContained(int code)
{
    switch (code) {
    case KgeoTypeRectangle: return kGPg;
    case KgeoTypeOval: return kOblong;
    case KgeoTypePatRectangle: return kSf;
    default: return ColumnOf(code);
    }
}

}  // namespace

// Works without figures, so it names a rule even for a pair whose conversion would fail or whose
// contained figure is empty. Null means that the container kind contains nothing.
const char* KpatContainsRule(int containerCode, int containedCode)
{
    const int row = RowOfContainer(containerCode);
    const Column column = ColumnOfContained(containedCode);
    if (row == -1)
        return nullptr;
    if (row >= 0)
        return kTable[row][column].rule;
    // Only outline containers get this far. The names o1, o2 and O are labels: o1 stands for the
    // open-chain test of WideOutlineEntry, while the other two still run through the Polygon row's
    // leaves.
    if (column == kPA)
        return "o2";
    return row == -2 && (column == kText || column == kGPl || column == kGPg) ? "o1" : "O";
}

int KpatFigureContains(const KgeoFigure& a, const KgeoFigure& b)
{
    // Has to be a named object: an unnamed temporary would be destroyed at the end of this line,
    // before Contains has run.
    const KpatQuietScope quiet;
    return Contains(a, b, -1);
}

int KpatFigureContainsPolygon(const KgeoFigure& a, const KpatPolygon& b)
{
    const KpatQuietScope quiet;
    // The polygon is tested in the board polygon column whatever its type code says, so a surface
    // handed in as its polygon base is judged by its outline only.
    return Contains(a, b, kPg);
}

// The entries for a known container type skip the switch on the container's kind. Unlike the two
// general entries above they set up no KpatQuietScope, so a caller that wants one has to hold it
// itself.
int KpatBoxContains(const KgeoBox& box, const KgeoFigure& b) { return Entry(kBoxRow, box, b); }
int KpatCircleContains(const KgeoCircle& circle, const KgeoFigure& b) { return Entry(kCircleRow, circle, b); }
int KpatGeoPolygonContains(const KgeoPolygon& polygon, const KgeoFigure& b) { return Entry(kGeoPolygonRow, polygon, b); }
int KpatPolygonContains(const KpatPolygon& polygon, const KgeoFigure& b) { return Entry(kPolygonRow, polygon, b); }
int KpatSurfaceContains(const KpatSurface& surface, const KgeoFigure& b) { return Entry(kSurfaceRow, surface, b); }
int KpatPolylineContains(const KpatPolyline& polyline, const KgeoFigure& b) { return Entry(kPolylineRow, polyline, b); }
int KpatPatLineContains(const KpatLine& line, const KgeoFigure& b) { return PatLineEntry(line, b, -1); }
int KpatPatArcContains(const KpatArc& arc, const KgeoFigure& b) { return PatArcEntry(arc, b, -1); }
// Oblongs and square holes still go through Contains, because their conversion to a line or
// polygon is written there.
int KpatOblongContains(const KgeoOblong& oblong, const KgeoFigure& b) { return Contains(oblong, b, -1); }
int KpatSquareHoleContains(const KpatSquareHole& hole, const KgeoFigure& b) { return Contains(hole, b, -1); }
int KpatDonutContains(const KgeoDonut& donut, const KgeoFigure& b) { return DonutEntry(donut, b, -1); }

// Does not test for an empty figure. BoxBounds reaches it after Contained has already filtered
// those out; a direct caller gets whatever the bounds of b give.
int KpatFigureContainsBoundingBox(const KgeoBox& box, const KgeoFigure& b)
{
    return box.ContainsBox(BoundsOf(b));
}

int KpatFigureContainsByGeometry(const KgeoFigure& a, const KgeoLine& b)
{
    // Calls the same leaf as the Box row's line column, without dispatch or conversion of the
    // container.
    return KgeoContainsLineEnds(a, b);
}

// ---- Box, circle and plain polygon containers with board figures.

namespace {

// Widened to 64 bits so that sums of tolerance, radius and half width below are not computed in 32
// bits.
std::int64_t Tol()
{
    return KgeoGetTolerance();
}

// The plain polygon's closing side (last point to first).
KgeoLine ClosingSide(const KgeoPolygon& g)
{
    // Needs at least one point, as an empty polygon would be indexed at -1; the callers return
    // before this when PointCount is not positive. With a single point the side is a line of zero
    // length.
    const int n = g.PointCount();
    return KgeoLine(g.Points()[n - 1], g.Points()[0]);
}

}  // namespace

int KpatBoxContainsPolygon(const KgeoBox& box, const KpatPolygon& p)
{
    const KpatDrawnOutline o(p);
    // Needed although Contained filters empty figures, because KpatFigureContainsPolygon arrives
    // here with a forced column and no such filter.
    if (o.Get().VertexCount() == 0)
        return 0;
    return box.ContainsBox(BoundsOf(o.Get()));
}

int KpatCircleContainsPatLine(const KgeoCircle& circle, const KpatLine& line)
{
    if (line.width == 0)
        return KgeoContainsLinePoints(circle, line);
    // The half width is taken off the radius, so only the centre line has to be tested. With
    // radius 100, width 30 and tolerance 1 the limit is 1 + 100 - 15 = 86: ends 80 from the centre
    // pass, an end at 87 fails. A line wider than the circle gives a negative limit, which no
    // distance can meet.
    const long double limit = static_cast<long double>(Tol() + circle.radius - KgeoHalfWidthUp(line.width));
    // Checking the two ends is enough, since the disc of radius limit is convex and the centre
    // line between them stays in it.
    return circle.centre.DistanceSqrt(line.start) <= limit && circle.centre.DistanceSqrt(line.end) <= limit ? 1 : 0;
}

int KpatCircleContainsPatArc(const KgeoCircle& circle, const KpatArc& arc)
{
    // Without one constant width there is no single clearance to demand of the centre arc, so the
    // drawn outline is tested piece by piece instead.
    if (!arc.IsUniform())
        return KpatCircleContainsPolygon(circle, KpatArcOutline(arc).Get());
    const std::int64_t a = KgeoHalfWidthUp(arc.startWidth) - Tol();
    const KgeoArc centre = KpatCentreArc(arc);
    // Here the half width does not exceed the tolerance, so the centre arc alone decides. Width 2
    // with tolerance 1 gives 1 - 1 = 0 and takes this path.
    if (a <= 0)
        return KgeoCircleContainsArc(circle, centre);
    // The distance test below cannot tell inside from outside: an arc far away from the circle
    // also keeps its distance from the rim. One point inside, together with a positive clearance,
    // means the arc never crosses the rim and so lies inside as a whole.
    if (!circle.ContainsPoint(arc.start))
        return 0;
    // The sum is made in 64 bits and then clamped, since a circle near the edge of the coordinate
    // range could push its rightmost point past 32 bits.
    const KgeoPoint s{KgeoClamp32(std::int64_t{circle.centre.x} + circle.radius), circle.centre.y};
    // Start and end are the same point, so the WholeCircle argument is what marks this as the full
    // rim.
    const KgeoArc rim(s, circle.centre, s, circle.radius, KgeoArc::WholeCircle);
    return centre.DistanceToArc(rim) >= a ? 1 : 0;
}

int KpatCircleContainsPolygon(const KgeoCircle& circle, const KpatPolygon& p)
{
    const KpatDrawnOutline o(p);
    if (o.Get().VertexCount() == 0)
        return 0;
    // Testing the boundary is enough: a circle is convex and has no holes, so it also holds
    // whatever the outline encloses. Elements that are neither arcs nor lines do not affect the
    // answer here, whereas the plain polygon's version rejects them.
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
    // As with the circle, the clearances alone would also accept a line lying well outside; the
    // start point settles which side it is on.
    if (!g.ContainsPoint(line.start))
        return 0;
    // The point list is measured as an open chain, so the closing side needs its own test. Take
    // the square (0,0), (100,0), (100,100), (0,100), a line from (5,50) to (80,50), width 20 and
    // tolerance 1: the clearance needed is 9, the chain is 20 away, but the closing side at x = 0
    // is only 5 away, so the answer is 0.
    return centre.KgeoLine::DistanceToPolyline(g.Points(), g.PointCount()) >= a &&
                   centre.DistanceToLine(ClosingSide(g)) >= a
               ? 1
               : 0;
}

int KpatGeoPolygonContainsPatArc(const KgeoPolygon& g, const KpatArc& arc)
{
    // Must stay ahead of everything that indexes the points, ClosingSide in particular.
    if (g.PointCount() <= 0)
        return 0;
    if (!arc.IsUniform())
        return KpatGeoPolygonContainsPolygon(g, KpatArcOutline(arc).Get());
    const std::int64_t a = KgeoHalfWidthUp(arc.startWidth) - Tol();
    const KgeoArc centre = KpatCentreArc(arc);
    if (a <= 0)
        return KgeoPolygonContainsArc(g, centre);
    if (!g.ContainsPoint(arc.start))
        return 0;
    // The same pair of distances as for a wide line, measured from the centre arc: first the open
    // chain, then the side from the last point to the first.
    return centre.KgeoArc::DistanceToPolyline(g.Points(), g.PointCount()) >= a &&
                   centre.DistanceToLine(ClosingSide(g)) >= a
               ? 1
               : 0;
}

int KpatGeoPolygonContainsPolygon(const KgeoPolygon& g, const KpatPolygon& p)
{
    const KpatDrawnOutline o(p);
    // Both sides can be empty when the polygon comes in with a forced column. An outline without
    // elements would otherwise pass, as no element could fail.
    if (g.PointCount() <= 0 || o.Get().VertexCount() == 0)
        return 0;
    // The container may be concave, so each whole side or arc is tested, not just its ends. That
    // is enough for the area as well, because a plain polygon is a single outline without holes.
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
