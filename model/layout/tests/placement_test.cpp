// Placements of pads and padstacks: how every transform keeps the angle in step, the angle rules of each
// class, footprint elements placed into a component, padstack variants and masks, attach points and boxes.
#include "layout_test_support.h"

#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_box.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_inst.h"
#include "model/layout/klay_roots.h"

#include <cmath>

namespace {

// Rotate and KgeoAffine::angle take radians, while SetAngle, GetAngle and the angles given at
// creation are in degrees, so kPi / 2 below stands for a turn of 90 degrees.
constexpr double kPi = 3.141592653589793;

// A component stand-in: a layout placed at an origin with a rotation.
class TstComponent : public KlayLayout {
public:
    TstComponent(KgeoPoint origin, double rotation) : m_origin(origin), m_rotation(rotation) {}
    double GetAngle() const override { return m_rotation; }
    // Returns a reference to the member, so it holds only as long as the component lives.
    const KgeoPoint& GetOrigin() const override { return m_origin; }

private:
    KgeoPoint m_origin;
    // In degrees, and handed out by GetAngle exactly as given, without reduction to one turn.
    double m_rotation;
};

// Builds a small library in the memory database, with one pad template "P1" and one padstack "S1",
// and a layout to place them in. Both names are the first of their tables and get the number 1,
// which the tests use directly in pads and pairs.
class PlacementTest : public LayoutMemoryTest {
protected:
    PlacementTest()
    {
        m_pads = Make<KlayPadMgr>(Make<KlayFootNameTbl>());
        m_padstacks = Make<KlayPadstkMgr>(Make<KlayFootNameTbl>());
        auto* root = Make<KlayFootContainer>(nullptr, nullptr, m_padstacks, m_pads);
        // The container is registered by its id under the library root's name. Foot pads and
        // padstack positions are given only a name or a number, so turning them into references to
        // m_pad or m_padstack depends on this library.
        m_database.Directory()->Roots().Add(KlayRootName(KlayRootLibrary).c_str(), root->GetId());
        m_pad = Make<KlayPadTemp>();
        m_pad->Shapes().AddCircle(KgeoCircle({0, 0}, 100));
        // A template is stored at the number of its name, so the name has to be entered first;
        // NameNumber does that here and yields the index.
        m_pads->SetAt(m_pads->NameNumber("P1"), m_pad);
        m_padstack = Make<KlayPadstk>();
        m_padstacks->SetAt(m_padstacks->NameTable()->FindOrAdd("S1"), m_padstack);
        m_layout = Make<KlayLayout>();
    }

    KlayPadMgr* m_pads;
    KlayPadstkMgr* m_padstacks;
    KlayPadTemp* m_pad;
    KlayPadstk* m_padstack;
    KlayLayout* m_layout;
};

}  // namespace

TEST_F(PlacementTest, TransformsKeepTheAngleInStep)
{
    KgeoAffine halfTurn;
    halfTurn.angle = kPi;
    // Angles before and after, in degrees. Rotating adds: 300 + 90 = 390, which reads as 30.
    // Mirroring in x gives 180 - 30 = 150, in y 360 - 30 = 330, and through a point 30 + 180 =
    // 210. Results stay below 360, so setting 360 or 720 reads back as 0.
    const struct {
        const char* what;
        std::function<void(KlayLayoutPrim&)> apply;
        double from;
        double to;
    } cases[] = {
        {"set -90", [](KlayLayoutPrim& p) { p.SetAngle(-90); }, 0, 270},
        {"set 720", [](KlayLayoutPrim& p) { p.SetAngle(720); }, 0, 0},
        {"set 360", [](KlayLayoutPrim& p) { p.SetAngle(360); }, 0, 0},
        {"set 359.5", [](KlayLayoutPrim& p) { p.SetAngle(359.5); }, 0, 359.5},
        {"rotate pi/2", [](KlayLayoutPrim& p) { p.Rotate(kPi / 2, {0, 0}); }, 300, 30},
        {"mirror x", [](KlayLayoutPrim& p) { p.MirrorX({0, 0}); }, 30, 150},
        {"mirror y", [](KlayLayoutPrim& p) { p.MirrorY({0, 0}); }, 30, 330},
        {"mirror point", [](KlayLayoutPrim& p) { p.MirrorPoint({0, 0}); }, 30, 210},
        {"transform by pi", [&](KlayLayoutPrim& p) { p.Transform(halfTurn); }, 30, 210},
        {"mirror about the x axis", [](KlayLayoutPrim& p) { p.MirrorLine({0, 0}, {100, 0}); }, 30, 330},
    };
    for (const auto& c : cases) {
        // Fresh placements are made for each case, so every transform starts from c.from and not
        // from the result of the case before. They are handled through the base class, so that
        // each class's own override has to keep the angle right.
        for (KlayLayoutPrim* placement :
             {static_cast<KlayLayoutPrim*>(m_layout->AddPadstkRefer(nullptr, m_padstack, {10, 0}, c.from, 0, 0)),
              static_cast<KlayLayoutPrim*>(m_layout->AddPadRefer(nullptr, m_pad, {10, 0}, c.from)),
              static_cast<KlayLayoutPrim*>(m_layout->AddFootPad(nullptr, "P1", {10, 0}, c.from)),
              static_cast<KlayLayoutPrim*>(m_layout->AddFootPadstkPos(nullptr, {10, 0}, c.from))}) {
            c.apply(*placement);
            // The tolerance covers the rounding of the transforms that are given in radians.
            EXPECT_NEAR(placement->GetAngle(), c.to, 1e-3) << c.what << ", kind " << placement->PrimKind();
        }
    }
}

