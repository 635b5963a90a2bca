// The touch table: for each kind X and each column (the type code of the other figure F) the leaf that
// decides whether X touches F. The plain columns of the plain kinds are the geometry library's
// intersection tests, called with F first (KgeoIntersects dispatches them by both type codes). A kind test
// replaces donuts, substitutes and unknown kinds before it looks the table up (kpat_touch_figures.h).
#include <array>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "relations/crossing/kpat_pen_outline.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/crossing/kpat_touch_polyline.h"
#include "relations/crossing/kpat_touch_table.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

using Leaf = KpatTouchLeaf;
// Width of each table row. A row must list a leaf for all of these columns: entries left out of a
// std::array initializer compile as null pointers, and KpatTouchKindFigure calls the leaf it gets
// without testing it.
constexpr int kColumns = static_cast<int>(KpatTouchColumn::kCount);
using Row = std::array<Leaf, kColumns>;

// Leaf adapters: Fn(X, F) and Fn(F, X) with the figures cast to the kinds the function takes.
template <class X, class F, auto Fn>
int XF(const KgeoFigure& x, const KgeoFigure& f) { return Fn(static_cast<const X&>(x), static_cast<const F&>(f)); }
// Lets a function that takes F first serve a cell whose arguments arrive as (x, f). The template
// arguments stay in the order X, F all the same: FX<L, PY, KpatTouchPatPolylineLine> ends in
// KpatTouchPatPolylineLine(polyline, line). The casts are unchecked, so X must fit the row and F
// the column of the cell. Where F is KgeoFigure itself, the cast changes nothing and the function
// receives the general figure.
template <class X, class F, auto Fn>
int FX(const KgeoFigure& x, const KgeoFigure& f) { return Fn(static_cast<const F&>(f), static_cast<const X&>(x)); }
// Needs no casts, so this one adapter fills the eight plain columns of all eight plain rows.
int Geo(const KgeoFigure& x, const KgeoFigure& f) { return KgeoIntersects(f, x); }

using L = KgeoLine;
using B = KgeoBox;
using C = KgeoCircle;
using A = KgeoArc;
using PL = KgeoPolyline;
using PG = KgeoPolygon;
using O = KgeoOblong;
using T = KgeoText;
using WL = KpatLine;
using WA = KpatArc;
using PP = KpatPolygon;
using PY = KpatPolyline;
using S = KpatSurface;

