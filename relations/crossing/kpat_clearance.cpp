// The clearance comparison (kpat_clearance.h): the three rules, the leaves of a point, a segment and a box
// against each kind, the box reduction by outcode, and the compound walks. Distances that cannot be
// measured (0x7fffffff) compare as farther and never enter arithmetic; sums are taken in 64 bits.
#include "relations/crossing/kpat_clearance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_intersects.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_fillet.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thermal_land.h"
#include "pattern/kpat_vertex_itr.h"
#include "pattern/kpat_wide_vertex_itr.h"
#include "relations/crossing/kpat_fillet_outline.h"
#include "relations/crossing/kpat_pen_outline.h"
#include "relations/crossing/kpat_touch_outline.h"
#include "relations/crossing/kpat_touch_polyline.h"
#include "relations/proximity/kpat_quiet_scope.h"

namespace {

using Rel = int;
// Kept in 64 bits so that it compares with sums of clearance and reach that go past 32 bits.
constexpr long long kNone = KgeoNoDistance;

// Near zero is decided by KgeoIsEqual, not by a == 0. The exact tests on a further down (a != 0)
// are a separate question, so a small non-zero a can pass both.
bool NearZero(long long a) { return KgeoIsEqual(a, 0) != 0; }
// The answer for an operand found inside a figure, where there is no outline distance to compare.
int Touching(long long a) { return NearZero(a) ? KpatClearanceEqual : KpatClearanceTouching; }

// The rule for figures without width: d is the measured distance, a the required clearance, and
// the result says how d stands to a.
Rel Thin(long long d, long long a)
{
    // RoundedDistance keeps long distances whole, so a real distance at or beyond kNone also ends
    // here and is answered as farther.
    if (d >= kNone)
        return KpatClearanceFarther;
    // Contact is split off before the comparison, which could not tell it from closer: d = 0 with
    // a = 100 is touching. With a = 0 the test is passed over and KgeoCompare decides.
    if (d == 0 && a != 0)
        return KpatClearanceTouching;
    switch (KgeoCompare(a, d)) {
    case 1: return KpatClearanceCloser;
    case 0: return KpatClearanceEqual;
    default: return KpatClearanceFarther;
    }
}

// A reach figure's leaf result: closer becomes equal when the clearance itself is near zero.
Rel ReachFold(Rel r, long long a) { return r == KpatClearanceCloser && KgeoCompare(a, 0) == 0 ? KpatClearanceEqual : r; }

// The rule for figures that extend by reach around a centre or centre line. The distance d is
// taken to that centre, and reach is added to the clearance instead of being subtracted from d, so
// no negative distance arises. A circle of radius 50 with a = 10 compares d with c = 60.
Rel Reach(long long d, long long a, long long reach)
{
    if (d >= kNone)
        return KpatClearanceFarther;
    const long long c = a + reach;
    // Here d = 0 means the operand meets the centre or centre line itself. An operand that only
    // overlaps the outer part has d > 0 and goes to the comparison below.
    if (d == 0 && c != 0)
        return KpatClearanceTouching;
    switch (KgeoCompare(c, d)) {
    case -1: return KpatClearanceFarther;
    case 0: return KpatClearanceEqual;
    // The fold looks at a, not at c: with a = 0 and reach = 50 an overlap still comes out as
    // equal.
    default: return ReachFold(KpatClearanceCloser, a);
    }
}

// Half the width rounded up, so an odd width gets the larger half: 5 gives 3, 4 gives 2. The long
// long parameter keeps width + 1 from overflowing at the largest int.
int HalfUp(long long width) { return static_cast<int>((width + 1) >> 1); }

// The combination rule of compound walks.
class Combined {
public:
    explicit Combined(long long a) : nearZero_(NearZero(a)) {}
    // True when r decides the walk.
    bool Add(Rel r)
    {
        // Equal is remembered but does not end the walk, since a later element may still be
        // closer. When the clearance is near zero, closer and touching become equal as well, so
        // nothing later could change the result and the walk stops.
        if (r == KpatClearanceEqual) {
            result_ = KpatClearanceEqual;
            return nearZero_;
        }
        if (r == KpatClearanceCloser || r == KpatClearanceTouching) {
            result_ = nearZero_ ? KpatClearanceEqual : r;
            return true;
        }
        // Farther changes nothing, so an equal found earlier stays.
        return false;
    }
    // Farther when no element was added, which is what empty figures rely on.
    Rel Result() const { return result_; }

private:
    bool nearZero_;
    Rel result_ = KpatClearanceFarther;
};

// A distance (never negative) rounded; beyond the 32-bit range, as every distance of two 32-bit points
// can be, it stays whole.
long long RoundedDistance(double d) { return static_cast<long long>(KgeoRoundReal(d)); }

// The first coordinate is widened to double before the subtraction: a difference of two 32-bit
// values, such as 2000000000 and -2000000000, does not fit in 32 bits.
long long PointDistance(const KgeoPoint& p, const KgeoPoint& q)
{
    return RoundedDistance(std::hypot(static_cast<double>(p.x) - q.x, static_cast<double>(p.y) - q.y));
}

// Box-to-box distance: 0 when they overlap, the gap along one axis when the other axis overlaps, else the
// distance of the nearest corners.
long long BoxDistance(const KgeoBoxRep& a, const KgeoBoxRep& b)
{
    // At most one of the two differences is positive for ordered corners; the 0.0 covers overlap.
    // With a gap of 3 in x and 4 in y the result is 5, with a gap of 3 in x alone it is 3.
    const double dx = std::max({0.0, static_cast<double>(b.x1) - a.x2, static_cast<double>(a.x1) - b.x2});
    const double dy = std::max({0.0, static_cast<double>(b.y1) - a.y2, static_cast<double>(a.y1) - b.y2});
    return RoundedDistance(std::hypot(dx, dy));
}

KgeoBox BoxOf(const KgeoFigure& f) { return KgeoBox(KpatBoxOf(f)); }

// An arc that starts and ends at the same point, the one at distance r to the right of the centre.
// It lets the inner rim of a donut go through the arc leaves.
KgeoArc FullCircleArc(const KgeoPoint& c, std::int32_t r)
{
    const KgeoPoint s{static_cast<std::int32_t>(static_cast<long long>(c.x) + r), c.y};
    return KgeoArc(s, c, s, std::uint16_t{0});
}

// The operand of a compound walk.
enum class Operand { kPoint, kLine, kBox };
// The leaves fill in every field whatever the kind: a point is also a segment and box of no size,
// and a box also carries its diagonal. This is why o.point can be used for containment tests
// without looking at the kind.
struct Probe {
    Operand kind;
    KgeoPoint point;     // the point, the segment's start, the box's first corner
    KgeoLine line;
    KgeoBox box;
};

// Declared ahead because the calls are circular: Dispatch calls the leaves and the compound walks,
// and these hand their elements and substitutes back to Dispatch.
Rel Dispatch(const Probe& o, const KgeoFigure& f, long long a);

// Polygon-like figures.
Rel PlainPolygonSegment(const KgeoLine& l, const KgeoPolygon& g, long long a);
Rel PatPolygon(const Probe& o, const KpatPolygon& p, long long a);
Rel Surface(const Probe& o, const KpatSurface& s, long long a);
Rel Polyline(const Probe& o, const KpatPolyline& p, long long a);

// Measures against the outline elements only. An operand lying deep inside the polygon is far from
// all of them, so callers test containment first.
Rel WalkElements(const Probe& o, const KpatPolygon& p, long long a)
{
    Combined c(a);
    if (p.VertexCount() <= 0)
        return c.Result();
    for (KpatVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e != nullptr && c.Add(Dispatch(o, *e, a)))
            break;
    }
    return c.Result();
}

