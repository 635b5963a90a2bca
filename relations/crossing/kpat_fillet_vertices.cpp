// The outline of a fillet as vertex records (KpatFillet::OutlineVertices), in three end styles, and the
// tests the drawing modes ask first (drawable, stub only, tip gap).
//
// Notation: A the start (centre of the round end), B the direction point, R the tip radius, L the length,
// w the width, E the conductor end at L from A towards B; dE = |AE|, dB = |AB|; h = trunc(w / 2); the
// inner tip circle about A has radius c = R - h: the flanks' centre lines end on it. The outline follows
// a pen of width w along two flanks (straight lines tangent to the inner tip circle from E, or arcs tangent
// to the conductor axis at E and to the inner tip circle), trimmed against each other where they cross:
//   [conductor end] [flank 2's cap at the tip] [the joint between the flanks] [flank 1's cap] [...]
// clockwise with y up, flank 1 on the right looking from E towards A. Records join by straight lines, so
// the flanks' outer edges are the gaps between the end and the caps. Comparisons named "compare" use the
// integer tolerance (KgeoCompare); real-to-int conversions truncate unless said otherwise.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_line_equ.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_vertex.h"

namespace {

// ---- small helpers

KgeoArc ArcOfTriple(const KpatVertex* triple)
{
    KgeoArc arc;
    triple[0].GetArc(arc, KpatVertexSpan(triple, 3));
    return arc;
}

// The arc with new ends, about the same centre and of the same radius and direction.
KgeoArc WithEnds(const KgeoArc& arc, const KgeoPoint& from, const KgeoPoint& to)
{
    return KgeoArc(from, arc.Centre(), to, arc.radius, static_cast<std::uint16_t>(arc.flags & KgeoArc::Clockwise));
}

KgeoArc Reversed(KgeoArc arc)
{
    arc.Reverse();
    return arc;
}

// The first crossing of two arcs within both.
bool CrossArcs(const KgeoArc& a, const KgeoArc& b, KgeoPoint* out)
{
    KgeoPoint points[2];
    if (KgeoCrossPointsArcArc(a, b, points) == 0)
        return false;
    *out = points[0];
    return true;
}

// The crossings of a segment with an arc: their count; `nearest` the one nearer the segment's start.
int CrossLineArc(const KgeoLine& line, const KgeoArc& arc, KgeoPoint* nearest)
{
    KgeoPoint points[2];
    const int n = KgeoCrossPointsArcLine(arc, line, points);
    if (n == 0)
        return 0;
    *nearest = points[0];
    if (n == 2 && line.start.DistanceSqrt(points[1]) < line.start.DistanceSqrt(points[0]))
        *nearest = points[1];
    return n;
}

// Where two lines meet as infinite lines.
bool Meet(const KgeoLine& a, const KgeoLine& b, KgeoPoint* out)
{
    return KgeoLineEqu(a.start, a.end).IntersectionPoint(KgeoLineEqu(b.start, b.end), out) != 0;
}

class Writer {
public:
    explicit Writer(KpatVertex* out) : out_(out) {}
    void Point(const KgeoPoint& p) { out_[n_++].SetPoint(p); }
    void Arc(const KgeoArc& arc)
    {
        out_[n_].SetArc(arc);
        n_ += 3;
    }
    void Records(const KpatVertex* records, int count)
    {
        for (int i = 0; i < count; ++i)
            out_[n_++] = records[i];
    }
    int Count() const { return n_; }

private:
    KpatVertex* out_;
    int n_ = 0;
};

// ---- the working geometry

struct Geometry {
    const KpatFillet& fillet;
    KgeoPoint a, b, e;
    double dE = 0, dB = 0;
    std::int32_t w = 0, h = 0, r = 0, c = 0;
    KpatLine stub;   // from B to A, width w

    explicit Geometry(const KpatFillet& f) : fillet(f) {}

