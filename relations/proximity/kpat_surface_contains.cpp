// Containment in a surface: its pen outline (the surface as drawn with its pen), taken as a board polygon,
// contains B by the polygon tests, and no window of it crosses B (KpatFiguresCross: overlapping by more
// than the tolerance; touching a window's rim is allowed). A board polyline inside any container is
// tested element by element (the element rule, here too). See kpat_figure_contains.h.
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
#include "geometry/kgeo_text.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_proximity_outlines.h"
#include "relations/proximity/kpat_proximity_support.h"

using kpat_proximity::BoundsOf;

namespace {

// No window of the surface crosses the figure.
bool WindowsClear(const KpatSurface& s, const KgeoFigure& x)
{
    // Walks the window chain and stops at the first window that overlaps the figure; a surface
    // without windows passes at once.
    for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
        KgeoBoxRep box;
        w->BoundingBox(&box);
        // The window's bounding box is tried first, so the outline crossing runs only for windows
        // near the figure. The window then takes part as its bare outline records, without a pen
        // width.
        if (KpatBoxCrossesFigure(box, x) && KpatFiguresCross(KpatOutlineView(*w), x))
            return false;
    }
    return true;
}

// The common form of the surface leaves: a point of B inside the pen surface, the outline test, the
// window clearance of B.
template <typename OutlineTest>
int SurfaceLeaf(const KpatSurface& a, const KgeoPoint& point, const KgeoFigure& b, OutlineTest outlineTest)
{
    // The pen surface must stay alive to the end of the call, because s and the outline view made
    // from it refer into it.
    const KpatPenSurface pen(a);
    const KpatSurface& s = pen.Get();
    // The single point is the early way out: a B whose point lies outside never reaches the
    // outline test. The outline test sees only the outer outline, so the windows are left to the
    // last step.
    if (!s.ContainsPoint(point) || !outlineTest(KpatOutlineView(s)))
        return 0;
    return WindowsClear(s, b) ? 1 : 0;
}

}  // namespace

int KpatBoxCrossesFigure(const KgeoBoxRep& record, const KgeoFigure& x)
{
    return KpatFiguresCross(KgeoBox(record), x);
}

int KpatSurfaceContainsLine(const KpatSurface& s, const KgeoLine& line)
{
    // The line becomes a chain of two points, which is one segment for the outline test.
    const KgeoPoint ends[2] = {line.start, line.end};
    return SurfaceLeaf(s, line.start, line, [&](const KpatPolygon& o) { return KpatPolygonContainsPointChain(o, ends, 2); });
}

int KpatSurfaceContainsBox(const KpatSurface& s, const KgeoBox& box)
{
    KgeoPoint ring[5];
    box.Corners(ring);
    // The first corner is repeated as the fifth point so that the chain also covers the side from
    // the fourth corner back to the first.
    ring[4] = ring[0];
    return SurfaceLeaf(s, ring[0], box, [&](const KpatPolygon& o) { return KpatPolygonContainsPointChain(o, ring, 5); });
}

int KpatSurfaceContainsCircle(const KpatSurface& s, const KgeoCircle& circle)
{
    return SurfaceLeaf(s, circle.centre, circle, [&](const KpatPolygon& o) { return KpatPolygonContainsCircle(o, circle); });
}

int KpatSurfaceContainsArc(const KpatSurface& s, const KgeoArc& arc)
{
    return SurfaceLeaf(s, arc.start, arc, [&](const KpatPolygon& o) { return KpatPolygonContainsArc(o, arc); });
}

int KpatSurfaceContainsGeoPolyline(const KpatSurface& s, const KgeoPolyline& g)
{
    const int n = g.PointCount();
    const KgeoPoint* v = g.Points();
    if (v == nullptr || n <= 0)
        return 0;
    // A single point has no segment, and the loop below would accept it untested, so it is
    // answered by the point test on the pen surface.
    if (n == 1)
        return KpatPenSurface(s).Get().ContainsPoint(v[0]);
    const KpatPenSurface pen(s);
    for (int i = 1; i < n; ++i) {
        // Each segment goes through the whole line leaf, windows included, so no separate window
        // pass over the polyline follows. One missing segment decides the answer.
        if (!KpatSurfaceContainsLine(pen.Get(), KgeoLine(v[i - 1], v[i])))
            return 0;
    }
    return 1;
}

