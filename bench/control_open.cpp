// Opening a design through the control against the viewer core called directly.
//
// Ours: the control (with its Qt window, tool bar and display dialogs, on the real core) embedded in an
// offscreen host window of 1280 x 800 opens the board with DBOpen: it closes what was open, opens and
// draws the board, refreshes its dialogs and tool bar, and the window system paints the canvas.
// The peer: a viewer context of the core whose canvas sits alone in a window of the size the control's
// canvas has; it closes and opens the same board (KhbvCloseData, KhbvOpenData) and the canvas is painted.
// Both take turns in one loop (bench_pair.h); ratio = control / core, the control's own cost on top of the
// core being ratio - 1. Boards: the demo board and generated boards of 10^4, 10^5 and 10^6 primitives.
//
// The display dialogs' share of an open: the control with its four dialogs against the same control whose
// dialogs do nothing (with_vs_without_dialogs; goal: at most 1.10). The net dialog fills its rows only when
// it is shown; a control whose net dialog fills them at every open, as a dialog shown all the time would,
// gives the cost that this saves (filled_net_dialog_vs_without_dialogs). Two controls without dialogs
// against each other give the floor of these ratios (same_vs_same). On a loaded machine the control made
// first opens the largest board measurably slower than the second, so both controls are made afresh for
// each iteration, taking turns at being made first, and open in turns within each order (four iterations
// cover the four combinations). The dialogs' refreshes are also timed on their own inside the control's
// open: dialogs_share is their time over the rest of the open, the same goal read without a second control.
#include "bench/bench_home.h"
#include "bench/bench_large_board.h"
#include "bench/bench_pair.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_session.h"
#include "viewer/control/hbv_control.h"
#include "viewer/control/hbv_disp_net_dlg.h"
#include "viewer/control/hbv_display_dialog.h"
#include "viewer/control/hbv_qt_platform.h"
#include "viewer/core/api/khbv_api.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The board of that many primitives (0: the demo board); a copy of its own for each side.
const std::string& Board(std::int64_t primitives, int side = 0)
{
    static std::map<std::pair<std::int64_t, int>, std::string> made;
    if (auto found = made.find({primitives, side}); found != made.end())
        return found->second;
    if (side == 0 && primitives != 0)
        return bench::LargeBoard("control", primitives);
    const std::string path =
        bench::Folder().File("control-" + std::to_string(primitives) + "-" + std::to_string(side) + ".pcb");
    std::filesystem::copy_file(side != 0 ? Board(primitives) : std::string(HBV_DEMO_BOARD), path);
    return made.emplace(std::make_pair(primitives, side), path).first->second;
}

// Dialogs that are never refreshed or shown.
class NoDialog final : public HbvDisplayDialog {
public:
    void Refresh() override {}
    void Show() override {}
};

HbvDisplayDialogs NoDialogs(const HbvCore&, KhbvContext*)
{
    HbvDisplayDialogs dialogs;
    dialogs.layers = std::make_unique<NoDialog>();
    dialogs.order = std::make_unique<NoDialog>();
    dialogs.nets = std::make_unique<NoDialog>();
    dialogs.options = std::make_unique<NoDialog>();
    return dialogs;
}

// A net dialog that fills its rows at every refresh.
class FilledNetDialog final : public HbvDisplayDialog {
public:
    FilledNetDialog(const HbvCore& core, KhbvContext* context) : dialog_(new HbvDispNetDlg(core, context)) {}
    ~FilledNetDialog() override { dialog_->DeleteSelf(); }
    void Refresh() override { dialog_->Refresh(); }
    void Show() override { dialog_->Show(); }

private:
    HbvDispNetDlg* dialog_;
};

HbvDisplayDialogs DialogsWithAFilledNetDialog(const HbvCore& core, KhbvContext* context)
{
    HbvDisplayDialogs dialogs = HbvMakeDisplayDialogs(core, context);
    dialogs.nets = std::make_unique<FilledNetDialog>(core, context);
    return dialogs;
}

