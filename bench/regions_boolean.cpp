// Speed of the region engine against Clipper (libpolyclipping) on the same input:
//   - the union of 10^4 overlapping pads and tracks (polygons only), the engine's exact sweep against
//     Clipper's union with the non-zero rule;
//   - the outward offset of one 10^4-vertex outline with round corners: the engine's parallel-curve
//     offset with exact arcs, and its swept-border offset, against Clipper's round offset (arcs as chords
//     within a quarter unit).
// After the benchmarks run, the ratios engine time / Clipper time are printed (below 1: the engine is
// faster).
#include <benchmark/benchmark.h>
#include <clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "relations/crossing/kg3_offset_entries.h"
#include "relations/crossing/kg3_region_boolean.h"

namespace {

using Path = std::vector<KgeoPoint>;

constexpr int kShapes = 10000;
constexpr int kOutlineVertices = 10000;

// A board of pads on a 1.27 mm grid (units of 10 nm) with tracks between neighbouring pads: half the
// shapes are pads (squares and octagons), half tracks (thin rectangles at any angle).
std::vector<Path> PadsAndTracks()
{
    std::mt19937 rng(6400);
    std::uniform_real_distribution<double> unit(0, 1);
    const int perRow = 71;
    const double pitch = 127000;
    std::vector<Path> shapes;
    for (int i = 0; i < kShapes / 2; ++i) {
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
    for (int i = 0; i < kShapes / 2; ++i) {
        const int from = static_cast<int>(unit(rng) * (kShapes / 2));
        const double x0 = (from % perRow) * pitch, y0 = (from / perRow) * pitch;
        const double angle = unit(rng) * 2 * M_PI, length = pitch * (1 + 2 * unit(rng));
        const double x1 = x0 + length * std::cos(angle), y1 = y0 + length * std::sin(angle);
        const double w = 10000, nx = -std::sin(angle) * w, ny = std::cos(angle) * w;
        shapes.push_back({{std::int32_t(x0 + nx), std::int32_t(y0 + ny)}, {std::int32_t(x0 - nx), std::int32_t(y0 - ny)},
                          {std::int32_t(x1 - nx), std::int32_t(y1 - ny)}, {std::int32_t(x1 + nx), std::int32_t(y1 + ny)}});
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

Kg3CurveList* LoopOf(const Path& path, bool clockwise)
{
    auto* loop = new Kg3CurveList;
    for (std::size_t i = 0; i < path.size(); ++i)
        loop->Append(new Kg3Segment(path[i], path[(i + 1) % path.size()]));
    if (clockwise)
        loop->Reverse();
    return loop;
}

ClipperLib::Paths ToClipper(const std::vector<Path>& paths)
{
    ClipperLib::Paths out;
    for (const Path& p : paths) {
        ClipperLib::Path q;
        for (const KgeoPoint& v : p)
            q.emplace_back(v.x, v.y);
        out.push_back(q);
    }
    return out;
}

void BM_UnionEngine(benchmark::State& state)
{
    const std::vector<Path> shapes = PadsAndTracks();
    for (auto _ : state) {
        Kg3Region region;
        for (const Path& p : shapes)
            region.positive.Append(LoopOf(p, true));
        region.Prepare();
        std::unique_ptr<Kg3Region> result = Kg3RegionUnion(region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
        benchmark::DoNotOptimize(result.get());
    }
}

void BM_UnionClipper(benchmark::State& state)
{
    const std::vector<Path> shapes = PadsAndTracks();
    for (auto _ : state) {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(ToClipper(shapes), ClipperLib::ptSubject, true);
        ClipperLib::Paths result;
        clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        benchmark::DoNotOptimize(result.data());
    }
}

constexpr int kOffsetDistance = 50000;

void BM_OffsetEngineParallel(benchmark::State& state)
{
    const Path outline = Outline();
    Kg3OffsetOptions options;
    options.distance = kOffsetDistance;
    for (auto _ : state) {
        Kg3CurveList* loop = LoopOf(outline, true);
        std::unique_ptr<Kg3Region> result = Kg3OffsetLoopPositiveOther(options, *loop);
        benchmark::DoNotOptimize(result.get());
        loop->Clear();
        delete loop;
    }
}

void BM_OffsetEngineBorders(benchmark::State& state)
{
    const Path outline = Outline();
    Kg3OffsetOptions options;
    options.distance = kOffsetDistance;
    for (auto _ : state) {
        Kg3CurveList* loop = LoopOf(outline, true);
        std::unique_ptr<Kg3Region> result = Kg3BorderGrow(options, loop);
        benchmark::DoNotOptimize(result.get());
        loop->Clear();
        delete loop;
    }
}

void BM_OffsetClipper(benchmark::State& state)
{
    const Path outline = Outline();
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset(2, 0.25);
        offset.AddPaths(ToClipper({outline}), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths result;
        offset.Execute(result, kOffsetDistance);
        benchmark::DoNotOptimize(result.data());
    }
}

BENCHMARK(BM_UnionEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionClipper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetEngineParallel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetEngineBorders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetClipper)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* ours, const char* theirs) {
        const auto a = reporter.seconds.find(ours), b = reporter.seconds.find(theirs);
        if (a != reporter.seconds.end() && b != reporter.seconds.end() && b->second > 0)
            std::printf("%-26s / %-18s = %.2f\n", ours, theirs, a->second / b->second);
    };
    ratio("BM_UnionEngine", "BM_UnionClipper");
    ratio("BM_OffsetEngineParallel", "BM_OffsetClipper");
    ratio("BM_OffsetEngineBorders", "BM_OffsetClipper");
    return 0;
}