int KpatSurfaceContainsGeoPolygon(const KpatSurface& s, const KgeoPolygon& g)
{
    const int n = g.PointCount();
    const KgeoPoint* v = g.Points();
    if (v == nullptr || n <= 0)
        return 0;
    const KpatPenSurface pen(s);
    // The closing side, from the last point to the first, is not part of the chain walked below
    // and is tested on its own.
    if (!KpatSurfaceContainsLine(pen.Get(), KgeoLine(v[n - 1], v[0])))
        return 0;
    for (int i = 1; i < n; ++i) {
        if (!KpatSurfaceContainsLine(pen.Get(), KgeoLine(v[i - 1], v[i])))
            return 0;
    }
    // The side tests notice only windows that meet a side. A window lying wholly inside g touches
    // none of them, so the area of g is tested against the windows as well.
    return WindowsClear(pen.Get(), g) ? 1 : 0;
}

int KpatSurfaceContainsText(const KpatSurface& s, const KgeoText& text)
{
    KgeoPolygon outline;
    return KgeoTextOutline(text, &outline) ? KpatSurfaceContainsGeoPolygon(s, outline) : 0;
}

int KpatSurfaceContainsOblong(const KpatSurface& s, const KgeoOblong& oblong)
{
    // An oblong is measured as a board line with the same ends and width.
    return KpatSurfaceContainsPatLine(s, KpatLine(oblong.start, oblong.end, oblong.width, 0));
}

int KpatSurfaceContainsSquareHole(const KpatSurface& s, const KpatSquareHole& hole)
{
    const std::unique_ptr<KpatPolygon> outline = hole.ToPolygon();
    return outline != nullptr ? KpatSurfaceContainsPolygon(s, *outline) : 0;
}

int KpatSurfaceContainsPatLine(const KpatSurface& s, const KpatLine& line)
{
    if (!s.ContainsPoint(line.start))
        return 0;
    // Without a width there is no stroked body to fit inside, so the centre line alone is tested.
    if (line.width == 0)
        return KpatSurfaceContainsLine(s, KgeoLine(line.start, line.end));
    return SurfaceLeaf(s, line.start, line, [&](const KpatPolygon& o) { return KpatPolygonContainsPatLine(o, line); });
}

int KpatSurfaceContainsPatArc(const KpatSurface& s, const KpatArc& arc)
{
    // An arc whose width varies is tested through its outline polygon. The temporary outline lives
    // until the full expression ends, so the polygon it hands out stays valid during the call.
    if (!arc.IsUniform())
        return KpatSurfaceContainsPolygon(s, KpatArcOutline(arc).Get());
    if (!s.ContainsPoint(arc.start))
        return 0;
    // The arc is uniform here, so a start width of 0 means no width anywhere and the plain centre
    // arc is enough.
    if (arc.startWidth == 0)
        return KpatSurfaceContainsArc(s, KpatCentreArc(arc));
    return SurfaceLeaf(s, arc.start, arc, [&](const KpatPolygon& o) { return KpatPolygonContainsPatArc(o, arc); });
}

int KpatSurfaceContainsPolygon(const KpatSurface& s, const KpatPolygon& p)
{
    // The polygon is wrapped as a surface and passed with 0 for its windows, so any window of s
    // that crosses its outline rejects it.
    return KpatSurfaceContainsArea(s, KpatSurface(p), 0);
}

int KpatSurfaceContainsSurface(const KpatSurface& s, const KpatSurface& t)
{
    const KpatPenSurface pen(t);
    return KpatSurfaceContainsArea(s, pen.Get(), pen.Get().WindowCount());
}