// The pre-test of the point and segment forms: the distance from the figure's box to the operand.
long long PreDistance(const Probe& o, const KgeoBoxRep& box)
{
    // As long as the box encloses the figure, the distance to it is a lower bound of the distance
    // to the figure, so a box farther than the clearance settles the matter without a walk.
    const KgeoBox b(box);
    if (o.kind == Operand::kPoint)
        return b.DistanceToPoint(o.point);
    if (o.kind == Operand::kLine) {
        const KgeoPoint ends[2] = {o.line.start, o.line.end};
        return b.DistanceToPolyline(ends, 2);
    }
    return BoxDistance(o.box.Rep(), box);
}

// Order of work: the box pre-test, the replacement of a pen-drawn polygon by its outline, the
// containment test, then the walk along the elements.
Rel PatPolygon(const Probe& o, const KpatPolygon& polygon, long long a)
{
    if (polygon.VertexCount() <= 0)
        return KpatClearanceFarther;
    // Box operands skip the pre-test and keep d0 = 0, so the containment test below is always made
    // for them.
    long long d0 = 0;
    if (o.kind != Operand::kBox) {
        d0 = PreDistance(o, KpatBoxOf(polygon));
        if (KgeoCompare(d0, a) == 1)
            return KpatClearanceFarther;
    }
    // The outline object owns the polygon that p refers to and has to live until the walk is done.
    // When no outline comes back, the polygon itself is measured.
    const std::unique_ptr<KpatPolygon> pen = polygon.penWidth > 0 ? KpatPolygonPenOutline(polygon) : nullptr;
    const KpatPolygon& p = pen != nullptr ? *pen : polygon;
    // One point of the operand is enough: if it is outside while another part is inside, the
    // operand crosses the outline and the walk meets it. With d0 > 0 the operand is outside the
    // box and the test is skipped.
    if (d0 == 0 && p.ContainsPoint(o.point))
        return Touching(a);
    return WalkElements(o, p, a);
}

