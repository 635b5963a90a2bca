// Side-by-side timing of our code against its peer (Clipper, a plain read(), scm, ...) in one benchmark.
//
// Both do the same work in the same loop, taking turns (ours first on even runs, the peer first on odd ones),
// so that machine load, frequency changes and cache state fall on both alike. The result is a set of
// counters of the benchmark itself:
//   ours_ms, peer_ms   mean wall time of one run of each
//   ratio              ours_ms / peer_ms (below 1: ours is faster), also under the name a goal gives it
// Being counters, they survive --benchmark_repetitions and get its mean, median and stddev rows; nothing
// is looked up by benchmark name afterwards.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

template <class Work>
double SecondsOf(Work& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `ours` and `peer` once per iteration, alternating their order, and reports the counters above
// (the ratio also as `ratioName` when one is given). Each callable does one whole run of the work
// (set-up that neither should be charged for stays outside).
template <class Ours, class Peer>
void RunAlternating(benchmark::State& state, Ours&& ours, Peer&& peer, const char* ratioName = nullptr)
{
    double oursSeconds = 0;
    double peerSeconds = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        if (runs % 2 == 0) {
            oursSeconds += SecondsOf(ours);
            peerSeconds += SecondsOf(peer);
        } else {
            peerSeconds += SecondsOf(peer);
            oursSeconds += SecondsOf(ours);
        }
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["ours_ms"] = 1e3 * oursSeconds / double(runs);
    state.counters["peer_ms"] = 1e3 * peerSeconds / double(runs);
    state.counters["ratio"] = peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0;
    if (ratioName != nullptr)
        state.counters[ratioName] = state.counters["ratio"];
}

}  // namespace bench
