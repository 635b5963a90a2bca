// Delivering pointer-motion events: the canvas's traffic while the pointer moves over the board. Each event
// goes to its target's handler and callback and then to two hooks, as with the UI layer's idle and macro
// hooks installed.
#include <benchmark/benchmark.h>

#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"

namespace {

void CountEvent(void* data, KtkEvent* event) { *static_cast<int*>(data) += event->position.x & 1; }

class MotionTarget : public KtkEventHandler {
public:
    int moves = 0;
    void OnMotion(KtkEvent* event) override { moves += event->position.y & 1; }
};

void BM_MotionDispatch(benchmark::State& state)
{
    KtkSession session("bench");
    int callbackCount = 0, hookCount = 0;
    MotionTarget target;
    target.SetCallback(CountEvent, &callbackCount);
    session.AddHook(CountEvent, &hookCount);
    session.AddHook(CountEvent, &hookCount);
    int x = 0;
    for (auto _ : state) {
        KtkEvent event(KtkEv::Motion);
        event.target = &target;
        event.position = {x, x + 1};
        event.previousPosition = {x - 1, x};
        ++x;
        session.GetDispatcher()->Dispatch(&event);
    }
    benchmark::DoNotOptimize(callbackCount + hookCount + target.moves);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MotionDispatch);

}  // namespace

BENCHMARK_MAIN();
