// The display list: the key tree (order, buckets, removal, the block pool), replay's clip and widen rules
// and attribute records, and the builders with two and three keys, through a drawing mode made for the
// tests that writes a fixed primitive stream.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/k_error_stack.h"
#include "foundation/k_recycled_blocks.h"
#include "geometry/kgeo_arc.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_line.h"
#include "geometry/kgeo_polygon.h"
#include "geometry/kgeo_status.h"
#include "geometry/kgeo_vector_text.h"
#include "graphics/kgr_child_index.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_dsm_data.h"
#include "graphics/kgr_record_chunk.h"
#include "graphics/kgr_recording_device.h"
#include "graphics/kgr_replay.h"
#include "graphics/tests/kgr_test_window.h"
#include "pattern/kpat_edge.h"
#include "pattern/kpat_line.h"
#include "pattern/kpat_mesh_plane.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_square_hole.h"
#include "pattern/kpat_surface.h"
#include "pattern/kpat_vertex.h"

namespace {

// A device whose world unit is one pixel (y up), 1000 x 1000.
struct Device : KgrRecordingDevice {
    Device()
    {
        SetWindowBox(KgeoBox(0, 0, 1000, 1000));
        SetWorldBox(KgeoBox(0, 0, 1000, 1000));
    }
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind("SetColor", 0) != 0)
                out.push_back(c);
        return out;
    }
};

// The test mode: every entry writes the stream set here (empty: nothing), but the polygon entry (a mesh
// plane's hole shape) writes g_polygonStream when that is set.
std::vector<std::int32_t> g_stream;
std::vector<std::int32_t> g_polygonStream;
int g_entries = 0;
KgrModeEntry g_lastEntry = KgrModeEntry::Polygon;

void InstallTestModes()
{
    KgrSetDrawingModeMaker({[](int selector) { return reinterpret_cast<KpatDsmBase*>(new int(selector)); },
                            [](KpatDsmBase* mode) { delete reinterpret_cast<int*>(mode); },
                            [](KpatDsmBase*, KgrModeEntry entry, const KgeoFigure&) {
                                ++g_entries;
                                g_lastEntry = entry;
                                return 1;
                            },
                            [](int* cursor) {
                                const bool hole = g_lastEntry == KgrModeEntry::Polygon && !g_polygonStream.empty();
                                const std::vector<std::int32_t>& s = hole ? g_polygonStream : g_stream;
                                *cursor = static_cast<int>(s.size());
                                return static_cast<const std::int32_t*>(s.data());
                            }});
}

std::vector<std::int32_t> Polygon(int value, std::initializer_list<KgeoPoint> points)
{
    std::vector<std::int32_t> s = {1, value, static_cast<std::int32_t>(points.size()), 0};
    for (const KgeoPoint& p : points) {
        KpatVertex v;
        v.SetPoint(p);
        s.insert(s.end(), {v.header, v.x, v.y, v.width});
    }
    return s;
}

// A mesh plane of 200 x 100 with one row of three holes of the shape, 40 apart.
KpatMeshPlane MeshPlane(std::uint8_t shape)
{
    std::uint8_t bits[1] = {0xE0};
    KpatMeshGrid grid;
    grid.origin = {40, 30};
    grid.pitch = 40;
    grid.diameter = 10;
    grid.bitmap = bits;
    grid.bitmapSize = grid.bitmapBlockSize = 1;
    grid.bytesPerRow = 1;
    grid.holeShape = shape;
    grid.arrangement = KpatMeshFourPoints;
    return KpatMeshPlane(KpatSurface(KgeoBox(0, 0, 200, 100)), grid);
}

class KgrDisplayListTest : public ::testing::Test {
protected:
    void SetUp() override { context_.SetViewBox(KgeoBox(0, 0, 1000, 1000)); }
    void TearDown() override
    {
        KgrSetDrawingModeMaker({});
        std::vector<std::int32_t>().swap(g_polygonStream);
    }

    KgrContext context_;
};

TEST_F(KgrDisplayListTest, RecordsReplayInInsertionOrderAndKeysShareBucketsWithoutMixing)
{
    const int buckets[3] = {3, 5, 7};
    KgrDisplayList list(&context_, 3, buckets);
    for (int i = 0; i < 3; ++i)
        list.AddLine(KgeoLine({i, 0}, {i, 10}), 7, 1, 1);
    list.AddLine(KgeoLine({50, 0}, {50, 10}), -7, 1, 1);   // same first-level bucket as 7
    list.AddLine(KgeoLine({60, 0}, {60, 10}), 4, 1, 1);    // bucket 1: replayed after bucket 0 (keys 7, -7)
    list.AddLine(KgeoLine({3, 0}, {3, 10}), 7, 1, 1);
    EXPECT_EQ(KgrBucketIndex(7, 3), KgrBucketIndex(-7, 3));

    Device d;
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{
                             "DrawLineRecord (0,0) (0,10)", "DrawLineRecord (1,0) (1,10)", "DrawLineRecord (2,0) (2,10)",
                             "DrawLineRecord (3,0) (3,10)", "DrawLineRecord (50,0) (50,10)", "DrawLineRecord (60,0) (60,10)"}));
    d.Clear();
    list.DrawKey(&d, -7, KgeoBox(0, 0, 0, 0));
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawLineRecord (50,0) (50,10)"}));
}

// Fetching ahead reads the path to a second-level node at every stage: for a key at its bucket's head, one
// found through the index, one absent from a used bucket, one past the buckets used, under another first
// key and in a list of two levels. None of it changes what the list holds or where the next record goes.
TEST_F(KgrDisplayListTest, FetchingAheadLeavesTheListAsItWas)
{
    const int buckets[3] = {3, 5, 7};
    KgrDisplayList list(&context_, 3, buckets);
    KgrDisplayList twoLevels(&context_, 2, buckets);
    twoLevels.AddLineTwoKeys(KgeoLine({0, 0}, {0, 10}), 7, 1);
    for (int key : {1, 6, 11, 2})   // 1, 6 and 11 share bucket 1: 6 and 11 are found through the index
        list.AddLine(KgeoLine({key, 0}, {key, 10}), 7, key, 1);
    // A key's bucket is the one its second-level node goes in (negative keys fold onto the positive);
    // a list of two levels has none to fetch.
    EXPECT_EQ(list.AheadKey(11).bucket, 1);
    EXPECT_EQ(list.AheadKey(-6).bucket, 1);
    EXPECT_EQ(twoLevels.AheadKey(1).bucket, -1);
    Device before;
    list.DrawAll(&before);
    const int keys[] = {1, 11, 16, 4, 3, 6, 2, 1, 11, 16, 4, 3};   // each key at each of the four stages
    for (std::size_t i = 0; i + 4 <= std::size(keys); ++i) {
        const KgrAheadKey ahead[4] = {list.AheadKey(keys[i]), list.AheadKey(keys[i + 1]), list.AheadKey(keys[i + 2]),
                                      list.AheadKey(keys[i + 3])};
        list.PrefetchSecondLevel(7, ahead);
        list.PrefetchSecondLevel(8, ahead);
        const KgrAheadKey ahead2[4] = {twoLevels.AheadKey(keys[i]), twoLevels.AheadKey(keys[i + 1]),
                                       twoLevels.AheadKey(keys[i + 2]), twoLevels.AheadKey(keys[i + 3])};
        twoLevels.PrefetchSecondLevel(7, ahead2);
    }
    Device after;
    list.DrawAll(&after);
    EXPECT_EQ(after.Drawn(), before.Drawn());
    list.AddLine(KgeoLine({12, 0}, {12, 10}), 7, 2, 1);
    after.Clear();
    list.DrawKey(&after, 7, KgeoBox(0, 0, 0, 0));
    EXPECT_EQ(after.Drawn().back(), "DrawLineRecord (12,0) (12,10)");
}

