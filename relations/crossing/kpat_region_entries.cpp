// The region entries (kpat_region_entries.h) and the region members of board polygons and surfaces.
#include "relations/crossing/kpat_region_entries.h"

#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"
#include "relations/crossing/kg3_region.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "relations/crossing/kg3_region_convert.h"
#include "relations/crossing/kpat_offsets.h"
#include "relations/crossing/kpat_region_range.h"
#include "relations/proximity/kpat_figure_contains.h"

namespace {

Kg3CoincidentMode Coincident(int walkOption)
{
    return walkOption != 0 ? Kg3CoincidentMode::kTakeReverse : Kg3CoincidentMode::kSkipReverse;
}
// WindingPass hands its bool in here, so loops of windows are traced rightmost and outlines
// leftmost.
Kg3TraceMode Trace(int walkFlag) { return walkFlag != 0 ? Kg3TraceMode::kRightmost : Kg3TraceMode::kLeftmost; }

// Guards the cast in RegionOf: both type codes are handled as a KpatSurface with windows.
bool IsSurface(const KgeoFigure& f)
{
    return f.TypeCode() == KgeoTypePatSurface || f.TypeCode() == KgeoTypePatMeshPlane;
}

// The outline (with its windows, for a surface or mesh plane) as a region of the sign.
std::unique_ptr<Kg3Region> RegionOf(const KpatPolygon& figure, Kg3LoopSign sign)
{
    if (IsSurface(figure))
        return Kg3RegionFromSurface(static_cast<const KpatSurface&>(figure), sign);
    return Kg3RegionFromPolygon(figure, {}, sign);
}

using Pass = std::unique_ptr<Kg3Region> (*)(const Kg3Region&, Kg3LoopSign, Kg3CoincidentMode);

// Shared body of unite and intersect, which differ only in the pass handed in. The range is
// checked before Prepare, and a refused or missing region answers 0 with out left as it was.
int UniteOrIntersect(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& figures, int walkOption, Pass pass)
{
    Kg3RegionCurveCounter() = 0;
    std::unique_ptr<Kg3Region> p = Kg3RegionFromFigures(figures, Kg3LoopSign::kPositive);
    if (p == nullptr || !KpatRegionInRange(*p, 0))
        return 0;
    p->Prepare();
    std::unique_ptr<Kg3Region> q = pass(*p, Kg3LoopSign::kPositive, Coincident(walkOption));
    return q != nullptr ? KpatAppendRegionSurfaces(out, q.get(), 0, false) : 0;
}

// A zero-area loop as a polygon: two lines as their three points, two arcs as their triples, a line and
// an arc as nothing, any other run of elements as the outline they describe.
KpatPolygon SliverPolygon(const Kg3CurveList& loop)
{
    KObjArray<KgeoFigure> figures;
    Kg3RegionLoopsToList(loop, &figures);
    KpatPolygon polygon;
    // The mixed case of a line and an arc leaves the polygon empty, and the caller then drops it
    // by its vertex count. Two lines running (0,0) to (10,0) and back give (0,0), (10,0), (0,0),
    // which is three records and so passes that test.
    if (figures.Count() == 2) {
        const int c0 = figures[0]->TypeCode();
        const int c1 = figures[1]->TypeCode();
        if (c0 == KgeoTypeLine && c1 == KgeoTypeLine) {
            const auto* l0 = static_cast<const KgeoLine*>(figures[0]);
            polygon.AppendPoint(l0->start);
            polygon.AppendPoint(l0->end);
            polygon.AppendPoint(static_cast<const KgeoLine*>(figures[1])->end);
        } else if (c0 == KgeoTypeArc && c1 == KgeoTypeArc) {
            polygon.AppendVertex(*static_cast<const KgeoArc*>(figures[0]));
            polygon.AppendVertex(*static_cast<const KgeoArc*>(figures[1]));
        }
    } else if (figures.Count() > 0) {
        polygon = KpatPolygon(figures);
    }
    // The list does not delete its figures itself, so they are released once the polygon has been
    // built from them.
    figures.DeleteAll();
    return polygon;
}

std::unique_ptr<Kg3Region> WindingPass(int threshold, bool walk, const Kg3Region& region, int perPiece)
{
    // The trace direction matters only in the other branch; the pass by pieces takes no walk
    // argument.
    if (perPiece != 0)
        return Kg3RegionByWindingPieces(threshold, region);
    return Kg3RegionByWinding(threshold, Trace(walk), region, Kg3CoincidentMode::kSkipReverse);
}

// Moves every loop of `from` into a fresh region.
std::unique_ptr<Kg3Region> Moved(Kg3Region* from)
{
    auto r = std::make_unique<Kg3Region>();
    r->Merge(from);
    return r;
}

}  // namespace

int KpatRegionUnite(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& figures, int walkOption)
{
    return UniteOrIntersect(out, figures, walkOption, &Kg3RegionUnion);
}

int KpatRegionIntersect(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& figures, int walkOption)
{
    return UniteOrIntersect(out, figures, walkOption, &Kg3RegionIntersection);
}

