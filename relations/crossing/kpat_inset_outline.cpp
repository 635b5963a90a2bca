// The inset outline of a board polygon for the crossing test: every edge moved inwards by twice the
// integer tolerance (p), corners recomputed, rounded corners and arcs given new radii, and the pen width
// carried into corner roundings (h = half the pen width rounded up), so that figures which only touch the
// polygon within the tolerance are not reported as crossing it. Only the outline is used (not a
// surface's windows). The input is made clockwise first, so the inner side is the right-hand side of
// every edge.
#include "relations/crossing/kpat_inset_outline.h"

#include <vector>

#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_numeric.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kgeo_tangent_helpers.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/kpat_vertex.h"

namespace {

KgeoPoint Rounded(const KgeoRealPoint& p)
{
    return {KgeoRound(p.x), KgeoRound(p.y)};
}

KgeoPoint PointOf(const KpatVertex& r)
{
    return {r.x, r.y};
}

// The writer of one run over a clockwise outline.
class InsetWriter {
public:
    InsetWriter(KpatVertexSpan records, std::int32_t penWidth, std::vector<KpatVertex>& out)
        : r_(records), p_(2 * KgeoGetTolerance()), h_(KgeoClamp32((std::int64_t{penWidth} + 1) >> 1)),
          pen_(penWidth), out_(out)
    {
    }

    void Run(int count);

private:
    // The point of the next vertex after the record at i: a point, or the start of a following arc.
    KgeoPoint NextPoint(int i) const
    {
        const KpatVertex& next = r_[static_cast<std::size_t>(i + 1)];
        if (next.IsPoint() || i + 2 >= static_cast<int>(r_.size()))
            return PointOf(next);
        return PointOf(r_[static_cast<std::size_t>(i + 2)]);
    }

    // The next vertex point after record i that differs from `from`, across the outline's start (a
    // repeated point gives no direction); the start tangent of an arc that begins at `from`.
    KgeoPoint NextDistinctPoint(int i, const KgeoPoint& from) const
    {
        int j = i + 1;
        for (int steps = 0; steps <= count_; ++steps) {
            if (j >= count_)
                j = 0;
            const KpatVertex& r = r_[static_cast<std::size_t>(j)];
            KgeoArc arc;
            if (r.IsArcCentre() && r.GetArc(arc, r_))
                return arc.start != from ? arc.start : arc.StartTangentPoint(100);
            if (r.IsPoint() && PointOf(r) != from)
                return PointOf(r);
            j += r.IsArcCentre() ? 3 : 1;
        }
        return from;
    }

    // The inset corner point of a sharp corner t between g and v (K != 0).
    KgeoPoint InsetCorner(const KgeoPoint& g, const KgeoPoint& t, const KgeoPoint& v) const
    {
        KgeoRealPoint l1, r1, l2, r2;
        const KgeoRealPoint rt(t);
        KgeoRealPerpendicularPoints(rt, KgeoRealPoint(g), &l1, &r1, p_);
        KgeoRealPerpendicularPoints(rt, KgeoRealPoint(v), &l2, &r2, p_);
        KgeoRealPoint x;
        KgeoRealTangentIntersection(&x, rt, l1, r2);
        return Rounded(x);
    }

    void WritePoint(const KgeoPoint& p, bool rounded, std::int32_t radius)
    {
        KpatVertex v;
        if (rounded)
            v.SetPointWidth(p, radius);
        else
            v.SetPoint(p);
        out_.push_back(v);
    }

    void WriteArc(const KgeoArc& arc)
    {
        out_.resize(out_.size() + 3);
        out_[out_.size() - 3].SetArc(arc);
    }

    void WritePatArc(const KpatArc& arc)
    {
        out_.resize(out_.size() + 3);
        out_[out_.size() - 3].SetPatArc(arc);
    }