// A node found while fetching ahead and then removed is not taken again: its memory may hold a new node
// by the time its key comes back.
TEST_F(KgrDisplayListTest, ANodeFoundAheadAndRemovedIsLookedUpAfresh)
{
    const int buckets[3] = {3, 5, 7};
    KgrDisplayList list(&context_, 3, buckets);
    list.AddLine(KgeoLine({6, 0}, {6, 10}), 7, 6, 1);
    const KgrAheadKey ahead[4] = {list.AheadKey(6), list.AheadKey(6), list.AheadKey(6), list.AheadKey(6)};
    list.PrefetchSecondLevel(7, ahead);
    ASSERT_EQ(list.RemoveKey2(7, 6), 1);
    list.AddLine(KgeoLine({11, 0}, {11, 10}), 7, 11, 1);
    list.AddLine(KgeoLine({12, 0}, {12, 10}), 7, 6, 1);
    Device six, eleven;
    list.DrawTwoKeys(&six, 7, 6, KgeoBox(0, 0, 0, 0));
    list.DrawTwoKeys(&eleven, 7, 11, KgeoBox(0, 0, 0, 0));
    EXPECT_EQ(six.Drawn(), (std::vector<std::string>{"DrawLineRecord (12,0) (12,10)"}));
    EXPECT_EQ(eleven.Drawn(), (std::vector<std::string>{"DrawLineRecord (11,0) (11,10)"}));
}

// Nodes found while fetching ahead are kept by key: an insertion takes one only under its own first key
// and second key, not under another first key's node of the same second key, nor another key kept in
// the same place (6 and 14).
TEST_F(KgrDisplayListTest, ANodeFoundAheadServesOnlyItsOwnKeys)
{
    const int buckets[3] = {3, 5, 7};
    KgrDisplayList list(&context_, 3, buckets);
    for (const auto& [key1, key2] : {std::pair{8, 6}, {8, 14}, {7, 6}, {7, 14}})
        list.AddLine(KgeoLine({key1 * 100 + key2, 0}, {key1 * 100 + key2, 10}), key1, key2, 1);
    // Fetching ahead for 6 then 14 under 7 leaves 7's node of 14 kept.
    const KgrAheadKey ahead[4] = {list.AheadKey(14), list.AheadKey(6), list.AheadKey(6), list.AheadKey(6)};
    list.PrefetchSecondLevel(7, ahead);
    for (const auto& [key1, key2] : {std::pair{8, 14}, {7, 6}, {7, 14}})
        list.AddLine(KgeoLine({key1 * 10 + key2, 0}, {key1 * 10 + key2, 10}), key1, key2, 1);
    auto line = [](int x) { return "DrawLineRecord (" + std::to_string(x) + ",0) (" + std::to_string(x) + ",10)"; };
    for (const auto& [key1, key2] : {std::pair{8, 6}, {8, 14}, {7, 6}, {7, 14}}) {
        SCOPED_TRACE(testing::Message() << key1 << " " << key2);
        std::vector<std::string> expected = {line(key1 * 100 + key2)};
        if (key1 != 8 || key2 != 6)
            expected.push_back(line(key1 * 10 + key2));
        Device device;
        list.DrawTwoKeys(&device, key1, key2, KgeoBox(0, 0, 0, 0));
        EXPECT_EQ(device.Drawn(), expected);
    }
}

// Keys of one bucket removed at the chain's head, tail and middle: keys added after them still come last.
TEST_F(KgrDisplayListTest, ABucketChainKeepsItsOrderThroughRemovals)
{
    const int buckets[3] = {3, 5, 7};
    KgrDisplayList list(&context_, 3, buckets);
    auto add = [&](int key) { list.AddLine(KgeoLine({key, 0}, {key, 10}), key, 1, 1); };
    for (int key : {1, 4, 7, 10})   // all in bucket 1
        add(key);
    list.RemoveKey(1);    // the head
    list.RemoveKey(10);   // the tail
    add(13);
    add(16);
    list.RemoveKey(7);    // the middle
    add(19);
    list.RemoveKey(19);   // the tail again, just added
    add(22);
    Device d;
    list.DrawAll(&d);
    std::vector<std::string> expected;
    for (int key : {4, 13, 16, 22})
        expected.push_back("DrawLineRecord (" + std::to_string(key) + ",0) (" + std::to_string(key) + ",10)");
    EXPECT_EQ(d.Drawn(), expected);
}

TEST_F(KgrDisplayListTest, KeyBoxesFollowTheirOwnRules)
{
    KgrDisplayList list(&context_, 3);
    list.AddCircle(KgeoCircle({500, 500}, 10), 1, 2, 3);
    list.AddCircle(KgeoCircle({900, 900}, 10), 1, 2, 3);
    Device d;
    list.DrawKey(&d, 1, KgeoBox(0, 0, 0, 100));   // zero width: no box test
    EXPECT_EQ(d.Drawn().size(), 2u);
    d.Clear();
    list.DrawKey(&d, 1, KgeoBox(0, 0, 480, 480));   // grown by 20 pixels: reaches the first circle
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawCircleRecord (500,500) 10"}));
    d.Clear();
    list.DrawTwoKeys(&d, 1, 2, KgeoBox(0, 0, 0, 0));   // no extent: every record
    EXPECT_EQ(d.Drawn().size(), 2u);
    d.Clear();
    list.DrawThreeKeys(&d, 1, 2, 3, KgeoBox(910, 0, 910, 2000));   // a vertical segment through the second
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawCircleRecord (900,900) 10"}));
    d.Clear();
    list.DrawThreeKeys(&d, 1, 2, 4, KgeoBox(0, 0, 0, 0));
    EXPECT_TRUE(d.Drawn().empty());
}

TEST_F(KgrDisplayListTest, RemovalFreesNodesRecordsAndBlocks)
{
    KgrDisplayList one(&context_, 1);
    KgrDisplayList list(&context_, 3);
    EXPECT_EQ(one.RemoveKey2(1, 2), 0);   // fewer levels than keys
    const KgeoPoint square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int layer = 1; layer <= 4; ++layer)
        for (int net = 0; net < 6000; ++net)
            list.AddPolygon(KgeoPolygon(square, 4), layer, net, 0);
    EXPECT_GT(list.Pool().BlockCount(), 2);
    EXPECT_EQ(list.RemoveKey2(9, 9), 0);
    EXPECT_EQ(list.RemoveKey3(1, 0, 0), 1);
    EXPECT_EQ(list.FindNode3(1, 0, 0), nullptr);
    EXPECT_NE(list.FindNode3(1, 1, 0), nullptr);
    EXPECT_EQ(list.RemoveKey2(1, 1), 1);
    for (int layer = 1; layer <= 4; ++layer)
        EXPECT_EQ(list.RemoveKey(layer), 1);
    EXPECT_EQ(list.RemoveKey(1), 0);
    Device d;
    list.DrawAll(&d);
    EXPECT_TRUE(d.Drawn().empty());
    EXPECT_LE(list.Pool().BlockCount(), 1);   // only the block of the root's array may stay

    // A record larger than a block gets a block of its own and leaves with it.
    std::vector<KgeoPoint> many(KgrDisplayPool::kBlockBytes / sizeof(KgeoPoint) + 1000, KgeoPoint{5, 5});
    const int before = list.Pool().BlockCount();
    list.AddPolyline(KgeoPolygon(many.data(), static_cast<int>(many.size())), 1, 1, 1);
    EXPECT_GE(list.Pool().BlockCount(), before + 1);
    list.RemoveKey(1);
    EXPECT_EQ(list.Pool().BlockCount(), before);
}

