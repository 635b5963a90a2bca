// Speed of the display list on generated boards of 10^5 and 10^6 primitives over 8 layers, opened and built
// by the viewer core (graphics_board.h):
//   - building the board's display lists as the viewer does (build_rec_per_s: records per second, the
//     board's open and read into the display database included; lists_rec_per_s: the lists' build from the
//     opened database alone; pool bytes);
//   - a full redraw into a 1920 x 1080 headless window as the viewer draws it (every shown display layer in
//     its colour and fill, its nets and its clearances: KhbvDrawDisplayLayers) against gerbv's redraw of
//     the same board written as Gerber files (graphics_gerbv_peer.h says what it draws and how it is
//     timed), the two alternating in one loop: redraw_vs_gerbv is our time over gerbv's; ours on one
//     thread, and in bands on as many threads as the machine has cores as the viewer's layer painter
//     draws them (the layers' replays found once a frame, the bands drawn by kgr_banded_redraw.h), with
//     the redraw alone by band count beside (each band finding the replays itself, its time its own), and
//     the 10^6 board drawn by the layer painter in 7 bands (bands_cpu_ms: the processor time of a frame);
//   - replaying zoomed 10 times (the records outside the view skipped by their boxes);
//   - a pan from cached layer bitmaps: each shown display layer replayed once into a bitmap of its own,
//     then the bitmaps composited into the window at a new offset, against the compositing floor of
//     copying as many whole frames (bench_pair.h alternates the two).
// Goals: a full redraw at most a fifth of gerbv's; building at least 3 M records/s; the pan near the floor.
// The board's texts are drawn with the stroke fonts of the viewer's resource directory.
//
// With "--picture FILE" the program instead builds the 10^5 board once, replays it in full view and writes
// the window as a PNG: the first picture of a board (scripts/demo); "--picture-in-bands N FILE" draws it
// in N bands; "--picture-of PRIMITIVES FILE" draws the board of that many primitives (10^5 or 10^6) on one
// thread; "--picture-of-in-bands PRIMITIVES N FILE" in N bands; "--gerbv-picture FILE" writes gerbv's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_pair.h"
#include "bench/graphics_board.h"
#include "bench/graphics_gerbv_peer.h"
#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_record_index.h"
#include "graphics/kgr_xwindow.h"
#include "viewer/core/khbv_canvas_draw.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_picture_view.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int64_t kPrimitives = 100000;

// The board opened by the viewer core, its display lists built, and the view's window showing it.
struct Scene {
    // The board's first drawing on up to `threads` threads (KhbvLayerPainter::kMachineThreads: as many as
    // are idle).
    explicit Scene(std::int64_t primitives, int threads = KhbvLayerPainter::kMachineThreads)
        : primitives(primitives), view(kWidth, kHeight), window(view.Window()), canvas(view.Canvas())
    {
        if (!view.Open(bench::EightLayerBoard(primitives).c_str()))
            throw std::runtime_error(view.ErrorText());
        view.SetDrawingThreads(threads);
        if (!view.Draw())   // the whole board: builds the display lists
            throw std::runtime_error("the board holds nothing to draw");
        full = view.ViewBox();
        extent = *view.DisplayDatabase().Extent();
        list = view.GraphicsContext().DisplayList();
        records = bench::CountRecords(*list);
        // The shown display layers in drawing order, as the viewer finds them: the order of list B, the
        // settings (key, visibility) of list A.
        KhbvDispLayerList& order = view.DisplayDatabase().LayerListB();
        KhbvDispLayerList& settings = view.DisplayDatabase().LayerListA();
        for (int i = 0; i < order.Count(); ++i) {
            const KhbvDispLayer* layer = settings.Find(order.At(i)->Name().Text(), order.At(i)->Documentation());
            if (layer != nullptr && layer->Key() > 0 && layer->Visible() != 0)
                layerKeys.push_back(layer->Key());
        }
        if (layerKeys.empty())
            throw std::runtime_error("the board shows no display layer");
    }

    void FullView() { window.SetWorldBox(full); }