    // 1 for a degenerate fillet (only the conductor stub is drawn).
    int Set()
    {
        a = fillet.start;
        b = fillet.direction;
        fillet.EndPoint(&e);
        dE = std::hypot(static_cast<double>(e.x) - a.x, static_cast<double>(e.y) - a.y);
        dB = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        w = fillet.width;
        h = static_cast<std::int32_t>(std::trunc(w * 0.5));
        r = fillet.tipRadius;
        if (KgeoCompare(fillet.length, 0) <= 0 || KgeoCompare(2 * std::int64_t{r}, w) <= 0)
            return 1;
        stub = KpatLine(b, a, w, 0);
        c = r - h;
        return KgeoCompare(static_cast<std::int64_t>(KgeoRoundReal(dE)), c) <= 0 ? 1 : 0;
    }
    bool BNotBeyondE() const { return KgeoCompareDouble(dB, dE) <= 0; }
    KgeoCircle InnerCircle() const { return KgeoCircle(a, c); }
    // The stub's side lines started h beyond B (or beyond E when B does not stick out past it): first the
    // left one (flank 2's side), then the right one (flank 1's side), looking from B towards A.
    void StubEdges(KgeoLine* first, KgeoLine* second) const
    {
        KpatLine line = stub;
        if (BNotBeyondE())
            line.start = e;
        KgeoPoint from;
        line.PointBeforeStart(&from, h);
        const KpatLine extended(from, line.end, w, 0);
        extended.SideLine1(*first);
        extended.SideLine2(*second);
    }
};

// The stub outline of a line in an end style: 0 round (6 records), 1 square (4), 2 the end cap alone (3).
int StubOutline(int mode, KpatVertex* out, const KpatLine& line)
{
    switch (mode) {
    case 0: line.OutlineVertices(out); return 6;
    case 1: {
        const std::int32_t half = static_cast<std::int32_t>(std::trunc(line.width * 0.5));
        KgeoPoint s;
        KgeoPoint t;
        line.PointBeforeStart(&s, half);
        line.PointAfterEnd(&t, half);
        KpatLine(s, t, line.width, 0).ExtendedOutlineVertices(out);
        return 4;
    }
    case 2: line.RoundCapOutline2(out); return 3;
    default: return 0;
    }
}

// The stub alone: B to A, shortened at E when B does not reach past it; with `tiny` between B and E.
int FallbackOutline(const Geometry& g, KpatVertex* out, int mode, bool tiny)
{
    KpatLine line = g.stub;
    if (!tiny) {
        if (g.BNotBeyondE())
            line.start = g.e;
    } else if (!g.BNotBeyondE()) {
        line = KpatLine(g.b, g.e, g.w, 0);
    } else {
        line = KpatLine(g.e, g.b, g.w, 0);
    }
    return StubOutline(mode, out, line);
}

// ---- what both kinds of flank share

// The geometry, the two caps about the tip (cap 1 at the end of flank 1, cap 2 at the start of flank 2,
// both oriented as the outline runs) and the pieces made from them alone. Flanks (CRTP) adds the flanks
// themselves: FlanksMeetAtTip, whether they meet at the tip inside the inner tip circle, and TipJoin, what
// joins them at the tip when the caps do not cross.
template <class Flanks>
struct FlankCaps {
    Geometry g;
    KgeoArc cap1, cap2;

    explicit FlankCaps(const KpatFillet& f) : g(f) {}

    bool CapsCross(KgeoPoint* x) const { return CrossArcs(cap1, cap2, x); }
    // Neither the caps nor the flanks meet at the tip: a sliver stays between the pad's rim and the tip.
    bool TipGap() const
    {
        KgeoPoint x;
        return !CapsCross(&x) && !static_cast<const Flanks*>(this)->FlanksMeetAtTip(&x);
    }
    // The tip: the two caps cut where they cross, else cap 2, the flanks' joint and cap 1.
    void Tip(Writer& out)
    {
        KgeoPoint x;
        if (CapsCross(&x)) {
            out.Arc(WithEnds(cap2, cap2.start, x));
            out.Arc(WithEnds(cap1, x, cap1.end));
            return;
        }
        out.Arc(cap2);
        static_cast<Flanks*>(this)->TipJoin(out);
        out.Arc(cap1);
    }

