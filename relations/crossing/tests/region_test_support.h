// Shared helpers of the region tests: loops and regions from point lists and arcs, the area and winding
// number of a result, the consistency check every result must pass, and a printer for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "relations/crossing/kg3_region.h"

inline std::ostream& operator<<(std::ostream& os, const KgeoPoint& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

// A closed loop of segments through the points, in the given order.
inline Kg3CurveList* PolygonLoop(const std::vector<KgeoPoint>& points)
{
    auto* loop = new Kg3CurveList;
    for (std::size_t i = 0; i < points.size(); ++i)
        loop->Append(new Kg3Segment(points[i], points[(i + 1) % points.size()]));
    return loop;
}

// An axis-parallel rectangle as a loop: clockwise (a positive loop) or counter-clockwise.
inline Kg3CurveList* RectLoop(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool clockwise)
{
    if (clockwise)
        return PolygonLoop({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}});
    return PolygonLoop({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

inline Kg3Arc* NewArc(KgeoPoint s, KgeoPoint centre, KgeoPoint e, int radius, int ccw)
{
    auto* arc = new Kg3Arc;
    arc->Set(s, centre, e, radius, ccw);
    return arc;
}

// A full circle about c of radius r as a loop of one arc, clockwise when asked.
inline Kg3CurveList* CircleLoop(KgeoPoint c, int r, bool clockwise)
{
    auto* loop = new Kg3CurveList;
    const KgeoPoint s{c.x + r, c.y};
    loop->Append(NewArc(s, c, s, r, clockwise ? 0 : 1));
    return loop;
}

// Owns a region built in a test; deleted at the end of the scope.
using RegionPtr = std::unique_ptr<Kg3Region>;

inline RegionPtr MakeRegion(std::initializer_list<Kg3CurveList*> positive, std::initializer_list<Kg3CurveList*> negative = {})
{
    RegionPtr r(new Kg3Region);
    for (Kg3CurveList* loop : positive)
        r->positive.Append(loop);
    for (Kg3CurveList* loop : negative)
        r->negative.Append(loop);
    r->Prepare();
    return r;
}

// Clockwise-positive area of a loop: the chords and, for every arc, its circular segment.
inline double LoopArea(const Kg3CurveList& loop)
{
    double area = 0;
    for (Kg3CurveIterator it = loop.Begin(); !it.AtEnd(); it.Next()) {
        const Kg3Curve& c = *it.Curve();
        area += (static_cast<double>(c.end.x) - c.start.x) * (static_cast<double>(c.start.y) + c.end.y) / 2;
        if (c.IsArc()) {
            const auto& arc = static_cast<const Kg3Arc&>(c);
            const double r = arc.circle.Radius(), theta = arc.SweepAngle();
            const double segment = r * r / 2 * (theta - std::sin(theta));
            area += arc.ccw ? -segment : segment;
        }
    }
    return area;
}

inline double RegionArea(const Kg3Region* r)
{
    if (!r)
        return 0;
    double area = 0;
    for (const Kg3LoopList* list : {&r->positive, &r->negative, &r->undecided}) {
        for (const Kg3CurveList& n : *list)
            area += LoopArea(n);
    }
    return area;
}

// Winding number of a point off every loop: +1 per positive loop around it, -1 per negative loop.
inline int RegionWinding(const Kg3Region* r, const KgeoPoint& p)
{
    if (!r)
        return 0;
    int w = 0;
    for (const Kg3CurveList& n : r->positive)
        w += n.ContainsPoint(p) > 0 ? 1 : 0;
    for (const Kg3CurveList& n : r->negative)
        w -= n.ContainsPoint(p) > 0 ? 1 : 0;
    return w;
}

// The region's invariants hold (Kg3RegionFault); a null region has none to break.
inline ::testing::AssertionResult RegionIsConsistent(const Kg3Region* r, bool listsByOrientation = true)
{
    if (!r)
        return ::testing::AssertionSuccess();
    const std::string fault = Kg3RegionFault(*r, listsByOrientation);
    if (fault.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

inline std::string Describe(const Kg3Region* r)
{
    if (!r)
        return "(null region)";
    std::ostringstream out;
    const char* names[3] = {"positive", "negative", "undecided"};
    int i = 0;
    for (const Kg3LoopList* list : {&r->positive, &r->negative, &r->undecided}) {
        for (const Kg3CurveList& n : *list) {
            out << names[i] << " loop:\n";
            for (Kg3CurveIterator it = n.Begin(); !it.AtEnd(); it.Next()) {
                out << "  ";
                it.Curve()->Print(out);
            }
        }
        ++i;
    }
    return out.str();
}

// The list counts (positive, negative, undecided) of a result; all 0 for null.
struct ListCounts {
    int positive, negative, undecided;
    bool operator==(const ListCounts&) const = default;
};

inline ListCounts CountsOf(const Kg3Region* r)
{
    if (!r)
        return {0, 0, 0};
    return {r->positive.Count(), r->negative.Count(), r->undecided.Count()};
}

inline std::ostream& operator<<(std::ostream& os, const ListCounts& c)
{
    return os << "{" << c.positive << ", " << c.negative << ", " << c.undecided << "}";
}
