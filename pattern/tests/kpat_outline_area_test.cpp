// Outside check of the wide-line and wide-arc outlines: the closed outline, with its arcs densified, covers
// the same area as GEOS's buffer of the same centre line, and the two shapes differ by no more than the
// rounding allows.
//
// Tolerance: every outline point is rounded to the integer grid (at most 0.71 units off) and cap radii are
// rounded up from half the width (at most 0.5 units more); the arcs are densified with a sagitta of at most
// 0.25 units and GEOS's own round joins with 64 segments per quarter circle. Both the difference of the two
// areas and the area of their symmetric difference must therefore stay below 1.5 units times the
// outline's perimeter.
#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSagitta = 0.25;
constexpr double kSlackPerUnitOfPerimeter = 1.5;

struct RealPoint {
    double x, y;
};

// The arc as points from its start to its end (the start included, the end left to the next piece).
void Densify(const KgeoArc& arc, std::vector<RealPoint>* out)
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

// The outline of arc triples as one ring of points (straight edges between the pieces are implied).
std::vector<RealPoint> Ring(const KpatVertex* records, int n)
{
    std::vector<RealPoint> ring;
    const KpatVertexSpan span(records, static_cast<std::size_t>(n));
    for (int i = 0; i + 2 < n; i += 3) {
        KgeoArc arc;
        records[i].GetArc(arc, span);
        Densify(arc, &ring);
    }
    ring.push_back(ring.front());
    return ring;
}

double Perimeter(const std::vector<RealPoint>& ring)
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
    GEOSGeometry* Buffer(const std::vector<RealPoint>& centreLine, double distance) const
    {
        GEOSGeometry* line = centreLine.size() == 1 ? GEOSGeom_createPoint_r(handle_, Sequence(centreLine))
                                                    : GEOSGeom_createLineString_r(handle_, Sequence(centreLine));
        GEOSGeometry* buffer = GEOSBuffer_r(handle_, line, distance, 64);
        GEOSGeom_destroy_r(handle_, line);
        return buffer;
    }
    double Area(const GEOSGeometry* g) const
    {
        double area = 0.0;
        GEOSArea_r(handle_, g, &area);
        return area;
    }
    double DifferenceArea(const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        GEOSGeometry* d = GEOSSymDifference_r(handle_, a, b);
        const double area = d != nullptr ? Area(d) : 1e300;   // no difference could be formed: fails
        GEOSGeom_destroy_r(handle_, d);
        return area;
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

// Compares an outline with the buffer of a centre line by half the width.
void ExpectBufferArea(const KpatVertex* records, int n, const std::vector<RealPoint>& centreLine, double halfWidth)
{
    const Geos geos;
    const std::vector<RealPoint> ring = Ring(records, n);
    GEOSGeometry* outline = geos.Polygon(ring);
    GEOSGeometry* buffer = geos.Buffer(centreLine, halfWidth);
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(buffer, nullptr);
    const double tolerance = kSlackPerUnitOfPerimeter * Perimeter(ring);
    EXPECT_NEAR(geos.Area(outline), geos.Area(buffer), tolerance);
    EXPECT_LE(geos.DifferenceArea(outline, buffer), tolerance);
    geos.Destroy(outline);
    geos.Destroy(buffer);
}

TEST_F(PatternTest, WideLineOutlineHasTheAreaOfTheBufferedCentreLine)
{
    struct Case {
        KgeoPoint p1, p2;
        std::int32_t width;
    };
    for (const Case& c : {Case{{0, 0}, {1000, 0}, 100}, Case{{0, 0}, {700, 300}, 55}, Case{{-50, 80}, {-50, -900}, 3},
                          Case{{5, 5}, {5, 5}, 40}}) {
        SCOPED_TRACE(c.width);
        KpatVertex caps[6];
        KpatLine(c.p1, c.p2, c.width, 0).OutlineVertices(caps);
        const std::vector<RealPoint> centre =
            c.p1 == c.p2 ? std::vector<RealPoint>{{double(c.p1.x), double(c.p1.y)}}
                         : std::vector<RealPoint>{{double(c.p1.x), double(c.p1.y)}, {double(c.p2.x), double(c.p2.y)}};
        ExpectBufferArea(caps, 6, centre, c.width / 2.0);
    }
}

TEST_F(PatternTest, WideArcOutlineHasTheAreaOfTheBufferedCentreArc)
{
    struct Case {
        KgeoPoint centre;
        std::int32_t radius;
        double a0, a1;
        std::uint16_t flags;
        std::int32_t width;
    };
    const Case cases[] = {
        {{0, 0}, 1000, 0.0, kPi / 2, 0, 100},
        {{300, -200}, 500, kPi / 3, 3 * kPi / 2, 0, 40},
        {{0, 0}, 800, kPi, -kPi / 2, KgeoArc::Clockwise, 150},
        {{10, 10}, 300, 0.2, 1.3, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const KpatArc arc(KgeoArc(c.centre, c.radius, c.a0, c.a1, c.flags), c.width, c.width);
        KpatVertex records[KpatArc::kMaxOutlineRecords];
        const int n = arc.OutlineVertices(records);
        ASSERT_EQ(n, 12);
        std::vector<RealPoint> centreLine;
        Densify(arc, &centreLine);
        ExpectBufferArea(records, n, centreLine, c.width / 2.0);
    }
}

}  // namespace
