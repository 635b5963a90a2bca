// A polygon whose outline and fill are one colour is drawn in one pass, each row's fill and outline pixels
// written together (GdiPolygonScanner::ScanRingWithOutline); one in two colours is filled, then outlined.
// The one pass must cover exactly the pixels the two passes cover: on a clean surface, the ring drawn with a
// red pen and a white brush and the same ring drawn all in white must leave the same pixels not black. Over
// a table of hand-made rings (thin slanted tracks at many angles, round-ended tracks, rings of one to three
// pixels, level and upright edges, rings touching or crossing themselves, concave ones, rings on the
// surface's edges) and a few thousand random ones; under both fill rules, into 32-bit and 1-bit surfaces,
// whole, clipped and bounded to a band of rows. The scanner itself must take every ring it says it takes, and
// cover with it what the two passes cover within the clip it is given: the whole surface, bands whose edges
// cut the ring's rows (one row high, at the surface's top and bottom), and boxes that cut its columns too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_outline_rows.h"
#include "platform/gdi/gdi_scan.h"
#include "platform/gdi/tests/gdi_test_rings.h"

namespace {

constexpr int kSide = 40;
constexpr double kPi = 3.141592653589793;

using Ring = std::vector<GdiPoint>;
using Mask = std::vector<std::uint8_t>;   // kSide * kSide, 1 for a pixel not black

Mask MaskOf(const GdiSurface& s)
{
    Mask m(kSide * kSide, 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            m[static_cast<std::size_t>(y * kSide + x)] = s.Pixel(x, y) != kGdiBlack ? 1 : 0;
    return m;
}

std::string Describe(const Ring& ring)
{
    std::string text;
    for (const GdiPoint& p : ring)
        text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// The outline of a track from a to b, `half` pixels each side, its ends rounded by `steps` points a half
// turn (0: flat ends), the points rounded to pixels as the viewer rounds them.
Ring Track(double ax, double ay, double bx, double by, double half, int steps)
{
    const double along = std::atan2(by - ay, bx - ax);
    Ring ring;
    auto arc = [&](double cx, double cy, double from) {
        const int n = std::max(steps, 1);
        for (int i = 0; i <= n; ++i) {
            const double a = from + kPi * i / n;
            ring.push_back({static_cast<int>(std::lround(cx + half * std::cos(a))),
                            static_cast<int>(std::lround(cy + half * std::sin(a)))});
            if (steps == 0)
                i += n - 1;   // the two corners alone
        }
    };
    arc(ax, ay, along + kPi / 2);
    arc(bx, by, along - kPi / 2);
    return ring;
}

// What the DC draws of the ring on a clean surface, pen and brush of the given colours.
Mask Drawn(const Ring& ring, GdiFillRule rule, int bits, const GdiRect* clip, const GdiRect* band, GdiColor penColour,
           GdiColor brushColour)
{
    auto surface = GdiSurface::Create(kSide, kSide, bits);
    const GdiPen pen = GdiPen::Solid(penColour);
    const GdiBrush brush = GdiBrush::Solid(brushColour);
    GdiDC dc(surface.get());
    dc.SelectPen(&pen);
    dc.SelectBrush(&brush);
    dc.SetPolyFillMode(rule);
    dc.SetClipRect(clip);
    dc.SetBounds(band);
    dc.Polygon(ring.data(), static_cast<int>(ring.size()));
    return MaskOf(*surface);
}

// Whether the scanner is to take the ring in one pass: 3 to 256 points, and either not flat or wholly outside
// the clip (nothing to draw).
bool OnePassTakes(const Ring& ring, const GdiRect& clip)
{
    if (ring.size() < 3 || ring.size() > 256)
        return false;
    GdiRect box{ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (const GdiPoint& p : ring)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    const bool outside = box.right < clip.left || box.left >= clip.right || box.bottom < clip.top || box.top >= clip.bottom;
    return box.top != box.bottom || outside;
}

// The ring drawn in one colour and in two, in every form: both fill rules, both depths, whole, clipped and
// bounded to a band; and the scanner's one pass on its own within each of the clips, which must take the ring
// exactly when it says it does and then cover the same as the two passes within that clip.
::testing::AssertionResult CoversWhatTwoColoursCover(GdiPolygonScanner& scanner, const Ring& ring)
{
    const GdiRect clip{5, 3, 33, 36}, band{0, 12, kSide, 25}, frame{0, 0, kSide, kSide};
    const GdiColor red = GdiRgb(255, 0, 0);
    const struct {
        const char* name;
        const GdiRect *clip, *band;
    } forms[] = {{"", nullptr, nullptr}, {" clipped", &clip, nullptr}, {" in a band", nullptr, &band}};
    const GdiRect scannerClips[] = {frame,          band,          {0, 20, kSide, 21}, {0, 0, kSide, 9},
                                    {0, 31, kSide, kSide}, clip, {17, 0, kSide, 22}, {0, 14, 23, kSide}};
    for (const GdiFillRule rule : {GdiFillRule::Alternate, GdiFillRule::Winding}) {
        const char* ruleName = rule == GdiFillRule::Winding ? " winding" : " alternate";
        for (const auto& form : forms) {
            // Two colours apart in a 32-bit surface (in a 1-bit one, pen and brush are one bit or show apart).
            const Mask twoPasses = Drawn(ring, rule, 32, form.clip, form.band, red, kGdiWhite);
            for (const int bits : {32, 1}) {
                if (Drawn(ring, rule, bits, form.clip, form.band, kGdiWhite, kGdiWhite) != twoPasses)
                    return ::testing::AssertionFailure() << Describe(ring) << ruleName << form.name << " " << bits << "-bit";
            }
        }
        for (const GdiRect& within : scannerClips) {
            auto surface = GdiSurface::Create(kSide, kSide, 32);
            GdiSolidSpans sink(surface->Row32(0), kSide, kGdiWhite);
            const bool taken = scanner.ScanRingWithOutline(ring.data(), static_cast<int>(ring.size()), rule, within, sink);
            const std::string where = std::string(ruleName) + " within (" + std::to_string(within.left) + "," +
                                      std::to_string(within.top) + ")-(" + std::to_string(within.right) + "," +
                                      std::to_string(within.bottom) + ")";
            if (taken != OnePassTakes(ring, within))
                return ::testing::AssertionFailure() << Describe(ring) << where << (taken ? " taken" : " not taken");
            if (taken && MaskOf(*surface) != Drawn(ring, rule, 32, &within, nullptr, red, kGdiWhite))
                return ::testing::AssertionFailure() << Describe(ring) << where << " (the scanner alone)";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(GdiFillWithOutline, HandMadeRingsCoverWhatTwoColoursCover)
{
    std::vector<Ring> rings = {
        // one to three pixels, and rings of no area
        {{7, 7}, {8, 7}, {7, 8}},
        {{7, 7}, {8, 8}, {7, 9}},
        {{7, 7}, {9, 7}, {9, 9}, {7, 9}},
        {{7, 7}, {7, 7}, {7, 7}},
        {{7, 7}, {12, 17}, {7, 7}},
        {{7, 7}, {12, 17}, {20, 9}, {12, 17}},
        {{3, 4}, {3, 5}, {4, 5}},
        // level and upright edges: boxes, a staircase, an L
        {{2, 2}, {30, 2}, {30, 20}, {2, 20}},
        {{2, 2}, {2, 20}, {30, 20}, {30, 2}},
        {{4, 4}, {10, 4}, {10, 8}, {16, 8}, {16, 12}, {22, 12}, {22, 30}, {4, 30}},
        {{5, 5}, {9, 5}, {9, 25}, {25, 25}, {25, 29}, {5, 29}},
        {{6, 6}, {6, 6}, {20, 6}, {20, 6}, {20, 20}, {6, 20}},
        // concave, touching and crossing themselves
        {{5, 5}, {30, 5}, {30, 30}, {22, 30}, {22, 12}, {13, 12}, {13, 30}, {5, 30}},
        {{5, 5}, {30, 30}, {30, 5}, {5, 30}},
        {{5, 5}, {18, 18}, {30, 5}, {30, 30}, {18, 18}, {5, 30}},
        {{20, 2}, {26, 30}, {4, 12}, {36, 12}, {14, 30}},
        {{20, 2}, {26, 30}, {4, 12}, {36, 12}, {14, 30}, {20, 2}, {24, 20}, {16, 20}},
        {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {15, 15}, {25, 15}, {25, 25}, {15, 25}, {15, 15}, {10, 30}},
        // shallow and steep edges ending on one row, ties exactly half way between pixels
        {{2, 10}, {37, 11}, {36, 12}, {3, 11}},
        {{2, 10}, {5, 30}, {8, 10}},
        {{2, 2}, {12, 3}, {22, 4}, {37, 5}, {37, 9}, {2, 6}},
        {{20, 1}, {21, 37}, {19, 37}},
        {{1, 1}, {4, 3}, {7, 5}, {10, 7}, {9, 9}, {0, 3}},
        // at the surface's edges and beyond them
        {{0, 0}, {39, 0}, {39, 39}, {0, 39}},
        {{0, 20}, {20, 0}, {39, 20}, {20, 39}},
        {{-5, 20}, {20, -5}, {45, 20}, {20, 45}},
        {{0, 0}, {39, 1}, {0, 2}},
        {{39, 0}, {39, 39}, {38, 20}},
        // against the edges of the band of rows 12..24 and of the row 20: a bottom vertex on the band's first
        // row and on the row above it, a top vertex on its last row and on the row below it, rings across
        // both edges (a tall zigzag swept as chains, a thin slant), and a level edge on the one row
        {{10, 2}, {20, 12}, {30, 2}},
        {{10, 2}, {20, 11}, {30, 2}},
        {{10, 35}, {20, 24}, {30, 35}},
        {{10, 35}, {20, 25}, {30, 35}},
        {{2, 2}, {6, 38}, {10, 2}, {14, 38}, {18, 2}, {18, 39}, {2, 39}},
        {{3, 1}, {36, 37}, {37, 36}, {4, 0}},
        {{4, 20}, {30, 20}, {20, 30}, {20, 10}},
    };
    // Tracks across every angle: thin ones (the outline of a track of no width or of one pixel), wider ones,
    // round-ended and flat-ended, some reaching the surface's edge.
    for (int degrees = 0; degrees < 360; degrees += 7) {
        const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
        const double length = 8 + degrees % 13;
        rings.push_back(Track(20 - c * length, 20 - s * length, 20 + c * length, 20 + s * length, 0.5, 0));
        rings.push_back(Track(20 - c * length, 20 - s * length, 20 + c * length, 20 + s * length, 1, 2));
        rings.push_back(Track(19.3 - c * length, 20.6 - s * length, 19.7 + c * length, 20.2 + s * length, 2.6, 6));
        rings.push_back(Track(20, 20, 20 + c * 19.4, 20 + s * 19.4, 1.5, 4));
    }
    GdiPolygonScanner scanner;
    for (const Ring& ring : rings)
        ASSERT_TRUE(CoversWhatTwoColoursCover(scanner, ring));
}

// A random ring of the given kind: 0 monotone (a left and a right chain down from a top vertex), 1 any
// points, 2 a zigzag path out and back with its way back moved by at most a pixel (a track thinner than a
// pixel), 3 a round-ended track at any angle and width, 4 a thin outline along a wandering path of short
// steps (a curved track), 5 many points round a centre. Some reach past the surface's edges.
Ring RandomRing(std::mt19937& random, int kind)
{
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); };
    Ring ring;
    switch (kind) {
    case 0: {
        const int top = in(-3, kSide - 2), bottom = in(top + 1, kSide + 2);
        std::vector<int> left{top}, right;
        for (int i = in(0, 5); i > 0; --i)
            left.push_back(in(top, bottom));
        for (int i = in(0, 5); i > 0; --i)
            right.push_back(in(top, bottom));
        std::sort(left.begin(), left.end());
        std::sort(right.begin(), right.end(), std::greater<int>());
        for (int y : left)
            ring.push_back({in(-3, kSide + 2), y});
        ring.push_back({in(-3, kSide + 2), bottom});
        for (int y : right)
            ring.push_back({in(-3, kSide + 2), y});
        break;
    }
    case 1:
        for (int i = in(3, 10); i > 0; --i)
            ring.push_back({in(-3, kSide + 2), in(-3, kSide + 2)});
        break;
    case 2: {
        const int n = in(2, 6);
        for (int i = 0; i < n; ++i)
            ring.push_back({in(0, kSide - 1), in(0, kSide - 1)});
        for (int i = n - 1; i >= 0; --i)
            ring.push_back({ring[static_cast<std::size_t>(i)].x + in(-1, 1), ring[static_cast<std::size_t>(i)].y + in(-1, 1)});
        break;
    }
    case 3: {
        const double a = in(0, 3599) * kPi / 1800, length = in(0, 300) / 10.0;
        const double cx = in(30, 370) / 10.0, cy = in(30, 370) / 10.0;
        ring = Track(cx, cy, cx + length * std::cos(a), cy + length * std::sin(a), in(2, 60) / 10.0, in(0, 8));
        break;
    }
    case 4: {
        const GdiPoint start{in(5, kSide - 5), in(5, kSide - 5)};
        const int n = in(4, 24);
        AppendWanderingTrack(ring, random, start, n, 5);
        break;
    }
    default: {
        const int n = in(20, 300), radius = in(4, 19);
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(2 * kPi * in(0, 9999) / 10000.0);
        std::sort(angles.begin(), angles.end());
        for (double a : angles)
            ring.push_back({20 + static_cast<int>(std::lround(radius * std::cos(a))),
                            20 + static_cast<int>(std::lround(radius * std::sin(a)))});
        break;
    }
    }
    std::rotate(ring.begin(), ring.begin() + in(0, static_cast<int>(ring.size()) - 1), ring.end());
    if (in(0, 1) == 0)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

TEST(GdiFillWithOutline, RandomRingsCoverWhatTwoColoursCover)
{
    std::mt19937 random(7601);
    GdiPolygonScanner scanner;
    for (int round = 0; round < 3000; ++round)
        ASSERT_TRUE(CoversWhatTwoColoursCover(scanner, RandomRing(random, round % 6))) << "round " << round;
}

// The one pass at its limits, where its fixed point is weakest: edges of up to kGdiOutlineMaxHeight rows and one
// row past it, slopes of 1/16383 either way (rounded down, the left-going one loses almost a unit of the
// fraction every row) and 14/16085 (the same loss), a pixel exactly half way 16182 rows down an edge that
// loses the most on its way there (the nudge must cover it), long shallow edges, rings whose chains keep just within and
// just past the sweep's crossings, rings of 256 and 257 points, and points just within and just past the chain
// sweep's coordinates. A surface has at most kGdiMaxSide pixels a side, so the far rings are drawn where they
// fit and handed to the scanner moved by `shift`, its spans moved back: the pen's pixels and the fill's
// ceilings move with the points. The truth is the fill and the outline drawn apart into one 1-bit surface.
struct LimitCase {
    const char* name;
    int width, height;   // the 1-bit surface the ring is drawn in
    Ring ring;
    GdiPoint shift;      // the ring as the scanner is given it: moved by this
    bool onePass;        // whether the scanner takes it in one pass
};

// Spans of a ring moved by `shift`, moved back into a mask of width x height; one reaching outside is a fault.
struct ShiftedMask final : GdiSpanSink {
    ShiftedMask(int w, int h, GdiPoint by) : width(w), height(h), shift(by), mask(static_cast<std::size_t>(w) * h, 0) {}
    void Span(int y, int x0, int x1) override
    {
        y -= shift.y, x0 -= shift.x, x1 -= shift.x;
        if (y < 0 || y >= height || x0 < 0 || x1 > width || x0 >= x1)
            outside = true;
        else
            std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(y) * width + x0, x1 - x0, 1);
    }

    int width, height;
    GdiPoint shift;
    Mask mask;
    bool outside = false;
};

Mask MonoMaskOf(const GdiSurface& s)
{
    Mask m;
    for (int y = 0; y < s.Height(); ++y)
        m.insert(m.end(), s.Row1(y), s.Row1(y) + s.Width());
    return m;
}

// A zigzag of `count` points, `pitch` apart, between rows 0 and `height`, closed along a base below it: a
// ring of count - 1 chains across its height (more where the base crosses them), not monotone.
Ring Zigzag(int count, int pitch, int height)
{
    Ring ring;
    for (int i = 0; i + 1 < count; ++i)
        ring.push_back({pitch * i, i % 2 == 0 ? 0 : height});
    ring.push_back({pitch * (count - 2) / 2, height + 1});
    return ring;
}

Ring Moved(Ring ring, GdiPoint shift)
{
    for (GdiPoint& p : ring)
        p = {p.x + shift.x, p.y + shift.y};
    return ring;
}

::testing::AssertionResult OnePassAtItsLimits(GdiPolygonScanner& scanner, const LimitCase& c)
{
    const GdiPen pen = GdiPen::Solid(kGdiWhite);
    const GdiBrush brush = GdiBrush::Solid(kGdiWhite);
    const Ring moved = Moved(c.ring, c.shift);
    const int count = static_cast<int>(c.ring.size());
    const GdiRect clip{c.shift.x, c.shift.y, c.shift.x + c.width, c.shift.y + c.height};
    for (const GdiFillRule rule : {GdiFillRule::Alternate, GdiFillRule::Winding}) {
        const std::string where = std::string(c.name) + (rule == GdiFillRule::Winding ? " winding" : " alternate");
        auto surface = GdiSurface::Create(c.width, c.height, 1);
        auto draw = [&](const GdiPen* p, const GdiBrush* b) {
            GdiDC dc(surface.get());
            dc.SelectPen(p);
            dc.SelectBrush(b);
            dc.SetPolyFillMode(rule);
            dc.Polygon(c.ring.data(), count);
            return MonoMaskOf(*surface);
        };
        const Mask fill = draw(nullptr, &brush);
        const Mask twoPasses = draw(&pen, nullptr);
        if (c.shift.x == 0 && c.shift.y == 0) {
            surface = GdiSurface::Create(c.width, c.height, 1);
            if (draw(&pen, &brush) != twoPasses)
                return ::testing::AssertionFailure() << where << ": the drawing context";
        }
        ShiftedMask onePass(c.width, c.height, c.shift);
        if (scanner.ScanRingWithOutline(moved.data(), count, rule, clip, static_cast<GdiSpanSink&>(onePass)) != c.onePass)
            return ::testing::AssertionFailure() << where << (c.onePass ? ": not taken" : ": taken");
        if (c.onePass && (onePass.outside || onePass.mask != twoPasses))
            return ::testing::AssertionFailure() << where << ": the one pass";
        // Within a box that cuts the ring's rows in the middle (its long edges begin above it) and leaves out
        // its first column, its last column and its last row: the same pixels inside that box, none outside it.
        GdiPoint far{0, 0};
        for (const GdiPoint& p : c.ring)
            far = {std::max(far.x, p.x), std::max(far.y, p.y)};
        const GdiRect cut{1, c.height / 2, far.x, far.y};
        const GdiRect cutMoved{cut.left + c.shift.x, cut.top + c.shift.y, cut.right + c.shift.x,
                               cut.bottom + c.shift.y};
        ShiftedMask onePassCut(c.width, c.height, c.shift);
        const bool takenCut =
            scanner.ScanRingWithOutline(moved.data(), count, rule, cutMoved, static_cast<GdiSpanSink&>(onePassCut));
        if (takenCut != c.onePass)
            return ::testing::AssertionFailure() << where << (takenCut ? ": taken" : ": not taken") << " within a box";
        Mask twoPassesCut(twoPasses.size(), 0);
        for (int y = cut.top; y < cut.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width);
            std::copy(twoPasses.begin() + static_cast<std::ptrdiff_t>(row) + cut.left,
                      twoPasses.begin() + static_cast<std::ptrdiff_t>(row) + cut.right,
                      twoPassesCut.begin() + static_cast<std::ptrdiff_t>(row) + cut.left);
        }
        if (c.onePass && (onePassCut.outside || onePassCut.mask != twoPassesCut))
            return ::testing::AssertionFailure() << where << ": the one pass within a box";
        ShiftedMask filled(c.width, c.height, c.shift);
        scanner.ScanRing(moved.data(), count, rule, clip, static_cast<GdiSpanSink&>(filled));
        if (filled.outside || filled.mask != fill)
            return ::testing::AssertionFailure() << where << ": the fill";
    }
    return ::testing::AssertionSuccess();
}

TEST(GdiFillWithOutline, RingsAtTheOnePassLimitsCoverWhatTwoPassesCover)
{
    constexpr int kTall = kGdiOutlineMaxHeight;
    constexpr int kFar = 1 << 20;   // the chain sweep's coordinates lie strictly within it
    const Ring tallZigzag = Zigzag(6, 3, kTall - 1);
    const Ring smallZigzag = Zigzag(9, 4, 30);      // box 0..28 x 0..31
    const Ring slanted = {{0, 36}, {36, 0}, {39, 2}, {3, 39}};   // box 0..39 x 0..39
    const LimitCase cases[] = {
        {"slope 1/16383 right", 5, kTall + 1, {{0, 0}, {1, kTall - 1}, {3, kTall - 1}, {2, 0}}, {0, 0}, true},
        {"slope 1/16383 left", 5, kTall + 1, {{1, 0}, {0, kTall - 1}, {2, kTall - 1}, {3, 0}}, {0, 0}, true},
        {"slope 14/16085 right", 20, 16086, {{1, 0}, {15, 16085}, {17, 16085}, {3, 0}}, {0, 0}, true},
        {"slope -44/16368, a tie 16182 rows down", 48, 16370, {{44, 0}, {0, 16368}, {2, 16368}, {46, 0}}, {0, 0}, true},
        {"2^14 rows", 6, kTall + 2, {{0, 0}, {1, kTall}, {4, kTall}, {5, 0}}, {0, 0}, true},
        {"2^14 + 1 rows", 6, kTall + 2, {{0, 0}, {1, kTall + 1}, {4, kTall + 1}, {5, 0}}, {0, 0}, false},
        {"zigzag of 2^14 rows", 18, kTall + 2, tallZigzag, {0, 0}, true},
        {"zigzag of 2^14 + 1 rows", 18, kTall + 2, Zigzag(6, 3, kTall), {0, 0}, false},
        {"16383 columns in one row", kTall, 3, {{0, 0}, {kTall - 1, 1}, {0, 2}}, {0, 0}, true},
        {"16383 columns in seven rows", kTall, 9, {{0, 0}, {kTall - 1, 7}, {kTall - 2, 8}, {3, 1}}, {0, 0}, true},
        {"32766 columns in three rows", 32767, 6, {{0, 0}, {32766, 3}, {0, 5}, {32766, 2}}, {0, 0}, true},
        // 16 chains keeping 16 H + 50 crossings: within the sweep's 2^18 for H = 16380, past them for 16381
        {"16 chains of 16380 rows", 40, 16384, Zigzag(17, 2, 16380), {0, 0}, true},
        {"16 chains of 16381 rows", 40, 16384, Zigzag(17, 2, 16381), {0, 0}, false},
        {"256 points", 1024, 33, Zigzag(256, 4, 30), {0, 0}, true},
        {"257 points", 1024, 33, Zigzag(257, 4, 30), {0, 0}, false},
        {"x just within 2^20", 40, 40, slanted, {kFar - 40, 0}, true},
        {"x just past 2^20", 40, 40, slanted, {kFar - 39, 0}, false},
        {"y just within 2^20", 40, 40, smallZigzag, {0, kFar - 32}, true},
        {"y just past 2^20", 40, 40, smallZigzag, {0, kFar - 31}, false},
        {"x just within -2^20", 40, 40, slanted, {-kFar + 1, 0}, true},
        {"x just past -2^20", 40, 40, slanted, {-kFar, 0}, false},
        {"y just within -2^20", 40, 40, smallZigzag, {5, -kFar + 1}, true},
        {"y just past -2^20", 40, 40, smallZigzag, {5, -kFar}, false},
        {"tall zigzag far right and down", 18, kTall + 2, tallZigzag, {kFar - 13, kFar - kTall - 1}, true},
    };
    GdiPolygonScanner scanner;
    for (const LimitCase& c : cases)
        EXPECT_TRUE(OnePassAtItsLimits(scanner, c));
}

}  // namespace
