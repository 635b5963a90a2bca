// The Qt binding's event paths (offscreen platform unless QT_QPA_PLATFORM says otherwise):
//   - motion: a mouse move posted to a canvas widget, through Qt's event loop into the canvas's handler,
//     against the same Motion event dispatched straight to the handler (the toolkit without Qt);
//   - expose: a paint of a 1920 x 1080 canvas from its surface, against one plain copy of the frame: once
//     with a handler that draws nothing (the window shows its kept copy) and once with a handler that takes
//     the drawing context (the whole frame is copied into Qt's form first);
//   - coalescing: 30 wheel notches (and 30 key repeats with limit 5) queued behind a handler that takes
//     50 ms, against the same input with coalescing off; the counters say how many times the handler ran.
#include "bench/bench_home.h"
#include "bench/bench_pair.h"

#include "platform/gdi/gdi_surface.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_graphics.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_window.h"
#include "toolkit/qt/ktk_map_graphics.h"
#include "toolkit/qt/ktk_map_session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct CanvasWindow {
    explicit CanvasWindow(int width, int height)
    {
        KgeoPoint size{width, height};
        window = KtkCreateAppWindow("bench", nullptr, &size, 1);
        canvas = KtkCreateGraphics(width, height, 0, 0);
        window->SetContent(canvas);
        canvas->SetCallback(onEvent, this);
        window->Show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        peer = dynamic_cast<KtkMapGraphics*>(canvas->GetPeer());
    }
    ~CanvasWindow() { delete window; }
    static void onEvent(void* data, KtkEvent* e)
    {
        auto* self = static_cast<CanvasWindow*>(data);
        ++self->handled[e->kind & 0xFF];
        if (self->handlerDelay.count() > 0 && (e->kind == KtkEv::Wheel || e->kind == KtkEv::KeyPress))
            std::this_thread::sleep_for(self->handlerDelay);
        if (e->kind == KtkEv::Wheel || e->kind == KtkEv::KeyPress)
            e->result = 1;
        if (e->kind == KtkEv::Expose && self->drawOnExpose) {
            self->canvas->GetDC();
            self->canvas->ReleaseDC();
        }
    }
    KtkAppWindow* window = nullptr;
    KtkGraphics* canvas = nullptr;
    KtkMapGraphics* peer = nullptr;
    int handled[256] = {};
    std::chrono::milliseconds handlerDelay{0};
    bool drawOnExpose = false;
};

void Motion(benchmark::State& state)
{
    KtkMapSession session;
    CanvasWindow view(400, 300);
    QWidget* widget = view.peer->GetWindow();
    constexpr int kMoves = 1000;
    auto throughQt = [&] {
        for (int i = 0; i < kMoves; ++i) {
            const QPointF p(10 + i % 200, 10 + i % 100);
            QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseMove, p, widget->mapToGlobal(p),
                                                                Qt::NoButton, Qt::NoButton, Qt::NoModifier));
            QCoreApplication::sendPostedEvents();
        }
    };
    auto direct = [&] {
        for (int i = 0; i < kMoves; ++i) {
            KtkEvent event(KtkEv::Motion);
            event.target = view.canvas;
            event.position = {10 + i % 200, 10 + i % 100};
            KtkGetSession()->GetDispatcher()->Dispatch(&event);
        }
    };
    bench::RunAlternating(state, throughQt, direct);
    state.counters["moves"] = kMoves;
}
BENCHMARK(Motion)->Unit(benchmark::kMillisecond);

// The peer: the least any expose of the frame costs, one copy of its pixels.
void Expose1080p(benchmark::State& state, bool drawing)
{
    KtkMapSession session;
    CanvasWindow view(1920, 1080);
    view.drawOnExpose = drawing;
    QWidget* widget = view.peer->GetWindow();
    std::vector<std::uint32_t> frame(1920 * 1080, 0x00203040u), copy(frame.size());
    auto expose = [&] { widget->repaint(); };
    auto frameCopy = [&] {
        std::memcpy(copy.data(), frame.data(), frame.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(copy.data());
    };
    bench::RunAlternating(state, expose, frameCopy, "expose_per_frame_copy");
}
BENCHMARK_CAPTURE(Expose1080p, shown, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Expose1080p, redrawn, true)->Unit(benchmark::kMillisecond);

void Coalescing(benchmark::State& state)
{
    KtkMapSession session;
    CanvasWindow view(400, 300);
    view.handlerDelay = std::chrono::milliseconds(50);
    QWidget* widget = view.peer->GetWindow();
    view.peer->SendEnter({10, 10});
    auto run = [&](bool coalescing) {
        view.canvas->StoreModePair(coalescing ? 1 : 0, 5);
        for (int i = 0; i < 30; ++i) {
            const QPointF p(10, 10);
            QCoreApplication::postEvent(widget, new QWheelEvent(p, widget->mapToGlobal(p), QPoint(), QPoint(0, 120),
                                                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
            QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true));
        }
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    };
    int wheels = 0, keys = 0;
    for (auto _ : state) {
        std::memset(view.handled, 0, sizeof view.handled);
        run(true);
        wheels = view.handled[KtkEv::Wheel];
        keys = view.handled[KtkEv::KeyPress];
    }
    state.counters["wheel_handler_runs"] = wheels;
    state.counters["key_handler_runs"] = keys;
    std::memset(view.handled, 0, sizeof view.handled);
    // The wheel always merges (a consumed notch swallows its queued followers); keys merge only when the
    // canvas asks for it.
    run(false);
    state.counters["key_handler_runs_uncoalesced"] = view.handled[KtkEv::KeyPress];
}
BENCHMARK(Coalescing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bench::UseTemporaryHome();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
