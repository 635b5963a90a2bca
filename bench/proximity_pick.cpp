// Picking: the figures a point touches among 10^5 mixed figures of a board (every kind, spread over a
// 2 m square), found through a box prefilter (a uniform grid of the figures' bounding boxes) and then
// decided by KpatDotDistance within the pick tolerance. The viewer's goal is under 1 ms per pick. The peer
// is GEOS doing the same work: an STR tree of the same boxes, and for each candidate the distance from
// the point to the candidate's box (prepared as a GEOS polygon), alternating with ours (bench_pair.h).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_pair.h"
#include "geometry/kgeo_dot.h"
#include "relations/proximity/kpat_figure_distance.h"
#include "relations/proximity/tests/proximity_test_support.h"

namespace {

using namespace proximity_test;

constexpr int kFigures = 100000;
constexpr int kSpan = 200000000;      // 2 m in database units
constexpr int kCell = 1000000;        // grid cell of the prefilter
constexpr int kTolerance = 5000;      // pick tolerance

struct Board {
    std::vector<std::unique_ptr<KgeoFigure>> figures;
    std::vector<KgeoBoxRep> boxes;
    std::vector<std::vector<int>> grid;
    int side = kSpan / kCell;

    Board()
    {
        Maker maker(42);
        grid.resize(static_cast<std::size_t>(side) * side);
        for (int i = 0; i < kFigures; ++i) {
            const KgeoPoint c{maker.Uniform(0, kSpan), maker.Uniform(0, kSpan)};
            figures.push_back(maker.Make(i % kKindCount, c, maker.Uniform(20000, 300000)));
            KgeoBoxRep box;
            figures.back()->BoundingBox(&box);
            boxes.push_back(box);
            for (int gx = Cell(box.x1); gx <= Cell(box.x2); ++gx)
                for (int gy = Cell(box.y1); gy <= Cell(box.y2); ++gy)
                    grid[static_cast<std::size_t>(gy) * side + gx].push_back(i);
        }
    }
    int Cell(int v) const { return std::clamp(v / kCell, 0, side - 1); }

    // The figures within the tolerance of the point: their count.
    int Pick(const KgeoPoint& p) const
    {
        int hits = 0;
        const KgeoDot dot(p);
        for (int i : grid[static_cast<std::size_t>(Cell(p.y)) * side + Cell(p.x)]) {
            KgeoBoxRep box = boxes[static_cast<std::size_t>(i)];
            box.Expand(kTolerance);
            if (!box.EnclosesPoint(p))
                continue;
            const int d = KpatDotDistance(dot, *figures[static_cast<std::size_t>(i)]);
            hits += d >= 0 && d <= kTolerance ? 1 : 0;
        }
        return hits;
    }
};

const Board& TheBoard()
{
    static const Board board;
    return board;
}

std::vector<KgeoPoint> PickPoints(int n)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> u(0, kSpan);
    std::vector<KgeoPoint> points;
    for (int i = 0; i < n; ++i)
        points.push_back({u(rng), u(rng)});
    return points;
}

void BM_PickAmong100k(benchmark::State& state)
{
    const Board& board = TheBoard();
    const std::vector<KgeoPoint> points = PickPoints(256);
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(board.Pick(points[k++ % points.size()]));
    state.counters["picks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// GEOS: an STR tree of the same boxes; each candidate's box as a prepared polygon, tested by distance.
struct GeosBoard {
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    std::vector<GEOSGeometry*> geometries;
    std::vector<const GEOSPreparedGeometry*> prepared;
    std::vector<std::size_t> ids;   // the items of the tree: indices into `prepared`

    explicit GeosBoard(const Board& board) : ids(board.boxes.size())
    {
        for (const KgeoBoxRep& b : board.boxes) {
            GEOSGeometry* g = GEOSGeom_createRectangle_r(h, b.x1, b.y1, b.x2, b.y2);
            ids[geometries.size()] = geometries.size();
            GEOSSTRtree_insert_r(h, tree, g, &ids[geometries.size()]);
            geometries.push_back(g);
            prepared.push_back(GEOSPrepare_r(h, g));
        }
    }
    ~GeosBoard()
    {
        GEOSSTRtree_destroy_r(h, tree);
        for (const GEOSPreparedGeometry* p : prepared)
            GEOSPreparedGeom_destroy_r(h, p);
        for (GEOSGeometry* g : geometries)
            GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    }
    int Pick(const KgeoPoint& p)
    {
        GEOSGeometry* window = GEOSGeom_createRectangle_r(h, p.x - kTolerance, p.y - kTolerance, p.x + kTolerance, p.y + kTolerance);
        GEOSGeometry* point = GEOSGeom_createPointFromXY_r(h, p.x, p.y);
        struct Query {
            GeosBoard* self;
            GEOSGeometry* point;
            int hits;
        } q{this, point, 0};
        GEOSSTRtree_query_r(h, tree, window,
                            [](void* item, void* data) {
                                auto* q = static_cast<Query*>(data);
                                const std::size_t index = *static_cast<const std::size_t*>(item);
                                q->hits += GEOSPreparedDistanceWithin_r(q->self->h, q->self->prepared[index], q->point, kTolerance) == 1;
                            },
                            &q);
        GEOSGeom_destroy_r(h, point);
        GEOSGeom_destroy_r(h, window);
        return q.hits;
    }
};

void BM_PickAgainstGeos(benchmark::State& state)
{
    const Board& board = TheBoard();
    GeosBoard geos(board);
    const std::vector<KgeoPoint> points = PickPoints(256);
    std::size_t k = 0;
    bench::RunAlternating(
        state,
        [&] {
            for (int i = 0; i < 64; ++i)
                benchmark::DoNotOptimize(board.Pick(points[k++ % points.size()]));
        },
        [&] {
            for (int i = 0; i < 64; ++i)
                benchmark::DoNotOptimize(geos.Pick(points[k++ % points.size()]));
        });
}

}  // namespace

BENCHMARK(BM_PickAmong100k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickAgainstGeos)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
