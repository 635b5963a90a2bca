// Degenerate and hostile input: coordinates at the 32-bit limits, zero-length lines, zero radii, empty
// point lists. Every operation must answer a defined value (a status code where the rules give one) and
// never overflow; the sanitizer build runs these.
#include <climits>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_cross_point.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_surface.h"
#include "geometry_test_support.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::int32_t kMax = INT32_MAX;
constexpr std::int32_t kMin = INT32_MIN;

const KgeoPoint kExtremes[] = {{kMin, kMin}, {kMax, kMax}, {kMin, kMax}, {kMax, kMin}, {0, 0}, {kMax, 0}};

std::vector<std::unique_ptr<KgeoFigure>> ExtremeFigures()
{
    std::vector<std::unique_ptr<KgeoFigure>> figures;
    figures.push_back(std::make_unique<KgeoBox>(kMin, kMin, kMax, kMax));
    figures.push_back(std::make_unique<KgeoLine>(KgeoPoint{kMin, kMin}, KgeoPoint{kMax, kMax}));
    figures.push_back(std::make_unique<KgeoLine>(KgeoPoint{kMax, kMax}, KgeoPoint{kMax, kMax}));
    figures.push_back(std::make_unique<KgeoCircle>(KgeoPoint{kMax, kMin}, kMax));
    figures.push_back(std::make_unique<KgeoCircle>(KgeoPoint{0, 0}, 0));
    figures.push_back(std::make_unique<KgeoDonut>(KgeoPoint{kMin, 0}, kMax, kMax));
    figures.push_back(std::make_unique<KgeoDot>(KgeoPoint{kMin, kMax}));
    figures.push_back(std::make_unique<KgeoArc>(KgeoPoint{kMax, 0}, KgeoPoint{0, 0}, KgeoPoint{0, kMax}, 0));
    figures.push_back(std::make_unique<KgeoArc>(KgeoPoint{kMin, kMin}, KgeoPoint{0, kMax}, KgeoPoint{kMax, kMin}));
    figures.push_back(std::make_unique<KgeoArc>(KgeoPoint{5, 5}, KgeoPoint{5, 5}, KgeoPoint{5, 5}, 0));   // radius 0
    figures.push_back(std::make_unique<KgeoArc>(KgeoPoint{0, 0}, KgeoPoint{1, 1}, KgeoPoint{2, 2}));       // no direction
    figures.push_back(std::make_unique<KgeoPolygon>(kExtremes, 6));
    figures.push_back(std::make_unique<KgeoPolyline>(kExtremes, 6));
    figures.push_back(std::make_unique<KgeoPolygon>());
    figures.push_back(std::make_unique<KgeoPolyline>());
    figures.push_back(std::make_unique<KgeoSurface>(KgeoPolyPoints(kExtremes, 4)));
    figures.push_back(std::make_unique<KgeoOblong>(KgeoPoint{kMin, 0}, KgeoPoint{kMax, 0}, kMax));
    figures.push_back(std::make_unique<KgeoOblong>(KgeoPoint{7, 7}, KgeoPoint{7, 7}, 0));
    figures.push_back(std::make_unique<KgeoOblong>(KgeoPoint{0, 0}, KgeoPoint{10, 0}, kMin));   // negative width
    figures.push_back(std::make_unique<KgeoCircle>(KgeoPoint{0, 0}, kMin));                    // negative radius
    auto mirrored = std::make_unique<KgeoArc>(KgeoPoint{kMax, 0}, KgeoPoint{0, 0}, KgeoPoint{0, kMax}, 0);
    mirrored->Scale(-1.0, {0, 0});                                                              // negative radius
    figures.push_back(std::move(mirrored));
    figures.push_back(std::make_unique<KgeoRectangle>(KgeoPoint{kMax, kMax}, kMax, kMax, 0.3));
    figures.push_back(std::make_unique<KgeoOval>(KgeoPoint{kMin, kMin}, kMax, kMax, kPi / 4));
    figures.push_back(std::make_unique<KgeoOval>(KgeoPoint{0, 0}, 0, 0, 0.0));
    return figures;
}

}  // namespace

using KgeoHostileTest = GeometryTest;

// What must hold whatever the figure, even one that reaches past the coordinate range or has a negative
// size: distances are never negative (an overflow would make them so); a distance to no points is none
// (KgeoNoDistance); containment answers a truth value. (That the two entry points of a distance agree is checked on figures inside the range, in
// kgeo_random_sweep_test.cpp: at the limits the nearest point itself may not be representable.)
TEST_F(KgeoHostileTest, MeasuresAtTheLimits)
{
    for (const auto& f : ExtremeFigures()) {
        const int type = f->TypeCode();
        KgeoBoxRep box;
        f->BoundingBox(&box);
        KgeoPoint ref{};
        f->ReferencePoint(&ref);
        (void)f->Area();
        (void)f->Length();   // negative for the figures of negative size below
        for (const KgeoPoint& p : kExtremes) {
            KgeoPoint n{};
            for (const std::int32_t d : {f->DistanceToPoint(p), f->NearestToPoint(p, &n)})
                EXPECT_GE(d, 0) << type;
            const int inside = f->ContainsPoint(p);
            EXPECT_TRUE(inside == 0 || inside == 1) << type;
        }
        for (int count : {0, 1, 2, 6}) {
            KgeoBoxRep pair;
            const std::int32_t d = f->DistanceToPolyline(kExtremes, count);
            const std::int32_t nearest = f->NearestToPolyline(kExtremes, count, &pair);
            EXPECT_TRUE(d >= 0 && nearest >= 0) << type << " count " << count;
            if (count == 0) {
                EXPECT_EQ(d, KgeoNoDistance) << type;
                EXPECT_EQ(nearest, KgeoNoDistance) << type;
            }
            (void)f->ContainsPolyline(kExtremes, count);
        }
    }
}

