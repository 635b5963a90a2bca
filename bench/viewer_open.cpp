// Opening a generated board through the viewer core and drawing it the first time, against gerbv.
//
// Ours: the board of demo_large_board.h (N primitives of the generator's mix on 8 copper layers, with its
// logical board, layer stack and layer display) is opened by the open command's reading part into a
// display database, and every visible layer is built into the display list and drawn into a 1920 x 1080
// headless window (KhbvPictureView, as the picture program does). Timed: making the view, the open, the
// drawing and dropping the view; the PNG of the picture is written once after the timed runs.
// The peer: gerbv (Debian) through its library, in this process: 8 Gerber files holding as many primitives
// of the same mix (tracks as draws, vias, pads, holes and circles as flashes, texts as short strokes,
// surfaces as regions with a clear window) are loaded into a new project, fitted into a 1920 x 1080 image
// surface and rendered once (gerbv's normal cairo mode, like our drawing not antialiased); timed the same
// way: from the empty project to the rendered surface and the project dropped, no PNG. The two take turns
// in one loop (bench_pair.h).
//
// Counters beside the times: ours_us_per_prim (flat from 10^4 to 10^6 is the goal), open_ms and draw_ms
// (ours split), open_cpu_ms and draw_cpu_ms (the same in processor time of this thread, which a busy
// machine changes less), db_mb (heap held by the display database after the open, in the last run), list_mb (the
// display lists built for the drawing), file_mb (the design file) and db_per_file (goal: at most 2),
// peer_rss_mb (the peak resident memory of the gerbv program exporting the same files as a PNG, run once
// outside the timed loop).
// program_ms, peer_program_ms and program_ratio: the same as a user meets it, once each outside the timed
// loop, in a process of its own (the picture program, demo_picture, drawing the board into a PNG, against
// the gerbv program exporting the Gerber files as one): from the command to the program's end, its picture
// written, with the program's start and a memory no earlier open has touched (the timed runs reuse the
// memory the board's writing and the runs before them left). The picture program draws with its own
// threads, whatever the second argument.
// pool_runs: the shared pool's Runs in a drawing; caller_wait_ms: the drawing thread's time in them after
// its own last task, waiting for the slowest helper. With HBV_PHASES set, the last run's Runs are printed:
// for each, when it was called and returned and each thread's span of work, in ms from the drawing's start,
// with the tasks it took.
// BM_Open times a reopening against a plain read of the file: the drop of the view the run before opened, a
// new view and its open (open_us_per_prim, db_per_file, open_faults: the page faults of the last run's open).
// first_open_ms (both): the open of the first run alone, whose fresh memory no earlier run has left behind;
// in BM_Open also first_open_cpu_ms (the same in processor time of the reading thread), first_open_sys_ms
// (its time in the kernel: page faults, clearing and compacting fresh memory, the file's read) and
// first_open_faults (its page faults); drop_ms, the drop of the view an earlier run opened, which each run
// but the first makes before its open.
// The second argument is the drawing's threads: 0 one per idle processor (as the viewer draws), 1 the
// calling thread alone, 2 two (a machine of two cores), 8 eight bands whatever the machine's load.
#include "bench/bench_files.h"
#include "bench/bench_large_board.h"
#include "bench/bench_pair.h"
#include "bench/graphics_board.h"
#include "bench/graphics_gerbv_peer.h"
#include "foundation/k_recycled_blocks.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_run_trace.h"
#include "viewer/core/khbv_picture_view.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kLayers = bench::kLargeBoardLayers;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const std::string& Board(std::int64_t primitives)
{
    return bench::LargeBoard("viewer", primitives);
}

// Gerber files of the same mix over a 300 x 200 mm board, one per layer.
class GerberLayers {
public:
    explicit GerberLayers(std::int64_t primitives) : random_(42)
    {
        for (int i = 0; i < kLayers; ++i) {
            paths_.push_back(bench::Folder().File("gerber-" + std::to_string(primitives) + "-" + std::to_string(i) + ".gbr"));
            text_.emplace_back("%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\n%ADD11C,0.150000*%\n%ADD12C,0.200000*%\n"
                               "%ADD13C,0.250000*%\n%ADD14C,0.600000*%\n%ADD15O,1.200000X0.600000*%\n"
                               "%ADD16C,0.300000*%\n%ADD17C,0.400000*%\nG01*\n");
        }
        for (std::int64_t i = 0; i < primitives; ++i)
            Add(text_[random_() % kLayers]);
        for (int i = 0; i < kLayers; ++i) {
            text_[static_cast<std::size_t>(i)] += "M02*\n";
            std::ofstream(paths_[static_cast<std::size_t>(i)]) << text_[static_cast<std::size_t>(i)];
        }
        text_.clear();
    }
    const std::vector<std::string>& Paths() const { return paths_; }

private:
    std::int64_t Coordinate(std::int64_t range) { return static_cast<std::int64_t>(random_() % std::uint64_t(range)); }
    // Millionths of a millimetre.
    std::string At(std::int64_t x, std::int64_t y) { return "X" + std::to_string(x) + "Y" + std::to_string(y); }
    std::pair<std::int64_t, std::int64_t> Point() { return {Coordinate(300000000), Coordinate(200000000)}; }