// Columns: arc, box, circle, line, text, oblong, polyline, polygon, board arc, board line, board polyline,
// board polygon or window, surface or mesh plane.
constexpr std::array<Row, static_cast<int>(KpatTouchKind::kCount)> kTable = {{
    // line
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<L, WA, KpatTouchLineWideArc>, XF<L, WL, KpatTouchLineWideLine>,
     FX<L, PY, KpatTouchPatPolylineLine>, FX<L, PP, KpatPolygonCrossesFigure>, XF<L, S, KpatTouchLineSurface>},
    // box
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<B, WA, KpatTouchBoxWideArc>, FX<B, WL, KpatTouchWideLineDistance>,
     FX<B, PY, KpatTouchPatPolylineBox>, XF<B, PP, KpatTouchBoxPatPolygon>, XF<B, S, KpatTouchBoxSurface>},
    // circle
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<C, WA, KpatTouchCircleWideArc>, FX<C, WL, KpatTouchWideLineDistance>,
     FX<C, PY, KpatTouchPatPolylineCircle>, XF<C, PP, KpatTouchCirclePatPolygon>, XF<C, S, KpatTouchCircleSurface>},
    // arc
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<A, WA, KpatTouchArcWideArc>, FX<A, WL, KpatTouchWideLineDistance>,
     FX<A, PY, KpatTouchPatPolylineArc>, XF<A, PP, KpatTouchArcPatPolygon>, XF<A, S, KpatTouchArcSurface>},
    // polyline
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<PL, WA, KpatTouchPolylineWideArc>, XF<PL, WL, KpatTouchPolylineWideLine>,
     FX<PL, PY, KpatTouchPatPolylinePolyline>, XF<PL, PP, KpatTouchPolylinePatPolygon>, XF<PL, S, KpatTouchPolylineSurface>},
    // polygon
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<PG, WA, KpatTouchPolygonWideArc>, XF<PG, WL, KpatTouchPolygonWideLine>,
     FX<PG, PY, KpatCrossesReversed>, XF<PG, PP, KpatTouchPolygonPatPolygon>, XF<PG, S, KpatTouchPolygonSurface>},
    // oblong
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<O, WA, KpatTouchOblongWideArc>, FX<O, WL, KpatTouchWideLineDistance>,
     FX<O, PY, KpatTouchPatPolylineOblong>, XF<O, PP, KpatTouchOblongPatPolygon>, XF<O, S, KpatTouchOblongSurface>},
    // text
    {Geo, Geo, Geo, Geo, Geo, Geo, Geo, Geo, XF<T, WA, KpatTouchTextWideArc>, XF<T, WL, KpatTouchTextWideLine>,
     FX<T, PY, KpatTouchPatPolylineText>, XF<T, PP, KpatTouchTextPatPolygon>, XF<T, S, KpatTouchTextSurface>},
    // board line
    {FX<WL, KgeoFigure, KpatTouchDistanceWideLine>, FX<WL, KgeoFigure, KpatTouchDistanceWideLine>,
     FX<WL, KgeoFigure, KpatTouchDistanceWideLine>, XF<WL, L, KpatTouchWideLineLine>, FX<WL, T, KpatTouchTextWideLine>,
     FX<WL, KgeoFigure, KpatTouchDistanceWideLine>, XF<WL, PL, KpatTouchWideLinePolyline>,
     FX<WL, PG, KpatTouchPolygonWideLine>, XF<WL, WA, KpatTouchWideLineWideArc>, XF<WL, WL, KpatTouchWideLines>,
     FX<WL, PY, KpatTouchPatPolylineWideLine>, XF<WL, PP, KpatTouchWideLinePatPolygon>,
     XF<WL, S, KpatTouchWideLineSurface>},
    // board arc
    {FX<WA, A, KpatTouchArcWideArc>, FX<WA, B, KpatTouchBoxWideArc>, FX<WA, C, KpatTouchCircleWideArc>,
     FX<WA, L, KpatTouchLineWideArc>, FX<WA, T, KpatTouchTextWideArc>, FX<WA, O, KpatTouchOblongWideArc>,
     FX<WA, PL, KpatTouchPolylineWideArc>, FX<WA, PG, KpatTouchPolygonWideArc>, XF<WA, WA, KpatTouchWideArcs>,
     FX<WA, WL, KpatTouchWideLineWideArc>, XF<WA, PY, KpatTouchWideArcPatPolyline>,
     XF<WA, PP, KpatTouchWideArcPatPolygon>, XF<WA, S, KpatTouchWideArcSurface>},
    // board polygon
    {FX<PP, A, KpatTouchArcPatPolygon>, FX<PP, B, KpatTouchBoxPatPolygon>, FX<PP, C, KpatTouchCirclePatPolygon>,
     FX<PP, L, KpatTouchLinePatPolygon>, FX<PP, T, KpatTouchTextPatPolygon>, FX<PP, O, KpatTouchOblongPatPolygon>,
     FX<PP, PL, KpatTouchPolylinePatPolygon>, FX<PP, PG, KpatTouchPolygonPatPolygon>,
     FX<PP, WA, KpatTouchWideArcPatPolygon>, FX<PP, WL, KpatTouchWideLinePatPolygon>,
     FX<PP, PY, KpatTouchPatPolylinePatPolygon>, XF<PP, PP, KpatTouchPatPolygons>, XF<PP, S, KpatTouchPatPolygonSurface>},
    // board polyline
    {FX<PY, A, KpatTouchArcPatPolyline>, FX<PY, B, KpatTouchBoxPatPolyline>, FX<PY, C, KpatTouchCirclePatPolyline>,
     FX<PY, L, KpatTouchLinePatPolyline>, FX<PY, T, KpatTouchTextPatPolyline>, FX<PY, O, KpatTouchOblongPatPolyline>,
     FX<PY, PL, KpatTouchPolylinePatPolyline>, FX<PY, PG, KpatTouchPolygonPatPolyline>,
     FX<PY, WA, KpatTouchWideArcPatPolyline>, FX<PY, WL, KpatTouchWideLinePatPolyline>, XF<PY, PY, KpatTouchPatPolylines>,
     XF<PY, PP, KpatTouchPatPolylinePatPolygon>, XF<PY, S, KpatTouchPatPolylineSurface>},
    // surface
    {FX<S, A, KpatTouchArcSurface>, FX<S, B, KpatTouchBoxSurface>, FX<S, C, KpatTouchCircleSurface>,
     FX<S, L, KpatTouchLineSurface>, FX<S, T, KpatTouchTextSurface>, FX<S, O, KpatTouchOblongSurface>,
     FX<S, PL, KpatTouchPolylineSurface>, FX<S, PG, KpatTouchPolygonSurface>, FX<S, WA, KpatTouchWideArcSurface>,
     FX<S, WL, KpatTouchWideLineSurface>, FX<S, PY, KpatTouchPatPolylineSurface>, FX<S, PP, KpatTouchPatPolygonSurface>,
     XF<S, S, KpatTouchSurfaces>},
}};

}  // namespace