    void SharpCorner(const KgeoPoint& g, const KgeoPoint& t, const KgeoPoint& v);
    void RoundedCorner(const KpatVertex& record, const KgeoPoint& g, const KgeoPoint& t, const KgeoPoint& v);
    void Arc(int i, const KgeoPoint& g, const KgeoPoint& v);
    void PenlessArc(const KgeoArc& arc, std::int32_t inset, const KgeoPoint& g, const KgeoPoint& v);
    // The joining arc about `about` from a to b: clockwise, radius h then h - p.
    void JoiningArc(const KgeoPoint& a, const KgeoPoint& about, const KgeoPoint& b, std::uint16_t flags, bool shrink)
    {
        KgeoArc join(a, about, b, flags);
        if (shrink)
            join.SetRadius(h_ - p_);
        WriteArc(join);
    }

    KpatVertexSpan r_;
    int count_ = 0;   // records of the outline (r_ holds one more, the closing point)
    std::int32_t p_;
    std::int32_t h_;
    std::int32_t pen_;
    std::vector<KpatVertex>& out_;
};

void InsetWriter::SharpCorner(const KgeoPoint& g, const KgeoPoint& t, const KgeoPoint& v)
{
    const double k = KgeoRealCrossProduct(KgeoRealPoint(g), KgeoRealPoint(t), KgeoRealPoint(v));
    if (k != 0.0) {
        const bool convex = h_ >= p_ && k < 0.0;
        WritePoint(InsetCorner(g, t, v), convex, h_ - p_);
        return;
    }
    // The outline turns back at t: a square cap around the tip.
    KgeoPoint q;
    KgeoLine(t, v).PointBeforeStart(&q, p_);
    KgeoRealPoint left, right;
    KgeoRealPerpendicularPoints(KgeoRealPoint(q), KgeoRealPoint(v), &left, &right, p_);
    WritePoint(Rounded(left), false, 0);
    WritePoint(Rounded(right), false, 0);
}

void InsetWriter::RoundedCorner(const KpatVertex& record, const KgeoPoint& g, const KgeoPoint& t, const KgeoPoint& v)
{
    const KpatTanArc corner(t, record.width, g, v, 0);
    KgeoArc arc;
    if (corner.IsValid() && corner.GetArc(arc)) {
        const __int128 k = static_cast<__int128>(std::int64_t{t.x} - g.x) * (std::int64_t{v.y} - g.y) -
                           static_cast<__int128>(std::int64_t{t.y} - g.y) * (std::int64_t{v.x} - g.x);
        arc.SetRadius(KgeoClamp32(k < 0 ? std::int64_t{record.width} - p_ : std::int64_t{record.width} + p_));
        if (record.Has(KpatVertexOmitted)) {
            WritePoint(arc.start, true, h_ - p_);
            WritePoint(arc.end, true, h_ - p_);
        } else {
            WriteArc(arc);
        }
        return;
    }
    if (h_ < p_) {
        WritePoint(InsetCorner(g, t, v), false, 0);
        return;
    }
    KpatVertex kept = record;
    kept.width = h_ - p_;
    out_.push_back(kept);
}

namespace {

// Where the line through a and b, moved by d to its right, meets the circle about c of radius r: the
// crossing nearer to `near`; false when they do not meet (or the line has no length).
bool InsetLineMeetsCircle(const KgeoPoint& a, const KgeoPoint& b, double d, const KgeoRealPoint& c, double r,
                          const KgeoRealPoint& near, KgeoRealPoint* out)
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return false;
    const double ux = dx / length, uy = dy / length;
    const KgeoRealPoint base(a.x + d * uy, a.y - d * ux);   // the right-hand normal is (uy, -ux)
    // base + t u on the circle: t^2 + 2 t (u . (base - c)) + |base - c|^2 - r^2 = 0.
    const double fx = base.x - c.x, fy = base.y - c.y;
    const double half = ux * fx + uy * fy;
    const double disc = half * half - (fx * fx + fy * fy - r * r);
    if (disc < 0.0)
        return false;
    const double root = std::sqrt(disc);
    const KgeoRealPoint p1(base.x + (-half - root) * ux, base.y + (-half - root) * uy);
    const KgeoRealPoint p2(base.x + (-half + root) * ux, base.y + (-half + root) * uy);
    *out = KgeoRealDistance(p1, near) <= KgeoRealDistance(p2, near) ? p1 : p2;
    return true;
}

}  // namespace

