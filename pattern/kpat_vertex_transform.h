// In-place geometric transforms of vertex-record arrays, shared by board polygons (whose arcs carry no
// widths: a transformed triple is written back with widths 0) and board polylines (whose arcs keep their
// start and end widths). Point records are mapped point by point; an arc triple is read as an arc,
// transformed as a figure and written back whole, so its direction bits follow a mirror; fillet records
// hold sizes, not coordinates: the length-changing transforms scale their three size words once each (an
// unset word of -1 stays -1) and the others leave them alone. Other records are passed over.
//
// Rotation classifies the angle (KgeoClassifyAngle45): multiples of 90 degrees are exact integer moves,
// odd multiples of 45 degrees use sqrt(1/2), any other angle cos and sin, each result rounded half away
// from zero. Whether a rotation was exact is answered per call, so that one inexact rotation never changes
// what another does.
#pragma once

#include "foundation/kgeo_point.h"

class KgeoAffine;
struct KpatVertex;

enum KpatArcWidths : int {
    KpatArcWidthsDropped = 0,   // polygons: arcs rewritten with widths 0
    KpatArcWidthsKept = 1,      // polylines: arcs keep their widths (scaled with the arc)
};

// Rotates `count` records about a centre; 0 for a null array or count < 1, else 1. *rightAngle (when given)
// tells whether the angle was a multiple of 90 degrees (no rounding took place).
int KpatRotateVertices(KpatVertex* records, int count, double angle, const KgeoPoint& centre, KpatArcWidths widths,
                       bool* rightAngle);
// Maps the records through an affine record: points by Apply, point widths (corner radii) and fillet sizes
// by ScaleLength.
void KpatTransformVertices(KpatVertex* records, int count, const KgeoAffine& t, KpatArcWidths widths);
// Translates points and the start and end points of arc triples.
void KpatMoveVertices(KpatVertex* records, int count, const KgeoPoint& v);
// Mirrors about a point (both flags), about the vertical line through c (mirrorX) or the horizontal one
// (mirrorY).
void KpatMirrorVertices(KpatVertex* records, int count, const KgeoPoint& c, bool mirrorX, bool mirrorY,
                        KpatArcWidths widths);
// Scales about a centre: points rounded, widths and fillet sizes multiplied and rounded.
void KpatScaleVertices(KpatVertex* records, int count, double factor, const KgeoPoint& centre, KpatArcWidths widths);

// The tangent-arc repair after rotations and affine transforms of board polygons and polylines is switched
// off by any non-empty value of KHB_NO_REPAIR_TARC (read once per process).
bool KpatTangentArcRepairEnabled();
// Forgets the value read, so that tests can change the variable.
void KpatResetTangentArcRepairSetting();
