// Speed of the region engine's union on grid-aligned copper (testing/grid_copper.h: pads, rectangles,
// orthogonal and 45-degree tracks with many coincident and collinear edges) against Clipper's union by
// the non-zero rule on the same polygons, the two taking turns in one loop (bench/bench_pair.h).
//
// Counters of each benchmark (they survive --benchmark_repetitions):
//   ours_ms, peer_ms, ratio      as bench::RunAlternating reports them, for n shapes; the ratio also as
//                                union_vs_clipper
//   ours_growth, peer_growth     the growth exponent over the decade below n: log10(t(n) / t(n / 10)),
//                                both sizes timed in the same loop (1 is linear, about 1.1 is n log n)
//   loops, undecided             the engine's result: loops, and zero-area loops among them
//
// Boards: fixed (10^5 grid steps a side, the density grows with n), constant density (the board grows
// with n), and the fixed board stretched 10:1 along x or along y (the sweep runs along x, so the two show
// whether the board's aspect decides the growth).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/bench_pair.h"
#include "relations/crossing/kg3_region_boolean.h"
#include "testing/clipper_paths.h"
#include "testing/grid_copper.h"
#include "testing/grid_copper_region.h"

namespace {

using hbv_testing::GridCopperBoard;
using hbv_testing::Paths;

using hbv_testing::CopperRegionOf;

// One size of one board: the input both sides get, built outside the timing.
struct CopperCase {
    std::unique_ptr<Kg3Region> region;
    ClipperLib::Paths paths;
    std::unique_ptr<Kg3Region> result;   // the engine's last answer

    explicit CopperCase(const GridCopperBoard& board)
    {
        const Paths shapes = hbv_testing::GridCopper(board);
        region = CopperRegionOf(shapes);
        paths = hbv_testing::ToClipper(shapes);
    }
    void Ours() { result = Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse); }
    void Peer() { benchmark::DoNotOptimize(hbv_testing::ClipperUnion(paths).data()); }
};

// Ours and Clipper on n shapes and on n / 10 shapes of the same kind of board, alternating.
void RunCopper(benchmark::State& state, GridCopperBoard (*boardOf)(int shapes))
{
    const int n = static_cast<int>(state.range(0));
    CopperCase big(boardOf(n)), small(boardOf(n / 10));
    double ours[2] = {0, 0}, peer[2] = {0, 0};
    std::int64_t runs = 0;
    for (auto _ : state) {
        const bool oursFirst = runs % 2 == 0;
        int k = 0;
        for (CopperCase* c : {&big, &small}) {
            auto o = [c] { c->Ours(); };
            auto p = [c] { c->Peer(); };
            if (oursFirst) {
                ours[k] += bench::SecondsOf(o);
                peer[k] += bench::SecondsOf(p);
            } else {
                peer[k] += bench::SecondsOf(p);
                ours[k] += bench::SecondsOf(o);
            }
            ++k;
        }
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["ours_ms"] = 1e3 * ours[0] / double(runs);
    state.counters["peer_ms"] = 1e3 * peer[0] / double(runs);
    state.counters["ratio"] = peer[0] > 0 ? ours[0] / peer[0] : 0.0;
    state.counters["union_vs_clipper"] = state.counters["ratio"];
    state.counters["ours_growth"] = ours[1] > 0 ? std::log10(ours[0] / ours[1]) : 0.0;
    state.counters["peer_growth"] = peer[1] > 0 ? std::log10(peer[0] / peer[1]) : 0.0;
    const Kg3Region* r = big.result.get();
    state.counters["loops"] = r ? r->positive.Count() + r->negative.Count() + r->undecided.Count() : 0;
    state.counters["undecided"] = r ? r->undecided.Count() : 0;
}

GridCopperBoard Fixed(int n) { return hbv_testing::FixedCopperBoard(n); }
GridCopperBoard ConstantDensity(int n) { return hbv_testing::ConstantDensityCopperBoard(n); }
GridCopperBoard WideAlongX(int n) { return hbv_testing::FixedCopperBoard(n, 10); }
GridCopperBoard WideAlongY(int n) { return hbv_testing::FixedCopperBoard(n, 10, true); }

void BM_CopperUnionFixedBoard(benchmark::State& state) { RunCopper(state, Fixed); }
void BM_CopperUnionConstantDensity(benchmark::State& state) { RunCopper(state, ConstantDensity); }
void BM_CopperUnionWideAlongX(benchmark::State& state) { RunCopper(state, WideAlongX); }
void BM_CopperUnionWideAlongY(benchmark::State& state) { RunCopper(state, WideAlongY); }

BENCHMARK(BM_CopperUnionFixedBoard)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopperUnionConstantDensity)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopperUnionWideAlongX)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopperUnionWideAlongY)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
