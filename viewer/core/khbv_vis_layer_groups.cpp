// Visible-layer groups: see khbv_vis_layer_groups.h.
#include "viewer/core/khbv_vis_layer_groups.h"

void KhbvVisLayerGroup::AddLayer(const char* layer)
{
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers[i] == layer)
            return;
    }
    layers.Add(layer);
}

KhbvVisLayerGroup* KhbvVisLayGrpMgr::Find(const char* name) const
{
    for (const auto& group : groups_) {
        if (group->name == name)
            return group.get();
    }
    return nullptr;
}

KhbvVisLayerGroup* KhbvVisLayGrpMgr::FindOrAdd(const char* name)
{
    if (name == nullptr || *name == '\0')
        return nullptr;
    if (KhbvVisLayerGroup* found = Find(name))
        return found;
    groups_.push_back(std::make_unique<KhbvVisLayerGroup>());
    groups_.back()->name = name;
    return groups_.back().get();
}
