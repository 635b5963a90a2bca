// The viewer's reading of a design's parameters: see kpara_view_settings.h.
#include "model/params/kpara_view_settings.h"

#include "model/params/kpara_dimension.h"
#include "model/params/kpara_lay_tools.h"
#include "model/params/kpara_tool_holders.h"
#include "model/params/kpara_wir2_cmpr.h"
#include "model/params/kpara_wir_cmpr.h"

// Gathers what the viewer needs from a parameter root. KparaWireBondFlag follows two references,
// from the tools to the wiring holder and on to the wiring parameters, and a missing link ends in
// 1. KparaReadViewSettings collects the parameters first, since the other settings are taken from
// that collection.
int KparaWireBondFlag(const KparaLayTools* tools)
{
    const auto* holder = tools ? KparaLoadOrNull<KparaLayWire>(tools->Reference(0)) : nullptr;
    const PkObject* wiring = holder ? KparaLoadOrNull<PkObject>(holder->Values().refs[KparaLayWireWiringRef]) : nullptr;
    if (const auto* first = dynamic_cast<const Kpara_WIR_CmPr*>(wiring))
        return first->GetFlag20();
    if (const auto* second = dynamic_cast<const Kpara_WIR2_CmPr*>(wiring))
        return second->GetFlag20();
    return 1;
}

KparaViewSettings KparaReadViewSettings(KparaContainer* root)
{
    KparaViewSettings settings;
    if (root)
        root->CollectParams(settings.params);
    // Must stay ahead of the early return, so that it also runs for a design without tools.
    KparaDimension::ApplyDesignDefaults(
        dynamic_cast<const KparaDimension*>(settings.params.byKind[KparaKindDimension]));
    const KparaLayTools* tools = settings.params.layTools;
    settings.wireBondFlag = KparaWireBondFlag(tools);
    // Here the display, layer and grid pointers stay null, while params and the flag are already
    // set.
    if (!tools)
        return settings;
    settings.displaySet = tools->GetDisplaySetAt(0);
    settings.layerAttrs = tools->GetLayerAttrs();
    for (int g = 0; g < 3; ++g)
        settings.grids[static_cast<std::size_t>(g)] = tools->GridSet(g);
    settings.gridShown = tools->HasFlag6();
    return settings;
}
