// Pixel rules of the raster engine's drawing calls on 16 x 16 surfaces, as ASCII art: the last-pixel rule
// of lines, the half-open rectangle, polygon fill rules, ellipses, raster operations and the clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_scan.h"
#include "platform/gdi/tests/gdi_test_art.h"

namespace {

constexpr GdiColor kRed = GdiRgb(255, 0, 0);
constexpr GdiColor kGreen = GdiRgb(0, 255, 0);

class GdiDrawTest : public testing::Test {
protected:
    void SetUp() override { dc_.SelectPen(&white_); }

    std::unique_ptr<GdiSurface> surface_ = Surface16();
    GdiDC dc_{surface_.get()};
    GdiPen white_ = GdiPen::Solid(kGdiWhite);
    GdiPen red_ = GdiPen::Solid(kRed);
    GdiBrush green_ = GdiBrush::Solid(kGreen);
};

TEST_F(GdiDrawTest, LineLeavesOutItsLastPixel)
{
    dc_.MoveTo(2, 1);
    dc_.LineTo(7, 1);       // horizontal: x 2..6
    dc_.MoveTo(1, 3);
    dc_.LineTo(1, 3);       // zero length: nothing
    dc_.MoveTo(9, 8);
    dc_.LineTo(9, 3);       // upwards: y 8..4
    dc_.MoveTo(2, 10);
    dc_.LineTo(6, 14);      // diagonal: 4 pixels
    dc_.MoveTo(8, 10);
    dc_.LineTo(12, 12);     // shallow, with ties at x 9 and 11: they stay on the start's side
    EXPECT_EQ(ArtOf(*surface_), Art({
                                    "................",
                                    "..#####.........",
                                    "................",
                                    "................",
                                    ".........#......",
                                    ".........#......",
                                    ".........#......",
                                    ".........#......",
                                    ".........#......",
                                    "................",
                                    "..#.....##......",
                                    "...#......##....",
                                    "....#...........",
                                    ".....#..........",
                                    "................",
                                    "................",
                                }));
}

TEST_F(GdiDrawTest, ClosedFivePointBoxCoversItsFourCornersOnce)
{
    const GdiPoint box[5] = {{2, 2}, {9, 2}, {9, 6}, {2, 6}, {2, 2}};
    dc_.SetRop2(GdiRop2::XorPen);   // a pixel drawn twice would come out black again
    dc_.Polyline(box, 5);
    const std::string art = ArtOf(*surface_);
    EXPECT_EQ(art.substr(0, 17 * 8), Art({
                                         "................",
                                         "................",
                                         "..########......",
                                         "..#......#......",
                                         "..#......#......",
                                         "..#......#......",
                                         "..########......",
                                         "................",
                                     }));
}

TEST_F(GdiDrawTest, RectangleCoversLeftTopNotRightBottom)
{
    dc_.SelectPen(&red_);
    dc_.SelectBrush(&green_);
    dc_.Rectangle(2, 1, 8, 5);
    dc_.Rectangle(12, 9, 10, 14);   // corners given the other way round
    dc_.Rectangle(3, 8, 3, 12);     // empty
    dc_.Rectangle(5, 10, 6, 13);    // one pixel wide: all pen
    EXPECT_EQ(ArtOf(*surface_), Art({
                                    "................",
                                    "..RRRRRR........",
                                    "..RGGGGR........",
                                    "..RGGGGR........",
                                    "..RRRRRR........",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "..........RR....",
                                    ".....R....RR....",
                                    ".....R....RR....",
                                    ".....R....RR....",
                                    "..........RR....",
                                    "................",
                                    "................",
                                }));
}

// Without a pen a rectangle is its inside alone, [l, r) x [t, b) cut to the clip, in a solid brush copied
// or through exclusive-or (each pixel touched once); boxes inside, across and wholly outside the clip,
// corners either way round.
TEST_F(GdiDrawTest, RectangleWithoutAPenFillsItsBoxCutToTheClip)
{
    const GdiRect clip{2, 3, 13, 12};
    const struct {
        int l, t, r, b;
    } boxes[] = {{4, 5, 9, 8}, {-3, -2, 6, 7}, {10, 9, 20, 30}, {14, 4, 1, 6}, {0, 12, 16, 16}, {5, 5, 5, 9}};
    for (const GdiRop2 rop : {GdiRop2::CopyPen, GdiRop2::XorPen}) {
        for (const auto& box : boxes) {
            surface_->Fill(kGdiBlack);
            dc_.SelectPen(nullptr);
            dc_.SelectBrush(&green_);
            dc_.SetRop2(rop);
            dc_.SetClipRect(&clip);
            dc_.Rectangle(box.l, box.t, box.r, box.b);
            const int l = std::min(box.l, box.r), r = std::max(box.l, box.r);
            const int t = std::min(box.t, box.b), b = std::max(box.t, box.b);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const bool in = x >= l && x < r && y >= t && y < b && x >= clip.left && x < clip.right &&
                                    y >= clip.top && y < clip.bottom;
                    ASSERT_EQ(surface_->Pixel(x, y), in ? kGreen : kGdiBlack)
                        << x << "," << y << " box " << box.l << " " << box.t << " " << box.r << " " << box.b
                        << (rop == GdiRop2::XorPen ? " xor" : "");
                }
            }
        }
    }
}

