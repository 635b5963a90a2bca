// Touch tests by figure kind: whether two figures share a point, a gap of up to the integer tolerance
// included. Closed figures (boxes, circles, polygons, surfaces, oblongs, texts) count as filled areas and
// widths count: a board line, board arc or oblong touches what comes within half its width of its centre
// line. The crossing test (kpat_figures_cross.h) shrinks its figures by the tolerance and then asks these.
//
// Two levels of dispatch: KpatTouchFigures(A, B) picks the kind test of B's kind and calls it with (B, A);
// a kind test (X, F) looks F's type code up in the touch table (kpat_touch_table.cpp), one leaf per pair of
// kind and column. Figures that stand for others are replaced first (KpatTouchSubstitute): a plain
// rectangle by its corner polygon, an oval by its oblong, a board rectangle by its surface, a square hole by
// its polygon, a thermal land by its copper pieces after a coarse test, a tangent arc by the board arc of
// its rounding (none when its legs give no arc: it touches nothing); anything else by its bounding box.
// A board polygon with a pen width is replaced by its pen outline (the area the pen covers) before the
// table is looked up. A donut is always turned round: the donut's own test decides. Half widths:
// (w + 1) >> 1, except the line-against-line leaves of board lines and arcs, which compare the distance with w * 0.5 as reals.
#pragma once

#include <memory>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_thermal_land.h"

class KgeoArc;
class KgeoLine;
class KgeoPolyline;
class KgeoText;
class KpatArc;
class KpatLine;
class KpatPolygon;
class KpatPolyline;

int KpatTouchFigures(const KgeoFigure& a, const KgeoFigure& b);

// The kinds of the second level, and the kind test of a kind: X of that kind against any figure F.
enum class KpatTouchKind : int {
    kLine, kBox, kCircle, kArc, kPolyline, kPolygon, kOblong, kText,
    kWideLine, kWideArc, kPatPolygon, kPatPolyline, kSurface,
    kCount
};
int KpatTouchKindFigure(KpatTouchKind kind, const KgeoFigure& x, const KgeoFigure& f);

int KpatTouchLineFigure(const KgeoLine& x, const KgeoFigure& f);
int KpatTouchBoxFigure(const KgeoBox& x, const KgeoFigure& f);
int KpatTouchCircleFigure(const KgeoCircle& x, const KgeoFigure& f);
int KpatTouchArcFigure(const KgeoArc& x, const KgeoFigure& f);
int KpatTouchPolylineFigure(const KgeoPolyline& x, const KgeoFigure& f);
int KpatTouchPolygonFigure(const KgeoPolygon& x, const KgeoFigure& f);
int KpatTouchOblongFigure(const KgeoOblong& x, const KgeoFigure& f);
int KpatTouchTextFigure(const KgeoText& x, const KgeoFigure& f);
int KpatTouchWideLineFigure(const KpatLine& x, const KgeoFigure& f);
int KpatTouchWideArcFigure(const KpatArc& x, const KgeoFigure& f);
int KpatTouchPatPolygonFigure(const KpatPolygon& x, const KgeoFigure& f);
int KpatTouchPatPolylineFigure(const KpatPolyline& x, const KgeoFigure& f);
int KpatTouchSurfaceFigure(const KpatSurface& x, const KgeoFigure& f);
int KpatTouchDonutFigure(const KgeoDonut& d, const KgeoFigure& f);

// Board lines (centre segment s, width w).
int KpatTouchWideLineLine(const KpatLine& l, const KgeoLine& m);            // |s m| <= w * 0.5
int KpatTouchLineWideLine(const KgeoLine& m, const KpatLine& l);
int KpatTouchDistanceWideLine(const KgeoFigure& f, const KpatLine& l);      // f's distance to s <= (w+1)>>1
int KpatTouchWideLineDistance(const KpatLine& l, const KgeoFigure& f);
int KpatTouchWideLinePolyline(const KpatLine& l, const KgeoPolyline& p);
int KpatTouchPolylineWideLine(const KgeoPolyline& p, const KpatLine& l);
int KpatTouchPolygonWideLine(const KgeoPolygon& p, const KpatLine& l);
int KpatTouchWideLinePolygon(const KpatLine& l, const KgeoPolygon& p);
int KpatTouchTextWideLine(const KgeoText& t, const KpatLine& l);
int KpatTouchWideLineText(const KpatLine& l, const KgeoText& t);
int KpatTouchWideLines(const KpatLine& l1, const KpatLine& l2);
int KpatTouchWideLineSurface(const KpatLine& l, const KpatSurface& s);

