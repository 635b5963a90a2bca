// Opening a design through the control against the viewer core called directly.
//
// Ours: the control (with its Qt window, tool bar and display dialogs, on the real core) embedded in an
// offscreen host window of 1280 x 800 opens the board with DBOpen: it closes what was open, opens and
// draws the board, refreshes its dialogs and tool bar, and the window system paints the canvas.
// The peer: a viewer context of the core whose canvas sits alone in a window of the size the control's
// canvas has; it closes and opens the same board (KhbvCloseData, KhbvOpenData) and the canvas is painted.
// Both take turns in one loop (bench_pair.h); ratio = control / core, the control's own cost on top of the
// core being ratio - 1. Boards: the demo board and generated boards of 10^4 and 10^5 primitives.
#include "bench/bench_large_board.h"
#include "bench/bench_pair.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "toolkit/qt/ktk_map_object_base.h"
#include "toolkit/qt/ktk_map_session.h"
#include "viewer/control/hbv_control.h"
#include "viewer/control/hbv_qt_platform.h"
#include "viewer/core/api/khbv_api.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// 0: the demo board; else a generated board of that many primitives.
const std::string& Board(std::int64_t primitives)
{
    static const std::string demo = [] {
        const std::string path = bench::Folder().File("control-0.pcb");
        std::filesystem::copy_file(HBV_DEMO_BOARD, path);
        return path;
    }();
    return primitives == 0 ? demo : bench::LargeBoard("control", primitives);
}

void Paint()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The control in its host window.
class ControlSide {
public:
    ControlSide()
    {
        control_ = new HbvControl(
            HbvDirectCore(), [](HbvControl& c) { return std::make_unique<HbvQtPlatform>(c); }, &HbvMakeDisplayDialogs);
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

// The toolkit's session on Qt (it makes the application), kept for the process.
KtkMapSession& Session()
{
    static KtkMapSession* session = new KtkMapSession;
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

}  // namespace

BENCHMARK(BM_DBOpenThroughTheControl)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_DBOpenThroughTheControl)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
