// Nearest points and distance by pair kind: for each kind of first figure, the pairs per second of
// KpatNearestPoints and of KpatFigureDistance against a mix of every kind at random places (counter
// pairs_per_s). Figures come from the proximity tests' maker, 64 of each pair, fixed seeds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/kpat_nearest_points.h"
#include "relations/proximity/tests/proximity_test_support.h"

namespace {

using namespace proximity_test;

struct Pairs {
    std::vector<std::unique_ptr<KgeoFigure>> first, second;
};

Pairs MakePairs(int kind)
{
    Maker maker(static_cast<std::uint32_t>(kind) + 100);
    Pairs pairs;
    for (int i = 0; i < 64; ++i) {
        pairs.first.push_back(maker.Make(kind, {0, 0}, 1500));
        pairs.second.push_back(
            maker.Make(i % kKindCount, {maker.Uniform(-5000, 5000), maker.Uniform(-5000, 5000)}, 1500));
    }
    return pairs;
}

void BM_NearestPoints(benchmark::State& state)
{
    const Pairs pairs = MakePairs(static_cast<int>(state.range(0)));
    std::int64_t n = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < pairs.first.size(); ++i) {
            KgeoPointPair pair{};
            benchmark::DoNotOptimize(KpatNearestPoints(*pairs.first[i], *pairs.second[i], &pair));
        }
        n += static_cast<std::int64_t>(pairs.first.size());
    }
    state.SetLabel(KindName(static_cast<int>(state.range(0))));
    state.counters["pairs_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

void BM_Distance(benchmark::State& state)
{
    const Pairs pairs = MakePairs(static_cast<int>(state.range(0)));
    std::int64_t n = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < pairs.first.size(); ++i)
            benchmark::DoNotOptimize(KpatFigureDistance(*pairs.first[i], *pairs.second[i]));
        n += static_cast<std::int64_t>(pairs.first.size());
    }
    state.SetLabel(KindName(static_cast<int>(state.range(0))));
    state.counters["pairs_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_NearestPoints)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Distance)->DenseRange(0, kKindCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
