// The bands of a banded redraw: edges cut to equal shares of the rows' cost (however uneven), every band
// at least its least height, none empty or overlapping, the first at the frame's top and the last at its
// bottom; the first rows' costs asked only when bands are made; and the figures of drawing-mode records
// that reach a band, however little or whatever their boxes, drawn by that band.
#include "graphics/kgr_banded_redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_line.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_dsm_data.h"
#include "kgr_test_window.h"
#include "pattern/kpat_vertex.h"

namespace {

double CostOf(const std::vector<double>& cost, int from, int to)
{
    double sum = 0;
    for (int r = from; r < to; ++r)
        sum += cost[static_cast<std::size_t>(r)];
    return sum;
}

// Rows of `height` costing 1, with `heavy` rows costing `weight` from row `at` on.
std::vector<double> Costs(int height, int at, int heavy, double weight)
{
    std::vector<double> cost(static_cast<std::size_t>(height), 1.0);
    std::fill_n(cost.begin() + at, heavy, weight);
    return cost;
}

TEST(BandEdges, EvenCostFromUnevenRows)
{
    const struct {
        const char* rows;
        std::vector<double> cost;
        int bands;
    } cases[] = {
        {"even", Costs(1080, 0, 0, 1), 8},
        {"a dense stripe in the middle", Costs(1080, 500, 300, 10), 8},
        {"dense at the top", Costs(1080, 0, 300, 20), 6},
        {"dense at the bottom", Costs(1000, 900, 100, 20), 4},
        {"costs rising row by row", [] {
             std::vector<double> cost;
             for (int r = 0; r < 700; ++r)
                 cost.push_back(r * r);
             return cost;
         }(), 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::vector<int> edges = KgrEdgesOfEvenCost(c.cost, c.bands, 32);
        ASSERT_EQ(edges.size(), static_cast<std::size_t>(c.bands) + 1);
        EXPECT_EQ(edges.front(), 0);
        EXPECT_EQ(edges.back(), static_cast<int>(c.cost.size()));
        const double share = CostOf(c.cost, 0, edges.back()) / c.bands;
        const double costliest = *std::max_element(c.cost.begin(), c.cost.end());
        for (int b = 0; b < c.bands; ++b) {
            EXPECT_GE(edges[b + 1] - edges[b], 32) << "band " << b;
            EXPECT_NEAR(CostOf(c.cost, edges[b], edges[b + 1]), share, costliest) << "band " << b;
        }
    }
}

TEST(BandEdges, LeastHeightWinsWhereTheCostIsInAFewRows)
{
    // All the cost in one row, at the top, in the middle and at the bottom: the bands cannot be even, but
    // each keeps its least height, in order, covering every row once.
    for (const int row : {0, 300, 599}) {
        SCOPED_TRACE(row);
        std::vector<double> cost(600, 0.0);
        cost[static_cast<std::size_t>(row)] = 5;
        const std::vector<int> edges = KgrEdgesOfEvenCost(cost, 5, 40);
        ASSERT_EQ(edges.size(), 6u);
        EXPECT_EQ(edges.front(), 0);
        EXPECT_EQ(edges.back(), 600);
        for (std::size_t b = 0; b + 1 < edges.size(); ++b)
            EXPECT_GE(edges[b + 1] - edges[b], 40) << "band " << b;
    }
    // Exactly enough rows: every band its least height.
    EXPECT_EQ(KgrEdgesOfEvenCost(Costs(120, 0, 10, 100), 3, 40), (std::vector<int>{0, 40, 80, 120}));
}

TEST(BandEdges, NoneWithoutCostOrRows)
{
    EXPECT_TRUE(KgrEdgesOfEvenCost(std::vector<double>(500, 0.0), 4, 32).empty());
    EXPECT_TRUE(KgrEdgesOfEvenCost(std::vector<double>(127, 1.0), 4, 32).empty());
    EXPECT_TRUE(KgrEdgesOfEvenCost({}, 1, 32).empty());
    EXPECT_EQ(KgrEdgesOfEvenCost(std::vector<double>(50, 1.0), 1, 32), (std::vector<int>{0, 50}));
}

constexpr int kPolylineItem = 0;
constexpr int kPolygonItem = 1;

// A drawing-mode record of one polygon item (or another item kind), with the given box; drawn as its
// figure list however thin it is, when `full`.
void AddModeRecord(KgrDisplayList& list, const std::vector<KpatVertex>& vertices, const KgeoBox& box,
                   int item = kPolygonItem, bool full = false)
{
    std::vector<std::int32_t> stream{item, 0, static_cast<std::int32_t>(vertices.size()), 0};
    for (const KpatVertex& v : vertices)
        stream.insert(stream.end(), {v.header, v.x, v.y, v.width});
    KgrDsmData record(stream.data(), static_cast<int>(stream.size()));
    record.SetExtent(box.Rep());
    if (full)
        record.flags = KgrDsmAlwaysFull;
    ASSERT_NE(list.AddPreparedRecord(record, 3, 1, 1), 0);
}

std::vector<KpatVertex> Vertices(std::initializer_list<KgeoPoint> points)
{
    std::vector<KpatVertex> vertices;
    for (const KgeoPoint& p : points) {
        vertices.emplace_back();
        vertices.back().SetPoint(p);
    }
    return vertices;
}

// The list drawn by the window alone, then in four bands: the two pictures.
std::pair<std::string, std::string> DrawnAloneAndInBands(KgrTestWindow& test, KgrDisplayList& list)
{
    KgrBandedRedraw alone(test.window, 1);
    EXPECT_EQ(alone.Draw(list), 1);
    std::string own = ArtOfCanvas(test.canvas);
    KgrBandedRedraw banded(test.window, 4);
    EXPECT_EQ(banded.Draw(list), 4);
    return {std::move(own), ArtOfCanvas(test.canvas)};
}

// One polyline drawing-mode record with the given box, drawn as its figure list in red in `lineStyle` on a
// window of 160 x 256 pixels showing `world`: the window alone's picture and the four bands' picture.
std::pair<std::string, std::string> PolylineAloneAndInBands(const KgeoBox& world, int lineStyle,
                                                            const std::vector<KpatVertex>& polyline, const KgeoBox& box)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(world);
    KgrDisplayList list(&test.context, 3);
    list.AddChangePen(kRed, 3, 1, 1);
    if (lineStyle != 0)
        list.AddLineStyle(lineStyle, 3, 1, 1);
    AddModeRecord(list, polyline, box, kPolylineItem, true);
    return DrawnAloneAndInBands(test, list);
}

// Drawing-mode records are tested against a band's rows grown only by the rounding of points to pixels,
// by their boxes and, where a box misses, by their figures: squares whose edges lie a fraction of a row
// beyond a band's edge, above and below, where rounding puts their outline in the band's first or last
// row; squares whose record box holds only their far half; and arcs whose chord and box lie rows above a
// band that they bulge into. Each band draws them as the window alone does.
TEST(BandedRecords, FiguresReachingABandAreDrawnByIt)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));   // ten world units a pixel: pixel row 256 - y / 10
    KgrDisplayList list(&test.context, 3);
    list.AddChangePen(kRed, 3, 1, 1);
    list.AddFillPattern(1, 3, 1, 1);
    int x = 20;
    for (const int edge : {64, 128, 192}) {   // the edges of four bands of equal rows
        for (const int offset : {-7, -4, 4, 7}) {   // tenths of a row
            for (const int side : {-1, 1}) {        // the square above the edge, or below it
                const std::int32_t near = (256 - edge) * 10 - offset;
                const std::int32_t far = near - side * 25;
                const auto square = Vertices({{x, near}, {x + 30, near}, {x + 30, far}, {x, far}});
                AddModeRecord(list, square, KgeoBox(x, std::min(near, far), x + 30, std::max(near, far)));
                AddModeRecord(list, square, KgeoBox(x + 40, far, x + 45, far + side * 40));   // misses the square
                x += 45;
            }
        }
        // A chord 3 rows above the edge, the arc below it 6 rows deep.
        const std::int32_t chord = (256 - edge) * 10 + 30;
        std::vector<KpatVertex> arc = Vertices({{x, chord}});
        KpatVertex walk[3];
        walk[0].SetArc(KgeoArc(KgeoPoint{x, chord}, KgeoPoint{x + 60, chord}, KgeoPoint{x + 120, chord}, 0));
        arc.insert(arc.end(), walk, walk + 3);
        const auto top = Vertices({{x + 120, chord + 20}, {x, chord + 20}});
        arc.insert(arc.end(), top.begin(), top.end());
        AddModeRecord(list, arc, KgeoBox(x, chord, x + 120, chord + 20));
        x += 130;
    }
    const auto [own, banded] = DrawnAloneAndInBands(test, list);
    EXPECT_EQ(banded, own);
}

