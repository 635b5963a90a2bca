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

#include <initializer_list>
#include <iterator>
#include <string>

namespace {

// Builds the layer tree of a demo design and fills in the display tables that go with it.
// DemoAddStack makes the footprint layers first, then the conductive, non-conductive and system
// layers, and last a map that pairs footprint and board layers by position. Place ties each board
// layer to a primitive group, and Group gets that group back from the layer. DemoLayerDisplay
// never looks at the stack: its tables are indexed by layer number or purpose, so a change of
// numbering in DemoAddStack needs the same change there.
constexpr std::int32_t kSortKey = 25;   // the built-in property of a layer's place in the layer list

// A board layer on a primitive group that names it back.
void Place(KtechBoardLayer* layer, KlayPrimOwner* group)
{
    // Group() starts from the layer, so it finds the group only through this direction of the
    // link.
    layer->SetLayoutLayer(group);
    group->TechLayer().Assign(layer);
}

// Layer colours of the board colour table (viewer/core/hbvrsc/ksys/info/color.rsc).
enum Colour : std::int32_t {
    kBackground = 0, kWhite = 1, kRed = 2, kGreen = 3, kBlue = 4, kYellow = 5, kMagenta = 6, kCyan = 7,
    kOrange = 8, kOlive = 10, kPink = 11, kTeal = 12, kGold = 15, kSky = 20, kViolet = 21,
};
constexpr std::int32_t kSolid = 3;    // the stored display mode drawn filled
constexpr std::int32_t kLines = 0;

// The mode travels in fifth and the colour in sixth; the other fields keep their defaults.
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
    // The result is also null when the layer has no layout layer or has one of another type.
    return layer != nullptr ? dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer()) : nullptr;
}

// These three index system directly by purpose, so they need a stack already filled by
// DemoAddStack; in a default DemoStack the vector is empty.
KlayPrimOwner* DemoStack::HoleGroup() const { return Group(system[KtechPurposeHole]); }
KlayPrimOwner* DemoStack::OutlineGroup() const { return Group(system[KtechPurposeOuter]); }
KlayPrimOwner* DemoStack::AssemblyGroup() const { return Group(system[KtechPurposeBassy]); }