// Without a pen the arc moves inwards by p as it is (radius R - p for a clockwise arc of the clockwise
// outline, R + p for a counter-clockwise one, the centre kept), and its ends move to where it meets the
// neighbouring edges moved inwards by p; where an edge does not reach it, the end moves radially.
void InsetWriter::PenlessArc(const KgeoArc& arc, std::int32_t inset, const KgeoPoint& g, const KgeoPoint& v)
{
    const KgeoRealPoint c = arc.RealCentre();
    const auto radial = [&](const KgeoPoint& q) {
        const double d = c.DistanceToPoint(q);
        return d == 0.0 ? KgeoRealPoint(q) : KgeoRealPoint(c.x + (q.x - c.x) * inset / d, c.y + (q.y - c.y) * inset / d);
    };
    KgeoRealPoint start = radial(arc.start), end = radial(arc.end);
    KgeoRealPoint met;
    if (InsetLineMeetsCircle(g, arc.start, p_, c, inset, start, &met))
        start = met;
    if (InsetLineMeetsCircle(arc.end, v, p_, c, inset, end, &met))
        end = met;
    KgeoEVector toCentre;
    toCentre.SetScaled(c.x - start.x, c.y - start.y, inset);
    const auto flags = static_cast<std::uint16_t>(arc.flags & ~KgeoArc::TangentMark);
    WriteArc(KpatVectorArc(Rounded(start), toCentre, Rounded(end), inset, flags));
}

void InsetWriter::Arc(int i, const KgeoPoint& g, const KgeoPoint& v)
{
    KpatArc a;
    if (!r_[static_cast<std::size_t>(i)].GetPatArc(a, r_))
        return;
    const int direction = r_[static_cast<std::size_t>(i)].ValueHalf() & ~0x0006;
    const std::int32_t radius = a.radius;
    const std::int32_t inset = KgeoClamp32(direction != 0 ? std::int64_t{radius} - p_ : std::int64_t{radius} + p_);
    if (pen_ >= radius) {
        KgeoArc out = a;
        out.SetRadius(inset);
        WriteArc(out);
        return;
    }
    if (pen_ == 0) {
        PenlessArc(a, inset, g, v);
        return;
    }
    // The arc and the straight sides next to it widened by the pen; the inner outline arc O of the widened
    // arc is cut where the inner side lines of the neighbours meet it.
    const std::int32_t w = pen_;
    a.startWidth = a.endWidth = w;
    const auto innerOf = [&](const KpatArc& wide) {
        KgeoArc sides[2];
        const int n = direction != 0 ? wide.InnerSideArcs(sides) : wide.OuterSideArcs(sides);
        return n > 0 ? sides[0] : static_cast<KgeoArc>(wide);
    };
    const auto onCentreCircle = [&](const KgeoPoint& q) {
        const KgeoRealPoint c = a.RealCentre();
        const double d = c.DistanceToPoint(q);
        if (d == 0.0)
            return q;
        return KgeoPoint{KgeoRound(c.x + (q.x - c.x) * a.radius / d), KgeoRound(c.y + (q.y - c.y) * a.radius / d)};
    };
    // Of two crossings the one nearer to ref; a tie goes to the second (the first without a pen).
    const auto nearer = [&](const KgeoPoint* c, const KgeoPoint& ref, bool tieSecond) {
        const double d0 = KgeoSquaredDistance(c[0], ref), d1 = KgeoSquaredDistance(c[1], ref);
        return d0 < d1 || (d0 == d1 && !tieSecond) ? c[0] : c[1];
    };
    KgeoArc o = innerOf(a);
    KgeoLine l1;
    KpatLine incoming(g, a.start, w, 0);
    incoming.SideLine2(l1);
    KgeoPoint x[2];
    const int n1 = o.CrossLine(l1, x);
    if ((n1 == 1 && !a.InSpan(x[0])) || n1 == 2) {
        o.SetStart(n1 == 1 ? x[0] : nearer(x, l1.end, true));
        a.SetStart(onCentreCircle(o.start));
    }
    KgeoLine l2;
    KpatLine outgoing(a.end, v, w, 0);
    outgoing.SideLine2(l2);
    const int n2 = o.CrossLine(l2, x);
    if ((n2 == 1 && !a.InSpan(x[0])) || n2 == 2) {
        o.SetEnd(n2 == 1 ? x[0] : nearer(x, l2.end, true));
        a.SetEnd(onCentreCircle(o.end));
    }
    if (incoming.start != a.start && !KgeoIsSamePoint(incoming.end, a.start))
        JoiningArc(incoming.end, o.start, a.start, KgeoArc::Clockwise, true);
    KgeoArc out = a;
    out.SetRadius(inset);
    WriteArc(out);
    if (n2 == 0) {
        KgeoLine moved(a.end, v);
        if (moved.Offset(p_, 1))
            WritePoint(moved.start, false, 0);
    } else if (!KgeoIsSamePoint(outgoing.start, a.end)) {
        JoiningArc(a.end, o.end, outgoing.start, KgeoArc::Clockwise, true);
    }
}

