// The nearest-points dispatch: the kind of each type code, the substitutes of rectangles, ovals, board
// rectangles and tangent arcs, the 17 x 17 table of cells, the entries and the point entries. See
// kpat_nearest_points.h.
#include "relations/proximity/kpat_nearest_points.h"

#include <memory>
#include <type_traits>
#include <variant>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thermal_land.h"
#include "relations/proximity/kpat_nearest_leaves.h"
#include "relations/proximity/kpat_proximity_support.h"
#include "relations/proximity/kpat_quiet_scope.h"

int KpatNearKindOf(int typeCode)
{
    switch (typeCode) {
    case KgeoTypeArc: return KpatNearArc;
    case KgeoTypeBox: return KpatNearBox;
    case KgeoTypeCircle: return KpatNearCircle;
    case KgeoTypeDot: return KpatNearDot;
    case KgeoTypeDonut: return KpatNearDonut;
    case KgeoTypeLine: return KpatNearLine;
    case KgeoTypeOblong: return KpatNearOblong;
    case KgeoTypePolyline: return KpatNearPolyline;
    case KgeoTypePolygon: return KpatNearPolygon;
    case KgeoTypePatArc: return KpatNearPatArc;
    case KgeoTypePatLine: return KpatNearPatLine;
    case KgeoTypePatPolyline: return KpatNearPatPolyline;
    case KgeoTypePatPolygon: return KpatNearPatPolygon;
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return KpatNearPatSurface;
    case KgeoTypePatSquareHole: return KpatNearSquareHole;
    case KgeoTypePatThrmRndLand: return KpatNearThrmRndLand;
    case KgeoTypePatThrmSqrLand: return KpatNearThrmSqrLand;
    default: return -1;
    }
}

int KpatNearIsSubstituted(int typeCode)
{
    return typeCode == KgeoTypeRectangle || typeCode == KgeoTypeOval || typeCode == KgeoTypePatRectangle ||
                   typeCode == KgeoTypePatTanArc
               ? 1
               : 0;
}