TEST_F(KgrDisplayListTest, FindChildStepsDownAsTheKeyPathDoes)
{
    KgrDisplayList list(&context_, 3);
    // Keys 5, 106 and -5 share a bucket on every level: the later ones are found through the chain's index.
    const int keys[] = {5, 106, -5};
    for (const int a : keys)
        for (const int b : keys)
            list.AddCircle(KgeoCircle({a, b}, 3), a, b, 106);
    for (const int a : keys) {
        const KgrDisplayNode* first = list.FindChild(list.Root(), 0, a);
        EXPECT_EQ(first, list.FindNode1(a));
        for (const int b : keys) {
            const KgrDisplayNode* second = list.FindChild(first, 1, b);
            EXPECT_EQ(second, list.FindNode2(a, b));
            EXPECT_EQ(list.FindChild(second, 2, 106), list.FindNode3(a, b, 106));
            EXPECT_NE(list.FindChild(second, 2, 106), nullptr);
            EXPECT_EQ(list.FindChild(second, 2, 5), nullptr);
            // Below a leaf, past the list's levels and below no node there is nothing.
            EXPECT_EQ(list.FindChild(list.FindNode3(a, b, 106), 3, 106), nullptr);
        }
    }
    EXPECT_EQ(list.FindChild(nullptr, 0, 5), nullptr);
    EXPECT_EQ(list.FindChild(list.Root(), 0, 7), nullptr);
    EXPECT_EQ(list.FindChild(list.Root(), -1, 5), nullptr);
}

// Children by small keys: keys 1 to 3 of a node, with a key sharing key 2's bucket and a key out of range
// beside them; a leaf, a null node and a count of none give none.
TEST_F(KgrDisplayListTest, ChildrenByKeyFindsEachSmallKeyInOneWalk)
{
    const int buckets[3] = {7, 7, 3};
    KgrDisplayList list(&context_, 3, buckets);
    for (const int pass : {3, 1, 5, 2, 9})   // 5 shares key 2's bucket, 9 is past the keys asked for
        list.AddCircle(KgeoCircle({pass, pass}, 3), 1, 1, pass);
    const KgrDisplayNode* net = list.FindNode2(1, 1);
    const KgrDisplayNode* children[4] = {};
    KgrDisplayList::ChildrenByKey(net, children, 4);
    EXPECT_EQ(children[0], nullptr);
    for (const int pass : {1, 2, 3})
        EXPECT_EQ(children[pass], list.FindNode3(1, 1, pass)) << pass;
    KgrDisplayList::ChildrenByKey(list.FindNode3(1, 1, 1), children, 4);
    EXPECT_EQ(children[1], nullptr);
    KgrDisplayList::ChildrenByKey(nullptr, children, 4);
    EXPECT_EQ(children[2], nullptr);
    KgrDisplayList::ChildrenByKey(net, children, 0);   // writes nothing
}

TEST_F(KgrDisplayListTest, KeysRemovedAndAddedAgainStartAfresh)
{
    KgrDisplayList list(&context_, 3);
    list.AddLine(KgeoLine({1, 0}, {1, 10}), 1, 2, 3);
    list.AddLine(KgeoLine({2, 0}, {2, 10}), 1, 2, 3);   // the same leaf as the last insertion
    EXPECT_EQ(list.RemoveKey2(1, 2), 1);
    list.AddLine(KgeoLine({3, 0}, {3, 10}), 1, 2, 3);   // the leaf of the last insertion is gone
    list.AddLine(KgeoLine({4, 0}, {4, 10}), 1, 2, 4);
    ASSERT_NE(list.FindNode3(1, 2, 3), nullptr);
    Device d;
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawLineRecord (3,0) (3,10)", "DrawLineRecord (4,0) (4,10)"}));
    EXPECT_EQ(list.RemoveKey(1), 1);
    EXPECT_EQ(list.FindNode2(1, 2), nullptr);
    list.AddLine(KgeoLine({5, 0}, {5, 10}), 1, 2, 3);
    d.Clear();
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawLineRecord (5,0) (5,10)"}));
}

// Two leaves' records, in runs and interleaved, small ones and ones of several kilobytes among them: every
// record comes back whole and in order under its own leaf, and the leaves leave without their neighbour.
TEST_F(KgrDisplayListTest, ALeafGrowsThroughChunksOfEverySizeAndKeepsItsRecordsWhole)
{
    KgrDisplayList list(&context_, 3);
    list.AddLine(KgeoLine({0, 0}, {1, 1}), 2, 1, 1);   // the tree's nodes live on in the block
    const int blocks = list.Pool().BlockCount();
    std::vector<std::string> expected, second;
    for (int i = 0; i < 400; ++i) {
        if (i % 11 == 5 || (i >= 200 && i < 230)) {   // another leaf now and then, and a run of it
            list.AddCircle(KgeoCircle({i, 0}, 3), 1, 1, 2);
            second.push_back("DrawCircleRecord (" + std::to_string(i) + ",0) 3");
            continue;
        }
        if (i % 7 == 3) {
            std::vector<KgeoPoint> points;
            std::string text = "DrawPolylineRecord ";
            const int n = 2 + (i * 37) % 700;   // up to 5.6 KB of points
            for (int k = 0; k < n; ++k)
                points.push_back({k, i});
            text += std::to_string(n);
            for (const KgeoPoint& p : points)
                text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
            list.AddPolyline(KgeoPolygon(points.data(), n), 1, 1, 1);
            expected.push_back(text);
        } else {
            list.AddLine(KgeoLine({i, 0}, {i, 10}), 1, 1, 1);
            expected.push_back("DrawLineRecord (" + std::to_string(i) + ",0) (" + std::to_string(i) + ",10)");
        }
    }
    expected.insert(expected.end(), second.begin(), second.end());   // pass 1 before pass 2
    Device d;
    list.DrawKey(&d, 1, KgeoBox(0, 0, 0, 0));
    EXPECT_EQ(d.Drawn(), expected);
    EXPECT_EQ(list.RemoveKey(1), 1);
    EXPECT_EQ(list.Pool().BlockCount(), blocks);
    d.Clear();
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawLineRecord (0,0) (1,1)"}));
}

TEST_F(KgrDisplayListTest, ReplayClipsFiguresAndWidensBySomeOfThem)
{
    KgrDisplayList list(&context_, 3);
    list.AddLineWidth(20, 1, 1, 1);
    list.AddMark({0, 0}, 1, 1, 1);
    KgrDot dot(KgeoPoint{109, 50});    // 9 beyond the box: within half the width of 20
    list.AddPreparedRecord(dot, 1, 1, 1);
    list.AddCircle(KgeoCircle({119, 50}, 10), 1, 1, 1);   // 9 beyond its edge too, but not widened
    list.AddLine(KgeoLine({111, 0}, {111, 100}), 1, 1, 1);  // 11 beyond: left out
    Device d;
    d.SetLineWidthMode(0);
    list.DrawTwoKeys(&d, 1, 1, KgeoBox(0, 0, 100, 100));
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawMarker (0,0)", "DrawDotRecord (109,50)"}));

    // In exclusive-or mode every figure is drawn; a polyline with a box of zero width is drawn untested.
    KgrDisplayList lines(&context_, 3);
    const KgeoPoint far[2] = {{900, 900}, {950, 950}};
    lines.AddPolyline(KgeoPolygon(far, 2), 1, 1, 1);
    lines.AddCircle(KgeoCircle({900, 900}, 5), 1, 1, 1);
    Device e;
    lines.DrawTwoKeys(&e, 1, 1, KgeoBox(0, 0, 0, 100));
    EXPECT_EQ(e.Drawn().size(), 1u);
    EXPECT_EQ(e.Drawn()[0].rfind("DrawPolylineRecord", 0), 0u);
}

