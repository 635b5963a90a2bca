// A seeded sweep of generated figures of every kind, from small coordinates to the 32-bit limits, through
// every figure operation, the intersection dispatch and the containment dispatchers. The sanitizer build
// turns any overflow or bad access into a failure; the test itself checks that the answers are truth
// values, that distances are not negative, that nearest points lie on their figure (inside its box) and
// that touching does not depend on the order of the two figures (inside the ranges where the figures'
// centres stay within 32 bits).
#include <climits>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_contains.h"
#include "geometry/kgeo_dot.h"
#include "geometry/kgeo_intersect_dispatch.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_polyline.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_surface.h"
#include "geometry_test_support.h"

namespace {

class FigureMaker {
public:
    explicit FigureMaker(std::uint64_t seed) : rng_(seed) {}

    void SetRange(int range) { range_ = range; }
    std::int32_t Coordinate()
    {
        static const std::int64_t kRanges[] = {20, 3000, 2000000, INT32_MAX};
        if (range_ == 3 && rng_() % 4 == 0)
            return rng_() % 2 ? INT32_MAX : INT32_MIN;
        const std::int64_t r = kRanges[range_];
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(-r, r)(rng_));
    }
    std::int32_t Size() { return rng_() % 8 ? static_cast<std::int32_t>(std::llabs(Coordinate()) & INT32_MAX) : Coordinate(); }
    KgeoPoint Point() { return {Coordinate(), Coordinate()}; }
    double Angle() { return std::uniform_real_distribution<double>(-7.0, 7.0)(rng_); }
    std::uint16_t Flags() { return static_cast<std::uint16_t>(rng_() % 4); }
    int Pick(int n) { return static_cast<int>(rng_() % n); }
    std::vector<KgeoPoint> Points(int most)
    {
        std::vector<KgeoPoint> v(rng_() % (most + 1));
        for (KgeoPoint& p : v)
            p = Point();
        return v;
    }

    std::unique_ptr<KgeoFigure> Figure()
    {
        switch (Pick(15)) {
        case 0: return std::make_unique<KgeoBox>(Point(), Point());
        case 1: return std::make_unique<KgeoLine>(Point(), Point());
        case 2: return std::make_unique<KgeoCircle>(Point(), Size());
        case 3: return std::make_unique<KgeoDonut>(Point(), Size(), Size());
        case 4: return std::make_unique<KgeoDot>(Point());
        case 5: return std::make_unique<KgeoArc>(Point(), Point(), Point());
        case 6: return std::make_unique<KgeoArc>(Point(), Point(), Point(), Flags());
        case 7: return std::make_unique<KgeoArc>(Point(), Size(), Angle(), Angle(), Flags());
        case 8: return std::make_unique<KgeoArc>(Flags(), Point(), Point(), Point());
        case 9: return std::make_unique<KgeoOblong>(Point(), Point(), Size());
        case 10: return std::make_unique<KgeoRectangle>(Point(), Size(), Size(), Angle());
        case 11: return std::make_unique<KgeoOval>(Point(), Size(), Size(), Angle());
        case 12: { const auto v = Points(6); return std::make_unique<KgeoPolygon>(v.data(), static_cast<int>(v.size())); }
        case 13: { const auto v = Points(6); return std::make_unique<KgeoPolyline>(v.data(), static_cast<int>(v.size())); }
        default: {
            const auto v = Points(6);
            auto s = std::make_unique<KgeoSurface>(KgeoPolyPoints(v.data(), static_cast<int>(v.size())));
            const auto w = Points(4);
            s->AddWindow(KgeoPolyPoints(w.data(), static_cast<int>(w.size())));
            return s;
        }
        }
    }

    void Change(KgeoFigure* f)
    {
        switch (Pick(8)) {
        case 0: f->Rotate(Angle(), Point()); break;
        case 1: f->Move(Point()); break;
        case 2: f->MoveTo(Point()); break;
        case 3: f->MirrorPoint(Point()); break;
        case 4: f->MirrorX(Point()); f->MirrorY(Point()); break;
        case 5: f->MirrorLine(Point(), Point()); break;
        case 6: f->Scale(std::uniform_real_distribution<double>(-3.0, 3.0)(rng_), Point()); break;
        default: {
            KgeoAffine t;
            t.Rotate(Angle());
            t.Move(Point());
            f->Transform(t);
        }
        }
    }

private:
    std::mt19937_64 rng_;
    int range_ = 0;
};