// Like PatPolygon, but an operand inside the outer outline may still lie in a window, and then the
// window's outline is what it is measured against.
Rel Surface(const Probe& o, const KpatSurface& surface, long long a)
{
    if (surface.VertexCount() <= 0)
        return KpatClearanceFarther;
    long long d0 = 0;
    if (o.kind != Operand::kBox) {
        d0 = PreDistance(o, KpatBoxOf(surface));
        if (KgeoCompare(d0, a) == 1)
            return KpatClearanceFarther;
    }
    // Must outlive s, which is taken from it.
    const KpatPenSurface pen(surface);
    const KpatSurface& s = pen.Get();
    // The qualified call asks the base class about the outer outline; the windows are dealt with
    // in the loop below.
    if (d0 == 0 && s.KpatPolygon::ContainsPoint(o.point)) {
        for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
            const KgeoBoxRep wb = KpatBoxOf(*w);
            // The window's box has to hold the whole operand, not just its first point. An operand
            // reaching out of that box also reaches out of the window, so it is answered as
            // meeting the surface.
            bool qualifies = false;
            switch (o.kind) {
            case Operand::kPoint: qualifies = wb.EnclosesPoint(o.point) != 0; break;
            case Operand::kLine: qualifies = wb.ContainsPoint(o.line.start) && wb.ContainsPoint(o.line.end); break;
            case Operand::kBox: qualifies = wb.EnclosesBox(o.box.Rep()) != 0; break;
            }
            // A segment with both ends in the window's box can still cross the window's outline;
            // the walk along the window finds that as a distance of zero.
            if (qualifies && w->ContainsPoint(o.point))
                return WalkElements(o, *w, a);
        }
        if (NearZero(a))
            return KpatClearanceEqual;
        // Inside the surface and in no window. The kinds differ here: boxes report touching,
        // points and segments closer. KpatFoldTouching removes the difference for callers that use
        // it.
        return o.kind == Operand::kBox ? KpatClearanceTouching : KpatClearanceCloser;
    }
    return WalkElements(o, s, a);
}

// Walks the wide pieces one by one. There is no containment test, since a polyline encloses no
// area of its own; the pre-test is made for boxes too.
Rel Polyline(const Probe& o, const KpatPolyline& p, long long a)
{
    if (p.VertexCount() <= 0)
        return KpatClearanceFarther;
    if (KgeoCompare(PreDistance(o, KpatBoxOf(p)), a) == 1)
        return KpatClearanceFarther;
    Combined c(a);
    for (KpatWideVertexItr it(p); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        Rel r;
        // An axis-parallel piece with square ends is measured as its box. Through Dispatch it
        // would be treated as a centre line with a reach of half the width, which rounds the ends.
        if (e->TypeCode() == KgeoTypePatLine && KpatPolylineHasSquareEnds(p) &&
            static_cast<const KpatLine*>(e)->IsHorizontalOrVertical()) {
            const KgeoBox box = BoxOf(*e);
            switch (o.kind) {
            case Operand::kPoint: r = Thin(box.DistanceToPoint(o.point), a); break;
            // The roles are swapped: the piece's box acts as the operand and the segment as the
            // figure, which gives the same relation because distance is symmetric.
            case Operand::kLine: r = KpatClearanceBoxFigure(box, o.line, static_cast<int>(a)); break;
            default: r = Thin(BoxDistance(o.box.Rep(), box.Rep()), a); break;
            }
        } else {
            r = Dispatch(o, *e, a);
        }
        if (c.Add(r))
            break;
    }
    return c.Result();
}

