// Filling and emptying a list: 10,000 items inserted into a sorted list box (each at its sorted place),
// then removed one by one from the front, as a layer or net list is rebuilt.
#include <benchmark/benchmark.h>

#include "toolkit/ktk_list.h"
#include "toolkit/ktk_session.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 10000;

void BM_ListInsertAndDelete(benchmark::State& state)
{
    KtkSession session("bench");
    std::vector<std::string> texts;
    for (int i = 0; i < kItems; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "NET%05d", (i * 7919) % kItems);
        texts.emplace_back(text);
    }
    for (auto _ : state) {
        KtkListBox list(0, 0, 0, 0, 1, 1, 0);
        for (const std::string& text : texts)
            list.AppendItem(text.c_str(), nullptr);
        while (list.GetItemCount() > 0)
            list.RemoveItem(0);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_ListInsertAndDelete)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