// Runs from cheap to costly: bounding boxes, single points, edges, then windows. hasWindows is
// used only as a yes or no, telling whether t may leave room for a window of s.
int KpatSurfaceContainsArea(const KpatSurface& s, const KpatSurface& t, int hasWindows)
{
    const KpatPenSurface pen(s);
    const KpatSurface& ss = pen.Get();
    const KpatDrawnOutline drawnT(t);
    const KpatOutlineView outlineT(drawnT.Get());
    KgeoPoint first{0, 0};
    // An outline without a first point is empty and counts as not contained.
    if (!outlineT.FirstPoint(first))
        return 0;
    const KgeoBox boxS = BoundsOf(ss);
    const KgeoBox boxT = BoundsOf(outlineT);
    if (!boxS.ContainsPoint(first) || !boxS.ContainsBox(boxT))
        return 0;
    KgeoPoint centre{0, 0};
    boxT.ReferencePoint(&centre);
    // The centre of t's box counts only when t itself covers it. For a C-shaped t the centre may
    // lie in the opening, where ss need not reach.
    if (!ss.ContainsPoint(centre) && t.ContainsPoint(centre))
        return 0;
    if (!ss.ContainsPoint(first) || !KpatPolygonContainsEdges(KpatOutlineView(ss), outlineT, boxT))
        return 0;
    for (const KpatWindow* w = ss.FirstWindow(); w != nullptr; w = ss.NextWindow(w)) {
        KgeoBoxRep box;
        w->BoundingBox(&box);
        if (!KpatBoxCrossesFigure(box, boxT) || !KpatFiguresCross(KpatOutlineView(*w), outlineT))
            continue;
        // A window of ss that crosses t's outline is fatal when t has no windows. Otherwise t
        // itself decides: if the window of ss lies within a larger window of t, t has no area
        // there and the walk goes on.
        if (!hasWindows || KpatFiguresCross(t, KpatOutlineView(*w)))
            return 0;
    }
    return 1;
}

// ---- A board polyline as the contained figure: every wide element by the container's rule.

