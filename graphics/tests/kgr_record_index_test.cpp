// The index of the rows a display list's records can be drawn in: each record's rows by the box its clip
// test reads, every row for what the replay draws untested, no entry for a leaf holding transforms; a
// replay through the index hands a device the very calls the chain's replay does, whatever the clip box,
// the zoom and the line widths set along the chain (records whose lines widen them into the box); a list
// changed after its index was made is replayed without it; leaves passed over by their rows before they are
// replayed change nothing; and bands drawing wide lines and arcs across their edges paint what the window
// alone paints.
#include "graphics/kgr_record_index.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_oblong.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_rectangle.h"
#include "graphics/kgr_banded_redraw.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_records.h"
#include "graphics/kgr_recording_device.h"
#include "graphics/kgr_replay.h"
#include "kgr_test_window.h"
#include "pattern/kpat_vertex.h"

namespace {

// A device of 1000 x 1000 pixels showing `world`, its line widths in world units.
struct Device : KgrRecordingDevice {
    explicit Device(const KgeoBox& world)
    {
        SetWindowBox(KgeoBox(0, 0, 1000, 1000));
        SetWorldBox(world);
        SetLineWidthMode(0);
    }
};

struct Rows {
    std::int32_t low, high;
    bool operator==(const Rows&) const = default;
};

Rows RowsOf(const KgrIndexedRecord& record)
{
    return {record.low, record.high};
}

std::vector<const KgrDisplayNode*> LeavesOf(const KgrRecordIndex& index)
{
    std::vector<const KgrDisplayNode*> leaves;
    for (std::size_t i = 0; i < index.LeafCount(); ++i)
        leaves.push_back(index.Leaf(i));
    return leaves;
}

TEST(RecordIndex, RowsAreWhatTheClipTestReads)
{
    const KgeoPoint triangle[3] = {{0, 100}, {50, 400}, {90, 250}};
    struct Case {
        const char* what;
        std::function<void(KgrDisplayList&)> add;
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"line", [](KgrDisplayList& l) { l.AddLine(KgeoLine({0, 520}, {90, 480}), 1, 1, 1); }, {480, 520}},
        {"box", [](KgrDisplayList& l) { l.AddBox(KgeoBox(0, 300, 10, 340), 1, 1, 1); }, {300, 340}},
        {"circle by its radius", [](KgrDisplayList& l) { l.AddCircle(KgeoCircle({5, 500}, 30), 1, 1, 1); }, {470, 530}},
        {"oblong by its half width", [](KgrDisplayList& l) { l.AddOblong(KgeoOblong({0, 500}, {0, 600}, 40), 1, 1, 1); },
         {480, 620}},
        {"arc by its box", [](KgrDisplayList& l) { l.AddArc(KgeoArc({100, 500}, {200, 600}, {300, 500}), 1, 1, 1); },
         {500, 600}},
        {"polygon by its box", [&](KgrDisplayList& l) { l.AddPolygon(KgeoPolygon(triangle, 3), 1, 1, 1); }, {100, 400}},
        {"mark, drawn untested", [](KgrDisplayList& l) { l.AddMark({5, 5}, 1, 1, 1); }, {INT32_MIN, INT32_MAX}},
        {"pen colour", [](KgrDisplayList& l) { l.AddChangePen(kRed, 1, 1, 1); }, {INT32_MIN, INT32_MAX}},
        {"circle reaching the 32-bit end", [](KgrDisplayList& l) { l.AddCircle(KgeoCircle({0, INT32_MAX - 10}, 20), 1, 1, 1); },
         {INT32_MIN, INT32_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KgrDisplayList list(nullptr, 3);
        c.add(list);
        list.AddLine(KgeoLine({0, 2000}, {0, 2001}), 1, 1, 1);
        const KgrRecordIndex index(list, 2);
        const KgrIndexedLeaf* leaf = index.Find(list.FindNode3(1, 1, 1));
        ASSERT_NE(leaf, nullptr);
        ASSERT_EQ(leaf->count, 2u);
        EXPECT_EQ(RowsOf(leaf->records[0]), c.rows);
        EXPECT_EQ(RowsOf(leaf->records[1]), (Rows{2000, 2001}));
        EXPECT_EQ(leaf->low, std::min(c.rows.low, 2000));
        EXPECT_EQ(leaf->high, std::max(c.rows.high, 2001));
    }
}

TEST(RecordIndex, LeavesWithTransformsAndLeavesOfOtherListsAreNotIndexed)
{
    KgrDisplayList list(nullptr, 3);
    list.AddLine(KgeoLine({0, 0}, {10, 10}), 1, 1, 1);
    KgrPushTrans push;
    list.AddPreparedRecord(push, 1, 1, 2);
    list.AddLine(KgeoLine({0, 0}, {10, 10}), 1, 1, 2);
    KgrDisplayList other(nullptr, 3);
    other.AddLine(KgeoLine({0, 0}, {10, 10}), 1, 1, 1);
    const KgrRecordIndex index(list, 1);
    EXPECT_NE(index.Find(list.FindNode3(1, 1, 1)), nullptr);
    EXPECT_EQ(index.Find(list.FindNode3(1, 1, 2)), nullptr);
    EXPECT_EQ(index.Find(other.FindNode3(1, 1, 1)), nullptr);
}

// The index's leaves are the list's in replay order whichever threads read them, each with the same entry
// (its records and their rows, or none for a leaf holding a transform): first-level keys in several buckets,
// some with many leaves below them and some with one, the second-level keys of the viewer's lists spread
// over their buckets (a layer's are read by several tasks, some of which find no leaf). An empty list and
// leaves of another list have no entry.
TEST(RecordIndex, LeavesAreInReplayOrderOnAnyThreads)
{
    const int buckets[] = {3, 1111, 10};
    KgrDisplayList list(nullptr, 3, buckets);
    for (int layer : {7, 1, 300, 2, 45})
        for (int net = 0; net < layer % 40; ++net)
            list.AddLine(KgeoLine({net, layer}, {net + 5, layer}), layer, 1 + net * 61, 1 + net % 3);
    for (int net : {1, 700})   // the buckets between them, several tasks' worth, hold nothing
        list.AddLine(KgeoLine({net, 50}, {net + 5, 50}), 50, net, 1);
    KgrPushTrans empty;   // a first-level key whose only leaf holds no figure
    list.AddPreparedRecord(empty, 9, 1, 1);
    std::vector<const KgrDisplayNode*> inOrder;
    KgrCollectLeaves(list.Root(), 0, list.LevelCount(), inOrder);
    ASSERT_EQ(inOrder.size(), 38u);
    KgrDisplayList none(nullptr, 3, buckets);
    const KgrRecordIndex ofNone(none, 8);
    EXPECT_EQ(ofNone.LeafCount(), 0u);
    EXPECT_EQ(ofNone.Find(inOrder[0]), nullptr);
    const KgrRecordIndex alone(list, 1);
    ASSERT_EQ(LeavesOf(alone), inOrder);
    for (int threads : {3, 8}) {
        const KgrRecordIndex index(list, threads);
        ASSERT_EQ(LeavesOf(index), inOrder) << threads << " threads";
        for (std::size_t i = 0; i < inOrder.size(); ++i) {
            const KgrIndexedLeaf* own = alone.At(i);
            const KgrIndexedLeaf* shared = index.At(i);
            ASSERT_EQ(shared == nullptr, own == nullptr) << threads << " threads, leaf " << i;
            EXPECT_EQ(index.Find(inOrder[i]), shared);
            if (own == nullptr)
                continue;
            ASSERT_EQ(shared->count, own->count);
            EXPECT_EQ(std::make_pair(shared->low, shared->high), std::make_pair(own->low, own->high));
            for (std::uint32_t r = 0; r < own->count; ++r) {
                EXPECT_EQ(shared->records[r].words, own->records[r].words) << "leaf " << i << " record " << r;
                EXPECT_EQ(shared->records[r].low, own->records[r].low);
            }
        }
    }
}

// A part's records go into blocks of their own as they are read: leaves that run past a block's end (one of
// thousands of records, one past its end dropped for the transform that ends it) still each get their own
// records, in chain order, each with a figure-rows slot no other record shares.
TEST(RecordIndex, LeavesLargerThanTheirBlocksKeepEveryRecord)
{
    KgrDisplayList list(nullptr, 3);
    for (int net = 1; net <= 400; ++net) {
        const int lines = net == 150 ? 5000 : net == 151 ? 1500 : 1 + net % 9;
        for (int i = 0; i < lines; ++i)
            list.AddLine(KgeoLine({i, net}, {i + 3, net}), 1, net, 1);
    }
    KgrPushTrans push;
    list.AddPreparedRecord(push, 1, 151, 1);
    std::vector<const KgrDisplayNode*> leaves;
    KgrCollectLeaves(list.Root(), 0, list.LevelCount(), leaves);
    for (int threads : {1, 8}) {
        const KgrRecordIndex index(list, threads);
        std::set<const KgrFigureRows*> figureRows;
        std::size_t records = 0;
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const KgrIndexedLeaf* leaf = index.At(i);
            ASSERT_EQ(leaf == nullptr, leaves[i] == list.FindNode3(1, 151, 1)) << "leaf " << i;
            if (leaf == nullptr)
                continue;
            std::uint32_t r = 0;
            for (const KgrDisplayEntry* e = leaves[i]->firstEntry; e != nullptr; e = e->next, ++r) {
                ASSERT_LT(r, leaf->count) << "leaf " << i;
                ASSERT_EQ(leaf->records[r].words, e->words) << "leaf " << i << " record " << r;
                figureRows.insert(&leaf->figureRows[r]);
            }
            EXPECT_EQ(r, leaf->count) << "leaf " << i;
            records += r;
        }
        EXPECT_EQ(figureRows.size(), records) << threads << " threads";
    }
}

// The replay's walk: buckets in order, chains in order, depth first.
void WalkDepthFirst(const KgrDisplayNode* node, int level, int levels, std::vector<const KgrDisplayNode*>& leaves)
{
    if (level == levels) {
        if (node->firstEntry != nullptr)
            leaves.push_back(node);
        return;
    }
    for (int b = 0; node->buckets != nullptr && b < node->bucketEnd; ++b)
        for (const KgrDisplayNode* child = node->buckets[b]; child != nullptr; child = child->next)
            WalkDepthFirst(child, level + 1, levels, leaves);
}

// Keys crowded into few buckets make chains dozens of nodes long on every level, which the leaves' walk
// reads side by side: the leaves still come in the replay's order, on one thread and on several.
TEST(RecordIndex, LeavesOfLongBucketChainsAreInReplayOrder)
{
    const int buckets[] = {2, 3, 2};
    KgrDisplayList list(nullptr, 3, buckets);
    for (int layer = 1; layer <= 5; ++layer)
        for (int net = 0; net < 40 + 7 * layer; ++net)
            for (int pass = 1; pass <= 1 + (net + layer) % 5; ++pass)
                list.AddLine(KgeoLine({net, layer}, {net + 5, layer}), layer, 1 + (net * 37) % 101, pass);
    std::vector<const KgrDisplayNode*> expected;
    WalkDepthFirst(list.Root(), 0, list.LevelCount(), expected);
    std::vector<const KgrDisplayNode*> collected;
    KgrCollectLeaves(list.Root(), 0, list.LevelCount(), collected);
    EXPECT_EQ(collected, expected);
    for (int threads : {1, 8})
        EXPECT_EQ(LeavesOf(KgrRecordIndex(list, threads)), expected) << threads << " threads";
}

// A leaf of every clip-tested kind about y = 500 (world units), with line widths set between them: thin
// figures, then figures drawn 60 pixels wide, then a mark and a thin line again.
void AddFigures(KgrDisplayList& list)
{
    const KgeoPoint square[4] = {{100, 440}, {160, 440}, {160, 470}, {100, 470}};
    list.AddChangePen(kRed, 1, 1, 1);
    list.AddLine(KgeoLine({100, 480}, {300, 520}), 1, 1, 1);
    list.AddCircle(KgeoCircle({400, 500}, 30), 1, 1, 1);
    list.AddPolygon(KgeoPolygon(square, 4), 1, 1, 1);
    list.AddLineWidth(60, 1, 1, 1);
    list.AddLine(KgeoLine({100, 560}, {300, 560}), 1, 1, 1);
    list.AddArc(KgeoArc({500, 400}, {600, 430}, {700, 400}), 1, 1, 1);
    list.AddOblong(KgeoOblong({100, 620}, {300, 640}, 10), 1, 1, 1);
    list.AddBox(KgeoBox(600, 350, 650, 360), 1, 1, 1);
    list.AddDonut(KgeoDonut({800, 600}, 20, 10), 1, 1, 1);
    list.AddOval(KgeoOval({800, 340}, 40, 16, 0.5), 1, 1, 1);
    list.AddPolyline(KgeoPolygon(square, 4), 1, 1, 1);
    list.AddMark({50, 900}, 1, 1, 1);
    list.AddLineWidth(0, 1, 1, 1);
    list.AddLine(KgeoLine({100, 700}, {300, 700}), 1, 1, 1);
}

TEST(RecordIndex, ReplayDrawsWhatTheChainDraws)
{
    KgrDisplayList chain(nullptr, 3), indexed(nullptr, 3);
    AddFigures(chain);
    AddFigures(indexed);
    indexed.ReadyRecordIndex(1);
    // Boxes of rows of the world (x across all): clear of every figure, just off a figure's rows, within
    // reach of the wide lines alone; at one pixel a world unit and zoomed in four times (the wide lines
    // then reach a quarter as far); and the box of zero width that tests nothing.
    const std::vector<KgeoBox> boxes = {
        KgeoBox(0, 0, 1000, 100),   KgeoBox(0, 521, 1000, 529), KgeoBox(0, 575, 1000, 585),
        KgeoBox(0, 589, 1000, 591), KgeoBox(0, 650, 1000, 655), KgeoBox(0, 361, 1000, 369),
        KgeoBox(0, 300, 1000, 339), KgeoBox(0, 800, 1000, 1000), KgeoBox(500, 0, 500, 1000),
    };
    for (const KgeoBox& world : {KgeoBox(0, 0, 1000, 1000), KgeoBox(200, 300, 450, 550)}) {
        for (const KgeoBox& box : boxes) {
            SCOPED_TRACE(testing::Message() << "world to " << world.x2 << ", box rows " << box.y1 << " to " << box.y2);
            Device fromChain(world), fromIndex(world);
            chain.DrawThreeKeys(&fromChain, 1, 1, 1, box);
            indexed.DrawThreeKeys(&fromIndex, 1, 1, 1, box);
            EXPECT_EQ(fromIndex.Text(), fromChain.Text());
        }
    }
}

// Leaves replayed in turn within one box, each tested first and passed over when clear of it (as a band
// passes over the leaves of a drawing): the device is handed the very calls the chains' replays hand it.
// A line width set in one leaf carries into the next: a leaf of thin lines, then one that widens the lines
// and one whose wide line reaches the box only by that width (the rows found for the thin lines no longer
// hold); a leaf of one thin line clear of the box is passed over.
TEST(RecordIndex, LeavesPassedOverByTheirRowsChangeNothing)
{
    const auto add = [](KgrDisplayList& list) {
        list.AddLine(KgeoLine({100, 100}, {300, 100}), 1, 1, 1);
        list.AddLine(KgeoLine({100, 580}, {300, 580}), 1, 1, 2);
        list.AddLineWidth(60, 1, 1, 3);
        list.AddLine(KgeoLine({100, 100}, {300, 100}), 1, 1, 3);
        list.AddLine(KgeoLine({100, 560}, {300, 560}), 1, 1, 4);
    };
    KgrDisplayList chain(nullptr, 3), indexed(nullptr, 3);
    add(chain);
    add(indexed);
    indexed.ReadyRecordIndex(1);
    const struct {
        KgeoBox box;
        int passedOver;   // the leaves passed over
    } cases[] = {
        {KgeoBox(0, 585, 1000, 595), 2},   // the wide line at 560 alone
        {KgeoBox(0, 575, 1000, 584), 1},   // both lines about 570
        {KgeoBox(0, 800, 1000, 900), 3},   // nothing; the leaf setting the width is replayed
        {KgeoBox(500, 0, 500, 1000), 0},   // no box: every leaf
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "box rows " << c.box.y1 << " to " << c.box.y2);
        Device fromChain(KgeoBox(0, 0, 1000, 1000)), fromIndex(KgeoBox(0, 0, 1000, 1000));
        for (int leaf = 1; leaf <= 4; ++leaf)
            chain.DrawThreeKeys(&fromChain, 1, 1, leaf, c.box);
        const KgrBox clip = indexed.ReadyForLeaves(&fromIndex, c.box);
        KgrLeafRows rows(&fromIndex, &clip);
        int passedOver = 0;
        for (int leaf = 1; leaf <= 4; ++leaf) {
            const KgrIndexedLeaf* entry = indexed.IndexedLeaf(indexed.FindNode3(1, 1, leaf));
            ASSERT_NE(entry, nullptr);
            if (rows.Reaches(*entry))
                rows.Replay(*entry);
            else
                ++passedOver;
        }
        EXPECT_EQ(fromIndex.Text(), fromChain.Text());
        EXPECT_EQ(passedOver, c.passedOver);
    }
}

