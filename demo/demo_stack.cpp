// The layer stack of the demo designs: see demo_stack.h.
#include "demo/demo_stack.h"

#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_roots.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_foot_layer.h"
#include "model/layout/ktech_layer_map.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/param_images.h"

namespace {

constexpr std::int32_t kSortKey = 25;   // the built-in property of a layer's place in the layer list

// A board layer on a primitive group that names it back.
void Place(KtechBoardLayer* layer, KlayPrimOwner* group)
{
    layer->SetLayoutLayer(group);
    group->TechLayer().Assign(layer);
}

// Layer colours of the board colour table (viewer/core/hbvrsc/ksys/info/color.rsc).
enum Colour : std::int32_t {
    kBackground = 0, kWhite = 1, kRed = 2, kGreen = 3, kBlue = 4, kCyan = 7, kOrange = 8, kPink = 11, kGold = 15,
};
constexpr std::int32_t kSolid = 3;    // the stored display mode drawn filled
constexpr std::int32_t kLines = 0;

TstLayerAttr Attr(std::int32_t colour, std::int32_t mode)
{
    TstLayerAttr attr;
    attr.fifth = mode;
    attr.sixth = colour;
    return attr;
}

}  // namespace

KlayPrimOwner* DemoStack::Group(const KtechLayer* layer) const
{
    return layer != nullptr ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
}

KlayPrimOwner* DemoStack::HoleGroup() const { return Group(system[KtechPurposeHole]); }
KlayPrimOwner* DemoStack::OutlineGroup() const { return Group(system[KtechPurposeOuter]); }
KlayPrimOwner* DemoStack::AssemblyGroup() const { return Group(system[KtechPurposeBassy]); }

DemoStack DemoAddStack(LayoutDbBuilder& builder, const std::vector<KlayPrimOwner*>& wiring)
{
    DesignDbBuilder& base = builder.Base();
    DemoStack s;
    auto* root = base.Create<KtechContainer>();
    base.AddRoot(KlayRootName(KlayRootTechnology).c_str(), root);
    s.tech = base.Create<KtechTech>();
    root->Append(s.tech);
    s.tech->firstText.AssignText("DEMO-4L");

    std::int16_t number = 0;
    for (const char* name : {"TOP", "IN1", "IN2", "BOTTOM", "SILK-TOP", "SILK-BOTTOM", "RESIST-TOP", "RESIST-BOTTOM",
                             "DIMENSION"}) {
        s.footLayers.push_back(base.Create<KtechFootLayer>(name, ++number));
        s.tech->AppendLayer(KtechFootList, s.footLayers.back());
    }
    for (std::int16_t i = 0; i < 4; ++i) {
        s.conductive.push_back(base.Create<KtechCondLayer>(static_cast<std::int16_t>(i + 1)));
        Place(s.conductive.back(), wiring.at(static_cast<std::size_t>(i)));
        s.conductive.back()->SetValueProp(kSortKey, 3 + i);
        s.tech->AppendLayer(KtechCondList, s.conductive.back());
    }
    struct NonConductive {
        KtechNonCondLayer** slot;
        const char* name;
        std::int32_t sortKey;
    };
    const NonConductive layers[] = {{&s.silkTop, "SILK-TOP", 1},         {&s.silkBottom, "SILK-BOTTOM", 8},
                                    {&s.resistTop, "RESIST-TOP", 2},     {&s.resistBottom, "RESIST-BOTTOM", 7},
                                    {&s.dimension, "DIMENSION", 9},      {&s.rulesByArea, "RulesByArea", 10}};
    number = 0;
    for (const NonConductive& l : layers) {
        *l.slot = base.Create<KtechNonCondLayer>(l.name, ++number);
        Place(*l.slot, base.Create<KlayPrimOwner>());
        (*l.slot)->SetValueProp(kSortKey, l.sortKey);
        s.tech->AppendLayer(KtechNonCondList, *l.slot);
    }
    s.rulesByArea->SetFlag(1);
    s.conductive.front()->AddAssoc(s.silkTop, 1);
    s.conductive.front()->AddAssoc(s.resistTop, 2);
    s.conductive.back()->AddAssoc(s.silkBottom, 1);
    s.conductive.back()->AddAssoc(s.resistBottom, 2);

    s.system.assign(2, nullptr);
    for (std::int16_t purpose = KtechPurposeOuter; purpose <= KtechPurposeBpnt; ++purpose) {
        s.system.push_back(base.Create<KtechSubLayer>(purpose));
        Place(s.system.back(), base.Create<KlayPrimOwner>());
        s.tech->SetListItem(purpose, s.system.back());
    }

    auto* map = base.Create<KtechLayerMap>();
    s.tech->further[0].Assign(map);
    const std::vector<KtechLayer*> targets = {s.conductive[0], s.conductive[1], s.conductive[2], s.conductive[3],
                                              s.silkTop,       s.silkBottom,    s.resistTop,     s.resistBottom,
                                              s.dimension};
    for (std::size_t i = 0; i < targets.size(); ++i)
        map->AddBoardLayer(map->AddEntry(s.footLayers[i]), targets[i]);
    return s;
}

void DemoLayerDisplay(TstLayToolsImage& tools)
{
    // Display entries by layer number: bit 0 the data side shown (documentation sides stay hidden).
    TstDisplaySet shown;
    shown.groups[0] = {0, 0, 1, 1, 0, 0, 0, 0, 1, 0};       // system slots: OUTER, HOLE, BPNT; not LAREA
    shown.groups[1] = {0, 1, 1, 1, 1};                       // WIR1 to WIR4
    shown.groups[2] = {0, 1, 1, 0, 0, 1, 0};                 // silkscreens and dimensions; no resist
    tools.displays.assign(4, shown);
    std::array<std::vector<TstLayerAttr>, 4> attrs;
    attrs[0].assign(10, Attr(kWhite, kLines));
    attrs[0][KtechPurposeOuter] = Attr(kGold, kSolid);
    attrs[0][KtechPurposeHole] = Attr(kBackground, kSolid);
    attrs[1] = {Attr(kWhite, kLines), Attr(kRed, kSolid), Attr(kGreen, kSolid), Attr(kOrange, kSolid),
                Attr(kBlue, kSolid)};
    attrs[2] = {Attr(kWhite, kLines), Attr(kWhite, kSolid), Attr(kPink, kSolid), Attr(kRed, kLines),
                Attr(kBlue, kLines), Attr(kCyan, kSolid), Attr(kWhite, kLines)};
    tools.attrs = attrs;
}