    void Zoom(int factor)
    {
        const std::int64_t cx = (std::int64_t{extent.x1} + extent.x2) / 2, cy = (std::int64_t{extent.y1} + extent.y2) / 2;
        const std::int64_t w = (std::int64_t{extent.x2} - extent.x1) / (2 * factor);
        const std::int64_t h = (std::int64_t{extent.y2} - extent.y1) / (2 * factor);
        window.SetWorldBox(KgeoBox(static_cast<std::int32_t>(cx - w), static_cast<std::int32_t>(cy - h),
                                   static_cast<std::int32_t>(cx + w), static_cast<std::int32_t>(cy + h)));
    }

    // The viewer's redraw: every shown display layer in its colour and fill, its nets and clearances.
    void Redraw()
    {
        window.BeginBatch();
        KhbvDrawDisplayLayers(window, view.DisplayDatabase(), KhbvViewSettings{});
        window.EndBatch();
    }

    // The same picture drawn in bands on up to `bands` threads by the viewer's layer painter.
    void PaintInBands(int bands)
    {
        if (painter == nullptr || painter->Threads() != bands)
            painter = std::make_unique<KhbvLayerPainter>(bands);
        painter->Draw(window, view.DisplayDatabase(), KhbvViewSettings{});
    }

    // The same picture drawn in bands on up to `bands` threads (1: the window alone, as Redraw), each band
    // drawing the layers through a drawing of its own: the time of each band is known.
    void RedrawInBands(int bands)
    {
        if (banded == nullptr || bandCount != bands) {
            banded = std::make_unique<KgrBandedRedraw>(window, bands);
            bandCount = bands;
        }
        KhbvDisplayDB& database = view.DisplayDatabase();
        banded->Draw([&database](KgrDevice& device) { KhbvDrawDisplayLayers(device, database, KhbvViewSettings{}); });
    }

    std::int64_t primitives;
    KhbvPictureView view;
    KgrXWindow& window;
    KgrHeadlessCanvas& canvas;
    KgeoBox full;     // the whole board with the viewer's margin
    KgeoBox extent;   // the board's figures
    KgrDisplayList* list = nullptr;
    std::int64_t records = 0;
    std::vector<int> layerKeys;   // the shown display layers' keys, in drawing order
    std::unique_ptr<KgrBandedRedraw> banded;
    int bandCount = 0;
    std::unique_ptr<KhbvLayerPainter> painter;
};

Scene& SharedScene(std::int64_t primitives = kPrimitives, int threads = KhbvLayerPainter::kMachineThreads)
{
    static std::map<std::int64_t, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& scene = scenes[primitives];
    if (scene == nullptr)
        scene = std::make_unique<Scene>(primitives, threads);
    return *scene;
}

// gerbv with the same board as Gerber files, fitted into a window of the same size.
bench::GerbvRedraw& SharedGerbv(std::int64_t primitives)
{
    static std::map<std::int64_t, std::unique_ptr<bench::GerbvRedraw>> peers;
    std::unique_ptr<bench::GerbvRedraw>& peer = peers[primitives];
    if (peer == nullptr) {
        const bench::GerberBoard board(primitives, bench::kBoardLayers, bench::Folder().Path());
        peer = std::make_unique<bench::GerbvRedraw>(board.Paths(), bench::kBoardPalette, kWidth, kHeight);
    }
    return *peer;
}