// The clip that drawing is cut to follows every change of its parts: the surface selected (larger or
// smaller than the one before), the clip rectangle and the bounds.
TEST(GdiDrawClip, FollowsTheSurfaceTheClipAndTheBounds)
{
    auto small = GdiSurface::Create(16, 16, 32), wide = GdiSurface::Create(40, 8, 32);
    const GdiBrush green = GdiBrush::Solid(kGreen);
    GdiDC dc(small.get());
    dc.SelectPen(nullptr);
    dc.SelectBrush(&green);
    auto covered = [](const GdiSurface& s) {
        int n = 0;
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x)
                n += s.Pixel(x, y) == kGreen ? 1 : 0;
        return n;
    };
    dc.SelectSurface(wide.get());
    dc.Rectangle(-5, -5, 100, 100);
    EXPECT_EQ(covered(*wide), 40 * 8);   // the wide surface whole, past the small one's width
    wide->Fill(kGdiBlack);
    const GdiRect clip{10, 2, 30, 50};
    dc.SetClipRect(&clip);
    dc.Rectangle(-5, -5, 100, 100);
    EXPECT_EQ(covered(*wide), 20 * 6);
    dc.SelectSurface(small.get());
    dc.Rectangle(-5, -5, 100, 100);
    EXPECT_EQ(covered(*small), 6 * 14);   // the clip cut to the small surface
    small->Fill(kGdiBlack);
    const GdiRect band{0, 4, 16, 8};
    dc.SetBounds(&band);
    dc.Rectangle(-5, -5, 100, 100);
    EXPECT_EQ(covered(*small), 6 * 4);
    small->Fill(kGdiBlack);
    dc.SetClipRect(nullptr);
    dc.Rectangle(-5, -5, 100, 100);
    EXPECT_EQ(covered(*small), 16 * 4);
}

TEST_F(GdiDrawTest, PolygonFillRules)
{
    // A five-pointed star drawn in one stroke: its centre winds twice.
    const GdiPoint star[5] = {{8, 0}, {13, 15}, {0, 5}, {16, 5}, {3, 15}};
    dc_.SelectBrush(&green_);
    dc_.PaintRegion(star, 5, GdiFillRule::Alternate);
    const std::string alternate = ArtOf(*surface_);
    dc_.PaintRegion(star, 5, GdiFillRule::Winding);
    const std::string winding = ArtOf(*surface_);
    EXPECT_EQ(alternate[8 * 17 + 8], '.');   // the centre is outside by the alternate rule
    EXPECT_EQ(winding[8 * 17 + 8], 'G');     // and inside by the winding rule
    // A square polygon covers [l, r) x [t, b); Polygon adds the closed outline with the pen.
    surface_->Fill(kGdiBlack);
    const GdiPoint square[4] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    dc_.PaintRegion(square, 4, GdiFillRule::Winding);
    const GdiPoint square2[4] = {{8, 1}, {12, 1}, {12, 4}, {8, 4}};
    dc_.SelectPen(&red_);
    dc_.Polygon(square2, 4);
    EXPECT_EQ(ArtOf(*surface_).substr(0, 17 * 6), Art({
                                                      "................",
                                                      ".GGGG...RRRRR...",
                                                      ".GGGG...RGGGR...",
                                                      ".GGGG...RGGGR...",
                                                      "........RRRRR...",
                                                      "................",
                                                  }));
}