bool IsTruth(int v) { return v == 0 || v == 1; }

// A rectangle or oval of negative width or height: its bounding box does not hold it (the rotated extents
// of the two sides cancel), so its nearest points are not checked against the box.
bool HasNegativeSide(const KgeoFigure& f)
{
    const auto* r = dynamic_cast<const KgeoRectangle*>(&f);
    return r && (r->width < 0 || r->height < 0);
}

}  // namespace

using KgeoRandomSweepTest = GeometryTest;

TEST_F(KgeoRandomSweepTest, EveryOperationOnGeneratedFigures)
{
    FigureMaker make(20261212);
    for (int i = 0; i < 3000; ++i) {
        make.SetRange(i % 4);
        auto a = make.Figure();
        auto b = make.Figure();
        const auto line = make.Points(4);
        const int n = static_cast<int>(line.size());
        KgeoBoxRep box, pair;
        KgeoPoint point{0, 0};
        a->BoundingBox(&box);
        a->ReferencePoint(&point);
        (void)a->Area();
        (void)a->Length();
        // Distances are never negative. Inside the coordinate range the nearest point lies on the figure, so
        // inside its bounding box (grown by two units: the box's corners and the point are rounded apart),
        // and so does the first point of the nearest pair.
        const KgeoPoint q = make.Point();
        KgeoBoxRep figureBox;
        a->BoundingBox(&figureBox);
        figureBox.Sort();   // a negative width or radius gives its corners swapped
        const auto onFigure = [&figureBox](const KgeoPoint& p) {
            return std::int64_t{figureBox.x1} - 2 <= p.x && p.x <= std::int64_t{figureBox.x2} + 2
                   && std::int64_t{figureBox.y1} - 2 <= p.y && p.y <= std::int64_t{figureBox.y2} + 2;
        };
        EXPECT_GE(a->DistanceToPoint(q), 0);
        EXPECT_GE(a->DistanceToPolyline(line.data(), n), 0);
        const std::int32_t toPoint = a->NearestToPoint(q, &point);
        const std::int32_t toPolyline = a->NearestToPolyline(line.data(), n, &pair);
        EXPECT_GE(toPoint, 0);
        EXPECT_GE(toPolyline, 0);
        if (i % 4 != 3 && a->IsDegenerate() == 0 && !HasNegativeSide(*a)) {
            if (toPoint != KgeoNoDistance && toPoint > 0) {
                EXPECT_TRUE(onFigure(point)) << "type code " << a->TypeCode() << " at " << point.x << ", " << point.y;
            }
            if (toPolyline != KgeoNoDistance && toPolyline > 0) {
                EXPECT_TRUE(onFigure({pair.x1, pair.y1})) << "type code " << a->TypeCode();
            }
        }
        EXPECT_TRUE(IsTruth(a->ContainsPoint(make.Point())));
        (void)a->ContainsPolyline(line.data(), n);
        (void)a->IsEqual(*b);
        const std::unique_ptr<KgeoFigure> copy(a->Clone());
        make.Change(a.get());
        a->BoundingBox(&box);
        const int ab = KgeoIntersects(*a, *b);
        EXPECT_TRUE(IsTruth(ab));
        // At the 32-bit limits arcs get centres outside the coordinate range, where rounding is undefined.
        if (i % 4 != 3) {
            EXPECT_EQ(ab, KgeoIntersects(*b, *a)) << "type codes " << a->TypeCode() << ", " << b->TypeCode();
        }
        if (const auto* c = dynamic_cast<const KgeoCircle*>(a.get())) {
            EXPECT_TRUE(IsTruth(KgeoCircleContains(*c, *b)));
        }
        if (const auto* c = dynamic_cast<const KgeoBox*>(a.get())) {
            EXPECT_TRUE(IsTruth(KgeoBoxContains(*c, *b)));
        }
        if (const auto* c = dynamic_cast<const KgeoPolygon*>(a.get())) {
            EXPECT_TRUE(IsTruth(KgeoPolygonContains(*c, *b)));
        }
    }
}