// Turns a type code into an index into a table row. The enumerators follow the order of the
// entries within a row, so moving one means moving that entry in every row.
KpatTouchColumn KpatTouchColumnOf(int code)
{
    switch (code) {
    case KgeoTypeArc: return KpatTouchColumn::kArc;
    case KgeoTypeBox: return KpatTouchColumn::kBox;
    case KgeoTypeCircle: return KpatTouchColumn::kCircle;
    case KgeoTypeLine: return KpatTouchColumn::kLine;
    case KgeoTypeText: return KpatTouchColumn::kText;
    case KgeoTypeOblong: return KpatTouchColumn::kOblong;
    case KgeoTypePolyline: return KpatTouchColumn::kPolyline;
    case KgeoTypePolygon: return KpatTouchColumn::kPolygon;
    case KgeoTypePatArc: return KpatTouchColumn::kPatArc;
    case KgeoTypePatLine: return KpatTouchColumn::kPatLine;
    case KgeoTypePatPolyline: return KpatTouchColumn::kPatPolyline;
    // Windows share the polygon column, so its leaves receive them cast to KpatPolygon.
    case KgeoTypePatPolygon:
    case KgeoTypePatWindow: return KpatTouchColumn::kPatPolygon;
    // Mesh planes likewise go through the surface leaves, cast to KpatSurface.
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return KpatTouchColumn::kSurface;
    // Donuts and thermal lands end here among others; the caller must treat kCount as a sign to
    // replace the figure, not as an index.
    default: return KpatTouchColumn::kCount;
    }
}

// Rows and columns are numbered differently: the rows begin line, box, circle, arc, the columns
// arc, box, circle, line. A kind therefore cannot stand in for a column, even for the same figure
// type.
KpatTouchLeaf KpatTouchLeafOf(KpatTouchKind kind, KpatTouchColumn column)
{
    // kCount is what both code lookups return for a code without an entry, so their results can be
    // passed in unfiltered and come out as null.
    if (kind >= KpatTouchKind::kCount || column >= KpatTouchColumn::kCount)
        return nullptr;
    return kTable[static_cast<int>(kind)][static_cast<int>(column)];
}

