// The crossing matrix and its cells (kpat_figures_cross.h). The matrix is data: a row per group of first
// type codes, a column per group of second type codes, a cell name in each place; the cell functions are
// looked up by name.
#include "relations/crossing/kpat_figures_cross.h"

#include <array>
#include <cmath>
#include <memory>

#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "relations/crossing/kpat_surface_cross.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

using Cell = KpatCrossCell;
// Codes outside 0 to kMaxCode are given the bounding box cell before a row or column is looked up,
// both in KpatCrossCellOf and in ThinRowCell.
constexpr int kMaxCode = 43;

// Rows: groups of first type codes.
enum Row : unsigned char {
    // The values index the rows of kMatrix directly, so their order must stay that of the table
    // rows. A new group needs its enumerator, its case in RowOf and its table row at the same
    // position.
    rOther, rThin, rBox, rCircle, rDonut, rText, rOblong, rPolygon, rGeoSurface, rGeoRect, rOval, rPatArc,
    rPatLine, rPatPolyline, rPatPolygon, rSurface, rPatRect, rFillet, rSquareHole, rSquareLand, rCount
};
// Columns: groups of second type codes.
enum Column : unsigned char {
    // Same contract as the rows, for the table columns. The grouping is finer here: a dot is split
    // from the other thin figures and code 35 from the donut, because some rows treat them
    // differently as second figure.
    cOther, cThin, cBox, cCircle, cDot, cDonut, cText, cOblong, cPolygon, cGeoSurface, cGeoRect, cOval, cPatArc,
    cPatLine, cPatPolyline, cPatPolygon, cSurface, cPatRect, cFillet, cSquareHole, cRoundLand, cSquareLand, cCount
};

// A code without a case falls into rOther, whose cells compare bounding boxes except against a
// fillet, which still applies its own rule.
Row RowOf(int code)
{
    switch (code) {
    case 1: case 4: case 6: case 9: return rThin;
    case 2: return rBox;
    case 3: return rCircle;
    case 5: case 35: return rDonut;
    case 7: return rText;
    case 8: return rOblong;
    case 10: case 12: return rPolygon;
    case 11: return rGeoSurface;
    case 13: return rGeoRect;
    case 14: return rOval;
    case 17: return rPatArc;
    case 22: return rPatLine;
    case 25: return rPatPolyline;
    case 26: return rPatPolygon;
    case 27: case 43: return rSurface;
    case 29: return rPatRect;
    case 32: return rFillet;
    case 33: return rSquareHole;
    case 36: return rSquareLand;
    default: return rOther;
    }
}

// Not the same grouping as RowOf: code 12 has a polygon row but no column, so as second figure it
// lands in cOther and is compared by bounding boxes, while as first figure it follows the polygon
// row.
Column ColumnOf(int code)
{
    switch (code) {
    case 1: case 6: case 9: return cThin;
    case 2: return cBox;
    case 3: return cCircle;
    case 4: return cDot;
    case 5: return cDonut;
    case 7: return cText;
    case 8: return cOblong;
    case 10: return cPolygon;
    case 11: return cGeoSurface;
    case 13: return cGeoRect;
    case 14: return cOval;
    case 17: return cPatArc;
    case 22: return cPatLine;
    case 25: return cPatPolyline;
    case 26: return cPatPolygon;
    case 27: case 43: return cSurface;
    case 29: return cPatRect;
    case 32: return cFillet;
    case 33: return cSquareHole;
    case 35: return cRoundLand;
    case 36: return cSquareLand;
    default: return cOther;
    }
}

