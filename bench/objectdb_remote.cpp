// Opening a database of 10^5 objects through the stand-in data server on loopback and loading every
// object, against opening the same file locally and loading the same objects. The database is built
// once with the design-database builder; after the runs the ratio of the two times is printed.
#include "objectdb/pk_ext_database.h"
#include "objectdb/pk_database_inst.h"
#include "testing/dataserver/tst_data_server.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 100000;

struct Served {
    TstTempDir dir;
    PkClassTable* classes = PkClassTable::Create();
    std::unique_ptr<TstDataServer> server;
    std::string path;
    std::vector<std::int32_t> ids;
};

Served& Database()
{
    static Served* served = [] {
        auto* made = new Served;
        TstRegisterSampleClasses(made->classes);
        made->path = made->dir.File("large.pcb");
        DesignDbBuilder builder(made->path, made->classes);
        TstRecord* previous = nullptr;
        for (int i = 0; i < kObjects; ++i) {
            auto* record = builder.Create<TstRecord>(i, ("net-" + std::to_string(i)).c_str());
            record->SetItems({std::uint32_t(i), std::uint32_t(i + 1)});
            if (previous)
                record->SetLink(previous);
            made->ids.push_back(record->GetId());
            previous = record;
        }
        builder.AddRoot("KR0", made->ids.front());
        if (!builder.Close())
            std::abort();
        made->server = std::make_unique<TstDataServer>(made->dir.Path());
        ::setenv("OV_PORTNO", std::to_string(made->server->Port()).c_str(), 1);
        return made;
    }();
    return *served;
}

void OpenAndLoadAll(benchmark::State& state, bool remote)
{
    Served& served = Database();
    const std::string path = remote ? "localhost:" + served.path : served.path;
    for (auto _ : state) {
        PkExtDatabase database(served.classes, !remote);
        database.SetFlag(PkExtDatabase::kDirectAccess, false);
        if (!database.Attach(path.c_str(), false, 0)) {
            state.SkipWithError("the database did not open");
            return;
        }
        for (const std::int32_t id : served.ids)
            benchmark::DoNotOptimize(database.Instance()->ObjectOfId(id));
        database.Close(false);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_OpenLocal(benchmark::State& state) { OpenAndLoadAll(state, false); }
void BM_OpenThroughDataServer(benchmark::State& state) { OpenAndLoadAll(state, true); }
BENCHMARK(BM_OpenLocal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenThroughDataServer)->Unit(benchmark::kMillisecond);

// Keeps the real time of each run so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto local = reporter.times.find("BM_OpenLocal");
    const auto remote = reporter.times.find("BM_OpenThroughDataServer");
    if (local != reporter.times.end() && remote != reporter.times.end() && local->second > 0)
        std::printf("open and load %d objects: data server / local = %.2f\n", kObjects, remote->second / local->second);
    benchmark::Shutdown();
    return 0;
}