namespace {

// The leaves a container offers to the element rule.
struct ElementLeaves {
    // One set of function pointers per container type lets a single walk serve all four
    // containers. A nonzero answer means inside. The arc and line entries are called only by the
    // fillet rule, so they may be null when filletOutline is set.
    int (*patArc)(const KgeoFigure& container, const KpatArc& arc);
    int (*box)(const KgeoFigure& container, const KgeoBox& box);
    int (*patLine)(const KgeoFigure& container, const KpatLine& line);
    int (*arc)(const KgeoFigure& container, const KgeoArc& arc);
    int (*line)(const KgeoFigure& container, const KgeoLine& line);
    int (*filletOutline)(const KgeoFigure& container, const KpatPolygon& outline);   // null: the fillet rule
};

int FilletRule(const KgeoFigure& container, const KpatFillet& fillet, const ElementLeaves& leaves)
{
    if (leaves.filletOutline != nullptr) {
        KpatPolygon outline;
        KpatFilletOutline(fillet, outline);
        return leaves.filletOutline(container, outline);
    }
    // A fillet almost as wide as twice its tip radius is tested as a line of its width. With
    // tipRadius 100 the limit is 196: width 196 takes this branch, 195 goes on to the flanks. The
    // 64-bit arithmetic keeps the doubling from overflowing.
    if (std::int64_t{fillet.width} >= 2 * std::int64_t{fillet.tipRadius} - 4) {
        KgeoPoint end{0, 0};
        fillet.EndPoint(&end);
        return leaves.patLine(container, KpatLine(fillet.start, end, fillet.width, 0));
    }
    if (fillet.HasArcFlanks()) {
        KgeoArc right, left;
        fillet.SideArcs(&right, &left);
        // Only the two flanks are tested, and both must be inside.
        return leaves.arc(container, right) && leaves.arc(container, left) ? 1 : 0;
    }
    KgeoLine right, left;
    fillet.SideLines(&right, &left);
    return leaves.line(container, right) && leaves.line(container, left) ? 1 : 0;
}

int EveryElementInside(const KgeoFigure& container, const KpatPolyline& p, const ElementLeaves& leaves)
{
    // The end style sits in bits 4 to 7 of the flags, and 1 means square: flags 0x10 give 1, 0x20
    // give 2.
    const bool square = ((p.flags >> 4) & 0xF) == 1;
    for (KpatWideVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        // Starts as inside, so an element of a type not handled below does not reject the
        // polyline.
        int inside = 1;
        switch (e->TypeCode()) {
        case KgeoTypePatArc: inside = leaves.patArc(container, static_cast<const KpatArc&>(*e)); break;
        case KgeoTypePatLine: {
            const auto& line = static_cast<const KpatLine&>(*e);
            // A square-ended horizontal or vertical line fills its bounding box, corners included,
            // so the box is tested. Slanted lines keep the line leaf even with the square style.
            inside = square && line.IsHorizontalOrVertical() ? leaves.box(container, BoundsOf(line))
                                                              : leaves.patLine(container, line);
            break;
        }
        case KgeoTypePatFillet: inside = FilletRule(container, static_cast<const KpatFillet&>(*e), leaves); break;
        default: break;
        }
        if (!inside)
            return 0;
    }
    // A walk that meets no element also ends here with 1, which is why the callers turn away an
    // empty polyline first.
    return 1;
}

// Adapts a typed test to the common signature of the table; B is deduced from the pointer type
// being filled. The cast is unchecked, so a table may be used only with a container of its own
// type C.
template <typename C, auto Test, typename B>
int As(const KgeoFigure& container, const B& b)
{
    return Test(static_cast<const C&>(container), b);
}

// The entries follow the member order of ElementLeaves. The arc and line leaves can be null
// because the fillet outline leaf is present and FilletRule returns before reaching them.
const ElementLeaves kCircleLeaves = {As<KgeoCircle, KpatCircleContainsPatArc>, As<KgeoCircle, KgeoContainsBoxCorners>,
                                     As<KgeoCircle, KpatCircleContainsPatLine>, nullptr, nullptr,
                                     As<KgeoCircle, KpatCircleContainsPolygon>};
const ElementLeaves kGeoPolygonLeaves = {As<KgeoPolygon, KpatGeoPolygonContainsPatArc>, As<KgeoPolygon, KgeoPolygonContainsBox>,
                                         As<KgeoPolygon, KpatGeoPolygonContainsPatLine>, As<KgeoPolygon, KgeoPolygonContainsArc>,
                                         As<KgeoPolygon, KgeoPolygonContainsLine>, nullptr};
const ElementLeaves kPolygonLeaves = {As<KpatPolygon, KpatPolygonContainsPatArc>, As<KpatPolygon, KpatPolygonContainsBox>,
                                      As<KpatPolygon, KpatPolygonContainsPatLine>, As<KpatPolygon, KpatPolygonContainsArc>,
                                      As<KpatPolygon, KpatPolygonContainsLine>, nullptr};
// The last entry is null, so fillets go through the width and flank tests. Each of these leaves
// also checks the windows of the surface.
const ElementLeaves kSurfaceLeaves = {As<KpatSurface, KpatSurfaceContainsPatArc>, As<KpatSurface, KpatSurfaceContainsBox>,
                                      As<KpatSurface, KpatSurfaceContainsPatLine>, As<KpatSurface, KpatSurfaceContainsArc>,
                                      As<KpatSurface, KpatSurfaceContainsLine>, nullptr};

}  // namespace

int KpatCircleContainsPolyline(const KgeoCircle& circle, const KpatPolyline& p)
{
    return p.VertexCount() > 0 ? EveryElementInside(circle, p, kCircleLeaves) : 0;
}

int KpatGeoPolygonContainsPolyline(const KgeoPolygon& g, const KpatPolyline& p)
{
    return p.VertexCount() > 0 ? EveryElementInside(g, p, kGeoPolygonLeaves) : 0;
}

int KpatPolygonContainsPolyline(const KpatPolygon& q, const KpatPolyline& p)
{
    const KpatDrawnOutline drawn(q);
    // The view refers to the records held by drawn, which therefore has to outlive the walk.
    return p.VertexCount() > 0 ? EveryElementInside(KpatOutlineView(drawn.Get()), p, kPolygonLeaves) : 0;
}

int KpatSurfaceContainsPolyline(const KpatSurface& s, const KpatPolyline& p)
{
    KgeoPoint start{0, 0};
    // A polyline without a start point is not contained, and one starting outside is turned away
    // before the pen surface is built.
    if (!kpat_proximity::PolylineStart(p, &start) || !s.ContainsPoint(start))
        return 0;
    // Built once here and handed to every element test as the container.
    const KpatPenSurface pen(s);
    return EveryElementInside(pen.Get(), p, kSurfaceLeaves);
}
