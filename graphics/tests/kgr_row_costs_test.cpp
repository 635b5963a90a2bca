// The rows' costs of a display list by its records: a figure costs in the rows its extent spans (a
// circle's radius, an oblong's half width, an arc's and a polygon's box), and nothing where it lies beyond
// the frame; an attribute record costs nothing; a band of rows costs its rows' spans and the fixed part of
// every record that reaches it or its margin; the leaves of a list too long for one task of the count are
// all counted; the edges cut by the costs leave the costliest band as cheap as any cut could; and a
// caller's work beside the costs is done in their pool run.
#include "graphics/kgr_row_costs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_record_index.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_run_trace.h"
#include "kgr_test_window.h"

namespace {

// The first and last row that cost anything (-1, -1: none).
std::pair<int, int> CostedRows(const KgrRowCosts& costs)
{
    int first = -1, last = -1;
    for (int r = 0; r < costs.Rows(); ++r) {
        if (costs.Of(r, r + 1) > 1e-9) {
            first = first < 0 ? r : first;
            last = r;
        }
    }
    return {first, last};
}

TEST(RowCosts, FiguresCostInTheRowsTheySpan)
{
    struct Case {
        const char* what;
        std::function<void(KgrDisplayList&)> add;
        int first, last;
    };
    // Ten world units a pixel, y upwards: world y lands in row 256 - y / 10 (rows 0 to 255).
    const std::vector<Case> cases = {
        {"box", [](KgrDisplayList& l) { l.AddBox(KgeoBox(100, 2000, 400, 2095), 3, 1, 1); }, 46, 56},
        {"circle by its radius", [](KgrDisplayList& l) { l.AddCircle(KgeoCircle(KgeoPoint{500, 1000}, 200), 3, 1, 1); }, 136, 176},
        {"line across the bottom edge", [](KgrDisplayList& l) { l.AddLine(KgeoLine(KgeoPoint{0, 55}, KgeoPoint{90, -300}), 3, 1, 1); }, 250, 255},
        {"line beyond the top", [](KgrDisplayList& l) { l.AddLine(KgeoLine(KgeoPoint{0, 2600}, KgeoPoint{90, 3000}), 3, 1, 1); }, -1, -1},
        {"pen colour", [](KgrDisplayList& l) { l.AddChangePen(kRed, 3, 1, 1); }, -1, -1},
        {"arc by its box", [](KgrDisplayList& l) { l.AddArc(KgeoArc({100, 1000}, {200, 1100}, {300, 1000}), 3, 1, 1); }, 146, 156},
        {"oblong by its half width", [](KgrDisplayList& l) { l.AddOblong(KgeoOblong({0, 500}, {0, 600}, 40), 3, 1, 1); }, 194, 208},
        {"polygon by its box", [](KgrDisplayList& l) {
             const KgeoPoint triangle[3] = {{0, 100}, {50, 400}, {90, 250}};
             l.AddPolygon(KgeoPolygon(triangle, 3), 3, 1, 1);
         }, 216, 246},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KgrTestWindow test(160, 256, 0);
        test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
        KgrDisplayList list(&test.context, 3);
        c.add(list);
        const KgrRowCosts costs = KgrRecordCostsByRow(list, test.window, 256, 2);
        ASSERT_EQ(costs.Rows(), 256);
        EXPECT_EQ(CostedRows(costs), std::make_pair(c.first, c.last));
    }
}

// Boxes one row high at rows 10 to 40 and a box over rows 20 to 119 (ten world units a row, y upwards).
KgrRowCosts FewBoxes(KgrTestWindow& test, KgrDisplayList& list)
{
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
    for (int row = 10; row <= 40; row += 10)
        list.AddBox(KgeoBox(0, 2555 - 10 * row, 100, 2555 - 10 * row), 3, 1, 1);
    list.AddBox(KgeoBox(0, 2555 - 1190, 100, 2555 - 200), 3, 1, 1);
    return KgrRecordCostsByRow(list, test.window, 256, 2);
}

TEST(RowCosts, ABandPaysForEveryRecordReachingIt)
{
    KgrTestWindow test(160, 256, 0);
    KgrDisplayList list(&test.context, 3);
    const KgrRowCosts costs = FewBoxes(test, list);
    constexpr double fixed = KgrRowCosts::kRecordRows;
    EXPECT_DOUBLE_EQ(costs.Of(0, 256), 4 + 100 + 5 * fixed);
    EXPECT_DOUBLE_EQ(costs.Of(0, 15), 1 + fixed);                // one small box
    EXPECT_DOUBLE_EQ(costs.Of(15, 35), 2 + 15 + 3 * fixed);      // two small boxes and the tall one's top
    EXPECT_DOUBLE_EQ(costs.Of(60, 70), 10 + fixed);              // inside the tall box alone
    EXPECT_DOUBLE_EQ(costs.Of(120, 256), 0);
}

// A band replays the records within its margin too: each pays its fixed part there, not its spans; the
// margin stops at the frame's ends.
TEST(RowCosts, ABandPaysForTheRecordsWithinItsMargin)
{
    KgrTestWindow test(160, 256, 0);
    KgrDisplayList list(&test.context, 3);
    KgrRowCosts costs = FewBoxes(test, list);
    costs.marginRows = 8;
    constexpr double fixed = KgrRowCosts::kRecordRows;
    struct Case {
        int from, to;
        double cost;
    };
    const Case cases[] = {
        {0, 15, 1 + 3 * fixed},    // the small boxes at rows 10 and 20, the tall one's top at 20
        {0, 5, fixed},             // the box at row 10 alone, within the margin
        {0, 12, 1 + fixed},        // the margin ends just above row 20
        {0, 13, 1 + 3 * fixed},    // and now takes it in
        {45, 60, 15 + 2 * fixed},  // the tall box and the small one at row 40
        {60, 70, 10 + fixed},      // nothing within the margin but the tall box
        {127, 256, fixed},         // the margin starts at the tall box's bottom, row 119
        {128, 256, 0},             // and now just below it
        {250, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.from << " to " << c.to);
        EXPECT_DOUBLE_EQ(costs.Of(c.from, c.to), c.cost);
    }
}

// More leaves than one task of the count reads: every leaf's records are counted, whichever task and
// thread read them, from the chains and then from the record index, and the costs of every row are exactly
// those read on one thread.
TEST(RowCosts, ManyLeavesAreAllCounted)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
    KgrDisplayList list(&test.context, 3);
    for (int net = 0; net < 1300; ++net) {   // a box one row high at row net % 200, in a leaf of its own
        const std::int32_t y = 2555 - 10 * (net % 200);
        list.AddBox(KgeoBox(0, y, 100, y), 3, net, 1);
    }
    struct Case {
        int threads;
        bool indexed;
    };
    std::optional<KgrRowCosts> oneThread;
    for (const Case c : {Case{1, false}, Case{3, false}, Case{8, false}, Case{1, true}, Case{3, true}, Case{8, true}}) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, indexed " << c.indexed);
        if (c.indexed)
            list.ReadyRecordIndex(c.threads);
        ASSERT_EQ(list.RecordIndex() != nullptr, c.indexed);
        const KgrRowCosts costs = KgrRecordCostsByRow(list, test.window, 256, c.threads);
        constexpr double fixed = KgrRowCosts::kRecordRows;
        EXPECT_DOUBLE_EQ(costs.Of(0, 256), 1300 * (1 + fixed));
        EXPECT_DOUBLE_EQ(costs.Of(5, 6), 7 * (1 + fixed));     // nets 5, 205, ..., 1205
        EXPECT_DOUBLE_EQ(costs.Of(150, 151), 6 * (1 + fixed));  // nets 150 to 1150
        EXPECT_DOUBLE_EQ(costs.Of(200, 256), 0);
        if (!oneThread)
            oneThread = costs;
        EXPECT_EQ(costs.spans, oneThread->spans);
        EXPECT_EQ(costs.topsBefore, oneThread->topsBefore);
        EXPECT_EQ(costs.bottomsBefore, oneThread->bottomsBefore);
    }
}

