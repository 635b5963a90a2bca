// The distance dispatch: the kind of each type code, the substitutes, the 24 x 24 table of how each pair
// of kinds is measured, the entries and the pair and point entries. The special pairs live in
// kpat_distance_pairs.cpp. See kpat_figure_distance.h.
#include "relations/proximity/kpat_figure_distance.h"

#include <cstring>
#include <variant>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "relations/proximity/kpat_quiet_scope.h"
#include "relations/proximity/kpat_proximity_support.h"

// The result is used as a row or column number of kTable, so the order of the kinds and the order
// of the table must stay the same. A result of -1 is not an error: Row and KpatFigureDistance then
// measure the figure by its bounding box.
int KpatDistKindOf(int typeCode)
{
    switch (typeCode) {
    case KgeoTypeArc: return KpatDistArc;
    case KgeoTypeBox: return KpatDistBox;
    case KgeoTypeCircle: return KpatDistCircle;
    case KgeoTypeDot: return KpatDistDot;
    case KgeoTypeDonut: return KpatDistDonut;
    case KgeoTypeLine: return KpatDistLine;
    case KgeoTypeText: return KpatDistText;
    case KgeoTypeOblong: return KpatDistOblong;
    case KgeoTypePolyline: return KpatDistPolyline;
    case KgeoTypePolygon: return KpatDistPolygon;
    case KgeoTypeRectangle: return KpatDistRectangle;
    case KgeoTypeOval: return KpatDistOval;
    case KgeoTypePatArc: return KpatDistPatArc;
    case KgeoTypePatLine: return KpatDistPatLine;
    case KgeoTypePatPolyline: return KpatDistPatPolyline;
    case KgeoTypePatPolygon: return KpatDistPatPolygon;
    case KgeoTypePatSurface: return KpatDistPatSurface;
    case KgeoTypePatRectangle: return KpatDistPatRectangle;
    case KgeoTypePatFillet: return KpatDistFillet;
    case KgeoTypePatSquareHole: return KpatDistSquareHole;
    case KgeoTypePatThrmRndLand: return KpatDistThrmRndLand;
    case KgeoTypePatThrmSqrLand: return KpatDistThrmSqrLand;
    case KgeoTypePatMeshPlane: return KpatDistMeshPlane;
    case KgeoTypePatTanArc: return KpatDistTanArc;
    default: return -1;
    }
}

using kpat_proximity::BoundsOf;

