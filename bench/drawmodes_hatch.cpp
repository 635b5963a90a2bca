// The two hatch fills of the drawing modes on a pour of 100 x 100 mm with 10^3 windows (a grid of
// squares, every fourth one turned by 30 degrees), hatched at a pitch of 0.2 mm: HatchFill on the region
// curves of the outline against HatchFillWithArcs on its own lines and arcs, in the same run, taking
// turns (bench/bench_pair.h). Both find the edges of a scan line through their scan index, so each costs
// about O(scan lines x log elements + crossings), not O(scan lines x elements).
#include <benchmark/benchmark.h>

#include <numbers>

#include "bench/bench_pair.h"
#include "drawmodes/kpat_dsm_base.h"
#include "geometry/kgeo_box.h"
#include "pattern/kpat_surface.h"

namespace {

KpatSurface Pour(int windows)
{
    KpatSurface pour(KgeoBox(0, 0, 10000000, 10000000));
    pour.paintWidth = 20000;
    const int side = 1;
    int rows = side;
    while (rows * rows < windows)
        ++rows;
    const int pitch = 10000000 / (rows + 1);
    for (int k = 0; k < windows; ++k) {
        const int cx = pitch * (1 + k % rows), cy = pitch * (1 + k / rows);
        KpatWindow* w = pour.AddNewWindow(KgeoBox(cx - pitch / 4, cy - pitch / 4, cx + pitch / 4, cy + pitch / 4));
        if (k % 4 == 0)
            w->Rotate(std::numbers::pi / 6, {cx, cy});
    }
    return pour;
}

void HatchPour(benchmark::State& state)
{
    const KpatSurface pour = Pour(static_cast<int>(state.range(0)));
    KpatDsmBase mode;
    bench::RunAlternating(
        state,
        [&] {
            mode.Enter();
            mode.HatchFill(pour, 1);
            benchmark::DoNotOptimize(KpatDsmBase::Buffer().Cursor());
        },
        [&] {
            mode.Enter();
            mode.HatchFillWithArcs(pour, 0, pour.paintWidth, 0, KpatDsmBase::kNoBound, KpatDsmBase::kNoBound);
            benchmark::DoNotOptimize(KpatDsmBase::Buffer().Cursor());
        });
}

}  // namespace

// ours = HatchFill, peer = HatchFillWithArcs.
BENCHMARK(HatchPour)->ArgName("windows")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
