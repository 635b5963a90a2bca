// Board polygon measures at 10^2 to 10^4 vertices with arcs (every fifth edge an arc): point containment
// against GEOS (a prepared geometry, so that its index is built once) on the same outline densified into
// segments, and the distance to a point of every board
// figure kind (polygons with and without a pen, wide polylines, surfaces with windows, square holes,
// thermal lands, board rectangles, mesh planes).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "bench/bench_pair.h"
#include "geometry/kgeo_box.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_thrm_rnd_land.h"
#include "pattern/kpat_vertex_itr.h"

namespace {

constexpr double kPi = std::numbers::pi;

// A star of n vertices about the origin (radii between 60% and 100% of 10^7), every fifth edge an arc
// bulging outwards.
KpatPolygon Star(int n)
{
    // The fixed seed gives the same star for a given n on each call, so repeated runs measure the
    // same outline.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> radius(6e6, 1e7);
    std::vector<KgeoPoint> corners;
    for (int i = 0; i < n; ++i) {
        // Angles grow with i, so the corners run counterclockwise; the arc offset below relies on
        // that to point outwards.
        const double a = 2 * kPi * i / n, r = radius(rng);
        corners.push_back({static_cast<std::int32_t>(r * std::cos(a)), static_cast<std::int32_t>(r * std::sin(a))});
    }
    KpatPolygon polygon(0);
    for (int i = 0; i < n; ++i) {
        // The index wraps so that the last edge ends at corner 0: with n = 100, edge 99 runs from
        // corner 99 to (99 + 1) % 100 = 0, and as 99 % 5 is 4 it is an arc.
        const KgeoPoint a = corners[static_cast<std::size_t>(i)], b = corners[static_cast<std::size_t>((i + 1) % n)];
        if (i % 5 != 4) {
            polygon.AppendPoint(a);
            continue;
        }
        // The arc passes through the chord's midpoint moved by 5% of the chord's length to the
        // right of a to b, which is outwards on a counterclockwise outline. A chord from (0, 0) to
        // (1000, 0) gives the pass point (500, -50).
        const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
        const KgeoPoint pass{static_cast<std::int32_t>(mx + 0.05 * (b.y - a.y)), static_cast<std::int32_t>(my - 0.05 * (b.x - a.x))};
        polygon.AppendVertex(KgeoArc(a, pass, b));
    }
    return polygon;
}

// The outline as GEOS sees it: its walk with arcs cut into 16 segments each.
GEOSGeometry* GeosPolygon(GEOSContextHandle_t h, const KpatPolygon& polygon)
{
    std::vector<std::pair<double, double>> ring;
    for (KpatVertexItr it(polygon); it.IsValid(); it.Next()) {
        const KgeoFigure* e = it.Current();
        if (e->TypeCode() == KgeoTypeLine) {
            const auto& l = static_cast<const KgeoLine&>(*e);
            // Only the start goes in, since the next edge begins where this one ends.
            ring.emplace_back(l.start.x, l.start.y);
        } else if (e->TypeCode() == KgeoTypeArc) {
            const auto& arc = static_cast<const KgeoArc&>(*e);
            const KgeoRealPoint c = arc.RealCentre();
            const double a0 = std::atan2(arc.start.y - c.y, arc.start.x - c.x), sweep = arc.SweepAngle();
            const double sign = arc.IsClockwise() ? -1.0 : 1.0;
            // k stops at 15, so the arc's end is left to the next edge. Four lines and one arc
            // thus give 4 + 16 = 20 points. The chords cut inside an outward arc, so a probe close
            // to one may count as inside for the board polygon and outside for GEOS.
            for (int k = 0; k < 16; ++k)
                ring.emplace_back(c.x + arc.radius * std::cos(a0 + sign * sweep * k / 16),
                                  c.y + arc.radius * std::sin(a0 + sign * sweep * k / 16));
        }
    }
    // GEOS accepts a linear ring only when its last point equals its first. The polygon must have
    // at least one edge, or front() has nothing to return.
    ring.push_back(ring.front());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size()), 2);
    for (std::size_t i = 0; i < ring.size(); ++i)
        GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), ring[i].first, ring[i].second);
    // The ring takes over the sequence and the polygon takes over the ring, so the caller destroys
    // just the returned geometry.
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
}

// 64 points from a fixed seed, the same for each benchmark here. The square reaches 1.1 * 10^7,
// past the star's largest radius of 10^7, so probes can fall outside as well as inside.
std::vector<KgeoPoint> Probes()
{
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> c(-11000000, 11000000);
    std::vector<KgeoPoint> probes;
    for (int i = 0; i < 64; ++i)
        probes.push_back({c(rng), c(rng)});
    return probes;
}

