// TstWalkLogicalBoard: reads the logical board of an open layout database the way the viewer core reads
// it when a board opens: from the root KR14 the board and its primitives; the component dictionary →
// each component's placement and terminals by index → each terminal's pad name, net, bonding wires and
// primitives, and the component's entry in the rule root's component map (KR15) under its second name
// with the "destination" property; the net dictionary → each net's terminals and subnets → primitive
// references → primitives, each checked to name its primitive reference back. Used by the layout walker
// (layout_walker.h), so the layout fuzz target and the damaged-database tests reach the logical board,
// by the demo test and by the benchmark. Damaged data must end in a PkException, never a crash or a
// hang.
#pragma once

#include <cstdint>

class KlayDatabase;

struct TstNetlistWalk {
    std::int64_t comps = 0;
    std::int64_t terms = 0;
    std::int64_t padNames = 0;       // terminals with a pad name
    std::int64_t wires = 0;          // bonding-wire point pairs read
    std::int64_t compMapEntries = 0; // components found in the component map
    std::int64_t destinations = 0;   // of them, with a "destination" property
    std::int64_t nets = 0;
    std::int64_t netTerms = 0;       // terminals reached through the nets
    std::int64_t subnets = 0;
    std::int64_t primRefs = 0;
    std::int64_t linkedPrims = 0;    // primitives that name their primitive reference back, of the right net
    std::int64_t boardPrims = 0;     // primitives of the board's own list

    std::int64_t Objects() const { return comps + terms + nets + subnets + primRefs + boardPrims; }
};

TstNetlistWalk TstWalkLogicalBoard(KlayDatabase& database);
