// Opening a large generated database and loading every object, against the physical floor: a plain
// sequential read() of the same file in 1 MB pieces, both from the system's file cache. Databases of 10^4,
// 10^5 and 10^6 small objects (TstLeaf, an 8-byte image in a 32-byte block) are written once by the
// design-database builder into a temporary directory.
//
// The two take turns in one loop (bench/bench_pair.h), so the counters ours_ms, peer_ms and ratio (open and
// load / read) come from the same moments of machine load. ns_per_object is the cost of one object in the
// open-and-load run; it must stay flat from 10^4 to 10^6 objects. faults_per_kobject counts the page faults
// (first touches of fresh pages) per thousand objects, over both runs of the loop; file_mb is the file.
// Every open after the first takes back the heap segments the last close left in the store's reserve
// (objectdb/pk_page_pool.h), as a viewer reopening a design does; only the first open of a process pays a
// page fault per fresh page.
//
// peak_over_file is the peak memory of one open-and-load divided by the file's size: a fresh process
// (this program, started again with --peak-of) resets its peak resident size, opens the database, loads
// every object, closes it, and reports how far its peak rose above where it started. The page cache, the
// directory tables and the objects all count.
#include "objectdb/pk_database.h"
#include "testing/design_db_builder.h"
#include "testing/sample_objects.h"
#include "testing/temp_dir.h"

#include "bench/bench_pair.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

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

std::int64_t FileSize(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_size : 0;
}

std::int64_t ReadWholeFile(const std::string& path, std::vector<char>& piece)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::int64_t bytes = 0;
    for (ssize_t got; (got = ::read(fd, piece.data(), piece.size())) > 0;)
        bytes += got;
    ::close(fd);
    return bytes;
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

std::int64_t MinorFaults()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
std::int64_t StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0 && line.size() > std::strlen(field) && line[std::strlen(field)] == ':')
            return std::atoll(line.c_str() + std::strlen(field) + 1);
    }
    return -1;
}

// In the child started with --peak-of: the rise of the peak resident size over one open-and-load, in bytes.
std::int64_t PeakRiseOfOneLoad(const std::string& path, std::int64_t count)
{
    Classes();
    std::ofstream("/proc/self/clear_refs") << "5";   // the peak starts again at the current size
    const std::int64_t before = StatusKb("VmRSS");
    benchmark::DoNotOptimize(OpenAndLoadAll(path, count));
    return (StatusKb("VmHWM") - before) * 1024;
}

// Starts this program again to measure one load in a process of its own; -1 when that failed.
double PeakOverFile(const std::string& path, std::int64_t count)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::string self = "/proc/self/exe";
    std::string flag = "--peak-of";
    std::string number = std::to_string(count);
    char* argv[] = {self.data(), flag.data(), const_cast<char*>(path.c_str()), number.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string answer;
    char buffer[64];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atof(answer.c_str()) / double(FileSize(path));
}

void BM_OpenAndLoadAllAgainstRead(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string& path = DatabaseOf(count);
    std::vector<char> piece(1 << 20);
    const std::int64_t faultsBefore = MinorFaults();
    bench::RunAlternating(
        state, [&] { benchmark::DoNotOptimize(OpenAndLoadAll(path, count)); },
        [&] { benchmark::DoNotOptimize(ReadWholeFile(path, piece)); });
    const double runs = double(state.iterations());
    state.counters["ns_per_object"] = state.counters["ours_ms"] * 1e6 / double(count);
    state.counters["faults_per_kobject"] = double(MinorFaults() - faultsBefore) / runs / double(count) * 1000;
    state.counters["peak_over_file"] = PeakOverFile(path, count);
    state.counters["file_mb"] = double(FileSize(path)) / (1 << 20);
}

BENCHMARK(BM_OpenAndLoadAllAgainstRead)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak-of") == 0) {
        std::printf("%lld\n", static_cast<long long>(PeakRiseOfOneLoad(argv[2], std::atoll(argv[3]))));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