// Registers a bench on the 10^5- and 10^6-primitive boards, each with two thread settings, in real time.
void BothBoardSizes(benchmark::internal::Benchmark* bench, int threads, int otherThreads)
{
    for (const int primitives : {100000, 1000000})
        bench->Args({primitives, threads})->Args({primitives, otherThreads});
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The second argument of the build benchmarks is the threads of the build: 1 the calling thread alone, 0
// one per idle processor (as the viewer builds).
void BM_BuildDisplayList(benchmark::State& state)
{
    const std::string& path = bench::EightLayerBoard(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    std::int64_t records = 0;
    std::size_t bytes = 0;
    double listSeconds = 0;
    for (auto _ : state) {
        KhbvPictureView view(kWidth, kHeight);
        if (!view.Open(path.c_str()))
            throw std::runtime_error(view.ErrorText());
        KgrDisplayList& list = *view.GraphicsContext().DisplayList();
        auto build = [&] { KhbvBuildDisplayLists(list, view.DisplayDatabase(), threads); };
        listSeconds += bench::SecondsOf(build);
        state.PauseTiming();
        records = bench::CountRecords(list);
        bytes = list.Pool().BytesInUse();
        state.ResumeTiming();
    }
    state.counters["records"] = double(records);
    state.counters["build_rec_per_s"] = benchmark::Counter(double(records) * double(state.iterations()), benchmark::Counter::kIsRate);
    // The display lists alone, from the opened display database: what preparing the board for the screen adds
    // to reading it.
    state.counters["lists_rec_per_s"] = listSeconds > 0 ? double(records) * double(state.iterations()) / listSeconds : 0.0;
    state.counters["pool_bytes"] = double(bytes);
}
BENCHMARK(BM_BuildDisplayList)->Apply([](benchmark::internal::Benchmark* b) { BothBoardSizes(b, 1, 0); });

// The display lists alone, built again and again from one opened board as the viewer rebuilds them: each
// time the lists are removed (untimed) and built afresh into the same list, in turns on the calling thread
// alone and on several, in real time. The second argument is the threads of the latter: 0 one per idle
// processor (as the viewer builds; on a busy machine that may be one), or that many whatever the load.
// Counters: one_rec_per_s and lists_rec_per_s (the records per second of each), threads_vs_one (the time
// of the threaded build over that of one thread) and threads (the threads of the last build).
void BM_BuildListsAlone(benchmark::State& state)
{
    KhbvPictureView view(kWidth, kHeight);
    if (!view.Open(bench::EightLayerBoard(state.range(0)).c_str()))
        throw std::runtime_error(view.ErrorText());
    KgrDisplayList& list = *view.GraphicsContext().DisplayList();
    KhbvDisplayDB& database = view.DisplayDatabase();
    const int threads = static_cast<int>(state.range(1));
    double seconds[2] = {0, 0};   // one thread, the idle processors
    std::int64_t runs = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const int which = static_cast<int>((runs + turn) % 2);
            state.PauseTiming();
            KhbvRemoveDisplayLists(list, database);
            state.ResumeTiming();
            auto build = [&] { KhbvBuildDisplayLists(list, database, which == 0 ? 1 : threads); };
            seconds[which] += bench::SecondsOf(build);
        }
        ++runs;
    }
    const double records = double(bench::CountRecords(list));
    state.counters["records"] = records;
    state.counters["one_rec_per_s"] = seconds[0] > 0 ? records * double(runs) / seconds[0] : 0.0;
    state.counters["lists_rec_per_s"] = seconds[1] > 0 ? records * double(runs) / seconds[1] : 0.0;
    state.counters["threads_vs_one"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0.0;
    state.counters["threads"] = threads == kKhbvMachineThreads ? KhbvIdleProcessors() : threads;
}
BENCHMARK(BM_BuildListsAlone)->Apply([](benchmark::internal::Benchmark* b) { BothBoardSizes(b, 0, 8); });
// Small boards on 8 threads against one: where waking the threads stops paying (threads_vs_one below 1),
// the least board the viewer builds on threads (khbv_display_lists.cpp).
BENCHMARK(BM_BuildListsAlone)
    ->ArgsProduct({{1000, 3000, 10000, 30000}, {8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The full redraw against gerbv's, alternating: ours_ms, peer_ms and redraw_vs_gerbv. Arguments: the
// primitives, and the bands (threads) our redraw may use (0: as many as the machine has cores).
void BM_RedrawVsGerbv(benchmark::State& state)
{
    Scene& scene = SharedScene(state.range(0));
    bench::GerbvRedraw& gerbv = SharedGerbv(state.range(0));
    const int bands = state.range(1) > 0 ? int(state.range(1)) : int(std::max(1u, std::thread::hardware_concurrency()));
    scene.FullView();
    const auto ours = [&] {
        if (bands > 1)
            scene.PaintInBands(bands);
        else
            scene.RedrawInBands(1);
    };
    bench::RunAlternating(state, ours, [&] { gerbv.Redraw(); }, "redraw_vs_gerbv");
    state.counters["records"] = double(scene.records);
    state.counters["bands"] = bands;
}
BENCHMARK(BM_RedrawVsGerbv)->Apply([](benchmark::internal::Benchmark* b) { BothBoardSizes(b, 1, 0); });

// The bands' processor times of banded redraws, summed over the iterations: slowest_band_ms (the slowest
// band's: the redraw's time where every band has a core to itself), bands_cpu_ms (all the bands': the
// work of a frame, against one thread's) and slowest_vs_mean (how unevenly the edges share the work; 1 at
// best) per redraw.
struct BandTimes {
    void Add(const std::vector<double>& seconds)
    {
        double most = 0;
        double sum = 0;
        for (double s : seconds) {
            most = std::max(most, s);
            sum += s;
        }
        slowest += most;
        all += sum;
        if (!seconds.empty())
            spread += most * double(seconds.size()) / std::max(1e-12, sum);
        ++redraws;
    }
    void Report(benchmark::State& state) const
    {
        const double n = redraws > 0 ? double(redraws) : 1.0;
        state.counters["slowest_band_ms"] = 1e3 * slowest / n;
        state.counters["bands_cpu_ms"] = 1e3 * all / n;
        state.counters["slowest_vs_mean"] = spread / n;
    }
    double slowest = 0, all = 0, spread = 0;
    std::int64_t redraws = 0;
};

// Our full redraw alone by the number of bands, to see how it scales with the threads. On a busy machine
// the threads share what cores the process gets, so slowest_band_ms tells what the bands would take with
// a core each.
void BM_RedrawInBands(benchmark::State& state)
{
    Scene& scene = SharedScene();
    scene.FullView();
    BandTimes times;
    for (auto _ : state) {
        scene.RedrawInBands(int(state.range(0)));
        times.Add(scene.banded->BandSeconds());
    }
    times.Report(state);
}
BENCHMARK(BM_RedrawInBands)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first banded drawing of a window as the viewer's layer painter draws it: bands made anew each time,
// cut by what the records cost by row before any band was timed (the later redraws move the edges by the
// bands' times). slowest_band_ms against bands_cpu_ms / bands tells how evenly the first cut shares the work.
void BM_FirstDrawingInBands(benchmark::State& state)
{
    Scene& scene = SharedScene();
    scene.FullView();
    BandTimes times;
    const int bands = int(state.range(0));
    for (auto _ : state) {
        KhbvLayerPainter painter(bands);
        scene.window.BeginBatch();
        painter.Draw(scene.window, scene.view.DisplayDatabase(), KhbvViewSettings{});
        scene.window.EndBatch();
        times.Add(painter.BandSeconds());
    }
    times.Report(state);
}
BENCHMARK(BM_FirstDrawingInBands)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 10^6-primitive board redrawn by the viewer's layer painter in `bands` bands, the records of a band
// read through the record index with its look-ahead (as the first drawing reads them): bands_cpu_ms / 10^6
// is the processor time a primitive costs, with the board's records far larger than the caches.
void BM_LargeBoardInBands(benchmark::State& state)
{
    Scene& scene = SharedScene(1000000);
    scene.FullView();
    BandTimes times;
    const int bands = int(state.range(0));
    for (auto _ : state) {
        scene.window.BeginBatch();
        scene.PaintInBands(bands);
        scene.window.EndBatch();
        times.Add(scene.painter->BandSeconds());
    }
    times.Report(state);
}
BENCHMARK(BM_LargeBoardInBands)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The record index of the built lists (what the first banded drawing makes before its bands start), on one
// thread and on eight.
void BM_RecordIndex(benchmark::State& state)
{
    Scene& scene = SharedScene();
    scene.FullView();
    const int threads = int(state.range(0));
    for (auto _ : state) {
        const KgrRecordIndex index(*scene.list, threads);
        benchmark::DoNotOptimize(index.LeafCount());
    }
}
BENCHMARK(BM_RecordIndex)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplayZoomed10(benchmark::State& state)
{
    Scene& scene = SharedScene();
    scene.Zoom(10);
    for (auto _ : state)
        scene.Redraw();
    scene.FullView();
}
BENCHMARK(BM_ReplayZoomed10)->Unit(benchmark::kMillisecond);

// A layer row over a frame row: the layer's pixels that are not black cover the frame's, four at a time.
void OverLayer(std::uint32_t* dst, const std::uint32_t* src, int n)
{
    using Four = std::uint32_t __attribute__((vector_size(16)));
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Four s, d;
        std::memcpy(&s, src + x, sizeof s);
        std::memcpy(&d, dst + x, sizeof d);
        const Four keep = s == 0;   // all ones where the layer is empty
        d = s | (d & keep);
        std::memcpy(dst + x, &d, sizeof d);
    }
    for (; x < n; ++x)
        dst[x] = src[x] != 0 ? src[x] : dst[x];
}

// The layer bitmaps, each a shown display layer replayed alone over a black background, composited at an offset:
// a layer pixel that is not black covers what is below it.
void BM_PanFromLayerBitmaps(benchmark::State& state)
{
    Scene& scene = SharedScene();
    scene.FullView();
    std::vector<std::vector<std::uint32_t>> layers;
    for (int layer : scene.layerKeys) {
        scene.window.BeginBatch();
        scene.window.ClearAll();
        scene.window.DrawDisplayKey(layer);
        scene.window.EndBatch();
        const GdiSurface& s = *scene.canvas.Surface();
        layers.emplace_back(s.Row32(0), s.Row32(0) + std::size_t{kWidth} * kHeight);
    }
    std::vector<std::uint32_t> frame(std::size_t{kWidth} * kHeight), copy(frame.size());
    int dx = 0;
    auto pan = [&] {
        dx = (dx + 7) % 64;   // a new offset each time
        // Row by row, every layer over the row while it is in the cache.
        for (int y = 0; y < kHeight; ++y) {
            std::uint32_t* dst = frame.data() + std::size_t{kWidth} * y;
            std::fill(dst, dst + dx, 0u);
            const int n = kWidth - dx;
            std::copy(layers[0].data() + std::size_t{kWidth} * y, layers[0].data() + std::size_t{kWidth} * y + n, dst + dx);
            for (std::size_t l = 1; l < layers.size(); ++l) {
                OverLayer(dst + dx, layers[l].data() + std::size_t{kWidth} * y, n);
            }
        }
        benchmark::DoNotOptimize(frame.data());
    };
    auto floor = [&] {
        for (const auto& layer : layers)
            std::memcpy(copy.data(), layer.data(), layer.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
    };
    bench::RunAlternating(state, pan, floor);
}
BENCHMARK(BM_PanFromLayerBitmaps)->Unit(benchmark::kMillisecond);

// The scene's own first drawing is on one thread, whatever the machine's load: the picture's drawing that
// follows (on one thread, or the first in bands) then starts from the same state in every run, so that its
// instruction count repeats (valgrind --tool=callgrind --toggle-collect='KhbvDrawDisplayLayers*' counts
// both drawings; the first is the one under SharedScene).
int WritePicture(const char* path, int bands, std::int64_t primitives = kPrimitives)
{
    Scene& scene = SharedScene(primitives, 1);
    if (bands > 1)
        scene.RedrawInBands(bands);
    else
        scene.Redraw();
    if (!scene.canvas.WritePng(path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    std::printf("HB-Viewer: a generated board of %lld primitives (%lld display records on %zu display layers) drawn into %s\n",
                static_cast<long long>(primitives), static_cast<long long>(scene.records), scene.layerKeys.size(), path);
    return 0;
}

int WriteGerbvPicture(const char* path)
{
    bench::GerbvRedraw& gerbv = SharedGerbv(kPrimitives);
    gerbv.Redraw();
    if (!gerbv.WritePng(path)) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--picture") == 0)
        return WritePicture(argv[2], 1);
    if (argc == 4 && std::strcmp(argv[1], "--picture-in-bands") == 0)
        return WritePicture(argv[3], std::atoi(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--picture-of") == 0)
        return WritePicture(argv[3], 1, std::atoll(argv[2]));
    if (argc == 5 && std::strcmp(argv[1], "--picture-of-in-bands") == 0)
        return WritePicture(argv[4], std::atoi(argv[3]), std::atoll(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--gerbv-picture") == 0)
        return WriteGerbvPicture(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
