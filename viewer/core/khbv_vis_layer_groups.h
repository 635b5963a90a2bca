// Visible-layer groups of the display database: named lists of display-layer names ("[DOC]" in front of a
// documentation side) that switch layers on together. The board reader fills the groups that the design's
// parameters predefine.
#pragma once

#include "foundation/k_arrays.h"

#include <memory>
#include <string>
#include <vector>

struct KhbvVisLayerGroup {
    KString name;
    KStringArray layers;
    // Adds a layer name unless the group has it.
    void AddLayer(const char* layer);
};

class KhbvVisLayGrpMgr {
public:
    int Count() const { return static_cast<int>(groups_.size()); }
    KhbvVisLayerGroup* At(int i) const { return groups_[static_cast<std::size_t>(i)].get(); }
    KhbvVisLayerGroup* Find(const char* name) const;
    KhbvVisLayerGroup* FindOrAdd(const char* name);
    void DeleteAll() { groups_.clear(); }

private:
    std::vector<std::unique_ptr<KhbvVisLayerGroup>> groups_;
};
