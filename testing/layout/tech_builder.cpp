// The 4-layer technology: see tech_builder.h.
#include "testing/layout/tech_builder.h"

#include "model/layout/klay_layout.h"
#include "model/layout/klay_roots.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_foot_layer.h"
#include "model/layout/ktech_layer_map.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"

namespace {

// A board layer on a layout layer that names it back.
template <class Layer>
void Place(Layer* layer, KlayPrimOwner* owner)
{
    // The link is stored on both sides, so either end leads to the other. The template lets
    // conductive, non-conductive and fixed-purpose layers share this step, each through its own
    // SetLayoutLayer.
    layer->SetLayoutLayer(owner);
    owner->TechLayer().Assign(layer);
}

}  // namespace

TstTechnology TstAddFourLayerTechnology(LayoutDbBuilder& builder, const TstBoardLayout& board)
{
    DesignDbBuilder& base = builder.Base();
    TstTechnology t;
    t.root = base.Create<KtechContainer>();
    base.AddRoot(KlayRootName(KlayRootTechnology).c_str(), t.root);
    t.tech = base.Create<KtechTech>();
    t.root->Append(t.tech);
    t.tech->firstText.AssignText("4-LAYER");

    // Numbers start at 1 because the counter is raised before use, so a footprint layer's index in
    // footLayers is its number less one: BOTTOM is number 3 at index 2.
    std::int16_t number = 0;
    for (const char* name : {"TOP", "INNER", "BOTTOM", "SILK-TOP", "SILK-BOTTOM", "RESIST-TOP", "RESIST-BOTTOM"}) {
        t.footLayers.push_back(base.Create<KtechFootLayer>(name, ++number));
        t.tech->AppendLayer(KtechFootList, t.footLayers.back());
    }
    // at() throws std::out_of_range when the board has fewer than four layers, by which time the
    // root and the footprint layers already exist. Layers past the fourth are ignored.
    for (std::int16_t i = 0; i < 4; ++i) {
        t.condLayers.push_back(base.Create<KtechCondLayer>(static_cast<std::int16_t>(i + 1)));
        Place(t.condLayers.back(), board.layers.at(static_cast<std::size_t>(i)));
        t.tech->AppendLayer(KtechCondList, t.condLayers.back());
    }
    number = 0;
    // The order of the names matters: the associations and the layer map below pick these layers
    // by index, and RulesByArea must stay last to get the flag.
    for (const char* name : {"SILK-A", "SILK-B", "RESIST-A", "RESIST-B", "RulesByArea"}) {
        t.nonCondLayers.push_back(base.Create<KtechNonCondLayer>(name, ++number));
        t.owners.push_back(base.Create<KlayPrimOwner>());
        Place(t.nonCondLayers.back(), t.owners.back());
        t.tech->AppendLayer(KtechNonCondList, t.nonCondLayers.back());
    }
    t.nonCondLayers.back()->SetFlag(1);
    t.condLayers.front()->AddAssoc(t.nonCondLayers[0], 1);
    t.condLayers.front()->AddAssoc(t.nonCondLayers[2], 2);
    t.condLayers.back()->AddAssoc(t.nonCondLayers[1], 1);
    t.condLayers.back()->AddAssoc(t.nonCondLayers[3], 2);

    // Two null entries fill indices 0 and 1, so the layer of purpose 2 lands at index 2 and
    // subLayers can be indexed by purpose. Code that walks the vector must expect the nulls.
    t.subLayers.assign(2, nullptr);
    for (std::int16_t purpose = KtechPurposeOuter; purpose <= KtechPurposeBpnt; ++purpose) {
        t.subLayers.push_back(base.Create<KtechSubLayer>(purpose));
        // These owners follow the five of the non-conductive layers, so purpose 2 has owners[5]
        // and purpose 8 has owners[11].
        t.owners.push_back(base.Create<KlayPrimOwner>());
        Place(t.subLayers.back(), t.owners.back());
        t.tech->SetListItem(purpose, t.subLayers.back());
    }

    t.map = base.Create<KtechLayerMap>();
    t.tech->further[0].Assign(t.map);
    // Row i belongs to footLayers[i], so the rows must keep the order of the footprint names. Row
    // 1, INNER, holds condLayers[1] and condLayers[2], which are the layers numbered 2 and 3.
    const std::vector<std::vector<PkObject*>> targets = {
        {t.condLayers[0]}, {t.condLayers[1], t.condLayers[2]}, {t.condLayers[3]},
        {t.nonCondLayers[0]}, {t.nonCondLayers[1]}, {t.nonCondLayers[2]}, {t.nonCondLayers[3]}};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        KtechLayerMapEntry* entry = t.map->AddEntry(t.footLayers[i]);
        for (PkObject* target : targets[i])
            t.map->AddBoardLayer(entry, target);
    }
    return t;
}

TstTechnology TstStartFourLayerLibrary(LayoutDbBuilder& builder)
{
    builder.AddUserNames({"tester"});
    builder.AddUserPropNames({});
    builder.AddHeader(KlayKindFootprintLibrary);
    builder.AddStatus(true);
    // The board layers are made while the argument is evaluated, so they exist before the
    // technology that points at them.
    return TstAddFourLayerTechnology(builder, TstAddBoardLayout(builder, 4));
}