// The segment L against an arc (the line leaf of arcs).
Rel SegmentArc(const KgeoLine& l, const KgeoArc& arc, long long a)
{
    const KgeoPoint c = arc.Centre();
    const KgeoRealPoint centre = arc.RealCentre();
    const long long r = arc.radius;
    const long long tol = KgeoGetTolerance();
    const bool nearZero = NearZero(a);
    const long long toCentre = l.DistanceToPoint(c);
    // A quick exit: the nearest arc point cannot be closer to the segment than toCentre - r. Twice
    // the tolerance is allowed for rounding.
    if (toCentre > r + 2 * tol + a)
        return KpatClearanceFarther;
    Rel running = KpatClearanceFarther;
    // One distance m: closer ends the test, equal is remembered (and ends it when a is near zero).
    auto step = [&](long long m, Rel* out) {
        if (m >= kNone)
            return false;
        if (m == 0 && a != 0)
            return *out = KpatClearanceTouching, true;
        const int cmp = KgeoCompare(m, a);
        if (cmp == -1)
            return *out = KpatClearanceCloser, true;
        if (cmp == 0) {
            running = KpatClearanceEqual;
            if (nearZero)
                return *out = KpatClearanceEqual, true;
        }
        return false;
    };
    Rel out;
    const double length = l.RealLength();
    // A segment without length has no direction to project on, and the division below would be by
    // zero; its end points are still tested further down.
    if (length > 0.0) {
        for (const KgeoPoint& p : {arc.start, arc.end}) {
            // Only arc ends whose projection falls in zone 1 of the segment are measured by the
            // perpendicular; the others are left to the tests of the segment's own ends.
            if (l.ProjectionZone(KgeoRealPoint(p)) != 1)
                continue;
            // The cross product divided by the length is the perpendicular distance. For the
            // segment (0,0)-(10,0) and p = (4,3) it is 30, and 30 / 10 = 3. Doubles keep the
            // products from overflowing.
            const double cross = (static_cast<double>(l.end.x) - l.start.x) * (static_cast<double>(p.y) - l.start.y) -
                                 (static_cast<double>(l.end.y) - l.start.y) * (static_cast<double>(p.x) - l.start.x);
            if (step(RoundedDistance(std::fabs(cross) / length), &out))
                return out;
        }
    }
    for (const KgeoPoint& p : {l.start, l.end}) {
        if (step(arc.DistanceAbout(p, centre), &out))
            return out;
    }
    // The remaining candidate is the foot of the perpendicular from the centre. It counts only if
    // the arc crosses the line from foot to centre, that is, if the arc spans this direction and
    // the foot is not inside the circle. The gap is then toCentre - r: 80 - 50 = 30.
    if (l.ProjectsInside(c)) {
        KgeoPoint foot;
        l.Foot(&foot, c);
        if (KgeoIntersectsArcLine(arc, KgeoLine(foot, c))) {
            if (toCentre == r && a != 0)
                return KpatClearanceTouching;
            const int cmp = KgeoCompare(toCentre - r, a);
            if (cmp == -1)
                return KpatClearanceCloser;
            if (cmp == 0) {
                running = KpatClearanceEqual;
                if (nearZero)
                    return KpatClearanceEqual;
            }
        }
    }
    // A real crossing can leave all the distances above larger than a, as when a long segment cuts
    // the arc far from the ends of both, so it is tested on its own.
    if (KgeoIntersectsLineArc(l, arc))
        return KgeoCompare(a, 0) == 0 ? KpatClearanceEqual : KpatClearanceTouching;
    // Farther, or equal if some distance matched a and nothing closer followed.
    return running;
}

// The outline records of a tapered board arc as a polygon.
KpatPolygon TaperedOutline(const KpatArc& k)
{
    // The buffer has the largest size the outline can need; only the first n records are used.
    KpatVertex records[KpatArc::kMaxOutlineRecords];
    const int n = k.OutlineVertices(records);
    return KpatPolygon(records, n);
}

// Converted figures: the polygon a square hole, fillet or rectangle stands for.
template <class F>
Rel ViaConversion(const KgeoFigure& f, F then)
{
    switch (f.TypeCode()) {
    case KgeoTypePatSquareHole: {
        const std::unique_ptr<KpatPolygon> p = static_cast<const KpatSquareHole&>(f).ToPolygon();
        // A hole that yields no polygon counts as farther.
        return p != nullptr ? then(*p) : KpatClearanceFarther;
    }
    case KgeoTypePatFillet: {
        KpatPolygon p;
        KpatFilletOutline(static_cast<const KpatFillet&>(f), p);
        return then(p);
    }
    case KgeoTypePatRectangle: {
        KpatSurface s;
        static_cast<const KpatRectangle&>(f).ToSurface(s);
        return then(s);
    }
    default: return KpatClearanceFarther;
    }
}

// The land is measured as the separate polygons CopperPieces delivers; empty places among them are
// skipped.
Rel ThermalPieces(const KpatThermalLand& land, const Probe& o, long long a)
{
    KpatThermalLand::Pieces pieces;
    land.CopperPieces(pieces);
    Combined c(a);
    for (const std::unique_ptr<KpatPolygon>& piece : pieces) {
        if (piece != nullptr && c.Add(Dispatch(o, *piece, a)))
            break;
    }
    return c.Result();
}

// ---- the point leaves