// What rounding and the line style move out of a figure's extent: a polyline in line style 4 (drawn three
// pixels wide) a row or two above a band's edge at an odd scale, and a polyline a fraction of a pixel left
// of the window, which lands in its first column, in a record whose box lies elsewhere. Bands draw each as
// the window alone does.
TEST(BandedRecords, WideStylesAndFiguresLeftOfTheWindowAreDrawnByTheBandsTheyReach)
{
    struct Scene {
        KgeoBox world;
        int lineStyle;
        std::vector<KpatVertex> polyline;
        KgeoBox box;
    };
    std::vector<Scene> scenes;
    for (std::int32_t y = 1219; y <= 1241; ++y)   // device rows 61 and 62; the second band starts at 64
        scenes.push_back(
            {KgeoBox(-1237, -3331, 2496, 2642), 4, Vertices({{0, y}, {400, y - 5}}), KgeoBox(0, y - 5, 400, y)});
    scenes.push_back({KgeoBox(0, 0, 1600, 2560), 0, Vertices({{-4, 700}, {-4, 1200}}), KgeoBox(20, 1310, 120, 1400)});
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(testing::Message() << "style " << scene.lineStyle << " from y " << scene.polyline[0].y);
        const auto [own, banded] = PolylineAloneAndInBands(scene.world, scene.lineStyle, scene.polyline, scene.box);
        ASSERT_NE(own.find('R'), std::string::npos);
        EXPECT_EQ(banded, own);
    }
}