void InsetWriter::Run(int count)
{
    count_ = count;
    // g: the previous vertex; before: a point behind it that gives the incoming direction when a vertex
    // repeats g (the point before it, or a point on an arc's end tangent).
    KgeoPoint g = PointOf(r_[static_cast<std::size_t>(count - 1)]);
    KgeoPoint before = g;
    for (int i = 0; i < count;) {
        const KpatVertex& r = r_[static_cast<std::size_t>(i)];
        KgeoArc arc;
        if (r.IsArcCentre() && i + 3 < static_cast<int>(r_.size()) && r.GetArc(arc, r_)) {
            const KgeoPoint v = NextDistinctPoint(i + 2, arc.end);
            Arc(i, g != arc.start ? g : before, v);
            before = arc.EndTangentPoint(100);
            g = arc.end;
            i += 3;
            continue;
        }
        const KgeoPoint t = PointOf(r);
        const KgeoPoint v = NextDistinctPoint(i, t);
        const KgeoPoint incoming = g != t ? g : before;
        if (r.IsRoundedCorner())
            RoundedCorner(r, incoming, t, v);
        else if (r.IsPoint())
            SharpCorner(incoming, t, v);
        if (t != g)
            before = g;
        g = t;
        ++i;
    }
}

}  // namespace

void KpatInsetVertexList(const KpatPolygon& clockwise, std::vector<KpatVertex>& out)
{
    const KpatVertexSpan used = clockwise.UsedRecords();
    const int count = static_cast<int>(used.size());
    if (count == 0)
        return;
    // A closing point behind the last record, so that the last vertex has a next point.
    std::vector<KpatVertex> records(used.begin(), used.end());
    KgeoPoint closing = PointOf(used[0]);
    KgeoArc arc;
    if (!used[0].IsPoint() && used[0].GetArc(arc, used)) {
        closing = count == 3 ? KgeoPoint{KgeoClamp32((std::int64_t{arc.start.x} + arc.end.x) >> 1),
                                         KgeoClamp32((std::int64_t{arc.start.y} + arc.end.y) >> 1)}
                             : arc.start;
    }
    KpatVertex close;
    close.SetPoint(closing);
    records.push_back(close);
    InsetWriter(KpatVertexSpan(records), clockwise.penWidth, out).Run(count);
}

int KpatPolygon::InsetOutline(std::vector<KpatVertex>& out) const
{
    if (VertexCount() == 0)
        return 0;
    KpatPolygon copy(Records(), VertexCount());
    copy.penWidth = penWidth;
    const int allRepairs = RepairedDuplicates | RepairedCollinear | OrientationKnown;
    if (TypeCode() == KgeoTypePatSurface && (flags & allRepairs) != allRepairs) {
        copy.Repair(255);
        if (copy.VertexCount() < 3)
            return 0;
    }
    if (!copy.IsClockwise())
        copy.Reverse();
    KpatInsetVertexList(copy, out);
    return 1;
}
