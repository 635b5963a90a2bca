// The concrete dimensions and the leader text (kpat_dim_figures.h).
#include "pattern/kpat_dim_figures.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/kgeo_angle.h"
#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line_equ.h"
#include "pattern/kpat_dim_settings.h"

namespace {

// Measures, maps and boxes the dimensions and the leader text. The radius and diameter kinds map
// their two arrows and then let KpatDimension do the rest, the linear and angle kinds build on
// KpatDimAssist, and the leader text adds an arrow and two points to KpatDimText. Lines and
// DimensionArcs derive the drawn geometry from the arrows on request, and the bounding boxes are
// built from the same results. The angle dimension stores no vertex: Centre works it out from the
// assist lines each time, and both the arcs and the measured length depend on its answer.
int RoundedDistance(const KgeoPoint& a, const KgeoPoint& b)
{
    return KgeoRound(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

KgeoPoint ScaledAbout(const KgeoPoint& p, double factor, const KgeoPoint& c)
{
    // The difference is taken in double, so distant coordinates cannot overflow, and rounding
    // comes last. With p.x 15, c.x 10 and factor 2 the result is 20.
    return {KgeoRound(c.x + factor * (static_cast<double>(p.x) - c.x)),
            KgeoRound(c.y + factor * (static_cast<double>(p.y) - c.y))};
}

// The direction of a line from its start to its end, normalised into [0, 2 pi); axis cases exact.
double LineAngle(const KgeoLine& l)
{
    const double dx = l.Dx();
    const double dy = l.Dy();
    double a = 0.0;
    // A line of no length gets angle 0. A line straight down gets -pi/2, which normalising turns
    // into 3 pi/2.
    if (dx == 0)
        a = dy > 0 ? std::numbers::pi / 2 : dy < 0 ? -std::numbers::pi / 2 : 0.0;
    else
        a = std::atan2(dy, dx);
    KgeoAngle angle(a);
    angle.Normalize();
    return angle.Value();
}

}  // namespace

// ---- radius and diameter

KpatDimTwoArrows::KpatDimTwoArrows(const KpatDimension& other)
    : KpatDimension(other), first(other.FirstArrow()), second(other.SecondArrow())
{
}

KpatDimTwoArrows& KpatDimTwoArrows::Assign(const KpatDimension& other)
{
    KpatDimension::Assign(other);
    // The arrows are read through the virtual getters, so the source may be another kind of
    // dimension.
    first = other.FirstArrow();
    second = other.SecondArrow();
    return *this;
}

int KpatDimTwoArrows::MeasuredLength() const { return RoundedDistance(first.tip, second.tip); }

// The answers of the two arrows are dropped and only the base's answer is returned. Move, the
// mirrors and Scale do the same, unlike the leader text, which stops at the first 0.
int KpatDimTwoArrows::Rotate(double angle, const KgeoPoint& centre)
{
    first.Rotate(angle, centre);
    second.Rotate(angle, centre);
    return KpatDimension::Rotate(angle, centre);
}

void KpatDimTwoArrows::Transform(const KgeoAffine& t)
{
    first.Transform(t);
    second.Transform(t);
    KpatDimension::Transform(t);
}

int KpatDimTwoArrows::Move(const KgeoPoint& v)
{
    first.Move(v);
    second.Move(v);
    return KpatDimension::Move(v);
}

int KpatDimTwoArrows::MirrorPoint(const KgeoPoint& c)
{
    first.MirrorPoint(c);
    second.MirrorPoint(c);
    return KpatDimension::MirrorPoint(c);
}

int KpatDimTwoArrows::MirrorX(const KgeoPoint& c)
{
    first.MirrorX(c);
    second.MirrorX(c);
    return KpatDimension::MirrorX(c);
}

int KpatDimTwoArrows::MirrorY(const KgeoPoint& c)
{
    first.MirrorY(c);
    second.MirrorY(c);
    return KpatDimension::MirrorY(c);
}

int KpatDimTwoArrows::Scale(double factor, const KgeoPoint& centre)
{
    first.Scale(factor, centre);
    second.Scale(factor, centre);
    return KpatDimension::Scale(factor, centre);
}

KgeoBoxRep* KpatDimTwoArrows::BoundingBox(KgeoBoxRep* out) const
{
    // Lines is virtual, so this one box routine serves both kinds. The array holds the diameter's
    // maximum of three, and a new subclass must not write more.
    KgeoLine lines[3];
    const int n = Lines(lines);
    KpatBoxAccumulator box;
    for (int i = 0; i < n; ++i)
        box.IncludeSpan(lines[i].start, lines[i].end);
    IncludeText(box);
    return box.Write(out);
}

int KpatRadiusDimension::Lines(KgeoLine* out) const
{
    int n = 0;
    // The flag counts only with the arrows outside. Inside, the line between the tips is always
    // given, so the count is never 0.
    if (arrowPlacement == 0 || (lineFlags & LineBetweenTipsLeftOut) == 0)
        out[n++] = KgeoLine(first.tip, second.tip);
    if (arrowPlacement != 0)
        out[n++] = KgeoLine(first.tip, second.BeyondTip(first.tip));
    return n;
}

KgeoFigure* KpatRadiusDimension::Clone() const { return new KpatRadiusDimension(*this); }
int KpatRadiusDimension::TypeCode() const { return KgeoTypePatRadiusDimension; }

int KpatDiameterDimension::Lines(KgeoLine* out) const
{
    int n = 0;
    if (arrowPlacement == 0 || (lineFlags & LineBetweenTipsLeftOut) == 0)
        out[n++] = KgeoLine(first.tip, second.tip);
    if (arrowPlacement != 0) {
        // Each arrow is extended away from the other's tip, so the two extra lines lie outside the
        // measured span and leave the gap open when the middle line is left out.
        out[n++] = KgeoLine(first.tip, first.BeyondTip(second.tip));
        out[n++] = KgeoLine(second.tip, second.BeyondTip(first.tip));
    }
    return n;
}

KgeoFigure* KpatDiameterDimension::Clone() const { return new KpatDiameterDimension(*this); }
int KpatDiameterDimension::TypeCode() const { return KgeoTypePatDiameterDimension; }

// ---- linear

KpatLinearDimension::KpatLinearDimension(const KpatLinearDimension& other)
    : KpatDimAssist(other), linearOption(other.linearOption), measureDirection(other.measureDirection)
{
}

KpatLinearDimension& KpatLinearDimension::Assign(const KpatLinearDimension& other)
{
    KpatDimAssist::Assign(other);
    linearOption = other.linearOption;
    measureDirection = other.measureDirection;
    return *this;
}

int KpatLinearDimension::MeasuredLength() const
{
    // The differences are taken in 64 bits because two 32-bit coordinates can lie further apart
    // than an int holds; the result is then clamped. Tips at (0, 0) and (30, 40) measure 40
    // vertically, 30 horizontally and 50 otherwise.
    const std::int64_t dx = std::int64_t{first.tip.x} - second.tip.x;
    const std::int64_t dy = std::int64_t{first.tip.y} - second.tip.y;
    switch (measureDirection) {
    case MeasureVertical: return KgeoClamp32(dy < 0 ? -dy : dy);
    case MeasureHorizontal: return KgeoClamp32(dx < 0 ? -dx : dx);
    default: return RoundedDistance(first.tip, second.tip);
    }
}

KgeoFigure* KpatLinearDimension::Clone() const { return new KpatLinearDimension(*this); }
int KpatLinearDimension::TypeCode() const { return KgeoTypePatLinearDimension; }

// ---- angle

KpatAngleDimension::KpatAngleDimension(const KpatDimAssist& other) : KpatDimAssist(other)
{
    // Any other kind of assist dimension is accepted too; angleMode then keeps its default of 1.
    if (const auto* angle = dynamic_cast<const KpatAngleDimension*>(&other))
        angleMode = angle->angleMode;
}

// The cast picks the constructor above, which takes the base type; without it this constructor
// would delegate to itself.
KpatAngleDimension::KpatAngleDimension(const KpatAngleDimension& other)
    : KpatAngleDimension(static_cast<const KpatDimAssist&>(other))
{
}

KpatAngleDimension& KpatAngleDimension::Assign(const KpatAngleDimension& other)
{
    KpatDimAssist::Assign(other);
    angleMode = other.angleMode;
    return *this;
}

int KpatAngleDimension::Centre(KgeoPoint& out) const
{
    KgeoLine l1;
    KgeoLine l2;
    FirstAssistLine(l1);
    SecondAssistLine(l2);
    // Parallel assist lines have no single crossing, so they are sorted out before the line
    // equations are used.
    if ((l1.end - l1.start).DirectionRelation(l2.end - l2.start) != 0)
        return KgeoLineEqu(l1.start, l1.end).IntersectionPoint(KgeoLineEqu(l2.start, l2.end), &out);
    // The sum is formed in 64 bits so that it cannot overflow, and the shift rounds down: 3 and 6
    // give 4, -3 and 0 give -2.
    out = {static_cast<std::int32_t>((std::int64_t{second.tip.x} + first.tip.x) >> 1),
           static_cast<std::int32_t>((std::int64_t{second.tip.y} + first.tip.y) >> 1)};
    return 1;
}

// The caller must provide room for three arcs, the most this writes.
int KpatAngleDimension::DimensionArcs(KgeoArc* out) const
{
    KgeoPoint c;
    if (!Centre(c))
        return 0;
    const KgeoArc main(std::uint16_t{KgeoArc::Clockwise}, first.tip, c, second.tip);
    if (arrowPlacement == 0) {
        out[0] = main;
        return 1;
    }
    // The pieces below divide by the radius, so a radius of 0 ends here. The single arc with the
    // arrows inside needs no division and has already been returned.
    if (main.radius == 0)
        return 0;
    const double r = main.radius;
    const double a = main.StartAngle();
    const double b = main.EndAngle();
    int n = 0;
    if ((lineFlags & LineBetweenTipsLeftOut) == 0)
        out[n++] = main;
    // Arrow length over radius is the angle of the piece in radians: length 50 on radius 200 gives
    // 0.25. The main arc runs clockwise, towards smaller angles, so the stretch before its start
    // lies at a plus that angle and the stretch after its end at b minus it. Both pieces run
    // towards their tip, hence their opposite directions.
    out[n++] = KgeoArc(c, main.radius, a + first.length / r, a, KgeoArc::Clockwise);
    out[n++] = KgeoArc(c, main.radius, b - second.length / r, b, 0);
    return n;
}

int KpatAngleDimension::MeasuredLength() const
{
    KgeoPoint c;
    if (!Centre(c))
        return 0;
    // The feet are used here, not the tips that DimensionArcs draws through. A result of 0 can
    // therefore mean a missing vertex as well as no length.
    return KgeoArc(std::uint16_t{KgeoArc::Clockwise}, first.foot, c, second.foot).Length();
}

double KpatAngleDimension::MeasuredAngle() const
{
    KgeoLine l1;
    KgeoLine l2;
    FirstAssistLine(l1);
    SecondAssistLine(l2);
    // The order of the lines matters: directions pi/4 and 3 pi/4 give -pi/2, normalised to 3 pi/2,
    // while the reverse order gives pi/2. No vertex is needed, so parallel lines have an angle
    // too.
    KgeoAngle difference(LineAngle(l1) - LineAngle(l2));
    difference.Normalize();
    return difference.Value();
}

void KpatAngleDimension::SwapArrows()
{
    // Both arrows are copied out before either is written, since the first assignment overwrites
    // an arrow the second still needs.
    KpatDimAstArrow a;
    KpatDimAstArrow b;
    GetFirstArrow(a);
    GetSecondArrow(b);
    first.Assign(b);
    second.Assign(a);
}

void KpatAngleDimension::Transform(const KgeoAffine& t)
{
    KpatDimAssist::Transform(t);
    const int mirrors = t.MirrorFlags(0);
    // DimensionArcs always runs clockwise from the first tip to the second, and a mirror of one
    // axis reverses that sense, so without the swap a quarter-turn angle would be drawn as three
    // quarters. Mirroring both axes is a half turn, which keeps the sense and needs no swap.
    if (mirrors == 1 || mirrors == 2)
        SwapArrows();
}

int KpatAngleDimension::MirrorX(const KgeoPoint& c)
{
    SwapArrows();
    return KpatDimAssist::MirrorX(c);
}

int KpatAngleDimension::MirrorY(const KgeoPoint& c)
{
    SwapArrows();
    return KpatDimAssist::MirrorY(c);
}

KgeoBoxRep* KpatAngleDimension::BoundingBox(KgeoBoxRep* out) const
{
    KpatBoxAccumulator box;
    IncludeText(box);
    KgeoLine line;
    // The flag only keeps the assist line out of the box; Centre uses both lines whatever the
    // flags say.
    if ((first.flags & KpatDimAstArrow::NoAssistLine) == 0) {
        FirstAssistLine(line);
        box.IncludeSpan(line.start, line.end);
    }
    if ((second.flags & KpatDimAstArrow::NoAssistLine) == 0) {
        SecondAssistLine(line);
        box.IncludeSpan(line.start, line.end);
    }
    KgeoArc arcs[3];
    // When there is no vertex the count is 0, and the box still covers the text and the assist
    // lines.
    const int n = DimensionArcs(arcs);
    for (int i = 0; i < n; ++i)
        box.Include(arcs[i]);
    return box.Write(out);
}

KgeoFigure* KpatAngleDimension::Clone() const { return new KpatAngleDimension(*this); }
int KpatAngleDimension::TypeCode() const { return KgeoTypePatAngleDimension; }

// ---- leader text

KpatDimLeaderText::KpatDimLeaderText(const KpatDimText& other) : KpatDimText(other)
{
    // The type code is checked before the static cast. Any other text leaves the leader's fields
    // at their defaults.
    if (other.TypeCode() == KgeoTypePatDimLeaderText) {
        const auto& leader = static_cast<const KpatDimLeaderText&>(other);
        arrow = leader.arrow;
        circleLeader = leader.circleLeader;
        arrowExtension = leader.arrowExtension;
        firstPoint = leader.firstPoint;
        secondPoint = leader.secondPoint;
    }
}

KpatDimLeaderText& KpatDimLeaderText::Assign(const KpatDimText& other)
{
    if (this == &other)
        return *this;
    KpatDimText::operator=(other);
    // Assigning a text of another kind replaces only the text part; the arrow, points and options
    // keep their present values, where the constructor would give defaults.
    if (other.TypeCode() == KgeoTypePatDimLeaderText) {
        const auto& leader = static_cast<const KpatDimLeaderText&>(other);
        arrow = leader.arrow;
        circleLeader = leader.circleLeader;
        arrowExtension = leader.arrowExtension;
        firstPoint = leader.firstPoint;
        secondPoint = leader.secondPoint;
    }
    return *this;
}

void KpatDimLeaderText::LeaderCircle(KgeoCircle& out) const
{
    out = KgeoCircle(secondPoint, RoundedDistance(secondPoint, firstPoint));
}

void KpatDimLeaderText::MapLeader(const KgeoAffine& t)
{
    // Only the tip of the arrow is mapped; its other fields stay as they are. MirrorLine relies on
    // this, while the other operations go through the arrow's own methods.
    arrow.tip = t.Apply(arrow.tip);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
}

int KpatDimLeaderText::Rotate(double angle, const KgeoPoint& centre)
{
    // The arrow is not touched if the text answers 0, and the points change only after both have
    // succeeded. The same order holds in Move, Scale and the mirrors about a point or an axis.
    if (!KpatDimText::Rotate(angle, centre) || !arrow.Rotate(angle, centre))
        return 0;
    KgeoAffine t;
    t.RotateAbout(centre, angle);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
    return 1;
}

void KpatDimLeaderText::Transform(const KgeoAffine& t)
{
    KpatDimText::Transform(t);
    arrow.Transform(t);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
}

int KpatDimLeaderText::Move(const KgeoPoint& v)
{
    if (!KpatDimText::Move(v) || !arrow.Move(v))
        return 0;
    firstPoint = firstPoint + v;
    secondPoint = secondPoint + v;
    return 1;
}

int KpatDimLeaderText::MirrorPoint(const KgeoPoint& c)
{
    if (!KpatDimText::MirrorPoint(c) || !arrow.MirrorPoint(c))
        return 0;
    // Mirroring both axes at c amounts to a half turn about it: with c at (10, 5), the point (15,
    // 7) goes to (5, 3).
    KgeoAffine t;
    t.MirrorX(c.x);
    t.MirrorY(c.y);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
    return 1;
}

int KpatDimLeaderText::MirrorX(const KgeoPoint& c)
{
    if (!KpatDimText::MirrorX(c) || !arrow.MirrorX(c))
        return 0;
    KgeoAffine t;
    t.MirrorX(c.x);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
    return 1;
}

int KpatDimLeaderText::MirrorY(const KgeoPoint& c)
{
    if (!KpatDimText::MirrorY(c) || !arrow.MirrorY(c))
        return 0;
    KgeoAffine t;
    t.MirrorY(c.y);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
    return 1;
}

int KpatDimLeaderText::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    if (!KpatDimText::MirrorLine(a, b))
        return 0;
    KgeoAffine t;
    KgeoMirrorLineAffine(&t, a, b);
    MapLeader(t);
    return 1;
}

int KpatDimLeaderText::Scale(double factor, const KgeoPoint& centre)
{
    if (!KpatDimText::Scale(factor, centre) || !arrow.Scale(factor, centre))
        return 0;
    // The points are scaled directly and rounded to whole units, so scaling up and back down may
    // not restore them exactly.
    firstPoint = ScaledAbout(firstPoint, factor, centre);
    secondPoint = ScaledAbout(secondPoint, factor, centre);
    return 1;
}

KgeoBoxRep* KpatDimLeaderText::BoundingBox(KgeoBoxRep* out) const
{
    KpatBoxAccumulator box;
    KgeoBoxRep textBox;
    KpatDimText::BoundingBox(&textBox);
    box.Include(textBox);
    box.IncludeSpan(arrow.tip, firstPoint);
    // The circle takes the place of the second leader line. It passes through the first point up
    // to the rounding of its radius, so the leader ends on its rim and not at its centre.
    if (circleLeader != 0) {
        KgeoCircle circle;
        LeaderCircle(circle);
        box.Include(circle);
    } else {
        box.IncludeSpan(firstPoint, secondPoint);
    }
    // Only the value 1 adds the extension, whereas any value other than 0 selects the circle.
    if (arrowExtension == 1) {
        KgeoLine line;
        ArrowLine(line);
        box.IncludeSpan(line.start, line.end);
    }
    return box.Write(out);
}

KgeoFigure* KpatDimLeaderText::Clone() const { return new KpatDimLeaderText(*this); }

int KpatDimLeaderText::IsEqual(const KgeoFigure& other) const { return other.TypeCode() == TypeCode() ? 1 : 0; }

int KpatDimLeaderText::TypeCode() const { return KgeoTypePatDimLeaderText; }
