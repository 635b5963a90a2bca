// Picking in the viewer core: a pick at a point of a generated board opened through the core, as a click
// does it (the display database's hit test over the visible layers, through each layer's index), against a
// brute-force scan of the same display database that tests every figure of every primitive.
//
// The board is that of demo_large_board.h (N primitives of the generator's mix on 8 copper layers). Both
// sides pick at the same 200 random points of the board's extent with a pick box of 5 pixels either side
// at a 1920-pixel wide whole-board view, and must find the same first primitive. The index of each layer
// is made by a first pick before the loop; its cost is reported as index_ms.
//
// Counters: ours_ms, peer_ms and ratio per run of 200 picks (bench_pair.h); pick_us (ours per pick; the
// goal is under 1000 at 10^5 primitives), scan_us (the scan per pick), index_ms, hits (picks that found
// something).
#include "bench/bench_large_board.h"
#include "bench/bench_pair.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPicks = 200;

const std::string& Board(std::int64_t primitives)
{
    return bench::LargeBoard("pick", primitives);
}

// The first primitive under the pick in the order of the hit test: display list B's visible layers, then
// the layers of each, their nouns and primitives; every figure is tested.
const KhbvDBPrim* Scan(KhbvDisplayDB& database, const KgeoPoint& p, const KgeoBox& pick)
{
    KhbvDispLayerList& order = database.LayerListB();
    for (int k = 0; k < order.Count(); ++k) {
        const KhbvDispLayer* shown = database.LayerListA().Find(order.At(k)->Name().Text(), order.At(k)->Documentation());
        if (shown == nullptr || shown->Visible() == 0 || shown->Name() == "BOARD" || shown->Name() == "LAYOUT")
            continue;
        for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
            if (layer->Name() == nullptr || !(shown->Name() == layer->Name()) ||
                (shown->Documentation() == 1 ? layer->DataSide() == 1 : layer->DataSide() == 0))
                continue;
            for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
                const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
                for (KChainIterator q(noun->Prims()); q.Current() != nullptr; q.Step()) {
                    const auto* prim = static_cast<const KhbvDBPrim*>(q.Current());
                    for (int i = 0; i < prim->FigureCount(); ++i) {
                        if (KhbvFigureHit(*prim->FigureAt(i), p, pick, pick))
                            return prim;
                    }
                }
            }
        }
    }
    return nullptr;
}

void BM_PickOnGeneratedBoard(benchmark::State& state)
{
    const std::int64_t primitives = state.range(0);
    KhbvPictureView view(1920, 1080);
    if (!view.Open(Board(primitives).c_str()) || !view.Draw())
        throw std::runtime_error(view.ErrorText());
    KhbvDisplayDB& database = view.DisplayDatabase();
    const KgeoBox& whole = view.ViewBox();
    const std::int32_t reach = static_cast<std::int32_t>((std::int64_t{whole.x2} - whole.x1) * 5 / 1920);
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> x(whole.x1, whole.x2), y(whole.y1, whole.y2);
    std::vector<KgeoPoint> points;
    for (int i = 0; i < kPicks; ++i)
        points.push_back({x(random), y(random)});
    auto pickBox = [&](const KgeoPoint& p) { return KgeoBox(p.x - reach, p.y - reach, p.x + reach, p.y + reach); };

    KhbvHit hit;
    const KgeoPoint first = points.front();
    auto build = [&] { database.HitTest(&hit, first, pickBox(first), pickBox(first), 0, true); };
    const double indexSeconds = bench::SecondsOf(build);

    std::vector<const KhbvDBPrim*> ours(points.size()), scanned(points.size());
    auto pick = [&] {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const KgeoBox box = pickBox(points[i]);
            ours[i] = database.HitTest(&hit, points[i], box, box, 0, true) >= 0 ? hit.prim : nullptr;
        }
    };
    auto scan = [&] {
        for (std::size_t i = 0; i < points.size(); ++i)
            scanned[i] = Scan(database, points[i], pickBox(points[i]));
    };
    bench::RunAlternating(state, pick, scan);
    int hits = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (ours[i] != scanned[i])
            state.SkipWithError("the index and the scan disagree");
        hits += ours[i] != nullptr ? 1 : 0;
    }
    state.counters["pick_us"] = state.counters["ours_ms"] * 1e3 / kPicks;
    state.counters["scan_us"] = state.counters["peer_ms"] * 1e3 / kPicks;
    state.counters["index_ms"] = indexSeconds * 1e3;
    state.counters["hits"] = hits;
}

}  // namespace

BENCHMARK(BM_PickOnGeneratedBoard)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