Rel PointFigure(const KgeoPoint& p, const KgeoFigure& f, long long a)
{
    // Needed only by the tapered arc and the default case, which go on to the compound walks.
    const Probe o{Operand::kPoint, p, KgeoLine(p, p), KgeoBox(p, p)};
    switch (f.TypeCode()) {
    case KgeoTypeArc: {
        const KgeoArc& arc = static_cast<const KgeoArc&>(f);
        return KpatCompareClearanceArcPoint(arc, p, static_cast<int>(a), arc.RealCentre());
    }
    case KgeoTypeBox:
    case KgeoTypeLine: return Thin(f.DistanceToPoint(p), a);
    case KgeoTypeCircle: {
        const KgeoCircle& c = static_cast<const KgeoCircle&>(f);
        return Reach(PointDistance(c.centre, p), a, c.radius);
    }
    case KgeoTypeDot: return Thin(PointDistance(static_cast<const KgeoDot&>(f).position, p), a);
    case KgeoTypeDonut:
    case KgeoTypePolyline:
    case KgeoTypePolygon:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: return Thin(f.DistanceToPoint(p), a);
    case KgeoTypeOblong: {
        const KgeoOblong& ob = static_cast<const KgeoOblong&>(f);
        // The distance is taken to the centre line and half the width becomes the reach, which
        // gives the round ends without further work.
        return Reach(ob.CentreLine().DistanceToPoint(p), a, HalfUp(ob.width));
    }
    case KgeoTypePatLine: {
        const KpatLine& l = static_cast<const KpatLine&>(f);
        return Reach(KgeoLine(l.start, l.end).DistanceToPoint(p), a, HalfUp(l.width));
    }
    case KgeoTypePatArc: {
        const KpatArc& k = static_cast<const KpatArc&>(f);
        if (!k.IsUniform())
            return PatPolygon(o, TaperedOutline(k), a);
        // A uniform arc is its centre arc with half the width as reach. The sum is clamped because
        // the arc test takes an int. If that test answers closer for a = 0 and width 20, so for c
        // = 10, the fold by a turns it into equal.
        const KgeoArc centreArc(k);
        const long long c = a + HalfUp(k.startWidth);
        return ReachFold(KpatCompareClearanceArcPoint(centreArc, p, static_cast<int>(std::clamp<long long>(c, INT32_MIN, INT32_MAX)),
                                                      centreArc.RealCentre()),
                         a);
    }
    // Dispatch sends back here only the types that have a case above. A type added to its leaf
    // list needs a case in PointFigure, LineFigure and BoxFigure, or the two functions would call
    // each other without end.
    default: return Dispatch(o, f, a);
    }
}

// ---- the segment leaves

Rel LineFigure(const KgeoLine& l, const KgeoFigure& f, long long a)
{
    const Probe o{Operand::kLine, l.start, l, BoxOf(l)};
    switch (f.TypeCode()) {
    case KgeoTypeArc: return SegmentArc(l, static_cast<const KgeoArc&>(f), a);
    case KgeoTypeBox: return KpatClearanceBoxFigure(static_cast<const KgeoBox&>(f), l, static_cast<int>(a));
    case KgeoTypeLine: return Thin(l.DistanceToLine(static_cast<const KgeoLine&>(f)), a);
    case KgeoTypeCircle: {
        const KgeoCircle& c = static_cast<const KgeoCircle&>(f);
        return Reach(l.DistanceToPoint(c.centre), a, c.radius);
    }
    case KgeoTypeDot: return Thin(l.DistanceToPoint(static_cast<const KgeoDot&>(f).position), a);
    case KgeoTypeDonut: {
        const KgeoDonut& d = static_cast<const KgeoDonut&>(f);
        // A segment starting in the hole is nearest to the inner rim, so it is measured against
        // that circle. With inner 30 and a start 10 from the centre this branch is taken; from 30
        // on, the outer radius is the reach.
        if (PointDistance(d.centre, l.start) < d.inner)
            return SegmentArc(l, FullCircleArc(d.centre, d.inner), a);
        return Reach(l.DistanceToPoint(d.centre), a, d.radius);
    }
    case KgeoTypeOblong: {
        const KgeoOblong& ob = static_cast<const KgeoOblong&>(f);
        return Reach(ob.CentreLine().DistanceToLine(l), a, HalfUp(ob.width));
    }
    case KgeoTypePatLine: {
        const KpatLine& pl = static_cast<const KpatLine&>(f);
        return Reach(KgeoLine(pl.start, pl.end).DistanceToLine(l), a, HalfUp(pl.width));
    }
    case KgeoTypePatArc: {
        const KpatArc& k = static_cast<const KpatArc&>(f);
        if (!k.IsUniform())
            return PatPolygon(o, TaperedOutline(k), a);
        // SegmentArc sees only the widened clearance and judges near zero by it, so its result is
        // folded again by the original a.
        return ReachFold(SegmentArc(l, KgeoArc(k), a + HalfUp(k.startWidth)), a);
    }
    case KgeoTypePolyline: {
        const KgeoPolyline& pl = static_cast<const KgeoPolyline&>(f);
        // The box test is a cheap rejection before the segments are walked.
        if (pl.PointCount() <= 0 || KpatClearanceBoxFigure(BoxOf(pl), l, static_cast<int>(a)) == KpatClearanceFarther)
            return KpatClearanceFarther;
        Combined c(a);
        for (int i = 1; i < pl.PointCount(); ++i) {
            if (c.Add(Thin(l.DistanceToLine(KgeoLine(pl.Points()[i - 1], pl.Points()[i])), a)))
                break;
        }
        return c.Result();
    }
    case KgeoTypePolygon: return PlainPolygonSegment(l, static_cast<const KgeoPolygon&>(f), a);
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand:
        if (KpatClearanceBoxFigure(BoxOf(f), l, static_cast<int>(a)) == KpatClearanceFarther)
            return KpatClearanceFarther;
        return ThermalPieces(static_cast<const KpatThermalLand&>(f), o, a);
    default: break;
    }
    return Dispatch(o, f, a);
}