namespace {

using kpat_proximity::Exchanged;

// ---- Cells: typed leaves seen through the table's signature.

template <typename A, typename B>
struct Args {
    using First = A;
    using Second = B;
};

template <typename A, typename B>
Args<A, B> ArgsOf(int (*)(const A&, const B&, KgeoPointPair*));

template <auto Leaf>
int Erased(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    using Types = decltype(ArgsOf(Leaf));
    return Leaf(static_cast<const typename Types::First&>(a), static_cast<const typename Types::Second&>(b), pair);
}

const KpatNearestCell& Cell(int a, int b)
{
    return KpatNearestPointsCell(static_cast<KpatNearKind>(a), static_cast<KpatNearKind>(b));
}

// x: the mirror cell (B, A) with the points exchanged.
template <int A, int B>
int MirrorCell(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    return Exchanged(pair, [&](KgeoPointPair* p) { return Cell(B, A).leaf(b, a, p); });
}

// L: the board line as an oblong of its line and width, measured by the (A, Oblong) cell.
template <int A>
int LineCell(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    const auto& line = static_cast<const KpatLine&>(b);
    const KgeoOblong oblong(line.start, line.end, line.width);
    return Cell(A, KpatNearOblong).leaf(a, oblong, pair);
}

// H: the square hole's outline polygon, measured by the (A, PatPolygon) cell.
template <int A>
int HoleCell(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    const std::unique_ptr<KpatPolygon> outline = static_cast<const KpatSquareHole&>(b).ToPolygon();
    if (outline == nullptr)
        return KgeoNoDistance;
    return Cell(A, KpatNearPatPolygon).leaf(a, *outline, pair);
}

// N: the thermal land's pieces, each measured by the (A, PatPolygon) cell.
template <int A>
int PieceCell(const KgeoFigure& a, const KpatPolygon& piece, KgeoPointPair* pair)
{
    return Cell(A, KpatNearPatPolygon).leaf(a, piece, pair);
}

template <int A>
int LandCell(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    return KpatNearestPointsThermalRule(a, static_cast<const KpatThermalLand&>(b), PieceCell<A>, pair);
}

// An oblong or a board line against a board polyline: its centre line and width.
template <typename Wide>
int WideLinePatPolyline(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    const auto& wide = static_cast<const Wide&>(a);
    return KpatNearestPointsPatLinePatPolyline(wide, wide.width, static_cast<const KpatPolyline&>(b), pair);
}

constexpr int kArc = KpatNearArc, kBox = KpatNearBox, kCircle = KpatNearCircle, kDot = KpatNearDot,
              kDonut = KpatNearDonut, kLine = KpatNearLine, kOblong = KpatNearOblong, kPl = KpatNearPolyline,
              kPg = KpatNearPolygon, kPA = KpatNearPatArc, kPL = KpatNearPatLine, kPPl = KpatNearPatPolyline,
              kPPg = KpatNearPatPolygon, kPSf = KpatNearPatSurface, kSqH = KpatNearSquareHole,
              kTRd = KpatNearThrmRndLand, kTSq = KpatNearThrmSqrLand;

#define G(leaf) {"G", Erased<leaf>}
#define P(leaf) {"P", Erased<leaf>}
#define PF(fn) {"P", fn}
#define X(a, b) {"x", MirrorCell<a, b>}
#define S(name, leaf) {name, Erased<leaf>}
#define L(a) {"L", LineCell<a>}
#define H(a) {"H", HoleCell<a>}
#define N(a) {"N", LandCell<a>}

// Rows A, columns B, both in KpatNearKind order.
constexpr KpatNearestCell kTable[KpatNearKindCount][KpatNearKindCount] = {
    // Arc
    {G(KgeoNearestPointsArcArc), G(KgeoNearestPointsArcBox), G(KgeoNearestPointsArcCircle),
     G(KgeoNearestPointsArcDot), G(KgeoNearestPointsArcDonut), G(KgeoNearestPointsArcLine),
     G(KgeoNearestPointsArcOblong), G(KgeoNearestPointsArcPolyline), G(KgeoNearestPointsArcPolygon), X(kArc, kPA),
     L(kArc), P(KpatNearestPointsArcPatPolyline), P(KpatNearestPointsArcPatPolygon), P(KpatNearestPointsArcPatSurface),
     H(kArc), N(kArc), N(kArc)},
    // Box
    {G(KgeoNearestPointsBoxArc), G(KgeoNearestPointsBoxBox), G(KgeoNearestPointsBoxCircle),
     G(KgeoNearestPointsBoxDot), G(KgeoNearestPointsBoxDonut), G(KgeoNearestPointsBoxLine),
     G(KgeoNearestPointsBoxOblong), G(KgeoNearestPointsBoxPolyline), G(KgeoNearestPointsBoxPolygon),
     S("W", KpatNearestPointsBoxPatArc), L(kBox), P(KpatNearestPointsBoxPatPolyline),
     P(KpatNearestPointsBoxPatPolygon), P(KpatNearestPointsBoxPatSurface), H(kBox), N(kBox), N(kBox)},
    // Circle
    {G(KgeoNearestPointsCircleArc), G(KgeoNearestPointsCircleBox), G(KgeoNearestPointsCircleCircle),
     G(KgeoNearestPointsCircleDot), G(KgeoNearestPointsCircleDonut), G(KgeoNearestPointsCircleLine),
     G(KgeoNearestPointsCircleOblong), G(KgeoNearestPointsCirclePolyline), G(KgeoNearestPointsCirclePolygon),
     S("W", KpatNearestPointsCirclePatArc), L(kCircle), P(KpatNearestPointsCirclePatPolyline),
     P(KpatNearestPointsCirclePatPolygon), P(KpatNearestPointsCirclePatSurface), H(kCircle), N(kCircle),
     N(kCircle)},
    // Dot
    {G(KgeoNearestPointsDotArc), G(KgeoNearestPointsDotBox), G(KgeoNearestPointsDotCircle),
     G(KgeoNearestPointsDotDot), G(KgeoNearestPointsDotDonut), G(KgeoNearestPointsDotLine),
     G(KgeoNearestPointsDotOblong), G(KgeoNearestPointsDotPolyline), G(KgeoNearestPointsDotPolygon),
     S("S1", KpatNearestPointsDotPatArc), S("S5", KpatNearestPointsDotPatLine), P(KpatNearestPointsDotPatPolyline),
     P(KpatNearestPointsDotPatPolygon), P(KpatNearestPointsDotPatSurface), H(kDot), N(kDot), N(kDot)},
    // Donut
    {G(KgeoNearestPointsDonutArc), G(KgeoNearestPointsDonutBox), G(KgeoNearestPointsDonutCircle),
     G(KgeoNearestPointsDonutDot), G(KgeoNearestPointsDonutDonut), G(KgeoNearestPointsDonutLine),
     G(KgeoNearestPointsDonutOblong), G(KgeoNearestPointsDonutPolyline), G(KgeoNearestPointsDonutPolygon),
     S("W", KpatNearestPointsDonutPatArc), L(kDonut), P(KpatNearestPointsDonutPatPolyline),
     P(KpatNearestPointsDonutPatPolygon), P(KpatNearestPointsDonutPatSurface), H(kDonut), N(kDonut), N(kDonut)},
    // Line
    {G(KgeoNearestPointsLineArc), G(KgeoNearestPointsLineBox), G(KgeoNearestPointsLineCircle),
     G(KgeoNearestPointsLineDot), G(KgeoNearestPointsLineDonut), G(KgeoNearestPointsLineLine),
     G(KgeoNearestPointsLineOblong), G(KgeoNearestPointsLinePolyline), G(KgeoNearestPointsLinePolygon),
     S("S2", KpatNearestPointsLinePatArc), L(kLine), P(KpatNearestPointsLinePatPolyline),
     P(KpatNearestPointsLinePatPolygon), P(KpatNearestPointsLinePatSurface), H(kLine), N(kLine), N(kLine)},
    // Oblong
    {G(KgeoNearestPointsOblongArc), G(KgeoNearestPointsOblongBox), G(KgeoNearestPointsOblongCircle),
     G(KgeoNearestPointsOblongDot), G(KgeoNearestPointsOblongDonut), G(KgeoNearestPointsOblongLine),
     G(KgeoNearestPointsOblongOblong), G(KgeoNearestPointsOblongPolyline), G(KgeoNearestPointsOblongPolygon),
     S("W", KpatNearestPointsOblongPatArc), L(kOblong), PF(WideLinePatPolyline<KgeoOblong>),
     P(KpatNearestPointsOblongPatPolygon), P(KpatNearestPointsOblongPatSurface), H(kOblong), N(kOblong),
     N(kOblong)},
    // Polyline
    {G(KgeoNearestPointsPolylineArc), G(KgeoNearestPointsPolylineBox), G(KgeoNearestPointsPolylineCircle),
     G(KgeoNearestPointsPolylineDot), G(KgeoNearestPointsPolylineDonut), G(KgeoNearestPointsPolylineLine),
     G(KgeoNearestPointsPolylineOblong), G(KgeoNearestPointsPolylinePolyline), G(KgeoNearestPointsPolylinePolygon),
     S("S3", KpatNearestPointsPolylinePatArc), L(kPl), P(KpatNearestPointsPolylinePatPolyline),
     P(KpatNearestPointsPolylinePatPolygon), P(KpatNearestPointsPolylinePatSurface), H(kPl), N(kPl), N(kPl)},
    // Polygon
    {G(KgeoNearestPointsPolygonArc), G(KgeoNearestPointsPolygonBox), G(KgeoNearestPointsPolygonCircle),
     G(KgeoNearestPointsPolygonDot), G(KgeoNearestPointsPolygonDonut), G(KgeoNearestPointsPolygonLine),
     G(KgeoNearestPointsPolygonOblong), G(KgeoNearestPointsPolygonPolyline), G(KgeoNearestPointsPolygonPolygon),
     S("S4", KpatNearestPointsPolygonPatArc), L(kPg), P(KpatNearestPointsPolygonPatPolyline),
     P(KpatNearestPointsPolygonPatPolygon), P(KpatNearestPointsPolygonPatSurface), H(kPg), N(kPg), N(kPg)},
    // PatArc
    {S("S7", KpatNearestPointsPatArcArc), X(kPA, kBox), X(kPA, kCircle), X(kPA, kDot), X(kPA, kDonut),
     X(kPA, kLine), X(kPA, kOblong), X(kPA, kPl), X(kPA, kPg), S("S11", KpatNearestPointsPatArcPatArc),
     S("S8", KpatNearestPointsPatArcPatLine), P(KpatNearestPointsPatArcPatPolyline),
     P(KpatNearestPointsPatArcPatPolygon), P(KpatNearestPointsPatArcPatSurface),
     S("S9", KpatNearestPointsPatArcSquareHole), S("S10", KpatNearestPointsPatArcThrmLand),
     S("S10", KpatNearestPointsPatArcThrmLand)},
    // PatLine
    {X(kPL, kArc), X(kPL, kBox), X(kPL, kCircle), X(kPL, kDot), X(kPL, kDonut), X(kPL, kLine), X(kPL, kOblong),
     X(kPL, kPl), X(kPL, kPg), X(kPL, kPA), S("S6", KpatNearestPointsPatLinePatLine),
     PF(WideLinePatPolyline<KpatLine>), P(KpatNearestPointsPatLinePatPolygon), P(KpatNearestPointsPatLinePatSurface),
     H(kPL), N(kPL), N(kPL)},
    // PatPolyline
    {X(kPPl, kArc), X(kPPl, kBox), X(kPPl, kCircle), X(kPPl, kDot), X(kPPl, kDonut), X(kPPl, kLine),
     X(kPPl, kOblong), X(kPPl, kPl), X(kPPl, kPg), X(kPPl, kPA), X(kPPl, kPL),
     P(KpatNearestPointsPatPolylinePatPolyline), P(KpatNearestPointsPatPolylinePatPolygon), X(kPPl, kPSf),
     X(kPPl, kSqH), X(kPPl, kTRd), X(kPPl, kTSq)},
    // PatPolygon
    {X(kPPg, kArc), X(kPPg, kBox), X(kPPg, kCircle), X(kPPg, kDot), X(kPPg, kDonut), X(kPPg, kLine),
     X(kPPg, kOblong), X(kPPg, kPl), X(kPPg, kPg), X(kPPg, kPA), X(kPPg, kPL), X(kPPg, kPPl),
     P(KpatNearestPointsPatPolygonPatPolygon), X(kPPg, kPSf), X(kPPg, kSqH), X(kPPg, kTRd), X(kPPg, kTSq)},
    // PatSurface
    {X(kPSf, kArc), X(kPSf, kBox), X(kPSf, kCircle), X(kPSf, kDot), X(kPSf, kDonut), X(kPSf, kLine),
     X(kPSf, kOblong), X(kPSf, kPl), X(kPSf, kPg), X(kPSf, kPA), X(kPSf, kPL),
     P(KpatNearestPointsPatSurfacePatPolyline), P(KpatNearestPointsPatSurfacePatPolygon),
     P(KpatNearestPointsPatSurfacePatSurface), X(kPSf, kSqH), X(kPSf, kTRd), X(kPSf, kTSq)},
    // SquareHole
    {X(kSqH, kArc), X(kSqH, kBox), X(kSqH, kCircle), X(kSqH, kDot), X(kSqH, kDonut), X(kSqH, kLine),
     X(kSqH, kOblong), X(kSqH, kPl), X(kSqH, kPg), X(kSqH, kPA), X(kSqH, kPL),
     P(KpatNearestPointsSquareHolePatPolyline), P(KpatNearestPointsSquareHolePatPolygon),
     P(KpatNearestPointsSquareHolePatSurface), H(kSqH), N(kSqH), N(kSqH)},
    // ThrmRndLand
    {X(kTRd, kArc), X(kTRd, kBox), X(kTRd, kCircle), X(kTRd, kDot), X(kTRd, kDonut), X(kTRd, kLine),
     X(kTRd, kOblong), X(kTRd, kPl), X(kTRd, kPg), X(kTRd, kPA), X(kTRd, kPL),
     P(KpatNearestPointsThrmLandPatPolyline), P(KpatNearestPointsThrmLandPatPolygon),
     P(KpatNearestPointsThrmLandPatSurface), X(kTRd, kSqH), N(kTRd), X(kTRd, kTSq)},
    // ThrmSqrLand
    {X(kTSq, kArc), X(kTSq, kBox), X(kTSq, kCircle), X(kTSq, kDot), X(kTSq, kDonut), X(kTSq, kLine),
     X(kTSq, kOblong), X(kTSq, kPl), X(kTSq, kPg), X(kTSq, kPA), X(kTSq, kPL),
     P(KpatNearestPointsThrmLandPatPolyline), P(KpatNearestPointsThrmLandPatPolygon),
     P(KpatNearestPointsThrmLandPatSurface), X(kTSq, kSqH), N(kTSq), N(kTSq)},
};

#undef G
#undef P
#undef PF
#undef X
#undef S
#undef L
#undef H
#undef N

// The substitute of a rectangle, an oval, a board rectangle or a tangent arc, living for one call.
class Substitute {
public:
    // The figure to measure in place of f: f itself when it has no substitute; null when the substitute
    // cannot be made (an oval without centre line, a degenerate board rectangle, a tangent arc whose legs
    // give no arc).
    const KgeoFigure* Of(const KgeoFigure& f)
    {
        switch (f.TypeCode()) {
        case KgeoTypeRectangle: {
            KgeoPoint corners[4];
            static_cast<const KgeoRectangle&>(f).Corners(corners);
            return &held_.emplace<KgeoPolygon>(corners, 4);
        }
        case KgeoTypeOval: {
            auto& oblong = held_.emplace<KgeoOblong>();
            return static_cast<const KgeoOval&>(f).ToOblong(&oblong) ? &oblong : nullptr;
        }
        case KgeoTypePatRectangle: {
            auto& surface = held_.emplace<KpatSurface>();
            return static_cast<const KpatRectangle&>(f).ToSurface(surface) ? &surface : nullptr;
        }
        case KgeoTypePatTanArc: {
            const auto& corner = static_cast<const KpatTanArc&>(f);
            KgeoArc rounding;
            if (!corner.GetArc(rounding))
                return nullptr;
            auto& arc = held_.emplace<KpatArc>();
            arc.SetFromTanArc(corner);
            return &arc;
        }
        default: return &f;
        }
    }

private:
    std::variant<std::monostate, KgeoPolygon, KgeoOblong, KpatSurface, KpatArc> held_;
};

// A donut is measured by its outer disc in many cells; when that answers 0 at a point of its hole (a disc
// reaching into the hole, a polygon holding the whole donut), the point lies off the donut. The donut's
// inner rim then decides: 0 at a point where the other figure meets the rim, or the rim's distance for a
// figure that lies in the hole.
int RingPoint(const KgeoFigure& a, int aKind, const KgeoFigure& b, int bKind, int d, KgeoPointPair* pair)
{
    const KgeoFigure* first = &a;
    const KgeoFigure* second = &b;
    KgeoArc rimA, rimB;
    // Each donut is replaced by its rim at most once; the rim of one may move the point into the other's
    // hole, so the other is looked at again.
    for (int pass = 0; pass < 2 && d == 0; ++pass) {
        if (aKind == KpatNearDonut && KgeoInDonutHole(static_cast<const KgeoDonut&>(a), pair->First())) {
            rimA = KgeoDonutInnerRim(static_cast<const KgeoDonut&>(a));
            first = &rimA;
            aKind = KpatNearArc;
        } else if (bKind == KpatNearDonut && KgeoInDonutHole(static_cast<const KgeoDonut&>(b), pair->Second())) {
            rimB = KgeoDonutInnerRim(static_cast<const KgeoDonut&>(b));
            second = &rimB;
            bKind = KpatNearArc;
        } else {
            break;
        }
        d = kpat_proximity::Kept(pair, [&](KgeoPointPair* p) { return Cell(aKind, bKind).leaf(*first, *second, p); });
    }
    return d;
}

// A surface measured by its outline alone (two surfaces side by side) may answer 0 at a point of one of
// its windows, which is off the surface. The figure that reaches into the window then crosses the
// window's rim, and a point where it does lies on both figures.
int WindowRimPoint(const KgeoFigure& a, int aKind, const KgeoFigure& b, int bKind, int d, KgeoPointPair* pair)
{
    auto onRim = [&](const KpatSurface& s, const KgeoPoint& p, auto measure) {
        if (s.ContainsPoint(p))
            return;
        for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
            KpatPolyline rim;
            if (!w->ContainsPoint(p) || !w->ToPolyline(rim))
                continue;
            KgeoPointPair local = *pair;
            if (measure(rim, &local) == 0)
                *pair = local;
            return;
        }
    };
    if (d != 0)
        return d;
    if (bKind == KpatNearPatSurface) {
        onRim(static_cast<const KpatSurface&>(b), pair->Second(), [&](const KpatPolyline& rim, KgeoPointPair* p) {
            return Cell(aKind, KpatNearPatPolyline).leaf(a, rim, p);
        });
    }
    if (aKind == KpatNearPatSurface) {
        onRim(static_cast<const KpatSurface&>(a), pair->First(), [&](const KpatPolyline& rim, KgeoPointPair* p) {
            return Cell(KpatNearPatPolyline, bKind).leaf(rim, b, p);
        });
    }
    return d;
}

