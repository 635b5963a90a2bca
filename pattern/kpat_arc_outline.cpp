// Outlines of the band that a wide arc's pen sweeps: the uniform outline (cap, side, cap, side), the
// tapered outline built from two end circles joined by tangent arcs, the side arcs and the caps.
//
// Tapered arcs: the pen's end circles (radius trunc(w / 2 + 0.5)) about the wide and the narrow end are
// joined on the inside by the arc of radius trunc(R - w_min / 2 + 0.5) touching both from outside, and on
// the outside by an arc enclosing both. An arc longer than a quarter turn (by more than a degree) tapers
// only over the quarter next to its wide end: its narrow circle sits on the wide end turned a quarter turn
// towards the narrow end, and from there a uniform band of the narrow width runs to the narrow end.
// The outline always runs with its outer side clockwise (direction 1).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_cross_point.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kgeo_tangent_helpers.h"

namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr double kOneDegree = 0.017453292519943295;

std::uint16_t DirectionOf(const KgeoArc& arc)
{
    return static_cast<std::uint16_t>(arc.flags & ~(KgeoArc::WholeCircle | KgeoArc::TangentMark));
}

// trunc(v + 0.5) on every radius of the outline, the possibly negative inner ones included (see the list
// in foundation/kgeo_round.h).
std::int32_t RoundedUp(double v)
{
    return KgeoTruncate(v + 0.5);
}

KgeoPoint Rounded(double x, double y)
{
    return {KgeoRound(x), KgeoRound(y)};
}

// The opposite vector; a component of -2^31 (a vector read from damaged records) saturates.
KgeoEVector Negated(const KgeoEVector& v)
{
    return KgeoEVector::FromComponents(KgeoClamp32(-std::int64_t{v.x}), KgeoClamp32(-std::int64_t{v.y}));
}

KgeoArc Reversed(KgeoArc arc)
{
    arc.Reverse();
    return arc;
}

// The corners of the band of half width x about the centre arc, and its two unit vectors.
struct BandCorners {
    KgeoPoint innerStart, outerStart, innerEnd, outerEnd;
    KgeoEVector startToCentre, centreToEnd;

    BandCorners(const KgeoArc& arc, double x)
        : innerStart(arc.start), outerStart(arc.start), innerEnd(arc.end), outerEnd(arc.end),
          startToCentre(arc.toCentre)
    {
        const KgeoRealPoint c = arc.RealCentre();
        if (arc.radius > 0)
            centreToEnd = KgeoEVector(arc.end.x - c.x, arc.end.y - c.y);
        if (arc.radius <= 0)
            return;
        const double r = arc.radius;
        auto along = [&c](const KgeoPoint& p, double k) { return Rounded(c.x + k * (p.x - c.x), c.y + k * (p.y - c.y)); };
        innerStart = along(arc.start, (r - x) / r);
        outerStart = along(arc.start, (r + x) / r);
        innerEnd = along(arc.end, (r - x) / r);
        outerEnd = along(arc.end, (r + x) / r);
    }
};

// The band corners of a uniform arc, kept for the last arc asked about on this thread: a wide arc of a
// track asks for them four times (its two caps and its two sides), each time for the same arc and width.
// Corners whose end vector could not be formed (the error path of KgeoEVector) are never kept, so that the
// error is reported on every call as before.
const BandCorners& UniformCorners(const KgeoArc& arc, double x)
{
    struct Kept {
        KgeoPoint start{0, 0}, end{0, 0};
        KgeoEVector toCentre;
        std::int32_t radius = 0;
        double x = 0;
        bool valid = false;
        BandCorners corners{KgeoArc(), 0.0};
    };
    thread_local Kept kept;
    if (kept.valid && kept.start == arc.start && kept.end == arc.end && kept.toCentre == arc.toCentre &&
        kept.radius == arc.radius && kept.x == x)
        return kept.corners;
    kept.corners = BandCorners(arc, x);
    kept.valid = arc.radius <= 0 || kept.corners.centreToEnd.IsNull() == 0;
    kept.start = arc.start;
    kept.end = arc.end;
    kept.toCentre = arc.toCentre;
    kept.radius = arc.radius;
    kept.x = x;
    return kept.corners;
}

