// The far-from-line test of the wide polyline runs against the measure it stands for (the distance from the
// rounded foot, truncated): it may leave a vertex unjudged, but a vertex it calls far is never within the
// width. Short segments near one another, where the rounding of the foot matters, and long ones across the
// whole device range.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "geometry/kgeo_line.h"
#include "graphics/kgr_point_helpers.h"

namespace {

std::int64_t RunsMeasure(const KgeoPoint& a, const KgeoPoint& b, const KgeoPoint& p)
{
    KgeoPoint foot;
    KgeoLine(a, b).Foot(&foot, p);
    return static_cast<std::int64_t>(KgrDistance(p, foot));
}

TEST(KgrFarFromLine, NeverCallsAVertexWithinTheWidthFar)
{
    std::mt19937 random(66);
    struct Spread {
        int reach;   // coordinates in [-reach, reach]
        int widthLimit;
    };
    for (const Spread spread : {Spread{6, 8}, Spread{40, 40}, Spread{20000, 70000}}) {
        auto coord = [&] { return static_cast<std::int32_t>(random() % (2u * spread.reach + 1)) - spread.reach; };
        int judged = 0;
        for (int i = 0; i < 300000; ++i) {
            const KgeoPoint a{coord(), coord()}, b{coord(), coord()}, p{coord(), coord()};
            const int width = static_cast<int>(random() % static_cast<unsigned>(spread.widthLimit + 1));
            if (!KgrFarFromLine(a, b, p, width))
                continue;
            ++judged;
            ASSERT_GT(RunsMeasure(a, b, p), width) << a.x << "," << a.y << " " << b.x << "," << b.y << " " << p.x
                                                   << "," << p.y << " width " << width;
        }
        EXPECT_GT(judged, 1000) << spread.reach;   // the shortcut is taken, not only allowed
    }
}

TEST(KgrFarFromLine, JudgesOnlyBeyondTwoPixelsOverTheWidth)
{
    struct Case {
        KgeoPoint a, b, p;
        int width;
        bool far;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 5}, 2, true},              // 5 > 2 + 2
        {{0, 0}, {10, 0}, {5, 4}, 2, false},             // 4: not judged (the measure says 4 > 2 too)
        {{0, 0}, {10, 0}, {50, -5}, 2, true},            // beyond the segment's end: the line counts
        {{3, 3}, {3, 3}, {90, 90}, 2, false},            // no line
        {{-20000, -20000}, {20000, 20000}, {20000, -20000}, 28282, true},    // 28284.27 is above 28284
        {{-20000, -20000}, {20000, 20000}, {20000, -20000}, 28283, false},   // and not above 28285
        {{0, 0}, {10, 0}, {5, 100}, 70000, false},       // wider than the device: never judged
        {{0, 0}, {10, 0}, {5, 100}, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KgrFarFromLine(c.a, c.b, c.p, c.width), c.far) << c.p.x << "," << c.p.y << " width " << c.width;
}

}  // namespace
