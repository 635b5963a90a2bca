// Ruler geometry: see khbv_ruler_geometry.h.
//
// Every computation is written once for an axis: `u` is the measuring coordinate (x for the horizontal
// family) and `v` the coordinate the measured pair shares (y); the vertical family swaps them.
#include "viewer/core/khbv_ruler_geometry.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex_itr.h"

#include <cstdlib>
#include <functional>

namespace {

// Finds the two points between which the horizontal or vertical distance of two figures is
// measured, and with them the true points on the figures. The exported functions at the end choose
// an Axis and share everything else: PairFor calls Pair, which picks a routine by the type codes
// of the two figures. Dots, lines and arcs are paired directly through LineAt, Extremes and
// ExtremeNear; other combinations go to Generic, which splits both figures into elements and calls
// Pair on each combination. No state outlives a call, and a Found has meaning only when the
// routine filling it returned true.
struct Axis {
    bool vertical;
    std::int32_t U(const KgeoPoint& p) const { return vertical ? p.y : p.x; }
    std::int32_t V(const KgeoPoint& p) const { return vertical ? p.x : p.y; }
    KgeoPoint Make(std::int64_t u, std::int64_t v) const
    {
        // Callers compute in 64 bits, so u and v must fit 32 bits by the time they arrive here;
        // the narrowing does not check.
        const auto cu = static_cast<std::int32_t>(u), cv = static_cast<std::int32_t>(v);
        return vertical ? KgeoPoint{cv, cu} : KgeoPoint{cu, cv};
    }
    // Widened before subtracting, because the difference of two 32-bit coordinates can need 33
    // bits.
    std::int64_t Distance(const KhbvPointPair& pair) const { return std::llabs(std::int64_t{U(pair.Second())} - U(pair.First())); }
    // How far the measured points lie from their true points across the measuring axis.
    std::int64_t Offset(const KhbvPointPair& measured, const KhbvPointPair& truePair) const
    {
        return std::llabs(std::int64_t{V(truePair.Second())} - V(measured.Second())) +
               std::llabs(std::int64_t{V(truePair.First())} - V(measured.First()));
    }
};

KhbvPointPair PairOf(const KgeoPoint& a, const KgeoPoint& b)
{
    return {a.x, a.y, b.x, b.y};
}

KhbvPointPair Swapped(const KhbvPointPair& p)
{
    return {p.x2, p.y2, p.x1, p.y1};
}

// Where the line passes the level of p. With clamp, a level beyond the line gives the nearer end
// unchanged, so q then has the end's v and not that of p. Returns 0 with q untouched when the
// level is missed without clamp.
int LineAt(const Axis& axis, const KgeoLine& line, const KgeoPoint& p, KgeoPoint* q, bool clamp)
{
    const KgeoPoint& a = line.start;
    const KgeoPoint& b = line.end;
    // A line along the measuring axis has no single crossing, and the division below would be by
    // zero; clamp does not help here.
    if (axis.V(a) == axis.V(b))
        return 0;
    const KgeoPoint& lo = axis.V(a) < axis.V(b) ? a : b;
    const KgeoPoint& hi = axis.V(a) < axis.V(b) ? b : a;
    if (axis.V(p) < axis.V(lo) || axis.V(p) > axis.V(hi)) {
        if (!clamp)
            return 0;
        *q = axis.V(p) < axis.V(lo) ? lo : hi;
        return 1;
    }
    // The product of two such differences can exceed 64 bits, hence floating point. The later cast
    // cuts towards zero: on the line (0,0)-(10,4) at y = 1, u is 10 * 1 / 4 = 2.5 and becomes 2.
    const long double u = axis.U(a) + static_cast<long double>(std::int64_t{axis.U(b)} - axis.U(a)) *
                                          static_cast<long double>(std::int64_t{axis.V(p)} - axis.V(a)) /
                                          static_cast<long double>(std::int64_t{axis.V(b)} - axis.V(a));
    *q = axis.Make(static_cast<std::int64_t>(u), axis.V(p));
    return 1;
}

// The lowest and highest u of the arc. An extreme of the full circle counts as true only if it
// lies in the arc's span; otherwise an arc end stands in for it. For centre (0,0), radius 10,
// running from (6,8) through (10,0) to (8,-6), high is the true (10,0) and low falls back to
// (6,8). The return value speaks for high only.
int Extremes(const Axis& axis, const KgeoArc& arc, KgeoPoint* low, KgeoPoint* high, int* lowTrue, int* highTrue)
{
    const KgeoPoint c = arc.Centre();
    // The absolute value keeps low below high when the radius is negative.
    const std::int64_t r = std::llabs(arc.radius);
    *low = axis.Make(axis.U(c) - r, axis.V(c));
    *high = axis.Make(axis.U(c) + r, axis.V(c));
    const bool startLower = axis.U(arc.start) < axis.U(arc.end);
    *lowTrue = arc.InSpan(*low) ? 1 : 0;
    if (!*lowTrue)
        *low = startLower ? arc.start : arc.end;
    *highTrue = arc.InSpan(*high) ? 1 : 0;
    if (!*highTrue)
        *high = !startLower ? arc.start : arc.end;
    return *highTrue;
}

// A single true extreme wins even if the other point is nearer to p. With two true ones the nearer
// in u is taken. With none the call fails, leaving extreme untouched, unless anyway allows the arc
// ends to compete.
int ExtremeNear(const Axis& axis, const KgeoArc& arc, const KgeoPoint& p, KgeoPoint* extreme, int anyway)
{
    KgeoPoint low, high;
    int lowTrue = 0, highTrue = 0;
    Extremes(axis, arc, &low, &high, &lowTrue, &highTrue);
    if (lowTrue && !highTrue) {
        *extreme = low;
        return 1;
    }
    if (highTrue && !lowTrue) {
        *extreme = high;
        return 1;
    }
    // Both flags are equal from here on, so testing one covers both.
    if (!lowTrue && !anyway)
        return 0;
    const std::int64_t toLow = std::llabs(std::int64_t{axis.U(low)} - axis.U(p));
    // Equal distances go to high: with low at 0, high at 20 and p at 10, the result is high.
    const std::int64_t toHigh = std::llabs(std::int64_t{axis.U(high)} - axis.U(p));
    *extreme = toLow >= toHigh ? high : low;
    return 1;
}

// A found pair and the measured pair's true points.
struct Found {
    KhbvPointPair measured;
    KhbvPointPair truePair;
};

// The pair is measured at the level of p; q is only projected onto it, and truePair keeps where q
// really lies.
bool DotDot(const Axis& axis, const KgeoPoint& p, const KgeoPoint& q, Found* found)
{
    found->measured = PairOf(p, axis.Make(axis.U(q), axis.V(p)));
    found->truePair = PairOf(p, q);
    return true;
}

// The level of the dot must meet the line, otherwise there is no pair; LineDot is more lenient for
// the same two shapes.
bool DotLine(const Axis& axis, const KgeoPoint& p, const KgeoLine& line, Found* found)
{
    KgeoPoint crossing;
    if (!LineAt(axis, line, p, &crossing, false))
        return false;
    found->measured = found->truePair = PairOf(p, crossing);
    return true;
}

// Measures at the level of the line's point, clamped to an end if need be. The line (0,0)-(0,10)
// and the dot (5,14) give the measured pair (0,10)-(5,10) and the true pair (0,10)-(5,14), an
// offset of 4.
bool LineDot(const Axis& axis, const KgeoLine& line, const KgeoPoint& p, Found* found)
{
    KgeoPoint crossing;
    if (!LineAt(axis, line, p, &crossing, true))
        return false;
    found->measured = PairOf(crossing, axis.Make(axis.U(p), axis.V(crossing)));
    found->truePair = PairOf(crossing, p);
    return true;
}

// Fails when neither extreme of the arc lies in its span, whereas ArcDot then accepts an arc end.
bool DotArc(const Axis& axis, const KgeoPoint& p, const KgeoArc& arc, Found* found)
{
    KgeoPoint extreme;
    if (!ExtremeNear(axis, arc, p, &extreme, 0))
        return false;
    found->measured = PairOf(p, axis.Make(axis.U(extreme), axis.V(p)));
    found->truePair = PairOf(p, extreme);
    return true;
}

bool ArcDot(const Axis& axis, const KgeoArc& arc, const KgeoPoint& p, Found* found)
{
    KgeoPoint extreme;
    // With anyway set this cannot fail, so the result needs no test.
    ExtremeNear(axis, arc, p, &extreme, 1);
    found->measured = PairOf(extreme, axis.Make(axis.U(p), axis.V(extreme)));
    found->truePair = PairOf(extreme, p);
    return true;
}

// Tries each end of either line against the other line and keeps the smallest gap, the first one
// on a tie. For (0,0)-(0,10) and (5,4)-(9,20), the end (0,10) meets the second line at 6, but the
// start (5,4) meets the first at distance 5 and wins, giving (0,4)-(5,4). Fails when no end's
// level meets the other line.
bool LineLine(const Axis& axis, const KgeoLine& a, const KgeoLine& b, Found* found)
{
    std::int64_t best = KhbvNoDistance;
    bool any = false;
    auto consider = [&](const KgeoPoint& end, const KgeoLine& other, bool endFirst) {
        KgeoPoint crossing;
        if (!LineAt(axis, other, end, &crossing, false))
            return;
        const std::int64_t d = std::llabs(std::int64_t{axis.U(crossing)} - axis.U(end));
        if (d < best || !any) {
            best = d;
            any = true;
            // Whichever line supplied the end, the point on a stays first.
            found->measured = endFirst ? PairOf(end, crossing) : PairOf(crossing, end);
        }
    };
    consider(a.start, b, true);
    consider(a.end, b, true);
    consider(b.start, a, false);
    consider(b.end, a, false);
    found->truePair = found->measured;
    return any;
}

// Measures at the level of an arc extreme, so the line must cross that level and both points are
// true ones.
bool LineArc(const Axis& axis, const KgeoLine& line, const KgeoArc& arc, Found* found)
{
    KgeoPoint low, high, atLow, atHigh;
    int lowTrue = 0, highTrue = 0;
    Extremes(axis, arc, &low, &high, &lowTrue, &highTrue);
    const bool crossesLow = LineAt(axis, line, low, &atLow, false) != 0;
    const bool crossesHigh = LineAt(axis, line, high, &atHigh, false) != 0;
    bool takeLow;
    if (lowTrue != highTrue) {
        takeLow = lowTrue != 0;
        if (takeLow ? !crossesLow : !crossesHigh)
            return false;
    } else if (crossesLow) {
        // Both extremes are of equal standing here, so the nearer crossing decides; low keeps a
        // tie.
        takeLow = !(crossesHigh && std::llabs(std::int64_t{axis.U(high)} - axis.U(atHigh)) <
                                       std::llabs(std::int64_t{axis.U(low)} - axis.U(atLow)));
    } else if (crossesHigh) {
        takeLow = false;
    } else {
        return false;
    }
    found->measured = found->truePair = takeLow ? PairOf(atLow, low) : PairOf(atHigh, high);
    return true;
}

bool ArcArc(const Axis& axis, const KgeoArc& a, const KgeoArc& b, Found* found)
{
    KgeoPoint ends[2][2];
    int trueEnds[2][2];
    Extremes(axis, a, &ends[0][0], &ends[0][1], &trueEnds[0][0], &trueEnds[0][1]);
    Extremes(axis, b, &ends[1][0], &ends[1][1], &trueEnds[1][0], &trueEnds[1][1]);
    int takenA = 0, takenB = 0, takenRank = -1;
    std::int64_t takenDistance = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // The number of true extremes outranks distance: a pair of two true ones beats a
            // nearer pair holding an arc end. Distance only decides within a rank, and the first
            // pair found keeps a tie.
            const int rank = trueEnds[0][i] + trueEnds[1][j];
            const std::int64_t d = std::llabs(std::int64_t{axis.U(ends[1][j])} - axis.U(ends[0][i]));
            if (takenRank < 0 || rank > takenRank || (rank == takenRank && d < takenDistance)) {
                takenA = i;
                takenB = j;
                takenRank = rank;
                takenDistance = d;
            }
        }
    }
    const KgeoPoint& ea = ends[0][takenA];
    const KgeoPoint& eb = ends[1][takenB];
    // The point of b moves to the level of a if it is a true extreme, otherwise the point of a
    // moves to the level of b if that one is true. True extremes (10,0) and (20,6) measure as
    // (10,0)-(20,0). If neither is true, no combination had a true extreme and there is no pair.
    std::int32_t shared = 0;
    if (trueEnds[1][takenB])
        shared = axis.V(ea);
    else if (trueEnds[0][takenA])
        shared = axis.V(eb);
    else
        return false;
    found->measured = PairOf(axis.Make(axis.U(ea), shared), axis.Make(axis.U(eb), shared));
    found->truePair = PairOf(ea, eb);
    return true;
}

