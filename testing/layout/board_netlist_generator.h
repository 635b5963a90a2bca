// The logical board of a generated large board (board_generator.h, TstBoardPlan::logicalBoard): for N
// primitives, N/100 components of ten terminals each (a ten-pad footprint "GEN10" names their pads), 3N/100
// nets, the terminals dealt over the nets in turn, and a primitive reference for every track, via and pad,
// dealt over the nets the same way (one subnet per net). At 10^6 primitives: 10^4 components, 10^5
// terminals, 3 x 10^4 nets and about 8 x 10^5 primitive references. Deterministic like the primitives.
#pragma once

#include "testing/layout/netlist_builder.h"

#include <cstdint>

class TstLibraryBuilder;

// The board layout of a generated board with a logical board: the board at KR14 and its layers, with
// dictionaries sized for the plan's primitives.
TstLogicalBoard TstAddGeneratedLogicalBoard(LayoutDbBuilder& builder, int layers, std::int64_t primitives);
// Adds the components, terminals, nets and primitive references to a board whose primitives are made.
void TstAddGeneratedNetlist(TstLogicalBoard& board, TstLibraryBuilder& library, std::uint64_t seed);
