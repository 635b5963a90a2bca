// Opening a large generated board and loading every primitive, against the physical floor: a plain read() of
// the same file, the two alternating in one loop (bench_pair.h). Boards of 10^4, 10^5 and 10^6 primitives
// of the generator's realistic mix (testing/layout/board_generator.h) are written once into a temporary
// directory. The goal: within 10 times the plain read at 10^6, and a cost per primitive that does not grow
// from 10^4 to 10^6.
//
// Counters: prims_per_s (primitives opened and loaded per second), peak_mb (the process's peak resident
// memory after the runs, in MB), and the pair's ours_ms, peer_ms and ratio. As in objectdb_open.cpp, the
// opens after the first reuse the heap segments that the last close left in the store's reserve.
#include "bench/bench_files.h"
#include "bench/bench_pair.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_register.h"
#include "model/layout/klay_roots.h"
#include "model/layout/klay_txn.h"
#include "objectdb/pk_class.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/layout_builder.h"
#include "testing/temp_dir.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Opens the board and loads every primitive of its layout; the number loaded.
std::int64_t OpenAndLoadPrimitives(const std::string& path)
{
    KlayDatabase database(bench::DesignClasses());
    if (!database.LibraryOpen(path.c_str(), KlayKindBoard, KlayOpenForViewing))
        throw std::runtime_error("cannot open " + path);
    KlayTxnBeginRead();
    std::int64_t loaded = 0;
    KlayLayoutIter it(dynamic_cast<KlayLayout*>(database.GetBoardRoot()));
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next())
        loaded += primitive->PrimKind() > 0 ? 1 : 0;
    KlayTxnEnd();
    database.LibraryClose(false, 0);
    return loaded;
}

void BM_OpenBoardAndLoadPrimitives(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string& path = bench::GeneratedBoard(count, false);
    std::int64_t loaded = 0;
    bench::RunAlternating(
        state, [&] { loaded = OpenAndLoadPrimitives(path); }, [&] { benchmark::DoNotOptimize(bench::ReadWhole(path)); });
    if (loaded != count)
        state.SkipWithError("not every primitive loaded");
    const double ours = state.counters["ours_ms"];
    state.counters["prims_per_s"] = ours > 0 ? double(count) / (ours / 1e3) : 0.0;
    state.counters["peak_mb"] = bench::PeakMb();
}

BENCHMARK(BM_OpenBoardAndLoadPrimitives)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
