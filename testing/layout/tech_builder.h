// The layer stack (technology) of a 4-layer board, written through the layout builder: the fixture that the
// viewer core's tests and the demo-design generator use to name and order the layers of a board.
//
//   TstBoardLayout board = TstAddBoardLayout(b, 4);          // primitive_builder.h: the four wiring layers
//   TstTechnology tech = TstAddFourLayerTechnology(b, board);  // KR13, layers, layer map
//
// The stack, in the order of the technology's four lists:
//   footprint layers      TOP 1, INNER 2, BOTTOM 3, SILK-TOP 4, SILK-BOTTOM 5, RESIST-TOP 6, RESIST-BOTTOM 7
//   conductive layers     numbers 1 to 4, on the board's four primitive owners (the viewer's WIR1 to WIR4);
//                         1 has SILK-A (kind 1, "-S") and RESIST-A (kind 2, "-R"), 4 has SILK-B and RESIST-B
//   non-conductive layers SILK-A 1, SILK-B 2, RESIST-A 3, RESIST-B 4, RulesByArea 5 (flag set)
//   fixed-purpose layers  purposes 2 to 8 (OUTER, HOLE, CMPGB, LAREA, CMPG, BASSY, BPNT) numbered 2 to 8;
//                         indices 0 and 1 hold no layer
//   layer map             TOP -> 1; INNER -> 2, 3; BOTTOM -> 4; SILK-TOP -> SILK-A; SILK-BOTTOM -> SILK-B;
//                         RESIST-TOP -> RESIST-A; RESIST-BOTTOM -> RESIST-B
// Every board layer has a primitive owner of its own (the board's owners for the wiring layers), and each
// owner names its technology layer back. The layer map is the technology's first further reference.
#pragma once

#include "testing/layout/primitive_builder.h"

#include <vector>

class KtechCondLayer;
class KtechContainer;
class KtechFootLayer;
class KtechLayerMap;
class KtechNonCondLayer;
class KtechSubLayer;
class KtechTech;

struct TstTechnology {
    KtechContainer* root = nullptr;
    KtechTech* tech = nullptr;
    KtechLayerMap* map = nullptr;
    std::vector<KtechFootLayer*> footLayers;
    std::vector<KtechCondLayer*> condLayers;
    std::vector<KtechNonCondLayer*> nonCondLayers;
    std::vector<KtechSubLayer*> subLayers;   // by purpose index; null for 0 and 1
    std::vector<KlayPrimOwner*> owners;      // the layout layers made for the non-wiring board layers
};

// The technology above at root KR13 of the builder's database. The board must have four layers.
TstTechnology TstAddFourLayerTechnology(LayoutDbBuilder& builder, const TstBoardLayout& board);
// The start of a footprint library over that stack: the user table (one user, "tester"), an empty table of
// user property names, the header of a footprint library, a status record, the board's four layers and the
// technology.
TstTechnology TstStartFourLayerLibrary(LayoutDbBuilder& builder);