// A pop without its push takes the view's transform off the device, so a negative line width is taken as
// it stands: against a square clip box of that side the widened box has no width and no height, which the
// clip rule takes as no box at all, and the line outside the clip box is still drawn.
TEST(RecordIndex, AWidenedBoxOfNoSizeReachesEveryRow)
{
    KgrDisplayList chain(nullptr, 3), indexed(nullptr, 3);
    for (KgrDisplayList* list : {&chain, &indexed}) {
        KgrPopTrans pop;
        list->AddPreparedRecord(pop, 1, 1, 1);
        list->AddLineWidth(-100, 1, 1, 2);
        list->AddLine(KgeoLine({100, 500}, {300, 500}), 1, 1, 2);
    }
    indexed.ReadyRecordIndex(1);
    Device fromChain(KgeoBox(0, 0, 1000, 1000)), fromIndex(KgeoBox(0, 0, 1000, 1000));
    chain.DrawTwoKeys(&fromChain, 1, 1, KgeoBox(0, 0, 100, 100));
    indexed.DrawTwoKeys(&fromIndex, 1, 1, KgeoBox(0, 0, 100, 100));
    EXPECT_NE(fromChain.Text().find("(100,500)"), std::string::npos);
    EXPECT_EQ(fromIndex.Text(), fromChain.Text());
}

