// Distance, containment and intersection of 10^5 figure pairs of mixed kinds (boxes, circles, donuts,
// lines, arcs, oblongs, polygons, polylines, rectangles, ovals, dots), laid out at random over a board of
// 10 cm; figures per second is the pair count per second. Distance is the first figure measured to the
// second figure's defining points as a polyline; containment uses the circle, box and polygon dispatchers
// in turn; intersection the type-code dispatch.
#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <random>
#include <vector>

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

namespace {

// Times three pairwise queries over one shared random scene. The scene holds two parallel lists of
// figures, paired by index, and small sets of circles, boxes and hexagons that serve as
// containers. Distance and intersection take a figure and its partner, while containment tests the
// first list against the containers. The scene is fetched before the timed loop, so building it is
// not measured.
constexpr int kPairs = 100000;
constexpr int kBoard = 10000000;   // 10 cm in database units of 0.00001 mm
constexpr int kSize = 200000;      // figures up to 2 mm across

class Scene {
public:
    Scene() : rng_(42)
    {
        // Both lists and the containers draw from the one generator in sequence, so adding or
        // reordering a draw changes all the figures that follow and makes timings hard to compare
        // with earlier ones.
        for (int i = 0; i < kPairs; ++i) {
            figures_.push_back(Make());
            others_.push_back(Make());
        }
        // The count of 64 is tied to the mask 63 in the accessors below; change them together. The
        // hexagon reaches 600000 units from its centre on both axes, so it spans 12 mm.
        for (int i = 0; i < 64; ++i) {
            const KgeoPoint c = Point();
            circles_.emplace_back(c, Uniform(kSize, 5 * kSize));
            boxes_.emplace_back(c, 6 * kSize, 4 * kSize);
            const KgeoPoint hexagon[] = {c + KgeoPoint{3 * kSize, 0}, c + KgeoPoint{kSize, 3 * kSize},
                                         c + KgeoPoint{-kSize, 3 * kSize}, c + KgeoPoint{-3 * kSize, 0},
                                         c + KgeoPoint{-kSize, -3 * kSize}, c + KgeoPoint{kSize, -3 * kSize}};
            polygons_.emplace_back(hexagon, 6);
        }
    }

    const KgeoFigure& Figure(int i) const { return *figures_[i]; }
    const KgeoFigure& Other(int i) const { return *others_[i]; }
    // The mask wraps any pair index onto the 64 containers, so index 64 returns to container 0.
    const KgeoCircle& Circle(int i) const { return circles_[i & 63]; }
    const KgeoBox& Box(int i) const { return boxes_[i & 63]; }
    const KgeoPolygon& Polygon(int i) const { return polygons_[i & 63]; }

private:
    // Both bounds are included, and lo must not exceed hi.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    KgeoPoint Point() { return {Uniform(0, kBoard), Uniform(0, kBoard)}; }
    // Moves p by at most kSize on each axis. Two points drawn near the same centre can therefore
    // lie up to 400000 units apart on an axis.
    KgeoPoint Near(const KgeoPoint& p) { return p + KgeoPoint{Uniform(-kSize, kSize), Uniform(-kSize, kSize)}; }

    // Draws the centre and r before the kind, even for kinds that ignore r. With r at least 1000,
    // the integer divisions below stay well above zero: r / 2 is at least 500 and r / 4 at least
    // 250.
    std::unique_ptr<KgeoFigure> Make()
    {
        const KgeoPoint c = Point();
        const int r = Uniform(1000, kSize / 2);
        // Eleven equally likely values; 10 falls to the default, the dot.
        switch (Uniform(0, 10)) {
        case 0: return std::make_unique<KgeoBox>(c, Near(c));
        case 1: return std::make_unique<KgeoCircle>(c, r);
        case 2: return std::make_unique<KgeoDonut>(c, r, r / 2);
        case 3: return std::make_unique<KgeoLine>(c, Near(c));
        case 4: return std::make_unique<KgeoArc>(c, Near(c), Near(c));
        case 5: return std::make_unique<KgeoOblong>(c, Near(c), r / 4);
        case 6: {
            // The corners are drawn independently, so the outline may cross itself.
            const KgeoPoint pts[] = {c, Near(c), Near(c), Near(c), Near(c)};
            return std::make_unique<KgeoPolygon>(pts, 5);
        }
        case 7: {
            const KgeoPoint pts[] = {c, Near(c), Near(c), Near(c)};
            return std::make_unique<KgeoPolyline>(pts, 4);
        }
        // The last argument runs from 0 to 6.28 in steps of 0.01, just under 2 pi.
        case 8: return std::make_unique<KgeoRectangle>(c, r, r / 2, Uniform(0, 628) / 100.0);
        case 9: return std::make_unique<KgeoOval>(c, r / 2, r, Uniform(0, 628) / 100.0);
        default: return std::make_unique<KgeoDot>(c);
        }
    }

    std::mt19937 rng_;
    std::vector<std::unique_ptr<KgeoFigure>> figures_;
    std::vector<std::unique_ptr<KgeoFigure>> others_;
    std::vector<KgeoCircle> circles_;
    std::vector<KgeoBox> boxes_;
    std::vector<KgeoPolygon> polygons_;
};

// The static is built on the first call and then shared, so the three benchmarks work on identical
// figures whichever of them runs first.
const Scene& SharedScene()
{
    static const Scene scene;
    return scene;
}

void BM_PairDistance(benchmark::State& state)
{
    const Scene& scene = SharedScene();
    for (auto _ : state) {
        // A 64-bit sum is needed: distances across the board can reach about 14 million units, and
        // 100000 of them would overflow an int.
        long long sum = 0;
        for (int i = 0; i < kPairs; ++i) {
            const KgeoFigure& other = scene.Other(i);
            sum += scene.Figure(i).DistanceToPolyline(other.Points(), other.PointCount());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_PairDistance)->Unit(benchmark::kMillisecond);

void BM_PairContainment(benchmark::State& state)
{
    const Scene& scene = SharedScene();
    for (auto _ : state) {
        int contained = 0;
        for (int i = 0; i < kPairs; ++i) {
            const KgeoFigure& f = scene.Figure(i);
            // Since 3 and 64 share no factor, any 192 consecutive indices bring each of the three
            // tests together with all 64 of its containers.
            switch (i % 3) {
            case 0: contained += KgeoCircleContains(scene.Circle(i), f); break;
            case 1: contained += KgeoBoxContains(scene.Box(i), f); break;
            default: contained += KgeoPolygonContains(scene.Polygon(i), f);
            }
        }
        benchmark::DoNotOptimize(contained);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_PairContainment)->Unit(benchmark::kMillisecond);

void BM_PairIntersection(benchmark::State& state)
{
    const Scene& scene = SharedScene();
    for (auto _ : state) {
        int touching = 0;
        for (int i = 0; i < kPairs; ++i)
            touching += KgeoIntersects(scene.Figure(i), scene.Other(i));
        benchmark::DoNotOptimize(touching);
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_PairIntersection)->Unit(benchmark::kMillisecond);

}  // namespace

// Stays outside the unnamed namespace because it defines main.
BENCHMARK_MAIN();
