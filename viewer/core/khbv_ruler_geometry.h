// Ruler geometry: where a horizontal or vertical angle lock puts a measurement. With a lock the second
// point of the ruler lies on the horizontal (x lock) or vertical (y lock) line through the cursor, and what
// counts is the distance along that line. For two figures this finds a pair of points with equal y
// (horizontal pair) or equal x (vertical pair) as close as possible along x (or y), the measured pair M,
// together with the true pair T of points on the figures from which M was made (T equals M where nothing
// moved).
//
// Figures by type code: dots, lines and arcs are measured directly; board polylines, polygons and surfaces
// (outline, then each window) are split into their line and arc elements, and every pair of elements is
// tried: the smaller distance wins, and of two equal ones the pair whose measured points lie nearer their
// true points (a tie takes the later). Any other figure (a circle itself, for one) gives no pair.
//
// The vertical family is the horizontal one with x and y exchanged. A crossing coordinate is computed in
// extended precision and truncated toward zero. 0x7fffffff stands for no distance.
#pragma once

#include "foundation/kgeo_point.h"

#include <cstdint>

class KgeoArc;
class KgeoFigure;
class KgeoLine;

// {x1, y1} on or of the first figure, {x2, y2} of the second.
struct KhbvPointPair {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    KgeoPoint First() const { return {x1, y1}; }
    KgeoPoint Second() const { return {x2, y2}; }
    bool operator==(const KhbvPointPair&) const = default;
};

constexpr std::int64_t KhbvNoDistance = 0x7fffffff;

// The pair of two figures: 1 with M (and T when given) written, 0 with both untouched.
int KhbvRulerPairX(const KgeoFigure& first, const KgeoFigure& second, KhbvPointPair* measured, KhbvPointPair* truePair);
int KhbvRulerPairY(const KgeoFigure& first, const KgeoFigure& second, KhbvPointPair* measured, KhbvPointPair* truePair);
std::int64_t KhbvRulerPairDx(const KhbvPointPair& pair);
std::int64_t KhbvRulerPairDy(const KhbvPointPair& pair);

// The crossing of a segment with the horizontal (vertical) line through p: 0 for a segment along that
// line, or when p lies beyond the segment's span without clamping; with clamping the nearer end then.
int KhbvLineAtY(const KgeoLine& line, const KgeoPoint& p, KgeoPoint* crossing, bool clamp);
int KhbvLineAtX(const KgeoLine& line, const KgeoPoint& p, KgeoPoint* crossing, bool clamp);

// The leftmost and rightmost (bottom and top) points of an arc's circle, each replaced by the arc's end
// further that way when the arc does not reach it; the flags tell which are true extremes. Answers the
// right (top) flag.
int KhbvArcExtremesX(const KgeoArc& arc, KgeoPoint* low, KgeoPoint* high, int* lowTrue, int* highTrue);
int KhbvArcExtremesY(const KgeoArc& arc, KgeoPoint* low, KgeoPoint* high, int* lowTrue, int* highTrue);
// The extreme of an arc chosen for a point: the only true one, or of two (or, with `anyway`, of none) the
// one nearer along the measuring axis (a tie takes the high one). 0 when none is true and not `anyway`.
int KhbvArcExtremeNearX(const KgeoArc& arc, const KgeoPoint& p, KgeoPoint* extreme, int anyway);
int KhbvArcExtremeNearY(const KgeoArc& arc, const KgeoPoint& p, KgeoPoint* extreme, int anyway);