// Takes over both regions: p holds the loops counted positive, n those counted negative. The curve
// counter is not reset here, because both regions were built after the caller's reset; a new
// caller has to do the same before building them.
int KpatRegionCombine(KObjArray<KgeoFigure>& out, std::unique_ptr<Kg3Region> p, std::unique_ptr<Kg3Region> n,
                      int threshold, int walkFlag, int mode, int walkOption)
{
    if (p == nullptr || n == nullptr || !KpatRegionInRange(*p, 0) || !KpatRegionInRange(*n, 0))
        return 0;
    // The loops of n move into p before Prepare, so that it covers both sets together.
    p->Merge(n.get());
    p->Prepare();
    std::unique_ptr<Kg3Region> r = Kg3RegionByWinding(threshold, Trace(walkFlag), *p, Coincident(walkOption));
    if (r == nullptr)
        return 0;
    // Marks where this call's surfaces begin, so that figures already in out are not asked whether
    // they hold a sliver.
    const int first = out.Count();
    const int count = KpatAppendRegionSurfaces(out, r.get(), 0, false);
    if (mode != 1)
        return count;
    // Fixed before any sliver is added, so slivers are tested against the region's surfaces but
    // not against each other. The answer does not count them: with 3 figures in out before, 2
    // surfaces and 1 sliver, out ends at 6 and the answer is 2.
    const int counted = out.Count();
    for (const Kg3CurveList& loop : r->undecided) {
        const KpatPolygon sliver = SliverPolygon(loop);
        if (sliver.VertexCount() <= 2)
            continue;
        bool held = false;
        for (int i = first; i < counted && !held; ++i)
            held = KpatFigureContainsPolygon(*out[i], sliver) == 1;
        if (!held)
            out.Add(new KpatSurface(sliver));
    }
    return count;
}

int KpatRegionSubtract(KObjArray<KgeoFigure>& out, const KpatPolygon& surface, const KObjArray<KgeoFigure>& figures,
                       int walkOption)
{
    Kg3RegionCurveCounter() = 0;
    // With threshold 1, a point in the surface alone winds 1 and stays, while a point also inside
    // one of the figures winds 1 - 1 = 0 and is removed.
    return KpatRegionCombine(out, RegionOf(surface, Kg3LoopSign::kPositive),
                             Kg3RegionFromFigures(figures, Kg3LoopSign::kNegative), 1, 0, 0, walkOption);
}

int KpatRegionCombineLists(KObjArray<KgeoFigure>& out, const KObjArray<KgeoFigure>& a, const KObjArray<KgeoFigure>& b,
                           int threshold, int walkFlag, int mode, int walkOption)
{
    Kg3RegionCurveCounter() = 0;
    return KpatRegionCombine(out, Kg3RegionFromFigures(a, Kg3LoopSign::kPositive),
                             Kg3RegionFromFigures(b, Kg3LoopSign::kNegative), threshold, walkFlag, mode, walkOption);
}

int KpatPolygon::IsRegionComplex(int mode) const
{
    Kg3RegionCurveCounter() = 0;
    Kg3LoopPtr curves = Kg3LoopFromPolygonPlain(*this);
    // A polygon that gives no curves or lies out of range is reported as complex, not as simple.
    if (curves == nullptr || curves->IsEmpty() || !KpatLoopInRegionRange(*curves, 0))
        return 1;
    // The polygon is not reversed here; its loop goes into the list that matches its own
    // direction, and the check is told the same sign.
    const Kg3LoopSign sign = IsClockwise() ? Kg3LoopSign::kPositive : Kg3LoopSign::kNegative;
    Kg3Region region;
    region.ListOf(sign).Append(std::move(curves));
    region.Prepare();
    return Kg3RegionNeedsRepair(sign, mode == 1 ? Kg3RepairCheck::kFull : Kg3RepairCheck::kWindingRange, region) ? 1 : 0;
}

// Checks outline and windows together as one positive region. As for a polygon, input the engine
// cannot take answers 1.
int KpatSurface::IsRegionComplex(int mode) const
{
    if (VertexCount() == 0)
        return 1;
    Kg3RegionCurveCounter() = 0;
    std::unique_ptr<Kg3Region> region = Kg3RegionFromSurface(*this, Kg3LoopSign::kPositive);
    if (region == nullptr || region->IsEmpty() || !KpatRegionInRange(*region, 0))
        return 1;
    region->Prepare();
    const Kg3RepairCheck check = mode == 1 ? Kg3RepairCheck::kFull : Kg3RepairCheck::kWindingRange;
    return Kg3RegionNeedsRepair(Kg3LoopSign::kPositive, check, *region) ? 1 : 0;
}

