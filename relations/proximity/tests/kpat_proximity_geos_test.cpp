// The proximity relations against GEOS on densified figures (arcs with a sagitta of at most 0.25 units):
// distances and nearest points within 2 units, containment agreeing where GEOS finds the contained figure
// at least 2 units inside or outside the container (closer to the boundary, the tolerance rules decide).
// Random board polygons (with and without pen width), surfaces with a window, circles, boxes and lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "geometry/kgeo_dot.h"
#include "pattern/tests/geos_oracle.h"
#include "relations/proximity/kpat_figure_contains.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "proximity_test_support.h"

namespace {

using namespace proximity_test;
using geos_oracle::Geos;
using geos_oracle::RealPoint;

int Rounds()
{
    const char* v = std::getenv("HBV_PROXIMITY_SWEEP");
    return v != nullptr && std::atoi(v) > 0 ? 20 * std::atoi(v) : 40;
}

// The figure as GEOS sees it: a board polygon's outline (buffered by half its pen width), a surface with
// its windows, a circle densified, a box, a line.
GEOSGeometry* ToGeos(const Geos& geos, const KgeoFigure& f)
{
    switch (f.TypeCode()) {
    case KgeoTypePatPolygon: {
        const auto& p = static_cast<const KpatPolygon&>(f);
        GEOSGeometry* g = geos.Polygon(geos_oracle::OutlineRing(p.Records(), p.VertexCount()));
        if (p.penWidth <= 0)
            return g;
        GEOSGeometry* grown = geos.BufferOf(g, (p.penWidth + 1) / 2);
        geos.Destroy(g);
        return grown;
    }
    case KgeoTypePatSurface: {
        const auto& s = static_cast<const KpatSurface&>(f);
        GEOSGeometry* g = geos.Polygon(geos_oracle::OutlineRing(s.Records(), s.VertexCount()));
        for (const KpatWindow* w = s.FirstWindow(); w != nullptr; w = s.NextWindow(w)) {
            GEOSGeometry* hole = geos.Polygon(geos_oracle::OutlineRing(w->Records(), w->VertexCount()));
            GEOSGeometry* cut = geos.Difference(g, hole);
            geos.Destroy(g);
            geos.Destroy(hole);
            g = cut;
        }
        return g;
    }
    case KgeoTypeCircle: {
        const auto& c = static_cast<const KgeoCircle&>(f);
        return geos.Buffer({{double(c.centre.x), double(c.centre.y)}}, c.radius);
    }
    case KgeoTypeBox: {
        const auto& b = static_cast<const KgeoBox&>(f);
        return geos.Polygon({{double(b.x1), double(b.y1)}, {double(b.x2), double(b.y1)}, {double(b.x2), double(b.y2)},
                             {double(b.x1), double(b.y2)}, {double(b.x1), double(b.y1)}});
    }
    default: {
        const auto& l = static_cast<const KgeoLine&>(f);
        return geos.Buffer({{double(l.start.x), double(l.start.y)}, {double(l.end.x), double(l.end.y)}}, 0.01);
    }
    }
}

TEST(ProximityGeos, DistancesNearestPointsAndContainmentAgree)
{
    const Geos geos;
    Maker maker(31);
    const int kinds[] = {kPatPolygon, kPenPolygon, kSurface, kCircle, kBox, kLine};
    int decided = 0;
    for (int round = 0; round < Rounds(); ++round) {
        for (int ka : kinds) {
            for (int kb : kinds) {
                SCOPED_TRACE(testing::Message() << round << ": " << KindName(ka) << " x " << KindName(kb));
                const auto a = maker.Make(ka, {0, 0}, 4000);
                const auto b = maker.Make(kb, {maker.Uniform(-6000, 6000), maker.Uniform(-6000, 6000)}, 1500);
                GEOSGeometry* ga = ToGeos(geos, *a);
                GEOSGeometry* gb = ToGeos(geos, *b);
                const double expected = geos.Distance(ga, gb);
                KgeoPointPair pair{};
                const int d = KpatNearestPoints(*a, *b, &pair);
                EXPECT_NEAR(d, expected, 2.0);
                EXPECT_NEAR(KpatFigureDistance(*a, *b), expected, 2.0);
                // The nearest points lie on their figures as GEOS sees them.
                GEOSGeometry* p = geos.Point(pair.x1, pair.y1);
                GEOSGeometry* q = geos.Point(pair.x2, pair.y2);
                EXPECT_LE(geos.Distance(ga, p), 2.0);
                EXPECT_LE(geos.Distance(gb, q), 2.0);
                // Containment, where GEOS is sure by 2 units either way.
                GEOSGeometry* shrunk = geos.BufferOf(ga, -2.0);
                GEOSGeometry* grown = geos.BufferOf(ga, 2.0);
                const bool surelyIn = geos.Covers(shrunk, gb);
                const bool surelyOut = !geos.Covers(grown, gb);
                if (surelyIn || surelyOut) {
                    ++decided;
                    EXPECT_EQ(KpatFigureContains(*a, *b), surelyIn ? 1 : 0);
                }
                for (GEOSGeometry* g : {ga, gb, p, q, shrunk, grown})
                    geos.Destroy(g);
            }
        }
    }
    EXPECT_GT(decided, 0);
}

}  // namespace
