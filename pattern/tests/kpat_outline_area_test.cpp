// Outside check of the wide-line and wide-arc outlines: the closed outline, with its arcs densified, covers
// the same area as GEOS's buffer of the same centre line, and the two shapes differ by no more than the
// rounding allows.
//
// Tolerance: every outline point is rounded to the integer grid (at most 0.71 units off) and cap radii are
// rounded up from half the width (at most 0.5 units more); the arcs are densified with a sagitta of at most
// 0.25 units and GEOS's own round joins with 64 segments per quarter circle. Both the difference of the two
// areas and the area of their symmetric difference must therefore stay below 1.5 units times the
// outline's perimeter.
#include <cmath>
#include <numbers>
#include <vector>

#include "pattern/kpat_arc.h"
#include "pattern/kpat_line.h"
#include "pattern/tests/geos_oracle.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

using geos_oracle::Densify;
using geos_oracle::Geos;
using geos_oracle::Perimeter;
using geos_oracle::RealPoint;

constexpr double kPi = std::numbers::pi;
constexpr double kSlackPerUnitOfPerimeter = 1.5;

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
