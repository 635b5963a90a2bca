// Mesh planes of up to 500000 bitmap bytes (about 4 * 10^6 holes with every bit set): enumerating the
// hole runs row by row (as the device draws a mesh) and the copper area. The counters show the holes per
// run and the heap allocations per hole, which must stay at 0: neither walk allocates per hole. The
// complexity fits show the growth with the bitmap size.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "geometry/kgeo_box.h"
#include "pattern/kpat_mesh_plane.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every heap allocation of the program is counted, so that the walks can show they make none per hole.
// (g++ takes the free() of a block from this operator new for a mismatch; it is the matching release.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr std::uint16_t kBytesPerRow = 1000;

// A 5-POINTS plane whose bitmap of `bytes` bytes (rows of 1000 bytes) has a hole at three positions of
// every four.
KpatMeshPlane Plane(std::uint32_t bytes)
{
    std::vector<std::uint8_t> bitmap(bytes, 0xEE);
    KpatMeshGrid grid;
    grid.pitch = 1000;
    grid.diameter = 400;
    grid.holeShape = KpatMeshRound;
    grid.arrangement = KpatMeshFivePoints;
    grid.bitmap = bitmap.data();
    grid.bitmapSize = grid.bitmapBlockSize = bytes;
    grid.bytesPerRow = kBytesPerRow;
    const std::int32_t rows = static_cast<std::int32_t>(bytes / kBytesPerRow);
    KpatMeshPlane plane(KpatSurface(KgeoBox(0, 0, 8 * kBytesPerRow * 1000 + 2000, rows * 500 + 2000)), grid);
    plane.grid.origin = {plane.clipBox.x1, plane.clipBox.y1};
    return plane;
}

void HoleRuns(benchmark::State& state)
{
    const KpatMeshPlane plane = Plane(static_cast<std::uint32_t>(state.range(0)));
    long holes = 0;
    long allocated = 0;
    for (auto _ : state) {
        holes = 0;
        const long before = allocations.load();
        KgeoPoint centre{0, 0};
        int run = 0;
        for (int index = 0;;) {
            const int next = plane.NextHoleCentre(&centre, &run, index);
            holes += run;
            benchmark::DoNotOptimize(centre);
            if (next == 0 || run == 0)
                break;
            index = next;
        }
        allocated = allocations.load() - before;
    }
    state.counters["holes"] = static_cast<double>(holes);
    state.counters["allocs_per_hole"] = holes > 0 ? static_cast<double>(allocated) / holes : 0.0;
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * holes);
}

void Area(benchmark::State& state)
{
    const KpatMeshPlane plane = Plane(static_cast<std::uint32_t>(state.range(0)));
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        benchmark::DoNotOptimize(plane.Area());
        allocated = allocations.load() - before;
    }
    const double holes = 0.75 * 8 * static_cast<double>(state.range(0));
    state.counters["holes"] = holes;
    state.counters["allocs_per_hole"] = static_cast<double>(allocated) / holes;
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(HoleRuns)->RangeMultiplier(10)->Range(5000, 500000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(Area)->RangeMultiplier(10)->Range(5000, 500000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
