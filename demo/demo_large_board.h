// A generated large board that the viewer opens: the board of testing/layout/board_generator.h (N
// primitives of a realistic mix over a 300 x 200 mm board, with its logical board of components, nets and
// primitive references) with the demo's layer stack over its layers and the demo's layer display in its
// parameters. The benchmarks open these; a user writes one with `demo_generator --large N FILE`.
#pragma once

#include <cstdint>
#include <string>

class PkClassTable;

// False when the file cannot be written or the counts are out of range (1 to 10^7 primitives, 1 to 64
// layers); the old file at the path is then left as it was, as the demo designs' writers leave it, and
// *failure (where given) says why a file could not be made or put in place (empty otherwise). The same
// arguments always write the same bytes.
constexpr std::uint64_t kDemoLargeBoardSeed = 42;
bool DemoWriteLargeBoard(const std::string& path, PkClassTable* classes, std::int64_t primitives, int layers,
                         std::uint64_t seed = kDemoLargeBoardSeed, std::string* failure = nullptr);
