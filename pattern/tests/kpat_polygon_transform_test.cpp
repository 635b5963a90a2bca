// Board polygon and polyline transforms: exact right-angle turns, rounding of other turns, the tangent-arc
// repair switch, fillet sizes mapped once, mirrors and scaling.
#include <cstdlib>
#include <numbers>
#include <vector>

#include "foundation/k_config.h"
#include "geometry/kgeo_affine.h"
#include "pattern/kpat_arc.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_vertex_transform.h"
#include "pattern/tests/pattern_test_support.h"

namespace {

// Checks what rotating, scaling, mirroring and affine transforms do to the records of board
// shapes. Each test builds a shape, transforms it in place and reads the result back; a record's
// width may be a track width or a corner radius, and both have to come through correctly.
// Tangent-arc repair depends on an environment variable and on cached readings of it, which
// RepairSwitch changes for one scope, so the guard has to exist before the transform runs.
constexpr double kPi = std::numbers::pi;

KpatPolygon PolygonOf(const std::vector<KpatVertex>& records)
{
    return KpatPolygon(records.data(), static_cast<int>(records.size()));
}

// Sets KHB_NO_REPAIR_TARC for one test and makes the transforms read it again.
class RepairSwitch {
public:
    explicit RepairSwitch(const char* value)
    {
        // A null value removes the variable, while an empty string leaves it set but empty, so a
        // test can ask for either state.
        if (value != nullptr)
            setenv("KHB_NO_REPAIR_TARC", value, 1);
        else
            unsetenv("KHB_NO_REPAIR_TARC");
        Reread();
    }
    ~RepairSwitch()
    {
        unsetenv("KHB_NO_REPAIR_TARC");
        Reread();
    }

private:
    static void Reread()
    {
        // The config cache goes first: a repair setting worked out again from a stale cache would
        // keep the old value.
        KResetConfigVarCache();
        KpatResetTangentArcRepairSetting();
    }
};

// A square whose corner at (100, 100) is rounded by 200 (too much for its legs of 100).
std::vector<KpatVertex> OverRoundedSquare()
{
    // The tests read the corner back as record 2. At a right angle a radius takes its own length
    // from both legs, so 100 is the most that fits and 200 leaves the repair something to change.
    return {Point(0, 0), Point(100, 0), Corner(100, 100, 200), Point(0, 100)};
}

TEST_F(PatternTest, RotationsAreExactAtRightAnglesAndRoundedOtherwise)
{
    struct Case {
        double angle;
        KgeoPoint to;
    };
    // Quarter turns must land on whole coordinates without the rounding error of sine and cosine;
    // at 45 degrees 100000 * 0.70710678 = 70710.678 becomes 70711.
    const Case cases[] = {
        {kPi / 2, {0, 100000}},
        {kPi, {-100000, 0}},
        {3 * kPi / 2, {0, -100000}},
        {kPi / 4, {70711, 70711}},
        {0.0, {100000, 0}},
    };
    for (const Case& c : cases) {
        KpatPolygon p = PolygonOf({Point(100000, 0), Point(0, 0), Point(0, 5)});
        EXPECT_EQ(p.Rotate(c.angle, {0, 0}), 1);
        EXPECT_EQ(p.VertexPoint(0), c.to) << c.angle;
    }
    EXPECT_EQ(KpatPolygon().Rotate(kPi / 2, {0, 0}), 0);
    KpatPolyline line(std::vector<KgeoPoint>{{1, 0}, {5, 5}}.data(), 2);
    line.Rotate(kPi / 4, {0, 0});
    EXPECT_EQ(line.VertexPoint(0), (KgeoPoint{1, 1}));   // 0.7071 rounds up in both coordinates
}

TEST_F(PatternTest, TangentArcRepairFollowsTheSwitchAndTheTransform)
{
    struct Case {
        const char* name;
        const char* switchValue;
        int op;   // 0 rotate 30 degrees, 1 rotate 90 degrees, 2 scale by 1, 3 scale by 1.5, 4 mirror-only affine, 5 affine ratio 2
        bool repaired;
    };
    // The switch stops the repair after the 30 degree rotation but not after the scale by 1.5, and
    // an empty value counts as not set.
    const Case cases[] = {
        {"30 degrees", nullptr, 0, true},
        {"30 degrees, switched off", "1", 0, false},
        {"30 degrees, empty switch", "", 0, true},
        {"quarter turn", nullptr, 1, false},
        {"scale by 1", nullptr, 2, false},
        {"scale 1.5, switched off", "1", 3, true},
        {"mirror-only affine", nullptr, 4, false},
        {"affine ratio 2", nullptr, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RepairSwitch guard(c.switchValue);
        KpatPolygon p = PolygonOf(OverRoundedSquare());
        KgeoAffine t;
        switch (c.op) {
        case 0: p.Rotate(kPi / 6, {0, 0}); break;
        case 1: p.Rotate(kPi / 2, {0, 0}); break;
        case 2: p.Scale(1.0, {0, 0}); break;
        case 3: p.Scale(1.5, {0, 0}); break;
        case 4: t.MirrorX(0); p.Transform(t); break;
        case 5: t.Scale(KgeoRatio(2, 1)); p.Transform(t); break;
        }
        // The width that the factor alone would give: 200 * 1.5 = 300, 200 * 2 = 400, otherwise
        // 200. A different width means the repair changed the radius; the repaired value itself is
        // not pinned.
        const std::int32_t scaled = c.op == 3 ? 300 : c.op == 5 ? 400 : 200;
        EXPECT_EQ(p.Records()[2].width != scaled, c.repaired) << p.Records()[2];
    }
}

TEST_F(PatternTest, AnInexactRotationDoesNotMakeALaterRightAngleRotationRepair)
{
    // Whether a rotation was exact belongs to that rotation alone, not to the next polygon rotated.
    KpatPolygon other = PolygonOf({Point(0, 0), Point(1000, 0), Point(0, 1000)});
    other.Rotate(0.3, {0, 0});
    KpatPolygon p = PolygonOf(OverRoundedSquare());
    p.Rotate(kPi / 2, {0, 0});
    EXPECT_EQ(p.Records()[2].width, 200);
}

TEST_F(PatternTest, FilletSizesAreMappedOnceAndUnsetSizesStay)
{
    // Fillet records carry sizes, not coordinates: a transform scales them once and leaves unset ones.
    KpatVertex fillet = FilletRecord(0, 300, 2000, -1);
    KpatPolyline line;
    line.AppendVertex(Point(0, 0, 100));
    line.AppendVertex(fillet);
    line.AppendVertex(Point(10000, 0, 100));
    KgeoAffine t;
    // The last point shows the order, 10000 * 2 + 500 = 20500. The fillet's 300 becomes 600; 1100
    // would mean it was moved as well, 1200 that it was scaled twice.
    t.Scale(KgeoRatio(2, 1));
    t.Move({500, 500});
    line.Transform(t);
    EXPECT_EQ(line.Records()[1].x, 600);
    EXPECT_EQ(line.Records()[1].y, 4000);
    EXPECT_EQ(line.Records()[1].width, -1);
    EXPECT_EQ(line.Records()[2].x, 20500);
    line.Scale(0.5, {0, 0});
    EXPECT_EQ(line.Records()[1].x, 300);
    EXPECT_EQ(line.Records()[1].width, -1);
    // Move leaves fillet records where they are.
    line.Move({7, 7});
    EXPECT_EQ(line.Records()[1].x, 300);
}

TEST_F(PatternTest, MirrorsClearTheOrientationFlagExceptThePointMirror)
{
    KpatPolygon p = PolygonOf({Point(0, 0), Point(100, 0), Point(100, 100)});
    ASSERT_EQ(p.IsClockwise(), 0);
    p.flags = KpatPolygon::OrientationKnown;
    // A point mirror equals a half turn, which keeps the winding, so a known orientation stays
    // valid; a mirror in one axis reverses it.
    p.MirrorPoint({0, 0});
    EXPECT_EQ(p.flags, KpatPolygon::OrientationKnown);
    EXPECT_EQ(p.IsClockwise(), 0);
    p.MirrorX({0, 0});
    EXPECT_EQ(p.flags, 0);
    EXPECT_EQ(p.IsClockwise(), 1);
    p.MirrorY({0, 0});
    EXPECT_EQ(p.IsClockwise(), 0);
}

TEST_F(PatternTest, PolylineArcsKeepTheirWidthsThroughTransforms)
{
    std::vector<KpatVertex> records = {Point(0, 0, 50)};
    AppendArc(records, KgeoArc({1000, 0}, 1000, kPi, kPi / 2, KgeoArc::Clockwise), 50, 80);
    KpatPolyline line(records.data(), static_cast<int>(records.size()));
    line.Rotate(kPi / 2, {0, 0});
    line.MirrorX({0, 0});
    line.Scale(2.0, {0, 0});
    KpatArc arc;
    // Record 1 is the arc's centre, and the span lets GetPatArc reach the start and end records
    // behind it. The mirror reverses the arc's sense but must not swap the widths, which only
    // double: 50 to 100 and 80 to 160.
    ASSERT_EQ(line.Records()[1].GetPatArc(arc, line.UsedRecords()), 1);
    EXPECT_EQ(arc.startWidth, 100);
    EXPECT_EQ(arc.endWidth, 160);
    EXPECT_EQ(arc.radius, 2000);
}

}  // namespace
