// Offsets of single curves: integer offset vectors, swept borders of segments and arcs (with the caps of a
// thick arc trimmed against each other where its inner side collapses) and parallel offsets.
#include "relations/crossing/kg3_offset_curves.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_circle_equation.h"
#include "relations/crossing/kg3_arc_fit.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Saturating at the 32-bit limits, as all point arithmetic of the geometry.
KgeoPoint plus(const KgeoPoint& a, const KgeoPoint& v) { return a + v; }
KgeoPoint minus(const KgeoPoint& a, const KgeoPoint& v) { return a - v; }

// The radius of an offset arc, r + d. A nearly straight arc can lie on a circle whose radius is close to
// the int limit; the sum then saturates there. The fitters take the radius as a guide only and put the
// end points exactly on the circle they find.
int offsetRadius(int r, std::int64_t d) { return KgeoClamp32(std::int64_t{r} + d); }

bool onCircle(const KgeoPoint& v, int d)
{
    KgeoCircleEquation circle;
    circle.Set(0, 0, d);
    return circle.PointRelation(v, 0) != 0;
}

Kg3Segment* newSegment(const KgeoPoint& a, const KgeoPoint& b) { return new Kg3Segment(a, b); }

Kg3Arc* newArc(const KgeoPoint& a, const KgeoPoint& centre, const KgeoPoint& b, int r, int ccw)
{
    auto* arc = new Kg3Arc;
    arc->Set(a, centre, b, r, ccw);
    return arc;
}

// 1 when the point lies on the curve (its cell test) or is one of its ends.
bool liesOn(const KgeoPoint& p, const Kg3Curve& c)
{
    return p == c.start || p == c.end || c.PointRelation(p, 0);
}

}  // namespace

KgeoPoint Kg3ArcCentre(const Kg3Arc& arc)
{
    return {KgeoTruncate(arc.circle.CentreX()), KgeoTruncate(arc.circle.CentreY())};
}

int Kg3ArcRadius(const Kg3Arc& arc)
{
    return KgeoTruncate(arc.circle.Radius());
}

KgeoPoint Kg3IntegerVector(double dx, double dy, int d)
{
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const double length = std::hypot(dx, dy);
    const double u = length > 0 ? d * std::fabs(dx) / length : d;
    const double w = length > 0 ? d * std::fabs(dy) / length : 0;
    const double U = KgeoRoundReal(u), W = KgeoRoundReal(w);
    const KgeoPoint rounded{sx * static_cast<std::int32_t>(U), sy * static_cast<std::int32_t>(W)};
    if ((std::fabs(u - U) < 0.499 && std::fabs(w - W) < 0.499) || onCircle(rounded, d))
        return rounded;
    KgeoPoint best = rounded;
    double bestMiss = 1e300;
    for (int i = 1; i >= -1; --i) {
        for (int j = 1; j >= -1; --j) {
            const KgeoPoint v{rounded.x + i, rounded.y + j};
            if (onCircle(v, d))
                return v;
            const double miss = std::fabs(std::hypot(double(v.x), double(v.y)) - d);
            if (miss < bestMiss) {
                bestMiss = miss;
                best = v;
            }
        }
    }
    return best;   // none passes the exact test: the nearest to the circle
}

KgeoPoint Kg3SegmentNormal(const Kg3Segment& segment, int d)
{
    return Kg3IntegerVector(static_cast<double>(segment.start.y) - segment.end.y,
                            static_cast<double>(segment.end.x) - segment.start.x, d);
}

KgeoPoint Kg3ArcRadial(const Kg3Arc& arc, int d, bool atStart)
{
    const KgeoPoint c = Kg3ArcCentre(arc);
    const KgeoPoint& p = atStart ? arc.start : arc.end;
    const KgeoPoint v = Kg3IntegerVector(static_cast<double>(p.x) - c.x, static_cast<double>(p.y) - c.y, d);
    return arc.ccw ? KgeoPoint{-v.x, -v.y} : v;
}

Kg3Arc* Kg3CapArc(const KgeoPoint& p, const KgeoPoint& v, int d)
{
    return newArc(plus(p, v), p, minus(p, v), d, 1);
}

void Kg3SetPieceMarks(Kg3CurveList* list, int serial, std::uint32_t flags)
{
    for (Kg3Curve& c : *list) {
        c.tag = serial;
        c.SetEndFlags(0);
    }
    if (list->IsEmpty())
        return;
    Kg3Curve* first = list->Head();
    first->SetEndFlags(first->EndFlags() | (flags & 1));
    Kg3Curve* last = list->Tail();
    last->SetEndFlags(last->EndFlags() | (flags & 2));
}

// ---- swept borders --------------------------------------------------------------------------------