// What the list's leaves under layer 1 give a device through row boxes over the two lines' rows.
std::string DrawnInRows(KgrDisplayList& list)
{
    Device device(KgeoBox(0, 0, 1000, 1000));
    for (const int net : {1, 2, 3}) {
        list.DrawThreeKeys(&device, 1, net, 1, KgeoBox(0, 850, 1000, 950));
        list.DrawThreeKeys(&device, 1, net, 1, KgeoBox(0, 50, 1000, 150));
    }
    return device.Text();
}

TEST(RecordIndex, AChangedListIsReplayedWithoutItsOldIndex)
{
    KgrDisplayList list(nullptr, 3), fresh(nullptr, 3);
    const auto add = [&](KgeoPoint from, int net) {
        for (KgrDisplayList* l : {&list, &fresh})
            l->AddLine(KgeoLine(from, {from.x + 10, from.y}), 1, net, 1);
    };
    add({0, 100}, 1);
    add({0, 900}, 2);
    list.ReadyRecordIndex(1);
    const std::uint64_t indexedAt = list.ChangeCount();
    add({20, 910}, 1);   // into an indexed leaf
    EXPECT_NE(list.ChangeCount(), indexedAt);
    EXPECT_EQ(DrawnInRows(list), DrawnInRows(fresh));
    // A leaf removed and others made, likely at its address, once the index is made again.
    list.ReadyRecordIndex(1);
    EXPECT_EQ(list.RemoveKey3(1, 2, 1), 1);
    fresh.RemoveKey3(1, 2, 1);
    add({40, 920}, 3);
    add({40, 120}, 2);
    const std::string drawn = DrawnInRows(list);
    EXPECT_EQ(drawn, DrawnInRows(fresh));
    EXPECT_NE(drawn.find("(40,"), std::string::npos);
}

