// Dimension figures and dimension primitives: the figure member and the records of every kind, the flag
// rules at versions 809 and 1100, the transforms of the figures' parts, dimension groups (reference point,
// box, copies, detaching) and leader texts, and damaged images.
#include "family_test_support.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "model/layout/klay_dim_figures.h"
#include "model/layout/klay_dim_leader.h"
#include "model/layout/klay_dim_records.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_grp_dimension.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_messages.h"
#include "testing/layout/layout_images.h"

#include <array>

namespace {

using Coords = std::array<std::int32_t, 4>;

// A dimension text whose three texts stand at one point: its box, and so its dimension's reference point,
// is that point.
KpatDimText TextAt(KgeoPoint at)
{
    KpatDimText text;
    for (KgeoVectorText* part : {static_cast<KgeoVectorText*>(&text.main), static_cast<KgeoVectorText*>(&text.tailer),
                                 static_cast<KgeoVectorText*>(&text.tolerance)})
        part->origin = at;
    return text;
}

class DimensionTest : public FamiliesBoardTest {
protected:
    DimensionTest() : m_layout(Make<KlayLayout>()), m_owner(Make<KlayPrimOwner>()) {}

    // A dimension in the layout whose reference point is the given point.
    KlayDimension* DimensionAt(KgeoPoint at)
    {
        KpatDiameterDimension diameter(0);
        diameter.SetText(TextAt(at));
        // The arrows at the text too: a dimension's box holds its lines as well as its text.
        diameter.first.tip = diameter.second.tip = at;
        return m_layout->AddDimension(m_owner, &diameter, false);
    }
    static KgeoPoint Reference(const KlayLayoutPrim& primitive)
    {
        KgeoPoint point;
        primitive.ReferencePoint(&point);
        return point;
    }
    Bytes FigureBytes(const KlayDimBase* figure)
    {
        return Written([&](PkArchive& a) { KlayWriteDimFigure(figure, a); });
    }

    KlayLayout* m_layout;
    KlayPrimOwner* m_owner;
};

}  // namespace

TEST_F(DimensionTest, FigureMembersRoundTripWithTheirTexts)
{
    EXPECT_EQ(FigureBytes(nullptr), BeBytes().U32(0).Bytes());
    ReadFrom(BeBytes().U32(0), [](PkArchive& a) { EXPECT_EQ(KlayReadDimFigure(a, KlayDimSlot::Dimension), nullptr); });

    KpatLinearDimension linear(0);
    linear.SetText(TstSampleDimText());
    linear.first.tip = {1, 2};
    linear.first.foot = {3, 4};
    linear.first.flags = 1;
    linear.second.length = 9;
    linear.linearOption = 5;
    linear.measureDirection = 2;
    linear.arrowPlacement = 1;
    auto* figure = KlayNewDimFigure(PkMemHeap::Of(m_owner), linear);
    ASSERT_NE(figure, nullptr);
    const Bytes bytes = FigureBytes(figure);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), BeBytes().U32(37).I32(1).I32(0).U32(41).Bytes());
    ReadFrom(bytes, [&](PkArchive& a) {
        TstAtVersion(a, 1201);
        std::unique_ptr<KlayDimBase> read(KlayReadDimFigure(a, KlayDimSlot::Dimension));
        auto* copy = dynamic_cast<KpatLinearDimension*>(read->Figure());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->first.foot, (KgeoPoint{3, 4}));
        EXPECT_EQ(copy->first.flags, 1);
        EXPECT_EQ(copy->second.length, 9);
        EXPECT_EQ(copy->measureDirection, 2);
        ASSERT_NE(copy->Text(), nullptr);
        EXPECT_EQ(copy->Text()->TypeCode(), KgeoTypePatDimText);
        EXPECT_STREQ(copy->Text()->tolerance.String(), "+0.1\n-0.1");
        EXPECT_STREQ(copy->Text()->tailer.String(), "mm");
        EXPECT_EQ(copy->Text()->furtherBytes[2], 7);
        EXPECT_EQ(FigureBytes(read.get()), bytes);
    });
    delete figure;

    // A radius dimension writes the diameter record under its own code.
    KpatRadiusDimension radius(0);
    KpatDiameterDimension diameter(0);
    for (KpatArrowDimension* d : {static_cast<KpatArrowDimension*>(&radius), static_cast<KpatArrowDimension*>(&diameter)}) {
        d->first.tip = {7, 8};
        d->second.style = 3;
        d->SetText(TstSampleDimText());
    }
    std::unique_ptr<KlayDimBase> r(KlayNewDimFigure(nullptr, radius));
    std::unique_ptr<KlayDimBase> d(KlayNewDimFigure(nullptr, diameter));
    const Bytes rb = FigureBytes(r.get());
    const Bytes db = FigureBytes(d.get());
    EXPECT_EQ(rb[3], 40);
    EXPECT_EQ(db[3], 39);
    EXPECT_EQ(Bytes(rb.begin() + 4, rb.end()), Bytes(db.begin() + 4, db.end()));
}