// Short names keep the table below readable; a trailing A or B tells which argument owns the rule.
// Example: codes 3 and 22 meet in cwl and codes 22 and 3 in wlc, two cells that both ask the board
// line about the circle. Swapping the arguments can also select a different rule, so an edit to
// one cell needs a look at its mirrored cell.
constexpr Cell BB = Cell::kBB, TH = Cell::kTH, bb = Cell::kBoxBox, bd = Cell::kBoxDot, boxA = Cell::kBoxA,
               boxB = Cell::kBoxB, cirA = Cell::kCircleA, cirB = Cell::kCircleB, cc = Cell::kCircleCircle,
               donA = Cell::kDonutA, donB = Cell::kDonutB, oblA = Cell::kOblongA, oblB = Cell::kOblongB,
               ovlA = Cell::kOvalA, ovlB = Cell::kOvalB, bndA = Cell::kBoundsA, bndB = Cell::kBoundsB,
               wlA = Cell::kWideLineA, wlB = Cell::kWideLineB, wll = Cell::kWideLineLine, wlb = Cell::kWideLineBox,
               bwl = Cell::kBoxWideLine, wlc = Cell::kWideLineCircle, cwl = Cell::kCircleWideLine,
               waA = Cell::kWideArcA, waB = Cell::kWideArcB, regA = Cell::kSurfaceA, regB = Cell::kSurfaceB,
               rsA = Cell::kRectangleA, rsB = Cell::kRectangleB, grA = Cell::kGeoRectangleA,
               grB = Cell::kGeoRectangleB, ptsA = Cell::kPointsA, ptsB = Cell::kPointsB, kpA = Cell::kPolygonA,
               kpB = Cell::kPolygonB, filA = Cell::kFilletA, filB = Cell::kFilletB, sqhA = Cell::kSquareHoleA,
               sqhB = Cell::kSquareHoleB, kplA = Cell::kPolylineA, kplB = Cell::kPolylineB,
               kpkp = Cell::kPolygonPolygon, ff = Cell::kFilletFillet, ss = Cell::kSquareHoleSquareHole;