    void Add(std::string& out)
    {
        const std::uint32_t pick = random_() % 100;
        auto [x, y] = Point();
        if (pick < 55) {   // a track of 2 to 5 points
            out += "D1" + std::to_string(random_() % 4) + "*\n" + At(x, y) + "D02*\n";
            for (int i = 1 + int(random_() % 4); i > 0; --i) {
                x += Coordinate(20000000) - 10000000;
                y += Coordinate(20000000) - 10000000;
                out += At(x, y) + "D01*\n";
            }
        } else if (pick < 82) {   // a via or a pad
            out += std::string(pick < 67 ? "D14" : "D15") + "*\n" + At(x, y) + "D03*\n";
        } else if (pick < 87) {   // a text: a few strokes
            out += "D11*\n" + At(x, y) + "D02*\n" + At(x + 700000, y + 1500000) + "D01*\n" + At(x + 1400000, y) +
                   "D01*\n";
        } else if (pick < 92) {   // a surface with a window
            const std::int64_t size = 5000000 + Coordinate(20000000);
            out += "G36*\n" + At(x, y) + "D02*\n" + At(x + size, y) + "D01*\n" + At(x + size, y + size) + "D01*\n" +
                   At(x, y + size) + "D01*\n" + At(x, y) + "D01*\nG37*\n%LPC*%\nG36*\n";
            const std::int64_t a = x + size / 8, b = y + size / 8, s = size / 4;
            out += At(a, b) + "D02*\n" + At(a + s, b) + "D01*\n" + At(a + s, b + s) + "D01*\n" + At(a, b + s) +
                   "D01*\n" + At(a, b) + "D01*\nG37*\n%LPD*%\n";
        } else {   // a hole or a circle
            out += std::string(pick < 97 ? "D16" : "D17") + "*\n" + At(x, y) + "D03*\n";
        }
    }

    std::mt19937_64 random_;
    std::vector<std::string> paths_;
    std::vector<std::string> text_;
};

const std::vector<std::string>& Gerbers(std::int64_t primitives)
{
    static std::map<std::int64_t, GerberLayers> made;
    auto found = made.find(primitives);
    if (found == made.end())
        found = made.emplace(primitives, GerberLayers(primitives)).first;
    return found->second.Paths();
}

// A program run to its end with its output dropped: its peak resident memory and its wall time.
struct ProgramRun {
    double rssMb = 0;
    double seconds = 0;
};

ProgramRun RunProgram(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = 0;
    pid_t waited = -1;   // the child's id once its end is collected; an unreaped child gave no status
    int status = 0;
    rusage usage{};
    auto run = [&] {
        pid_t child = 0;
        spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
        if (spawned != 0)
            return;
        do
            waited = wait4(child, &status, 0, &usage);
        while (waited < 0 && errno == EINTR);
    };
    const double seconds = bench::SecondsOf(run);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error(words[0] + " cannot be run");
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(words[0] + " failed");
    return {double(usage.ru_maxrss) / 1024.0, seconds};
}

// The gerbv program exporting the files as a PNG of the window's size.
ProgramRun RunGerbv(const std::vector<std::string>& files, const std::string& png)
{
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::vector<std::string> words = {"gerbv", "-x", "png", "-w", size, "-B", "0", "-o", png};
    words.insert(words.end(), files.begin(), files.end());
    return RunProgram(std::move(words));
}

// The picture program (demo_picture) drawing the board into a PNG of the window's size.
ProgramRun RunPictureProgram(const std::string& board, const std::string& png)
{
    return RunProgram({HBV_DEMO_PICTURE, board, png});
}