// A drawing-mode record of one polygon through `points` (and the arc from `arc`, when given, closing it),
// drawn as its figure list at any size, whose box is `box` wherever its figures are.
void AddPolygonRecord(KgrDisplayList& list, std::initializer_list<KgeoPoint> points, const KgeoBox& box,
                      const KgeoArc* arc = nullptr)
{
    std::vector<KpatVertex> vertices;
    for (const KgeoPoint& p : points) {
        vertices.emplace_back();
        vertices.back().SetPoint(p);
    }
    if (arc != nullptr) {
        KpatVertex walk[3];
        walk[0].SetArc(*arc);
        vertices.insert(vertices.end(), walk, walk + 3);
    }
    std::vector<std::int32_t> stream{1, 0, static_cast<std::int32_t>(vertices.size()), 0};   // a polygon item
    for (const KpatVertex& v : vertices)
        stream.insert(stream.end(), {v.header, v.x, v.y, v.width});
    KgrDsmData record(stream.data(), static_cast<int>(stream.size()));
    record.SetExtent(box.Rep());
    record.flags = KgrDsmAlwaysFull;
    ASSERT_NE(list.AddPreparedRecord(record, 1, 1, 1), 0);
}

// A device drawing a band of rows passes over the drawing-mode records whose figures lie clear of its rows
// though their boxes lie within its margin; through the index it keeps the figures' rows the first replay
// finds and tests them in later replays. Every replay draws what the chain's replay draws: the squares and
// the arc whose figures reach the rows from 400 to 500, none of those above or below them.
TEST(RecordIndex, FiguresClearOfABandsRowsArePassedOverByTheRowsFoundFirst)
{
    KgrDisplayList chain(nullptr, 3), indexed(nullptr, 3);
    const KgeoArc bulge({300, 510}, {340, 490}, {380, 510});   // its chord above the rows, its middle in them
    for (KgrDisplayList* list : {&chain, &indexed}) {
        AddPolygonRecord(*list, {{100, 450}, {140, 450}, {140, 470}, {100, 470}}, KgeoBox(100, 505, 140, 515));
        AddPolygonRecord(*list, {{200, 600}, {240, 600}, {240, 620}, {200, 620}}, KgeoBox(200, 505, 240, 515));
        AddPolygonRecord(*list, {{300, 300}, {340, 300}, {340, 320}, {300, 320}}, KgeoBox(300, 385, 340, 395));
        AddPolygonRecord(*list, {{380, 520}, {300, 520}}, KgeoBox(300, 510, 380, 520), &bulge);
        AddPolygonRecord(*list, {{500, 498}, {540, 498}, {540, 530}, {500, 530}}, KgeoBox(500, 505, 540, 530));
    }
    indexed.ReadyRecordIndex(1);
    const KgeoBox painted(-2, 400, 1002, 500), margin(0, 380, 1000, 520);
    Device fromChain(KgeoBox(0, 0, 1000, 1000));
    fromChain.SetPaintedRowsBox(&painted);
    chain.DrawThreeKeys(&fromChain, 1, 1, 1, margin);
    ASSERT_NE(fromChain.Text().find("(100,"), std::string::npos);
    ASSERT_NE(fromChain.Text().find("(380,520)"), std::string::npos);
    ASSERT_NE(fromChain.Text().find("(500,"), std::string::npos);
    ASSERT_EQ(fromChain.Text().find("(200,"), std::string::npos);
    for (const char* replay : {"first", "second"}) {
        SCOPED_TRACE(replay);
        Device fromIndex(KgeoBox(0, 0, 1000, 1000));
        fromIndex.SetPaintedRowsBox(&painted);
        indexed.DrawThreeKeys(&fromIndex, 1, 1, 1, margin);
        EXPECT_EQ(fromIndex.Text(), fromChain.Text());
    }
}

