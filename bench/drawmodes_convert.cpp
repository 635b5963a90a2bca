// Conversion of a board's figures into primitive records through the drawing modes the viewer's device
// selects (photo laser, tone, wide, draw): 10^5 primitives in the mix of the layout model's board generator
// (testing/layout/board_generator.h), made in code: 55 % tracks of 2 to 5 points with widths (one in four
// with an arc), 27 % pads and vias (round and square lands with a pen), 5 % pours with one or two windows,
// 5 % square holes, 3 % circles, the rest dashed tracks. Reports records per second of each mode.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "drawmodes/kpat_dsm_base.h"
#include "drawmodes/kpat_dsm_factory.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"

namespace {

struct Board {
    std::vector<std::unique_ptr<KgeoFigure>> figures;
    std::vector<KpatDsmEntry> entries;

    void Add(KgeoFigure* figure, KpatDsmEntry entry)
    {
        figures.emplace_back(figure);
        entries.push_back(entry);
    }
};

const Board& GeneratedBoard()
{
    static const Board board = [] {
        Board b;
        std::mt19937 random(1);
        std::uniform_int_distribution<int> x(0, 30000000), y(0, 20000000), step(-300000, 300000), width(10000, 50000);
        for (int i = 0; i < 100000; ++i) {
            const int kind = i % 100;
            const KgeoPoint at{x(random), y(random)};
            if (kind < 60) {
                auto* track = new KpatPolyline;
                KgeoPoint p = at;
                const int points = 2 + i % 4;
                const int w = width(random);
                for (int k = 0; k < points; ++k) {
                    const KgeoPoint next{p.x + step(random), p.y + step(random)};
                    if (k == 1 && i % 4 == 0) {
                        track->AppendPatArc(KpatArc(KgeoArc(p, {(p.x + next.x) / 2 + 50000, (p.y + next.y) / 2}, next), w, w));
                    } else {
                        const int index = track->AppendPoint(p);
                        track->Records()[index].width = w;
                    }
                    p = next;
                }
                if (kind >= 55) {
                    track->flags = 1;
                    track->SetDashPattern(200000, 100000, 0);
                }
                b.Add(track, KpatDsmEntry::Polyline);
            } else if (kind < 87) {
                KpatPolygon* pad = kind % 2 == 0 ? new KpatPolygon(KgeoCircle(at, 60000))
                                                 : new KpatPolygon(KgeoBox(at.x - 50000, at.y - 50000, at.x + 50000, at.y + 50000));
                pad->penWidth = 20000;
                b.Add(pad, KpatDsmEntry::Polygon);
            } else if (kind < 92) {
                auto* pour = new KpatSurface(KgeoBox(at.x, at.y, at.x + 3000000, at.y + 2000000));
                for (int w = 0; w < 1 + i % 2; ++w)
                    pour->AddNewWindow(KgeoBox(at.x + 500000 + w * 1200000, at.y + 500000, at.x + 1500000 + w * 1200000, at.y + 1500000));
                b.Add(pour, KpatDsmEntry::Surface);
            } else if (kind < 97) {
                b.Add(new KpatSquareHole(at, KgeoEVector(0x40000000, 0), 80000, 40000, 10000), KpatDsmEntry::SquareHole);
            } else {
                b.Add(new KpatPolygon(KgeoCircle(at, 100000)), KpatDsmEntry::Polygon);
            }
        }
        return b;
    }();
    return board;
}

void Convert(benchmark::State& state)
{
    const Board& board = GeneratedBoard();
    KpatDsmBase* mode = KpatCreateDrawingMode(static_cast<int>(state.range(0)));
    std::int64_t records = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < board.figures.size(); ++i) {
            KpatDrawModeEntry(mode, board.entries[i], *board.figures[i]);
            int cursor = 0;
            const std::int32_t* words = KpatPrimitiveWords(&cursor);
            for (int pos = 0; pos < cursor; pos += KpatPrimitiveRecordLength(words, pos, cursor))
                ++records;
        }
    }
    KpatDestroyDrawingMode(mode);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["figures/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * board.figures.size(),
                                                     benchmark::Counter::kIsRate);
}

}  // namespace

// Selectors of the device: 2 photo laser, 3 tone, 4 wide, 5 draw.
BENCHMARK(Convert)->ArgName("selector")->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
