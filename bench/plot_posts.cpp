// Plot posts: a board of 100,000 lines and arcs and 50 planes with 1,000 holes each plotted through every
// post (MT6400, MT4300, HP-GL, LIPS III), each against its peer in the same run: a plain write of the
// bytes that post produced (the floor of writing the plot at all). A further benchmark reports how many
// points a 500 mm circle gets at the posts' chord tolerance, and that no polygon handed on exceeds 1,024.
//
//   bench_plot_posts [--benchmark_filter=...]
#include "bench/bench_pair.h"

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_polygon.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_surface.h"
#include "plot/kplot_base_post.h"
#include "plot/kplot_core.h"
#include "testing/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 50000;
constexpr int kArcs = 50000;
constexpr int kPlanes = 50;
constexpr int kHolesPerPlane = 1000;

TstTempDir& Folder()
{
    static TstTempDir folder;
    return folder;
}

// The board on three layers: lines, arcs (wide mode) and planes with a grid of square holes.
void AddBoard(KplotCore& core)
{
    const KgeoBox page(0, 0, 40000000, 30000000);
    core.SetDataWindow(page);
    core.SetDataExtent(page);
    core.SetPaperName("A3");
    KplotLayerEntry& lines = core.Layers().ElementAt(0);
    for (int i = 0; i < kLines; ++i) {
        auto* line = new KpatPolyline;
        const std::int32_t x = (i % 250) * 150000, y = (i / 250) * 150000;
        line->AppendPoint({x, y});
        line->AppendPoint({x + 100000, y + 50000});
        lines.figures.Add(line);
    }
    KplotLayerEntry& arcs = core.Layers().ElementAt(1);
    for (int i = 0; i < kArcs; ++i) {
        auto* arc = new KpatPolyline;
        const std::int32_t x = (i % 250) * 150000 + 75000, y = (i / 250) * 150000 + 75000;
        arc->AppendArc(KgeoArc(KgeoPoint{x, y}, 50000, 0.0, M_PI, 0));
        arcs.figures.Add(arc);
    }
    KplotLayerEntry& planes = core.Layers().ElementAt(2);
    for (int p = 0; p < kPlanes; ++p) {
        const std::int32_t x0 = (p % 10) * 4000000, y0 = (p / 10) * 6000000;
        const KgeoPoint corners[4] = {{x0, y0}, {x0 + 3800000, y0}, {x0 + 3800000, y0 + 5800000}, {x0, y0 + 5800000}};
        auto* plane = new KpatSurface(corners, 4);
        for (int h = 0; h < kHolesPerPlane; ++h) {
            const std::int32_t hx = x0 + 100000 + (h % 25) * 145000, hy = y0 + 100000 + (h / 25) * 140000;
            plane->AddWindow(new KpatWindow(KgeoBox(hx, hy, hx + 60000, hy + 60000)));
        }
        planes.figures.Add(plane);
    }
}

std::string Plot(const char* device)
{
    const std::string path = Folder().File(std::string("board.") + device);
    KplotDevice core;
    core.OpenDevice(device, path.c_str());
    AddBoard(core);
    core.Finish();
    return path;
}

void PlainWrite(const std::string& bytes, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void BM_PlotBoard(benchmark::State& state, const char* device)
{
    std::string written;
    bench::RunAlternating(
        state,
        [&] {
            const std::string path = Plot(device);
            std::ifstream in(path, std::ios::binary);
            written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        },
        [&] { PlainWrite(written, Folder().File("plain.out")); });
    state.counters["bytes"] = static_cast<double>(written.size());
}

BENCHMARK_CAPTURE(BM_PlotBoard, mt6400, "MT6400")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_PlotBoard, mt4300, "MT4300")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_PlotBoard, hpgl, "HP-GL")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_PlotBoard, lips, "LIPS")->Unit(benchmark::kMillisecond)->Iterations(2);

// A post that counts the polygons and points handed to it.
class CountingPost : public KplotBasePost {
public:
    int DrawPolygon(const KgeoPolygon& polygon) override
    {
        ++polygons;
        largest = std::max(largest, polygon.PointCount());
        points += polygon.PointCount();
        return 1;
    }
    int PlotFigure(const KpatPolygon& polygon) override { return PlotFigureAsPolygons(polygon); }
    int polygons = 0;
    int largest = 0;
    long points = 0;
};

// A filled circle of radius 500 mm: the chord tolerance gives it some 9,000 points, split into polygons of at most
// 1,024 points.
void BM_LargeCircle(benchmark::State& state)
{
    KgeoCircle circle;
    circle.radius = 50000000;   // 500 mm
    const KpatPolygon outline(circle);
    CountingPost post;
    for (auto _ : state)
        post.PlotFigure(outline);
    state.counters["points"] = static_cast<double>(post.points) / static_cast<double>(state.iterations());
    state.counters["polygons"] = static_cast<double>(post.polygons) / static_cast<double>(state.iterations());
    state.counters["largest"] = post.largest;
}

BENCHMARK(BM_LargeCircle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
