// The union of the copper boards of bench/regions_copper.cpp written out whole, for comparing the engine's
// answers before and after a change that must not alter them: per board kind and size one line per loop
// (its list, then every curve's kind, start, end, flags and tag, in loop order), and a summary line per
// case. Two builds' outputs compare with diff or cmp.
//
//   bench_regions_copper_digest [max shapes [repeats [kind [min shapes]]]]
//
// Sizes 10^3, 3*10^3, 10^4, 3*10^4, 10^5 from min shapes (default 0) up to max shapes (default 3*10^4), of
// every kind or of the one named (fixed, constant-density, wide-x, wide-y; "all" for every kind). With
// repeats above 1 the union of each case runs that many times and only the summary is written (a driver
// for perf and for instruction counts of one size).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "relations/crossing/kg3_region_boolean.h"
#include "testing/clipper_paths.h"
#include "testing/grid_copper.h"
#include "testing/grid_copper_region.h"

namespace {

using hbv_testing::GridCopperBoard;

using hbv_testing::CopperRegionOf;

void WriteLoops(const char* list, const Kg3LoopList& loops, std::FILE* out)
{
    for (const Kg3CurveList& loop : loops) {
        std::fprintf(out, "%s", list);
        for (const Kg3Curve& c : loop)
            std::fprintf(out, " %c%d,%d>%d,%d/%x/%d", c.IsArc() ? 'a' : 's', c.start.x, c.start.y, c.end.x, c.end.y,
                         c.flags, c.tag);
        std::fprintf(out, "\n");
    }
}

struct Kind {
    const char* name;
    GridCopperBoard (*boardOf)(int shapes);
};

}  // namespace

int main(int argc, char** argv)
{
    const int maxShapes = argc > 1 ? std::atoi(argv[1]) : 30000;
    const int repeats = argc > 2 ? std::atoi(argv[2]) : 1;
    const std::string only = argc > 3 && std::string(argv[3]) != "all" ? argv[3] : "";
    const int minShapes = argc > 4 ? std::atoi(argv[4]) : 0;
    const Kind kinds[] = {
        {"fixed", [](int n) { return hbv_testing::FixedCopperBoard(n); }},
        {"constant-density", [](int n) { return hbv_testing::ConstantDensityCopperBoard(n); }},
        {"wide-x", [](int n) { return hbv_testing::FixedCopperBoard(n, 10); }},
        {"wide-y", [](int n) { return hbv_testing::FixedCopperBoard(n, 10, true); }},
    };
    for (const Kind& kind : kinds) {
        if (!only.empty() && only != kind.name)
            continue;
        for (const int n : {1000, 3000, 10000, 30000, 100000}) {
            if (n > maxShapes)
                break;
            if (n < minShapes)
                continue;
            const std::unique_ptr<Kg3Region> region = CopperRegionOf(hbv_testing::GridCopper(kind.boardOf(n)));
            const auto start = std::chrono::steady_clock::now();
            std::unique_ptr<Kg3Region> result;
            for (int r = 0; r < repeats; ++r)
                result = Kg3RegionUnion(*region, Kg3LoopSign::kPositive, Kg3CoincidentMode::kSkipReverse);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            const int loops = result ? result->positive.Count() + result->negative.Count() + result->undecided.Count() : 0;
            std::fprintf(stdout, "case %s %d: %d loops\n", kind.name, n, loops);
            std::fprintf(stderr, "%s %d: %.1f ms per union\n", kind.name, n, ms / repeats);
            if (repeats == 1 && result) {
                WriteLoops("+", result->positive, stdout);
                WriteLoops("-", result->negative, stdout);
                WriteLoops("0", result->undecided, stdout);
            }
        }
    }
    return 0;
}