// Oblongs drawn in the solid line style are tested against a band's rows grown only by the rounding of
// their ends and half width to pixels: a vertical oblong whose round end stops fractions of a row apart on
// either side of the bands' edges, pointing up and down, at an odd scale, thinner than a pixel (drawn as a
// line) and a few pixels wide, filled and outlined. Bands draw each as the window alone does.
TEST(BandedRecords, OblongsEndingNearABandsEdgeAreDrawnByTheBandsTheyReach)
{
    for (const int fill : {1, 0}) {
        for (const std::int32_t halfWidth : {10, 70}) {   // about 0.4 and 3 pixels
            for (const std::int32_t length : {-300, 300}) {
                for (std::int32_t end = 1000; end <= 1500; end += 9) {   // device rows 70 to 49, 0.39 apart
                    SCOPED_TRACE(testing::Message() << "fill " << fill << " half width " << halfWidth << " from y "
                                                    << end << " by " << length);
                    KgrTestWindow test(160, 256, 0);
                    test.window.SetWorldBox(KgeoBox(-1237, -3331, 2496, 2642));
                    KgrDisplayList list(&test.context, 3);
                    list.AddChangePen(kRed, 3, 1, 1);
                    list.AddFillPattern(fill, 3, 1, 1);
                    KgrOblong oblong;
                    oblong.x1 = oblong.x2 = 800;
                    oblong.y1 = end;
                    oblong.y2 = end + length;
                    oblong.halfWidth = halfWidth;
                    ASSERT_NE(list.AddPreparedRecord(oblong, 3, 1, 1), 0);
                    const auto [own, banded] = DrawnAloneAndInBands(test, list);
                    ASSERT_NE(own.find('R'), std::string::npos);
                    EXPECT_EQ(banded, own);
                }
            }
        }
    }
}