    // The stub's round cap at B (its start cap), for a conductor end that sticks out past E.
    KgeoArc StubCap() const
    {
        KpatVertex triple[3];
        g.stub.RoundCapOutline1(triple);
        return ArcOfTriple(triple);
    }
    // E lies within the tip radius of A: the stub's cap may cross the flanks' caps.
    bool ShortEnd() const { return KgeoCompareDouble(g.dE, g.r) < 0; }
    // Where the stub's cap crosses cap 1 (cap 2), each is cut there; false when they do not cross.
    bool CutAtCap1(KgeoArc& cap)
    {
        KgeoPoint x;
        if (!CrossArcs(cap, cap1, &x))
            return false;
        cap1 = WithEnds(cap1, cap1.start, x);
        cap = WithEnds(cap, x, cap.end);
        return true;
    }
    bool CutAtCap2(KgeoArc& cap)
    {
        KgeoPoint x;
        if (!CrossArcs(cap, cap2, &x))
            return false;
        cap2 = WithEnds(cap2, x, cap2.end);
        cap = WithEnds(cap, cap.start, x);
        return true;
    }
};

// ---- straight flanks

struct LineFlanks : FlankCaps<LineFlanks> {
    KpatLine f1, f2;                 // from E to the tangent points T1 (right) and T2 (left)
    KgeoLine outer1, inner1, outer2, inner2;   // cap1 runs from inner1's end to outer1's, cap2 from outer2's end to inner2's

    explicit LineFlanks(const KpatFillet& f) : FlankCaps(f) {}

    // 2 when the inner tip circle is too small (or E lies in it), else 0.
    int Build()
    {
        if (g.c < 10 * KgeoGetTolerance())
            return 2;
        KgeoLine tangents[2];
        if (!KgeoCircleTangentsFromPoint(g.InnerCircle(), g.e, tangents))
            return 2;
        f1 = KpatLine(g.e, tangents[0].end, g.w, 0);
        f2 = KpatLine(g.e, tangents[1].end, g.w, 0);
        f1.SideLine2(outer1);
        f1.SideLine1(inner1);
        f2.SideLine1(outer2);
        f2.SideLine2(inner2);
        KpatVertex triple[3];
        f1.RoundCapOutline2(triple);
        cap1 = ArcOfTriple(triple);
        f2.RoundCapOutline2(triple);
        cap2 = ArcOfTriple(triple);
        return 0;
    }

    // The inner edges meet inside the inner tip circle.
    bool FlanksMeetAtTip(KgeoPoint* p) const { return Meet(inner1, inner2, p) && g.InnerCircle().ContainsPoint(*p); }

    // The stub's round cap at B (its start cap), joined on both sides.
    void ConductorEnd(Writer& out)
    {
        if (g.BNotBeyondE()) {
            out.Arc(KgeoArc(outer1.start, g.e, outer2.start, std::uint16_t{KgeoArc::Clockwise}));
            return;
        }
        KgeoArc cap = StubCap();
        const double s = (g.dE - outer2.RealLength()) * (g.w * 0.5) / g.c;
        KgeoLine first, second;
        g.StubEdges(&first, &second);
        const bool shortEnd = ShortEnd();
        KgeoPoint x;
        bool hasBefore = false, writeCap = true, hasAfter = false;
        KgeoPoint before, after;
        // Flank 1's side.
        if (shortEnd && CutAtCap1(cap)) {
            // the stub's cap and cap 1 end where they cross
        } else if (g.dB < g.dE + s && CrossLineArc(outer1, cap, &x)) {
            cap = WithEnds(cap, x, cap.end);
        } else if (!(g.dE + s > g.dB)) {
            if (CrossLineArc(second, cap1, &x) == 2) {
                cap1 = WithEnds(cap1, cap1.start, x);
            } else {
                hasBefore = true;
                if (!Meet(second, outer1, &before))
                    before = outer1.start;
            }
        }
        // Flank 2's side, mirrored.
        if (shortEnd && CutAtCap2(cap)) {
            // the stub's cap and cap 2 end where they cross
        } else if (g.dB < g.dE + s && CrossLineArc(outer2, cap, &x)) {
            cap = WithEnds(cap, cap.start, x);
        } else if (g.dE + s > g.dB) {
            writeCap = false;
        } else if (CrossLineArc(first, cap2, &x) == 2) {
            cap2 = WithEnds(cap2, x, cap2.end);
        } else {
            hasAfter = true;
            if (!Meet(first, outer2, &after))
                after = outer2.start;
        }
        if (hasBefore)
            out.Point(before);
        if (writeCap)
            out.Arc(cap);
        if (hasAfter)
            out.Point(after);
    }

    // A square (corners) or open end: the stub's side lines cut the flanks.
    void SquareEnd(Writer& out, bool corners)
    {
        KgeoLine first, second;
        g.StubEdges(&first, &second);
        KgeoPoint x;
        if (CrossLineArc(second, cap1, &x) == 2) {
            cap1 = WithEnds(cap1, cap1.start, x);
            outer1.start = x;
        } else if (Meet(outer1, second, &x)) {
            outer1.start = x;
        }
        if (CrossLineArc(first, cap2, &x) == 2) {
            cap2 = WithEnds(cap2, x, cap2.end);
            outer2.start = x;
        } else if (Meet(outer2, first, &x)) {
            outer2.start = x;
        }
        if (corners) {
            out.Point(second.start);
            out.Point(first.start);
        }
        out.Point(outer2.start);
    }

