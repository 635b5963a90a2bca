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
// against each other give the floor of these ratios (same_vs_same): on a loaded machine the control made
// first opens the largest board measurably slower than the second.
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

// Two controls side by side, each opening its own copy of the board.
void RunControls(benchmark::State& state, HbvDialogMaker ours, const char* ratioName)
{
    Session();
    const std::string& oursBoard = Board(state.range(0), 1);
    const std::string& peerBoard = Board(state.range(0), 2);
    ControlSide withDialogs(std::move(ours));
    ControlSide without(&NoDialogs);
    bool opened = true;
    bench::RunAlternating(
        state, [&] { opened = withDialogs.Open(oursBoard) && opened; },
        [&] { opened = without.Open(peerBoard) && opened; }, ratioName);
    if (!opened)
        state.SkipWithError("a board did not open");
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
BENCHMARK(BM_DBOpenWithAndWithoutDialogs)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DBOpenWithAndWithoutDialogs)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DBOpenWithAFilledNetDialog)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DBOpenWithAFilledNetDialog)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_DBOpenTwoControlsWithoutDialogs)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_DBOpenTwoControlsWithoutDialogs)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
