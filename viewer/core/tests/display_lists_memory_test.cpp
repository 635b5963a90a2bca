// A build that runs out of memory is not whole: the records left out are told by the out-of-memory error,
// which the build posts (issue 34: such a build lacked records yet answered whole). Memory may run out
// for the list itself on one thread, for the parts built apart on several (a part whose root finds none
// takes no record), or for the list while the parts are grafted.
#include "viewer/core/khbv_display_lists.h"

#include "foundation/k_error_stack.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_status.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The root's bucket array is larger than an ordinary block, whatever the block the root is made in: a list
// made when the system has no second block for it is left for the first insertion or graft to make it.
constexpr int kRootBuckets = 300000;

struct HookReset {
    ~HookReset() { KgrDisplayPool::FailFreshBlocksAfter(-1); }
};

// Two database layers of circles, one shown through display layer "B", the other under the key of
// figures without one: two first-level keys, each grafted from parts of its own.
void MakeDesign(KhbvDisplayDB& database)
{
    database.LayerListA().FindOrAdd("B", 0)->SetVisible(1);
    for (const char* layer : {"A", "B"}) {
        for (int i = 0; i < 200; ++i) {
            auto* prim = new KhbvDBPrim();
            const KgeoCircle circle({i * 100, 0}, 10);
            prim->AddFigure(&circle);
            database.AddPrim(layer, 1, KhbvDBNoun(), prim);
        }
    }
}

// A build whose memory runs out somewhere: on how many threads, and what is refused.
struct BuildCase {
    const char* what;
    int threads;
    // Refuses memory to the list made (its own pool, or every pool from now on).
    void (*refuse)(const KgrDisplayList& list);
};

const BuildCase kBuilds[] = {
    {"one thread, no memory for the list's records", 1,
     [](const KgrDisplayList& list) { KgrDisplayPool::FailFreshBlocksAfter(0, &list.Pool()); }},
    {"four threads, no memory for the parts' roots", 4,
     [](const KgrDisplayList&) { KgrDisplayPool::FailFreshBlocksAfter(0); }},
    // The parts, built on the threads, have memory enough: only grafting them into the list fails.
    {"four threads, no memory for the list while the parts are grafted", 4,
     [](const KgrDisplayList& list) { KgrDisplayPool::FailFreshBlocksAfter(0, &list.Pool()); }},
};

}  // namespace

TEST(DisplayListMemory, ABuildThatFindsNoMemoryForRecordsIsNotWhole)
{
    KhbvUseResourceDirectory();
    const HookReset reset;
    for (const BuildCase& c : kBuilds) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(refused ? "refused" : "memory enough");
            KhbvDisplayDB database;
            MakeDesign(database);
            KgrContext context;
            // The root's bucket array is left for the first insertion or graft, which finds no memory for
            // it when the list's pool is refused.
            const int buckets[3] = {kRootBuckets, -1, -1};
            KgrDisplayPool::FailFreshBlocksAfter(1);
            KgrDisplayList list(&context, 3, buckets);
            KgrDisplayPool::FailFreshBlocksAfter(-1);
            if (refused)
                c.refuse(list);
            KErrorStack::Clear();
            const bool whole = KhbvBuildDisplayListsWhole(list, database, c.threads);
            KgrDisplayPool::FailFreshBlocksAfter(-1);

            EXPECT_EQ(whole, !refused);
            EXPECT_EQ(list.FindNode1(database.LayerListA().Find("B", 0)->Key()) != nullptr, !refused);
            if (refused) {
                EXPECT_GE(KErrorStack::Top(), 0);   // not ASSERT: the later cases still run
                EXPECT_EQ(KErrorStack::CodeAt(0), KgeoStatusNoMemory);
                EXPECT_EQ(KErrorStack::SeverityAt(0), KSeveritySevere);
            } else {
                EXPECT_EQ(KErrorStack::Top(), -1);
            }
            KErrorStack::Clear();
        }
    }
}