// Rings that go out and come back over the same points (the outline of a path of no width) enclose nothing;
// rings that nearly do (one point off, or not closed on their first point) enclose what the scanner's
// general sweep of their edges says. The fill's pixels must be the sweep's under both rules.
TEST_F(GdiDrawTest, RingsRetracingThemselvesFillWhatTheGeneralSweepFills)
{
    struct Case {
        const char* name;
        std::vector<GdiPoint> ring;
        bool empty;
    };
    const Case cases[] = {
        {"out and back, three points", {{2, 1}, {13, 14}, {2, 1}}, true},
        {"out and back, odd", {{1, 2}, {6, 13}, {9, 3}, {14, 12}, {9, 3}, {6, 13}, {1, 2}}, true},
        {"out and back, even", {{1, 2}, {6, 13}, {14, 4}, {14, 4}, {6, 13}, {1, 2}}, true},
        {"out and back across itself", {{0, 0}, {15, 15}, {15, 0}, {0, 15}, {15, 0}, {15, 15}, {0, 0}}, true},
        {"one point off on the way back", {{1, 2}, {6, 13}, {9, 3}, {14, 12}, {10, 3}, {6, 13}, {1, 2}}, false},
        {"not closed on its first point", {{1, 2}, {6, 13}, {14, 4}, {6, 13}, {2, 2}}, false},
        {"a thin triangle", {{2, 1}, {13, 14}, {3, 1}}, false},
    };
    class Pixels final : public GdiSpanSink {
    public:
        std::string art = std::string(16 * 17, '.');
        void Span(int y, int x0, int x1) override
        {
            for (int x = x0; x < x1; ++x)
                art[static_cast<std::size_t>(y * 17 + x)] = 'G';
        }
    };
    dc_.SelectBrush(&green_);
    for (const Case& c : cases) {
        for (GdiFillRule rule : {GdiFillRule::Alternate, GdiFillRule::Winding}) {
            surface_->Fill(kGdiBlack);
            const int count = static_cast<int>(c.ring.size());
            dc_.PaintRegion(c.ring.data(), count, rule);
            GdiPolygonScanner scanner;
            scanner.AddRing(c.ring.data(), count);
            Pixels swept;
            scanner.Scan(rule, surface_->Bounds(), static_cast<GdiSpanSink&>(swept));
            for (std::size_t row = 16; row < swept.art.size(); row += 17)
                swept.art[row] = '\n';
            EXPECT_EQ(ArtOf(*surface_), swept.art) << c.name;
            EXPECT_EQ(swept.art.find('G') == std::string::npos, c.empty) << c.name;
        }
    }
}

TEST_F(GdiDrawTest, EllipsesStayInsideTheirBoxes)
{
    dc_.EllipseOutline(1, 1, 8, 8);    // a 7 x 7 circle outline: the full-ellipse arc
    dc_.SelectPen(&red_);
    dc_.SelectBrush(&green_);
    dc_.EllipseFill(9, 1, 15, 7);      // a 6 x 6 pie
    dc_.EllipseFill(2, 11, 4, 13);     // a 2 x 2 box: the smallest circle
    dc_.EllipseOutline(6, 10, 14, 14); // 8 x 4
    EXPECT_EQ(ArtOf(*surface_), Art({
                                    "................",
                                    "...###....RRRR..",
                                    "..#...#..RGGGGR.",
                                    ".#.....#.RGGGGR.",
                                    ".#.....#.RGGGGR.",
                                    ".#.....#.RGGGGR.",
                                    "..#...#...RRRR..",
                                    "...###..........",
                                    "................",
                                    "................",
                                    ".......RRRRRR...",
                                    "..RR..R......R..",
                                    "..RR..R......R..",
                                    ".......RRRRRR...",
                                    "................",
                                    "................",
                                }));
}