// With a record index of the list, the costs are read from it: the same as from the records' words, for a
// leaf the index holds (figures, a mark it holds at every row, attributes, a line reaching the 32-bit end),
// for one it does not (a transform in it), and for one whose chain goes on past an end record (the walk of
// the words counts the records after it too). A stale index is not read.
TEST(RowCosts, TheRecordIndexGivesTheCostsOfTheRecordsWords)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
    KgrDisplayList list(&test.context, 3);
    list.AddChangePen(kRed, 3, 1, 1);
    list.AddBox(KgeoBox(100, 2000, 400, 2095), 3, 1, 1);
    list.AddCircle(KgeoCircle(KgeoPoint{500, 1000}, 200), 3, 1, 1);
    list.AddMark({50, 900}, 3, 1, 1);
    list.AddLine(KgeoLine(KgeoPoint{0, 300}, KgeoPoint{90, INT32_MIN}), 3, 1, 1);
    KgrPushTrans push;
    list.AddPreparedRecord(push, 3, 2, 1);
    list.AddBox(KgeoBox(0, 1200, 100, 1500), 3, 2, 1);
    KgrValueRecord end(0, 0);
    list.AddBox(KgeoBox(0, 1700, 100, 1750), 3, 4, 1);
    list.AddPreparedRecord(end, 3, 4, 1);
    list.AddBox(KgeoBox(0, 2300, 100, 2350), 3, 4, 1);
    const auto same = [](const KgrRowCosts& a, const KgrRowCosts& b) {
        return a.spans == b.spans && a.topsBefore == b.topsBefore && a.bottomsBefore == b.bottomsBefore;
    };
    const KgrRowCosts fromWords = KgrRecordCostsByRow(list, test.window, 256, 2);
    EXPECT_EQ(CostedRows(fromWords), std::make_pair(21, 255));
    list.ReadyRecordIndex(2);
    ASSERT_NE(list.RecordIndex(), nullptr);
    EXPECT_TRUE(same(KgrRecordCostsByRow(list, test.window, 256, 2), fromWords));
    list.AddBox(KgeoBox(0, 100, 100, 150), 3, 3, 1);   // below every row costed so far
    EXPECT_EQ(list.RecordIndex(), nullptr);
    EXPECT_EQ(CostedRows(KgrRecordCostsByRow(list, test.window, 256, 2)).second, 255);
    EXPECT_GT(KgrRecordCostsByRow(list, test.window, 256, 2).Of(241, 246), fromWords.Of(241, 246));
}

