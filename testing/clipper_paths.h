// Clipper (Debian libpolyclipping-dev) as the outside oracle of the region engine, for the tests and the
// benchmarks that compare against it: our point lists as Clipper paths, and the area and the point
// membership of Clipper's answers. Header only, so that the test support library needs no link to
// libpolyclipping: a program that includes this links it itself (and adds its include folder).
#pragma once

#include <clipper.hpp>

#include <vector>

#include "foundation/kgeo_point.h"

namespace hbv_testing {

using Path = std::vector<KgeoPoint>;
using Paths = std::vector<Path>;

inline ClipperLib::Path ToClipper(const Path& path)
{
    ClipperLib::Path out;
    out.reserve(path.size());
    for (const KgeoPoint& v : path)
        out.emplace_back(v.x, v.y);
    return out;
}

inline ClipperLib::Paths ToClipper(const Paths& paths)
{
    ClipperLib::Paths out;
    out.reserve(paths.size());
    for (const Path& p : paths)
        out.push_back(ToClipper(p));
    return out;
}

// The signed area of Clipper's paths, counter-clockwise positive.
inline double ClipperArea(const ClipperLib::Paths& paths)
{
    double area = 0;
    for (const ClipperLib::Path& p : paths)
        area += ClipperLib::Area(p);
    return area;
}

// Whether the point lies inside the paths by the non-zero rule (Clipper's orientation decides the sign).
inline bool ClipperContains(const ClipperLib::Paths& paths, const KgeoPoint& p)
{
    int w = 0;
    for (const ClipperLib::Path& path : paths) {
        if (ClipperLib::PointInPolygon(ClipperLib::IntPoint(p.x, p.y), path) != 0)
            w += ClipperLib::Orientation(path) ? 1 : -1;
    }
    return w != 0;
}

// The union of the paths by the non-zero rule.
inline ClipperLib::Paths ClipperUnion(const ClipperLib::Paths& paths)
{
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths result;
    clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return result;
}

}  // namespace hbv_testing