// clang-format off
constexpr std::array<std::array<Cell, cCount>, rCount> kMatrix = {{
    //        other thin  2     3     4     5     7     8     10    11    13    14    17    22    25    26    27,43 29    32    33    35    36
    /*other*/{BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   BB,   filB, BB,   BB,   BB},
    /*thin */{BB,   TH,   boxB, cirB, TH,   donB, bndB, oblB, ptsB, ptsB, grB,  ovlB, waB,  wlB,  kplB, kpB,  regB, rsB,  filB, sqhB, donB, bndB},
    /*2    */{BB,   boxA, bb,   boxA, bd,   boxA, bndB, boxA, boxA, boxA, boxA, boxA, boxA, bwl,  boxA, boxA, boxA, boxA, filB, sqhB, boxA, BB},
    /*3    */{BB,   cirA, cirA, cc,   cirA, cirA, bndB, cirA, cirA, cirA, cirA, cirA, cirA, cwl,  cirA, cirA, cirA, cirA, filB, sqhB, cirA, bndB},
    /*5,35 */{BB,   donA, boxB, cirB, donA, donA, bndB, donA, donA, donA, donA, donA, donA, donA, donA, donA, donA, donA, filB, sqhB, donA, bndB},
    /*7    */{BB,   bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, filB, BB,   bndA, BB},
    /*8    */{BB,   oblA, boxB, cirB, oblA, donB, bndB, oblA, oblA, oblA, oblA, oblA, oblA, oblA, oblA, oblA, oblA, oblA, filB, sqhB, donB, bndB},
    /*10,12*/{BB,   ptsA, boxB, cirB, ptsA, donB, bndB, oblB, ptsA, ptsA, grB,  ovlB, waB,  wlB,  ptsA, ptsA, ptsA, rsB,  filB, sqhB, donB, bndB},
    /*11   */{BB,   ptsA, boxB, cirB, ptsA, donB, bndB, oblB, ptsB, ptsA, grB,  ovlB, waB,  wlB,  ptsA, ptsA, ptsA, rsB,  filB, sqhB, donB, bndB},
    /*13   */{BB,   grA,  boxB, cirB, grA,  donB, bndB, grA,  grA,  grA,  grA,  ovlB, grA,  grA,  grA,  grA,  grA,  grA,  filB, sqhB, donB, bndB},
    /*14   */{BB,   ovlA, boxB, cirB, ovlA, donB, bndB, ovlA, ovlA, ovlA, ovlA, ovlA, ovlA, ovlA, ovlA, ovlA, ovlA, ovlA, filB, sqhB, donB, bndB},
    /*17   */{BB,   waA,  boxB, cirB, waA,  donB, bndB, oblB, waA,  waA,  grB,  ovlB, waA,  wlB,  waA,  waA,  waA,  rsB,  filB, sqhB, donB, bndB},
    /*22   */{BB,   wlA,  wlb,  wlc,  wlA,  donB, bndB, oblB, wlA,  wlA,  grB,  ovlB, wlA,  wll,  wlA,  wlA,  wlA,  rsB,  filB, sqhB, donB, bndB},
    /*25   */{BB,   kplA, boxB, cirB, kplA, donB, bndB, oblB, ptsB, ptsB, grB,  ovlB, waB,  wlB,  kplA, kplA, kplA, rsB,  filB, sqhB, donB, bndB},
    /*26   */{BB,   kpA,  boxB, cirB, kpA,  donB, bndB, oblB, ptsB, ptsB, grB,  ovlB, waB,  wlB,  kplB, kpkp, kpA,  rsB,  filB, sqhB, donB, bndB},
    /*27,43*/{BB,   regA, boxB, cirB, regA, donB, bndB, oblB, ptsB, ptsB, grB,  ovlB, waB,  wlB,  kplB, kpB,  regA, rsB,  filB, sqhB, donB, bndB},
    /*29   */{BB,   rsA,  boxB, cirB, rsA,  donB, bndB, oblB, ptsB, ptsB, grB,  ovlB, waB,  wlB,  kplB, kpB,  rsA,  rsB,  filB, sqhB, donB, bndB},
    /*32   */{BB,   filA, filA, filA, filA, filA, BB,   filA, filA, filA, filA, filA, filA, filA, filA, filA, filA, filA, ff,   filA, filA, filA},
    /*33   */{BB,   sqhA, sqhA, sqhA, sqhA, sqhA, BB,   sqhA, sqhA, sqhA, sqhA, sqhA, sqhA, sqhA, sqhA, sqhA, sqhA, sqhA, filB, ss,   sqhA, sqhA},
    /*36   */{BB,   bndA, BB,   bndA, bndA, bndA, BB,   oblB, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, bndA, filB, sqhB, donB, BB},
}};
// clang-format on

int Tolerance() { return KgeoGetTolerance(); }
// The touch tests count mere contact, so shrinking by one unit more than the tolerance turns
// "touches the shrunk figure" into "overlaps by more than the tolerance".
int Shrink() { return Tolerance() + 1; }
// Twice Shrink(), since a width loses that amount on either side of its centre line. With a
// tolerance of 1 a width of 4 counts as thin, and a width of 5 is reduced to 1.
int Thin() { return 2 * Tolerance() + 2; }

// Takes the plain box record, so that real boxes and bounding boxes from KpatBoxOf go through the
// same shrinking. The caller's box stays as it was, because a copy is expanded by the negative
// amount.
KgeoBox ShrunkBox(const KgeoBoxRep& box)
{
    KgeoBox b(box);
    b.Expand(-Shrink());
    return b;
}

// These casts are unchecked. They hold because the matrix hands a figure to a cell according to
// its type code, so a wrong cell name in the table would read a figure as the wrong type.
const KgeoBox& AsBox(const KgeoFigure& f) { return static_cast<const KgeoBox&>(f); }
const KgeoCircle& AsCircle(const KgeoFigure& f) { return static_cast<const KgeoCircle&>(f); }

