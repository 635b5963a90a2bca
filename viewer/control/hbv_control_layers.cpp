// The visible layers as names: GetDispLayer lists the visible layers in the core's order (a document
// layer's name followed by "[DOC]"), SetDispLayer makes exactly the named layers visible. Names compare
// exactly, case counting, so "Silk" names the data layer and "Silk[DOC]" the document layer.
#include "viewer/control/hbv_control.h"

#include "platform/com/com_dispatch_map.h"

#include "foundation/k_arrays.h"
#include "platform/com/com_safe_array.h"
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
    std::vector<std::string> visible;
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers.At(i).visible)
            visible.push_back(listedName(layers.At(i)));
    }
    ComSafeArray* array = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(visible.size()));
    if (!array)
        return 0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(visible.size()); ++i) {
        ComString name = ComStringFromBytes(visible[i], ComThreadCodePage());
        const ComResult put = ComSafeArrayPutElement(array, &i, name);
        ComFreeString(name);
        if (ComFailed(put)) {
            ComSafeArrayDestroy(array);
            return 0;
        }
    }
    layerArray->vt = kVtArray | kVtString;
    layerArray->parray = array;
    return static_cast<std::uint32_t>(visible.size());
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
    return kComTrue;
}
