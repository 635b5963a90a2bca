// Leader texts: see kpat_dim_leader_text.h.
#include "pattern/kpat_dim_leader_text.h"

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"

#include <cmath>

// Keeps a leader's arrow and its two points in step with the dimension text they belong to,
// through copying, transforms and measuring. Each transform runs the base class's version on the
// texts first; those that answer an int return 0 before the leader is touched if that fails.
// Rotation and the mirrors then build an affine and pass it to MapLeader, while the other
// transforms change the arrow and points directly. The copy constructor in the header delegates
// here, where the cast finds the leader fields; a plain dimension text leaves them at their
// defaults.
KpatDimLeaderText::KpatDimLeaderText(const KpatDimText& text) : KpatDimText(text)
{
    if (const auto* leader = dynamic_cast<const KpatDimLeaderText*>(&text)) {
        arrow = leader->arrow;
        circleLeader = leader->circleLeader;
        arrowExtension = leader->arrowExtension;
        firstPoint = leader->firstPoint;
        secondPoint = leader->secondPoint;
    }
}

KpatDimLeaderText& KpatDimLeaderText::operator=(const KpatDimLeaderText& other)
{
    KpatDimText::operator=(other);
    arrow = other.arrow;
    circleLeader = other.circleLeader;
    arrowExtension = other.arrowExtension;
    firstPoint = other.firstPoint;
    secondPoint = other.secondPoint;
    return *this;
}

void KpatDimLeaderText::MapLeader(const KgeoAffine& t)
{
    // Only the tip is mapped and arrow.length stays as it is. That suits the callers, since
    // rotations and mirrors keep distances.
    arrow.tip = t.Apply(arrow.tip);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
}

int KpatDimLeaderText::Rotate(double angle, const KgeoPoint& centre)
{
    if (!KpatDimText::Rotate(angle, centre))
        return 0;
    KgeoAffine t;
    t.RotateAbout(centre, angle);
    MapLeader(t);
    return 1;
}

void KpatDimLeaderText::Transform(const KgeoAffine& t)
{
    KpatDimText::Transform(t);
    // The arrow takes the whole affine itself here, where MapLeader would change only its tip.
    arrow.Transform(t);
    firstPoint = t.Apply(firstPoint);
    secondPoint = t.Apply(secondPoint);
}

int KpatDimLeaderText::Move(const KgeoPoint& offset)
{
    // The texts go first, then the arrow. A 0 from either leaves the two points where they were,
    // but does not undo what has already moved.
    if (!KpatDimText::Move(offset) || !arrow.Move(offset))
        return 0;
    firstPoint += offset;
    secondPoint += offset;
    return 1;
}

int KpatDimLeaderText::MirrorPoint(const KgeoPoint& c)
{
    if (!KpatDimText::MirrorPoint(c))
        return 0;
    KgeoAffine t;
    // The two mirrors together make a half turn about c: with c at (10, 20), the point (13, 25)
    // goes to (7, 15).
    t.MirrorX(c.x);
    t.MirrorY(c.y);
    MapLeader(t);
    return 1;
}

int KpatDimLeaderText::MirrorX(const KgeoPoint& c)
{
    if (!KpatDimText::MirrorX(c))
        return 0;
    KgeoAffine t;
    t.MirrorX(c.x);
    MapLeader(t);
    return 1;
}

int KpatDimLeaderText::MirrorY(const KgeoPoint& c)
{
    if (!KpatDimText::MirrorY(c))
        return 0;
    KgeoAffine t;
    t.MirrorY(c.y);
    MapLeader(t);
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
    KgeoPoint points[2] = {firstPoint, secondPoint};
    KgeoScalePoints(points, 2, factor, centre);
    firstPoint = points[0];
    secondPoint = points[1];
    return 1;
}

KgeoBoxRep* KpatDimLeaderText::BoundingBox(KgeoBoxRep* out) const
{
    // This must come first: it fills the box that the calls below only grow.
    KpatDimText::BoundingBox(out);
    out->IncludePoint(arrow.tip);
    out->IncludePoint(firstPoint);
    if (circleLeader) {
        // The differences are taken in double because two 32-bit coordinates can lie further apart
        // than 32 bits hold.
        const double dx = double(secondPoint.x) - firstPoint.x;
        const double dy = double(secondPoint.y) - firstPoint.y;
        const std::int32_t radius = KgeoClamp32(KgeoRound(std::sqrt(dx * dx + dy * dy)));
        KgeoBoxRep circle;
        // With the centre at (0, 0) and the first point at (3, 4) the radius is 5 and the box runs
        // from -5 to 5 both ways. Near the coordinate limits the edges are clamped instead of
        // wrapping.
        circle.SetCoords(KgeoClamp32(std::int64_t{secondPoint.x} - radius), KgeoClamp32(std::int64_t{secondPoint.y} - radius),
                         KgeoClamp32(std::int64_t{secondPoint.x} + radius), KgeoClamp32(std::int64_t{secondPoint.y} + radius));
        out->Include(circle);
    } else {
        out->IncludePoint(secondPoint);
    }
    if (arrowExtension == 1 && arrow.length >= 1) {
        // The arrow line runs from the point at the arrow's length beyond the tip, away from the bend.
        KgeoPoint beyond;
        KgeoLine(arrow.tip, firstPoint).PointBeforeStart(&beyond, arrow.length);
        out->IncludePoint(beyond);
    }
    return out;
}