// The box rule: the first box shrunk by tol and the second overlap in their interiors.
int BoxesCross(const KgeoBoxRep& a, const KgeoBoxRep& b)
{
    // One box alone is shrunk, and by the tolerance without the extra unit, because the interior
    // test is already strict. With a tolerance of 1, a box ending at x = 10 is cut back to 9: a
    // second box starting at 9 does not cross it, one starting at 8 does.
    KgeoBox shrunk(a);
    shrunk.Expand(-Tolerance());
    return shrunk.Overlaps(KgeoBox(b));
}

int CrossBoxFigure(const KgeoBoxRep& box, const KgeoFigure& f) { return KpatTouchBoxFigure(ShrunkBox(box), f); }

int CrossCircleFigure(const KgeoCircle& c, const KgeoFigure& f)
{
    // Computed in 64 bits so that the subtraction cannot overflow. With a tolerance of 2 a radius
    // of 3 leaves 0, which is still tested as a circle of radius zero, while a radius of 2 leaves
    // -1 and answers 0 at once.
    const long long r = static_cast<long long>(c.radius) - Shrink();
    if (r < 0)
        return 0;   // nothing can reach tol + 1 inside a circle that small
    return KpatTouchCircleFigure(KgeoCircle(c.centre, static_cast<std::int32_t>(r)), f);
}

int CrossCircles(const KgeoCircle& a, const KgeoCircle& b)
{
    // The coordinates are converted before subtracting, so that centres far apart do not overflow
    // an integer.
    const double d = std::hypot(static_cast<double>(a.centre.x) - b.centre.x, static_cast<double>(a.centre.y) - b.centre.y);
    // The comparison is strict: two circles of radius 5 under a tolerance of 1 cross at a centre
    // distance of 8 but not at 9.
    return d < static_cast<double>(a.radius) + b.radius - Tolerance() ? 1 : 0;
}

// The donut rule: the ring shrunk by tol + 1 on both rims. A round thermal land also needs a copper piece
// (between its spokes) that crosses.
int CrossDonutFigure(const KgeoDonut& d, const KgeoFigure& f)
{
    // The figure must first reach the disc inside the shrunk outer rim. With a tolerance of 1 a
    // ring from 10 to 20 is tested with an outer radius of 18 here and an inner radius of 12
    // below.
    const long long outer = static_cast<long long>(d.radius) - Shrink();
    if (outer < 0 || !KpatTouchCircleFigure(KgeoCircle(d.centre, static_cast<std::int32_t>(outer)), f))
        return 0;
    // A figure lying wholly within the enlarged hole does not get far enough into the ring. If the
    // enlarged radius no longer fits 32 bits, the containment test is skipped and the figure
    // counts as reaching the ring.
    const long long inner = static_cast<long long>(d.inner) + Shrink();
    if (inner <= INT32_MAX && KpatCircleContains(KgeoCircle(d.centre, static_cast<std::int32_t>(inner)), f))
        return 0;
    // Plain donuts are decided here. The type code check also makes the cast to KpatThermalLand
    // below valid.
    if (d.TypeCode() != KgeoTypePatThrmRndLand)
        return 1;
    // The pieces are owned by this local container and are released on return. Empty entries are
    // skipped.
    KpatThermalLand::Pieces pieces;
    static_cast<const KpatThermalLand&>(d).CopperPieces(pieces);
    for (const std::unique_ptr<KpatPolygon>& piece : pieces) {
        if (piece != nullptr && KpatPolygonViewCrossesFigure(*piece, f))
            return 1;
    }
    // The figure reached the ring but crosses none of its copper pieces.
    return 0;
}

// Declared early because the rules call each other in a ring: ThinRowCell calls CallCell, which
// may call CrossOblongFigure, which may call ThinRowCell again.
int ThinRowCell(const KgeoFigure& a, const KgeoFigure& b);