// A transform that carries a figure past the coordinate range leaves a figure whose measures still hold:
// an ordered bounding box (clamped, never wrapped) and a distance that is never negative.
TEST_F(KgeoHostileTest, TransformsAtTheLimits)
{
    KgeoAffine big;
    big.Scale(KgeoRatio(1000, 1));
    big.Move({kMax, kMin});
    KgeoAffine turned;
    turned.Rotate(0.7);
    turned.Scale(KgeoRatio(kMax, 1));
    for (const auto& make : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        for (auto& f : ExtremeFigures()) {
            switch (make) {
            case 0: f->Rotate(1.0, {kMin, kMax}); break;
            case 1: f->Rotate(kPi / 2, {kMax, kMax}); break;
            case 2: f->Rotate(kPi / 4, {kMin, kMin}); break;
            case 3: f->Scale(1e12, {kMax, 0}); break;
            case 4: f->Move({kMax, kMax}); break;
            case 5: f->MirrorLine({kMin, kMin}, {kMax, kMax - 1}); break;
            case 6: f->Transform(big); break;
            case 7: f->MirrorLine({kMin, 0}, {kMin, 10}); break;   // crosses the x axis at INT32_MIN
            default: f->Transform(turned);
            }
            KgeoBoxRep box;
            f->BoundingBox(&box);
            EXPECT_TRUE(box.x1 <= box.x2 && box.y1 <= box.y2) << "transform " << make << ", type " << f->TypeCode();
            KgeoPoint n{};
            EXPECT_GE(f->NearestToPoint({0, 0}, &n), 0) << "transform " << make << ", type " << f->TypeCode();
        }
    }
}

// Touching answers the same in both argument orders; the containment dispatchers answer truth values;
// crossing-point counts stay within what the two figures can give.
TEST_F(KgeoHostileTest, PairsAtTheLimits)
{
    const auto figures = ExtremeFigures();
    for (const auto& a : figures) {
        for (const auto& b : figures) {
            const int touches = KgeoIntersects(*a, *b);
            EXPECT_TRUE(touches == 0 || touches == 1);
            EXPECT_EQ(touches, KgeoIntersects(*b, *a)) << a->TypeCode() << ", " << b->TypeCode();
        }
        for (const int inside : {KgeoCircleContains(KgeoCircle({0, 0}, kMax), *a), KgeoBoxContains(KgeoBox(kMin, kMin, kMax, kMax), *a),
                                 KgeoPolygonContains(KgeoPolygon(kExtremes, 4), *a)}) {
            EXPECT_TRUE(inside == 0 || inside == 1) << a->TypeCode();
        }
    }
    KgeoPoint p[2];
    const int n = KgeoCrossPointsCircleCircle(KgeoCircle({kMin, kMin}, kMax), KgeoCircle({kMax, kMax}, kMax), p);
    EXPECT_TRUE(n >= 0 && n <= 2) << n;
    std::unique_ptr<KgeoPoint[]> found;
    const int m = KgeoCrossPointsPolylines(kExtremes, 6, 1, kExtremes, 6, 1, &found);
    EXPECT_TRUE(m >= 0 && m <= 6 * 6) << m;
}

TEST_F(KgeoHostileTest, DegenerateInputGivesStatusCodes)
{
    // A zero-length line: the on-line test posts 778.
    EXPECT_EQ(KgeoLine({3, 3}, {3, 3}).ContainsPoint({3, 3}), 0);
    EXPECT_EQ(Code(), KgeoStatusZeroDirection);
    // Three collinear points: no circle, 773.
    KErrorStack::Clear();
    EXPECT_EQ(KgeoCircle({0, 0}, {1, 1}, {2, 2}).radius, 0);
    EXPECT_EQ(Code(), KgeoStatusCollinear);
    // The unit vector of nothing: 770.
    KErrorStack::Clear();
    EXPECT_EQ(KgeoEVector(KgeoPoint{0, 0}).IsNull(), 1);
    EXPECT_EQ(Code(), KgeoStatusNullDirection);
    // Empty point lists measure nothing.
    EXPECT_EQ(KgeoPolygon().DistanceToPoint({1, 1}), KgeoNoDistance);
    EXPECT_EQ(KgeoPolyline().DistanceToPoint({1, 1}), KgeoNoDistance);
    EXPECT_EQ(KgeoLine({0, 0}, {5, 0}).DistanceToPolyline(nullptr, 0), KgeoNoDistance);
    EXPECT_EQ(KgeoCircle({0, 0}, 5).DistanceToPolyline(nullptr, 0), KgeoNoDistance);
    EXPECT_EQ(KgeoArc({5, 0}, {0, 0}, {0, 5}, 0).DistanceToPolyline(nullptr, 0), KgeoNoDistance);
    EXPECT_EQ(KgeoPolygon().Area(), 0.0);
    // A zero-radius arc measures to its point; an arc without direction polygonises to -1.
    const KgeoArc point({5, 5}, {5, 5}, {5, 5}, 0);
    EXPECT_EQ(point.DistanceToPoint({8, 9}), 5);
    EXPECT_EQ(point.SweepAngle(), 0.0);
    KgeoPoint crossings[2];
    EXPECT_EQ(KgeoCrossPointsSegmentArc({0, 0}, {10, 10}, KgeoArc({0, 0}, {1, 1}, {2, 2}), crossings), -1);
}