namespace {

// Rows A, columns B, both in KpatDistKind order: Arc Box Circle Dot Donut Line Text Oblong Pl Pg Rect Oval
// PatArc PatLine PPl PPg PSf PRect Fillet SqH TRd TSq Mesh TanArc.
const char* const kTable[KpatDistKindCount][KpatDistKindCount] = {
    {"AA", "n", "n", "r", "n", "AL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "BB", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "r", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"AL", "n", "n", "r", "n", "LL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "n", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "n", "r", "r", "n", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "PL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "PL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "n", "PL"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "n", "n", "n", "n", "n", "n", "n", "n", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GG", "GS", "GS", "GG'", "n", "n", "n", "GS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GS", "SS", "SS'", "GS", "n", "n", "n", "SS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GS", "SS", "SS'", "GS", "n", "n", "n", "SS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GG", "GS", "GS", "GG'", "n", "n", "n", "GS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "n", "n", "r", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "r", "r", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "n", "r", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "GS", "SS", "SS'", "GS", "n", "n", "n", "SS", "r"},
    {"r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "r", "n", "PL", "n", "n", "n", "n", "n", "n", "n", "n", "n", "r"},
};

// The measured figure of a text, rectangle, oval, board rectangle, fillet or tangent arc, living for one
// call; the figure itself for every other kind.
class DistSubstitute {
public:
    // The two failures are kept apart because MeasureCell answers them differently: -1 for a text
    // without an outline, KgeoNoDistance for any other figure that has no substitute.
    enum Outcome { kMeasured, kNoText, kNoSubstitute };

    // The returned pointer refers either to f or to the storage held here, so this object must
    // outlive the measurement. A second call would destroy the first substitute, which is why
    // MeasureCell uses one object for each side.
    const KgeoFigure* Of(const KgeoFigure& f, Outcome* outcome)
    {
        *outcome = kMeasured;
        switch (f.TypeCode()) {
        case KgeoTypeText: {
            // The polygon is created in its final place first and filled afterwards, so nothing
            // has to be moved and a failure merely leaves an unused polygon behind.
            auto& polygon = held_.emplace<KgeoPolygon>();
            if (KgeoTextOutline(static_cast<const KgeoText&>(f), &polygon))
                return &polygon;
            *outcome = kNoText;
            return nullptr;
        }
        case KgeoTypeRectangle: {
            KgeoPoint corners[4];
            static_cast<const KgeoRectangle&>(f).Corners(corners);
            return &held_.emplace<KgeoPolygon>(corners, 4);
        }
        case KgeoTypeOval: {
            auto& oblong = held_.emplace<KgeoOblong>();
            return Made(static_cast<const KgeoOval&>(f).ToOblong(&oblong), oblong, outcome);
        }
        case KgeoTypePatRectangle: {
            auto& surface = held_.emplace<KpatSurface>();
            return Made(static_cast<const KpatRectangle&>(f).ToSurface(surface), surface, outcome);
        }
        case KgeoTypePatFillet: {
            auto& polygon = held_.emplace<KpatPolygon>();
            KpatFilletOutline(static_cast<const KpatFillet&>(f), polygon);
            // The fillet is judged by what the outline call left in the polygon: no vertices means
            // that there is no figure to measure.
            return Made(polygon.VertexCount() > 0, polygon, outcome);
        }
        case KgeoTypePatTanArc: {
            const auto& corner = static_cast<const KpatTanArc&>(f);
            KgeoArc rounding;
            auto& arc = held_.emplace<KpatArc>();
            // GetArc is called only to learn whether the corner has a rounding; the arc it fills
            // in is not used. The board arc is set from the corner only when that succeeds.
            const bool made = corner.GetArc(rounding) != 0;
            if (made)
                arc.SetFromTanArc(corner);
            return Made(made, arc, outcome);
        }
        default: return &f;
        }
    }

private:
    // The reference may be to a figure whose conversion failed. It is never handed out in that
    // case: the caller gets null and the outcome says why.
    static const KgeoFigure* Made(bool made, const KgeoFigure& figure, Outcome* outcome)
    {
        if (made)
            return &figure;
        *outcome = kNoSubstitute;
        return nullptr;
    }

    // Room for one substitute at a time, kept inside the object. It stays at monostate for a
    // figure that is measured as itself.
    std::variant<std::monostate, KgeoPolygon, KgeoOblong, KpatSurface, KpatPolygon, KpatArc> held_;
};

// Compares the text, not the pointers: two literals with the same letters need not share an
// address.
bool Is(const char* rule, const char* name)
{
    return std::strcmp(rule, name) == 0;
}

int NearestDistance(const KgeoFigure& a, const KgeoFigure& b)
{
    // The pair is required by the call but dropped here, as only the returned distance is wanted.
    KgeoPointPair pair;
    return KpatNearestPoints(a, b, &pair);
}

// One cell: the substitutes, then the rule of the table.
int MeasureCell(const KgeoFigure& a, int aKind, const KgeoFigure& b, int bKind)
{
    // Both objects live to the end of the function because x and y below may refer into them.
    DistSubstitute subA, subB;
    DistSubstitute::Outcome outA, outB;
    const KgeoFigure* sa = subA.Of(a, &outA);
    const KgeoFigure* sb = subB.Of(b, &outB);
    // Tested before the general case, so a text without an outline gives -1 even when the other
    // figure has no substitute either.
    if (outA == DistSubstitute::kNoText || outB == DistSubstitute::kNoText)
        return -1;
    if (sa == nullptr || sb == nullptr)
        return KgeoNoDistance;
    // Looked up by the kinds of the original figures, not of their substitutes. A fillet keeps its
    // own row and column although a polygon is measured in its place, so the casts below must fit
    // the substitute.
    const char* rule = kTable[aKind][bKind];
    const KgeoFigure& x = *sa;
    const KgeoFigure& y = *sb;
    if (Is(rule, "n"))
        return NearestDistance(x, y);
    // The same search with the figures exchanged. Together with "n" it lets the table fix which
    // figure goes first for each pair; arc against box, for instance, is "n" and box against arc
    // is "r", so both orders search from the arc.
    if (Is(rule, "r"))
        return NearestDistance(y, x);
    if (Is(rule, "AA"))
        return KpatDistanceArcArc(static_cast<const KgeoArc&>(x), static_cast<const KgeoArc&>(y));
    if (Is(rule, "AL")) {
        // The cell stands at both arc-line and line-arc, so the type code decides which figure is
        // cast to which type.
        const bool arcFirst = x.TypeCode() == KgeoTypeArc;
        const auto& arc = static_cast<const KgeoArc&>(arcFirst ? x : y);
        return arc.DistanceToLine(static_cast<const KgeoLine&>(arcFirst ? y : x));
    }
    if (Is(rule, "BB"))
        return KpatDistanceBoxBox(static_cast<const KgeoBox&>(x), static_cast<const KgeoBox&>(y));
    if (Is(rule, "LL"))
        return static_cast<const KgeoLine&>(x).DistanceToLine(static_cast<const KgeoLine&>(y));
    if (Is(rule, "PL")) {
        // Also reached by tangent arcs paired with board lines. Their substitute is a board arc,
        // so asking x for its type finds the arc on either side.
        const bool arcFirst = x.TypeCode() == KgeoTypePatArc;
        return KpatDistancePatArcPatLine(static_cast<const KpatArc&>(arcFirst ? x : y),
                                         static_cast<const KpatLine&>(arcFirst ? y : x));
    }
    if (Is(rule, "GG"))
        return KpatDistancePatPolygonPatPolygon(static_cast<const KpatPolygon&>(x), static_cast<const KpatPolygon&>(y));
    // Stands in the table only where B is a fillet, and measures B's outline first.
    if (Is(rule, "GG'"))
        return KpatDistancePatPolygonPatPolygon(static_cast<const KpatPolygon&>(y), static_cast<const KpatPolygon&>(x));
    if (Is(rule, "GS")) {
        // Asks the measured figure, so a fillet counts as the polygon and a board rectangle as the
        // surface that replaced it.
        const bool polygonFirst = x.TypeCode() == KgeoTypePatPolygon;
        return KpatDistancePatPolygonPatSurface(static_cast<const KpatPolygon&>(polygonFirst ? x : y),
                                                static_cast<const KpatSurface&>(polygonFirst ? y : x));
    }
    if (Is(rule, "SS"))
        return KpatDistancePatSurfacePatSurface(static_cast<const KpatSurface&>(x), static_cast<const KpatSurface&>(y));
    // What remains is "SS'", surfaces with B first, used where B is a board rectangle. Any other
    // name would also fall through to these casts, so a new rule needs its own branch above.
    return KpatDistancePatSurfacePatSurface(static_cast<const KpatSurface&>(y), static_cast<const KpatSurface&>(x));
}

// The row of a measured kind of B: A measured as itself, or by its bounding box in the box's place.
int Row(const KgeoFigure& b, int bKind, const KgeoFigure& a)
{
    // B's kind is already settled by the caller, so only A is classified here. Note the order of
    // the arguments: b comes first, yet the cell is still read as row A, column B.
    const int aKind = KpatDistKindOf(a.TypeCode());
    if (aKind >= 0)
        return MeasureCell(a, aKind, b, bKind);
    return MeasureCell(BoundsOf(a), KpatDistBox, b, bKind);
}

}  // namespace

const char* KpatDistanceCell(KpatDistKind a, KpatDistKind b)
{
    // The indexes are not checked, so the -1 that KpatDistKindOf gives for an unlisted type must
    // not be passed in as a kind.
    return kTable[a][b];
}

int KpatFigureDistance(const KgeoFigure& a, const KgeoFigure& b)
{
    // Named so that it lasts until the measurement has returned.
    const KpatQuietScope quiet;
    const int bKind = KpatDistKindOf(b.TypeCode());
    if (bKind >= 0)
        return Row(b, bKind, a);
    // If A's kind has no row either, Row replaces it by its bounds too, and the pair ends in the
    // "BB" cell as the distance between two boxes.
    return Row(BoundsOf(b), KpatDistBox, a);
}

int KpatDotDistance(const KgeoFigure& dot, const KgeoFigure& figure)
{
    const KpatQuietScope quiet;
    // The column is fixed without reading the dot's type code. For an arc the cell is "r", so the
    // search runs with the dot first, as it does for every other kind of figure.
    return Row(dot, KpatDistDot, figure);
}

int KpatBoxDistance(const KgeoFigure& box, const KgeoFigure& figure)
{
    // The first figure must really be a box: when the other one is a box or is measured by its
    // bounds, the "BB" cell casts it without a check. No KpatQuietScope is held here, unlike in
    // the two entries above.
    return Row(box, KpatDistBox, figure);
}

int KpatDistanceFigureBox(const KgeoFigure& figure, const KgeoBox& box)
{
    // Only exchanges the arguments; the figure is still classified and substituted in Row.
    return KpatBoxDistance(box, figure);
}

// This and the entries below go straight to one search without kinds, table or substitutes, so the
// caller has to know what it holds. Each supplies a pair of points only because the search needs
// somewhere to put them.
int KpatDistanceBoxLine(const KgeoBox& box, const KgeoLine& line)
{
    KgeoPointPair pair;
    return KgeoNearestPointsLineBox(line, box, &pair);
}

int KpatDistancePatArcArc(const KpatArc& wide, const KgeoArc& arc)
{
    KgeoPointPair pair;
    return KpatNearestPointsPatArcArc(wide, arc, &pair);
}

int KpatDistancePatArcBox(const KpatArc& wide, const KgeoBox& box)
{
    KgeoPointPair pair;
    // The search takes the box first, the reverse of this entry's own order; the same holds for
    // the polygon and line entries below.
    return KpatNearestPointsBoxPatArc(box, wide, &pair);
}

int KpatDistancePatLineBox(const KpatLine& line, const KgeoBox& box)
{
    KgeoPointPair pair;
    // The board line is measured as an oblong with the same ends and width, so the plain geometry
    // search can be used.
    return KgeoNearestPointsBoxOblong(box, KgeoOblong(line.start, line.end, line.width), &pair);
}

int KpatDistancePatPolygonBox(const KpatPolygon& polygon, const KgeoBox& box)
{
    KgeoPointPair pair;
    return KpatNearestPointsBoxPatPolygon(box, polygon, &pair);
}

// From here on some figures come in as the base type and their type code is not looked at, so a
// figure of another kind is passed along as it is.
int KpatDistancePointPolyline(const KgeoPoint& p, const KgeoFigure& polyline)
{
    KgeoPointPair pair;
    return KpatNearestPointsPointPolyline(p, polyline, &pair);
}

int KpatDistancePointPolygon(const KgeoPoint& p, const KgeoFigure& polygon)
{
    KgeoPointPair pair;
    return KpatNearestPointsPointPolygon(p, polygon, &pair);
}

int KpatDistancePointDonut(const KgeoPoint& p, const KgeoFigure& donut)
{
    KgeoPointPair pair;
    return KpatNearestPointsPointDonut(p, donut, &pair);
}

int KpatDistancePointThrmRndLand(const KgeoPoint& p, const KgeoFigure& land)
{
    KgeoPointPair pair;
    return KpatNearestPointsPointThrmRndLand(p, land, &pair);
}

int KpatDistancePointThrmSqrLand(const KgeoPoint& p, const KgeoFigure& land)
{
    KgeoPointPair pair;
    return KpatNearestPointsPointThrmSqrLand(p, land, &pair);
}

int KpatDistanceBoxPoint(const KgeoBox& box, const KgeoPoint& p)
{
    KgeoPointPair pair;
    // The point goes first in the call, although this entry takes the box first.
    return KpatNearestPointsPointBox(p, box, &pair);
}
