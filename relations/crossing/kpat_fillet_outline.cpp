// The fillet outline: the flanks of a fillet widened by half its track width and joined at the tip.
#include "relations/crossing/kpat_fillet_outline.h"

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_evector.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_cross_point.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex.h"

namespace {

// The first record builds the arc by reading on into the records after it, so the three must be
// filled and in order.
KgeoArc ArcOfTriple(const KpatVertex triple[3])
{
    KgeoArc arc;
    triple[0].GetArc(arc, KpatVertexSpan(triple, 3));
    return arc;
}

// The round cap at the end of a wide line.
KgeoArc EndCap(const KpatLine& line)
{
    KpatVertex triple[3];
    line.RoundCapOutline2(triple);
    return ArcOfTriple(triple);
}

KgeoArc CapOf(const KpatArc& arc, bool atStart)
{
    KpatVertex records[KpatArc::kMaxOutlineRecords];
    const int n = atStart ? arc.StartCapVertices(records) : arc.EndCapVertices(records);
    // Without a full cap a zero-radius arc at the end point stands in, so the outline still passes
    // through that point.
    if (n < 3)
        return KgeoArc(atStart ? arc.start : arc.end, 0, 0.0, 0.0, 0);
    return ArcOfTriple(records);
}

// T: the point at distance R - w/2 from the start towards the direction point (offsets truncated).
KgeoPoint TipPoint(const KpatFillet& fillet)
{
    const KgeoEVector u(fillet.direction - fillet.start);
    const double d = fillet.tipRadius - fillet.width / 2.0;
    // The direction components are scaled by KgeoUnitScale and are divided back here. With a tip
    // radius of 100, a width of 20 and a direction along x, the tip lies 90 from the start. The
    // sum is formed in 64 bits and clamped, so it cannot wrap.
    return {KgeoClamp32(fillet.start.x + std::int64_t{KgeoTruncate(d * u.x / KgeoUnitScale)}),
            KgeoClamp32(fillet.start.y + std::int64_t{KgeoTruncate(d * u.y / KgeoUnitScale)})};
}

// The segment a-b moved so that its midpoint lies on t.
KgeoLine CutThrough(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& t)
{
    KgeoLine cut(a, b);
    cut.MoveTo(t);
    return cut;
}

// The crossing of two segments within both (no error posted when there is none).
bool Cross(const KgeoLine& a, const KgeoLine& b, bool bounded, KgeoPoint* out)
{
    double s = 0.0, u = 0.0;
    // When bounded is false a crossing beyond the segment ends is accepted too. On failure the
    // output point is left untouched.
    if (!a.IntersectParams(b, &s, &u) || (bounded && (s < 0.0 || s > 1.0 || u < 0.0 || u > 1.0)))
        return false;
    *out = {KgeoRound(a.start.x + s * a.Dx()), KgeoRound(a.start.y + s * a.Dy())};
    return true;
}

void StraightOutline(const KpatFillet& fillet, KpatPolygon& polygon, std::int32_t h, bool cutTip)
{
    KgeoLine s1, s2;
    fillet.SideLines(&s1, &s2);
    // The outline runs back along the second flank, across at the start and out along the first
    // flank. The two caps and the tip between them then close it.
    polygon.AppendPoint(s2.end);
    polygon.AppendPoint(s2.start);
    polygon.AppendPoint(s1.start);
    polygon.AppendPoint(s1.end);
    KgeoLine shifted1 = s1, shifted2 = s2;
    // The flanks move to opposite sides by half the width, so that a track centred on the shifted
    // line has one edge along the original flank.
    shifted1.Offset(h, 1);
    shifted2.Offset(h, 0);
    const KpatLine wide1(shifted1, fillet.width, 0), wide2(shifted2, fillet.width, 0);
    const KgeoArc c1 = EndCap(wide1), c2 = EndCap(wide2);
    polygon.AppendVertex(c1);
    // Caps that already meet need no tip between them.
    if (cutTip && !KgeoIntersectsArcArc(c1, c2)) {
        const KgeoLine cut = CutThrough(shifted1.end, shifted2.end, TipPoint(fillet));
        KgeoLine o1, o2;
        wide1.SideLine2(o1);
        wide2.SideLine1(o2);
        KgeoPoint p1, p2;
        const bool crosses1 = Cross(o1, cut, true, &p1);
        const bool crosses2 = Cross(o2, cut, true, &p2);
        if (crosses1)
            polygon.AppendPoint(p1);
        if (crosses2)
            polygon.AppendPoint(p2);
        KgeoPoint apex;
        // When neither side reaches the cut, the sides are extended to their common point.
        // Parallel sides have none, and the caps are then joined directly.
        if (!crosses1 && !crosses2 && Cross(o1, o2, false, &apex))
            polygon.AppendPoint(apex);
    }
    polygon.AppendVertex(c2);
}

// The first outline arc of a widened flank, reversed.
KgeoArc ReversedOuterSide(const KpatArc& arc)
{
    KgeoArc sides[2];
    // If no side arc is produced, the flank arc itself is used.
    if (arc.OuterSideArcs(sides) < 1)
        sides[0] = arc;
    sides[0].Reverse();
    return sides[0];
}

void ArcOutline(const KpatFillet& fillet, KpatPolygon& polygon, std::int32_t h, bool cutTip)
{
    KgeoArc right, left;
    fillet.SideArcs(&right, &left);
    KpatArc a1(right, 0, 0), a2(left, 0, 0);
    a2.Reverse();
    // The plain flanks must be appended before the loop below, which reuses the same two arcs for
    // the widened tracks.
    polygon.AppendVertex(a2);
    polygon.AppendVertex(a1);
    for (KpatArc* a : {&a1, &a2}) {
        a->startWidth = a->endWidth = fillet.width;
        a->SetRadius(KgeoClamp32(std::int64_t{a->radius} + h));
    }
    // The second flank was reversed, so its tip end is now its start.
    const KgeoArc c1 = CapOf(a1, false), c2 = CapOf(a2, true);
    polygon.AppendVertex(c1);
    if (cutTip && !KgeoIntersectsArcArc(c1, c2)) {
        const KgeoLine cut = CutThrough(a1.end, a2.start, TipPoint(fillet));
        KgeoArc d1 = ReversedOuterSide(a1), d2 = ReversedOuterSide(a2);
        KgeoPoint p1[2], p2[2];
        const int n1 = cut.CrossArc(d1, p1, 0);
        const int n2 = cut.CrossArc(d2, p2, 0);
        // Each side is trimmed where it meets the cut: the first ends there and the second starts
        // there.
        if (n1 > 0) {
            d1.SetEnd(p1[0]);
            polygon.AppendVertex(d1);
        }
        if (n2 > 0) {
            d2.SetStart(p2[0]);
            polygon.AppendVertex(d2);
        }
        KgeoPoint both[2];
        // Both sides are still untrimmed here, so they can be joined at their own first crossing.
        if (n1 <= 0 && n2 <= 0 && KgeoCrossPointsArcArc(d1, d2, both) > 0) {
            d1.SetEnd(both[0]);
            d2.SetStart(both[0]);
            polygon.AppendVertex(d1);
            polygon.AppendVertex(d2);
        }
    }
    polygon.AppendVertex(c2);
}

}  // namespace

void KpatFilletOutline(const KpatFillet& fillet, KpatPolygon& polygon)
{
    KgeoPoint end;
    fillet.EndPoint(&end);
    // A track almost as wide as the tip circle leaves no room for flanks and becomes a plain wide
    // line. With a tip radius of 50 that begins at a width of 96.
    if (std::int64_t{fillet.width} >= 2 * std::int64_t{fillet.tipRadius} - 4) {
        KpatVertex records[6];
        KpatLine(fillet.start, end, fillet.width, 0).OutlineVertices(records);
        polygon.AssignRecords(records, 6);
        return;
    }
    // Half the width rounded up, so a width of 5 gives 3.
    const std::int32_t h = KgeoClamp32((std::int64_t{fillet.width} + 1) >> 1);
    // Each decision masks out the other's option: the arc flank option alone gives arcs without a
    // cut tip, the path end option alone gives straight flanks with one.
    const bool cutTip = (fillet.option & ~KpatFillet::OptionArcFlanks) != 0;
    if ((fillet.option & ~KpatFillet::OptionPathEnd) == 0)
        StraightOutline(fillet, polygon, h, cutTip);
    else
        ArcOutline(fillet, polygon, h, cutTip);
}