// The elements of a figure as the ruler measures it (see the header); nothing for other figures.
void ForEachElement(const KgeoFigure& figure, const std::function<void(const KgeoFigure&)>& use)
{
    auto walk = [&use](KpatVertexItr& it) {
        for (; it.IsValid(); it.Next()) {
            if (it.Current() != nullptr)
                use(*it.Current());
        }
    };
    switch (figure.TypeCode()) {
    case KgeoTypeArc:
    case KgeoTypeDot:
    case KgeoTypeLine:
        use(figure);
        break;
    case KgeoTypePatPolyline: {
        KpatVertexItr it(figure);
        walk(it);
        break;
    }
    case KgeoTypePatPolygon: {
        KpatVertexItr it(static_cast<const KpatPolygon&>(figure));
        walk(it);
        break;
    }
    case KgeoTypePatSurface: {
        const auto& surface = static_cast<const KpatSurface&>(figure);
        KpatVertexItr outline(static_cast<const KpatPolygon&>(surface));
        walk(outline);
        // The outlines of the windows are measurable edges too, not just the outer one.
        for (const KpatWindow* w = surface.FirstWindow(); w != nullptr; w = surface.NextWindow(w)) {
            KpatVertexItr window(static_cast<const KpatPolygon&>(*w));
            walk(window);
        }
        break;
    }
    default:
        break;
    }
}

