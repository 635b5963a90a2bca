// TstWalkLogicalBoard: reads the logical board of an open layout database the way the viewer core reads
// it when a board opens: from the root KR14 the board and its primitives; the component dictionary →
// each component's placement and terminals by index → each terminal's pad name, net, bonding wires and
// primitives, and the component's entry in the rule root's component map (KR15) under its second name
// with the "destination" property; the net dictionary → each net's terminals and subnets → primitive
// references → primitives, each checked to name its primitive reference back; the conductive layers of the
// first technology (KR13) → their layout layers → the primitives on them. Used by the layout walker
// (layout_walker.h), so the layout fuzz target and the damaged-database tests reach the logical board,
// by the demo test and by the benchmark. Damaged data must end in a PkException, never a crash or a
// hang.
#pragma once

#include <cstdint>
#include <string>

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
    std::int64_t layers = 0;         // conductive layers with a layout layer
    std::int64_t layerPrims = 0;     // primitives on those layout layers

    std::int64_t Objects() const { return comps + terms + nets + subnets + primRefs + boardPrims; }
};

TstNetlistWalk TstWalkLogicalBoard(KlayDatabase& database);

// TstWalkPanel: what the viewer core does with the sub-boards of an open panel or board: the board
// assemblies on the board-assembly layer (BASSY) of the first technology → each one's sub-board record →
// its relative path, refused before any file is opened when it is not a safe relative path
// (KpcbSubBoard::RelativePath) → the design beside the placing one, opened once however many assemblies
// place it, its logical board walked → each connector of the record's layer maps selecting a layer of the
// placed board's stack. `folder` is the folder of the placing design.
struct TstPanelWalk {
    std::int64_t assemblies = 0;
    std::int64_t refusedPaths = 0;   // sub-board records whose path was refused
    std::int64_t opened = 0;         // distinct designs opened
    std::int64_t connectors = 0;
    std::int64_t selected = 0;       // connectors that selected a layer of the placed board
    TstNetlistWalk boards;           // the sum over the opened designs
};

TstPanelWalk TstWalkPanel(KlayDatabase& panel, const std::string& folder);
