// Texts whose origin, sizes, spacing, pen or margins lie at the ends of the 32-bit range, as a damaged
// design may carry them: the box origin, the first line's start and the box are answered with saturated
// coordinates, never by overflowing (the sanitizer build halts on any signed overflow here).
#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>

#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_text.h"
#include "geometry/kgeo_vector_text.h"

namespace {

constexpr std::int32_t kMax = INT32_MAX;
constexpr std::int32_t kMin = INT32_MIN;

TEST(KgeoTextExtremesTest, PlacementSaturatesAtTheLimits)
{
    struct Row {
        const char* what;
        KgeoPoint origin;
        const char* string;
        std::int32_t width, height, spacing, pen, gap;
        std::uint8_t alignment, reverse, frame;
        std::int32_t margin1, margin2;
        std::uint8_t mirror;
        double angle;
        KgeoPoint boxOrigin, firstLine;
    };
    const Row rows[] = {
        // The box is -spacing = -INT32_MAX wide: right-aligned, it moves INT32_MAX to the right, then is
        // mirrored in x.
        {"right-aligned, spacing INT32_MAX, mirrored in x", {0, 0}, "A", kMin, 10, kMax, 0, 0, 2, 0, 0, 0, 0, 1,
         0.0, {-kMax, 0}, {-kMax, 0}},
        // Reversed, the width -INT32_MAX becomes INT32_MAX; centred, half of it goes left.
        {"reversed centred, spacing INT32_MAX", {kMax, kMin}, "A", kMin, 10, kMax, 0, 0, 1, 1, 0, 0, 0, 0, 0.0,
         {kMax - kMax / 2, kMin}, {kMax - kMax / 2, kMin}},
        {"top-aligned, height INT32_MIN, mirrored in y", {0, 0}, "A", 10, kMin, 0, 0, 0, 8, 0, 0, 0, 0, 2, 0.0,
         {0, -kMax}, {0, -kMax}},
        // Without a string the height is -gap: the first line lies -66 - (INT32_MAX - 1) below, saturated.
        {"empty, gap below a huge height, mirrored in y", {0, 0}, nullptr, 10, kMax - 1, 0, 0, 66, 0, 0, 0, 0, 0,
         2, 0.0, {0, 0}, {0, kMax}},
        {"empty, centred, height and gap INT32_MIN, turned half", {0, 0}, nullptr, 10, kMin, 0, 0, kMin, 4, 0, 0,
         0, 0, 0, std::numbers::pi, {0, kMax / 2}, {0, -kMax}},
        {"top-aligned, height INT32_MIN, turned a quarter", {kMin, kMax}, "A", 10, kMin, 0, 0, 0, 8, 0, 0, 0, 0, 1,
         std::numbers::pi / 2, {kMin, kMax}, {kMin, kMax}},
        {"corner origin, every size and the pen INT32_MAX", {kMin, kMax}, "AB", kMax, kMax, kMax, kMax, 0, 0, 0,
         0, 0, 0, 1, std::numbers::pi / 2, {kMin, kMax}, {kMin, kMax}},
        {"margins INT32_MIN, mirrored both ways, turned 45", {kMax, kMin}, "A", 10, 10, 0, 0, 0, 0, 0, 2, kMin,
         kMin, 3, std::numbers::pi / 4, {kMax, kMin}, {kMax, kMin}},
        // Two lines of height and gap INT32_MIN saturate to a height of INT32_MIN; the width to INT32_MAX.
        {"top right reversed, every size INT32_MIN, turned", {0, 0}, "A\nB", kMin, kMin, kMin, kMin, kMin, 10, 1,
         1, kMax, kMax, 3, std::numbers::pi / 2, {kMax, -kMax}, {kMax, -kMax}},
    };
    for (const Row& r : rows) {
        KgeoVectorText t(r.origin, r.string, r.width, r.height, r.spacing, r.pen, r.alignment, r.reverse, r.gap,
                         r.frame, r.margin1, r.margin2, 0, 0);
        t.mirrorFlags = r.mirror;
        t.angle = r.angle;
        KgeoPoint p;
        EXPECT_EQ(*t.BoxOrigin(&p), r.boxOrigin) << r.what;
        EXPECT_EQ(t.AlignmentOffset(), r.firstLine) << r.what;
        KgeoBoxRep box;
        t.BoundingBox(&box);
        KgeoPolygon outline;
        if (t.OutlinePolygon(&outline)) {
            KgeoBoxRep polygonBox;
            EXPECT_EQ(box, *outline.BoundingBox(&polygonBox)) << r.what;
        }
    }
}

// A plain text has no string: its box is one line high, the line's height plus the gap, which a damaged
// design may carry past the range; the height saturates before it is aligned and turned.
TEST(KgeoTextExtremesTest, PlainTextHeightSaturates)
{
    struct Row {
        const char* what;
        std::int32_t height, gap;
        std::uint8_t alignment;
        double angle;
        KgeoPoint boxOrigin;
        KgeoBoxRep box;
    };
    const Row rows[] = {
        // The height saturates to INT32_MIN; top-aligned, the box moves up by 2^31, cut at INT32_MAX, and
        // reaches down to INT32_MAX + INT32_MIN = -1.
        {"top-aligned, height and gap INT32_MIN", kMin, kMin, 8, 0.0, {0, kMax}, {0, -1, 0, kMax}},
        // The height saturates to INT32_MAX; centred, the box starts INT32_MAX / 2 below the origin and
        // ends one unit further above it; a quarter turn lays it along x.
        {"centred, height and gap INT32_MAX, turned a quarter", kMax, kMax, 4, std::numbers::pi / 2,
         {kMax / 2, 0}, {-(kMax / 2 + 1), 0, kMax / 2, 0}},
    };
    for (const Row& r : rows) {
        KgeoText t({0, 0}, 10, r.height, 0, 0, r.alignment, 0, r.gap, 0, 0, 0);
        t.angle = r.angle;
        KgeoPoint p;
        EXPECT_EQ(*t.BoxOrigin(&p), r.boxOrigin) << r.what;
        KgeoBoxRep box;
        EXPECT_EQ(*t.BoundingBox(&box), r.box) << r.what;
    }
}

// The box of a text reaching past the range is cut at its limits.
TEST(KgeoTextExtremesTest, BoxSaturates)
{
    // Grown by half the pen (2^30) from the corner origin, then mirrored in x about it and turned a
    // quarter: the box's width is the 2^30 the pen grew it below the origin.
    KgeoVectorText t({kMin, kMax}, "AB", kMax, kMax, kMax, kMax, 0, 0, 0, 0, 0, 0, 0, 0);
    t.mirrorFlags = 1;
    t.angle = std::numbers::pi / 2;
    KgeoBoxRep box;
    EXPECT_EQ(*t.BoundingBox(&box), (KgeoBoxRep{kMin, kMax, kMin + (1 << 30), kMax}));
}

}  // namespace