    // The two points where a bridge across the tip meets the inner edges.
    void Bridge(Writer& out) const
    {
        const KgeoCircle tipCircle(g.a, g.r);
        const KgeoPoint q2 = TipCrossing(inner2, tipCircle, inner2.end);
        const KgeoPoint q1 = TipCrossing(inner1, tipCircle, inner1.start);
        KgeoLine side;
        if (q1 != q2) {
            const KpatLine chord(q2, q1, g.w, 0);
            if (KgeoLine(q2, q1).Side(g.a) == 0)
                chord.SideLine2(side);
            else
                chord.SideLine1(side);
        } else {
            KgeoPoint pivot = g.a;
            KgeoLine axis(g.stub.start, g.stub.end);
            axis.PointAfterEnd(&pivot, -static_cast<double>(g.c));
            KgeoLine turned(g.stub.start, g.stub.end);
            turned.Rotate(std::numbers::pi / 2, pivot);
            side = turned;
        }
        KgeoPoint p;
        out.Point(Meet(side, inner2, &p) ? p : inner2.start);
        out.Point(Meet(side, inner1, &p) ? p : inner1.end);
    }

    static KgeoPoint TipCrossing(const KgeoLine& edge, const KgeoCircle& circle, const KgeoPoint& fallback)
    {
        KgeoPoint points[2];
        const int n = KgeoCrossPointsCircleLine(circle, edge, points);
        return n > 0 ? points[0] : fallback;
    }

    // The point where the inner edges meet, else the bridge across the tip.
    void TipJoin(Writer& out) const
    {
        KgeoPoint x;
        if (FlanksMeetAtTip(&x))
            out.Point(x);
        else
            Bridge(out);
    }

    // What follows the tip after a square or open end: the E-side end of flank 1's outer edge.
    void Closing(Writer& out) const { out.Point(outer1.start); }
};

// ---- arc flanks

struct ArcFlanks : FlankCaps<ArcFlanks> {
    KpatArc flank1, flank2;            // centre lines: flank 2 from E to the inner tip circle, flank 1 back to E
    KgeoArc facing1, facing2;          // the arcs facing the other flank, flank 2's from its cap, flank 1's to its cap
    KgeoArc side1, side2;              // the visible flanks: side1 from the tip to E, side2 from E to the tip

    explicit ArcFlanks(const KpatFillet& f) : FlankCaps(f) {}

    bool MakeFlankArcs()
    {
        const double rho = (g.dE * g.dE - static_cast<double>(g.c) * g.c) * 0.5 / g.c;
        if (!std::isfinite(rho) || rho <= 0 || rho > 4e9)
            return false;
        const double ux = (static_cast<double>(g.a.x) - g.e.x) / g.dE;
        const double uy = (static_cast<double>(g.a.y) - g.e.y) / g.dE;
        // Right of E -> A is (uy, -ux)... turned -90 degrees: (uy, -ux); left: (-uy, ux).
        const KgeoRealPoint c1{g.e.x + rho * uy, g.e.y - rho * ux};
        const KgeoRealPoint c2{g.e.x - rho * uy, g.e.y + rho * ux};
        const auto onInner = [&](const KgeoRealPoint& centre) {
            const double d = std::hypot(centre.x - g.a.x, centre.y - g.a.y);
            return KgeoPoint{KgeoRound(g.a.x + g.c * (centre.x - g.a.x) / d), KgeoRound(g.a.y + g.c * (centre.y - g.a.y) / d)};
        };
        const KgeoPoint centre1{KgeoRound(c1.x), KgeoRound(c1.y)};
        const KgeoPoint centre2{KgeoRound(c2.x), KgeoRound(c2.y)};
        const std::int32_t radius = KgeoRound(rho);
        flank2 = KpatArc(KgeoArc(g.e, centre2, onInner(c2), radius, std::uint16_t{0}), g.w, g.w);
        flank1 = KpatArc(KgeoArc(onInner(c1), centre1, g.e, radius, std::uint16_t{0}), g.w, g.w);
        return true;
    }