// A drawing-mode record is tested by its own box against the clip box itself (never widened): a box that
// touches the clip box is drawn, in either corner order; one a unit beyond is not, unless the device draws
// in exclusive-or mode.
TEST_F(KgrDisplayListTest, ModeRecordsAreClippedByTheirBox)
{
    struct XorDevice : Device {
        int GetXorMode() const override { return 1; }
    };
    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    const struct {
        const char* box;
        std::int32_t x1, y1, x2, y2;
        bool xorMode;
        bool drawn;
    } cases[] = {{"inside", 10, 10, 50, 50, false, true},
                 {"touching the right edge", 100, 10, 200, 50, false, true},
                 {"touching the top edge, corners swapped", 200, 300, 50, 100, false, true},
                 {"a unit right of it", 101, 10, 200, 50, false, false},
                 {"a unit below it, corners swapped", 50, -1, 10, -80, false, false},
                 {"beyond it in exclusive-or mode", 500, 500, 600, 600, true, true}};
    for (const auto& c : cases) {
        KgrDisplayList list(&context_, 3);
        g_stream = Polygon(0, {{0, 0}, {1000, 0}, {1000, 1000}});
        list.AddDimensionText(mode, KgeoPolygon(), 1, 1, 1);
        std::int32_t* words = list.FindNode3(1, 1, 1)->firstEntry->words;
        words[2] = c.x1, words[3] = c.y1, words[4] = c.x2, words[5] = c.y2;
        words[6] = KgrDsmAlwaysFull;
        XorDevice xorDevice;
        Device plain;
        Device& d = c.xorMode ? xorDevice : plain;
        list.DrawTwoKeys(&d, 1, 1, KgeoBox(0, 0, 100, 100));
        EXPECT_EQ(!d.Drawn().empty(), c.drawn) << c.box;
    }
    KgrDestroyMode(mode);
}

TEST_F(KgrDisplayListTest, AttributeRecordsChangeTheDeviceInOrder)
{
    KgrDisplayList list(&context_, 3);
    list.AddChangePen(3, 1, 1, 1);
    list.AddChangePen(5, 1, 1, 1);   // the second colour wins
    KgrChangePen push(7, KgrHeaderPush), pop(0, KgrHeaderPop);
    KgrValueRecord join(19, 1), wideEnd(20, 2), dashMode(26, 0), marker(28, 4);
    KgrFillPattern fill(2);
    for (KgrFigure* r : std::initializer_list<KgrFigure*>{&push, &join, &wideEnd, &fill, &dashMode, &marker})
        list.AddPreparedRecord(*r, 1, 1, 1);
    Device d;
    list.DrawAll(&d);
    EXPECT_EQ(d.Color(), 7);
    EXPECT_EQ(d.AuxLineMode(), 1);
    EXPECT_EQ(d.WideLineMode(), 2);
    EXPECT_EQ(d.FillPattern(), 2);
    EXPECT_EQ(d.DashPitchMode(), 0);
    EXPECT_EQ(d.MarkerType().value, 4);
    list.AddPreparedRecord(pop, 1, 1, 1);
    list.DrawAll(&d);
    EXPECT_EQ(d.Color(), 5);

    // A chain ends at a record of kind 0.
    KgrDisplayList ends(&context_, 1);
    const int key[1] = {1};
    KgrValueRecord end(0, 0);
    ends.InsertRecord(ends.Root(), key, 0, end);
    KgrDot after(KgeoPoint{1, 1});
    ends.InsertRecord(ends.Root(), key, 0, after);
    Device e;
    ends.DrawAll(&e);
    EXPECT_TRUE(e.Drawn().empty());
}

TEST_F(KgrDisplayListTest, BuildersCheckTheirLevelsAndModeRecordsCollapseWhenSmall)
{
    KgrDisplayList two(&context_, 2);
    EXPECT_EQ(two.AddLine(KgeoLine({0, 0}, {1, 1}), 1, 2, 3), KgrDisplayList::kWrongLevels);
    EXPECT_GT(two.AddLineTwoKeys(KgeoLine({0, 0}, {1, 1}), 1, 2), 0);
    EXPECT_EQ(two.AddCircleTwoKeys(KgeoCircle({0, 0}, 1), 1, 2) > 0, true);
    KgrDisplayList three(&context_, 3);
    EXPECT_EQ(three.AddBoxTwoKeys(KgeoBox(0, 0, 1, 1), 1, 2), KgrDisplayList::kWrongLevels);

    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    g_stream.clear();
    KpatSquareHole hole;
    EXPECT_EQ(three.AddSquareHole(mode, hole, 1, 1, 1), KgrDisplayList::kNothingDrawn);

    // A plain text is a text record; a framed one goes through a temporary draw mode.
    KgeoVectorText plain({10, 10}, "AB", 10, 20, 2, 1, 0, 0, 4, 0, 0, 0, 0, 0);
    const auto* stored = reinterpret_cast<const std::int32_t*>(three.AddText(plain, 2, 1, 1, nullptr));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored[0] & 0x7F, 12);
    EXPECT_STREQ(KgrText(stored).String(), "AB");
    g_stream = Polygon(0, {{0, 0}, {1000, 0}, {1000, 1}});
    KgeoVectorText framed = plain;
    framed.frameFlags = 2;
    const int entries = g_entries;
    const auto* dsm = reinterpret_cast<const std::int32_t*>(three.AddText(framed, 2, 1, 1, nullptr));
    EXPECT_EQ(g_entries, entries + 1);
    EXPECT_EQ(dsm[0] & 0x7F, 31);
    EXPECT_EQ(KgrDsmData(dsm).flags, 0);
    // A mode record that drew something still needs the three levels its keys fill.
    g_stream = Polygon(0, {{0, 0}, {1000, 0}, {1000, 1}});
    EXPECT_EQ(two.AddSquareHole(mode, hole, 1, 1, 1), KgrDisplayList::kWrongLevels);

    // A record 1 unit tall and 1000 wide, no flags, at the view's depth: its box when L = 10.
    KgrDisplayList list(&context_, 3);
    g_stream = Polygon(0, {{0, 0}, {1000, 0}, {1000, 1}});
    list.AddDimensionText(mode, KgeoPolygon(), 1, 1, 1);
    std::int32_t* small = list.FindNode3(1, 1, 1)->firstEntry->words;
    small[2] = 0, small[3] = 0, small[4] = 1000, small[5] = 1;
    Device d;
    d.SetWorldBox(KgeoBox(0, 0, 5000, 5000));   // 5 units a pixel: L = 10
    ASSERT_EQ(d.WorldLength(0), 10);
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawBoxRecord (0,0) 1000x1"}));
    // Flag 4 with a width of at most 2 L: the box; flag 8 at the same size: in full.
    small[4] = 20;
    small[6] = KgrDsmBoxWhenSmall;
    d.Clear();
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), (std::vector<std::string>{"DrawBoxRecord (0,0) 20x1"}));
    small[6] = KgrDsmAlwaysFull;
    d.Clear();
    list.DrawAll(&d);
    ASSERT_FALSE(d.Drawn().empty());
    EXPECT_EQ(d.Drawn()[0].rfind("DrawPolygon", 0), 0u);
    KgrDestroyMode(mode);
}