TEST_F(PlacementTest, EachClassReducesItsAngleByItsOwnRule)
{
    // Creation keeps the angle as given; only reading reduces it, here 400 - 360 = 40. StoredAngle
    // and GetAngle can therefore differ.
    KlayFootPad* pad = m_layout->AddFootPad(nullptr, "P1", {0, 0}, 400);
    EXPECT_EQ(pad->StoredAngle(), 400.0f);
    EXPECT_EQ(pad->GetAngle(), 40.0);
    // A negative angle gets one turn added before it is stored: -30 + 360 = 330.
    pad->SetAngle(-30);
    EXPECT_EQ(pad->StoredAngle(), 330.0f);
    pad->SetAngle(725);
    EXPECT_EQ(pad->StoredAngle(), 365.0f);   // 360 taken off once only
    EXPECT_EQ(pad->GetAngle(), 5.0);
    // Unlike the pad above, which still stores 365 after being set to 725, this class reads 725 as
    // 5, with both full turns gone.
    KlayFootPadstkPos* position = m_layout->AddFootPadstkPos(nullptr, {0, 0}, 725);
    EXPECT_EQ(position->GetAngle(), 5.0);
    position->SetAngle(-30);
    EXPECT_EQ(position->GetAngle(), 330.0);
    KlayPadRefer* refer = m_layout->AddPadRefer(nullptr, m_pad, {0, 0}, 400);
    EXPECT_EQ(refer->StoredAngle(), 400.0f);
    EXPECT_EQ(refer->GetAngle(), 40.0);
}