// Declared ahead because Generic and Pair call each other. The recursion ends at dots, lines and
// arcs, which Pair handles directly when both sides are such.
bool Pair(const Axis& axis, const KgeoFigure& f, const KgeoFigure& g, Found* found);

// Every element of the first figure against every element of the second; the best pair.
bool Generic(const Axis& axis, const KgeoFigure& f, const KgeoFigure& g, Found* best)
{
    bool any = false;
    std::int64_t bestDistance = KhbvNoDistance;
    ForEachElement(f, [&](const KgeoFigure& e) {
        ForEachElement(g, [&](const KgeoFigure& h) {
            // A simple figure is its own single element, so a dot against a polygon is that dot
            // against each edge. A figure without elements leaves any false.
            Found candidate;
            if (!Pair(axis, e, h, &candidate))
                return;
            const std::int64_t d = axis.Distance(candidate.measured);
            if (any && bestDistance < d)
                return;
            // At equal distance the smaller offset wins, and a full tie goes to the later pair.
            // For edges (0,0)-(0,10) and (0,10)-(0,20) against the dot (5,14) both distances are
            // 5, but the first is clamped with offset 4 and the second crosses at (0,14) with
            // offset 0, so the second is kept.
            if (any && bestDistance == d &&
                axis.Offset(best->measured, best->truePair) < axis.Offset(candidate.measured, candidate.truePair))
                return;
            *best = candidate;
            bestDistance = d;
            any = true;
        });
    });
    return any && bestDistance < KhbvNoDistance;
}