// The cell of two supported kinds, the substitutes already made, with the point of a donut or surface
// moved onto it where the cell's rule leaves it in a hole.
int Dispatch(const KgeoFigure& a, int aKind, const KgeoFigure& b, int bKind, KgeoPointPair* pair)
{
    if (aKind < 0 || bKind < 0)
        return KgeoNoDistance;
    int d = Cell(aKind, bKind).leaf(a, b, pair);
    if (aKind == KpatNearDonut || bKind == KpatNearDonut)
        d = RingPoint(a, aKind, b, bKind, d, pair);
    if (aKind == KpatNearPatSurface || bKind == KpatNearPatSurface)
        d = WindowRimPoint(a, aKind, b, bKind, d, pair);
    return d;
}

// B's kind known (its substitute made); A is substituted here when it has to be.
int WithA(const KgeoFigure& a, const KgeoFigure& b, int bKind, KgeoPointPair* pair)
{
    if (!KpatNearIsSubstituted(a.TypeCode()))
        return Dispatch(a, KpatNearKindOf(a.TypeCode()), b, bKind, pair);
    Substitute substitute;
    const KgeoFigure* sa = substitute.Of(a);
    if (sa == nullptr)
        return KgeoNoDistance;
    return Dispatch(*sa, KpatNearKindOf(sa->TypeCode()), b, bKind, pair);
}

}  // namespace