// A device drawing a band of rows passes over the oblongs in the solid line style whose ends plus half
// width lie clear of its painted rows, by one world unit, and draws those that touch them: above and below
// the rows, ends given either way round, a negative half width, a slanting oblong. Another line style may
// paint wider: such an oblong is drawn though it lies clear.
TEST(RecordIndex, OblongsClearOfABandsRowsByOneUnitArePassedOver)
{
    struct Case {
        const char* what;
        KgeoPoint a, b;
        std::int32_t halfWidth;
        bool drawn;
    };
    const Case cases[] = {
        {"below, reaching the first row", {100, 330}, {100, 380}, 20, true},
        {"below, one short of it", {110, 330}, {110, 379}, 20, false},
        {"above, reaching the last row, ends reversed", {120, 570}, {120, 520}, 20, true},
        {"above, one past it, ends reversed", {130, 571}, {130, 521}, 20, false},
        {"negative half width reaching the first row", {140, 330}, {140, 380}, -20, true},
        {"slanting, reaching the first row", {150, 330}, {190, 379}, 21, true},
        {"slanting, one short of it", {200, 330}, {240, 379}, 20, false},
    };
    KgrDisplayList list(nullptr, 3);
    const auto add = [&list](const KgeoPoint& a, const KgeoPoint& b, std::int32_t halfWidth) {
        KgrOblong oblong;
        oblong.x1 = a.x;
        oblong.y1 = a.y;
        oblong.x2 = b.x;
        oblong.y2 = b.y;
        oblong.halfWidth = halfWidth;
        ASSERT_NE(list.AddPreparedRecord(oblong, 1, 1, 1), 0);
    };
    for (const Case& c : cases)
        add(c.a, c.b, c.halfWidth);
    list.AddLineStyle(1, 1, 1, 1);
    add({300, 330}, {300, 370}, 20);
    const KgeoBox painted(-2, 400, 1002, 500), margin(0, 300, 1000, 600);
    Device device(KgeoBox(0, 0, 1000, 1000));
    device.SetPaintedRowsBox(&painted);
    list.DrawThreeKeys(&device, 1, 1, 1, margin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string drawn = "DrawOblongRecord (" + std::to_string(c.a.x) + ",";
        EXPECT_EQ(device.Text().find(drawn) != std::string::npos, c.drawn) << device.Text();
    }
    EXPECT_NE(device.Text().find("DrawOblongRecord (300,"), std::string::npos) << "line style 1";
}

