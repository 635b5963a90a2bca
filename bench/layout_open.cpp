// Opening a large generated board and loading every primitive, against the physical floor: a plain read() of
// the same file, the two alternating in one loop (bench_pair.h). Boards of 10^4, 10^5 and 10^6 primitives
// of the generator's realistic mix (testing/layout/board_generator.h) are written once into a temporary
// directory. The goal: within 10 times the plain read at 10^6, and a cost per primitive that does not grow
// from 10^4 to 10^6.
//
// Counters: prims_per_s (primitives opened and loaded per second), peak_mb (the process's peak resident
// memory after the runs, in MB), and the pair's ours_ms, peer_ms and ratio.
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

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

PkClassTable* Classes()
{
    static PkClassTable* table = [] {
        PkClassTable* made = PkClassTable::Create();
        TstRegisterLayoutClasses(made);
        return made;
    }();
    return table;
}

TstTempDir& Directory()
{
    static TstTempDir directory;
    return directory;
}

// The board of `count` primitives, generated on first use.
const std::string& BoardOf(std::int64_t count)
{
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(count); found != made.end())
        return found->second;
    const std::string path = Directory().File("board-" + std::to_string(count) + ".pcb");
    TstBoardPlan plan;
    plan.seed = 42;
    plan.primitives = count;
    plan.layers = 6;
    if (!TstGenerateBoard(path, Classes(), plan))
        throw std::runtime_error("cannot write " + path);
    return made.emplace(count, path).first->second;
}

// Opens the board and loads every primitive of its layout; the number loaded.
std::int64_t OpenAndLoadPrimitives(const std::string& path)
{
    KlayDatabase database(Classes());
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

// Reads the whole file in 1 MB pieces.
std::int64_t ReadWhole(const std::string& path)
{
    static std::vector<char> piece(1 << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::int64_t bytes = 0;
    for (ssize_t got; (got = ::read(fd, piece.data(), piece.size())) > 0;)
        bytes += got;
    ::close(fd);
    return bytes;
}

void BM_OpenBoardAndLoadPrimitives(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string& path = BoardOf(count);
    std::int64_t loaded = 0;
    bench::RunAlternating(
        state, [&] { loaded = OpenAndLoadPrimitives(path); }, [&] { benchmark::DoNotOptimize(ReadWhole(path)); });
    if (loaded != count)
        state.SkipWithError("not every primitive loaded");
    const double ours = state.counters["ours_ms"];
    state.counters["prims_per_s"] = ours > 0 ? double(count) / (ours / 1e3) : 0.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mb"] = double(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_OpenBoardAndLoadPrimitives)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