// A drawing-mode record is stored as the record of its stream would pack: the head (kind, item count, the
// figure's extent, the flags) and the encoded items, for streams of one polygon, a solid with a hole (the
// layered items), a circle and a box, each after a longer one (the scratch is reused, never cleared), and
// polygons with a rounded corner (a walk the encoding takes through the general iterator) between the
// others under one leaf: each record stays whole after the next is stored, and the leaf's chunks hold its
// records exactly.
TEST_F(KgrDisplayListTest, ModeRecordsStoreTheirStreamsRecordWords)
{
    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    KgrDisplayList list(&context_, 3);
    std::vector<std::int32_t> layered = Polygon(0, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    const std::vector<std::int32_t> hole = Polygon(1, {{10, 10}, {20, 10}, {20, 20}});
    layered.insert(layered.end(), hole.begin(), hole.end());
    std::vector<std::int32_t> rounded = Polygon(0, {{0, 0}, {60, 0}, {60, 60}});
    KpatVertex corner;
    corner.SetPointWidth({60, 0}, 8);   // a rounded corner
    ASSERT_TRUE(corner.IsRoundedCorner());
    std::copy(&corner.header, &corner.header + 1, rounded.begin() + 8);
    rounded[11] = corner.width;
    std::vector<std::int32_t> roundedAfterOutline = Polygon(0, {{0, 0}, {10, 0}, {10, 10}});
    roundedAfterOutline.insert(roundedAfterOutline.end(), rounded.begin(), rounded.end());
    const std::vector<std::vector<std::int32_t>> streams = {
        layered,
        Polygon(0, {{0, 0}, {10, 0}, {10, 10}}),
        rounded,
        {2, 0, 0, 0, 50, 60, 7, 0},     // a circle
        roundedAfterOutline,
        {3, 1, 0, 0, -5, -6, 30, 40},   // a box hole
        rounded,
    };
    const KpatSurface surface(KgeoBox(-20, -30, 400, 500));
    std::vector<std::pair<const std::int32_t*, std::vector<std::int32_t>>> stored;
    std::size_t recordBytes = 0;
    for (const std::vector<std::int32_t>& stream : streams) {
        g_stream = stream;
        const auto* words = reinterpret_cast<const std::int32_t*>(list.AddSurface(mode, surface, 1, 1, 1));
        ASSERT_NE(words, nullptr);
        KgrDsmData expected(stream.data(), static_cast<int>(stream.size()));
        KgeoBoxRep box;
        expected.SetExtent(*surface.BoundingBox(&box));
        expected.flags = KgrDsmArea;
        std::vector<std::int32_t> expectedWords(expected.Pack(), expected.Pack() + expected.Size());
        expectedWords.resize(static_cast<std::size_t>(expected.Size() + expected.PayloadWords()));
        expected.CopyPayload(expectedWords.data() + expected.Size());
        EXPECT_EQ(std::vector<std::int32_t>(words, words + expectedWords.size()), expectedWords) << "stream of " << stream.size();
        stored.emplace_back(words, expectedWords);
        recordBytes += sizeof(KgrDisplayEntry) + (sizeof(std::int32_t) * expectedWords.size() + 7) / 8 * 8;
    }
    for (const auto& [words, expectedWords] : stored)
        EXPECT_EQ(std::vector<std::int32_t>(words, words + expectedWords.size()), expectedWords);
    const KgrDisplayNode* leaf = list.FindNode3(1, 1, 1);
    ASSERT_NE(leaf, nullptr);
    std::size_t chained = 0;
    for (const KgrDisplayEntry* e = leaf->firstEntry; e != nullptr; e = e->next, ++chained)
        ASSERT_LT(chained, stored.size());
    EXPECT_EQ(chained, stored.size());
    std::size_t chunkBytes = 0;
    for (const KgrRecordChunk* c = leaf->chunks; c != nullptr; c = c->next) {
        EXPECT_EQ(c->used, c->capacity);
        chunkBytes += c->used;
    }
    EXPECT_EQ(chunkBytes, recordBytes);
    KgrDestroyMode(mode);
}

// An outline too long for one item (its count of words would spill into the item's kind) refuses its
// figure with the severe error, leaving the list as it was; a mesh plane whose hole shape is refused is
// refused whole, as its holes would draw nothing over the plane's copper. The list stores the next figures.
TEST_F(KgrDisplayListTest, AnOutlineTooLongForOneItemRefusesItsFigure)
{
    // An open polyline of n plain points is one item of 2 n + 1 words after its header.
    constexpr std::int32_t n = (KgrItemMaxWords + 1) / 2;
    KpatVertex point;
    point.SetPoint({5, 5});
    const std::int32_t record[4] = {point.header, point.x, point.y, point.width};
    std::vector<std::int32_t> tooLong(4 + 4 * std::size_t{n});
    tooLong[2] = n;
    for (std::size_t i = 4; i < tooLong.size(); i += 4)
        std::copy_n(record, 4, &tooLong[i]);

    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    KgrDisplayList list(&context_, 3);
    const std::vector<std::int32_t> outline = Polygon(0, {{0, 0}, {200, 0}, {200, 100}});
    const auto refused = [&](std::intptr_t added) {
        const bool severe = KErrorStack::Top() >= 0 && KErrorStack::CodeAt(0) == KgeoStatusNoMemory &&
                            KErrorStack::SeverityAt(0) == KSeveritySevere;
        KErrorStack::Clear();
        return added == KgrDisplayList::kNothingDrawn && severe && list.FindNode1(1) == nullptr &&
               list.ChangeCount() == 0;
    };
    // The hole shape refused, then the plane's own outline, then a surface.
    KErrorStack::Clear();
    const KpatMeshPlane plane = MeshPlane(KpatMeshSquare);
    g_stream = outline;
    g_polygonStream.swap(tooLong);
    EXPECT_TRUE(refused(list.AddMeshPlane(mode, plane, 1, 1, 1)));
    // A list of two levels answers the wrong levels before the figure is encoded, posting nothing.
    KgrDisplayList two(&context_, 2);
    EXPECT_EQ(two.AddMeshPlane(mode, plane, 1, 1, 1), KgrDisplayList::kWrongLevels);
    EXPECT_LT(KErrorStack::Top(), 0);
    g_stream.swap(g_polygonStream);
    std::vector<std::int32_t>().swap(g_polygonStream);
    EXPECT_TRUE(refused(list.AddMeshPlane(mode, plane, 1, 1, 1)));
    const KpatSurface area(KgeoBox(0, 0, 200, 100));
    EXPECT_TRUE(refused(list.AddSurface(mode, area, 1, 1, 1)));

    std::vector<std::int32_t>(outline).swap(g_stream);
    const auto* surface = reinterpret_cast<const std::int32_t*>(list.AddSurface(mode, area, 1, 1, 1));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface[1], KgrDsmData(outline.data(), static_cast<int>(outline.size())).count);
    g_polygonStream = Polygon(0, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
    const auto* mesh = reinterpret_cast<const std::int32_t*>(list.AddMeshPlane(mode, plane, 1, 1, 2));
    ASSERT_NE(mesh, nullptr);
    ASSERT_FALSE(KgrMeshPlane(mesh).Rows()->figures.empty());
    EXPECT_GT(KgrMeshPlane(mesh).Rows()->figures[0]->count, 0);
    KgrDestroyMode(mode);
}

TEST_F(KgrDisplayListTest, MeshRowsLeaveWithTheirRecordAndRecordsAlignForDoubles)
{
    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    g_stream = Polygon(0, {{0, 0}, {200, 0}, {200, 100}});
    KgrDisplayList list(&context_, 3);
    const KpatMeshPlane plane = MeshPlane(KpatMeshRound);
    const auto* words = reinterpret_cast<const std::int32_t*>(list.AddMeshPlane(mode, plane, 1, 1, 1));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words[0] & 0x7F, 34);
    EXPECT_EQ(KgrMeshPlane(words).Rows()->rows.size(), 1u);
    EXPECT_EQ(list.HoleRowChains(), 1u);
    for (int i = 0; i < 5; ++i) {
        const KgrArc arc(KgeoArc({0, 0}, 10 + i, 0.0, 1.0, 0), 0);
        KgrArc copy = arc;
        const auto* stored = reinterpret_cast<const std::int32_t*>(list.AddPreparedRecord(copy, 2, 1, i));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(stored) % alignof(double), 0u);
    }
    EXPECT_EQ(list.RemoveKey(1), 1);
    EXPECT_EQ(list.HoleRowChains(), 0u);
    KgrDestroyMode(mode);
}

}  // namespace

