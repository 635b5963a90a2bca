// GEOS as the outside oracle of the pattern tests: outlines of vertex records densified into rings (arcs
// with a sagitta of at most kSagitta), and the GEOS operations the tests compare against (areas,
// containment, distances, buffers of centre lines, symmetric differences).
#pragma once

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_vertex.h"
#include "pattern/kpat_vertex_itr.h"

namespace geos_oracle {

inline constexpr double kSagitta = 0.25;

struct RealPoint {
    double x, y;
};

// The arc as points from its start to its end (both included).
inline void Densify(const KgeoArc& arc, std::vector<RealPoint>* out)
{
    out->push_back({static_cast<double>(arc.start.x), static_cast<double>(arc.start.y)});
    if (arc.radius <= 0)
        return;
    const KgeoRealPoint c = arc.RealCentre();
    const double sweep = arc.SweepAngle();
    const double r = arc.radius;
    const double step = 2.0 * std::acos(std::max(0.0, 1.0 - kSagitta / r));
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / step)));
    const double a0 = std::atan2(arc.start.y - c.y, arc.start.x - c.x);
    const double sign = arc.IsClockwise() ? -1.0 : 1.0;
    for (int i = 1; i < n; ++i) {
        const double a = a0 + sign * sweep * i / n;
        out->push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    out->push_back({static_cast<double>(arc.end.x), static_cast<double>(arc.end.y)});
}

// A closed outline walked element by element (lines and arcs, rounded corners as their arcs), as a ring.
inline std::vector<RealPoint> OutlineRing(const KpatVertex* records, int n)
{
    std::vector<RealPoint> ring;
    for (KpatVertexItr it(records, n, 1); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e == nullptr)
            continue;
        if (e->TypeCode() == KgeoTypeArc) {
            Densify(static_cast<const KgeoArc&>(*e), &ring);
        } else if (e->TypeCode() == KgeoTypeLine) {
            const auto& l = static_cast<const KgeoLine&>(*e);
            ring.push_back({double(l.start.x), double(l.start.y)});
        }
    }
    if (!ring.empty())
        ring.push_back(ring.front());
    return ring;
}

inline double Perimeter(const std::vector<RealPoint>& ring)
{
    double p = 0.0;
    for (std::size_t i = 1; i < ring.size(); ++i)
        p += std::hypot(ring[i].x - ring[i - 1].x, ring[i].y - ring[i - 1].y);
    return p;
}

class Geos {
public:
    Geos() : handle_(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(handle_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    GEOSGeometry* Polygon(const std::vector<RealPoint>& ring) const
    {
        GEOSCoordSequence* seq = Sequence(ring);
        return GEOSGeom_createPolygon_r(handle_, GEOSGeom_createLinearRing_r(handle_, seq), nullptr, 0);
    }
    GEOSGeometry* Point(double x, double y) const
    {
        return GEOSGeom_createPoint_r(handle_, Sequence({{x, y}}));
    }
    // The buffer of a centre line (a point for one point) with round caps, or flat caps extended by the
    // distance (square caps).
    GEOSGeometry* Buffer(const std::vector<RealPoint>& centreLine, double distance, bool squareCaps = false) const
    {
        GEOSGeometry* line = centreLine.size() == 1 ? GEOSGeom_createPoint_r(handle_, Sequence(centreLine))
                                                    : GEOSGeom_createLineString_r(handle_, Sequence(centreLine));
        GEOSGeometry* buffer = GEOSBufferWithStyle_r(handle_, line, distance, 64,
                                                     squareCaps ? GEOSBUF_CAP_SQUARE : GEOSBUF_CAP_ROUND,
                                                     GEOSBUF_JOIN_ROUND, 5.0);
        GEOSGeom_destroy_r(handle_, line);
        return buffer;
    }
    GEOSGeometry* BufferOf(const GEOSGeometry* g, double distance) const
    {
        return GEOSBuffer_r(handle_, g, distance, 64);
    }
    double Area(const GEOSGeometry* g) const
    {
        double area = 0.0;
        GEOSArea_r(handle_, g, &area);
        return area;
    }
    double Distance(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        double d = 0.0;
        GEOSDistance_r(handle_, a, b, &d);
        return d;
    }
    bool Covers(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSCovers_r(handle_, a, b) == 1; }
    GEOSGeometry* Difference(const GEOSGeometry* a, const GEOSGeometry* b) const { return GEOSDifference_r(handle_, a, b); }
    // The area of the symmetric difference; rings that touch themselves after rounding are made valid
    // first (GEOS refuses to overlay an invalid ring).
    double DifferenceArea(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        GEOSGeometry* va = GEOSMakeValid_r(handle_, a);
        GEOSGeometry* vb = GEOSMakeValid_r(handle_, b);
        GEOSGeometry* d = va != nullptr && vb != nullptr ? GEOSSymDifference_r(handle_, va, vb) : nullptr;
        const double area = d != nullptr ? Area(d) : 1e300;   // no difference could be formed: fails
        GEOSGeom_destroy_r(handle_, d);
        GEOSGeom_destroy_r(handle_, va);
        GEOSGeom_destroy_r(handle_, vb);
        return area;
    }
    // The distance from a point to the boundary of a geometry.
    double BoundaryDistance(const GEOSGeometry* g, double x, double y) const
    {
        GEOSGeometry* boundary = GEOSBoundary_r(handle_, g);
        GEOSGeometry* p = Point(x, y);
        const double d = Distance(boundary, p);
        GEOSGeom_destroy_r(handle_, boundary);
        GEOSGeom_destroy_r(handle_, p);
        return d;
    }
    void Destroy(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle_, g); }

private:
    GEOSCoordSequence* Sequence(const std::vector<RealPoint>& points) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(handle_, static_cast<unsigned>(points.size()), 2);
        for (std::size_t i = 0; i < points.size(); ++i)
            GEOSCoordSeq_setXY_r(handle_, seq, static_cast<unsigned>(i), points[i].x, points[i].y);
        return seq;
    }

    GEOSContextHandle_t handle_;
};

}  // namespace geos_oracle