// Whether a figure with a width about a centre line is thin: its thin-row cell would send a thin oblong
// back to the oblong rule, so the two are tested as they touch.
bool IsThinWideKind(const KgeoFigure& f, int t)
{
    switch (f.TypeCode()) {
    case KgeoTypePatLine: return static_cast<const KpatLine&>(f).width <= t;
    case KgeoTypePatArc: return static_cast<const KpatArc&>(f).startWidth <= t;
    case KgeoTypeOblong: return static_cast<const KgeoOblong&>(f).width <= t;
    case KgeoTypeOval: {
        KgeoOblong oblong;
        // The width is read only after a successful conversion. An oval that cannot be expressed
        // as an oblong counts as thin.
        return !static_cast<const KgeoOval&>(f).ToOblong(&oblong) || oblong.width <= t;
    }
    default: return false;
    }
}

int CrossOblongFigure(const KgeoOblong& o, const KgeoFigure& f)
{
    const int t = Thin();
    // The thin row sends an oblong straight back to this function, and a thin line or arc comes
    // back the same way, so two thin figures would recurse without end. They are settled by the
    // touch test instead. Against a wide line or arc the thin row is right, because its cell
    // narrows that other figure.
    if (o.width <= t)
        return IsThinWideKind(f, t) ? KpatTouchFigures(o, f) : ThinRowCell(o, f);
    // The oblong is tested as a board line with the same centre line and an extension of 0. With a
    // tolerance of 1 a width of 10 becomes 6, which is 2 less on each side.
    return KpatTouchWideLineFigure(KpatLine(o.start, o.end, o.width - t, 0), f);
}

// An oval follows the oblong rule through a temporary oblong; one that cannot be converted crosses
// nothing by this rule.
int CrossOvalFigure(const KgeoOval& oval, const KgeoFigure& f)
{
    KgeoOblong oblong;
    return oval.ToOblong(&oblong) ? CrossOblongFigure(oblong, f) : 0;
}

// Only the first figure is replaced by its bounding box; the second keeps its real shape. This is
// finer than KpatCrossBoundingBoxes, which reduces both.
int CrossBoundsFigure(const KgeoFigure& a, const KgeoFigure& f) { return CrossBoxFigure(KpatBoxOf(a), f); }

int CallCell(Cell cell, const KgeoFigure& a, const KgeoFigure& b);

int ThinRowCell(const KgeoFigure& a, const KgeoFigure& b)
{
    const int code = b.TypeCode();
    // The row is fixed to rThin whatever the type code of the first figure is. Looking up a thin
    // oblong or board line by its own code would select its wide rule again.
    const Cell cell = code >= 0 && code <= kMaxCode ? kMatrix[rThin][ColumnOf(code)] : BB;
    return CallCell(cell, a, b);
}