// Resolves one loop and adds the result to w, which stays unchanged when the loop cannot be used.
// The loop must come in oriented, an outline clockwise and a hole counter-clockwise. The curve
// counter is left alone because w may already hold curves of earlier loops; the caller resets it
// once.
void KpatResolveLoopByWinding(bool hole, const KpatPolygon& loop, Kg3Region* w, int mode, int perPiece)
{
    Kg3LoopPtr curves = Kg3LoopFromPolygonPlain(loop);
    if (curves == nullptr || curves->IsEmpty() || !KpatLoopInRegionRange(*curves, 0))
        return;
    curves->SplitArcsMonotone();
    Kg3Region l;
    l.ListOf(hole ? Kg3LoopSign::kNegative : Kg3LoopSign::kPositive).Append(std::move(curves));
    // The threshold follows the loop's direction: the inside of a simple outline winds +1, that of
    // a hole -1.
    const int t = hole ? -1 : 1;
    std::unique_ptr<Kg3Region> g = WindingPass(t, hole, l, perPiece);
    if (g == nullptr)
        return;
    // A self-crossing loop can have parts that wind the other way. In a figure eight one lobe
    // winds +1 and the other -1: mode 1 keeps only the first, while the other modes fetch the
    // second with the opposite threshold and invert it so that both carry the same sign.
    if (mode != 1) {
        std::unique_ptr<Kg3Region> against = WindingPass(-t, !hole, l, perPiece);
        if (against != nullptr) {
            against->Invert();
            g->Merge(against.get());
            // Modes above 1 resolve the merged loops once more as one region. Moved has emptied g
            // by then, so s is the only holder of the loops and is put back if the pass gives
            // nothing.
            if (mode > 1) {
                std::unique_ptr<Kg3Region> s = Moved(g.get());
                g = WindingPass(t, hole, *s, perPiece);
                if (g == nullptr)
                    g = std::move(s);
            }
        }
    }
    w->Merge(g.get());
}

// Each loop is first resolved alone into w, outline positive and windows negative; with windows, a
// final pass at threshold 1 then takes them out of the outline. Answers the number of pieces added
// to out.
int KpatSurfaceSplitByWinding(int mode, KObjArray<KgeoFigure>& out, const KpatSurface& surface, int perPiece)
{
    Kg3RegionCurveCounter() = 0;
    const bool windows = surface.WindowCount() > 0;
    // With windows, cutting by pieces has to wait for the final pass, where outline and windows
    // meet. Without them there is no final pass, so the loop's own pass does it.
    const int loopPerPiece = !windows && perPiece != 0 ? 1 : 0;
    Kg3Region w;
    // The loops are oriented on copies: the source stays as it is.
    KpatPolygon outline(static_cast<const KpatPolygon&>(surface));
    if (!outline.IsClockwise())
        outline.Reverse();
    KpatResolveLoopByWinding(false, outline, &w, mode, loopPerPiece);
    for (const KpatWindow* window = surface.FirstWindow(); window != nullptr; window = surface.NextWindow(window)) {
        KpatPolygon hole(static_cast<const KpatPolygon&>(*window));
        if (hole.IsClockwise())
            hole.Reverse();
        KpatResolveLoopByWinding(true, hole, &w, mode, loopPerPiece);
    }
    std::unique_ptr<Kg3Region> r;
    if (windows)
        r = perPiece != 0 ? Kg3RegionByWindingPieces(1, w) : Kg3RegionByWinding(1, Kg3TraceMode::kLeftmost, w,
                                                                                Kg3CoincidentMode::kSkipReverse);
    else
        r = Moved(&w);
    if (r == nullptr)
        return 0;
    // A separate list keeps the attribute changes below away from figures already in out. The
    // pieces are handed on to out, so this list must not delete them.
    KObjArray<KgeoFigure> pieces;
    const int count = KpatAppendRegionSurfaces(pieces, r.get(), 0, false);
    for (int i = 0; i < pieces.Count(); ++i) {
        auto* piece = static_cast<KpatSurface*>(pieces[i]);
        // The pieces are rebuilt from curves, so pen width and paint angle are set again from the
        // source, the pen width on the windows too.
        piece->penWidth = surface.penWidth;
        for (KpatWindow* win = piece->FirstWindow(); win != nullptr; win = piece->NextWindow(win))
            win->penWidth = surface.penWidth;
        piece->SetPaintAngle(surface.PaintAngle());
        out.Add(piece);
    }
    return count;
}

int KpatSurface::SplitSimple(KObjArray<KgeoFigure>& out, int perPiece) const
{
    return KpatSurfaceSplitByWinding(2, out, *this, perPiece);
}

// Answers 1 when the surface was replaced by its largest piece, and 0 when no piece has a positive
// area, in which case the surface stays as it was.
int KpatSurface::KeepLargestPiece(int perPiece)
{
    KObjArray<KgeoFigure> pieces;
    // Mode 1 leaves out the parts that wind against their loop, so a reversed lobe cannot be
    // chosen, however large it is.
    KpatSurfaceSplitByWinding(1, pieces, *this, perPiece);
    const KpatSurface* best = nullptr;
    double bestArea = 0.0;
    for (int i = 0; i < pieces.Count(); ++i) {
        const double area = pieces[i]->Area();
        // The strict comparison lets the first of equally large pieces win.
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<const KpatSurface*>(pieces[i]);
        }
    }
    int replaced = 0;
    if (best != nullptr) {
        const std::int32_t pen = penWidth;
        Assign(*best);
        penWidth = pen;
        replaced = 1;
    }
    // Must come after Assign, since best points into this list.
    pieces.DeleteAll();
    return replaced;
}
