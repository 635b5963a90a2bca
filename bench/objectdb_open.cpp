// Opening a large generated database and loading every object, against the physical floor: a plain
// sequential read of the same file. Databases of 10^5 and 10^6 small objects (TstLeaf, an 8-byte image in
// a 32-byte block) are written once by the design-database builder into a temporary directory.
//
// Counters: objects_per_s (objects opened and loaded per second) and ratio_to_read (the time of one
// open-and-load divided by the time of reading the file sequentially in 1 MB pieces, from the page cache
// of the system in both cases).
#include "objectdb/pk_database.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

PkClassTable* Classes()
{
    static PkClassTable* table = [] {
        PkClassTable* made = PkClassTable::Create();
        TstRegisterSampleClasses(made);
        return made;
    }();
    return table;
}

TstTempDir& Directory()
{
    static TstTempDir directory;
    return directory;
}

// The database of `count` leaves, written on first use.
const std::string& DatabaseOf(std::int64_t count)
{
    static std::map<std::int64_t, std::string> made;
    auto found = made.find(count);
    if (found != made.end())
        return found->second;
    const std::string path = Directory().File("leaves-" + std::to_string(count) + ".db");
    DesignDbBuilder builder(path, Classes());
    for (std::int64_t i = 0; i < count; ++i)
        builder.Create<TstLeaf>(static_cast<std::uint32_t>(i));
    if (!builder.Close())
        throw std::runtime_error("cannot write " + path);
    return made.emplace(count, path).first->second;
}

// Seconds to read the whole file in 1 MB pieces (the best of five).
double SequentialReadSeconds(const std::string& path)
{
    std::vector<char> piece(1 << 20);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const auto start = Clock::now();
        while (::read(fd, piece.data(), piece.size()) > 0) {
        }
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        ::close(fd);
    }
    return best;
}

std::int64_t OpenAndLoadAll(const std::string& path, std::int64_t count)
{
    PkDatabase database(Classes());
    if (!database.Open(path.c_str(), PkDatabase::kReadOnly, 0, false))
        throw std::runtime_error("cannot open " + path);
    std::int64_t sum = 0;
    for (std::int64_t id = 0; id < count; ++id)
        sum += static_cast<const TstLeaf*>(database.ObjectOfId(static_cast<std::int32_t>(id)))->Value();
    database.Close();
    return sum;
}

void BM_OpenAndLoadAll(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string& path = DatabaseOf(count);
    const double floor = SequentialReadSeconds(path);
    double spent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(OpenAndLoadAll(path, count));
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["objects_per_s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ratio_to_read"] = spent / double(state.iterations()) / floor;
}

BENCHMARK(BM_OpenAndLoadAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SequentialRead(benchmark::State& state)
{
    const std::string& path = DatabaseOf(state.range(0));
    std::vector<char> piece(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::int64_t bytes = 0;
        for (ssize_t got; (got = ::read(fd, piece.data(), piece.size())) > 0;)
            bytes += got;
        ::close(fd);
        state.SetBytesProcessed(state.bytes_processed() + bytes);
    }
}

BENCHMARK(BM_SequentialRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