namespace {

// The child index against a map through inserts and removals that crowd a small table (probe runs that wrap
// round its end, entries shifted back over removed ones) and grow it.
// The pool's newest allocation grows in place while nothing follows it and its block has room; an emptied
// ordinary block waits for reuse.
// A wide line's record keeps the polyline's own bounding box: polylines of plain points (taken by a shorter
// path), one point, odd and zero widths, and polylines with a rounded corner or an arc among the points.
TEST_F(KgrDisplayListTest, AWideLineRecordKeepsThePolylinesOwnBox)
{
    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    g_stream = Polygon(0, {{0, 0}, {10, 0}, {10, 10}});
    KgrDisplayList list(&context_, 3);
    std::mt19937 random(5);
    auto coordinate = [&random] { return static_cast<std::int32_t>(random() % 2000001) - 1000000; };
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<KpatVertex> records;
        const int points = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < points; ++i) {
            KpatVertex v;
            const KgeoPoint p{coordinate(), coordinate()};
            if (trial % 5 == 3 && i == 1 && points > 2) {
                v.SetPointWidth(p, 500);   // a rounded corner
            } else {
                v.SetPoint(p);
                v.width = static_cast<std::int32_t>(random() % 4) == 0 ? 0 : static_cast<std::int32_t>(random() % 20001);
            }
            records.push_back(v);
        }
        if (trial % 5 == 4) {   // an arc after the points
            KpatVertex arc[3];
            const KgeoPoint last{records.back().x, records.back().y};
            arc[0].SetArc(KgeoArc(last, KgeoPoint{last.x + 3000, last.y}, KgeoPoint{last.x + 6000, last.y}, 0));
            records.insert(records.end(), arc, arc + 3);
        }
        const KpatPolyline line(records.data(), static_cast<int>(records.size()));
        const auto* stored = reinterpret_cast<const std::int32_t*>(list.AddWideLine(mode, line, 1, 1, 1));
        ASSERT_NE(stored, nullptr);
        KgeoBoxRep box;
        line.BoundingBox(&box);
        KgrDsmData expected(static_cast<const std::int32_t*>(nullptr), 0);
        expected.SetExtent(box);
        EXPECT_EQ((std::vector<std::int32_t>{stored[2], stored[3], stored[4], stored[5]}),
                  (std::vector<std::int32_t>{expected.x1, expected.y1, expected.x2, expected.y2}))
            << "trial " << trial;
    }
    KgrDestroyMode(mode);
}

// A board polyline (or one derived from it) with a line style in the low four bits of its flags is kept
// always drawn in full; a solid or square-ended one, and a wide line of another kind, is not.
TEST_F(KgrDisplayListTest, PatternedBoardPolylinesAreAlwaysDrawnInFull)
{
    InstallTestModes();
    KpatDsmBase* mode = KgrCreateMode(KgrModeDraw);
    g_stream = Polygon(0, {{0, 0}, {10, 0}, {10, 10}});
    KgrDisplayList list(&context_, 3);
    const KgeoPoint points[2] = {{0, 0}, {100, 0}};
    const struct {
        std::uint16_t flags;
        std::int32_t stored;
    } cases[] = {{0x00, 0}, {0x01, KgrDsmAlwaysFull}, {0x02, KgrDsmAlwaysFull}, {0x03, KgrDsmAlwaysFull},
                 {0x10, 0}, {0x12, KgrDsmAlwaysFull}, {0x100, 0}};
    for (const auto& c : cases) {
        KpatPolyline polyline(points, 2);
        polyline.flags = c.flags;
        const auto* words = reinterpret_cast<const std::int32_t*>(list.AddWideLine(mode, polyline, 1, 1, 1));
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words[6], c.stored) << "flags " << c.flags;
    }
    KpatEdge edge;
    edge.AppendPoint({0, 0});
    edge.AppendPoint({100, 0});
    edge.flags = 0x02;
    EXPECT_EQ(reinterpret_cast<const std::int32_t*>(list.AddWideLine(mode, edge, 1, 1, 1))[6], KgrDsmAlwaysFull);
    const KpatLine line(KgeoPoint{0, 0}, KgeoPoint{100, 0}, 10, 0);
    EXPECT_EQ(reinterpret_cast<const std::int32_t*>(list.AddWideLine(mode, line, 1, 1, 1))[6], 0);
    KgrDestroyMode(mode);
}

TEST(KgrDisplayPool, OnlyTheNewestAllocationGrowsInPlace)
{
    KgrDisplayPool pool;
    auto* first = static_cast<char*>(pool.Alloc(24));
    EXPECT_TRUE(pool.ExtendNewest(first + 24, 10));   // rounded up to 16
    EXPECT_EQ(pool.BytesInUse(), 40u);
    auto* second = static_cast<char*>(pool.Alloc(8));
    EXPECT_EQ(second, first + 40);
    EXPECT_FALSE(pool.ExtendNewest(first + 40, 8));   // no longer the newest
    EXPECT_FALSE(pool.ExtendNewest(second + 8, KgrDisplayPool::kBlockBytes));   // beyond its block
    EXPECT_EQ(pool.BytesInUse(), 48u);
    EXPECT_EQ(pool.BlockCount(), 1);
    pool.Free(first);
    pool.Free(second);
    EXPECT_EQ(pool.BlockCount(), 0);

    // The emptied block is kept and comes back, at the same address, as the next block; a large block is not kept.
    EXPECT_EQ(pool.SpareBlockCount(), 1);
    EXPECT_EQ(pool.Alloc(16), first);
    EXPECT_EQ(pool.SpareBlockCount(), 0);
    void* large = pool.Alloc(KgrDisplayPool::kBlockBytes + 8);
    pool.Free(large);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.SpareBlockCount(), 0);
}

// A pool that holds nothing, where the shelf keeps no block, starts in a small block (fresh memory costs only
// the pages written into it) and grows into ordinary blocks; an emptied small block is a spare too, taken
// again only by a request it has room for.
TEST(KgrDisplayPool, StartsSmallAndGrowsIntoOrdinaryBlocks)
{
    constexpr std::size_t kSmall = KgrDisplayPool::kFirstBlockBytes;
    while (void* block = KRecycledBlocks::Take())   // what earlier tests in this process left
        std::free(block);
    KgrDisplayPool pool;
    auto* first = static_cast<char*>(pool.Alloc(kSmall - 8));
    auto* last = static_cast<char*>(pool.Alloc(8));
    EXPECT_EQ(last, first + kSmall - 8);
    EXPECT_FALSE(pool.ExtendNewest(last + 8, 8));   // the small block is full
    auto* ordinary = static_cast<char*>(pool.Alloc(8));
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_TRUE(pool.ExtendNewest(ordinary + 8, KgrDisplayPool::kBlockBytes - 8));
    EXPECT_EQ(pool.BlockCount(), 2);

    // Each block is found from an address inside it.
    pool.Free(ordinary);
    EXPECT_EQ(pool.BlockCount(), 1);
    EXPECT_EQ(pool.SpareBlockCount(), 1);
    pool.Free(first);
    pool.Free(last);
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(pool.SpareBlockCount(), 2);

    // A request larger than the small spare passes it over for the ordinary one; a request it has room for
    // takes it, at its old address.
    EXPECT_EQ(pool.Alloc(KgrDisplayPool::kBlockBytes), ordinary);
    EXPECT_EQ(pool.SpareBlockCount(), 1);
    EXPECT_EQ(pool.Alloc(kSmall), first);
    EXPECT_EQ(pool.SpareBlockCount(), 0);

    // A pool's first request larger than a small block starts it in an ordinary one.
    KgrDisplayPool wide;
    auto* start = static_cast<char*>(wide.Alloc(kSmall + 8));
    EXPECT_TRUE(wide.ExtendNewest(start + kSmall + 8, KgrDisplayPool::kBlockBytes - kSmall - 8));
    EXPECT_EQ(wide.BlockCount(), 1);
}

