// Speed of drawing through the device into a 1920 x 1080 headless window:
//   - the fill of one polygon of 10^5 vertices (the raster engine's scan conversion under the device);
//   - a track of 10^4 vertices (a spiral of 20 turns), 9 pixels wide, with round ends and round joins: one
//     outline of every vertex's join and one fill;
//   - a full redraw of 10^5 mixed board primitives made in code (tracks as wide line records and
//     polylines, round pads and vias as circles, rectangular pads as boxes, arcs, polygons), in one
//     batch with eight colours and a plane colour, composited into the window at the end; and the same
//     frame one kind of primitive at a time (kind 1 tracks, 2 polylines, 4 pads, 8 boxes, 16 arcs, 32 pours).
// The goal for the full redraw is under 25 ms. No peer library draws through this device's rules, so each
// benchmark reports its own time (and primitives per second where that helps). Each also reports a 32-bit
// hash of the window's last frame (`frame_hash`), so that a change of the drawing code can be checked to keep
// every pixel: the hashes before and after must be equal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_color_table.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_xwindow.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A window device on a headless canvas with a colour table of 16 colours, the last two plane colours.
struct Screen {
    explicit Screen(int planes) : canvas(kWidth, kHeight), table("bench", 16, planes), window(&canvas)
    {
        context.SetColorTable(&table);
        for (int i = 0; i < 16; ++i)
            table.SetColorRGB(i, (i * 40503) & 0xFFFF, (i * 26021) & 0xFFFF, (i * 7919) & 0xFFFF);
        context.SetViewBox(KgeoBox(0, 0, 10000000, 5625000));
        context.AddDevice(&window);
        window.Resize(0, 0, kHeight, kWidth);
        window.SetWorldBox(KgeoBox(0, 0, 10000000, 5625000));   // 100 mm x 56 mm: about 5208 units a pixel
    }
    ~Screen() { context.RemoveDevice(&window); }

    KgrHeadlessCanvas canvas;
    KgrContext context;
    KgrXWinColor table;
    KgrXWindow window;

    // FNV-1a over the window's pixels, exact in a counter's double.
    double FrameHash() const
    {
        std::uint32_t hash = 2166136261u;
        const GdiSurface* surface = canvas.Surface();
        for (int y = 0; y < surface->Height(); ++y) {
            const std::uint32_t* row = surface->Row32(y);
            for (int x = 0; x < surface->Width(); ++x)
                hash = (hash ^ row[x]) * 16777619u;
        }
        return double(hash);
    }
};

