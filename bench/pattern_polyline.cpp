// Building and walking board polylines of up to 10^6 vertices: appending points one at a time (with a
// rounded corner every tenth vertex and an arc every hundredth) and walking the result with the plain and
// the wide vertex iterators. The complexity fits show that appending stays linear in the vertex count.
#include <benchmark/benchmark.h>

#include "geometry/kgeo_arc.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_wide_vertex_itr.h"

namespace {

// A zigzag track with widths, rounded corners and arcs.
void Build(KpatPolyline& polyline, int vertices)
{
    for (int i = 0; i < vertices; ++i) {
        const KgeoPoint p{i * 1000, (i % 2) * 1000};
        if (i % 100 == 99) {
            polyline.AppendArc(KgeoArc({p.x - 1000, p.y == 0 ? 1000 : 0}, {p.x - 500, 500}, p));
            continue;
        }
        const int index = polyline.AppendPoint(p);
        KpatVertex& vertex = polyline.Records()[index];
        vertex.width = 200;
        if (i % 10 == 5) {
            vertex.SetTangentArc(1);
            vertex.width = 100;   // the corner's radius
        }
    }
}

void AppendVertices(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        KpatPolyline polyline;
        Build(polyline, n);
        benchmark::DoNotOptimize(polyline.VertexCount());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

template <typename Iterator>
void Walk(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    KpatPolyline polyline;
    Build(polyline, n);
    for (auto _ : state) {
        long elements = 0;
        for (Iterator it(polyline); it.IsValid(); it.Next())
            ++elements;
        benchmark::DoNotOptimize(elements);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(AppendVertices)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(Walk<KpatVertexItr>)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(Walk<KpatWideVertexItr>)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