void Paint()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The control in its host window.
class ControlSide {
public:
    explicit ControlSide(HbvDialogMaker dialogs = &HbvMakeDisplayDialogs)
    {
        control_ = new HbvControl(
            HbvDirectCore(), [](HbvControl& c) { return std::make_unique<HbvQtPlatform>(c); }, std::move(dialogs));
        host_.resize(kWidth, kHeight);
        host_.show();
        control_->CreateControlWindow(&host_, 0, 0, kWidth, kHeight);
        Paint();
    }
    ~ControlSide()
    {
        control_->DestroyControlWindow();
        control_->Release();
        Paint();
    }
    bool Open(const std::string& path)
    {
        const bool opened = control_->DBOpen(path, false) == kComTrue;
        Paint();
        return opened;
    }
    // The size of the control's canvas window (below its tool bar).
    QSize CanvasSize() const
    {
        for (const QWidget* child : host_.findChildren<QWidget*>())
            if (child->windowTitle() == "HB-Viewer-Control")
                return child->size();
        return {kWidth, kHeight};
    }

private:
    QWidget host_;
    HbvControl* control_ = nullptr;
};

// A context of the core with its canvas in a window of its own.
class CoreSide {
public:
    explicit CoreSide(QSize size)
    {
        host_.resize(size);
        host_.show();
        context_ = KhbvCreateContext(0);
        auto* canvas = static_cast<KtkObjectBase*>(KhbvInitResources(context_));
        if (auto* peer = dynamic_cast<KtkMapGraphics*>(KtkMapObjectBase::Of(canvas))) {
            peer->CreateInParent(&host_);
            if (QWidget* window = peer->GetWindow()) {
                window->setGeometry(0, 0, size.width(), size.height());
                window->show();
            }
        }
        Paint();
    }
    ~CoreSide()
    {
        KhbvDestroyContext(context_);
        Paint();
    }
    bool Open(const std::string& path)
    {
        KhbvCloseData(context_);
        const bool opened = KhbvOpenData(context_, path.c_str(), 0) == 1;
        Paint();
        return opened;
    }

private:
    QWidget host_;
    KhbvContext* context_ = nullptr;
};

// The toolkit's session on Qt (it makes the application), kept for the process, with a home folder of its own.
KtkMapSession& Session()
{
    static KtkMapSession* session = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        bench::UseTemporaryHome();
        return new KtkMapSession;
    }();
    return *session;
}

void BM_DBOpenThroughTheControl(benchmark::State& state)
{
    Session();
    const std::string& board = Board(state.range(0));
    ControlSide control;
    CoreSide core(control.CanvasSize());
    bool opened = true;
    bench::RunAlternating(
        state, [&] { opened = control.Open(board) && opened; }, [&] { opened = core.Open(board) && opened; },
        "control_vs_core");
    if (!opened)
        state.SkipWithError("a board did not open");
}

// A dialog whose refreshes add their wall time to seconds.
class TimedDialog final : public HbvDisplayDialog {
public:
    TimedDialog(std::unique_ptr<HbvDisplayDialog> dialog, double& seconds)
        : dialog_(std::move(dialog)), seconds_(seconds)
    {
    }
    void Refresh() override
    {
        auto refresh = [this] { dialog_->Refresh(); };
        seconds_ += bench::SecondsOf(refresh);
    }
    void Show() override { dialog_->Show(); }

private:
    std::unique_ptr<HbvDisplayDialog> dialog_;
    double& seconds_;
};

// The dialogs of maker, each timed into seconds.
HbvDialogMaker TimedDialogs(HbvDialogMaker maker, double& seconds)
{
    return [maker = std::move(maker), &seconds](const HbvCore& core, KhbvContext* context) {
        HbvDisplayDialogs dialogs = maker(core, context);
        for (auto* dialog : {&dialogs.layers, &dialogs.order, &dialogs.nets, &dialogs.options})
            *dialog = std::make_unique<TimedDialog>(std::move(*dialog), seconds);
        return dialogs;
    };
}

