// The curve base and the segment curve: end markers, ordering of points along a segment, octant codes.
#include "geometry/kg3_curve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "geometry/kg3_arc.h"
#include "geometry/kg3_segment_blocks.h"

// Gives curves their end handling and segments their memory, measurements and order of points.
// Reversing swaps the end points and the two marker bits together, so a marker stays with its
// point: flags 5 (markers 01) become 6 (markers 10), the higher bits untouched. Coordinate
// differences are taken in 64 bits or in double, since two 32-bit coordinates can lie further
// apart than 32 bits hold.
void Kg3Curve::Reverse()
{
    std::swap(start, end);
    flags = Kg3SwapEndFlags(*this) | (flags & ~kEndMarkers);
}

int Kg3Curve::PointRelation(const KgeoPoint& point, int mode) const
{
    // Whatever is not an arc is cast to Kg3Segment unchecked, so a further kind of curve needs its
    // own branch here.
    if (IsArc())
        return Kg3ArcPointRelation(point, static_cast<const Kg3Arc&>(*this), mode);
    return Kg3SegmentPointRelation(point, static_cast<const Kg3Segment&>(*this), mode);
}

std::uint32_t Kg3SwapEndFlags(const Kg3Curve& curve)
{
    const std::uint32_t markers = curve.EndFlags();
    return ((markers & 1) << 1) | ((markers & 2) >> 1);
}

// The sanitizer's checks of leaks and of use after delete need the general allocator.
#if defined(__SANITIZE_ADDRESS__)
void* Kg3Segment::operator new(std::size_t size) { return ::operator new(size); }
void Kg3Segment::operator delete(void* p, std::size_t size) { ::operator delete(p, size); }
#else
// A class derived from Kg3Segment inherits these operators and may be larger than a block, so only
// the exact size uses the blocks. The virtual destructor passes the real type's size to operator
// delete, which therefore makes the same choice.
void* Kg3Segment::operator new(std::size_t size)
{
    return size == sizeof(Kg3Segment) ? Kg3TakeSegmentBlock() : ::operator new(size);
}

void Kg3Segment::operator delete(void* p, std::size_t size)
{
    if (size == sizeof(Kg3Segment))
        Kg3GiveSegmentBlock(p);
    else
        ::operator delete(p, size);
}
#endif

void Kg3Segment::Print(std::ostream& out) const
{
    out << "Segm(" << start.x << " " << start.y << " " << end.x << " " << end.y << ")" << '\n';
}

KgeoBoxRep* Kg3Segment::BoundingBox(KgeoBoxRep* box) const
{
    box->x1 = std::min(start.x, end.x);
    box->y1 = std::min(start.y, end.y);
    box->x2 = std::max(start.x, end.x);
    box->y2 = std::max(start.y, end.y);
    return box;
}

double Kg3Segment::Length() const
{
    return std::hypot(static_cast<double>(end.x) - start.x, static_cast<double>(end.y) - start.y);
}

void Kg3Segment::Extents(std::int32_t* xMin, std::int32_t* xMax, std::int32_t* yMin, std::int32_t* yMax) const
{
    *xMin = std::min(start.x, end.x);
    *xMax = std::max(start.x, end.x);
    *yMin = std::min(start.y, end.y);
    *yMax = std::max(start.y, end.y);
}

int Kg3Segment::Octant() const
{
    return KgeoOctantOf(start, end);
}

bool Kg3Segment::HasInteriorPoint(const KgeoRealPoint& point) const
{
    std::int32_t xMin, xMax, yMin, yMax;
    Extents(&xMin, &xMax, &yMin, &yMax);
    if (point.x < xMin || point.x > xMax || point.y < yMin || point.y > yMax)
        return false;
    // Inside the box the truncated coordinates fit in 32 bits.
    const KgeoPoint cell{static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
    // Truncation goes towards zero: on a segment from (0,0) to (10,0), x = 0.7 falls on the start
    // and gives false, x = 1.2 gives true. Distance from the line is not tested.
    return !(cell == start) && !(cell == end);
}

int Kg3Segment::CompareAlong(const KgeoPoint& p, const KgeoPoint& q) const
{
    const std::int64_t dx = static_cast<std::int64_t>(end.x) - start.x;
    const std::int64_t dy = static_cast<std::int64_t>(end.y) - start.y;
    // The longer axis decides and the other only breaks ties, each with the sign of the segment's
    // run. From (0,0) to (-10,4), s1 is -1, so p = (-2,1) against q = (-5,2) gives -1: p comes
    // first. A segment of no length orders by x, then y, ascending.
    const bool xPrimary = std::llabs(dx) >= std::llabs(dy);
    const int sx = start.x > end.x ? -1 : 1;
    const int sy = start.y > end.y ? -1 : 1;
    const int s1 = xPrimary ? sx : sy;
    const int s2 = xPrimary ? sy : sx;
    const std::int32_t p1 = xPrimary ? p.x : p.y, q1 = xPrimary ? q.x : q.y;
    const std::int32_t p2 = xPrimary ? p.y : p.x, q2 = xPrimary ? q.y : q.x;
    if (p1 != q1)
        return p1 < q1 ? -s1 : s1;
    if (p2 != q2)
        return p2 < q2 ? -s2 : s2;
    return 0;
}

int KgeoOctantOf(const KgeoPoint& from, const KgeoPoint& to)
{
    const std::int64_t dx = static_cast<std::int64_t>(to.x) - from.x;
    const std::int64_t dy = static_cast<std::int64_t>(to.y) - from.y;
    if (dx > 0)
        return dy > 0 ? 1 : (dy < 0 ? 7 : 0);
    if (dx == 0)
        return dy > 0 ? 2 : 6;
    return dy > 0 ? 3 : (dy < 0 ? 5 : 4);
}

int KgeoPointsDiffer(const KgeoPoint& a, const KgeoPoint& b)
{
    return (a.x != b.x || a.y != b.y) ? 1 : 0;
}

int Kg3SamePoint(const KgeoPoint& point, const KgeoPoint* ref)
{
    return (point.x == ref->x && point.y == ref->y) ? 1 : 0;
}
