// Transforms of the board polygon: its records through the shared record transforms, the pen width with
// the affine's length scale, and the tangent-arc repair after the transforms that change angles or
// lengths.
#include "pattern/kpat_polygon.h"

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_vertex_transform.h"

// The record transform both turns the records and settles rightAngle. The tangent arcs are
// repaired only when that comes back false and the repair is enabled. If the record transform
// fails, 0 is answered and no repair runs.
int KpatPolygon::Rotate(double angle, const KgeoPoint& centre)
{
    bool rightAngle = true;
    if (!KpatRotateVertices(Records(), VertexCount(), angle, centre, KpatArcWidthsDropped, &rightAngle))
        return 0;
    if (!rightAngle && KpatTangentArcRepairEnabled())
        RepairTangentArcs();
    return 1;
}

void KpatPolygon::Transform(const KgeoAffine& t)
{
    penWidth = t.ScaleLength(penWidth);
    KpatTransformVertices(Records(), VertexCount(), t, KpatArcWidthsDropped);
    const int degrees = KgeoClassifyAngle45(t.Angle());
    const bool rightAngle = degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
    // Scaling counts as much as turning: a 90 degree turn with ratio 1.0 skips the repair, while
    // the same turn with ratio 2.0 reaches it.
    if ((!rightAngle || t.Ratio().Value() != 1.0) && KpatTangentArcRepairEnabled())
        RepairTangentArcs();
}

int KpatPolygon::Move(const KgeoPoint& offset)
{
    if (VertexCount() == 0)
        return 0;
    KpatMoveVertices(Records(), VertexCount(), offset);
    return 1;
}

int KpatPolygon::MirrorPoint(const KgeoPoint& c)
{
    if (VertexCount() == 0)
        return 0;
    KpatMirrorVertices(Records(), VertexCount(), c, true, true, KpatArcWidthsDropped);
    return 1;
}

int KpatPolygon::MirrorX(const KgeoPoint& c)
{
    if (VertexCount() == 0)
        return 0;
    KpatMirrorVertices(Records(), VertexCount(), c, true, false, KpatArcWidthsDropped);
    // Mirroring on one axis reverses the sense in which the outline runs, so the remembered
    // orientation no longer holds. MirrorPoint flips both axes, which equals a half turn, and so
    // keeps the flag.
    flags &= ~OrientationKnown;
    return 1;
}

int KpatPolygon::MirrorY(const KgeoPoint& c)
{
    if (VertexCount() == 0)
        return 0;
    KpatMirrorVertices(Records(), VertexCount(), c, false, true, KpatArcWidthsDropped);
    flags &= ~OrientationKnown;
    return 1;
}

int KpatPolygon::MirrorLine(const KgeoPoint& a, const KgeoPoint& b)
{
    const int result = KgeoFigure::MirrorLine(a, b);
    flags &= ~OrientationKnown;
    return result;
}

int KpatPolygon::Scale(double factor, const KgeoPoint& centre)
{
    if (VertexCount() == 0)
        return 0;
    KpatScaleVertices(Records(), VertexCount(), factor, centre, KpatArcWidthsDropped);
    // Unlike Rotate and Transform, this repair does not ask KpatTangentArcRepairEnabled; only a
    // factor of exactly 1.0 skips it.
    if (factor != 1.0)
        RepairTangentArcs();
    return 1;
}