TEST_F(PlacementTest, FootprintElementsPlacedIntoAComponent)
{
    // The position is turned by the component's rotation and then moved by its origin: (100, 0)
    // turned by 90 degrees is (0, 100), plus (1000, 1000) gives (1000, 1100). The angles add up
    // and are reduced: 30 + 90 = 120, and 20 + 350 = 370 gives 10.
    const struct {
        KgeoPoint origin;
        double rotation;
        KgeoPoint position;
        double angle;
        KgeoPoint placed;
        double placedAngle;
    } cases[] = {
        {{1000, 1000}, 90, {100, 0}, 30, {1000, 1100}, 120},
        {{0, 0}, 350, {0, 0}, 20, {0, 0}, 10},
        {{5, 5}, 0, {100, 0}, 0, {105, 5}, 0},
    };
    for (const auto& c : cases) {
        // A new component for each case, so that First() further down can only be the reference
        // made in this round.
        auto* component = Make<TstComponent>(c.origin, c.rotation);
        KlayFootPad* pad = m_layout->AddFootPad(nullptr, "P1", c.position, c.angle);
        pad->SetFlagBit7(true);
        auto* made = dynamic_cast<KlayPadRefer*>(pad->CreateNounReferIn(component));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Position(), c.placed);
        EXPECT_NEAR(made->GetAngle(), c.placedAngle, 1e-4);
        EXPECT_EQ(made->Pad(), m_pad);
        // Bit 7, set on the foot pad above, arrives in the reference, and bit 6 stays clear.
        EXPECT_EQ(made->Flags() & 0xC0, 0x80);
        // CreateNounReferIn lists the new reference in the component itself; the caller does not
        // add it.
        EXPECT_EQ(component->First(), made);
    }
    // A pad without number, or naming no template, and a position without pairs place nothing.
    auto* component = Make<TstComponent>(KgeoPoint{0, 0}, 0.0);
    EXPECT_EQ(m_layout->AddFootPad(nullptr, nullptr, {0, 0}, 0)->CreateNounReferIn(component), nullptr);
    // CodeAt(0) is the latest post: the three refusals here post different codes and each is found
    // at 0, although the stack is not cleared in between.
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNoPadNumber);
    KlayFootPadstkPos* position = m_layout->AddFootPadstkPos(nullptr, {0, 0}, 0);
    // A pair with key 0 does not count as a pair, so the position is treated as having none,
    // whatever number stands beside the key.
    position->AddPair(0, 1);
    EXPECT_EQ(position->CreateNounReferIn(component), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNoPadstackPair);
    // This pair has a key, so the search gets one step further and fails on the number instead:
    // the library holds no padstack 7. Hence the different message.
    position->AddPair(2, 7);
    EXPECT_EQ(position->CreateNounReferIn(component), nullptr);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNoPadstack);
    KlayFootPadstkPos* good = m_layout->AddFootPadstkPos(nullptr, {100, 0}, 0);
    good->AddPair(1, 1);
    auto* refer = dynamic_cast<KlayPadstkRefer*>(good->CreateNounReferIn(Make<TstComponent>(KgeoPoint{1000, 1000}, 90.0)));
    ASSERT_NE(refer, nullptr);
    EXPECT_EQ(refer->Padstack(), m_padstack);
    EXPECT_EQ(refer->Position(), (KgeoPoint{1000, 1100}));
}

TEST_F(PlacementTest, PadstackPositionsCopyTheirKeyedPairsAndUniteBoxes)
{
    // With both boxes empty, the extent has to come from the pads: the circle of radius 100 about
    // x = 1000 gives 900 to 1100.
    m_padstack->SetBoxes({}, {});
    m_padstack->SetLayerPads(0)->pads[0] = 1;   // pad template P1: a circle of radius 100
    KlayFootPadstkPos* position = m_layout->AddFootPadstkPos(nullptr, {1000, 0}, 0);
    // Key 0 again marks a pair that does not count: it adds nothing to the box, although no
    // padstack 5 exists, and the copy below leaves it out, so one pair of two remains.
    position->AddPair(0, 5);
    position->AddPair(1, 1);
    KgeoBoxRep box;
    position->BoundingBox(&box);
    EXPECT_EQ(box.x1, 900);
    EXPECT_EQ(box.x2, 1100);
    auto* copy = dynamic_cast<KlayFootPadstkPos*>(position->CopyTo(m_layout, nullptr));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->PairCount(), 1);
    EXPECT_EQ(copy->PairAt(0).key, 1);
    EXPECT_EQ(copy->FindKey(1)->number, 1);
    // A pad without a name has no shapes, so its box shrinks to its position.
    KlayFootPad* empty = m_layout->AddFootPad(nullptr, nullptr, {7, 8}, 0);
    empty->BoundingBox(&box);
    EXPECT_EQ(box.x1, 7);
    EXPECT_EQ(box.x2, 7);
}

