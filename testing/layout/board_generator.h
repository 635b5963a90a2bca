// TstGenerateBoard: writes a large board for benchmarks, deterministic from a seed: a library with a few
// pad templates and padstacks, a board layout (root KR14) over L layers and N primitives of a realistic
// mix, spread over a board of 300 x 200 mm:
//
//   share  primitive
//   55 %   tracks: lines of 2 to 5 points with widths, one in four opening with an arc that bulges off
//          its chord by a quarter of the chord
//   12 %   vias: padstack references over every layer
//   15 %   pads: padstack instances of a pin padstack on the outer layers
//    5 %   texts
//    5 %   surfaces with one or two windows
//    5 %   holes (circular and oblong)
//    3 %   circles and donuts
//
// The same plan always writes the same file. N up to 10^6 (about 0.5 GB of memory while writing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class LayoutDbBuilder;
class PkClassTable;
struct TstBoardLayout;

struct TstBoardPlan {
    std::uint64_t seed = 1;
    std::int64_t primitives = 1000;
    int layers = 4;
    // The board at KR14 is a logical board with components, terminals, nets and primitive references
    // (board_netlist_generator.h); otherwise a plain layout.
    bool logicalBoard = false;
    // Called with the board's layout and layers once its primitives are made, before the file is closed:
    // the caller's own roots (a layer stack and parameters, for a board the viewer is to open).
    std::function<void(LayoutDbBuilder&, TstBoardLayout&)> finish;
};

// Writes the board; false when the file cannot be written.
bool TstGenerateBoard(const std::string& path, PkClassTable* classes, const TstBoardPlan& plan);
