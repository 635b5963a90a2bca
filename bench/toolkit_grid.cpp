// The grid operations behind the net dialog of a design with 50,000 nets: a 4 x 50,000 grid (net names in
// its header column) is filled, filtered by "N1*", sorted by the name column, reset, fitted, selected and
// copied, and loses 10 % of its rows; and a 400 x 400 grid is painted whole. Each is timed against its peer
// in the same run, taking turns: the same work on a plain table of strings (a vector per column), sorted
// with std::stable_sort by the same order, filtered with fnmatch, joined into one text. The goal is each
// operation under 100 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_pair.h"
#include "foundation/k_sort.h"
#include "platform/gdi/gdi_surface.h"
#include "toolkit/grid/ktk_ext_peer.h"
#include "toolkit/grid/ktk_grid.h"
#include "toolkit/grid/ktk_grid_base.h"
#include "toolkit/grid/ktk_grid_drawer.h"
#include "toolkit/ktk_session.h"
#include "toolkit/tests/ktk_neutral_peers.h"

#include <algorithm>
#include <fnmatch.h>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 50000;
constexpr int kColumns = 4;

// A drawing peer whose window is a surface of the widget's size, with a clipboard.
class BenchPeer : public KtkExtPeerOn<KtkNeutralGraphicsPeer> {
public:
    explicit BenchPeer(KtkWidgetExt* widget) : KtkExtPeerOn(widget) {}
    GdiSurface* WindowPixels() override { return pixels.get(); }
    bool HasWindow() override { return pixels != nullptr; }
    bool IsVisible() override { return pixels != nullptr; }
    void Show() override { pixels = GdiSurface::Create(400, 400, 32); }
    bool CopyText(const char* text) override
    {
        clipboard = text;
        return true;
    }
    void PostCall(KtkPostedCall, void*) override {}
    std::unique_ptr<GdiSurface> pixels;
    std::string clipboard;
};

KtkWidgetExtPeer* makePeer(KtkWidgetExt* widget) { return new BenchPeer(widget); }

struct Names {
    std::vector<std::string> nets;   // "N<number>" in a shuffled order
    Names()
    {
        std::mt19937 random(50000);
        for (int i = 0; i < kRows; ++i)
            nets.push_back("N" + std::to_string(i));
        std::shuffle(nets.begin(), nets.end(), random);
    }
};
const Names& names()
{
    static Names n;
    return n;
}

std::string cellText(int column, int row) { return std::to_string(row * 7 + column); }

void fill(KtkGrid* grid)
{
    for (int r = 0; r < kRows; ++r) {
        grid->SetCellText(names().nets[static_cast<std::size_t>(r)].c_str(), -1, r);
        for (int c = 0; c < kColumns; ++c)
            grid->SetCellText(cellText(c, r).c_str(), c, r);
    }
}

struct GridHolder {
    KtkGrid* grid;
    explicit GridHolder(bool filled) : grid(KtkCreateGrid(400, 400, kColumns, kRows, 1, 1, 0))
    {
        grid->CellSet()->SetHeaderLimits(-1, 0);
        if (filled)
            fill(grid);
    }
    ~GridHolder() { grid->Widget()->DeleteSelf(); }
};

// The peer: the same table as plain strings, a view of row indices over it.
struct Table {
    std::vector<std::vector<std::string>> columns;   // the name column first
    std::vector<int> view;
    explicit Table(bool filled)
    {
        columns.resize(kColumns + 1);
        if (filled) {
            for (int r = 0; r < kRows; ++r) {
                columns[0].push_back(names().nets[static_cast<std::size_t>(r)]);
                for (int c = 0; c < kColumns; ++c)
                    columns[static_cast<std::size_t>(c) + 1].push_back(cellText(c, r));
            }
        }
        view.resize(filled ? kRows : 0);
        std::iota(view.begin(), view.end(), 0);
    }
};

// Alternates ours and the peer, each after an untimed set-up of its own.
template <class MakeOurs, class Ours, class MakePeer, class Peer>
void alternate(benchmark::State& state, MakeOurs makeOurs, Ours ours, MakePeer makePeer, Peer peer)
{
    double oursSeconds = 0, peerSeconds = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (runs % 2 == 0)) {
                auto subject = makeOurs();
                auto run = [&] { ours(*subject); };
                oursSeconds += bench::SecondsOf(run);
            } else {
                auto subject = makePeer();
                auto run = [&] { peer(*subject); };
                peerSeconds += bench::SecondsOf(run);
            }
        }
        ++runs;
    }
    state.counters["ours_ms"] = 1e3 * oursSeconds / double(runs);
    state.counters["peer_ms"] = 1e3 * peerSeconds / double(runs);
    state.counters["ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0;
}

auto oursFilled() { return std::make_unique<GridHolder>(true); }
auto oursEmpty() { return std::make_unique<GridHolder>(false); }
auto peerFilled() { return std::make_unique<Table>(true); }
auto peerEmpty() { return std::make_unique<Table>(false); }