TEST_F(PlacementTest, PadstackReferencesVariantsMasksAndBoxes)
{
    // The last two arguments are the first and last layer, both included: 6 - 3 + 1 = 4 layers.
    // Each starts with variant 1, and a layer outside the range answers -1.
    KlayPadstkRefer* refer = m_layout->AddPadstkRefer(nullptr, m_padstack, {500, 500}, 0, 3, 6);
    EXPECT_EQ(refer->LayerCount(), 4);
    for (std::int32_t layer = 3; layer <= 6; ++layer)
        EXPECT_EQ(refer->GetLayerVariant(layer), 1);
    EXPECT_EQ(refer->GetLayerVariant(2), -1);
    EXPECT_EQ(refer->GetLayerVariant(7), -1);
    // GetVariantAt takes an index from 0 and not a layer number, so with four layers the valid
    // range is 0 to 3.
    EXPECT_EQ(refer->GetVariantAt(4), -1);      // beyond the table
    EXPECT_EQ(refer->GetVariantAt(-1), -1);
    EXPECT_EQ(refer->IsMaskBitSet(40), 1);      // no mask: every optional pad enabled
    // A reference that spans layers 3 to 6 has no single layer to report, so GetLayer refuses with
    // a message, and SetLayer refuses as well.
    std::int16_t layer = 0;
    EXPECT_EQ(refer->GetLayer(&layer), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgBadArgument);
    EXPECT_EQ(refer->SetLayer(2), 0);
    // Nothing in the padstack: the box is the dot's, at the position, not moved twice.
    KgeoBoxRep box;
    refer->FullBoundingBox(&box);
    EXPECT_EQ(box.x1, 500);
    EXPECT_EQ(box.y2, 500);
    // A 200 x 100 placement box turned by 90 degrees becomes 100 x 200 about the position.
    m_padstack->SetBoxes({-100, -50, 100, 50}, {-100, -50, 100, 50});
    // The box reaches 100 to each side in x and 50 in y; turned by 90 degrees these swap, so x
    // runs from 1000 - 50 = 950 to 1050.
    KlayPadstkRefer* turned = m_layout->AddPadstkRefer(nullptr, m_padstack, {1000, 0}, 90, 0, 0);
    turned->BoundingBox(&box);
    EXPECT_EQ(box.x2 - box.x1, 100);
    EXPECT_EQ(box.y2 - box.y1, 200);
    EXPECT_EQ(box.x1, 950);
    // Optional pads: keys listed without -1; the mask decides which are enabled.
    m_padstack->AddOptPad(4, 1);
    m_padstack->AddOptPad(-1, 1);
    std::vector<std::int16_t> keys;
    EXPECT_EQ(refer->ListOptPadKeys(keys), 1);
    EXPECT_EQ(keys, std::vector<std::int16_t>{4});
    EXPECT_EQ(refer->IsOptPadEnabled(4), 1);
    // Once a mask is set, a key needs its own bit to be enabled. These words leave the bit of key
    // 4 clear, which turns off the pad that was enabled a line earlier.
    refer->SetMaskWords(1, 0);
    EXPECT_EQ(refer->IsOptPadEnabled(4), 0);
    // A pointer that is not null and must never be followed. It shows that the call itself writes
    // null for a disabled pad while still returning 1.
    KlayGeoList* list = reinterpret_cast<KlayGeoList*>(1);
    EXPECT_EQ(refer->GetOptPadShapes(m_pads, 4, &list), 1);
    EXPECT_EQ(list, nullptr);
}