// The four pieces of a uniform outline; the inner side is reversed for direction 1, the outer otherwise,
// so that the pieces chain in outline order.
struct UniformPieces {
    KgeoArc startCap, outer, endCap, inner;
};

// A cap of a uniform outline, at the arc's start or at its end, of radius m, clockwise.
KgeoArc UniformCap(const BandCorners& b, std::uint16_t dir, std::int32_t m, bool atStart)
{
    if (dir != 0) {
        if (atStart)
            return KpatVectorArc(b.innerStart, Negated(b.startToCentre), b.outerStart, m, KgeoArc::Clockwise);
        return KpatVectorArc(b.outerEnd, Negated(b.centreToEnd), b.innerEnd, m, KgeoArc::Clockwise);
    }
    if (atStart)
        return KpatVectorArc(b.outerStart, b.startToCentre, b.innerStart, m, KgeoArc::Clockwise);
    return KpatVectorArc(b.innerEnd, b.centreToEnd, b.outerEnd, m, KgeoArc::Clockwise);
}

UniformPieces UniformOf(const KgeoArc& arc, double x, std::int32_t m)
{
    const BandCorners& b = UniformCorners(arc, x);
    const std::uint16_t dir = DirectionOf(arc);
    const std::int64_t innerRadius = std::int64_t{arc.radius} - m;
    UniformPieces u;
    if (innerRadius > 0)
        u.inner = KpatVectorArc(b.innerStart, b.startToCentre, b.innerEnd, KgeoClamp32(innerRadius), dir);
    else
        u.inner = KpatVectorArc(b.innerStart, Negated(b.startToCentre), b.innerEnd, KgeoClamp32(-innerRadius), dir);
    u.outer = KpatVectorArc(b.outerStart, b.startToCentre, b.outerEnd, KgeoClamp32(std::int64_t{arc.radius} + m), dir);
    if (dir == KgeoArc::Clockwise)
        u.inner.Reverse();
    else
        u.outer.Reverse();
    u.startCap = UniformCap(b, dir, m, true);
    u.endCap = UniformCap(b, dir, m, false);
    return u;
}

int WriteArcs(std::initializer_list<const KgeoArc*> arcs, KpatVertex* out)
{
    int n = 0;
    for (const KgeoArc* a : arcs) {
        out[n].SetArc(*a);
        n += 3;
    }
    return n;
}

int WriteUniform(const UniformPieces& u, std::uint16_t dir, KpatVertex* out)
{
    if (dir != 0)
        return WriteArcs({&u.startCap, &u.outer, &u.endCap, &u.inner}, out);
    return WriteArcs({&u.endCap, &u.outer, &u.startCap, &u.inner}, out);
}

// The cap of a tapered assembly: about `centre` from a to b, clockwise.
KgeoArc CapAbout(const KgeoPoint& centre, const KgeoPoint& a, const KgeoPoint& b)
{
    return KgeoArc(a, centre, b, KgeoArc::Clockwise);
}

// The pieces of a tapered outline. f is the inner tangent arc and g the outer one, both oriented as the
// outline runs; a long taper adds the narrow band, already cut where it meets f and g.
struct TaperPlan {
    bool built = false;
    bool longArc = false;
    bool narrowLeads = false;   // the outline starts with the narrow cap (direction 1 and the start narrow,
                                // or direction 0 and the end narrow)
    std::uint16_t dir = 0;
    KgeoPoint wideEnd{0, 0};
    KgeoArc f, g;
    UniformPieces band;
};

