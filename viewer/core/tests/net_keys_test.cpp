// The net keys of the display lists: the board reader keeps the key of every net its primitives name by
// the name's interned address (on a panel, the placed boards' nets too), and the list builders, on one
// thread or several, take a name's key from that table or, for a name it lacks, from the display nets by
// the name's text.
#include "viewer/core/api/khbv_api.h"

#include "foundation/k_ring.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/tests/hbv_context_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

class ReadNetKeysTest : public HbvContextTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        context = MakeContext(1);
        for (const char* name : {"demo_board.pcb", "demo_panel.pnl"})
            std::filesystem::copy_file(std::string("../../../demo/designs/") + name, dir_.File(name));
    }

    KhbvContext* context = nullptr;
};

// Every net name a primitive holds that names a display net is in the table with that net's key; a name of
// no display net is not.
TEST_P(ReadNetKeysTest, TableKeysEveryNetItsPrimitivesName)
{
    ASSERT_EQ(KhbvOpenData(context, dir_.File(GetParam()).c_str(), 0), 1) << context->openFailureText;
    KhbvDisplayDB& database = context->DisplayDatabase();
    const KhbvAddressTable<std::int32_t>& table = database.NetKeysByName();
    int named = 0;
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
            for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
                const char* name = static_cast<const KhbvDBPrim*>(p.Current())->NetName();
                if (name == nullptr)
                    continue;
                const KhbvDispNet* net = database.DisplayNets().Find(name);
                const std::int32_t* key = table.Find(name);
                if (net == nullptr) {
                    EXPECT_EQ(key, nullptr) << name;
                    continue;
                }
                ++named;
                ASSERT_NE(key, nullptr) << name;
                EXPECT_EQ(*key, net->Key()) << name;
                EXPECT_GE(*key, 2) << name;
            }
        }
    }
    EXPECT_GT(named, 0);
}

INSTANTIATE_TEST_SUITE_P(BoardAndPanel, ReadNetKeysTest, ::testing::Values("demo_board.pcb", "demo_panel.pnl"));

// Which of the nets N0..N4 (keys 10..14) the database's table holds, and with what key; the second-level
// keys a build then makes under the layer (1: the key of no net, for the name no display net has).
struct SharedTableCase {
    const char* what;
    std::vector<std::pair<int, std::int32_t>> held;   // net number, key in the table
    std::vector<int> built;
};

constexpr int kNets = 5;
constexpr int kCircles = 400;

// The second-level keys under the layer's key after a build on `threads` threads: the net keys met.
std::vector<int> NetKeysBuilt(const SharedTableCase& c, int threads)
{
    KhbvDisplayDB database;
    KhbvAddressTable<std::int32_t> table;
    for (int n = 0; n < kNets; ++n)
        database.DisplayNets().FindOrAdd(("N" + std::to_string(n)).c_str())->SetKey(10 + n);
    for (const auto& [n, key] : c.held) {
        bool fresh = false;
        table.FindOrAdd(KhbvInternText(("N" + std::to_string(n)).c_str()), 0, &fresh) = key;
    }
    database.SetNetKeysByName(std::move(table));
    database.LayerListA().FindOrAdd("B", 0)->SetVisible(1);
    // The circles cycle through N0..N4 and a name no display net has ("X"), so that each piece meets all.
    for (int i = 0; i < kCircles; ++i) {
        auto* prim = new KhbvDBPrim();
        const KgeoCircle circle({i * 100, 0}, 10);
        prim->AddFigure(&circle);
        prim->SetNetName(i % (kNets + 1) == kNets ? "X" : ("N" + std::to_string(i % (kNets + 1))).c_str());
        database.AddPrim("B", 1, KhbvDBNoun(), prim);
    }
    KgrContext context;
    KgrDisplayList list(&context, 3);
    KhbvBuildDisplayLists(list, database, threads);
    const int layerKey = database.LayerListA().Find("B", 0)->Key();
    std::vector<int> keys;
    for (int key = 0; key < 20; ++key) {
        if (list.FindNode2(layerKey, key) != nullptr)
            keys.push_back(key);
    }
    return keys;
}

class SharedNetKeysTest : public ::testing::TestWithParam<SharedTableCase> {
protected:
    SharedNetKeysTest() { KhbvUseResourceDirectory(); }
};

TEST_P(SharedNetKeysTest, KeysComeFromTheTableElseByText)
{
    const SharedTableCase& c = GetParam();
    SCOPED_TRACE(c.what);
    for (const int threads : {1, 4})
        EXPECT_EQ(NetKeysBuilt(c, threads), c.built) << threads << " threads";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedNetKeysTest,
    ::testing::Values(SharedTableCase{"every net in the table", {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}},
                                      {1, 10, 11, 12, 13, 14}},
                      SharedTableCase{"no table (a database no board reader filled)", {}, {1, 10, 11, 12, 13, 14}},
                      SharedTableCase{"some nets in the table", {{1, 11}, {3, 13}}, {1, 10, 11, 12, 13, 14}},
                      // The table answers before the display nets: a key only it holds shows that it is read.
                      SharedTableCase{"a key the table alone holds", {{2, 17}}, {1, 10, 11, 13, 14, 17}}),
    [](const ::testing::TestParamInfo<SharedTableCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