// Handed the pad template FindPadShapes finds, FindPadShapesOf answers with the same list and the same posts:
// the template's shapes for a reference; for an instance its own list where it has one, the template's where
// its list is empty, and after the same complaint where the layer is beyond its lists.
TEST_F(PlacementTest, PadShapesOfAHeldTemplateAnswerAsTheLookUp)
{
    // Index 1 matches variant 1, which a new reference has on each of its layers, so the look-up
    // by layer finds P1 on layers 0 to 2.
    for (std::int32_t layer = 0; layer <= 2; ++layer)
        m_padstack->SetLayerPads(layer)->pads[1] = static_cast<std::uint32_t>(m_pads->NameNumber("P1"));
    KlayPadstkRefer* refer = m_layout->AddPadstkRefer(nullptr, m_padstack, {500, 0}, 0, 0, 2);
    auto* instance = m_layout->Add<KlayPadstkInst>(nullptr, m_padstack, KgeoPoint{0, 0}, 0.0, std::uint16_t(0),
                                                   std::uint16_t(2));
    // Two lists serve layers 0 and 1 of an instance that spans 0 to 2, so layer 2 lies beyond
    // them. Only layer 1 gets shapes of its own below; layer 0 keeps an empty list.
    ASSERT_TRUE(instance->SetListCounts(2, 0));
    const KlayGeoList* own = instance->EnsureLayerList(1);
    ASSERT_NE(own, nullptr);
    struct Case {
        const KlayPadstkRefer* prim;
        std::int32_t layer;
        const KlayGeoList* shapes;
        // True only where the shapes are the instance's own list; shapes taken from the template
        // are reported as not placed.
        bool placed;
        // The code expected on top of the error stack, 0 when nothing was posted.
        std::int32_t posted;
    };
    const Case cases[] = {
        {refer, 1, &m_pad->Shapes(), false, 0},
        {instance, 0, &m_pad->Shapes(), false, 0},
        {instance, 1, own, true, 0},
        {instance, 2, &m_pad->Shapes(), false, KlayMsgBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        KErrorStack::Clear();
        KlayPadstkRefer::PadShapeSource looked;
        EXPECT_EQ(c.prim->FindLayerPadShapes(m_pads, c.layer, &looked), 1);
        // The count is saved before the stack is cleared for the second call, so that both ways
        // can be compared by the number of their posts as well as by their result.
        const int lookedPosts = KErrorStack::Top() + 1;
        KErrorStack::Clear();
        KlayPadstkRefer::PadShapeSource held;
        EXPECT_EQ(c.prim->FindPadShapesOf(*m_pad, c.layer, &held), 1);
        EXPECT_EQ(held.shapes, c.shapes);
        EXPECT_EQ(held.placed, c.placed);
        EXPECT_EQ(looked.shapes, held.shapes);
        EXPECT_EQ(looked.placed, held.placed);
        EXPECT_EQ(KErrorStack::Top() + 1, lookedPosts);
        EXPECT_EQ(KErrorStack::CodeAt(0), c.posted);
    }
}

TEST_F(PlacementTest, AttachPointsFollowTheAngle)
{
    KlayPadstkRefer* refer = m_layout->AddPadstkRefer(nullptr, m_padstack, {1000, 1000}, 90, 0, 0);
    KgeoPoint point;
    refer->GetAttachPoint(&point);
    EXPECT_EQ(point, (KgeoPoint{1000, 1000}));
    // The return value is 0 although the point is taken, as reading it back shows. The point goes
    // in and comes out in layout coordinates, so at 90 degrees the turns must cancel out; one unit
    // is allowed for rounding.
    EXPECT_EQ(refer->SetAttachPoint({1200, 1100}), 0);
    refer->GetAttachPoint(&point);
    EXPECT_NEAR(point.x, 1200, 1);
    EXPECT_NEAR(point.y, 1100, 1);
}

TEST_F(PlacementTest, PadInstancesCarryTheirShapesThroughTransforms)
{
    KlayPadInst* instance = m_layout->AddPadInst(nullptr, {0, 0}, 0);
    instance->Shapes().AddCircle(KgeoCircle({10, 0}, 1));
    // The instance owns its shapes, so turning it has to turn them too: the centre (10, 0) goes to
    // (0, 10) while the angle goes from 0 to 90.
    instance->Rotate(kPi / 2, {0, 0});
    EXPECT_NEAR(instance->GetAngle(), 90, 1e-4);
    // Points into the instance's own list, so reading it again after the returned list has moved
    // shows whether the two are separate.
    const auto* circle = static_cast<const KgeoCircle*>(instance->Shapes().ShapeAt(0)->GetFigure());
    EXPECT_EQ(circle->centre, (KgeoPoint{0, 10}));
    KlayGeoList* shapes = nullptr;
    instance->GetShapes(&shapes);
    ASSERT_NE(shapes, nullptr);
    shapes->Move({5, 5});   // a copy: the instance keeps its shapes
    EXPECT_EQ(circle->centre, (KgeoPoint{0, 10}));
    // The list from GetShapes belongs to the caller and is released here. The pointer is stale
    // afterwards, until the next GetShapes overwrites it with null.
    KlayGeoList::Delete(shapes);
    // A reference without pad answers with its dot.
    KlayPadRefer* bare = m_layout->AddPadRefer(nullptr, nullptr, {3, 4}, 0);
    EXPECT_EQ(bare->GetShapes(&shapes), 1);
    EXPECT_EQ(shapes, nullptr);
    EXPECT_EQ(bare->IsInside(KgeoBox(0, 0, 1, 1)), 1);
}