    // The pieces of a flank's band: the cap about its tip end, and the two arcs about its centre, the
    // larger one facing the other flank and the smaller one the visible flank.
    static void Pieces(const KpatArc& flank, const KgeoPoint& tip, KgeoArc* cap, KgeoArc* facing, KgeoArc* side)
    {
        KpatVertex records[KpatArc::kMaxOutlineRecords];
        const int n = flank.OutlineVertices(records);
        const KgeoPoint centre = flank.Centre();
        const auto near = [](const KgeoPoint& p, const KgeoPoint& q) {
            return std::llabs(std::int64_t{p.x} - q.x) <= 2 && std::llabs(std::int64_t{p.y} - q.y) <= 2;
        };
        int sides = 0;
        for (int i = 0; i + 2 < n; i += 3) {
            const KgeoArc arc = ArcOfTriple(records + i);
            if (near(arc.Centre(), tip))
                *cap = arc;
            else if (near(arc.Centre(), centre))
                *(sides++ == 0 ? facing : side) = arc;
        }
        if (facing->radius < side->radius)
            std::swap(*facing, *side);
    }

    // The arc turned, if need be, so that it starts at its end nearer `from`.
    static KgeoArc From(const KgeoArc& arc, const KgeoPoint& from)
    {
        return arc.start.DistanceSqrt(from) <= arc.end.DistanceSqrt(from) ? arc : Reversed(arc);
    }

    // 2: inner tip circle too small; 1: a flank arc too sharp; 0: built, every piece oriented as the
    // outline runs (see the members).
    int Build()
    {
        if (g.c < 10 * KgeoGetTolerance() || !MakeFlankArcs())
            return 2;
        if (flank1.radius < g.w / 100 || flank2.radius < g.w / 100)
            return 1;
        Pieces(flank1, flank1.start, &cap1, &facing1, &side1);   // flank 1 runs from the tip to E
        Pieces(flank2, flank2.end, &cap2, &facing2, &side2);
        side2 = From(side2, g.e);
        side1 = Reversed(From(side1, g.e));
        facing2 = Reversed(From(facing2, g.e));
        facing1 = From(facing1, g.e);
        cap2 = From(cap2, side2.end);
        cap1 = From(cap1, facing1.end);
        return 0;
    }

    // The facing arcs cross inside the inner tip circle.
    bool FlanksMeetAtTip(KgeoPoint* x) const { return CrossArcs(facing1, facing2, x) && g.InnerCircle().ContainsPoint(*x); }

    void ConductorEnd(Writer& out)
    {
        const bool wide = g.w * 0.5 < flank1.radius;
        if (g.BNotBeyondE()) {
            KgeoArc cap(side1.end, g.e, side2.start, std::uint16_t{KgeoArc::Clockwise});
            if (wide) {
                out.Arc(side1);
                out.Arc(cap);
                out.Arc(side2);
                return;
            }
            KgeoPoint x;
            if (CrossArcs(cap, cap1, &x))
                cap = WithEnds(cap, x, cap.end);
            if (CrossArcs(cap, cap2, &x))
                cap = WithEnds(cap, cap.start, x);
            out.Arc(cap);
            return;
        }
        KgeoArc cap = StubCap();
        KgeoLine first, second;
        g.StubEdges(&first, &second);
        const bool shortEnd = ShortEnd();
        KgeoPoint x;
        bool side1First = false, side2After = false;
        if (shortEnd && CutAtCap1(cap)) {
            // the stub's cap and cap 1 end where they cross
        } else if (wide) {
            side1First = true;
        } else if (CrossLineArc(second, cap1, &x)) {
            cap1 = WithEnds(cap1, cap1.start, x);
        }
        if (shortEnd && CutAtCap2(cap)) {
            // the stub's cap and cap 2 end where they cross
        } else if (wide) {
            side2After = true;
        } else if (CrossLineArc(first, cap2, &x)) {
            cap2 = WithEnds(cap2, x, cap2.end);
        }
        if (side1First)
            out.Arc(side1);
        out.Arc(cap);
        if (side2After)
            out.Arc(side2);
    }

    void SquareEnd(Writer& out, bool corners)
    {
        KgeoLine first, second;
        g.StubEdges(&first, &second);
        KgeoPoint x;
        if (CrossLineArc(second, cap1, &x))
            cap1 = WithEnds(cap1, cap1.start, x);
        if (corners) {
            out.Point(second.start);
            out.Point(first.start);
        }
        if (CrossLineArc(first, cap2, &x))
            cap2 = WithEnds(cap2, x, cap2.end);
        else
            out.Arc(side2);
    }

