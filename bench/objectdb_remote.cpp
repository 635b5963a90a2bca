// Opening a database of 10^5 objects through the stand-in data server on loopback and loading every object,
// against opening the same file locally and loading the same objects. The two take turns in one loop
// (bench/bench_pair.h): the counter ratio is "data server / local", and being a counter it survives
// --benchmark_repetitions. The database is built once with the design-database builder in a temporary
// folder, which goes (after the server has stopped) when the program ends.
#include "objectdb/pk_database_inst.h"
#include "objectdb/pk_ext_database.h"
#include "testing/dataserver/tst_data_server.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include "bench/bench_pair.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 100000;

// Members go in reverse order: the server stops before the folder it serves is removed.
struct Served {
    Served()
    {
        TstRegisterSampleClasses(classes);
        path = dir.File("large.pcb");
        DesignDbBuilder builder(path, classes);
        TstRecord* previous = nullptr;
        for (int i = 0; i < kObjects; ++i) {
            auto* record = builder.Create<TstRecord>(i, ("net-" + std::to_string(i)).c_str());
            record->SetItems({std::uint32_t(i), std::uint32_t(i + 1)});
            if (previous)
                record->SetLink(previous);
            ids.push_back(record->GetId());
            previous = record;
        }
        builder.AddRoot("KR0", ids.front());
        if (!builder.Close())
            throw std::runtime_error("cannot write " + path);
        server = std::make_unique<TstDataServer>(dir.Path());
        ::setenv("OV_PORTNO", std::to_string(server->Port()).c_str(), 1);
    }
    ~Served()
    {
        server.reset();
        classes->Release();
    }

    TstTempDir dir;
    PkClassTable* classes = PkClassTable::Create();
    std::unique_ptr<TstDataServer> server;
    std::string path;
    std::vector<std::int32_t> ids;
};

Served& Database()
{
    static Served served;
    return served;
}

void OpenAndLoadAll(const Served& served, bool remote)
{
    PkExtDatabase database(served.classes, !remote);
    database.SetFlag(PkExtDatabase::kDirectAccess, false);
    const std::string path = remote ? "localhost:" + served.path : served.path;
    if (!database.Attach(path.c_str(), false, 0))
        throw std::runtime_error("the database did not open: " + path);
    for (const std::int32_t id : served.ids)
        benchmark::DoNotOptimize(database.Instance()->ObjectOfId(id));
    database.Close(false);
}

void BM_OpenThroughDataServerAgainstLocal(benchmark::State& state)
{
    const Served& served = Database();
    bench::RunAlternating(
        state, [&] { OpenAndLoadAll(served, true); }, [&] { OpenAndLoadAll(served, false); });
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_OpenThroughDataServerAgainstLocal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