const KpatNearestCell& KpatNearestPointsCell(KpatNearKind a, KpatNearKind b)
{
    return kTable[a][b];
}

// A substituted A is replaced first; a substituted B with a plain A is measured as the mirror (B, A),
// which replaces B as its first figure, and the points exchanged.
int KpatNearestPoints(const KgeoFigure& a, const KgeoFigure& b, KgeoPointPair* pair)
{
    const KpatQuietScope quiet;
    const int bCode = b.TypeCode();
    if (KpatNearIsSubstituted(bCode)) {
        if (KpatNearIsSubstituted(a.TypeCode())) {
            Substitute substitute;
            const KgeoFigure* sa = substitute.Of(a);
            return sa == nullptr ? KgeoNoDistance : KpatNearestPoints(*sa, b, pair);
        }
        if (KpatNearKindOf(a.TypeCode()) < 0)
            return KgeoNoDistance;
        return Exchanged(pair, [&](KgeoPointPair* p) { return KpatNearestPoints(b, a, p); });
    }
    const int bKind = KpatNearKindOf(bCode);
    if (bKind < 0)
        return KgeoNoDistance;
    return WithA(a, b, bKind, pair);
}

int KpatNearestPointsFigureKind(const KgeoFigure& a, const KgeoFigure& b, KpatNearKind bKind, KgeoPointPair* pair)
{
    return WithA(a, b, bKind, pair);
}