    // The chord bridge of the straight flanks, cutting each facing arc it meets.
    void Bridge(Writer& out) const
    {
        const KgeoCircle tipCircle(g.a, g.r);
        KgeoPoint points[2];
        const KgeoPoint q2 = KgeoCrossPointsCircleArc(tipCircle, facing2, points) > 0 ? points[0] : facing2.start;
        const KgeoPoint q1 = KgeoCrossPointsCircleArc(tipCircle, facing1, points) > 0 ? points[0] : facing1.end;
        if (q1 == q2)
            return;
        const KpatLine chord(q2, q1, g.w, 0);
        KgeoLine side;
        if (KgeoLine(q2, q1).Side(g.a) == 0)
            chord.SideLine2(side);
        else
            chord.SideLine1(side);
        KgeoPoint x;
        if (CrossLineArc(side, facing2, &x))
            out.Arc(WithEnds(facing2, facing2.start, x));
        if (CrossLineArc(side, facing1, &x))
            out.Arc(WithEnds(facing1, x, facing1.end));
    }

    // The facing arcs cut where they cross, else the bridge across the tip.
    void TipJoin(Writer& out) const
    {
        KgeoPoint x;
        if (FlanksMeetAtTip(&x)) {
            const KgeoArc cut2 = WithEnds(facing2, facing2.start, x);
            const KgeoArc cut1 = WithEnds(facing1, x, facing1.end);
            if (cut2.SweepAngle() <= facing2.SweepAngle() && cut1.SweepAngle() <= facing1.SweepAngle()) {
                out.Arc(cut2);
                out.Arc(cut1);
            }
        } else {
            Bridge(out);
        }
    }

    // What follows the tip after a square or open end: flank 1's visible flank.
    void Closing(Writer& out) const { out.Arc(side1); }
};

// The outline of built flanks: the conductor end (round, or square or open by the end style), the tip,
// and after a square or open end the piece that leads back to the start; the stub alone when the flanks
// cannot be built (with `tiny` for arc flanks too sharp to draw).
template <class Flanks>
int Assemble(Flanks& flanks, KpatVertex* records, int mode)
{
    const int built = flanks.Build();
    if (built != 0)
        return FallbackOutline(flanks.g, records, mode, built == 1);
    Writer out(records);
    const bool axisParallel = KgeoLine(flanks.g.stub.start, flanks.g.stub.end).IsHorizontalOrVertical() != 0;
    const bool square = mode == 2 || (mode == 1 && axisParallel);
    if (square)
        flanks.SquareEnd(out, mode == 1);
    else
        flanks.ConductorEnd(out);
    flanks.Tip(out);
    if (square)
        flanks.Closing(out);
    return out.Count();
}

}  // namespace

int KpatFillet::IsDrawable() const
{
    return tipRadius != -1 && width != -1 && KgeoCompare(width, 0) > 0 && start != direction ? 1 : 0;
}

int KpatFillet::IsStubOnly() const
{
    Geometry g(*this);
    return g.Set();
}

int KpatFillet::HasTipGap() const
{
    if (!IsDrawable())
        return 0;
    if (HasArcFlanks()) {
        ArcFlanks flanks(*this);
        return flanks.g.Set() == 0 && flanks.Build() == 0 && flanks.TipGap() ? 1 : 0;
    }
    LineFlanks flanks(*this);
    return flanks.g.Set() == 0 && flanks.Build() == 0 && flanks.TipGap() ? 1 : 0;
}

int KpatFillet::OutlineVertices(KpatVertex out[kMaxOutlineRecords], int mode) const
{
    if (!IsDrawable())
        return 0;
    if (HasArcFlanks()) {
        ArcFlanks flanks(*this);
        if (flanks.g.Set())
            return StubOutline(mode, out, KpatLine(start, direction, width, 0));
        return Assemble(flanks, out, mode);
    }
    LineFlanks flanks(*this);
    if (flanks.g.Set())
        return StubOutline(mode, out, KpatLine(start, direction, width, 0));
    return Assemble(flanks, out, mode);
}

int KpatFillet::OutlineVerticesRound(KpatVertex out[kMaxOutlineRecords]) const { return OutlineVertices(out, 0); }
