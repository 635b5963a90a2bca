// The look-up helpers of the readers on the demo board: the internal names of its layers, the pad a via
// and a pin put on each copper layer (the thermal relief of a ground via on the poured layer, a clearance
// there), and the owners that are shown.
#include "demo/tests/demo_board_database.h"
#include "foundation/kgeo_point.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/ktech_layer.h"
#include "model/netlist/kpcb_comp.h"
#include "model/netlist/kpcb_comp_term.h"
#include "viewer/core/cam/kcam_layout_helpers.h"
#include "viewer/core/khbv_layout_lookup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

std::string Text(const KString& s) { return s.Text() != nullptr ? s.Text() : ""; }

class DemoLookup : public DemoBoardDatabaseTest {
protected:
    KtechLayer* Copper(int index) const { return stack_->LayerAt(KtechCondList, index); }
    // The placement on the hole layer at a point (millimetres).
    KlayLayoutPrim* HoleItemAt(double x, double y) const
    {
        auto* holes = dynamic_cast<KlayPrimOwner*>(stack_->GetListItem(KtechPurposeHole)->GetLayoutLayer());
        KlayPrimOwnerIter it(holes);
        for (KlayLayoutPrim* prim = it.First(); prim != nullptr; prim = it.Next()) {
            KgeoPoint at;
            prim->ReferencePoint(&at);
            if (at == KgeoPoint{std::int32_t(std::lround(x * 100000)), std::int32_t(std::lround(y * 100000))})
                return prim;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(DemoLookup, LayerNames)
{
    const struct {
        KtechLayer* layer;
        bool holePass;
        const char* name;
        const char* other;
    } cases[] = {
        {Copper(0), false, "WIR1", ""},
        {Copper(3), false, "WIR4", ""},
        {Copper(0), true, "WIR1-H", ""},
        {stack_->GetListItem(KtechPurposeOuter), false, "BOARD", ""},
        {stack_->GetListItem(KtechPurposeHole), false, "HOLE", ""},
        {stack_->LayerAt(KtechNonCondList, 0), false, "WIR1-S", "SILK-TOP"},   // attached to WIR1 as kind 1
        {stack_->LayerAt(KtechNonCondList, 3), false, "WIR4-R", "RESIST-BOTTOM"},
        {stack_->LayerAt(KtechNonCondList, 4), false, "", "DIMENSION"},   // attached to none
    };
    for (const auto& c : cases) {
        KhbvLayerNames names;
        ASSERT_TRUE(KhbvNameLayer(stack_, c.layer, c.holePass, &names)) << c.name << c.other;
        EXPECT_EQ(Text(names.name), c.name);
        EXPECT_EQ(Text(names.other), c.other);
        EXPECT_EQ(names.documentation, 0);
    }
    KhbvLayerNames names;
    EXPECT_FALSE(KhbvNameLayer(stack_, nullptr, false, &names));
}

TEST_F(DemoLookup, PadsOfViasAndPinsOnEachCopperLayer)
{
    KlayLayoutPrim* signalVia = HoleItemAt(36.8, 36.095);   // SDA
    KlayLayoutPrim* groundVia = HoleItemAt(27.2, 36.095);
    KlayLayoutPrim* soicPin = HoleItemAt(29.3, 39.905);     // U1 pin 1, top only
    ASSERT_NE(signalVia, nullptr);
    ASSERT_NE(groundVia, nullptr);
    ASSERT_NE(soicPin, nullptr);
    auto padName = [&](KlayLayoutPrim* prim, int copper) {
        const KlayPadTemp* pad = KcamPadOfPrim(prim, Copper(copper), &database_);
        return pad != nullptr ? pad->GetNameText() : std::string("-");
    };
    const struct {
        KlayLayoutPrim* prim;
        const char* pads[4];
        bool clearanceOnBottom;
    } cases[] = {
        {signalVia, {"VIA-PAD", "VIA-PAD", "VIA-PAD", "VIA-PAD"}, false},
        {groundVia, {"VIA-PAD", "VIA-PAD", "VIA-PAD", "VIA-RELIEF"}, true},
        {soicPin, {"SOIC-PAD", "-", "-", "-"}, false},
    };
    for (const auto& c : cases) {
        for (int copper = 0; copper < 4; ++copper)
            EXPECT_EQ(padName(c.prim, copper), c.pads[copper]) << copper;
        EXPECT_EQ(KcamIsAttachedType23(c.prim, Copper(3), &database_), c.clearanceOnBottom ? 1 : 0);
        EXPECT_EQ(KcamIsAttachedType23(c.prim, Copper(0), &database_), 0);
    }
    EXPECT_EQ(KcamIsOwnerShown(soicPin), 1);
    auto* terminal = dynamic_cast<KpcbCompTerm*>(soicPin->Layout());
    ASSERT_NE(terminal, nullptr);
    terminal->Comp()->SetFlags(0);   // not placed: its pins are not shown
    EXPECT_EQ(KcamIsOwnerShown(soicPin), 0);
    EXPECT_EQ(KcamIsLayoutShown(terminal), 0);   // the same answer from the looked-up layout
    EXPECT_EQ(KcamIsLayoutShown(terminal->Comp()), 0);
    EXPECT_EQ(KcamIsOwnerShown(signalVia), 1);
    EXPECT_EQ(KcamIsLayoutShown(signalVia->Layout()), 1);
    EXPECT_EQ(KcamIsLayoutShown(nullptr), 1);
}
