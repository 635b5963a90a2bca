// The logical board's speed goals, each against its peer in the same loop (bench_pair.h):
//
// BM_PadNamesOfOneComponent: a board with one component of N pins (a footprint of N pads), every terminal
// on a net of its own. Ours opens the board and asks every terminal, reached through the nets as the
// viewer core reaches them, for its pad name (which needs the terminal's index in its component); the peer
// opens the board and walks the same terminals to their component without asking. The cost per pin
// (ns_per_pin) must not grow from 1,000 to 3,000 pins: the index of a terminal is found in an index of the
// component's terminals, not by a search per terminal.
//
// BM_OpenAndWalkLogicalBoard: the generated board of 10^4 to 10^6 primitives with its logical board
// (10^4 components, 10^5 terminals, 3 x 10^4 nets and the primitive references at 10^6). Ours opens it and
// walks the logical board as the viewer core will (netlist_walker.h); the peer reads the file with plain
// read() calls. Counters: objects_per_s, peak_mb and the pair's ratio.
#include "bench/bench_files.h"
#include "bench/bench_pair.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_txn.h"
#include "model/netlist/kpcb_board.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "model/netlist/kpcb_container.h"
#include "model/netlist/kpcb_net.h"
#include "objectdb/pk_class.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/library_builder.h"
#include "testing/layout/netlist_builder.h"
#include "testing/layout/netlist_walker.h"
#include "testing/temp_dir.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A board with one component of `pins` terminals, each on a net of its own.
const std::string& ComponentBoard(std::int64_t pins)
{
    static std::map<std::int64_t, std::string> made;
    if (auto found = made.find(pins); found != made.end())
        return found->second;
    const std::string path = bench::Folder().File("component-" + std::to_string(pins) + ".pcb");
    LayoutDbBuilder builder(path, bench::DesignClasses());
    builder.AddUserNames({"bench"});
    builder.AddHeader(KlayKindBoard);
    builder.AddStatus(false);
    TstLibraryBuilder library(builder);
    KlayFootprint* footprint = library.AddFootprint("BGA");
    for (std::int64_t i = 0; i < pins; ++i)
        library.AddToeprint(footprint, "P" + std::to_string(i + 1));
    TstLogicalBoard board = TstAddLogicalBoard(builder, 2, static_cast<std::uint32_t>(pins / 4 + 1));
    KpcbComp* comp = board.AddComp("U1", footprint, static_cast<int>(pins));
    for (std::int64_t i = 0; i < pins; ++i)
        board.Connect(board.AddNet(("N" + std::to_string(i)).c_str()), comp->GetTermAt(static_cast<std::int32_t>(i)));
    if (!builder.Close())
        throw std::runtime_error("cannot write " + path);
    return made.emplace(pins, path).first->second;
}

// Opens the board and visits every terminal through the nets; with padNames each is asked for its pad
// name. The number of terminals that answered.
std::int64_t VisitTerminals(const std::string& path, bool padNames)
{
    KlayDatabase database(bench::DesignClasses());
    if (!database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing))
        throw std::runtime_error("cannot open " + path);
    KlayTxnBeginRead();
    std::int64_t answered = 0;
    auto* root = dynamic_cast<KpcbContainer*>(database.GetBoardRoot());
    KlayDictIter it;
    for (KlayObject* object = root->Board()->StartBoardNets(it).Current(); object; object = it.Next()) {
        KpcbCompTerm* terminal = static_cast<KpcbNet*>(object)->GetTermListHead();
        if (terminal && terminal->Comp())
            answered += padNames ? (terminal->GetPadName() ? 1 : 0) : 1;
    }
    KlayTxnEnd();
    database.Close(false, 0);
    return answered;
}

void BM_PadNamesOfOneComponent(benchmark::State& state)
{
    const std::int64_t pins = state.range(0);
    const std::string& path = ComponentBoard(pins);
    std::int64_t named = 0;
    bench::RunAlternating(
        state, [&] { named = VisitTerminals(path, true); }, [&] { benchmark::DoNotOptimize(VisitTerminals(path, false)); });
    if (named != pins)
        state.SkipWithError("not every terminal has its pad name");
    state.counters["ns_per_pin"] = state.counters["ours_ms"] * 1e6 / double(pins);
}

TstNetlistWalk OpenAndWalk(const std::string& path)
{
    KlayDatabase database(bench::DesignClasses());
    if (!database.Open(path.c_str(), KlayKindBoard, KlayOpenForViewing))
        throw std::runtime_error("cannot open " + path);
    KlayTxnBeginRead();
    const TstNetlistWalk walk = TstWalkLogicalBoard(database);
    KlayTxnEnd();
    database.Close(false, 0);
    return walk;
}

void BM_OpenAndWalkLogicalBoard(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string& path = bench::GeneratedBoard(count, true);
    TstNetlistWalk walk;
    bench::RunAlternating(
        state, [&] { walk = OpenAndWalk(path); }, [&] { benchmark::DoNotOptimize(bench::ReadWhole(path)); });
    if (walk.boardPrims != count || walk.terms != count / 10 || walk.linkedPrims != walk.primRefs)
        state.SkipWithError("the logical board is not whole");
    const double ours = state.counters["ours_ms"];
    state.counters["objects_per_s"] = ours > 0 ? double(walk.Objects()) / (ours / 1e3) : 0.0;
    state.counters["peak_mb"] = bench::PeakMb();
}

BENCHMARK(BM_PadNamesOfOneComponent)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenAndWalkLogicalBoard)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
