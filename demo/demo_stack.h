// The layer stack of the demo designs (root KR13) and the display settings their parameters give it.
//
//   conductive      WIR1 (top) to WIRn (bottom), numbers 1 to n, on the logical board's n layers
//   non-conductive  SILK-TOP 1 and RESIST-TOP 3 attached to WIR1, SILK-BOTTOM 2 and RESIST-BOTTOM 4 to
//                   WIR4, DIMENSION 5, RulesByArea 6 (flag set)
//   system          OUTER, HOLE, CMPGB, LAREA, CMPG, BASSY, BPNT at purposes 2 to 8
//   footprint       TOP, IN1 ... IN(n-2), BOTTOM, SILK-TOP, SILK-BOTTOM, RESIST-TOP, RESIST-BOTTOM,
//                   DIMENSION (numbers 1 to n + 5), mapped onto the board layers of the same place
//
// Every layer carries a sortKey, so that the viewer lists them from the top of the board down: top
// silkscreen and resist, WIR1 to WIRn, bottom resist and silkscreen, dimensions; drawn from the list's end,
// the top silkscreen lies over the copper and the bottom layer's ground pour under it.
//
// Display settings (DemoLayerDisplay): copper in red, green, orange and blue (more inner layers in further
// colours), the board outline in gold,
// silkscreens in white and pink, dimensions in cyan, all filled (a wide line or text shows its strokes
// solid); holes filled in the background colour; resist layers hidden.
#pragma once

#include <vector>

class KlayPrimOwner;
class KtechCondLayer;
class KtechLayer;
class KtechNonCondLayer;
class KtechSubLayer;
class KtechTech;
class LayoutDbBuilder;
struct TstLayToolsImage;

struct DemoStack {
    KtechTech* tech = nullptr;
    std::vector<KtechCondLayer*> conductive;         // WIR1 to WIRn
    std::vector<KtechLayer*> footLayers;             // numbers 1 to n + 5
    KtechNonCondLayer* silkTop = nullptr;
    KtechNonCondLayer* silkBottom = nullptr;
    KtechNonCondLayer* resistTop = nullptr;
    KtechNonCondLayer* resistBottom = nullptr;
    KtechNonCondLayer* dimension = nullptr;
    KtechNonCondLayer* rulesByArea = nullptr;
    std::vector<KtechSubLayer*> system;              // by purpose; null for 0 and 1
    // The primitive groups of the layers: the wiring layers' and one for each other layer.
    KlayPrimOwner* Group(const KtechLayer* layer) const;
    KlayPrimOwner* HoleGroup() const;
    KlayPrimOwner* OutlineGroup() const;
    KlayPrimOwner* AssemblyGroup() const;
};

// The stack at root KR13 on the board's wiring layers (at least one).
DemoStack DemoAddStack(LayoutDbBuilder& builder, const std::vector<KlayPrimOwner*>& wiring);
// The layer colours, display modes and visibility of the demo's layout tool parameters, for a board of
// `copper` conductive layers.
void DemoLayerDisplay(TstLayToolsImage& tools, int copper = 4);