bool namesOrder(const std::string& a, const std::string& b) { return KCompareNamesWithNumbers(a.c_str(), b.c_str()) < 0; }

void BM_GridFill(benchmark::State& state)
{
    KtkSession session("bench");
    alternate(
        state, oursEmpty, [](GridHolder& g) { fill(g.grid); }, peerEmpty,
        [](Table& t) {
            Table filled(true);
            t.columns.swap(filled.columns);
        });
}

void BM_GridFilter(benchmark::State& state)
{
    KtkSession session("bench");
    alternate(
        state, oursFilled, [](GridHolder& g) { g.grid->FilterRows("N1*", -1, 1); }, peerFilled,
        [](Table& t) {
            std::vector<int> kept;
            for (int r = 0; r < kRows; ++r) {
                if (fnmatch("N1*", t.columns[0][static_cast<std::size_t>(r)].c_str(), 0) == 0)
                    kept.push_back(r);
            }
            t.view.swap(kept);
        });
}

void BM_GridSortByName(benchmark::State& state)
{
    KtkSession session("bench");
    alternate(
        state, oursFilled, [](GridHolder& g) { g.grid->SortRows(-1, nullptr, 1, 0); }, peerFilled,
        [](Table& t) {
            const auto& key = t.columns[0];
            std::stable_sort(t.view.begin(), t.view.end(), [&](int a, int b) {
                return namesOrder(key[static_cast<std::size_t>(a)], key[static_cast<std::size_t>(b)]);
            });
        });
}

void BM_GridResetView(benchmark::State& state)
{
    KtkSession session("bench");
    auto filtered = [] {
        auto g = oursFilled();
        g->grid->FilterRows("N1*", -1, 1);
        return g;
    };
    alternate(
        state, filtered, [](GridHolder& g) { g.grid->ResetView(); }, peerFilled,
        [](Table& t) { std::iota(t.view.begin(), t.view.end(), 0); });
}

void BM_GridAutoSizeColumn(benchmark::State& state)
{
    KtkSession session("bench");
    alternate(
        state, oursFilled, [](GridHolder& g) { g.grid->AutoSizeColumn(-1); }, peerFilled,
        [](Table& t) {
            std::size_t widest = 0;
            for (int r : t.view)
                widest = std::max(widest, t.columns[0][static_cast<std::size_t>(r)].size());
            benchmark::DoNotOptimize(widest);
        });
}

void BM_GridSelectAllCopy(benchmark::State& state)
{
    KtkSession session("bench");
    KtkSetWidgetExtPeerMaker(makePeer);
    alternate(
        state, oursFilled,
        [](GridHolder& g) {
            g.grid->SelectAll();
            g.grid->Copy();
        },
        peerFilled,
        [](Table& t) {
            std::string text;
            for (int r : t.view) {
                for (std::size_t c = 0; c < t.columns.size(); ++c) {
                    text += t.columns[c][static_cast<std::size_t>(r)];
                    text += c + 1 < t.columns.size() ? "\t" : "\r\n";
                }
            }
            benchmark::DoNotOptimize(text.data());
        });
    KtkSetWidgetExtPeerMaker(nullptr);
}

void BM_GridDeleteTenthOfRows(benchmark::State& state)
{
    KtkSession session("bench");
    alternate(
        state, oursFilled, [](GridHolder& g) { g.grid->DeleteRows(kRows / 2, kRows / 10); }, peerFilled,
        [](Table& t) {
            for (auto& column : t.columns)
                column.erase(column.begin() + kRows / 2, column.begin() + kRows / 2 + kRows / 10);
            t.view.resize(t.view.size() - kRows / 10);
        });
}

// A full paint of a 400 x 400 grid: the drawer against clearing and filling the same cells directly on the
// surface, the least any painting of them costs.
void BM_GridPaint400(benchmark::State& state)
{
    KtkSession session("bench");
    KtkSetWidgetExtPeerMaker(makePeer);
    auto shown = [] {
        auto g = std::make_unique<GridHolder>(true);
        g->grid->Widget()->Show();
        return g;
    };
    auto surface = [] { return GdiSurface::Create(400, 400, 32); };
    alternate(
        state, shown, [](GridHolder& g) { g.grid->Redraw(); }, surface,
        [](GdiSurface& s) {
            s.Fill(0xFFFFFF);
            for (int y = 0; y < 400; y += 22) {
                for (int x = 0; x < 400; ++x)
                    s.SetPixel(x, y, 0xCCCCCC);
            }
        });
    KtkSetWidgetExtPeerMaker(nullptr);
}

BENCHMARK(BM_GridFill)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridFilter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridSortByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridResetView)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridAutoSizeColumn)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridSelectAllCopy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridDeleteTenthOfRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GridPaint400)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
