// Dimensions, their arrows and the leader text: arrow transforms, assist lines, measured lengths and
// angles, dimension lines and arcs, boxes, the arrow swap of the angle dimension under mirrors, text
// ownership (copies, replacement without a leak, no text at all); and the double-precision arc.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_arc.h"
#include "pattern/kpat_dim_leader_text.h"
#include "pattern/kpat_dimension.h"
#include "pattern/kpat_warc.h"

namespace {

constexpr double kPi = std::numbers::pi;

bool Same(const KgeoPoint& a, const KgeoPoint& b) { return a.x == b.x && a.y == b.y; }

TEST(KpatDimArrowTest, BeyondTipAndTransforms)
{
    KpatDimArrow arrow;
    EXPECT_TRUE(Same(arrow.BeyondTip({50, 0}), {0, 0}));
    arrow.length = 100;
    EXPECT_TRUE(Same(arrow.BeyondTip({50, 0}), {-100, 0}));
    arrow.tip = {10, 10};
    arrow.Scale(2.0, {0, 0});
    EXPECT_TRUE(Same(arrow.tip, {20, 20}));
    EXPECT_EQ(arrow.length, 100);
    KgeoAffine doubling;
    doubling.Scale(KgeoRatio{2, 1});
    arrow.Transform(doubling);
    EXPECT_EQ(arrow.length, 200);
    KpatDimAstArrow assist;
    assist.length = 100;
    assist.foot = {5, 5};
    assist.Transform(doubling);
    EXPECT_EQ(assist.length, 100);
    EXPECT_TRUE(Same(assist.foot, {10, 10}));
    assist.MirrorX({0, 0});
    EXPECT_TRUE(Same(assist.foot, {-10, 10}));
}

TEST(KpatDimensionTest, AssistLinesAndBoxes)
{
    KpatLinearDimension d(0);
    d.first.tip = {0, 0};
    d.first.foot = {0, -120000};
    KgeoLine line;
    d.FirstAssistLine(line);
    EXPECT_TRUE(Same(line.start, {0, 50000}));
    EXPECT_TRUE(Same(line.end, {0, -70000}));
    // Both arrows without assist lines, arrows inside: the box spans the tips alone (there is no text).
    d.first.flags = d.second.flags = 1;
    d.second.tip = {300, 40};
    KgeoBoxRep box;
    d.BoundingBox(&box);
    EXPECT_EQ(box, (KgeoBoxRep{0, 0, 300, 40}));
    // Lengths by measuring direction.
    d.second.tip = {3, 4};
    EXPECT_EQ(d.MeasuredLength(), 5);
    d.measureDirection = 1;
    EXPECT_EQ(d.MeasuredLength(), 4);
    d.measureDirection = 2;
    EXPECT_EQ(d.MeasuredLength(), 3);
    KpatRadiusDimension r(0);
    r.second.tip = {3, 4};
    EXPECT_EQ(r.MeasuredLength(), 5);
}

TEST(KpatDimensionTest, DiameterLinesOutside)
{
    KpatDiameterDimension d(0);
    d.arrowPlacement = 1;
    d.first.length = d.second.length = 10;
    d.second.tip = {100, 0};
    KgeoLine lines[3];
    ASSERT_EQ(d.Lines(lines), 3);
    EXPECT_TRUE(Same(lines[0].start, {0, 0}) && Same(lines[0].end, {100, 0}));
    EXPECT_TRUE(Same(lines[1].start, {0, 0}) && Same(lines[1].end, {-10, 0}));
    EXPECT_TRUE(Same(lines[2].start, {100, 0}) && Same(lines[2].end, {110, 0}));
    d.lineFlags = 1;
    EXPECT_EQ(d.Lines(lines), 2);
    KpatRadiusDimension r(0);
    r.arrowPlacement = 1;
    r.second.tip = {100, 0};
    r.second.length = 10;
    ASSERT_EQ(r.Lines(lines), 2);
    EXPECT_TRUE(Same(lines[1].end, {110, 0}));
}

TEST(KpatDimensionTest, AngleDimension)
{
    KpatAngleDimension d(0);
    // Assist lines along +x and +y from feet on the axes.
    d.first.foot = {0, 0};
    d.first.tip = {1000, 0};
    d.second.foot = {0, 0};
    d.second.tip = {0, 1000};
    EXPECT_NEAR(d.MeasuredAngle(), 3 * kPi / 2, 1e-12);
    // Parallel assist lines: the vertex is the middle of the tips.
    KpatAngleDimension p(0);
    p.first.foot = {0, 0};
    p.first.tip = {0, 100};
    p.second.foot = {200, 0};
    p.second.tip = {200, 100};
    KgeoPoint c;
    ASSERT_EQ(p.Centre(c), 1);
    EXPECT_TRUE(Same(c, {100, 100}));
    // Arcs: one inside; with the arrows outside three, or two with the main arc left out.
    KpatAngleDimension a(0);
    a.first.foot = {100, 0};
    a.first.tip = {1000, 0};
    a.second.foot = {0, 100};
    a.second.tip = {0, 1000};
    a.first.length = a.second.length = 50;
    KgeoArc arcs[3];
    EXPECT_EQ(a.DimensionArcs(arcs), 1);
    a.arrowPlacement = 1;
    EXPECT_EQ(a.DimensionArcs(arcs), 3);
    a.lineFlags = 1;
    EXPECT_EQ(a.DimensionArcs(arcs), 2);
    // Mirrors: an x mirror swaps the arrows (so the angle keeps its sense), a point mirror and a transform
    // that mirrors both axes do not.
    a.MirrorX({0, 0});
    EXPECT_TRUE(Same(a.first.tip, {0, 1000}));
    EXPECT_TRUE(Same(a.second.tip, {-1000, 0}));
    a.MirrorPoint({0, 0});
    EXPECT_TRUE(Same(a.first.tip, {0, -1000}));
    EXPECT_TRUE(Same(a.second.tip, {1000, 0}));
    KgeoAffine both;
    both.MirrorX(0);
    both.MirrorY(0);
    a.Transform(both);
    EXPECT_TRUE(Same(a.first.tip, {0, 1000}));
    KgeoAffine one;
    one.MirrorY(0);
    a.Transform(one);
    EXPECT_TRUE(Same(a.first.tip, {-1000, 0}));   // the old second tip, mirrored
}

TEST(KpatDimensionTest, TextOwnership)
{
    // No text: the forwarding operations and the box do without one.
    KpatRadiusDimension bare(0);
    EXPECT_EQ(bare.Text(), nullptr);
    EXPECT_EQ(bare.Move({10, 10}), 1);
    EXPECT_EQ(bare.Rotate(1.0, {0, 0}), 1);
    KgeoBoxRep box;
    bare.BoundingBox(&box);
    // A leader text is copied as a leader text; replacing the text releases the old one (the sanitizer
    // build reports a leak otherwise).
    KpatLinearDimension d(1);
    ASSERT_NE(d.Text(), nullptr);
    EXPECT_EQ(d.Text()->TypeCode(), KgeoTypePatDimText);
    KpatDimLeaderText leader;
    leader.circleLeader = 1;
    leader.firstPoint = {0, 0};
    leader.secondPoint = {30, 40};
    d.SetText(leader);
    ASSERT_EQ(d.Text()->TypeCode(), KgeoTypePatDimLeaderText);
    EXPECT_EQ(static_cast<const KpatDimLeaderText*>(d.Text())->circleLeader, 1);
    d.SetText(KpatDimText());
    EXPECT_EQ(d.Text()->TypeCode(), KgeoTypePatDimText);
    const KpatLinearDimension copy(d);
    ASSERT_NE(copy.Text(), nullptr);
    EXPECT_NE(copy.Text(), d.Text());
    std::unique_ptr<KgeoFigure> clone(d.Clone());
    EXPECT_EQ(clone->TypeCode(), KgeoTypePatLinearDimension);
    // The leader circle is in the leader's box.
    KgeoCircle circle;
    leader.LeaderCircle(circle);
    EXPECT_EQ(circle.radius, 50);
    leader.BoundingBox(&box);
    EXPECT_LE(box.x1, -20);
    EXPECT_GE(box.y2, 90);
}

TEST(KpatWArcTest, CentreOnTheBisector)
{
    KErrorStack::Clear();
    // End points 5 and 7 from the real centre: R = 6, the centre moved onto the chord's bisector.
    const KgeoArc arc(KgeoPoint{5, 0}, KgeoPoint{0, 0}, KgeoPoint{0, 7}, 6, std::uint16_t{0});
    const KpatWArc w(arc);
    EXPECT_DOUBLE_EQ(w.radius, 6.0);
    EXPECT_NEAR(std::hypot(w.centre.x - 5, w.centre.y), 6.0, 1e-9);
    EXPECT_NEAR(std::hypot(w.centre.x, w.centre.y - 7), 6.0, 1e-9);
    EXPECT_EQ(KErrorStack::Top(), -1);
    // A chord 2 units longer than the diameter: 773 and the arc's own centre; 1 unit longer: a half circle
    // about the chord's middle.
    KpatWArc far;
    far.radius = 50;
    KgeoRealPoint c1, c2;
    EXPECT_EQ(far.CentresFromChord({0, 0}, {102, 0}, &c1, &c2), 0);
    EXPECT_EQ(far.CentresFromChord({0, 0}, {101, 0}, &c1, &c2), 1);
    EXPECT_DOUBLE_EQ(far.radius, 50.5);
    EXPECT_DOUBLE_EQ(c1.x, 50.5);
    EXPECT_DOUBLE_EQ(c1.y, 0.0);
    // Ends that coincide: 773, and the arc's own centre stays.
    const KgeoArc closed(KgeoPoint{0, 0}, KgeoEVector(1, 0), KgeoPoint{0, 0}, 50, std::uint16_t{0});
    const KpatWArc kept(closed);
    EXPECT_EQ(KErrorStack::CodeAt(0), 773);
    EXPECT_NEAR(kept.centre.x, 50.0, 1e-9);
    KErrorStack::Clear();
    // A full circle of radius 100.4 about (0.6, 0): box centred on (1, 0), 201 wide and high.
    KpatWArc full;
    full.centre = {0.6, 0};
    full.radius = 100.4;
    full.flags = KgeoArc::WholeCircle;
    KgeoBoxRep box;
    full.BoundingBox(&box);
    EXPECT_EQ(box.x2 - box.x1, 201);
    EXPECT_EQ(box.y2 - box.y1, 201);
    EXPECT_EQ((box.x1 + box.x2) / 2, 1);
    // Not moved by the interface's transforms; no copy.
    KpatWArc moved(arc);
    moved.Move({100, 100});
    moved.Rotate(1.0, {0, 0});
    EXPECT_DOUBLE_EQ(moved.centre.x, w.centre.x);
    EXPECT_EQ(moved.Clone(), nullptr);
}

}  // namespace