// A pool that holds nothing starts in an ordinary block the process's shelf keeps, rather than in fresh
// memory that it would give back to the system when it goes; a kept block that serves a request a little
// larger than an ordinary block is not an ordinary block, and no spare once emptied.
TEST(KgrDisplayPool, StartsInAKeptBlockWhereTheShelfHasOne)
{
    while (void* block = KRecycledBlocks::Take())   // what earlier tests in this process left
        std::free(block);
    std::set<std::uintptr_t> kept;
    for (int i = 0; i < 2; ++i) {
        void* block = std::aligned_alloc(KRecycledBlocks::kBlockBytes, KRecycledBlocks::kBlockBytes);
        ASSERT_NE(block, nullptr);
        kept.insert(reinterpret_cast<std::uintptr_t>(block));
        KRecycledBlocks::Give(block);
    }
    const auto blockOf = [](const void* p) {
        return reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{KRecycledBlocks::kBlockBytes - 1};
    };
    {
        KgrDisplayPool pool;
        auto* first = static_cast<char*>(pool.Alloc(8));
        EXPECT_EQ(kept.count(blockOf(first)), 1u);
        EXPECT_TRUE(pool.ExtendNewest(first + 8, KgrDisplayPool::kBlockBytes - 8)) << "an ordinary block";

        void* wider = pool.Alloc(KgrDisplayPool::kBlockBytes + 8);
        EXPECT_EQ(kept.count(blockOf(wider)), 1u);
        EXPECT_EQ(KRecycledBlocks::KeptBytes(), 0u);
        pool.Free(wider);
        EXPECT_EQ(pool.BlockCount(), 1);
        EXPECT_EQ(pool.SpareBlockCount(), 0);
    }
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), KRecycledBlocks::kBlockBytes) << "the ordinary one back on the shelf";
}

// A pool that goes gives its ordinary blocks to the process's shelf, and the next pool's ordinary blocks are
// those (their pages are present already); the test hook that refuses fresh blocks refuses kept ones too, so
// that running out of memory is still shown whatever the shelf holds.
TEST(KgrDisplayPool, AGonePoolsOrdinaryBlocksServeTheNextPool)
{
    while (void* block = KRecycledBlocks::Take())   // what earlier tests in this process left
        std::free(block);
    std::set<void*> gone;
    {
        KgrDisplayPool pool;
        pool.Alloc(8);   // the small first block, not kept
        for (int i = 0; i < 3; ++i)
            gone.insert(pool.Alloc(KgrDisplayPool::kBlockBytes));
    }
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), 3 * KRecycledBlocks::kBlockBytes);
    KgrDisplayPool next;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gone.count(next.Alloc(KgrDisplayPool::kBlockBytes)), 1u) << "block " << i;
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), 0u) << "every block came off the shelf";
    {
        KgrDisplayPool refused;
        refused.Alloc(8);   // a small fresh block: the shelf is empty
        KRecycledBlocks::Give(std::aligned_alloc(KRecycledBlocks::kBlockBytes, KRecycledBlocks::kBlockBytes));
        KgrDisplayPool::FailFreshBlocksAfter(0);
        void* block = refused.Alloc(KgrDisplayPool::kBlockBytes);
        KgrDisplayPool::FailFreshBlocksAfter(-1);
        EXPECT_EQ(block, nullptr);
    }
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), KRecycledBlocks::kBlockBytes) << "the refused pool took no kept block";
    {
        KgrDisplayPool empty;   // its first block would be the kept one
        KgrDisplayPool::FailFreshBlocksAfter(0);
        void* first = empty.Alloc(8);
        KgrDisplayPool::FailFreshBlocksAfter(-1);
        EXPECT_EQ(first, nullptr);
    }
    EXPECT_EQ(KRecycledBlocks::KeptBytes(), KRecycledBlocks::kBlockBytes) << "nor did the refused first block";
}

// Keys of two levels crowded into few buckets, added and removed at random (heads, middles and tails of
// the bucket chains): every lookup answers what a map of the present keys answers, and the replay gives each
// present leaf once, in bucket order and, within a bucket, in the order the keys were first added.
TEST_F(KgrDisplayListTest, LookupsAndReplayFollowKeysThroughRandomRemovals)
{
    const int buckets[2] = {3, 2};
    KgrDisplayList list(&context_, 2, buckets);
    std::map<int, std::vector<int>> present;   // first-level key -> second-level keys in the order added
    std::vector<int> firstOrder;               // first-level keys in the order added
    std::mt19937 random(11);
    for (int step = 0; step < 3000; ++step) {
        const int k1 = static_cast<int>(random() % 13) - 6, k2 = static_cast<int>(random() % 7) - 3;
        std::vector<int>* seconds = present.count(k1) != 0 ? &present[k1] : nullptr;
        const bool has2 = seconds != nullptr && std::find(seconds->begin(), seconds->end(), k2) != seconds->end();
        switch (random() % 4) {
        case 0:
            ASSERT_EQ(list.RemoveKey(k1), seconds != nullptr ? 1 : 0) << "step " << step;
            if (seconds != nullptr) {
                present.erase(k1);
                firstOrder.erase(std::find(firstOrder.begin(), firstOrder.end(), k1));
            }
            break;
        case 1:
            ASSERT_EQ(list.RemoveKey2(k1, k2), has2 ? 1 : 0) << "step " << step;
            if (has2)
                seconds->erase(std::find(seconds->begin(), seconds->end(), k2));
            break;
        default:
            list.AddLineTwoKeys(KgeoLine({100 + k1, 100 + k2}, {100 + k1, 110 + k2}), k1, k2);
            if (seconds == nullptr) {
                firstOrder.push_back(k1);
                seconds = &present[k1];
            }
            if (!has2)
                seconds->push_back(k2);
        }
        for (int a = -6; a <= 6; ++a) {
            ASSERT_EQ(list.FindNode1(a) != nullptr, present.count(a) != 0) << "step " << step << " key " << a;
            for (int b = -3; b <= 3; ++b) {
                const bool expected = present.count(a) != 0 && std::count(present[a].begin(), present[a].end(), b) != 0;
                ASSERT_EQ(list.FindNode2(a, b) != nullptr, expected) << "step " << step << " keys " << a << ' ' << b;
            }
        }
    }
    std::vector<std::string> expected;
    auto inBucketOrder = [](const std::vector<int>& keys, int n) {
        std::vector<int> sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(), [n](int a, int b) { return KgrBucketIndex(a, n) < KgrBucketIndex(b, n); });
        return sorted;
    };
    for (int k1 : inBucketOrder(firstOrder, 3)) {
        for (int k2 : inBucketOrder(present[k1], 2)) {
            // A leaf keeps every line added under it since it was last made.
            const KgrDisplayNode* leaf = list.FindNode2(k1, k2);
            for (const KgrDisplayEntry* e = leaf->firstEntry; e != nullptr; e = e->next)
                expected.push_back("DrawLineRecord (" + std::to_string(100 + k1) + "," + std::to_string(100 + k2) + ") (" +
                                   std::to_string(100 + k1) + "," + std::to_string(110 + k2) + ")");
        }
    }
    Device d;
    list.DrawAll(&d);
    EXPECT_EQ(d.Drawn(), expected);
}