// wiring must hold at least one group, because front() and back() of the conductive layers are
// used below.
DemoStack DemoAddStack(LayoutDbBuilder& builder, const std::vector<KlayPrimOwner*>& wiring)
{
    DesignDbBuilder& base = builder.Base();
    DemoStack s;
    auto* root = base.Create<KtechContainer>();
    base.AddRoot(KlayRootName(KlayRootTechnology).c_str(), root);
    s.tech = base.Create<KtechTech>();
    root->Append(s.tech);
    s.tech->firstText.AssignText("DEMO-4L");

    // Footprint layers: the copper layers from the top down, then the others.
    const auto copper = static_cast<std::int16_t>(wiring.size());
    // Four wiring layers give TOP, IN1, IN2, BOTTOM; a single one gives TOP alone.
    std::vector<std::string> footNames{"TOP"};
    for (int i = 1; i + 1 < copper; ++i)
        footNames.push_back("IN" + std::to_string(i));
    if (copper > 1)
        footNames.emplace_back("BOTTOM");
    // This order must match the targets list at the end, which is paired with these layers by
    // index.
    for (const char* name : {"SILK-TOP", "SILK-BOTTOM", "RESIST-TOP", "RESIST-BOTTOM", "DIMENSION"})
        footNames.emplace_back(name);
    std::int16_t number = 0;
    for (const std::string& name : footNames) {
        s.footLayers.push_back(base.Create<KtechFootLayer>(name.c_str(), ++number));
        s.tech->AppendLayer(KtechFootList, s.footLayers.back());
    }
    for (std::int16_t i = 0; i < copper; ++i) {
        s.conductive.push_back(base.Create<KtechCondLayer>(static_cast<std::int16_t>(i + 1)));
        Place(s.conductive.back(), wiring[static_cast<std::size_t>(i)]);
        // Keys 1 and 2 belong to the top silkscreen and resist. With four copper layers these take
        // 3 to 6, and the table below continues with 7 to 10.
        s.conductive.back()->SetValueProp(kSortKey, 3 + i);
        s.tech->AppendLayer(KtechCondList, s.conductive.back());
    }
    struct NonConductive {
        KtechNonCondLayer** slot;
        const char* name;
        std::int32_t sortKey;
    };
    // Row order sets the layer numbers 1 to 6, which index the third group in DemoLayerDisplay;
    // the sort key is independent of it.
    const NonConductive layers[] = {{&s.silkTop, "SILK-TOP", 1},
                                    {&s.silkBottom, "SILK-BOTTOM", copper + 4},
                                    {&s.resistTop, "RESIST-TOP", 2},
                                    {&s.resistBottom, "RESIST-BOTTOM", copper + 3},
                                    {&s.dimension, "DIMENSION", copper + 5},
                                    {&s.rulesByArea, "RulesByArea", copper + 6}};
    number = 0;
    for (const NonConductive& l : layers) {
        *l.slot = base.Create<KtechNonCondLayer>(l.name, ++number);
        Place(*l.slot, base.Create<KlayPrimOwner>());
        (*l.slot)->SetValueProp(kSortKey, l.sortKey);
        s.tech->AppendLayer(KtechNonCondList, *l.slot);
    }
    s.rulesByArea->SetFlag(1);
    // On a one-layer board front and back are the same layer, which then carries all four
    // associations.
    s.conductive.front()->AddAssoc(s.silkTop, 1);
    s.conductive.front()->AddAssoc(s.resistTop, 2);
    s.conductive.back()->AddAssoc(s.silkBottom, 1);
    s.conductive.back()->AddAssoc(s.resistBottom, 2);

    // Two empty places make the index in system equal to the purpose, as the loop starts at
    // purpose 2.
    s.system.assign(2, nullptr);
    for (std::int16_t purpose = KtechPurposeOuter; purpose <= KtechPurposeBpnt; ++purpose) {
        s.system.push_back(base.Create<KtechSubLayer>(purpose));
        Place(s.system.back(), base.Create<KlayPrimOwner>());
        s.tech->SetListItem(purpose, s.system.back());
    }

    auto* map = base.Create<KtechLayerMap>();
    s.tech->further[0].Assign(map);
    // With four copper layers, targets[4] is silkTop and footLayers[4] is SILK-TOP. RulesByArea
    // has no footprint layer and stays out, so both lists have copper + 5 entries.
    std::vector<KtechLayer*> targets(s.conductive.begin(), s.conductive.end());
    for (KtechLayer* layer : std::initializer_list<KtechLayer*>{s.silkTop, s.silkBottom, s.resistTop, s.resistBottom,
                                                                s.dimension})
        targets.push_back(layer);
    for (std::size_t i = 0; i < targets.size(); ++i)
        map->AddBoardLayer(map->AddEntry(s.footLayers[i]), targets[i]);
    return s;
}

void DemoLayerDisplay(TstLayToolsImage& tools, int copper)
{
    // Display entries by layer number: bit 0 the data side shown (documentation sides stay hidden).
    TstDisplaySet shown;
    shown.groups[0] = {0, 0, 1, 1, 0, 0, 0, 0, 1, 0};       // system slots: OUTER, HOLE, BPNT; not LAREA
    // Layer numbers start at 1, hence one extra entry, with place 0 switched off.
    shown.groups[1].assign(static_cast<std::size_t>(copper) + 1, 1);
    shown.groups[1][0] = 0;
    shown.groups[2] = {0, 1, 1, 0, 0, 1, 0};                 // silkscreens and dimensions; no resist
    tools.displays.assign(4, shown);
    std::array<std::vector<TstLayerAttr>, 4> attrs;
    attrs[0].assign(10, Attr(kWhite, kLines));
    attrs[0][KtechPurposeOuter] = Attr(kGold, kSolid);
    attrs[0][KtechPurposeHole] = Attr(kBackground, kSolid);
    // Copper from the top down: red, green, orange and blue on four layers; the inner layers of more take
    // further colours, the bottom stays blue.
    const std::int32_t inner[] = {kGreen, kOrange, kMagenta, kTeal, kYellow, kViolet, kOlive, kSky};
    attrs[1].push_back(Attr(kWhite, kLines));
    for (int i = 0; i < copper; ++i) {
        // The top test comes first, so a single layer is red. On four layers i = 1 takes inner[0],
        // green, and i = 2 takes inner[1], orange; from the ninth inner layer on the colours
        // repeat.
        const std::int32_t colour = i == 0 ? kRed : i + 1 == copper ? kBlue : inner[(i - 1) % std::size(inner)];
        attrs[1].push_back(Attr(colour, kSolid));
    }
    attrs[2] = {Attr(kWhite, kLines), Attr(kWhite, kSolid), Attr(kPink, kSolid), Attr(kRed, kLines),
                Attr(kBlue, kLines), Attr(kCyan, kSolid), Attr(kWhite, kLines)};
    tools.attrs = attrs;
}
