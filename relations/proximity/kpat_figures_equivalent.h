// Figure equivalence: whether the second figure can be brought onto the first by a move and a rotation
// (never a mirror), and with which rotation angles. KpatFiguresEquivalent compares the type codes and hands
// the figures to the row of a fixed table by type code (kpat_figures_equivalent.cpp); polygons, polylines
// and surfaces go through an outline matcher that is blind to moves, rotations and the starting vertex
// (kpat_outline_match.cpp).
//
// Results beside the answer: the candidate angles (radians in [-pi, pi)) appended to the caller's list
// (none when it passes null), and the process-wide alignment record KpatAlignment(), the transform of the
// last alignment computed, taking the second figure onto the first. Lengths, radii and widths compare
// within the integer tolerance unless a row says exactly. Not re-entrant (the alignment record and the
// arc-point sort buffer are process-wide).
#pragma once

#include "foundation/k_arrays.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box_rep.h"

class KgeoFigure;
class KpatPolygon;
class KpatSurface;

// 1 when the two figures have the same shape, else 0; angles appended to `angles` when it is not null.
int KpatFiguresEquivalent(const KgeoFigure& first, const KgeoFigure& second, KDoubleArray* angles);

// The alignment of the second pair (b0, b1) onto the first (a0, a1): the move a0 - b0, then the turn at a0
// from the moved b1 to a1, brought into [-pi, pi); the transform goes to KpatAlignment(). Answers the angle.
double KpatAlignPointPairs(const KgeoPoint& a0, const KgeoPoint& a1, const KgeoPoint& b0, const KgeoPoint& b1);
void KpatAppendAlignmentAngle(const KgeoPoint& a0, const KgeoPoint& a1, const KgeoPoint& b0, const KgeoPoint& b1,
                              KDoubleArray* angles);
// The transform of the last alignment (the identity at start).
KgeoAffine& KpatAlignment();

// The outline matcher of two board polygons. Plain form (enumerate 0): 1 when some cyclic shift of the
// second's outline matches the first's. Enumeration form: each call tries from *state on, appends the
// angle of the next matching shift and moves *state past it; *finished counts up when no further shift
// matches (a single non-line element sets *state to -1).
int KpatMatchOutlines(const KpatPolygon& a, const KpatPolygon& b, int enumerate, int* state, int* finished,
                      KDoubleArray* angles);
// The same outline elements in place (no move, no turn), up to the starting element; equal pen widths.
int KpatSameOutline(const KpatPolygon& a, const KpatPolygon& b);