void BM_FillPolygon100k(benchmark::State& state)
{
    Screen screen(0);
    std::vector<KgeoPoint> points;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {   // a wobbly ring over most of the screen, in device pixels
        const double a = 6.283185307179586 * i / n;
        const double r = 500 + 40 * std::sin(a * 397);
        points.push_back({static_cast<std::int32_t>(960 + r * std::cos(a)), static_cast<std::int32_t>(540 + r * std::sin(a))});
    }
    KgrXWindow& w = screen.window;
    w.SetColor(3);
    w.SetFillPattern(1);
    for (auto _ : state) {
        w.DrawPolygon(points.data(), n);
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["frame_hash"] = screen.FrameHash();
}
BENCHMARK(BM_FillPolygon100k)->Unit(benchmark::kMillisecond);

void BM_RoundJoinedTrack10k(benchmark::State& state)
{
    Screen screen(0);
    std::vector<KgeoPoint> points;
    const int n = 10000;
    for (int i = 0; i < n; ++i) {   // a spiral of 20 turns, a vertex every 3 to 4 pixels, 14 pixels apart
        const double a = 20 * 6.283185307179586 * i / n;
        const double r = 40 + 14 * a / 6.283185307179586;
        points.push_back({static_cast<std::int32_t>(960 + r * std::cos(a)), static_cast<std::int32_t>(540 + r * std::sin(a))});
    }
    KgrXWindow& w = screen.window;
    w.SetColor(5);
    w.SetFillPattern(1);
    w.SetLineWidthMode(0);
    w.SetLineWidth(9);
    w.SetWideLineMode(1);
    w.SetAuxLineMode(1);
    for (auto _ : state) {
        w.DrawPolyline(points.data(), n);
        benchmark::ClobberMemory();
    }
    state.counters["frame_hash"] = screen.FrameHash();
}
BENCHMARK(BM_RoundJoinedTrack10k)->Unit(benchmark::kMillisecond);

// 10^5 primitives of a board, in the proportions of a dense layout.
struct Board {
    std::vector<KgeoLine> tracks;
    std::vector<std::vector<KgeoPoint>> polylines;
    std::vector<KgeoCircle> pads;
    std::vector<KgeoBox> smd;
    std::vector<KgeoArc> arcs;
    std::vector<KgeoPolygon> pours;

    Board()
    {
        std::mt19937 random(42);
        auto coord = [&](int limit) { return static_cast<std::int32_t>(random() % static_cast<unsigned>(limit)); };
        for (int i = 0; i < 40000; ++i) {
            const KgeoPoint a{coord(10000000), coord(5625000)};
            const bool horizontal = i % 2 == 0;
            const std::int32_t length = 20000 + coord(300000);
            tracks.emplace_back(a, horizontal ? KgeoPoint{a.x + length, a.y} : KgeoPoint{a.x + length / 2, a.y + length / 2});
        }
        for (int i = 0; i < 10000; ++i) {
            std::vector<KgeoPoint> p{{coord(10000000), coord(5625000)}};
            for (int k = 0; k < 4; ++k)
                p.push_back({p.back().x + 30000 + coord(60000), p.back().y + (k % 2 ? 40000 : 0)});
            polylines.push_back(std::move(p));
        }
        for (int i = 0; i < 30000; ++i)
            pads.emplace_back(KgeoPoint{coord(10000000), coord(5625000)}, 8000 + coord(30000));
        for (int i = 0; i < 15000; ++i) {
            const KgeoPoint c{coord(10000000), coord(5625000)};
            smd.emplace_back(c.x, c.y, c.x + 20000 + coord(40000), c.y + 10000 + coord(20000));
        }
        for (int i = 0; i < 4000; ++i) {
            const KgeoPoint c{coord(10000000), coord(5625000)};
            arcs.emplace_back(c, 30000 + coord(100000), 0.3 * (i % 7), 0.3 * (i % 7) + 2.0, 0);
        }
        for (int i = 0; i < 1000; ++i) {
            const KgeoPoint c{coord(10000000), coord(5625000)};
            const KgeoPoint ring[6] = {c, {c.x + 200000, c.y}, {c.x + 260000, c.y + 80000}, {c.x + 200000, c.y + 160000},
                                       {c.x, c.y + 160000}, {c.x - 60000, c.y + 80000}};
            pours.emplace_back(ring, 6);
        }
    }
};

// The board's kinds of primitive, each drawn with its colour and width; a frame clears the window first.
enum BoardKind { kTracks = 1, kPolylines = 2, kPads = 4, kSmd = 8, kArcs = 16, kPours = 32, kAllKinds = 63 };

std::size_t DrawBoard(KgrXWindow& w, const Board& board, int kinds)
{
    std::size_t count = 0;
    w.BeginBatch();
    w.ClearAll();
    w.SetFillPattern(1);
    w.SetWideLineMode(1);
    w.SetAuxLineMode(1);
    w.SetColor(1);
    if (kinds & kTracks) {
        w.SetLineWidth(25000);   // 0.25 mm tracks: about 5 pixels
        for (std::size_t i = 0; i < board.tracks.size(); ++i) {
            w.SetColor(1 + static_cast<int>(i % 8));
            w.DrawWorldLineFigure(board.tracks[i]);
        }
        count += board.tracks.size();
    }
    if (kinds & kPolylines) {
        w.SetLineWidth(15000);
        for (const auto& p : board.polylines)
            w.DrawPolylineRecord(p.data(), static_cast<int>(p.size()));
        count += board.polylines.size();
    }
    w.SetLineWidth(0);
    if (kinds & kPads) {
        w.SetColor(9);
        for (const KgeoCircle& c : board.pads)
            w.DrawWorldCircle(c);
        count += board.pads.size();
    }
    if (kinds & kSmd) {
        w.SetColor(10);
        for (const KgeoBox& b : board.smd)
            w.DrawWorldBox(b);
        count += board.smd.size();
    }
    if (kinds & kArcs) {
        w.SetLineWidth(12000);
        w.SetColor(11);
        for (const KgeoArc& a : board.arcs)
            w.DrawWorldArc(a);
        w.SetLineWidth(0);
        count += board.arcs.size();
    }
    if (kinds & kPours) {
        w.SetColor(14);   // the first plane colour: pours on an overlay plane
        for (const KgeoPolygon& p : board.pours)
            w.DrawFigurePolygon(p);
        count += board.pours.size();
    }
    w.EndBatch();
    return count;
}

void BM_MixedPrimitives100k(benchmark::State& state)
{
    Screen screen(2);
    const Board board;
    std::size_t count = 0;
    for (auto _ : state)
        count = DrawBoard(screen.window, board, kAllKinds);
    state.counters["primitives"] = double(count);
    state.counters["primitives/s"] = benchmark::Counter(double(count) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["frame_hash"] = screen.FrameHash();
    if (const char* out = std::getenv("HBV_BENCH_PNG"))
        screen.canvas.WritePng(out);
}
BENCHMARK(BM_MixedPrimitives100k)->Unit(benchmark::kMillisecond);

// The same frame one kind at a time (the clear and the composite included in each): where the time goes.
void BM_MixedPrimitivesOneKind(benchmark::State& state)
{
    Screen screen(2);
    const Board board;
    const int kind = static_cast<int>(state.range(0));
    std::size_t count = 0;
    for (auto _ : state)
        count = DrawBoard(screen.window, board, kind);
    state.counters["primitives"] = double(count);
    state.counters["frame_hash"] = screen.FrameHash();
}
BENCHMARK(BM_MixedPrimitivesOneKind)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("kind")
    ->Arg(kTracks)
    ->Arg(kPolylines)
    ->Arg(kPads)
    ->Arg(kSmd)
    ->Arg(kArcs)
    ->Arg(kPours);

}  // namespace

BENCHMARK_MAIN();