// The outer side's radius rho of the tapered outline.
double OuterRadius(double r, double wMin, double wMax, double theta)
{
    double m, l;
    if (theta >= kQuarterTurn) {
        m = wMin + 2 * r - wMax;
        l = r * r + (r + wMin / 2) * (r + wMin / 2) - (wMax / 2) * (wMax / 2);
    } else {
        const double phi = kQuarterTurn - theta;
        const double s = std::sin(phi), c = std::cos(phi);
        m = 2 * r + wMin - 2 * r * s - wMax;
        l = (r * c) * (r * c) + (wMin / 2 + r - r * s) * (wMin / 2 + r - r * s) - (wMax / 2) * (wMax / 2);
    }
    const double fallback = r + wMax / 2;
    if (m == 0.0 || !std::isfinite(l / m) || r >= l / m)
        return fallback;
    return l / m > 0.0 ? l / m : fallback;
}

// Cuts the narrow band where the tangent arcs meet it: the outer band arc at g's end, f and the inner band
// arc at their first crossing.
void CutBand(TaperPlan* p)
{
    if (p->narrowLeads)
        p->band.outer.SetEnd(p->g.start);
    else
        p->band.outer.SetStart(p->g.end);
    KgeoPoint crossing[2];
    if (KgeoCrossPointsArcArc(p->f, p->band.inner, crossing) <= 0)
        return;
    if (p->narrowLeads) {
        p->f.SetEnd(crossing[0]);
        p->band.inner.SetStart(crossing[0]);
    } else {
        p->band.inner.SetEnd(crossing[0]);
        p->f.SetStart(crossing[0]);
    }
}

TaperPlan PlanTaper(const KpatArc& arc)
{
    TaperPlan p;
    const double wMin = std::min(arc.startWidth, arc.endWidth);
    const double wMax = std::max(arc.startWidth, arc.endWidth);
    const double r = arc.radius;
    const double theta = arc.SweepAngle();
    const bool startNarrow = arc.startWidth < arc.endWidth;
    p.dir = DirectionOf(arc);
    p.narrowLeads = (p.dir == KgeoArc::Clockwise) == startNarrow;
    p.wideEnd = startNarrow ? arc.end : arc.start;
    KgeoPoint narrowCentre = startNarrow ? arc.start : arc.end;
    const std::int32_t narrowHalf = RoundedUp(wMin / 2);
    KgeoArc bandArc;
    if (theta > kQuarterTurn + kOneDegree) {
        const KgeoPoint c = arc.Centre();
        KgeoPoint turned = p.wideEnd;
        turned.RotateAbout(p.narrowLeads ? kQuarterTurn : -kQuarterTurn, c);
        bandArc = startNarrow ? KgeoArc(arc.start, c, turned, arc.radius, p.dir)
                              : KgeoArc(turned, c, arc.end, arc.radius, p.dir);
        const BandCorners corners(bandArc, wMin / 2);
        p.longArc = corners.innerStart != corners.innerEnd;
        if (p.longArc)
            narrowCentre = turned;
    }
    const double innerRadius = r - wMin / 2;
    if (innerRadius <= 0.0)
        return p;
    const KgeoCircle wide(p.wideEnd, RoundedUp(wMax / 2));
    const KgeoCircle narrow(narrowCentre, narrowHalf);
    KgeoArc inner[2], outer[2];
    if (!KgeoCircleTangentsToCircle(wide, narrow, RoundedUp(innerRadius), inner, 0) ||
        !KgeoCircleTangentsToCircle(wide, narrow, RoundedUp(OuterRadius(r, wMin, wMax, theta)), outer, 1))
        return p;
    if (p.narrowLeads) {
        p.f = inner[1];
        p.g = Reversed(outer[0]);
    } else {
        p.f = Reversed(inner[0]);
        p.g = outer[1];
    }
    if (p.longArc) {
        p.band = UniformOf(bandArc, wMin / 2, narrowHalf);
        CutBand(&p);
    }
    p.built = true;
    return p;
}

// The cap about the wide end of a long taper, between the ends of g and f.
KgeoArc WideCap(const TaperPlan& p)
{
    return p.narrowLeads ? CapAbout(p.wideEnd, p.g.end, p.f.start) : CapAbout(p.wideEnd, p.f.end, p.g.start);
}