namespace {

// The pen outline of a board polygon drawn with a pen width (null for any other figure, or when no outline
// can be made): such a polygon touches by the area its pen covers, as the distance measures it.
std::unique_ptr<KpatPolygon> PenArea(const KgeoFigure& figure)
{
    // The type code is tested first because the cast to KpatPolygon, and with it the read of
    // penWidth, is valid only after it. Board windows have another code and keep their plain
    // outline whatever their pen.
    if (figure.TypeCode() != KgeoTypePatPolygon || static_cast<const KpatPolygon&>(figure).penWidth <= 0)
        return nullptr;
    // The caller owns the new outline and must keep it alive for as long as the test uses it.
    return KpatPolygonPenOutline(static_cast<const KpatPolygon&>(figure));
}

}  // namespace

// Decides whether x touches f when the row is already known. Figures are replaced in a fixed
// order: the pen area of f, the pen area of x, then a donut f; after that either a table leaf
// answers or f is split into substitutes. The caller guarantees that x really is of the given kind
// and that kind is below kCount, since neither is checked here.
int KpatTouchKindFigure(KpatTouchKind kind, const KgeoFigure& x, const KgeoFigure& f)
{
    // Named so that it lives until the function returns; an unnamed temporary would end at this
    // statement. Recursive calls open their own scope inside this one.
    const KpatQuietScope quiet;
    // The outline replaces f and the test starts again, with pen owning it until the inner call
    // has returned. This relies on the outline having no positive penWidth of its own, or it would
    // be outlined again. When no outline can be made, f goes on as the bare polygon.
    if (const std::unique_ptr<KpatPolygon> pen = PenArea(f))
        return KpatTouchKindFigure(kind, x, *pen);
    // Only in this row can x be a board polygon. With pens on both figures the first call replaces
    // f, the second finds f without a pen and replaces x, and the third reaches the table.
    if (kind == KpatTouchKind::kPatPolygon) {
        if (const std::unique_ptr<KpatPolygon> pen = PenArea(x))
            return KpatTouchKindFigure(kind, *pen, f);
    }
    const int code = f.TypeCode();
    // Must come before the column lookup, which has no column for donuts and would send them on to
    // the substitutes.
    if (code == KgeoTypeDonut)
        return KpatTouchDonutFigure(static_cast<const KgeoDonut&>(f), x);
    const KpatTouchColumn column = KpatTouchColumnOf(code);
    if (column != KpatTouchColumn::kCount)
        return KpatTouchLeafOf(kind, column)(x, f);
    // Each substitute g re-enters with the same x and kind, so it may itself be a donut, a polygon
    // with a pen or a figure that needs replacing again.
    const auto test = [&](const KgeoFigure& g) { return KpatTouchKindFigure(kind, x, g); };
    // A board line against a round thermal land also hands over a test that takes the land as a
    // whole and goes by its distance to the line. The cast of x holds because the kind is
    // kWideLine.
    if (kind == KpatTouchKind::kWideLine && code == KgeoTypePatThrmRndLand) {
        const KpatLine& line = static_cast<const KpatLine&>(x);
        return KpatTouchSubstitute(f, test, [&](const KpatThermalLand& land) { return KpatTouchDistanceWideLine(land, line); });
    }
    return KpatTouchSubstitute(f, test);
}

// Covers the same codes as KpatTouchColumnOf, so a figure that has a row also has a column. A new
// type needs a case in both, as KpatTouchFigures may meet it on either side.
KpatTouchKind KpatTouchKindOf(int code)
{
    switch (code) {
    case KgeoTypeArc: return KpatTouchKind::kArc;
    case KgeoTypeBox: return KpatTouchKind::kBox;
    case KgeoTypeCircle: return KpatTouchKind::kCircle;
    case KgeoTypeLine: return KpatTouchKind::kLine;
    case KgeoTypeText: return KpatTouchKind::kText;
    case KgeoTypeOblong: return KpatTouchKind::kOblong;
    case KgeoTypePolyline: return KpatTouchKind::kPolyline;
    case KgeoTypePolygon: return KpatTouchKind::kPolygon;
    case KgeoTypePatArc: return KpatTouchKind::kWideArc;
    case KgeoTypePatLine: return KpatTouchKind::kWideLine;
    case KgeoTypePatPolyline: return KpatTouchKind::kPatPolyline;
    case KgeoTypePatPolygon:
    case KgeoTypePatWindow: return KpatTouchKind::kPatPolygon;
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return KpatTouchKind::kSurface;
    default: return KpatTouchKind::kCount;
    }
}