namespace {

Kg3LoopPtr segmentBorder(const Kg3Segment& s, int d)
{
    const KgeoPoint n = Kg3SegmentNormal(s, d);
    auto loop = std::make_unique<Kg3CurveList>();
    Kg3Curve* startCap = Kg3CapArc(s.start, n, d);
    Kg3Curve* right = newSegment(minus(s.start, n), minus(s.end, n));
    Kg3Curve* endCap = Kg3CapArc(s.end, KgeoPoint{-n.x, -n.y}, d);
    Kg3Curve* left = newSegment(plus(s.end, n), plus(s.start, n));
    right->SetEndFlags(s.EndFlags());
    left->SetEndFlags(Kg3SwapEndFlags(s));
    for (Kg3Curve* c : {startCap, right, endCap, left}) {
        c->tag = s.tag;
        loop->Append(c);
    }
    return loop;
}

// The caps of a thick arc whose inner side degenerates (r - d < 6), trimmed against each other; the
// inner arc joins them only when neither cap reaches the other. Both caps end up in the loop unless a
// case drops one.
void trimmedCaps(const Kg3Arc& arc, int d, const KgeoPoint& p, const KgeoPoint& q, Kg3CurveList* loop)
{
    const KgeoPoint sOut = plus(arc.start, p), sIn = minus(arc.start, p);
    const KgeoPoint eIn = minus(arc.end, q), eOut = plus(arc.end, q);
    Kg3Arc* startCap = Kg3CapArc(arc.start, p, d);   // sOut -> sIn
    Kg3Arc* endCap = Kg3CapArc(arc.end, KgeoPoint{-q.x, -q.y}, d);   // eIn -> eOut
    Kg3LoopPtr inner;
    KgeoPoint x1, x2;
    int crossings = 0;
    if (sOut == eOut) {
        delete startCap;
        delete endCap;
        return;
    }
    if (liesOn(sOut, *endCap)) {
        delete startCap;
        startCap = nullptr;
        endCap->start = sOut;
    } else if (liesOn(eOut, *startCap)) {
        startCap->end = eOut;
        delete endCap;
        endCap = nullptr;
    } else if ((crossings = Kg3CrossPoints(*startCap, *endCap, &x1, &x2)) > 0) {
        KgeoPoint cut = x1;
        if (crossings == 2) {
            const double d1 = std::hypot(double(x1.x) - sOut.x, double(x1.y) - sOut.y);
            const double d2 = std::hypot(double(x2.x) - sOut.x, double(x2.y) - sOut.y);
            cut = d2 > d1 ? x2 : x1;
        }
        startCap->end = cut;
        endCap->start = cut;
    } else if (sOut == eIn) {
        delete startCap;
        startCap = nullptr;
    } else if (eIn == eOut) {
        delete endCap;
        endCap = nullptr;
    } else if (liesOn(eIn, *startCap)) {
        startCap->end = eIn;
    } else if (liesOn(sIn, *endCap)) {
        endCap->start = sIn;
    } else if (!(sIn == eIn)) {
        inner = Kg3FitArcList(sIn, Kg3ArcCentre(arc), eIn, offsetRadius(Kg3ArcRadius(arc), -std::int64_t{d}), false);
        Kg3SetPieceMarks(inner.get(), arc.tag, arc.EndFlags());
    }
    if (startCap) {
        startCap->tag = arc.tag;
        loop->Append(startCap);
    }
    if (inner)
        loop->TakeAll(inner.get());
    if (endCap) {
        endCap->tag = arc.tag;
        loop->Append(endCap);
    }
}

Kg3LoopPtr arcBorder(const Kg3Arc& source, int d)
{
    Kg3Arc arc(source);
    if (arc.ccw)
        arc.Reverse();
    const int r = Kg3ArcRadius(arc);
    const KgeoPoint c = Kg3ArcCentre(arc);
    const KgeoPoint p = Kg3ArcRadial(arc, d, true);
    const KgeoPoint q = Kg3ArcRadial(arc, d, false);
    Kg3LoopPtr loop = Kg3FitArcList(plus(arc.end, q), c, plus(arc.start, p), offsetRadius(r, d), true);
    Kg3SetPieceMarks(loop.get(), arc.tag, Kg3SwapEndFlags(arc));
    if (std::int64_t{r} - d >= 6) {
        Kg3Arc* startCap = Kg3CapArc(arc.start, p, d);
        startCap->tag = arc.tag;
        loop->Append(startCap);
        const KgeoPoint sIn = minus(arc.start, p), eIn = minus(arc.end, q);
        if (!(sIn == eIn && arc.SweepAngle() < kPi)) {
            Kg3LoopPtr inner = Kg3FitArcList(sIn, c, eIn, offsetRadius(r, -std::int64_t{d}), false);
            Kg3SetPieceMarks(inner.get(), arc.tag, arc.EndFlags());
            loop->TakeAll(inner.get());
        }
        Kg3Arc* endCap = Kg3CapArc(arc.end, KgeoPoint{-q.x, -q.y}, d);
        endCap->tag = arc.tag;
        loop->Append(endCap);
    } else {
        trimmedCaps(arc, d, p, q, loop.get());
    }
    return loop;
}

}  // namespace