namespace {

// A row entry: A's kind fixed, B dispatched (with B's substitute when it has one).
int Row(const KgeoFigure& a, int aKind, const KgeoFigure& b, KgeoPointPair* pair)
{
    Substitute substitute;
    const KgeoFigure* sb = substitute.Of(b);
    if (sb == nullptr)
        return KgeoNoDistance;
    return Dispatch(a, aKind, *sb, KpatNearKindOf(sb->TypeCode()), pair);
}

}  // namespace

int KpatNearestPointsBoxFigure(const KgeoBox& box, const KgeoFigure& b, KgeoPointPair* pair)
{
    return Row(box, KpatNearBox, b, pair);
}

int KpatNearestPointsPatPolylineFigure(const KpatPolyline& polyline, const KgeoFigure& b, KgeoPointPair* pair)
{
    return Row(polyline, KpatNearPatPolyline, b, pair);
}

int KpatNearestPointsPatPolygonFigure(const KpatPolygon& polygon, const KgeoFigure& b, KgeoPointPair* pair)
{
    return Row(polygon, KpatNearPatPolygon, b, pair);
}

// ---- Point entries.

int KpatNearestPointsPointFigure(const KgeoPoint& p, const KgeoFigure& figure, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(p, figure, pair);
}

int KpatNearestPointsPointBox(const KgeoPoint& p, const KgeoFigure& box, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(p, box, pair);
}