// The rows kept by the first band are figures' rows, not that band's answer: bands of other rows, the same
// rows given upside down (a mirrored view), another zoom, each replay through the index draws what the
// chain draws; so does a band near the 32-bit end of the rows, over figures that reach that end.
TEST(RecordIndex, FiguresRowsKeptByOneBandServeEveryLaterBand)
{
    constexpr std::int32_t top = INT32_MAX;
    KgrDisplayList chain(nullptr, 3), indexed(nullptr, 3);
    for (KgrDisplayList* list : {&chain, &indexed}) {
        AddPolygonRecord(*list, {{100, 450}, {140, 450}, {140, 470}, {100, 470}}, KgeoBox(100, 505, 140, 515));
        AddPolygonRecord(*list, {{200, 600}, {240, 600}, {240, 620}, {200, 620}}, KgeoBox(200, 505, 240, 515));
        AddPolygonRecord(*list, {{300, top - 20}, {340, top}, {300, top}}, KgeoBox(300, top - 495, 340, top - 490));
    }
    indexed.ReadyRecordIndex(1);
    struct Band {
        const char* what;
        KgeoBox world, painted, margin;
        std::size_t polygons;   // drawn by the chain
    };
    const Band bands[] = {
        {"rows 400 to 500", KgeoBox(0, 0, 1000, 1000), KgeoBox(-2, 400, 1002, 500), KgeoBox(0, 380, 1000, 520), 1},
        {"rows 590 to 630", KgeoBox(0, 0, 1000, 1000), KgeoBox(-2, 590, 1002, 630), KgeoBox(0, 500, 1000, 650), 1},
        {"rows 400 to 500 upside down", KgeoBox(0, 1000, 1000, 0), KgeoBox(1002, 500, -2, 400), KgeoBox(1000, 520, 0, 380),
         1},
        {"rows 440 to 460 zoomed in", KgeoBox(0, 300, 500, 800), KgeoBox(-2, 440, 502, 460), KgeoBox(0, 430, 500, 520), 1},
        {"rows below the 32-bit end", KgeoBox(0, top - 1000, 1000, top), KgeoBox(-2, top - 600, 1002, top - 500),
         KgeoBox(0, top - 620, 1000, top - 480), 0},
    };
    for (const Band& band : bands) {
        SCOPED_TRACE(band.what);
        Device fromChain(band.world), fromIndex(band.world);
        fromChain.SetPaintedRowsBox(&band.painted);
        fromIndex.SetPaintedRowsBox(&band.painted);
        chain.DrawThreeKeys(&fromChain, 1, 1, 1, band.margin);
        indexed.DrawThreeKeys(&fromIndex, 1, 1, 1, band.margin);
        EXPECT_EQ(fromIndex.Text(), fromChain.Text());
        std::size_t polygons = 0;
        for (std::size_t at = fromChain.Text().find("DrawPolygon"); at != std::string::npos;
             at = fromChain.Text().find("DrawPolygon", at + 1))
            ++polygons;
        EXPECT_EQ(polygons, band.polygons) << fromChain.Text();
    }
}

