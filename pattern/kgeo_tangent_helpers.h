// Small real-number helpers shared by the crossing, offset and outline code: direction and sweep angles,
// points set off sideways from a direction, the crossing of two tangents of a circle, the angular span test
// of an arc, and the arcs of a given radius tangent to two circles or to a circle and a line, and the
// tangent lines from a point to a circle. The wide-arc and wide-line outlines of the pattern figures are
// their main users. Pure functions on caller storage; angles are radians, counter-clockwise with y up.
//
// The circle constructions take the circle as their first argument (KgeoCircleTangents...): they are the
// circle's operations, kept here beside the other helpers of the outline code.
#pragma once

#include <cmath>
#include <cstdint>

#include "foundation/kgeo_point.h"
#include "geometry/kgeo_box_rep.h"

class KgeoArc;
class KgeoCircle;
class KgeoFigure;
class KgeoLine;
class KgeoLineEqu;

// Angle of q - p in (-pi, pi]; on the y axis exactly pi/2 or -pi/2, and 0 for p = q.
double KgeoRealDirectionAngle(const KgeoRealPoint& p, const KgeoRealPoint& q);
// Counter-clockwise angle about c from the direction towards a to the direction towards b, in [0, 2 pi).
double KgeoRealSweepAngle(const KgeoRealPoint& a, const KgeoRealPoint& c, const KgeoRealPoint& b);
// The same for integer points, the common point in the middle: the angle at b from a to c.
double KgeoSweepAngle(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& c);

// The points at distance d from p on the left and on the right of the direction p -> q; both p when p = q.
// Inline: every round join of a track outline takes two.
inline void KgeoRealPerpendicularPoints(const KgeoRealPoint& p, const KgeoRealPoint& q, KgeoRealPoint* left,
                                        KgeoRealPoint* right, double d)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len == 0.0) {
        *left = p;
        *right = p;
        return;
    }
    *left = {p.x - d * dy / len, p.y + d * dx / len};
    *right = {p.x + d * dy / len, p.y - d * dx / len};
}
// Crossing of the tangents at a and at b of a circle about c (the lines through a and b perpendicular to
// c - a and c - b); a itself when a = b. The caller makes sure the tangents are not parallel. Inline: the
// inner point of every round join.
inline KgeoRealPoint* KgeoRealTangentIntersection(KgeoRealPoint* out, const KgeoRealPoint& c, const KgeoRealPoint& a,
                                                  const KgeoRealPoint& b)
{
    if (a.x == b.x && a.y == b.y) {
        *out = a;
        return out;
    }
    const double ux = c.x - a.x, uy = c.y - a.y;
    const double wx = c.x - b.x, wy = c.y - b.y;
    const double ua = ux * a.x + uy * a.y;
    const double wb = wx * b.x + wy * b.y;
    const double det = uy * wx - ux * wy;
    *out = {(uy * wb - wy * ua) / det, (wx * ua - ux * wb) / det};
    return out;
}

// 1 when the direction from the centre to the point lies within the arc's sweep: 0 for radius 0 or the
// point at the centre; 1 for a whole circle and for either end point exactly.
int KgeoArcSpansPoint(const KgeoArc& arc, const KgeoRealPoint& centre, const KgeoRealPoint& point);

// The point as the pair's first point and the figure's nearest point to it (its NearestToPoint) as the
// second; answers that distance.
int KgeoNearestPointsPointPolygon(const KgeoPoint& point, const KgeoFigure& polygon, KgeoBoxRep* pair);

// The two arcs of radius a tangent to both circles. Enclosing set: arcs whose circle holds both (a at least
// both radii), the first about the centre that does not lie right of the line c1 -> c2, direction 0, the
// second direction 1. Enclosing clear: arcs touching both from outside, the first about the centre that
// does not lie left of that line, direction 1, the second direction 0. Each arc runs from its tangent point
// on c1 to its tangent point on c2. 0 (nothing written) when one circle contains the other or no such arc
// exists; 1 when both arcs are written.
int KgeoCircleTangentsToCircle(const KgeoCircle& c1, const KgeoCircle& c2, std::int32_t a, KgeoArc arcs[2],
                               int enclosing);
// The arc about p of radius a from the foot of the perpendicular from p on the line to the point where the
// line through p and the circle's centre meets the circle (the nearer of the two crossings, or the farther
// with `far` set). 1 when the arc turns (the three points are not collinear).
int KgeoCircleTangentArcToLine(const KgeoCircle& circle, const KgeoLineEqu& line, const KgeoPoint& p, KgeoArc* arc,
                               int far, std::int32_t a);
// The arcs of radius a tangent to the circle and to the line: 0, 2 or 4 written.
int KgeoCircleTangentsToLine(const KgeoCircle& circle, const KgeoLineEqu& line, std::int32_t a, KgeoArc arcs[4]);
// The two lines from p to the circle's tangent points, the first to the point right of the line p -> centre.
// 0 when p lies on or inside the circle.
int KgeoCircleTangentsFromPoint(const KgeoCircle& circle, const KgeoPoint& p, KgeoLine lines[2]);
