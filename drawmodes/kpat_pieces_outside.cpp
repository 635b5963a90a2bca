// Pieces of a wide polyline outside a surface, and the crossing points of surface outlines.
#include "drawmodes/kpat_pieces_outside.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_arc_points.h"
#include "pattern/kpat_element_cross.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_tan_vertex_itr.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/crossing/kpat_offsets.h"
#include "relations/crossing/kpat_outline_cross.h"
#include "relations/crossing/kpat_surface_cross.h"
#include "relations/proximity/kpat_figure_contains.h"

namespace {

// Callers cast whatever passes here to KgeoLine, so a type may be added only if it derives from
// KgeoLine.
bool IsStraight(const KgeoFigure& f)
{
    const int t = f.TypeCode();
    return t == KgeoTypeLine || t == KgeoTypeOblong || t == KgeoTypePatLine;
}

// An arc whose width changes along its length is never cut in this code. KpatSplitElement passes
// it on whole, and the inside and outside tests judge it against the surface itself instead of by
// a probe point.
bool IsTaperedArc(const KgeoFigure& f)
{
    return f.TypeCode() == KgeoTypePatArc && !static_cast<const KpatArc&>(f).IsUniform();
}

// The width an element is cut at: a wide line's, a wide arc's start width, a tangent arc's or fillet's.
std::int32_t ElementWidth(const KgeoFigure& f)
{
    switch (f.TypeCode()) {
    case KgeoTypePatLine:
        return static_cast<const KpatLine&>(f).width;
    case KgeoTypePatArc:
        return static_cast<const KpatArc&>(f).startWidth;
    case KgeoTypePatTanArc:
    case KgeoTypePatOmitTanArc:
        return static_cast<const KpatTanArc&>(f).width;
    case KgeoTypePatFillet:
        return static_cast<const KpatFillet&>(f).width;
    default:
        return 0;
    }
}

// The obstacle lists by width, made on first use: the surface itself (style 0, or width 0), or the surface
// grown by half the width (style 1 inwards offset B, style 2 outwards A). The table grows with every new
// width, so an element whose width no record counted still gets its list.
class Obstacles {
public:
    // The surface is held by reference and must outlive this object. The expected count only
    // reserves space, so a wrong or negative value does no harm.
    Obstacles(const KpatSurface& surface, int style, int expected) : surface_(surface), style_(style)
    {
        widths_.reserve(static_cast<std::size_t>(std::max(expected, 0)));
    }
    // The lists own their figures, so references handed out by For end with this object.
    ~Obstacles()
    {
        for (auto& list : lists_)
            list->DeleteAll();
    }
    Obstacles(const Obstacles&) = delete;
    Obstacles& operator=(const Obstacles&) = delete;

    // Lists are held through unique_ptr, so a reference returned earlier stays valid when a later
    // width makes the vectors grow.
    const KObjArray<KgeoFigure>& For(std::int32_t width)
    {
        for (std::size_t i = 0; i < widths_.size(); ++i) {
            if (widths_[i] == width)
                return *lists_[i];
        }
        auto list = std::make_unique<KObjArray<KgeoFigure>>();
        // Half the width is rounded up, so width 5 gives 3 and width 4 gives 2. The sum is taken
        // in 64 bits because adding 1 to the largest 32-bit width would overflow.
        const int d = static_cast<int>((std::int64_t{width} + 1) >> 1);
        if (width != 0 && style_ == 1)
            KpatOffsetSurfaceB(*list, surface_, d);
        else if (width != 0 && style_ == 2)
            KpatOffsetSurfaceA(*list, surface_, d);
        else
            list->Add(surface_.Clone());
        // The two vectors run in parallel: the index found in widths_ selects the list, so both
        // must be extended together.
        widths_.push_back(width);
        lists_.push_back(std::move(list));
        return *lists_.back();
    }

private:
    const KpatSurface& surface_;
    const int style_;
    std::vector<std::int32_t> widths_;
    std::vector<std::unique_ptr<KObjArray<KgeoFigure>>> lists_;
};

// The figures of the run are deleted once the polyline has been built from them, which leaves the
// run ready for the next stretch. The caller owns the returned polyline.
KpatPolyline* PolylineOf(KObjArray<KgeoFigure>& run)
{
    auto* polyline = new KpatPolyline(run);
    run.DeleteAll();
    return polyline;
}

}  // namespace