// Bytes the allocator has handed out: its heap in use and the blocks it mapped apart (large blocks, such as
// the display database's 2 MB blocks, are mapped on their own and are not in the heap's figure), less the
// blocks kept on the process's shelf for reuse, which no design holds.
double HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd) - double(KRecycledBlocks::KeptBytes());
}

// Page faults of this thread so far (the open reads on the calling thread).
double ThreadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt) + double(usage.ru_majflt);
}

// The calling thread's processor time in the kernel.
double ThreadSystemSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_stime.tv_usec);
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The drawing thread's wait in the Runs for the slowest helper, in seconds.
double CallerWait(const std::vector<KgrRunRecord>& runs)
{
    double waited = 0;
    for (const KgrRunRecord& run : runs) {
        if (run.slots.size() > 1 && run.slots[0].ended >= 0)
            waited += run.returned - run.slots[0].ended;
    }
    return waited;
}

void PrintRuns(const std::vector<KgrRunRecord>& runs)
{
    for (const KgrRunRecord& run : runs) {
        std::fprintf(stderr, "run %7.2f-%7.2f tasks %5d:", 1e3 * run.called, 1e3 * run.returned, run.tasks);
        for (const KgrRunRecord::Slot& slot : run.slots) {
            if (slot.begun < 0)
                std::fprintf(stderr, "        -          ");
            else
                std::fprintf(stderr, " %6.2f-%6.2f/%-3d", 1e3 * slot.begun, 1e3 * slot.ended, slot.taken);
        }
        std::fprintf(stderr, "\n");
    }
}

// Wall seconds of the work; its processor seconds are added to *cpu.
template <class Work>
double TimeOf(Work& work, double* cpu)
{
    const double start = ThreadCpuSeconds();
    const double wall = bench::SecondsOf(work);
    *cpu += ThreadCpuSeconds() - start;
    return wall;
}

void BM_OpenAndFirstDrawing(benchmark::State& state)
{
    const std::int64_t primitives = state.range(0);
    const int threads = static_cast<int>(state.range(1));
    const std::string& board = Board(primitives);
    const std::vector<std::string>& gerbers = Gerbers(primitives);
    const std::string ourPng = bench::Folder().File("ours.png");
    const std::string peerPng = bench::Folder().File("peer.png");
    double openSeconds = 0;
    double firstOpenSeconds = 0;
    double drawSeconds = 0;
    double openCpu = 0;
    double drawCpu = 0;
    double databaseBytes = 0;
    double listBytes = 0;
    double poolRuns = 0;
    double callerWait = 0;
    std::vector<KgrRunRecord> lastRuns;
    std::int64_t runs = 0;
    std::unique_ptr<KhbvPictureView> last;   // the last run's view, dropped in the next run, written after all
    auto ours = [&] {
        last.reset();
        auto made = std::make_unique<KhbvPictureView>(kWidth, kHeight);
        KhbvPictureView& view = *made;
        view.SetDrawingThreads(threads);
        const double before = HeapBytesInUse();   // the window and its canvas are not the database
        auto open = [&] {
            if (!view.Open(board.c_str()))
                throw std::runtime_error(view.ErrorText());
        };
        const double openTime = TimeOf(open, &openCpu);
        openSeconds += openTime;
        if (runs == 0)
            firstOpenSeconds = openTime;
        // The last run's: the first one also loads what a process keeps once (fonts, tables).
        databaseBytes = HeapBytesInUse() - before;
        auto draw = [&] {
            if (!view.Draw())
                throw std::runtime_error("nothing drawn");
        };
        KgrRunTrace::Start();
        drawSeconds += TimeOf(draw, &drawCpu);
        lastRuns = KgrRunTrace::Stop();
        poolRuns += double(lastRuns.size());
        callerWait += CallerWait(lastRuns);
        listBytes = double(view.GraphicsContext().DisplayList()->Pool().BytesInUse());
        last = std::move(made);
        ++runs;
    };
    auto peer = [&] {
        bench::GerbvRedraw gerbv(gerbers, bench::kBoardPalette, kWidth, kHeight);
        gerbv.Redraw();
    };
    const ProgramRun peerProgram = RunGerbv(gerbers, peerPng);
    const ProgramRun ourProgram = RunPictureProgram(board, bench::Folder().File("ours-program.png"));
    bench::RunAlternating(state, ours, peer);
    if (runs == 0)
        return;
    if (!last->WritePng(ourPng))
        throw std::runtime_error("no picture written");
    last.reset();
    if (std::getenv("HBV_PHASES") != nullptr)
        PrintRuns(lastRuns);
    const double fileMb = double(std::filesystem::file_size(board)) / (1 << 20);
    const double databaseMb = databaseBytes / (1 << 20);
    state.counters["ours_us_per_prim"] = state.counters["ours_ms"] * 1e3 / double(primitives);
    state.counters["open_ms"] = 1e3 * openSeconds / double(runs);
    state.counters["first_open_ms"] = 1e3 * firstOpenSeconds;
    state.counters["draw_ms"] = 1e3 * drawSeconds / double(runs);
    state.counters["open_cpu_ms"] = 1e3 * openCpu / double(runs);
    state.counters["draw_cpu_ms"] = 1e3 * drawCpu / double(runs);
    state.counters["pool_runs"] = poolRuns / double(runs);
    state.counters["caller_wait_ms"] = 1e3 * callerWait / double(runs);
    state.counters["db_mb"] = databaseMb;
    state.counters["list_mb"] = listBytes / (1 << 20);
    state.counters["file_mb"] = fileMb;
    state.counters["db_per_file"] = databaseMb / fileMb;
    state.counters["peer_rss_mb"] = peerProgram.rssMb;
    state.counters["program_ms"] = 1e3 * ourProgram.seconds;
    state.counters["peer_program_ms"] = 1e3 * peerProgram.seconds;
    state.counters["program_ratio"] = ourProgram.seconds / peerProgram.seconds;
}