bool Pair(const Axis& axis, const KgeoFigure& f, const KgeoFigure& g, Found* found)
{
    // Each figure is cast only once its type code says what it is.
    const auto arc = [](const KgeoFigure& figure) -> const KgeoArc& { return static_cast<const KgeoArc&>(figure); };
    const auto line = [](const KgeoFigure& figure) -> const KgeoLine& { return static_cast<const KgeoLine&>(figure); };
    const auto dot = [](const KgeoFigure& figure) -> const KgeoPoint& { return static_cast<const KgeoDot&>(figure).position; };
    const int a = f.TypeCode();
    const int b = g.TypeCode();
    if (a == KgeoTypeArc && b == KgeoTypeArc)
        return ArcArc(axis, arc(f), arc(g), found);
    if (a == KgeoTypeArc && b == KgeoTypeDot)
        return ArcDot(axis, arc(f), dot(g), found);
    if (a == KgeoTypeArc && b == KgeoTypeLine) {
        if (!LineArc(axis, line(g), arc(f), found))
            return false;
        // LineArc puts the line first; swapping restores the caller's order, in which the arc is
        // the first figure.
        found->measured = Swapped(found->measured);
        found->truePair = Swapped(found->truePair);
        return true;
    }
    if (a == KgeoTypeDot && b == KgeoTypeArc)
        return DotArc(axis, dot(f), arc(g), found);
    if (a == KgeoTypeDot && b == KgeoTypeDot)
        return DotDot(axis, dot(f), dot(g), found);
    if (a == KgeoTypeDot && b == KgeoTypeLine)
        return DotLine(axis, dot(f), line(g), found);
    if (a == KgeoTypeLine && b == KgeoTypeArc)
        return LineArc(axis, line(f), arc(g), found);
    if (a == KgeoTypeLine && b == KgeoTypeDot)
        return LineDot(axis, line(f), dot(g), found);
    if (a == KgeoTypeLine && b == KgeoTypeLine)
        return LineLine(axis, line(f), line(g), found);
    return Generic(axis, f, g, found);
}