TEST_F(GdiDrawTest, XorTwiceRestoresAndClipCutsEverything)
{
    surface_->SetPixel(4, 4, kRed);
    dc_.SelectBrush(&green_);
    dc_.SetRop2(GdiRop2::XorPen);
    dc_.EllipseFill(0, 0, 9, 9);
    EXPECT_NE(surface_->Pixel(4, 4), kRed);
    dc_.EllipseFill(0, 0, 9, 9);
    EXPECT_EQ(ArtOf(*surface_), ArtOf(*[] {
        auto s = Surface16();
        s->SetPixel(4, 4, kRed);
        return s;
    }()));

    dc_.SetRop2(GdiRop2::CopyPen);
    const GdiRect clip{4, 4, 8, 8};
    dc_.SetClipRect(&clip);
    dc_.Rectangle(0, 0, 16, 16);
    dc_.MoveTo(0, 0);
    dc_.LineTo(16, 16);
    dc_.EllipseOutline(0, 0, 16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (x < 4 || x >= 8 || y < 4 || y >= 8) {
                EXPECT_EQ(surface_->Pixel(x, y), kGdiBlack) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(surface_->Pixel(5, 5), kGdiWhite);   // the diagonal inside the clip
}

TEST_F(GdiDrawTest, DottedPenAlternatesAcrossVertices)
{
    GdiPen dot = GdiPen::Dot(kGdiWhite);
    dc_.SelectPen(&dot);
    dc_.SetBkMode(GdiBkMode::Transparent);
    const GdiPoint path[3] = {{0, 1}, {5, 1}, {5, 6}};
    dc_.Polyline(path, 3);
    dc_.SetBkMode(GdiBkMode::Opaque);
    dc_.SetBkColor(kRed);
    dc_.MoveTo(0, 8);
    dc_.LineTo(6, 8);
    EXPECT_EQ(ArtOf(*surface_).substr(0, 17 * 9), Art({
                                                      "................",
                                                      "#.#.#...........",
                                                      ".....#..........",
                                                      "................",
                                                      ".....#..........",
                                                      "................",
                                                      "................",
                                                      "................",
                                                      "#R#R#R..........",
                                                  }));
}

TEST_F(GdiDrawTest, GeometricPenStrokesItsWidthAlongItsDash)
{
    GdiPen pen = GdiPen::Geometric(kGdiWhite, 3, {4, 2});
    dc_.SelectPen(&pen);
    dc_.MoveTo(1, 3);
    dc_.LineTo(15, 3);
    EXPECT_EQ(ArtOf(*surface_).substr(0, 17 * 6), Art({
                                                      "................",
                                                      "................",
                                                      ".####..####..##.",
                                                      ".####..####..##.",
                                                      ".####..####..##.",
                                                      "................",
                                                  }));
}

// A dashed line that runs far off the surface keeps its dash phase but costs only its visible part: the same
// pixels as the line started at a point of equal phase just outside (two billion one-pixel dashes would
// otherwise be walked one by one).
TEST_F(GdiDrawTest, GeometricDashesFarOffTheSurfaceKeepTheirPhase)
{
    GdiPen pen = GdiPen::Geometric(kGdiWhite, 1, {1, 1});
    dc_.SelectPen(&pen);
    dc_.MoveTo(-4, 7);
    dc_.LineTo(20, 7);
    const std::string near = ArtOf(*surface_);
    auto far = Surface16();
    GdiDC farDc(far.get());
    farDc.SelectPen(&pen);
    farDc.MoveTo(-2000000000, 7);
    farDc.LineTo(2000000000, 7);
    farDc.LineTo(2000000000, -2000000000);
    EXPECT_EQ(ArtOf(*far), near);
    EXPECT_NE(near.find('#'), std::string::npos);
}

// Coordinates at the 32-bit limits are cut to the surface: no overflow, no hang, the visible part drawn.
TEST_F(GdiDrawTest, CoordinatesAtTheLimitsAreClipped)
{
    dc_.SelectBrush(&green_);
    dc_.MoveTo(INT32_MIN, 5);
    dc_.LineTo(INT32_MAX, 5);
    const GdiPoint huge[3] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}};
    dc_.Polygon(huge, 3);
    dc_.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    dc_.EllipseFill(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    dc_.PatBlt(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kGdiPatCopy);
    EXPECT_EQ(surface_->Pixel(0, 0), kGreen);
    EXPECT_EQ(surface_->Pixel(15, 15), kGreen);
}

TEST(GdiSurfaceTest, RefusesSizesThatCannotBeAllocatedRight)
{
    EXPECT_EQ(GdiSurface::Create(0, 10, 32), nullptr);
    EXPECT_EQ(GdiSurface::Create(10, -1, 32), nullptr);
    EXPECT_EQ(GdiSurface::Create(kGdiMaxSide + 1, 1, 32), nullptr);
    EXPECT_EQ(GdiSurface::Create(kGdiMaxSide, kGdiMaxSide, 32), nullptr);   // too many pixels
    EXPECT_EQ(GdiSurface::Create(10, 10, 8), nullptr);
    ASSERT_NE(GdiSurface::Create(1920, 1080, 1), nullptr);
}

// The address space the process has mapped, in kB (VmSize of /proc/self/status).
long MappedKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}