TEST_F(DimensionTest, FlagRulesAtVersions809And1100)
{
    // A text written while the database is written in the 1100 format keeps only bit 0 of its flags.
    KpatDimText text = TstSampleDimText();
    text.flags = 0x05;
    KlayDimText holder(nullptr, text);
    const Bytes current = FigureBytes(&holder);
    PkSetWriteVersion(1100);
    const Bytes narrow = FigureBytes(&holder);
    PkSetWriteVersion(1201);
    ASSERT_EQ(current.size(), narrow.size());
    const std::size_t flagsAt = current.size() - 4 - 4 - 4 - 4;
    EXPECT_EQ(Bytes(current.begin() + flagsAt, current.begin() + flagsAt + 4), BeBytes().I32(5).Bytes());
    EXPECT_EQ(Bytes(narrow.begin() + flagsAt, narrow.begin() + flagsAt + 4), BeBytes().I32(1).Bytes());

    // A head read for an object stored below 810 keeps only bits 0 and 1 of its line flags.
    OpenBoard();
    auto* old = Object<KlayDimension>(m_old.dimension809);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->GetVersion(), 809);
    ASSERT_NE(old->Figure(), nullptr);
    EXPECT_EQ(old->Figure()->lineFlags, 0x03);
    EXPECT_EQ(old->Figure()->Text()->flags, KpatDimText::ShowsTolerance | 1);
    EXPECT_EQ(old->byte2, 9);
}

TEST_F(DimensionTest, FigurePartsMoveWithTheDimension)
{
    KpatAngleDimension angle(0);
    angle.first.tip = {100, 0};
    angle.first.foot = {200, 0};
    angle.second.tip = {0, 100};
    KlayDimension* dimension = m_layout->AddDimension(m_owner, &angle, false);
    auto* held = dynamic_cast<KpatAngleDimension*>(dimension->Figure());
    ASSERT_NE(held, nullptr);
    EXPECT_NE(static_cast<KgeoFigure*>(held), &angle);
    dimension->Move({10, 20});
    EXPECT_EQ(held->first.tip, (KgeoPoint{110, 20}));
    EXPECT_EQ(held->first.foot, (KgeoPoint{210, 20}));
    // Mirrored in one axis an angle dimension exchanges its arrows; mirrored about a point it keeps them.
    dimension->MirrorX({0, 0});
    EXPECT_EQ(held->first.tip, (KgeoPoint{-10, 120}));
    EXPECT_EQ(held->second.tip, (KgeoPoint{-110, 20}));
    dimension->MirrorPoint({0, 0});
    EXPECT_EQ(held->first.tip, (KgeoPoint{10, -120}));
    // A figure of another kind changes nothing; a dimension without a figure has no geometry.
    EXPECT_EQ(dimension->SetFigure(KgeoBox(0, 0, 1, 1), false), held);
    KlayDimension* bare = m_layout->AddDimension(m_owner, nullptr, false);
    EXPECT_EQ(bare->GetFigure(), nullptr);
    EXPECT_EQ(bare->CreateFigureCopy(), nullptr);
    EXPECT_EQ(bare->Move({1, 1}), 1);
    EXPECT_EQ(Reference(*bare), (KgeoPoint{0, 0}));
    std::unique_ptr<KgeoFigure> copy(dimension->CreateFigureCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TypeCode(), KgeoTypePatAngleDimension);
}

