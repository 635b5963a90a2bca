// Tangent arcs of rounded corners: the rounding arc, its centre, validity, the chord, the corner of an arc,
// the corner repair, transforms and the equality of the two corner classes.
#include <cmath>

#include "foundation/kgeo_round.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_status.h"
#include "pattern/kpat_tan_arc.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

TEST_F(PatternTest, RightAngleCornerRoundsAboutItsInnerCentre)
{
    const KpatTanArc corner({0, 0}, 100, {1000, 0}, {0, 1000}, 0);
    EXPECT_EQ(corner.IsValid(), 1);
    EXPECT_NEAR(corner.TangentLength(), 100.0, 1e-9);
    KgeoArc arc;
    ASSERT_EQ(corner.GetArc(arc), 1);
    EXPECT_EQ(arc.start, (KgeoPoint{100, 0}));
    EXPECT_EQ(arc.end, (KgeoPoint{0, 100}));
    EXPECT_EQ(arc.radius, 100);
    EXPECT_EQ(arc.flags, KgeoArc::Clockwise | KgeoArc::TangentMark);
    EXPECT_EQ(arc.Centre(), (KgeoPoint{100, 100}));
    KgeoPoint centre;
    EXPECT_EQ(*corner.ReferencePoint(&centre), (KgeoPoint{100, 100}));
    // The chord from 2^30-scaled unit directions meets the arc's ends within a unit.
    KgeoLine chord;
    EXPECT_EQ(corner.ChordLine(chord), 1);
    EXPECT_TRUE(chord.start.IsNear(arc.start, 1));
    EXPECT_TRUE(chord.end.IsNear(arc.end, 1));
    // Walked the other way round the corner turns counter-clockwise.
    ASSERT_EQ(KpatTanArc({0, 0}, 100, {0, 1000}, {1000, 0}, 0).GetArc(arc), 1);
    EXPECT_EQ(arc.flags, KgeoArc::TangentMark);
}

TEST_F(PatternTest, ChordOfACornerWithLegsLongerThanTheCoordinateRange)
{
    // Both legs are longer than 2^31 in x: the chord ends still lie on the legs, d = 1000 from the corner.
    const KgeoPoint corner{2000000000, 0}, previous{-2000000000, -1000000000}, next{2000000000, 2000000000};
    KgeoLine chord;
    ASSERT_EQ(KpatCornerChord(previous, corner, next, 1000, chord), 1);
    const double d = KpatTanArc(corner, 1000, previous, next, 0).TangentLength();
    const double len = std::hypot(4e9, 1e9);
    EXPECT_TRUE(chord.start.IsNear({KgeoRound(2e9 - d * 4e9 / len), KgeoRound(-d * 1e9 / len)}, 1)) << chord.start;
    EXPECT_TRUE(chord.end.IsNear({2000000000, KgeoRound(d)}, 1)) << chord.end;
}

TEST_F(PatternTest, CornersThatCannotBeRounded)
{
    const KpatTanArc flat({0, 0}, 100, {-100, 0}, {100, 0}, 0);
    EXPECT_EQ(flat.IsValid(), 0);
    KgeoArc arc;
    EXPECT_EQ(flat.GetArc(arc), 0);
    KgeoPoint p{9, 9};
    EXPECT_EQ(*flat.ReferencePoint(&p), (KgeoPoint{0, 0}));
    EXPECT_EQ(KpatTanArc({0, 0}, 0, {1000, 0}, {0, 1000}, 0).IsValid(), 0);
    EXPECT_EQ(KpatTanArc({0, 0}, 100, {1000, 0}, {0, 50}, 0).IsValid(), 0);   // d 100 beyond the leg 50
}

TEST_F(PatternTest, RepairSlidesTheCornerAlongTheLongerLeg)
{
    struct Case {
        KgeoPoint previous, next, repaired;
    };
    for (const Case& c : {Case{{1000, 0}, {0, 50}, {29, 0}}, Case{{0, 50}, {1000, 0}, {29, 0}}}) {
        KpatTanArc corner({0, 0}, 100, c.previous, c.next, 0);
        ASSERT_EQ(corner.RepairCorner(), 1);
        EXPECT_TRUE(corner.Corner().IsNear(c.repaired, 1)) << corner.Corner();
        EXPECT_EQ(corner.IsValid(), 1);
        KgeoArc arc;
        ASSERT_EQ(corner.GetArc(arc), 1);
        // The arc now ends (or starts) within a unit of the far point of the shorter leg.
        EXPECT_TRUE(arc.end.IsNear({0, 50}, 1) || arc.start.IsNear({0, 50}, 1));
    }
    KpatTanArc fits({0, 0}, 100, {1000, 0}, {0, 1000}, 0);
    EXPECT_EQ(fits.RepairCorner(), 0);
    EXPECT_EQ(fits.Corner(), (KgeoPoint{0, 0}));
}

TEST_F(PatternTest, CornerOfAnArcAndItsFailure)
{
    const KgeoArc quarter(KgeoPoint{100, 0}, KgeoPoint{100, 100}, KgeoPoint{0, 100}, 100, KgeoArc::Clockwise);
    const KpatTanArc corner(quarter, 7);
    EXPECT_EQ(corner.Corner(), (KgeoPoint{0, 0}));
    EXPECT_EQ(corner.Previous(), (KgeoPoint{100, 0}));
    EXPECT_EQ(corner.Next(), (KgeoPoint{0, 100}));
    EXPECT_EQ(corner.radius, 100);
    EXPECT_EQ(corner.width, 7);
    EXPECT_EQ(Posted(), 0);

    const KgeoArc half(KgeoPoint{100, 0}, KgeoPoint{0, 0}, KgeoPoint{-100, 0}, 100, 0);
    const KpatTanArc none(half, 0);
    EXPECT_EQ(none.radius, 0);
    EXPECT_EQ(Code(), KgeoStatusBadTangentArc);
    EXPECT_EQ(Severity(), 2);
}

TEST_F(PatternTest, CornerTransformsAndEquality)
{
    KpatTanArc corner({0, 0}, 100, {1000, 0}, {0, 1000}, 10);
    corner.Scale(2.0, {0, 0});
    EXPECT_EQ(corner.radius, 200);
    EXPECT_EQ(corner.width, 10);
    EXPECT_EQ(corner.Previous(), (KgeoPoint{2000, 0}));
    KgeoAffine doubling;
    doubling.Scale(KgeoRatio(2));
    corner.Transform(doubling);
    EXPECT_EQ(corner.width, 20);
    EXPECT_EQ(corner.radius, 400);

    const KpatTanArc tan({0, 0}, 100, {1000, 0}, {0, 1000}, 0);
    const KpatOmitTanArc omitted(tan);
    EXPECT_EQ(omitted.TypeCode(), KgeoTypePatOmitTanArc);
    // Equality is symmetric and reflexive for both kinds of corner.
    EXPECT_EQ(tan.IsEqual(omitted), 0);
    EXPECT_EQ(omitted.IsEqual(tan), 0);
    EXPECT_EQ(omitted.IsEqual(omitted), 1);
    EXPECT_EQ(omitted.IsEqual(KpatOmitTanArc(tan)), 1);
    EXPECT_EQ(tan.IsEqual(tan), 1);
    KgeoPoint mid;
    EXPECT_EQ(*omitted.ReferencePoint(&mid), (KgeoPoint{50, 50}));
    KgeoBoxRep box;
    EXPECT_EQ(*KpatOmitTanArc(KpatTanArc({0, 0}, 100, {1000, 0}, {0, 1000}, 20)).BoundingBox(&box),
              Box(-10, -10, 110, 110));
}

}  // namespace