Kg3LoopPtr Kg3BorderOfCurve(const Kg3Curve& curve, int d)
{
    if (curve.IsArc())
        return arcBorder(static_cast<const Kg3Arc&>(curve), d);
    return segmentBorder(static_cast<const Kg3Segment&>(curve), d);
}

Kg3LoopPtr Kg3BorderOfCurveReversed(const Kg3Curve& curve, int d)
{
    Kg3LoopPtr loop = Kg3BorderOfCurve(curve, d);
    loop->Reverse();
    return loop;
}

// ---- parallel offsets -----------------------------------------------------------------------------

namespace {

Kg3LoopPtr single(Kg3Curve* c)
{
    auto list = std::make_unique<Kg3CurveList>();
    list->Append(c);
    return list;
}

// Where the inner offset of a clockwise arc collapses: one segment from the caps of radius d about its
// ends (p, q the outward radial vectors).
Kg3LoopPtr collapsedCorner(const Kg3Arc& arc, int d, const KgeoPoint& p, const KgeoPoint& q)
{
    const KgeoPoint sOut = plus(arc.start, p), sIn = minus(arc.start, p);
    const KgeoPoint eIn = minus(arc.end, q), eOut = plus(arc.end, q);
    if (sOut == eOut)
        return single(newSegment(sOut, sOut));
    const std::unique_ptr<Kg3Arc> startCap(Kg3CapArc(arc.start, p, d));
    const std::unique_ptr<Kg3Arc> endCap(Kg3CapArc(arc.end, KgeoPoint{-q.x, -q.y}, d));
    KgeoPoint x1, x2;
    if (Kg3CrossPoints(*startCap, *endCap, &x1, &x2) > 0)
        return single(newSegment(x1, x1));
    const struct {
        KgeoPoint point;
        const Kg3Arc* other;
    } candidates[] = {{sIn, endCap.get()}, {eIn, startCap.get()}, {sOut, endCap.get()}, {eOut, startCap.get()}};
    for (const auto& c : candidates) {
        if (liesOn(c.point, *c.other))
            return single(newSegment(c.point, c.point));
    }
    if (arc.SweepAngle() <= kPi)
        return single(newSegment(sIn, eIn));
    return single(newSegment(sOut, eOut));
}

// The offset of a clockwise arc towards its centre.
Kg3LoopPtr innerArcOffset(const Kg3Arc& arc, int d)
{
    const int r = Kg3ArcRadius(arc);
    const KgeoPoint c = Kg3ArcCentre(arc);
    const KgeoPoint p = Kg3ArcRadial(arc, d, true), q = Kg3ArcRadial(arc, d, false);
    const double sweep = arc.SweepAngle();
    if (d > r || (d == r && sweep > kPi))
        return collapsedCorner(arc, d, p, q);
    if (d == r)
        return single(newSegment(c, c));
    const KgeoPoint s2 = minus(arc.start, p), e2 = minus(arc.end, q);
    if (s2 == e2 && sweep < kPi)
        return single(newSegment(s2, s2));
    if (!(s2 == c) && !(e2 == c))
        return Kg3FitArcList(s2, c, e2, offsetRadius(r, -std::int64_t{d}), false);
    if (sweep > kPi)
        return collapsedCorner(arc, d, p, q);
    if (std::abs(std::int64_t{s2.x} - e2.x) > 1 || std::abs(std::int64_t{s2.y} - e2.y) > 1)
        return single(newSegment(s2, e2));
    return single(newSegment(c, c));
}

Kg3LoopPtr offsetRight(const Kg3Curve& curve, int d)
{
    if (!curve.IsArc()) {
        const auto& s = static_cast<const Kg3Segment&>(curve);
        const KgeoPoint n = Kg3SegmentNormal(s, d);
        return single(newSegment(minus(s.start, n), minus(s.end, n)));
    }
    const auto& arc = static_cast<const Kg3Arc&>(curve);
    if (arc.ccw) {   // the right side is outside: ArcRadial points inwards for a counter-clockwise arc
        const KgeoPoint p = Kg3ArcRadial(arc, d, true), q = Kg3ArcRadial(arc, d, false);
        return Kg3FitArcList(minus(arc.start, p), Kg3ArcCentre(arc), minus(arc.end, q), offsetRadius(Kg3ArcRadius(arc), d), true);
    }
    return innerArcOffset(arc, d);
}

}  // namespace

Kg3LoopPtr Kg3OffsetCurve(const Kg3Curve& curve, int d, Kg3OffsetSide side)
{
    Kg3LoopPtr result;
    if (side == Kg3OffsetSide::kRight) {
        result = offsetRight(curve, d);
    } else {
        const std::unique_ptr<Kg3Curve> reversed(curve.Clone());
        reversed->Reverse();
        result = offsetRight(*reversed, d);
        result->Reverse();
    }
    Kg3SetPieceMarks(result.get(), curve.tag, curve.EndFlags());
    return result;
}