int WriteTaper(const KpatArc& arc, const TaperPlan& p, KpatVertex* out)
{
    if (!p.longArc) {
        const KgeoPoint& firstEnd = p.dir == KgeoArc::Clockwise ? arc.start : arc.end;
        const KgeoPoint& secondEnd = p.dir == KgeoArc::Clockwise ? arc.end : arc.start;
        const KgeoArc first = CapAbout(firstEnd, p.f.end, p.g.start);
        const KgeoArc second = CapAbout(secondEnd, p.g.end, p.f.start);
        return WriteArcs({&first, &p.g, &second, &p.f}, out);
    }
    const KgeoArc wideCap = WideCap(p);
    const bool startNarrow = arc.startWidth < arc.endWidth;
    const KgeoArc& narrowCap = startNarrow ? p.band.startCap : p.band.endCap;
    if (p.narrowLeads)
        return WriteArcs({&narrowCap, &p.band.outer, &p.g, &wideCap, &p.f, &p.band.inner}, out);
    return WriteArcs({&wideCap, &p.g, &p.band.outer, &narrowCap, &p.band.inner, &p.f}, out);
}

// The circle around the wider end, as the single whole-circle triple of a polygon.
int WriteEndCircle(const KpatArc& arc, KpatVertex* out)
{
    const bool startWider = RoundedUp(arc.endWidth / 2.0) < RoundedUp(arc.startWidth / 2.0);
    const KgeoPoint& centre = startWider ? arc.start : arc.end;
    const std::int32_t r = (startWider ? arc.startWidth : arc.endWidth) / 2;
    out[0].SetArc(KgeoArc(centre, r, 0.0, 0.0, KgeoArc::Clockwise));
    return 3;
}

// The pieces of one side in outline order, and how many.
int SidePieces(const TaperPlan& p, bool outerSide, KgeoArc out[2])
{
    if (!p.longArc) {
        out[0] = outerSide ? p.g : p.f;
        return 1;
    }
    if (outerSide) {
        out[0] = p.narrowLeads ? p.band.outer : p.g;
        out[1] = p.narrowLeads ? p.g : p.band.outer;
    } else {
        out[0] = p.narrowLeads ? p.f : p.band.inner;
        out[1] = p.narrowLeads ? p.band.inner : p.f;
    }
    return 2;
}

// The pieces turned to run from the arc's start towards its end, in that order.
void AlongArc(KgeoArc* pieces, int n, bool reverse)
{
    if (!reverse)
        return;
    if (n == 2)
        std::swap(pieces[0], pieces[1]);
    for (int i = 0; i < n; ++i)
        pieces[i].Reverse();
}

}  // namespace

int KpatArc::OutlineVertices(KpatVertex out[kMaxOutlineRecords]) const
{
    if (IsUniform()) {
        const UniformPieces u = UniformOf(*this, startWidth / 2.0, RoundedUp(startWidth / 2.0));
        return WriteUniform(u, DirectionOf(*this), out);
    }
    const TaperPlan p = PlanTaper(*this);
    if (!p.built)
        return WriteEndCircle(*this, out);
    if ((startWidth == 0) != (endWidth == 0)) {
        const KgeoArc back = Reversed(*this);
        return WriteArcs({this, &back}, out);
    }
    return WriteTaper(*this, p, out);
}

int KpatArc::TaperedSideArcs(KgeoArc outer[2], int* outerCount, KgeoArc inner[2], int* innerCount) const
{
    *outerCount = OuterSideArcs(outer);
    *innerCount = InnerSideArcs(inner);
    if (radius == 0 || *outerCount == 0 || *innerCount == 0)
        return 0;
    return *outerCount + *innerCount;
}

int KpatArc::TaperedOutlineVertices(KpatVertex out[kMaxOutlineRecords]) const
{
    KgeoArc outer[2], inner[2];
    int nOuter = 0, nInner = 0;
    if (TaperedSideArcs(outer, &nOuter, inner, &nInner) == 0)
        return OutlineVertices(out);
    int n = 0;
    for (int i = 0; i < nOuter; ++i, n += 3)
        out[n].SetArc(outer[i]);
    for (int i = nInner - 1; i >= 0; --i, n += 3)
        out[n].SetArc(Reversed(inner[i]));
    return n;
}

