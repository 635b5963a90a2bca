// Transforms of the board polyline: its records through the shared record transforms (arcs keep their
// widths), the dash lengths with a scaling, and the tangent-arc repair after the transforms that change
// angles or lengths.
#include "pattern/kpat_polyline.h"

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_tolerance.h"
#include "pattern/kpat_vertex_transform.h"

// Applies turns, moves, mirrors and scalings by handing the polyline's record array to the shared
// record functions, which are told to keep the arc widths wherever they take that choice. A turn
// that is not a right angle or a change of size is followed by RepairTangentArcs, which has to see
// the records after they are transformed. The methods that return int give 1 when the records were
// changed and 0 when there was nothing to work on.
int KpatPolyline::Rotate(double angle, const KgeoPoint& centre)
{
    bool rightAngle = true;
    if (!KpatRotateVertices(Records(), Capacity(), angle, centre, KpatArcWidthsKept, &rightAngle))
        return 0;
    if (!rightAngle && KpatTangentArcRepairEnabled())
        RepairTangentArcs();
    return 1;
}

void KpatPolyline::Transform(const KgeoAffine& t)
{
    KpatTransformVertices(Records(), VertexCount(), t, KpatArcWidthsKept);
    const int degrees = KgeoClassifyAngle45(t.Angle());
    const bool rightAngle = degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
    // Either condition is enough: a 45 degree turn at ratio 1 asks for the repair, as does a
    // quarter turn at ratio 2, but a quarter turn at ratio 1 does not.
    if ((!rightAngle || t.Ratio().Value() != 1.0) && KpatTangentArcRepairEnabled())
        RepairTangentArcs();
}

int KpatPolyline::Move(const KgeoPoint& offset)
{
    if (Records() == nullptr || Capacity() < 1)
        return 0;
    KpatMoveVertices(Records(), Capacity(), offset);
    return 1;
}

int KpatPolyline::MirrorPoint(const KgeoPoint& c)
{
    if (Records() == nullptr || Capacity() < 1)
        return 0;
    KpatMirrorVertices(Records(), Capacity(), c, true, true, KpatArcWidthsKept);
    return 1;
}

int KpatPolyline::MirrorX(const KgeoPoint& c)
{
    if (Records() == nullptr || Capacity() < 1)
        return 0;
    KpatMirrorVertices(Records(), Capacity(), c, true, false, KpatArcWidthsKept);
    return 1;
}

int KpatPolyline::MirrorY(const KgeoPoint& c)
{
    if (Records() == nullptr || Capacity() < 1)
        return 0;
    KpatMirrorVertices(Records(), Capacity(), c, false, true, KpatArcWidthsKept);
    return 1;
}

int KpatPolyline::Scale(double factor, const KgeoPoint& centre)
{
    if (Records() == nullptr || Capacity() < 1)
        return 0;
    // Dash lengths stay whole numbers: 25 at factor 0.5 gives 12.5 and is stored as 12. The check
    // above comes first, so a call that returns 0 leaves them unscaled.
    dash1 = KgeoTruncate(factor * dash1);
    dash2 = KgeoTruncate(factor * dash2);
    dash3 = KgeoTruncate(factor * dash3);
    KpatScaleVertices(Records(), Capacity(), factor, centre, KpatArcWidthsKept);
    if (factor != 1.0)
        RepairTangentArcs();
    return 1;
}