// Counts distinct widths, not records: widths 10, 10, 20 give 2. KpatSplitPolyline uses the result
// only as a size hint for its obstacle table.
int KpatPolylineCountWidths(const KpatPolyline& polyline)
{
    std::vector<std::int32_t> widths;
    const KpatVertexSpan records = polyline.UsedRecords();
    for (const KpatVertex& r : records) {
        std::int32_t w = 0;
        KpatFillet fillet;
        // Points and the start or end records of arcs carry the width themselves. A fillet has to
        // be rebuilt from the records first, and a record that fits neither case adds nothing.
        if (r.FlagHalf() == KpatVertexPoint || (r.IsArcRecord() && r.Has(KpatVertexArcStart | KpatVertexArcEnd)))
            w = r.width;
        else if (r.IsFilletRecord() && r.GetFillet(fillet, records))
            w = fillet.width;
        else
            continue;
        if (std::find(widths.begin(), widths.end(), w) == widths.end())
            widths.push_back(w);
    }
    return static_cast<int>(widths.size());
}

// Chooses the exact crossing routine by shape: two straight elements, an arc with a straight one,
// or two arcs. Other shapes, such as fillets and tangent arcs, give 0, so callers must turn them
// into a plain arc or line first. The callers here provide room for four points.
int KpatElementCrossPoints(KgeoPoint* out, const KgeoFigure& element, const KgeoFigure& figure)
{
    const bool a = IsStraight(element), b = IsStraight(figure);
    if (a && b)
        return KpatCrossSegmentsExact(static_cast<const KgeoLine&>(figure), static_cast<const KgeoLine&>(element), out);
    if (a || b) {
        const KgeoFigure& arc = a ? figure : element;
        const KgeoFigure& line = a ? element : figure;
        if (arc.TypeCode() != KgeoTypeArc && arc.TypeCode() != KgeoTypePatArc)
            return 0;
        return KpatCrossArcSegmentExact(static_cast<const KgeoArc&>(arc), static_cast<const KgeoLine&>(line), out);
    }
    const auto isArc = [](const KgeoFigure& f) { return f.TypeCode() == KgeoTypeArc || f.TypeCode() == KgeoTypePatArc; };
    if (!isArc(element) || !isArc(figure))
        return 0;
    return KpatCrossArcsExact(static_cast<const KgeoArc&>(figure), static_cast<const KgeoArc&>(element), out);
}

// Appends to the vector and returns only the number added. Points already there stay, which
// KpatSplitLine relies on because it puts the line's start in first.
int KpatPolygonCrossPoints(const KpatPolygon& polygon, const KgeoFigure& figure, std::vector<KgeoPoint>& points)
{
    const std::size_t before = points.size();
    // A zero-length figure yields no crossings even when it lies on the outline; KpatSplitLine
    // makes up for this with a distance test.
    if (figure.Length() == 0)
        return 0;
    auto ring = [&](const KpatPolygon& outline) {
        int elements = 0;
        const KgeoFigure* first = nullptr;
        KgeoLine firstLine;
        for (KpatVertexItr it(outline); it.IsValid() && it.Current() != nullptr; it.Next()) {
            const KgeoFigure& e = *it.Current();
            if (KpatIsProperSegment(e) == 0)
                continue;
            // The element is copied because it is needed again after the iterator has moved on.
            // When the first proper element is not a plain line, first stays null and nothing is
            // counted twice.
            if (elements++ == 0 && e.TypeCode() == KgeoTypeLine) {
                firstLine = static_cast<const KgeoLine&>(e);
                first = &firstLine;
            }
            KgeoPoint found[4];
            const int n = KpatElementCrossPoints(found, e, figure);
            points.insert(points.end(), found, found + std::min(n, 4));
        }
        // An outline of a single line is walked there and back: its points count twice.
        if (elements == 1 && first != nullptr) {
            KgeoPoint found[4];
            const int n = KpatElementCrossPoints(found, *first, figure);
            points.insert(points.end(), found, found + std::min(n, 4));
        }
    };
    ring(polygon);
    if (polygon.TypeCode() == KgeoTypePatSurface) {
        const auto& surface = static_cast<const KpatSurface&>(polygon);
        for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w))
            ring(*w);
    }
    return static_cast<int>(points.size() - before);
}