// Two controls side by side, each opening its own copy of the board: ours with the dialogs of `ours`, the
// peer without dialogs. Making and closing the controls is not timed; each is made with one untimed open,
// so that the timed open closes a board as a user's does.
void RunControls(benchmark::State& state, HbvDialogMaker ours, const char* ratioName)
{
    Session();
    const std::string& oursBoard = Board(state.range(0), 1);
    const std::string& peerBoard = Board(state.range(0), 2);
    double refreshSeconds = 0;
    const HbvDialogMaker timedOurs = TimedDialogs(std::move(ours), refreshSeconds);
    double oursSeconds = 0;
    double peerSeconds = 0;
    double timedRefreshSeconds = 0;
    std::int64_t runs = 0;
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ControlSide> withDialogs;
        std::unique_ptr<ControlSide> without;
        const auto makeOurs = [&] {
            withDialogs = std::make_unique<ControlSide>(timedOurs);
            opened = withDialogs->Open(oursBoard) && opened;
        };
        const auto makePeer = [&] {
            without = std::make_unique<ControlSide>(&NoDialogs);
            opened = without->Open(peerBoard) && opened;
        };
        if (runs % 2 == 0) {
            makeOurs();
            makePeer();
        } else {
            makePeer();
            makeOurs();
        }
        refreshSeconds = 0;
        state.ResumeTiming();
        const auto openOurs = [&] { opened = withDialogs->Open(oursBoard) && opened; };
        const auto openPeer = [&] { opened = without->Open(peerBoard) && opened; };
        if ((runs / 2) % 2 == 0) {
            oursSeconds += bench::SecondsOf(openOurs);
            peerSeconds += bench::SecondsOf(openPeer);
        } else {
            peerSeconds += bench::SecondsOf(openPeer);
            oursSeconds += bench::SecondsOf(openOurs);
        }
        state.PauseTiming();
        timedRefreshSeconds += refreshSeconds;
        withDialogs.reset();
        without.reset();
        state.ResumeTiming();
        ++runs;
    }
    if (!opened) {
        state.SkipWithError("a board did not open");
        return;
    }
    if (runs == 0 || peerSeconds <= 0)
        return;
    state.counters["ours_ms"] = 1e3 * oursSeconds / double(runs);
    state.counters["peer_ms"] = 1e3 * peerSeconds / double(runs);
    state.counters["ratio"] = oursSeconds / peerSeconds;
    state.counters[ratioName] = oursSeconds / peerSeconds;
    state.counters["refresh_ms"] = 1e3 * timedRefreshSeconds / double(runs);
    if (oursSeconds > timedRefreshSeconds)
        state.counters["dialogs_share"] = 1 + timedRefreshSeconds / (oursSeconds - timedRefreshSeconds);
}

void BM_DBOpenWithAndWithoutDialogs(benchmark::State& state)
{
    RunControls(state, &HbvMakeDisplayDialogs, "with_vs_without_dialogs");
}

void BM_DBOpenWithAFilledNetDialog(benchmark::State& state)
{
    RunControls(state, &DialogsWithAFilledNetDialog, "filled_net_dialog_vs_without_dialogs");
}

void BM_DBOpenTwoControlsWithoutDialogs(benchmark::State& state)
{
    RunControls(state, &NoDialogs, "same_vs_same");
}

}  // namespace

BENCHMARK(BM_DBOpenThroughTheControl)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DBOpenThroughTheControl)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DBOpenThroughTheControl)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DBOpenWithAndWithoutDialogs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DBOpenWithAFilledNetDialog)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK(BM_DBOpenTwoControlsWithoutDialogs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(4);

BENCHMARK_MAIN();