// Whatever its first reservation (none, too small, a slot count no power of two that the runs wrap around
// the end of), with reservations made while it holds entries and its pages made present after them, the
// index finds what a map finds.
TEST(KgrChildIndex, FindsWhatAMapFindsThroughInsertsAndRemovals)
{
    for (const std::size_t reserved : {0, 3, 37, 500}) {
        SCOPED_TRACE(reserved);
        KgrDisplayNode parents[3]{};
        KgrChildIndex index;
        index.MakePresent();   // a table not yet made, or an empty one
        index.Reserve(reserved);
        std::map<std::pair<const KgrDisplayNode*, std::int32_t>, KgrDisplayNode*> oracle;
        KgrDisplayNode children[64]{};
        std::mt19937 random(7);
        for (int step = 0; step < 20000; ++step) {
            const KgrDisplayNode* parent = &parents[random() % 3];
            const std::int32_t key = static_cast<std::int32_t>(random() % 40) - 20;   // negative keys too
            const auto pair = std::make_pair(parent, key);
            const bool present = oracle.count(pair) != 0;
            if (random() % 3 == 0 || present) {
                if (random() % 2 == 0 && present) {
                    index.Erase(parent, key);
                    oracle.erase(pair);
                }
            } else {
                KgrDisplayNode* child = &children[random() % 64];
                index.Insert(parent, key, child);
                oracle[pair] = child;
            }
            if (step % 1000 == 500) {
                index.Reserve(index.Size() + 1 + step % 7);
                index.MakePresent();
            }
            ASSERT_EQ(index.Size(), oracle.size()) << "step " << step;
            if (step % 97 == 0) {
                for (const KgrDisplayNode& p : parents) {
                    for (std::int32_t k = -21; k <= 20; ++k) {
                        const auto found = oracle.find({&p, k});
                        ASSERT_EQ(index.Find(&p, k), found == oracle.end() ? nullptr : found->second) << "step " << step;
                    }
                }
            }
        }
        index.Erase(&parents[0], 99);   // absent: nothing changes
        EXPECT_EQ(index.Size(), oracle.size());
    }
}

// Held between half and all of what it was reserved for (so that it never grows), the index is a quarter to
// half full at every step: runs cross the end of the table all the time, and each removal must shift back
// across the wrap only the entries whose home does not lie between the hole and themselves.
TEST(KgrChildIndex, RemovalsKeepRunsThatWrapPastTheEnd)
{
    for (const std::size_t reserved : {32, 37, 100}) {
        SCOPED_TRACE(reserved);
        KgrDisplayNode parents[3]{};
        KgrDisplayNode children[8]{};
        KgrChildIndex index;
        index.Reserve(reserved);
        std::map<std::pair<const KgrDisplayNode*, std::int32_t>, KgrDisplayNode*> oracle;
        std::vector<std::pair<const KgrDisplayNode*, std::int32_t>> present;
        std::mt19937 random(1);
        for (int step = 0; step < 4000; ++step) {
            if (present.size() < reserved && (2 * present.size() < reserved || random() % 2 == 0)) {
                const auto pair = std::make_pair(&parents[random() % 3], static_cast<std::int32_t>(random() % 2000) - 1000);
                if (oracle.count(pair) != 0)
                    continue;
                KgrDisplayNode* child = &children[random() % 8];
                index.Insert(pair.first, pair.second, child);
                oracle[pair] = child;
                present.push_back(pair);
            } else {
                const std::size_t at = random() % present.size();
                index.Erase(present[at].first, present[at].second);
                oracle.erase(present[at]);
                present[at] = present.back();
                present.pop_back();
            }
            for (const auto& [pair, child] : oracle)
                ASSERT_EQ(index.Find(pair.first, pair.second), child) << "step " << step;
        }
    }
}

// InsertAll, and the growth of a table, place entries a window of them at a time: counts below, at and past
// the window, into an empty index or one that holds entries, with room made ahead or made by InsertAll
// itself (which then moves the held entries the same way). Every entry is found, and removals afterwards,
// which shift back the later entries of a run, find the runs placed whole.
TEST(KgrChildIndex, TakesAnotherIndexWholeAndKeepsItsRunsForRemovals)
{
    struct Case {
        std::size_t held, taken;
        bool roomAhead;
    };
    for (const Case c : {Case{0, 0, false}, Case{0, 5, false}, Case{3, 15, true}, Case{0, 16, true}, Case{10, 17, false},
                         Case{40, 300, true}, Case{200, 1000, false}}) {
        SCOPED_TRACE(testing::Message() << c.held << " held, " << c.taken << " taken, room ahead " << c.roomAhead);
        KgrDisplayNode parents[4]{};
        KgrDisplayNode children[16]{};
        std::map<std::pair<const KgrDisplayNode*, std::int32_t>, KgrDisplayNode*> oracle;
        std::mt19937 random(static_cast<unsigned>(c.held * 31 + c.taken));
        auto fill = [&](KgrChildIndex& index, std::size_t count) {
            while (count > 0) {
                const auto pair = std::make_pair(&parents[random() % 4], static_cast<std::int32_t>(random() % 4000) - 2000);
                if (oracle.count(pair) != 0)
                    continue;
                KgrDisplayNode* child = &children[random() % 16];
                index.Insert(pair.first, pair.second, child);
                oracle[pair] = child;
                --count;
            }
        };
        auto expectAsOracle = [&](const KgrChildIndex& index) {
            ASSERT_EQ(index.Size(), oracle.size());
            for (const auto& [pair, child] : oracle)
                ASSERT_EQ(index.Find(pair.first, pair.second), child) << pair.second;
            for (std::int32_t key = 2000; key < 2100; ++key)
                ASSERT_EQ(index.Find(&parents[key % 4], key), nullptr) << key;
        };
        KgrChildIndex index, other;
        fill(index, c.held);
        fill(other, c.taken);
        if (c.roomAhead)
            index.Reserve(c.held + c.taken);
        index.InsertAll(other);
        expectAsOracle(index);
        for (auto it = oracle.begin(); it != oracle.end();) {
            if (random() % 2 == 0) {
                index.Erase(it->first.first, it->first.second);
                it = oracle.erase(it);
            } else {
                ++it;
            }
        }
        expectAsOracle(index);
    }
}

TEST(KgrDisplayListWindow, ReplaysIntoTheWindowInAnyView)
{
    KgrTestWindow t(40, 40, 0);
    t.context.SetViewBox(KgeoBox(0, 0, 40, 40));
    KgrDisplayList* list = t.context.CreateDisplayList(3, nullptr);
    list->AddChangePen(kRed, 1, 1, 1);
    list->AddFillPattern(1, 1, 1, 1);
    list->AddCircle(KgeoCircle({20, 20}, 5), 1, 1, 1);
    t.window.DrawDisplayKey(1);
    EXPECT_EQ(t.At(20, 20), t.table.GetColor(kRed));
}

// Leaves drawn one by one draw with the list's coordinate shift, as the whole list does, also on a device
// whose own view would not shift: the list was made while the data's extent was large.
TEST(KgrDisplayListWindow, LeavesDrawnOneByOneTakeTheListsCoordinateShift)
{
    KgrTestWindow t(40, 40, 0);
    t.context.SetViewBox(KgeoBox(0, 0, 4000000, 4000000));
    KgrDisplayList* list = t.context.CreateDisplayList(3, nullptr);
    ASSERT_GT(list->CoordinateShift(), 0);
    list->AddChangePen(kRed, 1, 1, 1);
    list->AddFillPattern(1, 1, 1, 1);
    list->AddCircle(KgeoCircle({2000000, 2000000}, 500000), 1, 1, 1);
    t.context.SetViewBox(KgeoBox(0, 0, 40, 40));
    t.window.SetWorldBox(KgeoBox(0, 0, 4000000, 4000000));
    ASSERT_EQ(t.window.CoordinateShift(), 0);

    const KgrBox clip = list->ReadyForLeaves(&t.window, t.window.GetVisibleBox());
    list->DrawReadyLeaf(&t.window, list->FindNode3(1, 1, 1), clip);
    EXPECT_EQ(t.window.CoordinateShift(), list->CoordinateShift());
    EXPECT_EQ(t.At(20, 20), t.table.GetColor(kRed));
}

}  // namespace