// Adds the pieces in order from start to end and returns 1 when an obstacle is met. The caller
// owns the pieces.
int KpatSplitLine(const KObjArray<KgeoFigure>& obstacles, KObjArray<KgeoFigure>& pieces, const KgeoFigure& element)
{
    const auto& line = static_cast<const KpatLine&>(element);
    std::vector<KgeoPoint> points{line.start};
    int cut = 0;
    for (int i = 0; i < obstacles.Count(); ++i) {
        const auto* obstacle = static_cast<const KpatPolygon*>(obstacles.Items()[i]);
        if (obstacle != nullptr && KpatPolygonCrossPoints(*obstacle, KgeoLine(line.start, line.end), points) > 0)
            cut = 1;
    }
    points.push_back(line.end);
    // All points lie on the line, so distance from the start is also the order along it, and the
    // pieces join end to end.
    KpatSortPointsByDistance(points.data(), static_cast<int>(points.size()), line.start);
    // Only the two ends are present, so nothing crossed and the line stays whole. A zero-length
    // line still becomes a KpatLine, not the plain KgeoLine that marks a point piece, so
    // KpatSplitPolyline can keep it. It counts as cut when it touches an obstacle, which has it
    // tested on its own.
    if (points.size() == 2) {
        pieces.Add(new KpatLine(line.start, line.end, line.width, 0));
        if (KgeoIsSamePoint(line.start, line.end)) {
            for (int i = 0; i < obstacles.Count() && cut == 0; ++i) {
                if (obstacles.Items()[i] != nullptr && obstacles.Items()[i]->DistanceToPoint(line.start) == 0)
                    cut = 1;
            }
        }
        return cut;
    }
    // Equal neighbours become a zero-length KgeoLine. A line from 0 to 10 that meets a single-line
    // outline at 4 has the points 0, 4, 4, 10 and gives the pieces 0 to 4, a point at 4, and 4 to
    // 10.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        if (points[k] == points[k + 1])
            pieces.Add(new KgeoLine(points[k], points[k]));
        else
            pieces.Add(new KpatLine(points[k], points[k + 1], line.width, 0));
    }
    return cut;
}

// Unlike KpatSplitLine, the list holds crossings only, without the arc's ends, so an empty list
// means the arc is untouched. The width is passed in because a tangent arc arrives here as a plain
// arc that has none.
int KpatSplitArc(const KObjArray<KgeoFigure>& obstacles, KObjArray<KgeoFigure>& pieces, const KgeoFigure& element,
                 std::int32_t width)
{
    const auto& arc = static_cast<const KgeoArc&>(element);
    std::vector<KgeoPoint> points;
    for (int i = 0; i < obstacles.Count(); ++i) {
        const auto* obstacle = static_cast<const KpatPolygon*>(obstacles.Items()[i]);
        if (obstacle != nullptr)
            KpatPolygonCrossPoints(*obstacle, KgeoArc(arc), points);
    }
    if (points.empty()) {
        pieces.Add(new KpatArc(arc, width, width));
        return 0;
    }
    KpatSortPointsAlongArc(points.data(), static_cast<int>(points.size()), arc);
    std::vector<KgeoArc> parts;
    KpatSplitArcAtPoints(points.data(), static_cast<int>(points.size()), parts, arc);
    for (const KgeoArc& part : parts) {
        // A full circle also has equal start and end, but it is a real piece and must not be
        // reduced to a point.
        if (KgeoIsSamePoint(part.start, part.end) && part.IsFullCircle() == 0)
            pieces.Add(new KgeoLine(part.start, part.start));
        else
            pieces.Add(new KpatArc(part, width, width));
    }
    return 1;
}

