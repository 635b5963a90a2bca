// KgeoBoxRep: the plain box record {x1, y1, x2, y2} without virtual operations. Every figure's BoundingBox
// fills one; nearest-point operations hand back a pair of points in one ((x1, y1) on this figure, (x2, y2)
// on the other); drawing and display code pass extents in it. As a box its corners are sorted
// (x1 <= x2, y1 <= y2) by the operations that build it from corners; the record itself does not enforce it.
// A default record is (0, 0, 0, 0). Sums that leave the 32-bit range saturate.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/kgeo_point.h"

struct KgeoBoxRep {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;

    // (cx - (w >> 1), cy - (h >> 1))-(cx + (w >> 1), cy + (h >> 1)): an odd size loses one unit.
    KgeoBoxRep& SetByCentre(const KgeoPoint& centre, std::int32_t w, std::int32_t h);
    KgeoBoxRep& SetByOrigin(std::int32_t w, std::int32_t h, const KgeoPoint& origin);   // not sorted
    KgeoBoxRep& SetSize(std::int32_t w, std::int32_t h);                                 // (0,0)-(w,h)
    KgeoBoxRep& SetCorners(const KgeoPoint& p1, const KgeoPoint& p2);                  // sorted
    KgeoBoxRep& SetCoords(std::int32_t ax1, std::int32_t ay1, std::int32_t ax2, std::int32_t ay2);  // sorted
    KgeoBoxRep& Sort();                                     // swaps per axis where inverted
    KgeoBoxRep& Expand(std::int32_t margin);                // every side outwards (inwards when negative)
    // Set one side; a value past the opposite side exchanges the two (the new value becomes that side).
    void SetX1(std::int32_t v);
    void SetY1(std::int32_t v);
    void SetX2(std::int32_t v);
    void SetY2(std::int32_t v);

    KgeoPoint Centre() const;                               // ((x1 + x2) >> 1, (y1 + y2) >> 1)
    void Corners(KgeoPoint out[4]) const;                   // (x1,y1), (x1,y2), (x2,y2), (x2,y1)
    KgeoPoint First() const { return {x1, y1}; }
    KgeoPoint Second() const { return {x2, y2}; }
    void SetFirst(const KgeoPoint& p) { x1 = p.x; y1 = p.y; }
    void SetSecond(const KgeoPoint& p) { x2 = p.x; y2 = p.y; }

    int ContainsPoint(const KgeoPoint& p) const;            // inside the box widened by the tolerance
    int EnclosesPoint(const KgeoPoint& p) const;            // inside, boundary included, no tolerance
    int EnclosesBox(const KgeoBoxRep& other) const;         // other lies inside, no tolerance
    void IncludePoint(const KgeoPoint& p);                  // grows the box to hold p
    // Grows the box to the union; inline, as bounding-box walks call it for every piece of a figure.
    void Include(const KgeoBoxRep& other)
    {
        x1 = std::min(x1, other.x1);
        y1 = std::min(y1, other.y1);
        x2 = std::max(x2, other.x2);
        y2 = std::max(y2, other.y2);
    }
    KgeoBoxRep Union(const KgeoBoxRep& other) const;        // the union, sorted
    KgeoBoxRep operator|(const KgeoBoxRep& other) const { return Union(other); }
    int HasExtent() const;                                  // the two corners differ
    bool operator==(const KgeoBoxRep& other) const = default;   // exact
};
