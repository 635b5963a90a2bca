// Hostile values at the relations' entry points: figures of every kind placed at the corners of the 32-bit
// range and sized up to the whole range, every pair asked for crossing, touching and clearance in both
// orders. Each answer must be one of the relation's codes and nothing may be posted (the sanitizer build
// catches overflows and reads of unset values).
#include <gtest/gtest.h>

#include <climits>

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_tolerance.h"
#include "relations/crossing/kpat_clearance.h"
#include "relations/crossing/kpat_figures_cross.h"
#include "relations/crossing/kpat_touch_figures.h"
#include "crossing_test_support.h"

namespace {

using crossing_test::kSampleCodes;
using crossing_test::SampleFigure;

TEST(KpatRelationsHostileTest, ExtremePlacementsAndSizes)
{
    KgeoSetTolerance(1);
    const KgeoPoint centres[] = {{INT_MAX - 5, INT_MAX - 5}, {INT_MIN + 5, INT_MIN + 5}, {INT_MAX - 5, INT_MIN + 5}, {0, 0}};
    const int sizes[] = {INT_MAX / 2, 1, 0};
    constexpr std::int32_t kMarker = 4242;
    for (const KgeoPoint& c : centres) {
        for (const int s : sizes) {
            for (const int a : kSampleCodes) {
                const auto fa = SampleFigure(a, c, s);
                for (const int b : kSampleCodes) {
                    const auto fb = SampleFigure(b, {0, 0}, INT_MAX / 2);
                    KgeoBoxRep boxes[2];
                    fa->BoundingBox(&boxes[0]);
                    fb->BoundingBox(&boxes[1]);
                    KErrorStack::Clear();
                    KErrorStack::Push(kMarker, 1);
                    int k = 0;
                    for (const auto& [x, y] : {std::pair{fa.get(), fb.get()}, std::pair{fb.get(), fa.get()}}) {
                        const int cross = KpatFiguresCross(*x, *y);
                        const int touch = KpatTouchFigures(*x, *y);
                        EXPECT_TRUE(cross == 0 || cross == 1) << a << " " << b;
                        EXPECT_TRUE(touch == 0 || touch == 1) << a << " " << b;
                        const int clearance = KpatCompareClearanceBoxFigure(KgeoBox(boxes[k++]), *y, INT_MAX);
                        EXPECT_TRUE(clearance >= 0 && clearance <= 3) << a << " " << b;
                    }
                    EXPECT_EQ(KErrorStack::Top(), 0) << a << " " << b << " posted " << KErrorStack::CodeAt(0);
                    EXPECT_EQ(KErrorStack::CodeAt(0), kMarker);
                }
            }
        }
    }
    KErrorStack::Clear();
}

}  // namespace