int KpatNearestPointsPointCircle(const KgeoPoint& p, const KgeoFigure& circle, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(p, circle, pair);
}

int KpatNearestPointsPointDonut(const KgeoPoint& p, const KgeoFigure& donut, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(p, donut, pair);
}

int KpatNearestPointsPointPolyline(const KgeoPoint& p, const KgeoFigure& polyline, KgeoPointPair* pair)
{
    return KgeoNearestPointsPointFigure(p, polyline, pair);
}

int KpatNearestPointsPointPolygon(const KgeoPoint& p, const KgeoFigure& polygon, KgeoPointPair* pair)
{
    if (polygon.PointCount() <= 0)
        return KgeoNoDistance;
    return KgeoNearestPointsPointPolygon(p, polygon, pair);
}

int KpatNearestPointsPointRectangle(const KgeoPoint& p, const KgeoFigure& rectangle, KgeoPointPair* pair)
{
    KgeoPoint corners[4];
    static_cast<const KgeoRectangle&>(rectangle).Corners(corners);
    return KgeoNearestPointsPointPolygon(p, KgeoPolygon(corners, 4), pair);
}

namespace {

int PointToPiece(const KgeoFigure& point, const KpatPolygon& piece, KgeoPointPair* pair)
{
    const KgeoPoint p = static_cast<const KgeoDot&>(point).position;
    return KgeoNearestPointsPointFigure(p, piece, pair);
}

}  // namespace

int KpatNearestPointsPointThrmRndLand(const KgeoPoint& p, const KgeoFigure& land, KgeoPointPair* pair)
{
    return KpatNearestPointsThermalRule(KgeoDot(p), static_cast<const KpatThermalLand&>(land), PointToPiece, pair);
}

int KpatNearestPointsPointThrmSqrLand(const KgeoPoint& p, const KgeoFigure& land, KgeoPointPair* pair)
{
    return KpatNearestPointsPointThrmRndLand(p, land, pair);
}