// The return value tells the caller whether each piece needs its own keep test, not whether a cut
// was made: fillets and tapered arcs come back whole with 1. All pieces are new objects owned by
// the caller, and the element is left unchanged.
int KpatSplitElement(KObjArray<KgeoFigure>& pieces, const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& element)
{
    switch (element.TypeCode()) {
    case KgeoTypePatLine:
        return KpatSplitLine(obstacles, pieces, element);
    case KgeoTypePatArc:
        if (IsTaperedArc(element)) {
            pieces.Add(element.Clone());
            return 1;
        }
        return KpatSplitArc(obstacles, pieces, element, static_cast<const KpatArc&>(element).startWidth);
    case KgeoTypePatTanArc: {
        const auto& corner = static_cast<const KpatTanArc&>(element);
        KgeoArc arc;
        if (corner.GetArc(arc) != 0) {
            KObjArray<KgeoFigure> cut;
            // Ownership of the cut pieces moves to the result list. If nothing crossed, the trial
            // piece is deleted and a clone of the corner is added, so an untouched corner remains
            // a tangent arc.
            if (KpatSplitArc(obstacles, cut, arc, corner.width) != 0) {
                for (int i = 0; i < cut.Count(); ++i)
                    pieces.Add(cut.Items()[i]);
                return 1;
            }
            cut.DeleteAll();
        }
        pieces.Add(element.Clone());
        return 0;
    }
    case KgeoTypePatFillet: {
        auto* fillet = static_cast<KpatFillet*>(element.Clone());
        KgeoPoint moved;
        fillet->PlaceDirectionPoint(0, &moved);
        pieces.Add(fillet);
        return 1;
    }
    default:
        pieces.Add(element.Clone());
        return 0;
    }
}

int KpatPieceInside(const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& piece, const KpatSurface& surface)
{
    // A fillet is judged by the straight line between its end and its start, against the surface
    // itself; the obstacle list is not used.
    if (piece.TypeCode() == KgeoTypePatFillet) {
        const auto& f = static_cast<const KpatFillet&>(piece);
        KgeoPoint end;
        f.EndPoint(&end);
        return KpatSurfaceContainsLine(surface, KgeoLine(end, f.start));
    }
    if (IsTaperedArc(piece))
        return KpatSurfaceContainsPatArc(surface, static_cast<const KpatArc&>(piece));
    // One point can decide for the whole piece because it was already cut at the obstacle
    // outlines. For arcs the middle is taken, since the cut ends lie on an outline. A tangent arc
    // that yields no arc falls back to its reference point.
    KgeoPoint probe{0, 0};
    KgeoArc arc;
    if (piece.TypeCode() == KgeoTypePatTanArc && static_cast<const KpatTanArc&>(piece).GetArc(arc) != 0)
        probe = arc.MidPoint();
    else if (piece.TypeCode() == KgeoTypeArc || piece.TypeCode() == KgeoTypePatArc)
        probe = static_cast<const KgeoArc&>(piece).MidPoint();
    else
        piece.ReferencePoint(&probe);
    for (int i = 0; i < obstacles.Count(); ++i) {
        if (obstacles.Items()[i] != nullptr && obstacles.Items()[i]->ContainsPoint(probe) != 0)
            return 1;
    }
    return 0;
}

// Not the plain opposite of KpatPieceInside: fillets and tapered arcs, which are never cut, are
// kept only when they do not cross the surface. Other pieces are kept when their probe point lies
// in no obstacle.
int KpatKeepPieceOutside(const KObjArray<KgeoFigure>& obstacles, const KgeoFigure& piece, const KpatSurface& surface)
{
    if (piece.TypeCode() == KgeoTypePatFillet) {
        const auto& f = static_cast<const KpatFillet&>(piece);
        KgeoPoint end;
        f.EndPoint(&end);
        return KpatSurfaceCrossesFigure(surface, KgeoLine(end, f.start)) == 0 ? 1 : 0;
    }
    if (IsTaperedArc(piece))
        return KpatSurfaceCrossesFigure(surface, piece) == 0 ? 1 : 0;
    return KpatPieceInside(obstacles, piece, surface) == 0 ? 1 : 0;
}