// Board arcs: a uniform arc by the distance from its centre arc, a tapered one through its outline.
int KpatTouchLineWideArc(const KgeoLine& m, const KpatArc& k);              // |a m| <= ws * 0.5
int KpatTouchBoxWideArc(const KgeoBox& b, const KpatArc& k);
int KpatTouchCircleWideArc(const KgeoCircle& c, const KpatArc& k);
int KpatTouchArcWideArc(const KgeoArc& a, const KpatArc& k);
int KpatTouchPolylineWideArc(const KgeoPolyline& p, const KpatArc& k);
int KpatTouchPolygonWideArc(const KgeoPolygon& p, const KpatArc& k);
int KpatTouchOblongWideArc(const KgeoOblong& o, const KpatArc& k);
int KpatTouchTextWideArc(const KgeoText& t, const KpatArc& k);
int KpatTouchWideLineWideArc(const KpatLine& l, const KpatArc& k);
int KpatTouchWideArcPatPolygon(const KpatArc& k, const KpatPolygon& p);
int KpatTouchWideArcPatPolylineBody(const KpatArc& k, const KpatPolyline& p);
int KpatTouchWideArcPatPolyline(const KpatArc& k, const KpatPolyline& p);
int KpatTouchWideArcs(const KpatArc& k1, const KpatArc& k2);

// Board polygons against each other and against surfaces: a polygon with a pen width stands for its pen
// outline (the polygon itself when none can be made).
int KpatTouchPatPolygons(const KpatPolygon& p1, const KpatPolygon& p2);
int KpatTouchPatPolygonSurface(const KpatPolygon& p, const KpatSurface& s);

// The donut as a surface of its outer circle with one window of its inner circle.
std::unique_ptr<KpatSurface> KpatDonutSurface(const KgeoDonut& donut);

// The board arc that a tangent arc draws (its rounding with its width at both ends); false when its legs
// give no arc. The crossing test takes tangent arcs the same way.
inline bool KpatTanArcAsPatArc(const KpatTanArc& corner, KpatArc* arc)
{
    KgeoArc rounding;
    if (!corner.GetArc(rounding))
        return false;
    arc->SetFromTanArc(corner);
    return true;
}

// The substitutes of a figure for the touch tests (see the file comment), each passed to test; 1 as soon
// as one answers 1. A thermal land is first tested coarsely, as its outer circle (round) or its box
// (square), unless a coarse test is given. An oval without a centre line touches nothing.
template <class Test>
int KpatTouchSubstitute(const KgeoFigure& f, Test test);
template <class Test, class Coarse>
int KpatTouchSubstitute(const KgeoFigure& f, Test test, Coarse coarse);

// ---- inline definitions

template <class Test, class Coarse>
int KpatTouchSubstitute(const KgeoFigure& f, Test test, Coarse coarse)
{
    switch (f.TypeCode()) {
    case KgeoTypeRectangle: {
        KgeoPoint corners[4];
        static_cast<const KgeoRectangle&>(f).Corners(corners);
        return test(KgeoPolygon(corners, 4));
    }
    case KgeoTypeOval: {
        KgeoOblong oblong;
        return static_cast<const KgeoOval&>(f).ToOblong(&oblong) ? test(oblong) : 0;
    }
    case KgeoTypePatRectangle: {
        KpatSurface surface;
        static_cast<const KpatRectangle&>(f).ToSurface(surface);
        return test(surface);
    }
    case KgeoTypePatSquareHole: {
        const std::unique_ptr<KpatPolygon> polygon = static_cast<const KpatSquareHole&>(f).ToPolygon();
        return polygon != nullptr ? test(*polygon) : 0;
    }
    case KgeoTypePatTanArc: {
        KpatArc arc;
        return KpatTanArcAsPatArc(static_cast<const KpatTanArc&>(f), &arc) ? test(arc) : 0;
    }
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: {
        const KpatThermalLand& land = static_cast<const KpatThermalLand&>(f);
        if (!coarse(land))
            return 0;
        KpatThermalLand::Pieces pieces;
        land.CopperPieces(pieces);
        for (const std::unique_ptr<KpatPolygon>& piece : pieces) {
            if (piece != nullptr && test(*piece))
                return 1;
        }
        return 0;
    }
    default: {
        KgeoBoxRep box;
        f.BoundingBox(&box);
        return test(KgeoBox(box));
    }
    }
}

template <class Test>
int KpatTouchSubstitute(const KgeoFigure& f, Test test)
{
    return KpatTouchSubstitute(f, test, [&](const KpatThermalLand& land) {
        if (land.TypeCode() == KgeoTypePatThrmRndLand)
            return test(KgeoCircle(land.centre, land.radius));
        KgeoBoxRep box;
        land.BoundingBox(&box);
        return test(KgeoBox(box));
    });
}