// A caller's work beside the costs: every task done once, in the same pool run as the costs (one run), and
// the costs are those found without it. A frame of no rows still does it.
TEST(RowCosts, WorkBesideIsDoneInTheSameRun)
{
    KgrTestWindow test(160, 256, 0);
    test.window.SetWorldBox(KgeoBox(0, 0, 1600, 2560));
    KgrDisplayList list(&test.context, 3);
    for (int net = 0; net < 1300; ++net)
        list.AddBox(KgeoBox(0, 10 * (net % 200), 100, 10 * (net % 200) + 5), 3, net, 1);
    const KgrRowCosts alone = KgrRecordCostsByRow(list, test.window, 256, 4);
    for (const int rows : {256, 0}) {
        SCOPED_TRACE(testing::Message() << rows << " rows");
        std::vector<std::atomic<int>> done(9);
        const KgrBesideWork beside{9, [&](int task, int) { ++done[static_cast<std::size_t>(task)]; }};
        KgrRunTrace::Start();
        const KgrRowCosts costs = KgrRecordCostsByRow(list, test.window, rows, 4, beside);
        EXPECT_EQ(KgrRunTrace::Stop().size(), 1u);
        for (const std::atomic<int>& d : done)
            EXPECT_EQ(d.load(), 1);
        if (rows != 0) {
            EXPECT_EQ(costs.spans, alone.spans);
            EXPECT_EQ(costs.topsBefore, alone.topsBefore);
        } else {
            EXPECT_EQ(costs.Rows(), 0);
        }
    }
}

TEST(RowCosts, EdgesLeaveTheCostliestBandAsCheapAsAnyCut)
{
    KgrTestWindow test(160, 256, 0);
    KgrDisplayList list(&test.context, 3);
    KgrRowCosts costs = FewBoxes(test, list);
    for (const auto& [least, margin] : {std::pair{8, 0}, std::pair{32, 0}, std::pair{8, 16}}) {
        SCOPED_TRACE(testing::Message() << least << " rows at least, a margin of " << margin);
        costs.marginRows = margin;
        const std::vector<int> edges = KgrEdgesOfLeastCost(costs, 2, least);
        ASSERT_EQ(edges.size(), 3u);
        EXPECT_EQ(edges.front(), 0);
        EXPECT_EQ(edges.back(), 256);
        double best = 1e300;
        for (int e = least; e <= 256 - least; ++e)
            best = std::min(best, std::max(costs.Of(0, e), costs.Of(e, 256)));
        EXPECT_NEAR(std::max(costs.Of(0, edges[1]), costs.Of(edges[1], 256)), best, 1e-6);
    }
    EXPECT_TRUE(KgrEdgesOfLeastCost(costs, 9, 32).empty());   // fewer rows than the bands need
    EXPECT_TRUE(KgrEdgesOfLeastCost(KgrRowCosts{}, 2, 8).empty());
}

// Three bands of two rows at least over rows costing 0 0 0 6 6 0 0: a first band ending as far down as it
// can (row 3) leaves the second its two rows over both costly ones, where edges at 2 and 4 cost 6 at most.
TEST(RowCosts, EdgesLeaveTheNextBandRoomForItsLeastRows)
{
    KgrRowCosts costs;
    costs.spans = {0, 0, 0, 0, 6, 12, 12, 12};
    costs.topsBefore = costs.bottomsBefore = std::vector<double>(costs.spans.size(), 0.0);
    EXPECT_EQ(KgrEdgesOfLeastCost(costs, 3, 2), (std::vector<int>{0, 2, 4, 7}));
}

}  // namespace