// The open alone (the reading of the design into the display database, no drawing) against a plain read()
// of the same file: the part of the open that grows with the design, its cost per primitive and the
// database's memory against the file.
void BM_Open(benchmark::State& state)
{
    const std::int64_t primitives = state.range(0);
    const std::string& board = Board(primitives);
    double databaseBytes = 0;
    double faults = 0;
    double firstOpenSeconds = -1;
    double firstOpenCpu = 0;
    double firstOpenSystem = 0;
    double firstOpenFaults = 0;
    double dropSeconds = 0;
    double drops = 0;
    std::unique_ptr<KhbvPictureView> last;
    auto ours = [&] {
        if (last != nullptr) {
            auto drop = [&] { last.reset(); };
            dropSeconds += bench::SecondsOf(drop);
            ++drops;
        }
        auto made = std::make_unique<KhbvPictureView>(kWidth, kHeight);
        const double before = HeapBytesInUse();
        const double faultsBefore = ThreadPageFaults();
        auto open = [&] {
            if (!made->Open(board.c_str()))
                throw std::runtime_error(made->ErrorText());
        };
        double openCpu = 0;
        const double systemBefore = ThreadSystemSeconds();
        const double openTime = TimeOf(open, &openCpu);
        if (firstOpenSeconds < 0) {
            firstOpenSeconds = openTime;
            firstOpenCpu = openCpu;
            firstOpenSystem = ThreadSystemSeconds() - systemBefore;
            firstOpenFaults = ThreadPageFaults() - faultsBefore;
        }
        faults = ThreadPageFaults() - faultsBefore;
        databaseBytes = HeapBytesInUse() - before;
        last = std::move(made);
    };
    auto peer = [&] { benchmark::DoNotOptimize(bench::ReadWhole(board)); };
    bench::RunAlternating(state, ours, peer, "open_vs_read");
    last.reset();
    const double fileMb = double(std::filesystem::file_size(board)) / (1 << 20);
    state.counters["open_us_per_prim"] = state.counters["ours_ms"] * 1e3 / double(primitives);
    state.counters["db_per_file"] = databaseBytes / (1 << 20) / fileMb;
    state.counters["open_faults"] = faults;
    state.counters["first_open_ms"] = 1e3 * firstOpenSeconds;
    state.counters["first_open_cpu_ms"] = 1e3 * firstOpenCpu;
    state.counters["first_open_faults"] = firstOpenFaults;
    state.counters["first_open_sys_ms"] = 1e3 * firstOpenSystem;
    state.counters["drop_ms"] = drops > 0 ? 1e3 * dropSeconds / drops : 0;
}

}  // namespace

BENCHMARK(BM_Open)->Arg(10000)->Arg(100000)->Arg(1000000)->ArgNames({"prims"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenAndFirstDrawing)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2, 8}})
    ->ArgNames({"prims", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK(BM_OpenAndFirstDrawing)
    ->ArgsProduct({{1000000}, {0, 1, 2, 8}})
    ->ArgNames({"prims", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