// Surfaces on either side of a huge page's worth of pixels, of both depths: each starts black to its last
// pixel and holds what is drawn there; and the memory of those mapped for their pixels (from a huge page
// on), made and dropped again and again, is given back or kept for the next surface of its size, so that
// no more is mapped.
TEST(GdiSurfaceTest, LargeSurfacesStartBlackAndGiveTheirMemoryBack)
{
    const struct {
        int width, height, bits;
    } sizes[] = {{1023, 512, 32}, {1024, 512, 32}, {1031, 517, 32}, {2047, 1024, 1}, {2053, 1031, 1}, {8192, 8192, 32}};
    long before = -1;
    for (int round = 0; round < 8; ++round) {
        for (const auto& size : sizes) {
            const int w = size.width, h = size.height;
            const bool mapped = std::int64_t{w} * h * (size.bits == 32 ? 4 : 1) >= 2 << 20;
            if (round > 0 && !mapped)   // the heap keeps what it likes
                continue;
            auto surface = GdiSurface::Create(w, h, size.bits);
            ASSERT_NE(surface, nullptr);
            if (round == 0 && w < 8192) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(surface->Pixel(x, y), kGdiBlack) << w << " x " << h << " at " << x << "," << y;
            }
            surface->SetPixel(w - 1, h - 1, kGdiWhite);
            EXPECT_EQ(surface->Pixel(w - 1, h - 1), kGdiWhite);
            EXPECT_EQ(surface->Pixel(w - 2, h - 1), kGdiBlack);
        }
        if (round == 0)
            before = MappedKb();
    }
    EXPECT_LT(MappedKb() - before, 2048) << "kB kept of surfaces dropped";
}

// Runs of every length from every alignment: exactly the run changes (the wide stores and the overlapping
// tail never reach past either end).
TEST(GdiSurfaceTest, FillPixelsWritesExactlyItsRun)
{
    std::uint32_t row[80];
    for (int start = 0; start < 8; ++start) {
        for (int n = 0; n <= 72; ++n) {
            std::fill(std::begin(row), std::end(row), 0u);
            GdiFillPixels(row + start, n, 0xABCDEF);
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(row[x], x >= start && x < start + n ? 0xABCDEFu : 0u) << "start " << start << " length " << n;
        }
    }
}

}  // namespace