// Polygons made of plain points, tested like PatPolygon: box, containment of the segment's start,
// then the edges.
Rel PlainPolygonSegment(const KgeoLine& l, const KgeoPolygon& g, long long a)
{
    const int n = g.PointCount();
    if (n <= 0 || KpatClearanceBoxFigure(BoxOf(g), l, static_cast<int>(a)) == KpatClearanceFarther)
        return KpatClearanceFarther;
    if (g.ContainsPoint(l.start))
        return Touching(a);
    Combined c(a);
    for (int i = 0; i < n; ++i) {
        // For i = 0 the previous point is the last one, which gives the closing edge.
        if (c.Add(Thin(l.DistanceToLine(KgeoLine(g.Points()[i == 0 ? n - 1 : i - 1], g.Points()[i])), a)))
            break;
    }
    return c.Result();
}

// ---- the box leaves

// The box's four edges against a segment or arc by the given leaf, combined.
template <class Leaf>
Rel FourEdges(const KgeoBox& x, long long a, Leaf leaf)
{
    const KgeoLine edges[4] = {KgeoLine({x.x1, x.y1}, {x.x2, x.y1}), KgeoLine({x.x1, x.y1}, {x.x1, x.y2}),
                               KgeoLine({x.x2, x.y2}, {x.x1, x.y2}), KgeoLine({x.x2, x.y2}, {x.x2, x.y1})};
    // The edges alone do not notice a figure lying well inside the box; the callers here add a
    // containment test for that.
    Combined c(a);
    for (const KgeoLine& e : edges) {
        if (c.Add(leaf(e)))
            break;
    }
    return c.Result();
}

// The overlap procedures, when the figure's box meets the box's extents on both axes.
Rel BoxOverlap(const KgeoBox& x, const KgeoFigure& f, long long a)
{
    const Probe o{Operand::kBox, {x.x1, x.y1}, KgeoLine({x.x1, x.y1}, {x.x2, x.y2}), x};
    switch (f.TypeCode()) {
    case KgeoTypeLine: {
        const KgeoLine& l = static_cast<const KgeoLine&>(f);
        const Rel r = FourEdges(x, a, [&](const KgeoLine& e) { return Thin(e.DistanceToLine(l), a); });
        // When no edge is within the clearance, the segment is wholly inside or wholly outside the
        // box, and its start tells which.
        return r == KpatClearanceFarther && x.ContainsPoint(l.start) ? Touching(a) : r;
    }
    case KgeoTypeArc: {
        const KgeoArc& arc = static_cast<const KgeoArc&>(f);
        const Rel r = FourEdges(x, a, [&](const KgeoLine& e) { return SegmentArc(e, arc, a); });
        // An equal that does not decide is not returned yet: if the arc's start is inside the box,
        // contact takes its place.
        if (r == KpatClearanceCloser || r == KpatClearanceTouching || (r == KpatClearanceEqual && NearZero(a)))
            return r;
        return x.ContainsPoint(arc.start) ? Touching(a) : r;
    }
    case KgeoTypePolyline: {
        const KgeoPolyline& pl = static_cast<const KgeoPolyline&>(f);
        Combined c(a);
        for (int i = 1; i < pl.PointCount(); ++i) {
            // Each segment goes through the whole box test again with its own box, so segments
            // beside the box are still reduced to an edge or a corner, and segments inside it are
            // found there.
            if (c.Add(KpatClearanceBoxFigure(x, KgeoLine(pl.Points()[i - 1], pl.Points()[i]), static_cast<int>(a))))
                break;
        }
        return c.Result();
    }
    case KgeoTypePolygon: {
        const KgeoPolygon& g = static_cast<const KgeoPolygon&>(f);
        const int n = g.PointCount();
        if (n <= 0)
            return KpatClearanceFarther;
        // Catches a box inside the polygon. The opposite case, a polygon inside the box, shows up
        // when its edges are tested.
        if (g.ContainsPoint({x.x1, x.y1}))
            return Touching(a);
        Combined c(a);
        for (int i = 0; i < n; ++i) {
            const KgeoLine e(g.Points()[i == 0 ? n - 1 : i - 1], g.Points()[i]);
            if (c.Add(KpatClearanceBoxFigure(x, e, static_cast<int>(a))))
                break;
        }
        return c.Result();
    }
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: return ThermalPieces(static_cast<const KpatThermalLand&>(f), o, a);
    default: return Dispatch(o, f, a);
    }
}