// Walks the elements in order, cuts each against the obstacles for its width, and gathers kept
// neighbours in a run. A dropped piece closes the run, which becomes one polyline in the result.
// The caller owns the results.
void KpatSplitPolyline(KObjArray<KgeoFigure>& result, const KpatPolyline& polyline, const KpatSurface& surface,
                       int offsetStyle, KpatKeepTest keep, int strict)
{
    if (polyline.VertexCount() < 2)
        return;
    Obstacles obstacles(surface, offsetStyle, KpatPolylineCountWidths(polyline));
    KObjArray<KgeoFigure> run;
    int decided = -1;   // the keep state: -1 undetermined, 0 drop, 1 keep
    for (KpatTanWideVertexItr it(polyline); it.IsValid() && it.Current() != nullptr; it.Next()) {
        const KgeoFigure& element = *it.Current();
        const KObjArray<KgeoFigure>& list = obstacles.For(ElementWidth(element));
        KObjArray<KgeoFigure> pieces;
        const int tested = KpatSplitElement(pieces, list, element);
        for (int i = 0; i < pieces.Count(); ++i) {
            KgeoFigure* piece = pieces.Items()[i];
            // Untested elements share one decision: they meet no obstacle, so a connected series
            // stays on one side. With three uncut lines the keep test runs once; if the second is
            // cut, each of its pieces is tested and the third line is tested afresh.
            if (tested != 0 || decided < 0)
                decided = keep(list, *piece, surface) != 0 ? 1 : 0;
            // In strict mode every piece of a tested element is dropped, so lines and arcs survive
            // only if uncut. Fillets and tapered arcs are exempt because they always report as
            // tested.
            if (tested != 0 && strict != 0 && piece->TypeCode() != KgeoTypePatFillet && !IsTaperedArc(*piece))
                decided = 0;
            const bool point = piece->TypeCode() == KgeoTypeLine;   // a zero-length piece
            // A kept piece now belongs to the run. A point piece is deleted instead, but with
            // decision 1 it does not close the run, so the pieces on both sides stay in one
            // polyline.
            if (decided == 1 && !point) {
                run.Add(piece);
                continue;
            }
            if (decided == 0 && run.Count() > 0)
                result.Add(PolylineOf(run));
            delete piece;
        }
        // The decision from the last piece of a tested element must not carry over to the next
        // element.
        if (tested != 0)
            decided = -1;
    }
    // The last run has no dropped piece after it to close it.
    if (run.Count() > 0)
        result.Add(PolylineOf(run));
}

// Offset style 0 cuts at the polygon's own outline whatever the pen width, and strict is off, so
// the outer parts of a crossed line survive.
void KpatPolylinePiecesOutside(const KpatPolyline& polyline, const KpatPolygon& polygon, KObjArray<KgeoFigure>& out)
{
    const KpatSurface surface(polygon);
    KpatSplitPolyline(out, polyline, surface, 0, KpatKeepPieceOutside, 0);
}

// Appends the crossings and returns only the number added. Element numbers run on through all
// rings of a surface: an outline of 4 elements with windows of 3 and 5 has the offsets 0, 4 and 7.
int KpatSurfaceCrossPoints(const KpatSurface& a, const KpatSurface& b, std::vector<KpatCrossPoint>& out)
{
    auto elementsOf = [](const KpatPolygon& ring) {
        int n = 0;
        for (KpatVertexItr it(ring); it.IsValid() && it.Current() != nullptr; it.Next())
            n += KpatIsProperSegment(*it.Current()) != 0 ? 1 : 0;
        return n;
    };
    // Every ring of a surface with the number of proper elements before it.
    auto rings = [&](const KpatSurface& s) {
        std::vector<std::pair<const KpatPolygon*, int>> list{{&s, 0}};
        int offset = elementsOf(s);
        for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
            list.emplace_back(w, offset);
            offset += elementsOf(*w);
        }
        return list;
    };
    const std::size_t before = out.size();
    const auto ringsA = rings(a), ringsB = rings(b);
    // Outline with outline, outline with each window, each window with the outline, windows with windows.
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t i = 0; i < ringsA.size(); ++i) {
            for (std::size_t j = 0; j < ringsB.size(); ++j) {
                // Index 0 is the outline and higher ones are windows, so kind runs from 0 to 3.
                // Repeating the loops once per kind fixes the order of the output by kind, not by
                // ring index.
                const int kind = (i > 0 ? 2 : 0) + (j > 0 ? 1 : 0);
                if (kind != pass)
                    continue;
                KpatOutlineCrossPoints(*ringsA[i].first, *ringsB[j].first, ringsA[i].second, ringsB[j].second, &out, 0);
            }
        }
    }
    return static_cast<int>(out.size() - before);
}