// b selects the row and a the column, so b is resolved here and a inside KpatTouchKindFigure. For
// a line a and a board polyline b, the cell is the line column of the board polyline row, which
// calls KpatTouchLinePatPolyline(a, b). Two plain figures end in KgeoIntersects(a, b), so the
// caller's order is kept there too.
int KpatTouchFigures(const KgeoFigure& a, const KgeoFigure& b)
{
    const KpatQuietScope quiet;
    const int code = b.TypeCode();
    // KpatTouchKindOf gives kCount for a donut, so it has to be caught before the kind is looked
    // up. A donut as a is met later, in KpatTouchKindFigure.
    if (code == KgeoTypeDonut)
        return KpatTouchDonutFigure(static_cast<const KgeoDonut&>(b), a);
    const KpatTouchKind kind = KpatTouchKindOf(code);
    if (kind != KpatTouchKind::kCount)
        return KpatTouchKindFigure(kind, b, a);
    // B stands for another figure: its substitutes against A, thermal lands first by their coarse figure.
    return KpatTouchSubstitute(b, [&](const KgeoFigure& g) { return KpatTouchFigures(a, g); });
}

// This and the following entries fix the row by the static type of x, which makes the row's cast
// of x valid; only f is dispatched by its type code.
int KpatTouchLineFigure(const KgeoLine& x, const KgeoFigure& f) { return KpatTouchKindFigure(KpatTouchKind::kLine, x, f); }
int KpatTouchBoxFigure(const KgeoBox& x, const KgeoFigure& f) { return KpatTouchKindFigure(KpatTouchKind::kBox, x, f); }
int KpatTouchCircleFigure(const KgeoCircle& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kCircle, x, f);
}
int KpatTouchArcFigure(const KgeoArc& x, const KgeoFigure& f) { return KpatTouchKindFigure(KpatTouchKind::kArc, x, f); }
int KpatTouchPolylineFigure(const KgeoPolyline& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kPolyline, x, f);
}
int KpatTouchPolygonFigure(const KgeoPolygon& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kPolygon, x, f);
}
int KpatTouchOblongFigure(const KgeoOblong& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kOblong, x, f);
}
int KpatTouchTextFigure(const KgeoText& x, const KgeoFigure& f) { return KpatTouchKindFigure(KpatTouchKind::kText, x, f); }
int KpatTouchWideLineFigure(const KpatLine& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kWideLine, x, f);
}
// Each pairing of a board arc with another kind uses one function from both sides: this row and
// the board arc column of the other rows name the same one, with the arguments swapped by FX where
// needed.
int KpatTouchWideArcFigure(const KpatArc& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kWideArc, x, f);
}
// The one entry of this group where x itself may be replaced, by its pen outline, before a leaf
// sees it.
int KpatTouchPatPolygonFigure(const KpatPolygon& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kPatPolygon, x, f);
}
// Against plain figures this row names other functions than the board polyline column does: a line
// as f leads to KpatTouchLinePatPolyline, while KpatTouchLineFigure with the polyline as f leads
// to KpatTouchPatPolylineLine. A change to one of the pair must be matched in the other for both
// orders to agree.
int KpatTouchPatPolylineFigure(const KpatPolyline& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kPatPolyline, x, f);
}
int KpatTouchSurfaceFigure(const KpatSurface& x, const KgeoFigure& f)
{
    return KpatTouchKindFigure(KpatTouchKind::kSurface, x, f);
}