// Either output may be null if the caller does not want it; on failure both stay as they were.
int PairFor(bool vertical, const KgeoFigure& f, const KgeoFigure& g, KhbvPointPair* measured, KhbvPointPair* truePair)
{
    Found found;
    if (!Pair(Axis{vertical}, f, g, &found))
        return 0;
    if (measured != nullptr)
        *measured = found.measured;
    if (truePair != nullptr)
        *truePair = found.truePair;
    return 1;
}

}  // namespace

// The order of the figures matters beyond the order of the points: a line followed by a dot is
// clamped to the line's end, a dot followed by a line fails when the levels miss.
int KhbvRulerPairX(const KgeoFigure& first, const KgeoFigure& second, KhbvPointPair* measured, KhbvPointPair* truePair)
{
    return PairFor(false, first, second, measured, truePair);
}

int KhbvRulerPairY(const KgeoFigure& first, const KgeoFigure& second, KhbvPointPair* measured, KhbvPointPair* truePair)
{
    return PairFor(true, first, second, measured, truePair);
}

// Reads the x coordinates only, so a true pair gives the same kind of distance whatever its
// points' difference in y.
std::int64_t KhbvRulerPairDx(const KhbvPointPair& pair)
{
    return Axis{false}.Distance(pair);
}

std::int64_t KhbvRulerPairDy(const KhbvPointPair& pair)
{
    return Axis{true}.Distance(pair);
}

// The crossing is sought at the height p.y and its x is computed; p.x plays no part.
int KhbvLineAtY(const KgeoLine& line, const KgeoPoint& p, KgeoPoint* crossing, bool clamp)
{
    return LineAt(Axis{false}, line, p, crossing, clamp);
}

// The counterpart at the column p.x, with y computed.
int KhbvLineAtX(const KgeoLine& line, const KgeoPoint& p, KgeoPoint* crossing, bool clamp)
{
    return LineAt(Axis{true}, line, p, crossing, clamp);
}

// All four outputs are written unconditionally and must not be null. The return value equals
// highTrue; whether low is true has to be read from lowTrue.
int KhbvArcExtremesX(const KgeoArc& arc, KgeoPoint* low, KgeoPoint* high, int* lowTrue, int* highTrue)
{
    return Extremes(Axis{false}, arc, low, high, lowTrue, highTrue);
}

int KhbvArcExtremesY(const KgeoArc& arc, KgeoPoint* low, KgeoPoint* high, int* lowTrue, int* highTrue)
{
    return Extremes(Axis{true}, arc, low, high, lowTrue, highTrue);
}

// Nearness is judged by x alone. A caller passing 0 for anyway must check the result before using
// extreme.
int KhbvArcExtremeNearX(const KgeoArc& arc, const KgeoPoint& p, KgeoPoint* extreme, int anyway)
{
    return ExtremeNear(Axis{false}, arc, p, extreme, anyway);
}

int KhbvArcExtremeNearY(const KgeoArc& arc, const KgeoPoint& p, KgeoPoint* extreme, int anyway)
{
    return ExtremeNear(Axis{true}, arc, p, extreme, anyway);
}