// Lines 60 pixels wide, arcs and oblongs at every few rows across the edges of four bands, on a window
// at one pixel per ten world units and zoomed in twice: each band draws them as the window alone does,
// those whose width alone brings them into its rows included.
TEST(RecordIndex, BandsDrawWideFiguresAcrossTheirEdgesAsTheWindowAlone)
{
    for (const KgeoBox& world : {KgeoBox(0, 0, 1600, 2560), KgeoBox(400, 640, 1200, 1920)}) {
        SCOPED_TRACE(world.x1);
        KgrTestWindow test(160, 256, 0);
        test.window.SetWorldBox(world);
        KgrDisplayList list(&test.context, 3);
        list.AddChangePen(kRed, 3, 1, 1);
        list.AddLineWidth(60, 3, 1, 1);
        std::int32_t x = 0;
        for (const int edge : {64, 128, 192}) {
            for (int offset = -50; offset <= 50; offset += 6) {   // rows from the edge
                const std::int32_t y = (256 - edge + offset) * 10;
                list.AddLine(KgeoLine({x, y}, {x + 40, y}), 3, 1, 1);
                list.AddArc(KgeoArc({x + 50, y}, {x + 60, y - 20}, {x + 70, y}), 3, 2, 1);
                list.AddOblong(KgeoOblong({x + 80, y}, {x + 90, y}, 120), 3, 3, 1);
                x += 95;
            }
        }
        KgrBandedRedraw alone(test.window, 1);
        ASSERT_EQ(alone.Draw(list), 1);
        const std::string own = ArtOfCanvas(test.canvas);
        KgrBandedRedraw banded(test.window, 4);
        ASSERT_EQ(banded.Draw(list), 4);
        EXPECT_EQ(ArtOfCanvas(test.canvas), own);
        ASSERT_NE(own.find('R'), std::string::npos);
    }
}

}  // namespace
