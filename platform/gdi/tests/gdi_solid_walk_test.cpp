// GdiSolidWalk against a walk of one remainder test per pixel, kept here as the reference: random segments
// of every octant, of lengths 0 to thousands, with slopes near 0, 1/2, 1, 2 and far steeper, on 32-bit and
// 1-bit (byte) rows. Each is drawn into a surface one pixel larger than its box all round and of a random
// wider stride, so that a pixel written one step off, or past either end, shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_solid_walk.h"

namespace {

// Step i of the major axis at minor offset floor((2 i minorSpan + steps - 1) / (2 steps)), the remainder
// overflowing where it turns non-negative; the last pixel left out.
template <class Pixel>
void ReferenceWalk(Pixel* pixel, std::ptrdiff_t stride, std::int64_t dx, std::int64_t dy, Pixel colour)
{
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const bool xMajor = adx > ady;
    const std::int64_t steps = xMajor ? adx : ady, twoMajor = 2 * steps, rise = 2 * (xMajor ? ady : adx);
    const std::ptrdiff_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? stride : -stride;
    const std::ptrdiff_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
    std::int64_t below = steps - 1 - twoMajor;
    for (std::int64_t i = 0; i < steps; ++i) {
        *pixel = colour;
        pixel += majorStep;
        below += rise;
        if (below >= 0) {
            pixel += minorStep;
            below -= twoMajor;
        }
    }
}

struct Segment {
    std::int64_t dx, dy;
};

std::string Describe(const Segment& s, std::ptrdiff_t stride, int bits)
{
    return "(" + std::to_string(s.dx) + ", " + std::to_string(s.dy) + ") stride " + std::to_string(stride) + " " +
           std::to_string(bits) + "-bit";
}

// Draws the segment by both walks into two surfaces of its box, a border and `extra` columns, and compares.
template <class Pixel>
void ExpectSameAsReference(const Segment& s, std::ptrdiff_t extra, Pixel background, Pixel colour)
{
    const std::int64_t adx = std::llabs(s.dx), ady = std::llabs(s.dy);
    const std::ptrdiff_t stride = adx + 3 + extra;
    const std::ptrdiff_t height = ady + 3;
    std::vector<Pixel> expected(static_cast<std::size_t>(stride * height), background);
    std::vector<Pixel> drawn = expected;
    const std::ptrdiff_t start = (s.dy >= 0 ? 1 : ady + 1) * stride + (s.dx >= 0 ? 1 : adx + 1);
    ReferenceWalk(expected.data() + start, stride, s.dx, s.dy, colour);
    GdiSolidWalk(drawn.data() + start, stride, s.dx, s.dy, colour);
    ASSERT_TRUE(drawn == expected) << Describe(s, stride, sizeof(Pixel) == 1 ? 1 : 32);
}

// A major span of `length` and a minor one near the given slope (minor / major), in a random octant.
Segment RandomSegment(std::mt19937& random, std::int64_t length, double slope)
{
    auto in = [&](std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(hi - lo + 1));
    };
    const std::int64_t minor = std::clamp<std::int64_t>(static_cast<std::int64_t>(length * slope) + in(-2, 2), 0, length);
    Segment s = random() % 2 ? Segment{length, minor} : Segment{minor, length};
    if (random() % 2)
        s.dx = -s.dx;
    if (random() % 2)
        s.dy = -s.dy;
    return s;
}

TEST(GdiSolidWalk, WritesTheReferencePixelsInEveryOctantAndSlope)
{
    std::mt19937 random(71);
    const double slopes[] = {0.0, 0.01, 0.25, 0.5, 0.66, 1.0};   // minor over major; the octants swap them
    const std::int64_t lengths[] = {8, 100, 3000};
    for (int round = 0; round < 400; ++round) {
        for (const double slope : slopes) {
            const std::int64_t reach = lengths[round % 3];
            const Segment s = RandomSegment(random, static_cast<std::int64_t>(random() % (reach + 1)), slope);
            const std::ptrdiff_t extra = static_cast<std::ptrdiff_t>(random() % 5);
            ExpectSameAsReference<std::uint32_t>(s, extra, 0x11223344u, 0xffffffffu);
            ExpectSameAsReference<std::uint8_t>(s, extra, 0, 1);
        }
    }
}

// Every segment of spans up to 24 each way: the walk's first turns and its last steps past them, and the
// switch between straight and diagonal plain steps at a minor span of half the steps.
TEST(GdiSolidWalk, WritesTheReferencePixelsForEverySmallSegment)
{
    for (std::int64_t dy = -24; dy <= 24; ++dy) {
        for (std::int64_t dx = -24; dx <= 24; ++dx) {
            ExpectSameAsReference<std::uint32_t>({dx, dy}, 0, 0x11223344u, 0xffffffffu);
            ExpectSameAsReference<std::uint8_t>({dx, dy}, 1, 0, 1);
        }
    }
}

}  // namespace