TEST_F(DimensionTest, GroupsAverageTheirMembersAndCopyTogether)
{
    KlayGrpDimension* group = m_layout->AddGrpDimension(m_owner);
    EXPECT_EQ(Reference(*group), (KgeoPoint{0, 0}));
    KlayDimension* single = DimensionAt({7, -3});
    group->Append(single);
    EXPECT_EQ(Reference(*group), (KgeoPoint{7, -3}));
    KgeoBoxRep box;
    group->BoundingBox(&box);
    KgeoBoxRep own;
    single->BoundingBox(&own);
    EXPECT_EQ((Coords{box.x1, box.y1, box.x2, box.y2}), (Coords{own.x1, own.y1, own.x2, own.y2}));
    single->Detach();
    EXPECT_EQ(group->Count(), 0);

    // (0, 0), (100, 0), (200, 100): first (50, 0), then ((200 + 50) / 2, (100 + 0) / 2).
    KlayDimension* members[3] = {DimensionAt({0, 0}), DimensionAt({100, 0}), DimensionAt({200, 100})};
    for (KlayDimension* member : members)
        group->Append(member);
    EXPECT_EQ(Reference(*group), (KgeoPoint{125, 50}));
    group->BoundingBox(&box);
    EXPECT_EQ((Coords{box.x1, box.y1, box.x2, box.y2}), (Coords{0, 0, 200, 100}));

    // Copies: a member alone is not copied; the group copies its members in order.
    auto* target = Make<KlayLayout>();
    EXPECT_EQ(members[0]->CopyTo(target, nullptr), nullptr);
    EXPECT_EQ(target->Count(), 0);
    group->value = 42;
    group->SetAttributes(1, 2, 3, 4);
    members[1]->value = 7;
    members[1]->byte1 = 8;
    auto* copy = dynamic_cast<KlayGrpDimension*>(group->CopyTo(target, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->value, 42);
    EXPECT_EQ(copy->Attribute2(), 2);
    ASSERT_EQ(copy->Count(), 3);
    KlayGrpDimensionIter it(copy);
    std::vector<KgeoPoint> points;
    for (KlayDimension* member = it.First(); member; member = it.Next()) {
        EXPECT_EQ(member->Group(), copy);
        points.push_back(Reference(*member));
    }
    EXPECT_EQ(points, (std::vector<KgeoPoint>{{0, 0}, {100, 0}, {200, 100}}));
    EXPECT_EQ(copy->First()->Links().next.GetAs<KlayDimension>()->value, 7);
    EXPECT_EQ(target->Count(), 4);
    EXPECT_EQ(copy->IsInside(KgeoBox(-10, -10, 300, 300)), 1);

    // Detaching the group takes every member out; the group stays in its layout.
    EXPECT_EQ(group->Detach(), 1);
    EXPECT_EQ(group->Count(), 0);
    EXPECT_EQ(group->Layout(), m_layout);
}

TEST_F(DimensionTest, InconsistentGroupLinksKeepTheDimensionInItsLayout)
{
    KlayGrpDimension* group = m_layout->AddGrpDimension(m_owner);
    KlayDimension* member = DimensionAt({1, 1});
    group->Append(member);
    KlayDimension* stray = DimensionAt({2, 2});
    stray->Links().owner.Assign(group);
    KErrorStack::Clear();
    EXPECT_EQ(stray->Detach(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), KlayMsgNotManaged);
    EXPECT_EQ(stray->Layout(), m_layout);
    // Deleting the group takes its members out without deleting them.
    PkRodEntry* entry = member->GetRodEntry();
    delete group;
    EXPECT_FALSE(entry->IsDeleted());
    EXPECT_EQ(member->Group(), nullptr);
}

TEST_F(DimensionTest, LeaderTextsRoundTrip)
{
    KpatDimLeaderText leader(TstSampleDimText());
    leader.arrow.tip = {5, 6};
    leader.firstPoint = {7, 8};
    leader.secondPoint = {9, 10};
    leader.circleLeader = 1;
    KlayDimLeader* primitive = m_layout->AddDimLeader(m_owner, leader, false);
    primitive->values[1] = 77;
    const Bytes bytes = TstImageOf(*primitive);
    EXPECT_EQ(Bytes(bytes.end() - 8 - 12, bytes.end() - 8), BeBytes().I32(1).I32(0).U32(0).Bytes());
    ReadFrom(bytes, [&](PkArchive& a) {
        KlayDimLeader read(a);
        EXPECT_EQ(read.secondPoint, (KgeoPoint{9, 10}));
        EXPECT_STREQ(read.main.String(), "L=10.00");
        EXPECT_EQ(read.values[1], 77);
        EXPECT_EQ(TstImageOf(read), bytes);
    });
    auto* target = Make<KlayLayout>();
    auto* copy = dynamic_cast<KlayDimLeader*>(primitive->CopyTo(target, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->firstPoint, (KgeoPoint{7, 8}));
    EXPECT_EQ(copy->values[1], 77);
}

TEST_F(DimensionTest, DamagedImagesAreRefused)
{
    const struct {
        PkObject* object;
        std::function<void(PkArchive&)> read;
    } objects[] = {
        {Make<KlayDimension>(), TstReadAs<KlayDimension>()},
        {Make<KlayGrpDimension>(), TstReadAs<KlayGrpDimension>()},
        {Make<KlayDimLeader>(KpatDimLeaderText(TstSampleDimText())), TstReadAs<KlayDimLeader>()},
    };
    for (const auto& c : objects) {
        const Bytes image = TstImageOf(*c.object);
        EXPECT_FALSE(Refuses(image, c.read)) << c.object->GetClassId();
        EXPECT_TRUE(Refuses(TstPoisoned(image, 8), c.read)) << c.object->GetClassId();
    }
    // A figure member of a kind its place does not hold (so records never nest), or of no kind at all.
    const Bytes head = BeBytes().I32(0).I32(0);
    const struct {
        const char* what;
        Bytes bytes;
        KlayDimSlot slot;
    } members[] = {
        {"text in a dimension's place", BeBytes().U32(41), KlayDimSlot::Dimension},
        {"dimension in a text's place", BeBytes().U32(37).Raw(head).U32(37).Raw(head).U32(0), KlayDimSlot::Dimension},
        {"unknown code", BeBytes().U32(99), KlayDimSlot::Dimension},
        {"negative code", BeBytes().I32(-1), KlayDimSlot::Text},
    };
    for (const auto& m : members)
        EXPECT_TRUE(Refuses(m.bytes, [&](PkArchive& a) { delete KlayReadDimFigure(a, m.slot); })) << m.what;
}