// The reduction of a box against a figure by the outcode of the figure's box.
Rel BoxByOutcode(const KgeoBox& x, const KgeoFigure& f, long long a)
{
    const KgeoBox fb = BoxOf(f);
    // The codes add up by side: 1 selects the y2 edge, 2 the y1 edge, 4 the x1 edge and 8 the x2
    // edge. So 9 = 8 + 1 is the corner (x2, y2) and 6 = 4 + 2 the corner (x1, y1). A code without
    // a case means overlap on both axes.
    switch (x.BoxOutCode(fb)) {
    case 9: return PointFigure({x.x2, x.y2}, f, a);
    case 5: return PointFigure({x.x1, x.y2}, f, a);
    case 1: return LineFigure(KgeoLine({x.x2, x.y2}, {x.x1, x.y2}), f, a);
    case 8: return LineFigure(KgeoLine({x.x2, x.y1}, {x.x2, x.y2}), f, a);
    case 4: return LineFigure(KgeoLine({x.x1, x.y1}, {x.x1, x.y2}), f, a);
    case 6: return PointFigure({x.x1, x.y1}, f, a);
    case 2: return LineFigure(KgeoLine({x.x2, x.y1}, {x.x1, x.y1}), f, a);
    case 10: return PointFigure({x.x2, x.y1}, f, a);
    default: return BoxOverlap(x, f, a);
    }
}

Rel BoxFigure(const KgeoBox& x, const KgeoFigure& f, long long a)
{
    switch (f.TypeCode()) {
    case KgeoTypeArc:
    case KgeoTypeLine:
    case KgeoTypePolyline:
    case KgeoTypePolygon:
    case KgeoTypePatPolyline:
    case KgeoTypePatPolygon:
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand: return BoxByOutcode(x, f, a);
    case KgeoTypeBox: return Thin(BoxDistance(x.Rep(), static_cast<const KgeoBox&>(f).Rep()), a);
    case KgeoTypeCircle: {
        const KgeoCircle& c = static_cast<const KgeoCircle&>(f);
        return Reach(x.DistanceToPoint(c.centre), a, c.radius);
    }
    case KgeoTypeDot: return Thin(x.DistanceToPoint(static_cast<const KgeoDot&>(f).position), a);
    case KgeoTypeDonut: {
        const KgeoDonut& d = static_cast<const KgeoDonut&>(f);
        // With the first corner in the hole, the inner rim is the nearest part, and a box that
        // reaches over the rim is found as meeting it.
        if (PointDistance(d.centre, {x.x1, x.y1}) < d.inner)
            return BoxByOutcode(x, FullCircleArc(d.centre, d.inner), a);
        return Reach(x.DistanceToPoint(d.centre), a, d.radius);
    }
    case KgeoTypeOblong: {
        const KgeoOblong& ob = static_cast<const KgeoOblong&>(f);
        // The outcode is taken from the centre line's box, not the oblong's: the width is already
        // in the clearance and must not count twice.
        return ReachFold(BoxByOutcode(x, ob.CentreLine(), a + HalfUp(ob.width)), a);
    }
    case KgeoTypePatLine: {
        const KpatLine& l = static_cast<const KpatLine&>(f);
        return ReachFold(BoxByOutcode(x, KgeoLine(l.start, l.end), a + HalfUp(l.width)), a);
    }
    case KgeoTypePatArc: {
        const KpatArc& k = static_cast<const KpatArc&>(f);
        if (!k.IsUniform())
            return BoxByOutcode(x, TaperedOutline(k), a);
        return ReachFold(BoxByOutcode(x, KgeoArc(k), a + HalfUp(k.startWidth)), a);
    }
    default: {
        const Probe o{Operand::kBox, {x.x1, x.y1}, KgeoLine({x.x1, x.y1}, {x.x2, x.y2}), x};
        return Dispatch(o, f, a);
    }
    }
}

