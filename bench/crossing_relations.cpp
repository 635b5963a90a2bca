// Speed of the figure relations of the crossing subsystem:
//   - the crossing test over every pair of kinds (board and plain figures, random placements): pairs/s;
//   - the touch test of plain polygons against segments, against GEOS's intersects on the same figures;
//   - the outward offset of a surface with round corners, against Clipper's round offset (arcs as chords
//     within a quarter unit) on the same outline.
// Each peer comparison alternates ours and the peer in one loop (bench/bench_pair.h).
#include <benchmark/benchmark.h>
#include <clipper.hpp>
#include <geos_c.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_pair.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "pattern/kpat_surface.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_offsets.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "relations/crossing/tests/crossing_test_support.h"

namespace {

// Times relation calls on generated figures. The benchmarks seed their own generator with a
// constant and build their inputs before the timed loop, so repeated runs of one build measure the
// same work. The two peer comparisons take their outlines from Star, give both libraries the same
// coordinates and pass bench::RunAlternating two lambdas, ours first and the peer second.
constexpr int kPairs = 2000;

void BM_CrossingEveryKind(benchmark::State& state)
{
    std::mt19937 rng(101);
    std::uniform_int_distribution<int> place(-3000, 3000);
    std::vector<std::unique_ptr<KgeoFigure>> a, b;
    // Both vectors grow in step, so a[i] and b[i] form one ordered pair of codes. The first figure
    // stays at the origin and the second is shifted by up to 3000 on each axis, which mixes near
    // and distant placements.
    for (const int ca : crossing_test::kSampleCodes) {
        for (const int cb : crossing_test::kSampleCodes) {
            a.push_back(crossing_test::SampleFigure(ca, {0, 0}, 1000));
            b.push_back(crossing_test::SampleFigure(cb, {place(rng), place(rng)}, 800));
        }
    }
    for (auto _ : state) {
        int hits = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            hits += KpatFiguresCross(*a[i], *b[i]);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(a.size()));
}
BENCHMARK(BM_CrossingEveryKind);

// Puts corner i at angle 2 pi i / n around c with its own random radius between r0 and r1. The
// angles rise steadily, so the outline goes round c once; with n = 4 the corners lie at 0, 90, 180
// and 270 degrees. The first point is not repeated at the end.
std::vector<KgeoPoint> Star(std::mt19937& rng, const KgeoPoint& c, int n, double r0, double r1)
{
    std::uniform_real_distribution<double> radius(r0, r1);
    std::vector<KgeoPoint> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = radius(rng);
        points.push_back({c.x + static_cast<int>(std::lround(r * std::cos(a))), c.y + static_cast<int>(std::lround(r * std::sin(a)))});
    }
    return points;
}

void BM_TouchPolygonSegmentVsGeos(benchmark::State& state)
{
    std::mt19937 rng(102);
    std::uniform_int_distribution<int> place(-20000, 20000);
    std::vector<KgeoPolygon> polygons;
    std::vector<KgeoLine> lines;
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> gPolygons, gLines;
    for (int i = 0; i < kPairs; ++i) {
        // The corners lie 4000 to 9000 from the origin while the segment ends range over +-20000
        // on each axis, so a segment may cross the star, lie inside it or miss it.
        const std::vector<KgeoPoint> star = Star(rng, {0, 0}, 12, 4000, 9000);
        polygons.emplace_back(star.data(), static_cast<int>(star.size()));
        lines.emplace_back(KgeoPoint{place(rng), place(rng)}, KgeoPoint{place(rng), place(rng)});
        GEOSCoordSequence* ring = GEOSCoordSeq_create_r(h, static_cast<unsigned>(star.size() + 1), 2);
        // GEOS needs a closed ring, so the loop runs one step past the last corner and the modulo
        // brings back the first: 12 corners give 13 coordinates, with k = 12 reading star[0].
        for (std::size_t k = 0; k <= star.size(); ++k)
            GEOSCoordSeq_setXY_r(h, ring, static_cast<unsigned>(k), star[k % star.size()].x, star[k % star.size()].y);
        // The ring takes ownership of the coordinate sequence and the polygon takes ownership of
        // the ring, so destroying the polygon later releases all three.
        gPolygons.push_back(GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, ring), nullptr, 0));
        GEOSCoordSequence* seg = GEOSCoordSeq_create_r(h, 2, 2);
        GEOSCoordSeq_setXY_r(h, seg, 0, lines.back().start.x, lines.back().start.y);
        GEOSCoordSeq_setXY_r(h, seg, 1, lines.back().end.x, lines.back().end.y);
        gLines.push_back(GEOSGeom_createLineString_r(h, seg));
    }
    int ours = 0, theirs = 0;
    bench::RunAlternating(
        state,
        [&] {
            for (int i = 0; i < kPairs; ++i)
                ours += KpatTouchFigures(polygons[i], lines[i]);
        },
        [&] {
            for (int i = 0; i < kPairs; ++i)
                theirs += GEOSIntersects_r(h, gPolygons[i], gLines[i]);
        });
    // Using both sums keeps the compiler from discarding either side's calls.
    benchmark::DoNotOptimize(ours + theirs);
    state.SetItemsProcessed(state.iterations() * kPairs);
    // The geometries must go before GEOS_finish_r, because destroying them needs the live context
    // handle.
    for (GEOSGeometry* g : gPolygons)
        GEOSGeom_destroy_r(h, g);
    for (GEOSGeometry* g : gLines)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
BENCHMARK(BM_TouchPolygonSegmentVsGeos)->Unit(benchmark::kMillisecond);

void BM_OffsetSurfaceVsClipper(benchmark::State& state)
{
    std::mt19937 rng(103);
    const int n = static_cast<int>(state.range(0));
    const std::vector<KgeoPoint> star = Star(rng, {0, 0}, n, 2000000, 2400000);
    const KpatSurface surface(star.data(), n);
    ClipperLib::Path path;
    for (const KgeoPoint& p : star)
        path.emplace_back(p.x, p.y);
    // The offset distance is at most one hundredth of the star's radius, which starts at 2000000.
    const int d = 20000;
    bench::RunAlternating(
        state,
        [&] {
            // The list is filled and emptied inside the timed lambda, so cleanup counts for our
            // side just as the destruction of result counts for Clipper's.
            KObjArray<KgeoFigure> out;
            KpatOffsetSurfaceA(out, surface, d);
            out.DeleteAll();
        },
        [&] {
            // The miter limit of 2.0 has no effect on round joins. The arc tolerance of 0.25 sets
            // the chord count: at distance 20000 a chord may span about 0.01 radian, or some 628
            // chords for a full circle.
            ClipperLib::ClipperOffset offset(2.0, 0.25);
            offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths result;
            offset.Execute(result, d);
            benchmark::DoNotOptimize(result);
        });
}
BENCHMARK(BM_OffsetSurfaceVsClipper)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