// Rules that take their owner first are called with swapped arguments in the B cells. The
// functions that exist in two directions, such as KpatSurfaceCrossesFigure and
// KpatFigureCrossesSurface, get the figures in their original order. The casts depend on this, so
// the order in each case must fit its cell.
int CallCell(Cell cell, const KgeoFigure& a, const KgeoFigure& b)
{
    switch (cell) {
    case Cell::kBB: return KpatCrossBoundingBoxes(a, b);
    case Cell::kTH: return KpatTouchFigures(a, b);
    case Cell::kBoxBox: return BoxesCross(AsBox(a).Rep(), AsBox(b).Rep());
    case Cell::kBoxDot: {
        const KgeoBox& box = AsBox(a);
        const KgeoPoint p = static_cast<const KgeoDot&>(b).position;
        // The box is not shrunk here and the comparisons are strict: for a box from 0 to 10 a dot
        // at 0 lies on the edge and does not cross, a dot at 1 does.
        return box.x1 < p.x && p.x < box.x2 && box.y1 < p.y && p.y < box.y2 ? 1 : 0;
    }
    case Cell::kBoxA: return CrossBoxFigure(AsBox(a).Rep(), b);
    case Cell::kBoxB: return CrossBoxFigure(AsBox(b).Rep(), a);
    case Cell::kCircleA: return CrossCircleFigure(AsCircle(a), b);
    case Cell::kCircleB: return CrossCircleFigure(AsCircle(b), a);
    case Cell::kCircleCircle: return CrossCircles(AsCircle(a), AsCircle(b));
    case Cell::kDonutA: return CrossDonutFigure(static_cast<const KgeoDonut&>(a), b);
    case Cell::kDonutB: return CrossDonutFigure(static_cast<const KgeoDonut&>(b), a);
    case Cell::kOblongA: return CrossOblongFigure(static_cast<const KgeoOblong&>(a), b);
    case Cell::kOblongB: return CrossOblongFigure(static_cast<const KgeoOblong&>(b), a);
    case Cell::kOvalA: return CrossOvalFigure(static_cast<const KgeoOval&>(a), b);
    case Cell::kOvalB: return CrossOvalFigure(static_cast<const KgeoOval&>(b), a);
    case Cell::kBoundsA: return CrossBoundsFigure(a, b);
    case Cell::kBoundsB: return CrossBoundsFigure(b, a);
    case Cell::kWideLineA: return KpatCrossWideLineFigure(static_cast<const KpatLine&>(a), b);
    case Cell::kWideLineB: return KpatCrossWideLineFigure(static_cast<const KpatLine&>(b), a);
    case Cell::kWideLineLine: return static_cast<const KpatLine&>(a).CrossesLine(static_cast<const KpatLine&>(b));
    // For a board line with a box or a circle the line's own method decides in either argument
    // order, so these pairs get the same answer when swapped.
    case Cell::kWideLineBox: return static_cast<const KpatLine&>(a).CrossesBox(AsBox(b));
    case Cell::kBoxWideLine: return static_cast<const KpatLine&>(b).CrossesBox(AsBox(a));
    case Cell::kWideLineCircle: return static_cast<const KpatLine&>(a).CrossesFigure(AsCircle(b));
    case Cell::kCircleWideLine: return static_cast<const KpatLine&>(b).CrossesFigure(AsCircle(a));
    case Cell::kWideArcA: return KpatCrossWideArcFigure(static_cast<const KpatArc&>(a), b);
    case Cell::kWideArcB: return KpatCrossWideArcFigure(static_cast<const KpatArc&>(b), a);
    case Cell::kSurfaceA: return KpatSurfaceCrossesFigure(static_cast<const KpatSurface&>(a), b);
    case Cell::kSurfaceB: return KpatFigureCrossesSurface(a, static_cast<const KpatSurface&>(b));
    case Cell::kRectangleA: return KpatRectangleCrossesFigure(a, b);
    case Cell::kRectangleB: return KpatFigureCrossesRectangle(a, b);
    case Cell::kGeoRectangleA: return KpatGeoRectangleCrossesFigure(a, b);
    case Cell::kGeoRectangleB: return KpatFigureCrossesGeoRectangle(a, b);
    case Cell::kPointsA: return KpatPointsCrossFigure(a, b);
    case Cell::kPointsB: return KpatFigureCrossesPoints(a, b);
    case Cell::kPolygonA: return KpatPolygonViewCrossesFigure(static_cast<const KpatPolygon&>(a), b);
    case Cell::kPolygonB: return KpatFigureCrossesPolygonView(a, static_cast<const KpatPolygon&>(b));
    case Cell::kFilletA: return KpatFilletCrossesFigure(a, b);
    case Cell::kFilletB: return KpatFigureCrossesFillet(a, b);
    case Cell::kSquareHoleA: return KpatSquareHoleCrossesFigure(a, b);
    case Cell::kSquareHoleB: return KpatFigureCrossesSquareHole(a, b);
    case Cell::kPolylineA: return KpatPolylineCrossesFigure(a, b);
    case Cell::kPolylineB: return KpatFigureCrossesPolyline(a, b);
    case Cell::kPolygonPolygon:
        return KpatPolygonCrossesPolygon(static_cast<const KpatPolygon&>(a), static_cast<const KpatPolygon&>(b));
    case Cell::kFilletFillet: return KpatFilletCrossesFillet(a, b);
    case Cell::kSquareHoleSquareHole: return KpatSquareHoleCrossesSquareHole(a, b);
    default: return KpatCrossBoundingBoxes(a, b);
    }
}

}  // namespace

