// What the viewer takes from a design's parameter root when the design opens: the parameter objects by
// kind (the layer reference table of kind 7 gives the predefined visible-layer groups), the layout tool
// parameters with display set 0, the layer attributes and grid sets 1 to 3 (default, board and current
// grid), whether the grid is shown, and the wire-bond flag of the wiring command parameters that the
// layout tools name through their wiring holder (reference 1, then the holder's reference 21). The
// design's dimension parameters become the process-wide dimension settings.
//
// Without layout tool parameters there is no display set, and the viewer shows no display layer.
#pragma once

#include "model/params/kpara_container.h"

#include <array>

class KparaGridSet;
class KparaLayerAttrs;
class KparaLayerDisps;
class KparaLayTools;

struct KparaViewSettings {
    KparaParamRecord params;
    const KparaLayerDisps* displaySet = nullptr;
    const KparaLayerAttrs* layerAttrs = nullptr;
    std::array<const KparaGridSet*, 3> grids{};
    int gridShown = 0;
    int wireBondFlag = 1;   // 1 when there are no wiring command parameters
};

// Bit 0 of item 20 of the wiring command parameters (either wiring class) that the tools name through
// their wiring holder; 1 when there are none (no tools, no holder, no such object or one of another class).
int KparaWireBondFlag(const KparaLayTools* tools);

// Collects the settings of a design's parameter root (null: the design has none) and makes the design's
// dimension parameters the process-wide dimension settings, which are reset to their defaults first (a
// design without dimension parameters draws with the defaults, not with the previous design's). Reading
// marks no object modified; a damaged parameter list raises PkException.
KparaViewSettings KparaReadViewSettings(KparaContainer* root);