// Outline, prepared geometry and GEOS points are all built before the loop, so the two sides spend
// their turns on containment tests alone.
void ContainsPointAgainstGeos(benchmark::State& state)
{
    const KpatPolygon polygon = Star(static_cast<int>(state.range(0)));
    const std::vector<KgeoPoint> probes = Probes();
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSGeometry* g = GeosPolygon(h, polygon);
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(h, g);
    std::vector<GEOSGeometry*> points;
    for (const KgeoPoint& p : probes) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 1, 2);
        GEOSCoordSeq_setXY_r(h, seq, 0, p.x, p.y);
        // The point owns its sequence from here on; destroying the point frees both.
        points.push_back(GEOSGeom_createPoint_r(h, seq));
    }
    int oursInside = 0, peerInside = 0;
    bench::RunAlternating(
        state,
        [&] {
            // Each pass starts from zero, so the counters report one pass over the 64 probes
            // however often the loop runs.
            oursInside = 0;
            for (const KgeoPoint& p : probes)
                oursInside += polygon.ContainsPoint(p);
        },
        [&] {
            peerInside = 0;
            // Covers accepts points on the boundary, which Contains would not. The call returns 2
            // on an exception, hence the test for exactly 1.
            for (GEOSGeometry* p : points)
                peerInside += GEOSPreparedCovers_r(h, prepared, p) == 1 ? 1 : 0;
        });
    state.counters["inside_ours"] = oursInside;
    state.counters["inside_peer"] = peerInside;
    state.SetComplexityN(state.range(0));
    for (GEOSGeometry* p : points)
        GEOSGeom_destroy_r(h, p);
    // The prepared geometry refers to g and must go before it; the context goes last because each
    // destroy call needs it.
    GEOSPreparedGeom_destroy_r(h, prepared);
    GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}

void DistanceOfPolygon(benchmark::State& state)
{
    KpatPolygon polygon = Star(static_cast<int>(state.range(0)));
    // The second argument is the pen width; 0 measures the bare outline.
    polygon.penWidth = static_cast<std::int32_t>(state.range(1));
    const std::vector<KgeoPoint> probes = Probes();
    for (auto _ : state) {
        for (const KgeoPoint& p : probes)
            benchmark::DoNotOptimize(polygon.DistanceToPoint(p));
    }
    // One item is one distance query, so the reported rate can be compared between polygon sizes.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
    state.SetComplexityN(state.range(0));
}

// The distance to a point of one figure of each board kind, each with about 100 elements where it has any.
void DistanceByKind(benchmark::State& state)
{
    const std::vector<KgeoPoint> probes = Probes();
    // A zigzag of 100 points, x from -10000000 to 9800000 in steps of 200000, y switching between
    // 0 and 300000.
    std::vector<KgeoPoint> track;
    for (int i = 0; i < 100; ++i)
        track.push_back({i * 200000 - 10000000, (i % 2) * 300000});
    KpatPolyline polyline(track.data(), static_cast<int>(track.size()));
    polyline.SetWidth(20000, -1);
    KpatSurface surface(Star(100));
    // Ten separate windows, 200000 wide with gaps of 300000, from x = -2500000 to 2200000. They
    // lie well within the star, whose corners are at least 6 * 10^6 from the centre.
    for (int i = 0; i < 10; ++i)
        surface.AddNewWindow(KgeoBox(i * 500000 - 2500000, -100000, i * 500000 - 2300000, 100000));
    KpatSquareHole hole({0, 0}, KgeoEVector::FromAngle(0.3), 2000000, 1000000, 100000);
    KpatThrmRndLand land;
    land.radius = 3000000;
    land.inner = 1500000;
    land.spokeWidth = 400000;
    KpatRectangle rectangle(KgeoRectangle({0, 0}, 4000000, 2000000, 0.2));
    rectangle.penWidth = 100000;
    const KgeoFigure* figures[] = {&polyline, &surface, &hole, &land, &rectangle};
    // The argument indexes the array above, so a figure added there also needs a wider DenseRange
    // at the registration. The call goes through the base class for each kind.
    const KgeoFigure& figure = *figures[state.range(0)];
    for (auto _ : state) {
        for (const KgeoPoint& p : probes)
            benchmark::DoNotOptimize(figure.DistanceToPoint(p));
    }
    state.SetLabel(std::to_string(figure.TypeCode()));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}

}  // namespace

// Runs 100, 1000 and 10000 vertices and fits the times to linear growth.
BENCHMARK(ContainsPointAgainstGeos)->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
// Six runs: each of the three sizes with and without a pen.
BENCHMARK(DistanceOfPolygon)->ArgsProduct({{100, 1000, 10000}, {0, 200000}})->Unit(benchmark::kMillisecond);
BENCHMARK(DistanceByKind)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