KpatCrossCell KpatCrossCellOf(int codeA, int codeB)
{
    if (codeA < 0 || codeB < 0 || codeA > kMaxCode || codeB > kMaxCode)
        return Cell::kBB;
    // Both lookups yield a value below the count of their enumeration, so the access stays inside
    // the table.
    return kMatrix[RowOf(codeA)][ColumnOf(codeB)];
}

int KpatFiguresCross(const KgeoFigure& a, const KgeoFigure& b)
{
    // A named local, so it lasts until the function returns and also covers the nested calls made
    // below.
    const KpatQuietScope quiet;
    // A tangent arc crosses as the board arc it draws (its box alone would cross figures the arc misses).
    for (const KgeoFigure* f : {&a, &b}) {
        if (f->TypeCode() != KgeoTypePatTanArc)
            continue;
        KpatArc arc;
        // A tangent arc that cannot be converted draws no arc to test, so the pair does not cross.
        if (!KpatTanArcAsPatArc(static_cast<const KpatTanArc&>(*f), &arc))
            return 0;
        // Each call replaces one tangent arc and starts over, so a pair of them is resolved in two
        // nested calls. The converted arc is a local that outlives the nested call using it.
        return f == &a ? KpatFiguresCross(arc, b) : KpatFiguresCross(a, arc);
    }
    return CallCell(KpatCrossCellOf(a.TypeCode(), b.TypeCode()), a, b);
}

int KpatCrossBoundingBoxes(const KgeoFigure& a, const KgeoFigure& b) { return BoxesCross(KpatBoxOf(a), KpatBoxOf(b)); }

int KpatCrossWideLineFigure(const KpatLine& line, const KgeoFigure& f)
{
    const int t = Thin();
    // The narrowed line keeps its extension, unlike the oblong rule, which passes 0.
    if (line.width > t)
        return KpatTouchWideLineFigure(KpatLine(line.start, line.end, line.width - t, line.extension), f);
    // The thin row would send a board line or arc back to its wide rule with the arguments
    // swapped, and two thin ones would alternate forever. So a wide partner is put first and
    // narrowed there, and two thin ones are tested as they touch.
    if (f.TypeCode() == KgeoTypePatLine) {
        const KpatLine& other = static_cast<const KpatLine&>(f);
        return other.width > t ? KpatCrossWideLineFigure(other, line) : KpatTouchFigures(line, f);
    }
    if (f.TypeCode() == KgeoTypePatArc) {
        const KpatArc& other = static_cast<const KpatArc&>(f);
        return other.startWidth > t ? KpatCrossWideArcFigure(other, line) : KpatTouchFigures(line, f);
    }
    return ThinRowCell(line, f);
}

int KpatCrossWideArcFigure(const KpatArc& arc, const KgeoFigure& f)
{
    const int t = Thin();
    // The start width alone decides whether the arc counts as wide.
    if (arc.startWidth > t) {
        KpatArc copy(arc);
        copy.startWidth -= t;
        // The end width may be smaller than the amount taken off, so it stops at 0: with a
        // tolerance of 1, widths of 10 and 3 become 6 and 0.
        copy.endWidth = copy.endWidth > t ? copy.endWidth - t : 0;
        return KpatTouchWideArcFigure(copy, f);
    }
    // A wide partner is left to the thin row at the end, whose cell puts it first and narrows it.
    // When neither is wide, that row would lead back here, hence the touch test.
    const bool wideOther = (f.TypeCode() == KgeoTypePatArc && static_cast<const KpatArc&>(f).startWidth > t) ||
                           (f.TypeCode() == KgeoTypePatLine && static_cast<const KpatLine&>(f).width > t);
    if (!wideOther && (f.TypeCode() == KgeoTypePatArc || f.TypeCode() == KgeoTypePatLine))
        return KpatTouchFigures(arc, f);
    return ThinRowCell(arc, f);
}
