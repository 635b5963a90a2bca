// The visible layers as names: GetDispLayer lists the visible layers in the core's order (a document
// layer's name followed by "[DOC]"), SetDispLayer makes exactly the named layers visible and redraws the
// canvas. Names compare exactly, case counting, so "Silk" names the data layer and "Silk[DOC]" the
// document layer.
#include "viewer/control/hbv_control.h"

#include "foundation/k_arrays.h"
#include "platform/com/com_dispatch_map.h"
#include "viewer/control/hbv_control_arrays.h"
#include "viewer/core/api/khbv_entry_arrays.h"

#include <algorithm>

namespace {

std::string listedName(const KhbvLayerEntry& entry)
{
    return std::string(entry.name.Text() ? entry.name.Text() : "") + (entry.isDocument == 1 ? "[DOC]" : "");
}

} // namespace

std::uint32_t HbvControl::GetDispLayer(ComVariant* layerArray)
{
    KhbvContext* ctx = context();
    if (!ctx || ComFailed(ComVariantClear(layerArray)))
        return 0;
    KhbvLayerEntryArray layers;
    core_.GetLayerAttrs(ctx, layers);
    KStringArray visible;
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers.At(i).visible)
            visible.AddEmpty().Assign(listedName(layers.At(i)).c_str());
    }
    ComSafeArray* array = HbvMakeStringArray(visible);
    if (!array)
        return 0;
    layerArray->vt = kVtArray | kVtString;
    layerArray->parray = array;
    return static_cast<std::uint32_t>(visible.Count());
}

ComBool HbvControl::SetDispLayer(const ComStringList& names)
{
    KhbvContext* ctx = context();
    if (!ctx || !names.readable)
        return kComFalseBool;
    KhbvLayerEntryArray layers;
    core_.GetLayerAttrs(ctx, layers);
    for (int i = 0; i < layers.Count(); ++i) {
        KhbvLayerEntry& entry = layers.SetSize(i);
        entry.visible = std::find(names.items.begin(), names.items.end(), listedName(entry)) != names.items.end();
    }
    core_.SetLayerAttrs(ctx, layers);
    core_.Redraw(ctx);   // the core rebuilt its display lists; the canvas shows them
    return kComTrue;
}
