// Speed of the region engine against Clipper (libpolyclipping) on the same input, the two taking turns in
// one loop (bench/bench_pair.h: the counters ours_ms, peer_ms and ratio, below 1 when the engine is faster):
//   - the union of overlapping pads and tracks (polygons only; 10^4 and 10^5 shapes, and the same boards
//     with x and y swapped, which turns the board on its side for the sweep), the engine's exact sweep
//     against Clipper's union with the non-zero rule;
//   - the outward offset of one 10^4-vertex outline with round corners: the engine's parallel-curve
//     offset with exact arcs, and its swept-border offset, against Clipper's round offset (arcs as chords
//     within a quarter unit).
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/bench_pair.h"
#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "testing/clipper_paths.h"

namespace {

using Path = hbv_testing::Path;

constexpr int kOutlineVertices = 10000;

// A board of pads on a 1.27 mm grid (units of 10 nm) with tracks between neighbouring pads: half the
// shapes are pads (squares and octagons), half tracks (thin rectangles at any angle). With swapXY the
// coordinates are exchanged (and the paths reversed to keep their orientation).
std::vector<Path> PadsAndTracks(int shapeCount, bool swapXY)
{
    std::mt19937 rng(6400);
    std::uniform_real_distribution<double> unit(0, 1);
    const int perRow = 71;
    const double pitch = 127000;
    std::vector<Path> shapes;
    for (int i = 0; i < shapeCount / 2; ++i) {
        const double cx = (i % perRow) * pitch, cy = (i / perRow) * pitch;
        const double h = 40000 + 20000 * unit(rng);
        if (i % 3 == 0) {
            Path octagon;
            for (int k = 0; k < 8; ++k) {
                const double a = (k + 0.5) * M_PI / 4;
                octagon.push_back({static_cast<std::int32_t>(cx + h * std::cos(a)), static_cast<std::int32_t>(cy + h * std::sin(a))});
            }
            shapes.push_back(octagon);
        } else {
            shapes.push_back({{std::int32_t(cx - h), std::int32_t(cy - h)}, {std::int32_t(cx + h), std::int32_t(cy - h)},
                              {std::int32_t(cx + h), std::int32_t(cy + h)}, {std::int32_t(cx - h), std::int32_t(cy + h)}});
        }
    }
    for (int i = 0; i < shapeCount / 2; ++i) {
        const int from = static_cast<int>(unit(rng) * (shapeCount / 2));
        const double x0 = (from % perRow) * pitch, y0 = (from / perRow) * pitch;
        const double angle = unit(rng) * 2 * M_PI, length = pitch * (1 + 2 * unit(rng));
        const double x1 = x0 + length * std::cos(angle), y1 = y0 + length * std::sin(angle);
        const double w = 10000, nx = -std::sin(angle) * w, ny = std::cos(angle) * w;
        shapes.push_back({{std::int32_t(x0 + nx), std::int32_t(y0 + ny)}, {std::int32_t(x0 - nx), std::int32_t(y0 - ny)},
                          {std::int32_t(x1 - nx), std::int32_t(y1 - ny)}, {std::int32_t(x1 + nx), std::int32_t(y1 + ny)}});
    }
    if (swapXY) {
        for (Path& p : shapes) {
            for (KgeoPoint& v : p)
                std::swap(v.x, v.y);
            std::reverse(p.begin(), p.end());
        }
    }
    return shapes;
}

// A simple outline of 10^4 vertices: a wavy ring, counter-clockwise.
Path Outline()
{
    Path ring;
    for (int i = 0; i < kOutlineVertices; ++i) {
        const double a = 2 * M_PI * i / kOutlineVertices;
        const double r = 5e6 * (1 + 0.1 * std::sin(37 * a) + 0.03 * std::sin(301 * a));
        ring.push_back({static_cast<std::int32_t>(r * std::cos(a)), static_cast<std::int32_t>(r * std::sin(a))});
    }
    return ring;
}

Kg3LoopPtr LoopOf(const Path& path, bool clockwise)
{
    auto loop = std::make_unique<Kg3CurveList>();
    for (std::size_t i = 0; i < path.size(); ++i)
        loop->Append(new Kg3Segment(path[i], path[(i + 1) % path.size()]));
    if (clockwise)
        loop->Reverse();
    return loop;
}

// Arguments: the number of shapes, and 1 to swap x and y.
void BM_Union(benchmark::State& state)
{
    const std::vector<Path> shapes = PadsAndTracks(static_cast<int>(state.range(0)), state.range(1) != 0);
    Kg3Region region;
    for (const Path& p : shapes)
        region.positive.Append(LoopOf(p, true));
    region.Prepare();
    const ClipperLib::Paths paths = hbv_testing::ToClipper(shapes);
    bench::RunAlternating(
        state,
        [&] {
            const std::unique_ptr<Kg3Region> result = Kg3RegionUnion(region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
            benchmark::DoNotOptimize(result.get());
        },
        [&] { benchmark::DoNotOptimize(hbv_testing::ClipperUnion(paths).data()); });
}

constexpr int kOffsetDistance = 50000;

void ClipperRoundOffset(const ClipperLib::Paths& outline)
{
    ClipperLib::ClipperOffset offset(2, 0.25);
    offset.AddPaths(outline, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    offset.Execute(result, kOffsetDistance);
    benchmark::DoNotOptimize(result.data());
}

void BM_OffsetParallel(benchmark::State& state)
{
    const Path outline = Outline();
    const Kg3LoopPtr loop = LoopOf(outline, true);
    const ClipperLib::Paths paths = hbv_testing::ToClipper(std::vector<Path>{outline});
    Kg3OffsetOptions options;
    options.distance = kOffsetDistance;
    bench::RunAlternating(
        state,
        [&] {
            const std::unique_ptr<Kg3Region> result = Kg3OffsetLoopPositiveOther(options, *loop);
            benchmark::DoNotOptimize(result.get());
        },
        [&] { ClipperRoundOffset(paths); });
}

// The swept-border grow splits the loop's arcs in place; the outline has none, so the loop can be reused.
void BM_OffsetBorders(benchmark::State& state)
{
    const Path outline = Outline();
    const Kg3LoopPtr loop = LoopOf(outline, true);
    const ClipperLib::Paths paths = hbv_testing::ToClipper(std::vector<Path>{outline});
    Kg3OffsetOptions options;
    options.distance = kOffsetDistance;
    bench::RunAlternating(
        state,
        [&] {
            const std::unique_ptr<Kg3Region> result = Kg3BorderGrow(options, loop.get());
            benchmark::DoNotOptimize(result.get());
        },
        [&] { ClipperRoundOffset(paths); });
}

BENCHMARK(BM_Union)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetParallel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetBorders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