// What the three operands share: substitutes and compound figures, and the bounding-box fallback.
Rel Dispatch(const Probe& o, const KgeoFigure& f, long long a)
{
    const auto again = [&](const KgeoFigure& g) { return Dispatch(o, g, a); };
    switch (f.TypeCode()) {
    case KgeoTypeArc:
    case KgeoTypeBox:
    case KgeoTypeCircle:
    case KgeoTypeDot:
    case KgeoTypeDonut:
    case KgeoTypeLine:
    case KgeoTypeOblong:
    case KgeoTypePolyline:
    case KgeoTypePolygon:
    case KgeoTypePatArc:
    case KgeoTypePatLine:
    case KgeoTypePatThrmRndLand:
    case KgeoTypePatThrmSqrLand:
        switch (o.kind) {
        case Operand::kPoint: return PointFigure(o.point, f, a);
        case Operand::kLine: return LineFigure(o.line, f, a);
        default: return BoxFigure(o.box, f, a);
        }
    case KgeoTypeText: {
        KgeoPolygon outline;
        // Without an outline there is nothing to measure, and the caller gets none instead of a
        // distance relation.
        return KgeoTextOutline(static_cast<const KgeoText&>(f), &outline) ? again(outline) : KpatClearanceNone;
    }
    case KgeoTypeRectangle: {
        KgeoPoint corners[4];
        static_cast<const KgeoRectangle&>(f).Corners(corners);
        return again(KgeoPolygon(corners, 4));
    }
    case KgeoTypeOval: {
        KgeoOblong oblong;
        return static_cast<const KgeoOval&>(f).ToOblong(&oblong) ? again(oblong) : KpatClearanceFarther;
    }
    case KgeoTypePatPolyline: return Polyline(o, static_cast<const KpatPolyline&>(f), a);
    case KgeoTypePatPolygon: return PatPolygon(o, static_cast<const KpatPolygon&>(f), a);
    case KgeoTypePatSurface:
    case KgeoTypePatMeshPlane: return Surface(o, static_cast<const KpatSurface&>(f), a);
    case KgeoTypePatRectangle:
    case KgeoTypePatFillet:
    case KgeoTypePatSquareHole: return ViaConversion(f, again);
    default: {
        // Types without a case are measured as their bounding box, which can make them appear
        // nearer than their true shape but not farther.
        const KgeoBox fb = BoxOf(f);
        switch (o.kind) {
        case Operand::kPoint: return Thin(fb.DistanceToPoint(o.point), a);
        case Operand::kLine: return KpatClearanceBoxFigure(fb, o.line, static_cast<int>(a));
        default: return Thin(BoxDistance(o.box.Rep(), fb.Rep()), a);
        }
    }
    }
}

}  // namespace

// For callers that do not distinguish contact: touching becomes closer for a positive clearance
// and equal for a zero or negative one. Other relations pass unchanged.
int KpatFoldTouching(int relation, int clearance)
{
    if (relation != KpatClearanceTouching)
        return relation;
    return KgeoCompare(clearance, 0) == 1 ? KpatClearanceCloser : KpatClearanceEqual;
}

// Two tests on the distance x to the centre avoid the exact measurement where they can. The result
// may be touching, as it is not folded here.
int KpatCompareClearanceArcPoint(const KgeoArc& arc, const KgeoPoint& p, int clearance, const KgeoRealPoint& centre)
{
    const double x = centre.DistanceToPoint(p);
    const double r = arc.radius;
    const double tol2 = 2.0 * KgeoGetTolerance();
    // The arc is nowhere nearer than x - r. With r = 100, x = 200 and clearance 20 that is 100, so
    // the point is farther if twice the tolerance stays below 80.
    if (r + clearance + tol2 < x)
        return KpatClearanceFarther;
    // The arc is nowhere farther than x + r; if even that is below the clearance, no angle has to
    // be looked at.
    if (x + r + tol2 < clearance)
        return KpatClearanceCloser;
    return Thin(arc.DistanceAbout(p, centre), clearance);
}

int KpatClearancePointFigure(const KgeoPoint& p, const KgeoFigure& f, int clearance)
{
    // The scope object is named so that it lasts until the comparison has returned.
    const KpatQuietScope quiet;
    return PointFigure(p, f, clearance);
}

int KpatClearanceLineFigure(const KgeoLine& l, const KgeoFigure& f, int clearance)
{
    const KpatQuietScope quiet;
    return LineFigure(l, f, clearance);
}

int KpatClearanceBoxFigure(const KgeoBox& b, const KgeoFigure& f, int clearance)
{
    // The walks above also call this function for single pieces, so these scopes nest.
    const KpatQuietScope quiet;
    return BoxFigure(b, f, clearance);
}

int KpatCompareClearanceBoxFigure(const KgeoBox& b, const KgeoFigure& f, int clearance)
{
    const KpatQuietScope quiet;
    // The same comparison as KpatClearanceBoxFigure, but touching is folded away before it reaches
    // the caller.
    return KpatFoldTouching(BoxFigure(b, f, clearance), clearance);
}

int KpatCompareClearancePointLine(const KgeoPoint& p, const KgeoFigure& line, int clearance)
{
    // Uses the distance as the figure itself measures it; no reach is added here.
    return KpatFoldTouching(Thin(line.DistanceToPoint(p), clearance), clearance);
}

int KpatCompareClearanceWideArcLine(const KpatArc& arc, const KgeoLine& line, int clearance)
{
    const KpatQuietScope quiet;
    // The segment is the operand and the arc the figure, so LineFigure takes care of the width and
    // of tapered arcs.
    return KpatFoldTouching(LineFigure(line, arc, clearance), clearance);
}