// Records whose boxes lie just beyond the window's top or bottom, which the window alone leaves out though
// rounding (or line style 4, three pixels wide) would bring their figures into its first or last row: the
// bands at the window's edges leave them out too.
TEST(BandedRecords, RecordsBeyondTheWindowLeftOutByItAreLeftOutByTheBands)
{
    struct Scene {
        int lineStyle;
        std::int32_t y;   // world units, ten a pixel: the window's rows hold y from 0 to 2560
    };
    for (const Scene& scene : {Scene{0, 2563}, Scene{4, 2563}, Scene{4, -8}}) {
        SCOPED_TRACE(testing::Message() << "style " << scene.lineStyle << " at y " << scene.y);
        const auto [own, banded] =
            PolylineAloneAndInBands(KgeoBox(0, 0, 1600, 2560), scene.lineStyle,
                                    Vertices({{100, scene.y}, {900, scene.y}}), KgeoBox(100, scene.y, 900, scene.y));
        EXPECT_EQ(banded, own);
    }
}

// A drawing-mode record of polygons with the given box: the first ring a solid, the others its holes.
void AddAreaRecord(KgrDisplayList& list, const std::vector<std::vector<KpatVertex>>& rings, const KgeoBox& box)
{
    std::vector<std::int32_t> stream;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        stream.insert(stream.end(), {kPolygonItem, i == 0 ? 0 : 1, static_cast<std::int32_t>(rings[i].size()), 0});
        for (const KpatVertex& v : rings[i])
            stream.insert(stream.end(), {v.header, v.x, v.y, v.width});
    }
    KgrDsmData record(stream.data(), static_cast<int>(stream.size()));
    record.SetExtent(box.Rep());
    record.flags = KgrDsmAlwaysFull;
    ASSERT_NE(list.AddPreparedRecord(record, 3, 1, 1), 0);
}

std::vector<KpatVertex> Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    return Vertices({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// Polygons that reach across the bands' edges, each drawn by every band it crosses: a half disc through
// every band, an area whose sliver of a hole a solid fill drops and an outline keeps, and a square across
// one edge, drawn solid, then hollow (the same holes, now kept), then mirrored, all in one drawing, in two
// frames of the same bands. The bands draw what the window alone draws.
TEST(BandedRecords, PolygonsAcrossBandsAreDrawnAsByTheWindowAlone)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));   // ten world units a pixel
    KgrDisplayList list(&test.context, 3);
    std::vector<KpatVertex> halfDisc = Vertices({{800, 180}});
    KpatVertex walk[3];
    walk[0].SetArc(KgeoArc(KgeoPoint{800, 180}, KgeoPoint{800, 1280}, KgeoPoint{800, 2380}, 0));
    halfDisc.insert(halfDisc.end(), walk, walk + 3);
    AddAreaRecord(list, {halfDisc}, KgeoBox(0, 180, 1600, 2380));
    AddAreaRecord(list, {Rectangle(100, 300, 700, 2200), Rectangle(200, 600, 600, 1900), Rectangle(300, 1950, 305, 2100)},
                  KgeoBox(100, 300, 700, 2200));
    AddAreaRecord(list, {Rectangle(1300, 1200, 1500, 1400)}, KgeoBox(1300, 1200, 1500, 1400));
    list.ReadyRecordIndex(1);
    const auto drawing = [&list](KgrDevice& device) {
        device.ClearAll();
        for (const auto& [colour, fill] : {std::pair{kRed, 1}, std::pair{kBlue, 0}}) {
            device.SetColor(colour);
            device.SetFillPattern(fill);
            list.DrawKey(&device, 3, device.ReplayBox());
        }
        device.ToggleFlipX();
        list.DrawKey(&device, 3, device.ReplayBox());
        device.ToggleFlipX();
    };
    KgrBandedRedraw alone(test.window, 1);
    ASSERT_EQ(alone.Draw(drawing), 1);
    const std::string own = ArtOfCanvas(test.canvas);
    KgrBandedRedraw banded(test.window, 4);
    for (int frame = 0; frame < 2; ++frame) {
        ASSERT_EQ(banded.Draw(drawing), 4);
        EXPECT_EQ(ArtOfCanvas(test.canvas), own) << "frame " << frame;
    }
}

}  // namespace
