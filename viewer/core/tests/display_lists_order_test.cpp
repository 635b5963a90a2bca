// A display-list build on several threads replays the whole list as the build on one thread does: the
// first-level keys in the order of their first records, whichever groups of layers and pieces of them the
// threads finish first. The list has one bucket on every level, so that every key's place in its chain
// shows in the replay (with the default buckets most keys would sit alone in a bucket of their own); the
// circles lie on five nets, so that the parts grafted carry entries of the index of children.
#include "viewer/core/khbv_display_lists.h"

#include "geometry/kgeo_circle.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_recording_device.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A database layer in plan order, shown through the display layer `display` (null: none, under the key of
// figures without one); of `circles` primitives with a circle each after `empty` primitives with no figure
// (which count for cutting the layer into pieces but store no record).
struct DesignLayer {
    const char* name;
    const char* display;
    int empty;
    int circles;
};

struct OrderCase {
    const char* what;
    std::vector<DesignLayer> layers;
    // A layer whose display layer is hidden until the second build into the same list.
    DesignLayer shownLater;
};

constexpr int kNets = 5;

void AddLayer(KhbvDisplayDB& database, const DesignLayer& layer, int y, bool visible)
{
    if (layer.display != nullptr)
        database.LayerListA().FindOrAdd(layer.display, 0)->SetVisible(visible ? 1 : 0);
    for (int i = 0; i < layer.empty + layer.circles; ++i) {
        auto* prim = new KhbvDBPrim();
        if (i >= layer.empty) {
            const KgeoCircle circle({i * 100, y}, 10 + i % 7);
            prim->AddFigure(&circle);
            prim->SetNetName(("N" + std::to_string(i % kNets)).c_str());
        }
        database.AddPrim(layer.name, 1, KhbvDBNoun(), prim);
    }
}

void MakeDesign(KhbvDisplayDB& database, const OrderCase& c)
{
    for (int n = 0; n < kNets; ++n)
        database.DisplayNets().FindOrAdd(("N" + std::to_string(n)).c_str())->SetKey(10 + n);
    int y = 0;
    for (const DesignLayer& layer : c.layers)
        AddLayer(database, layer, y += 100, true);
    AddLayer(database, c.shownLater, y += 100, false);
}

std::vector<std::string> ReplayWhole(KgrDisplayList& list)
{
    KgrRecordingDevice device;
    device.SetWindowBox(KgeoBox(0, 0, 1000, 1000));
    device.SetWorldBox(KgeoBox(-1000000, -1000000, 1000000, 1000000));
    list.DrawAll(&device);
    return device.Calls();
}

// The whole list's replay after each of two builds on `threads` threads: one of the design as made, one
// after the hidden layer is shown.
std::vector<std::vector<std::string>> BuildTwice(const OrderCase& c, int threads)
{
    KhbvDisplayDB database;
    MakeDesign(database, c);
    KgrContext context;
    const int buckets[3] = {1, 1, 1};
    KgrDisplayList list(&context, 3, buckets);
    std::vector<std::vector<std::string>> replays;
    KhbvBuildDisplayLists(list, database, threads);
    replays.push_back(ReplayWhole(list));
    database.LayerListA().Find(c.shownLater.display, 0)->SetVisible(1);
    KhbvBuildDisplayLists(list, database, threads);
    replays.push_back(ReplayWhole(list));
    return replays;
}

class DisplayListOrderOnThreads : public ::testing::TestWithParam<OrderCase> {
protected:
    DisplayListOrderOnThreads() { KhbvUseResourceDirectory(); }
};

TEST_P(DisplayListOrderOnThreads, ReplaysTheWholeListAsOneThreadBuildsIt)
{
    const OrderCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const std::vector<std::vector<std::string>> expected = BuildTwice(c, 1);
    ASSERT_FALSE(expected[0].empty());
    ASSERT_GT(expected[1].size(), expected[0].size());
    // The pieces are built in any order: many builds, on few threads and on more threads than pieces.
    for (const int threads : {2, 4, 8}) {
        for (int run = 0; run < 20; ++run)
            ASSERT_EQ(BuildTwice(c, threads), expected) << threads << " threads, run " << run;
    }
}

// The via-hole layers "WIR1-H" and "WIR2-H" are shown through one display layer, "WIR-H".
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayListOrderOnThreads,
    ::testing::Values(
        OrderCase{"a key's layers around another's, its first records in its first layer",
                  {{"A", nullptr, 0, 150}, {"B", "B", 0, 150}, {"C", nullptr, 0, 150}},
                  {"D", "D", 0, 40}},
        OrderCase{"a key whose first layer holds no record: the key after it comes first",
                  {{"A", nullptr, 200, 0}, {"B", "B", 0, 150}, {"C", nullptr, 0, 150}},
                  {"D", "D", 0, 40}},
        OrderCase{"a key whose first pieces hold no record, its first records late in its first layer",
                  {{"A", nullptr, 260, 20}, {"B", "B", 0, 150}, {"C", nullptr, 0, 150}},
                  {"D", "D", 0, 40}},
        OrderCase{"a key of no record at all",
                  {{"A", nullptr, 200, 0}, {"B", "B", 0, 150}, {"C", nullptr, 150, 0}},
                  {"D", "D", 0, 40}},
        OrderCase{"two keys whose first layers hold no record, the later one's first records first",
                  {{"WIR1-H", "WIR-H", 150, 0},
                   {"A", nullptr, 100, 0},
                   {"G", "G", 0, 150},
                   {"C", nullptr, 0, 150},
                   {"WIR2-H", "WIR-H", 0, 150}},
                  {"D", "D", 100, 40}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