namespace {

// The side of a uniform arc: radius trunc(R +- w / 2 + 0.5), turned through the centre when not positive.
KgeoArc UniformSide(const KpatArc& arc, bool outerSide)
{
    const double x = arc.startWidth / 2.0;
    const BandCorners& b = UniformCorners(arc, x);
    const std::uint16_t dir = DirectionOf(arc);
    if (outerSide)
        return KpatVectorArc(b.outerStart, b.startToCentre, b.outerEnd, RoundedUp(arc.radius + x), dir);
    const std::int32_t r = RoundedUp(arc.radius - x);
    if (r > 0)
        return KpatVectorArc(b.innerStart, b.startToCentre, b.innerEnd, r, dir);
    return KpatVectorArc(b.innerStart, Negated(b.startToCentre), b.innerEnd, KgeoClamp32(-std::int64_t{r}), dir);
}

int SideArcs(const KpatArc& arc, bool outerSide, KgeoArc out[2])
{
    if (arc.radius == 0) {
        out[0] = arc;
        out[0].end = arc.start;
        out[0].flags = arc.IsFullCircle() ? static_cast<std::uint16_t>(KgeoArc::WholeCircle)
                                          : static_cast<std::uint16_t>(arc.flags & ~KgeoArc::TangentMark);
        return 0;
    }
    if (arc.IsUniform()) {
        out[0] = UniformSide(arc, outerSide);
        return 1;
    }
    const TaperPlan p = PlanTaper(arc);
    if (!p.built)
        return 0;
    const int n = SidePieces(p, outerSide, out);
    // The outer side runs with the outline in direction 1, the inner side against it.
    AlongArc(out, n, outerSide ? p.dir != KgeoArc::Clockwise : p.dir == KgeoArc::Clockwise);
    return n;
}

}  // namespace

int KpatArc::OuterSideArcs(KgeoArc out[2]) const
{
    return SideArcs(*this, true, out);
}

int KpatArc::InnerSideArcs(KgeoArc out[2]) const
{
    return SideArcs(*this, false, out);
}

namespace {

int CapVertices(const KpatArc& arc, bool atStart, KpatVertex* out)
{
    if (arc.IsUniform()) {
        // The cap alone: its sides and the other cap are not needed.
        const double x = arc.startWidth / 2.0;
        const KgeoArc cap = UniformCap(UniformCorners(arc, x), DirectionOf(arc), RoundedUp(x), atStart);
        return WriteArcs({&cap}, out);
    }
    const TaperPlan p = PlanTaper(arc);
    if (!p.built)
        return arc.OutlineVertices(out);
    if (p.longArc) {
        const bool startNarrow = arc.startWidth < arc.endWidth;
        if (atStart == startNarrow)
            return WriteArcs({atStart ? &p.band.startCap : &p.band.endCap}, out);
        const KgeoArc wide = WideCap(p);
        return WriteArcs({&wide}, out);
    }
    // The cap that the outline passes first lies at the start for direction 1.
    const bool firstCap = atStart == (p.dir == KgeoArc::Clockwise);
    const KgeoPoint& centre = atStart ? arc.start : arc.end;
    const KgeoArc cap = firstCap ? CapAbout(centre, p.f.end, p.g.start) : CapAbout(centre, p.g.end, p.f.start);
    return WriteArcs({&cap}, out);
}

}  // namespace

int KpatArc::StartCapVertices(KpatVertex out[kMaxOutlineRecords]) const
{
    return CapVertices(*this, true, out);
}

int KpatArc::EndCapVertices(KpatVertex out[kMaxOutlineRecords]) const
{
    return CapVertices(*this, false, out);
}

int KpatArc::CheckTaper() const
{
    if (IsUniform())
        return 1;
    return PlanTaper(*this).built ? 1 : 0;
}
