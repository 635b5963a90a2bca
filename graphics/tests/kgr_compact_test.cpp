// Board figures on the device: compact point lists (runs, arcs, mirrored views, dropping and clipping of
// polygons), the polygon clipper, compact figure lists with layered areas, play-back of primitive streams,
// and the rows of holes of mesh planes with their drawing in the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "drawmodes/kpat_dsm_wide.h"
#include "drawmodes/kpat_primitive_buffer.h"
#include "geometry/kgeo_arc.h"
#include "graphics/kgr_clip.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_hatch.h"
#include "graphics/kgr_recording_device.h"
#include "graphics/tests/kgr_test_window.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_polygon.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex.h"

namespace {

// A device of 1000 x 1000 pixels showing the world box (0, 0)-(1000, 1000): device y = 1000 - world y.
struct Device : KgrRecordingDevice {
    explicit Device(int scale = 1)
    {
        SetWindowBox(KgeoBox(0, 0, 1000, 1000));
        SetWorldBox(KgeoBox(0, 0, 1000 * scale, 1000 * scale));
    }
    void ConvertAsPolyline() { compactPolyline_ = 1; }   // the points as they map: no dropping or clipping
    int Count(const std::string& prefix) const
    {
        return static_cast<int>(std::count_if(Calls().begin(), Calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

void AppendRecords(std::vector<std::int32_t>& s, int kind, int value, const std::vector<KgeoPoint>& points)
{
    s.insert(s.end(), {kind, value, static_cast<std::int32_t>(points.size()), 0});
    for (const KgeoPoint& p : points) {
        KpatVertex v;
        v.SetPoint(p);
        s.insert(s.end(), {v.header, v.x, v.y, v.width});
    }
}

TEST(KgrCompactPoints, RunsAndArcsBecomeDevicePoints)
{
    Device d;
    std::vector<KgeoPoint> out;
    const std::vector<std::int32_t> run = {KgrCompactRun | 3, 10, 10, 10, 10, 20, 10};
    EXPECT_EQ(d.CompactToDevicePoints(out, run.data(), static_cast<int>(run.size()), 0), 2);   // a repeat drops
    EXPECT_EQ(d.CompactToDevicePoints(out, run.data(), -static_cast<int>(run.size()), 0), 2);  // the sign is not read

    // An arc of 3 pixels radius: start, middle and end.
    const std::vector<std::int32_t> small = {KgrCompactArc | KgrCompactArcCcw, 503, 500, 500, 500, 497, 500};
    ASSERT_EQ(d.CompactToDevicePoints(out, small.data(), 7, 0), 3);
    EXPECT_EQ(out[0], (KgeoPoint{503, 500}));
    EXPECT_EQ(out[1], (KgeoPoint{500, 503}));   // the arc's middle (no window: y is not mirrored)
    EXPECT_EQ(out[2], (KgeoPoint{497, 500}));

    // A larger arc starts at its start in a plain and in an x-mirrored view alike.
    const std::vector<std::int32_t> large = {KgrCompactArc | KgrCompactArcCcw, 600, 500, 500, 500, 400, 500};
    const int n = d.CompactToDevicePoints(out, large.data(), 7, 0);
    ASSERT_GT(n, 3);
    EXPECT_EQ(out[0], (KgeoPoint{600, 500}));
    EXPECT_EQ(out[static_cast<std::size_t>(n - 1)], (KgeoPoint{400, 500}));
    EXPECT_GT(out[static_cast<std::size_t>(n / 2)].y, 500);   // counter-clockwise: through the upper half
    Device mirrored;
    mirrored.ToggleFlipX();
    const int m = mirrored.CompactToDevicePoints(out, large.data(), 7, 0);
    ASSERT_GT(m, 3);
    EXPECT_EQ(out[0], mirrored.MapPoint({600, 500}));
    EXPECT_EQ(out[static_cast<std::size_t>(m - 1)], mirrored.MapPoint({400, 500}));

    // A full circle of any size: its whole approximation, closed.
    const std::vector<std::int32_t> circle = {KgrCompactArc | KgrCompactArcCcw, 510, 500, 500, 500, 510, 500};
    const int c = d.CompactToDevicePoints(out, circle.data(), 7, 0);
    EXPECT_GT(c, 6);
    EXPECT_EQ(out[0], out[static_cast<std::size_t>(c - 1)]);
}

// Runs of many points in a view of 7 world units a pixel, plain and mirrored, where neighbours often land on
// one pixel: the list is every point mapped, each that repeats the one before dropped, also across the
// joins of runs and arcs and when the list holds more points than the buffer did.
TEST(KgrCompactPoints, RunsMapEveryPointAndDropRepeatsAcrossJoins)
{
    std::srand(68);
    for (const bool flip : {false, true}) {
        Device d(7);
        if (flip)
            d.ToggleFlipX();
        std::vector<std::int32_t> words;
        std::vector<KgeoPoint> expected;
        auto expect = [&](const KgeoPoint& p) {
            if (expected.empty() || !(expected.back() == p))
                expected.push_back(p);
        };
        KgeoPoint at{3500, 3500};
        for (int run = 0; run < 40; ++run) {
            const int k = 1 + std::rand() % 60;
            words.push_back(KgrCompactRun | k);
            for (int j = 0; j < k; ++j) {
                at = {at.x + std::rand() % 17 - 8, at.y + std::rand() % 17 - 8};
                words.insert(words.end(), {at.x, at.y});
                expect(d.MapPoint(at));
            }
        }
        std::vector<KgeoPoint> out(4);   // smaller than the list: it grows
        const int m = d.CompactToDevicePoints(out, words.data(), static_cast<int>(words.size()), 0);
        ASSERT_EQ(m, static_cast<int>(expected.size()));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));

        // An arc that starts where a run ends and a run that starts where it ends: no repeat at either join.
        const std::vector<std::int32_t> joined = {KgrCompactRun | 2, 2000, 3500, 2800, 3500,
                                                  KgrCompactArc | KgrCompactArcCcw, 2800, 3500, 3500, 3500, 4200, 3500,
                                                  KgrCompactRun | 2, 4200, 3500, 4200, 2000};
        const int j = d.CompactToDevicePoints(out, joined.data(), static_cast<int>(joined.size()), 0);
        ASSERT_GT(j, 5);
        EXPECT_EQ(out[0], d.MapPoint({2000, 3500}));
        EXPECT_EQ(out[static_cast<std::size_t>(j - 1)], d.MapPoint({4200, 2000}));
        for (int i = 1; i < j; ++i)
            EXPECT_FALSE(out[static_cast<std::size_t>(i - 1)] == out[static_cast<std::size_t>(i)]) << i;
    }
}

// Runs mapped two points at a time give MapPoint's points one by one: in views of several scales, plain,
// mirrored, turned (a view that scaling alone does not map) and moved far off (at scale 1 an offset too
// large for scaling alone, at the larger scales one that scaling takes with its offset), for coordinates at
// the ends of the 32-bit range, negative, zero and whole multiples of the scale (quotients without a
// fraction), in runs of odd and even lengths that repeat points within and across pairs.
TEST(KgrCompactPoints, RunsMapAsMapPointDoesAtEveryCoordinate)
{
    const std::vector<std::int32_t> edges = {INT32_MIN, INT32_MIN + 1, -2100000000, -70001, -7000, -7, -6, -1, 0, 1, 6, 7,
                                             7000, 70001, 2100000000, INT32_MAX - 1, INT32_MAX};
    std::srand(73);
    auto coordinate = [&](int kind) -> std::int32_t {
        if (kind == 0)
            return edges[static_cast<std::size_t>(std::rand()) % edges.size()];
        if (kind == 1)
            return 7 * (std::rand() % 2001 - 1000);
        return std::rand() % 20001 - 10000;
    };
    for (const int scale : {1, 3, 7, 1000}) {
        for (const int view : {0, 1, 2, 3, 4, 5}) {
            Device d(scale);
            if ((view & 1) != 0)
                d.ToggleFlipX();
            if ((view & 2) != 0)
                d.ToggleFlipY();
            if (view == 4) {
                KgeoAffine turn;
                turn.Rotate(0.5);
                d.PushTransform(turn);
            }
            if (view == 5)   // offsets of about 2 * 10^9 / scale device units
                d.SetWorldBox(KgeoBox(2000000000, 2000000000, 2000000000 + 1000 * scale, 2000000000 + 1000 * scale));
            std::vector<std::int32_t> words;
            std::vector<KgeoPoint> expected;
            KgeoPoint previous{0, 0};
            for (int run = 0; run < 200; ++run) {
                const int k = 1 + std::rand() % 6;
                words.push_back(KgrCompactRun | k);
                for (int j = 0; j < k; ++j) {
                    const int kind = std::rand() % 4;
                    const KgeoPoint p = kind == 3 ? previous : KgeoPoint{coordinate(kind), coordinate(std::rand() % 3)};
                    words.insert(words.end(), {p.x, p.y});
                    const KgeoPoint mapped = d.MapPoint(p);
                    if (expected.empty() || !(expected.back() == mapped))
                        expected.push_back(mapped);
                    previous = p;
                }
            }
            std::vector<KgeoPoint> out(2);
            d.ConvertAsPolyline();
            const int m = d.CompactToDevicePoints(out, words.data(), static_cast<int>(words.size()), 0);
            ASSERT_EQ(m, static_cast<int>(expected.size())) << scale << " " << view;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << scale << " " << view;
        }
    }
}

// Arcs of a pixel or less in a view of 1000 world units a pixel, plain and mirrored: one whose ends meet in a
// pixel and whose radius scales to nothing is that pixel alone, whichever way its radius is told; the others
// keep their ends and, when a radius of pixels shows, their walk.
TEST(KgrCompactPoints, ArcsWithinAPixelAreThatPixel)
{
    struct Case {
        const char* what;
        std::int32_t words[7];
        std::vector<KgeoPoint> plain, mirroredX, mirroredXY;
    } cases[] = {
        {"ends in one pixel", {KgrCompactArc | KgrCompactArcCcw, 500100, 500200, 500150, 500200, 500200, 500200},
         {{500, 500}}, {{500, 500}}, {{500, 500}}},
        {"full circle", {KgrCompactArc | KgrCompactArcCcw, 500100, 500200, 500150, 500200, 500100, 500200},
         {{500, 500}}, {{500, 500}}, {{500, 500}}},
        {"across a pixel border", {KgrCompactArc, 500990, 500500, 501000, 500500, 501010, 500500},
         {{500, 500}, {501, 500}}, {{500, 500}, {499, 500}}, {{500, 500}, {499, 500}}},
        {"centre farther than the radius", {KgrCompactArc | KgrCompactArcCcw, 500100, 500500, 500500, 500500, 500900, 500500},
         {{500, 500}}, {{500, 500}}, {{500, 500}}},
        {"centre off the bisector", {KgrCompactArc | KgrCompactArcCcw, 500100, 500200, 500900, 500900, 500200, 500200},
         {{500, 500}}, {{500, 500}}, {{500, 500}}},
        {"negative quarter", {KgrCompactArc, -500100, -500200, -500150, -500300, -500200, -500200},
         {{-500, -500}}, {{1500, -500}}, {{1500, 1500}}},
        // Clockwise from its start round to a point just above it: walked clockwise in the world however
        // the view mirrors it.
        {"radius of two pixels, ends in one",
         {KgrCompactArc, 502000, 500000, 500000, 500000, 502000, 500001},
         {{502, 500}, {501, 499}, {500, 498}, {499, 499}, {498, 500}, {499, 501}, {500, 502}, {501, 501}, {502, 500}},
         {{498, 500}, {499, 499}, {500, 498}, {501, 499}, {502, 500}, {501, 501}, {500, 502}, {499, 501}, {498, 500}},
         {{498, 500}, {499, 501}, {500, 502}, {501, 501}, {502, 500}, {501, 499}, {500, 498}, {499, 499}, {498, 500}}},
    };
    Device plain(1000), mirroredX(1000), mirroredXY(1000);
    mirroredX.ToggleFlipX();
    mirroredXY.ToggleFlipX();
    mirroredXY.ToggleFlipY();
    std::vector<KgeoPoint> out;
    for (const Case& c : cases) {
        const std::pair<Device*, const std::vector<KgeoPoint>*> views[] = {
            {&plain, &c.plain}, {&mirroredX, &c.mirroredX}, {&mirroredXY, &c.mirroredXY}};
        for (const auto& [device, expected] : views) {
            const int n = device->CompactToDevicePoints(out, c.words, 7, 0);
            EXPECT_EQ(std::vector<KgeoPoint>(out.begin(), out.begin() + n), *expected) << c.what;
        }
    }
}

// Half circles of radius 100 beside the right edge of the visible box (0, 0)-(1000, 1000): an arc is walked
// when it reaches into the box, and is its chord when it only touches the edge or stays clear of it, wherever
// its start lies.
TEST(KgrCompactPoints, ArcsAreWalkedOnlyWhereTheyShow)
{
    struct Case {
        const char* what;
        std::int32_t x;   // of the start, the centre and the end
        bool ccw;         // counter-clockwise: through the east of the centre
        bool walked;
    } cases[] = {
        {"start strictly inside", 999, true, true},
        {"start on the edge, arc outside", 1000, true, false},
        {"start on the edge, arc inside", 1000, false, true},
        {"start outside, arc reaching in", 1010, false, true},
        {"start outside, arc clear", 1010, true, false},
    };
    Device d;
    ASSERT_EQ(d.GetVisibleBox(), KgeoBox(0, 0, 1000, 1000));
    std::vector<KgeoPoint> out;
    for (const Case& c : cases) {
        const std::vector<std::int32_t> arc = {KgrCompactArc | (c.ccw ? KgrCompactArcCcw : 0), c.x, 400, c.x, 500, c.x, 600};
        const int n = d.CompactToDevicePoints(out, arc.data(), 7, 0);
        if (c.walked) {
            EXPECT_GT(n, 3) << c.what;
        } else {
            ASSERT_EQ(n, 2) << c.what;
            EXPECT_EQ(out[0], (KgeoPoint{c.x, 400})) << c.what;
            EXPECT_EQ(out[1], (KgeoPoint{c.x, 600})) << c.what;
        }
    }
}

// How many times the closed list of device points winds about p (a point off its edges): 0 outside, and
// inside anything else, as the nonzero fill takes it.
int Winding(const std::vector<KgeoPoint>& points, int n, double px, double py)
{
    int winding = 0;
    for (int i = 0; i < n; ++i) {
        const KgeoPoint& a = points[static_cast<std::size_t>(i)];
        const KgeoPoint& b = points[static_cast<std::size_t>((i + 1) % n)];
        const double side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
        if (a.y <= py && b.y > py && side > 0)
            ++winding;
        else if (a.y > py && b.y <= py && side < 0)
            --winding;
    }
    return winding;
}

// A wide track along an arc of nearly a whole turn is a ring open at a gap: its outline's two sides run
// round in opposite senses, so the nonzero fill leaves the hole empty, whichever way the arc turns, however
// large its radius and however the view mirrors it. The ends of each side lie within a pixel or two on the
// screen, so their walks' ends cannot tell which way they run. The board figures (generated tracks whose
// middle point lies past their end) have radii of 24.9 and 33 mm, shown at 120 um a pixel.
TEST(KgrCompactPoints, AWideArcOfNearlyAWholeTurnIsARing)
{
    struct Case {
        const char* what;
        KgeoPoint start, middle, end;
        std::int32_t width;
        std::int32_t worldPerPixel;
    } cases[] = {
        {"board figure", {22479356, 17190951}, {22479281, 17340486}, {22479206, 17290021}, 20000, 120000},
        {"board figure, clockwise", {22479206, 17290021}, {22479281, 17340486}, {22479356, 17190951}, 20000, 120000},
        {"board figure of radius 33 mm, clockwise", {29359395, 16685617}, {29359422, 16804543}, {29359450, 16723470}, 10000, 120000},
        {"radius 1000, counter-clockwise", {1000, 1}, {-1000, 0}, {1000, -1}, 200, 2},
        {"radius 1000, clockwise", {1000, -1}, {-1000, 0}, {1000, 1}, 200, 2},
        {"radius 100, gap of a pixel", {100, 1}, {-100, 0}, {100, -1}, 40, 1},
    };
    for (const Case& c : cases) {
        const KgeoArc arc(c.start, c.middle, c.end);
        ASSERT_GT(arc.SweepAngle(), 6.2) << c.what;
        KpatPolyline track;
        track.AppendPoint(c.start);
        track.AppendArc(arc);
        track.SetWidth(c.width, -1);
        std::vector<std::int32_t> words;
        std::size_t count = 0;
        {
            KpatDsmWide mode;   // the stream lives as long as its mode
            mode.DrawPolyline(track);
            count = KgrEncodeItems(KpatPrimitiveBuffer::Shared().Words(), KpatPrimitiveBuffer::Shared().Cursor(), words);
        }
        ASSERT_GT(count, 1u) << c.what;
        ASSERT_EQ(words[0] & 0xFFFFFF, static_cast<std::int32_t>(count) - 1) << c.what << ": one outline";
        const KgeoPoint centre = arc.Centre();
        const std::int64_t half = 500LL * c.worldPerPixel;
        for (int flips = 0; flips < 3; ++flips) {
            KgrRecordingDevice d;
            d.SetWindowBox(KgeoBox(0, 0, 1000, 1000));
            d.SetWorldBox(KgeoBox(static_cast<std::int32_t>(centre.x - half), static_cast<std::int32_t>(centre.y - half),
                                  static_cast<std::int32_t>(centre.x + half), static_cast<std::int32_t>(centre.y + half)));
            if (flips >= 1)
                d.ToggleFlipX();
            if (flips == 2)
                d.ToggleFlipY();
            std::vector<KgeoPoint> out;
            const int n = d.CompactToDevicePoints(out, words.data() + 1, static_cast<int>(count) - 1, 0);
            ASSERT_GT(n, 8) << c.what;
            const KgeoPoint mc = d.MapPoint(centre);
            const double r = static_cast<double>(arc.radius) / c.worldPerPixel;
            EXPECT_EQ(Winding(out, n, mc.x + 0.25, mc.y + 0.25), 0) << c.what << ", flips " << flips << ": the hole is filled";
            EXPECT_EQ(Winding(out, n, mc.x + 0.25 + r / 2, mc.y + 0.25), 0) << c.what << ", flips " << flips;
            if (c.width / c.worldPerPixel >= 20) {   // the band shows: its side across from the gap is filled once
                const KgeoPoint far = d.MapPoint({centre.x - arc.radius, centre.y});
                EXPECT_EQ(std::abs(Winding(out, n, far.x + 0.25, far.y + 0.25)), 1) << c.what << ", flips " << flips;
            }
        }
    }
}

TEST(KgrCompactPoints, PolygonsOutsideAreDroppedAndHugeOnesClipped)
{
    Device d;
    std::vector<KgeoPoint> out;
    const std::vector<std::int32_t> far = {KgrCompactRun | 3, 5000, 5000, 5100, 5000, 5100, 5100};
    EXPECT_EQ(d.CompactToDevicePoints(out, far.data(), 7, 0), 0);

    // A sliver hole of 1 pixel: dropped under a solid fill, kept under a hatch.
    const std::vector<std::int32_t> sliver = {KgrCompactRun | 3, 100, 100, 400, 100, 400, 101};
    d.SetFillPattern(1);
    EXPECT_EQ(d.CompactToDevicePoints(out, sliver.data(), 7, 1), 0);
    EXPECT_EQ(d.CompactToDevicePoints(out, sliver.data(), 7, 0), 3);
    d.SetFillPattern(2);
    EXPECT_EQ(d.CompactToDevicePoints(out, sliver.data(), 7, 1), 3);

    // 10,000 pixels wide: clipped to the window widened by 20 pixels.
    const std::vector<std::int32_t> wide = {KgrCompactRun | 4, -5000, 200, 5000, 200, 5000, 800, -5000, 800};
    const int n = d.CompactToDevicePoints(out, wide.data(), 9, 0);
    ASSERT_GE(n, 4);
    for (int i = 0; i < n; ++i) {
        EXPECT_GE(out[static_cast<std::size_t>(i)].x, -20);
        EXPECT_LE(out[static_cast<std::size_t>(i)].x, 1020);
    }
}

TEST(KgrClipPolygon, FollowsTheBoxBorderOutside)
{
    const KgeoBox box(0, 0, 10, 10);
    struct Case {
        const char* what;
        std::vector<KgeoPoint> polygon;
        std::vector<KgeoPoint> clipped;
    } cases[] = {
        {"inside", {{1, 1}, {5, 1}, {5, 5}}, {{1, 1}, {5, 1}, {5, 5}, {1, 1}}},
        {"around the box", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"across one side", {{5, 5}, {20, 5}, {20, 8}, {5, 8}}, {{5, 5}, {10, 5}, {10, 8}, {5, 8}, {5, 5}}},
        {"opposite corners", {{-5, 15}, {15, -5}, {20, 20}}, {{0, 10}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<KgeoPoint> points = c.polygon;
        const int n = KgrClipPolygonToBox(points, static_cast<int>(points.size()), box);
        points.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(points, c.clipped) << c.what;
    }
}

TEST(KgrCompactLists, LayeredAreasFillAsOneSetAndNegativeCountsDrawTheSame)
{
    // A solid square with a hole, as a drawing-mode record encodes it.
    std::vector<std::int32_t> stream;
    AppendRecords(stream, 1, 0, {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    AppendRecords(stream, 1, 1, {{150, 150}, {200, 150}, {200, 200}, {150, 200}});
    AppendRecords(stream, 0, 0, {{0, 0}, {50, 50}});
    const KgrDsmData data(stream.data(), static_cast<int>(stream.size()));
    Device d;
    d.SetFillPattern(1);
    d.DrawCompactFigureList(data.Data(), data.count, KgrDsmArea);
    EXPECT_EQ(d.Count("FillPolygons"), 1);
    EXPECT_NE(d.Text().find(" | "), std::string::npos);   // the outline and its hole in one set
    EXPECT_EQ(d.Count("DrawPolylineRecord"), 0);         // polylines of a layered area are not drawn
    Device e;
    e.DrawCompactFigureList(data.Data(), data.count, 0);   // hollow: every item on its own
    Device f;
    f.DrawCompactFigureList(data.Data(), -data.count, 0);
    EXPECT_EQ(e.Text(), f.Text());
    EXPECT_EQ(e.Count("DrawPolylineRecord 2"), 1);
}

TEST(KgrPlayBack, HolesGroupWithTheSolidBeforeThem)
{
    std::vector<std::int32_t> stream;
    AppendRecords(stream, 1, 0, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    AppendRecords(stream, 1, 1, {{10, 10}, {20, 10}, {20, 20}});
    AppendRecords(stream, 1, 0, {{200, 0}, {300, 0}, {300, 100}});
    AppendRecords(stream, 1, 1, {{210, 10}, {220, 10}, {220, 20}});
    Device d;
    d.SetFillPattern(1);
    d.PlayPrimitiveBuffer(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(d.Count("DrawAreaRecord"), 2);
    EXPECT_EQ(d.Count("DrawAreaRecord") , static_cast<int>(std::count_if(d.Calls().begin(), d.Calls().end(), [](const std::string& c) {
        return c.find("windows 1") != std::string::npos;
    })));

    // Without holes each record is a pattern polygon of its own; a hollow one draws its elements.
    std::vector<std::int32_t> plain;
    AppendRecords(plain, 1, 0, {{0, 0}, {100, 0}, {100, 100}});
    AppendRecords(plain, 1, 0, {{200, 0}, {300, 0}, {300, 100}});
    Device e;
    e.SetFillPattern(1);
    e.PlayPrimitiveBuffer(plain.data(), static_cast<int>(plain.size()));
    EXPECT_EQ(e.Count("DrawPolygon"), 2);
    EXPECT_EQ(e.GetDrawingModeType(), 0);
}

// A stream of more than 2,000 surfaces draws them all.
TEST(KgrPlayBack, EverySurfaceIsDrawnHoweverMany)
{
    std::vector<std::int32_t> stream;
    for (int i = 0; i < 2100; ++i) {
        AppendRecords(stream, 1, 0, {{i, 0}, {i + 1, 0}, {i + 1, 1}});
        AppendRecords(stream, 1, 1, {{i, 0}, {i, 1}, {i + 1, 1}});
    }
    Device d;
    d.SetFillPattern(1);
    d.PlayPrimitiveBuffer(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(d.Count("DrawAreaRecord"), 2100);
}

// A hatch line that crosses more than 1,024 edges keeps every crossing (a comb of 600 teeth).
TEST(KgrHatch, EveryCrossingOfALineIsKept)
{
    std::vector<KgeoPoint> comb = {{0, 0}};
    for (int t = 0; t < 600; ++t) {
        comb.push_back({10 * t, 100});
        comb.push_back({10 * t + 5, 100});
        comb.push_back({10 * t + 5, 10});
        comb.push_back({10 * t + 10, 10});
    }
    comb.push_back({6000, 0});
    comb.push_back({0, 0});
    std::vector<KgrHatchSegment> out;
    KgrHatchRings({comb}, 1.0, 0.0, 50, 50, 50, out);
    EXPECT_EQ(out.size(), 600u);   // one segment a tooth on the line y = 50
}

TEST(KgrPlayBack, ArcsOfAPixelAreChords)
{
    KpatVertex records[4];
    records[0].SetArc(KgeoArc({10, 0}, {11, 0}, {12, 0}, 0));   // radius 1 unit
    records[3].SetPoint({12, 50});
    const KpatPolygon polygon(records, 4);
    Device d(10);   // 10 units a pixel: 2 pixels are 20 units
    d.DrawPatternPolygon(polygon);
    EXPECT_NE(d.Text().find("DrawLineRecord (10,0) (12,0)"), std::string::npos);
    EXPECT_EQ(d.Count("DrawArcRecord"), 0);
}

// A mesh plane of 200 x 100 over a 3 x 2 grid of holes of pitch 40 with the middle hole of row 0 absent.
KpatMeshPlane Plane(std::uint8_t shape, std::int32_t size)
{
    KpatSurface outline(KgeoBox(0, 0, 200, 100));
    std::uint8_t bits[2] = {0xA0, 0xE0};   // row 0: holes 0 and 2; row 1: 0, 1 and 2
    KpatMeshGrid grid;
    grid.origin = {40, 30};
    grid.pitch = 40;
    grid.diameter = size;
    grid.bitmap = bits;
    grid.bitmapSize = 2;
    grid.bitmapBlockSize = 2;
    grid.bytesPerRow = 1;
    grid.holeShape = shape;
    grid.arrangement = KpatMeshFourPoints;
    KpatMeshPlane plane(outline, grid);
    grid.bitmap = nullptr;
    return plane;
}

TEST(KgrMeshRows, RowsAreRunsOfHolesAndShapesSharedFigures)
{
    const std::vector<std::int32_t> outline = {KgrCompactRun | 4, 0, 0, 200, 0, 200, 100, 0, 100};
    KgrMeshPlane round(outline.data(), static_cast<int>(outline.size()));
    round.BuildHoleRows(Plane(KpatMeshRound, 16), 0);
    ASSERT_NE(round.Rows(), nullptr);
    ASSERT_EQ(round.Rows()->rows.size(), 3u);   // (0, 0) alone, (2, 0) alone, row 1 of three
    EXPECT_EQ(round.Rows()->rows[2].count, 3);
    EXPECT_EQ(round.Rows()->rows[0].figure, nullptr);
    const KgrHoleRows* first = round.Rows();
    round.BuildHoleRows(Plane(KpatMeshSquare, 10), 0);
    EXPECT_EQ(round.Rows(), first);   // built once
}

TEST(KgrMeshRows, TheWindowCutsTheHolesOutOfThePlane)
{
    KgrTestWindow t(220, 120, 0);
    t.window.SetColor(kRed);
    t.window.SetFillPattern(1);
    std::vector<std::int32_t> stream;
    AppendRecords(stream, 1, 0, {{0, 0}, {200, 0}, {200, 100}, {0, 100}});
    KgrMeshPlane mesh(stream.data(), static_cast<int>(stream.size()));
    mesh.flags = KgrDsmArea;
    mesh.BuildHoleRows(Plane(KpatMeshSquare, 16), 0);
    t.window.DrawMeshPlaneRecord(mesh);
    const GdiColor red = t.table.GetColor(kRed);
    EXPECT_EQ(t.At(40, 120 - 30), t.table.GetColor(0));   // a hole's centre: the hole colour
    EXPECT_EQ(t.At(80, 120 - 30), red);                   // the absent hole
    EXPECT_EQ(t.At(60, 120 - 50), red);                   // between the holes
}

}  // namespace
