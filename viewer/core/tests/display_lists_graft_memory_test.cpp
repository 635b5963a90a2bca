// A build on threads whose list cannot take in the parts built apart (memory runs out while they are
// grafted) is not whole: the records left out are told by the out-of-memory error, which the build posts
// (issue 772: such a build lacked every record yet answered whole).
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

// The root's bucket array does not fit beside the root in a pool's small first block: a list made when
// the system has no second block for it is left for the first graft to make it.
constexpr int kRootBuckets = 70000;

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

}  // namespace

TEST(DisplayListGraftMemory, ABuildWhoseGraftsFindNoMemoryIsNotWhole)
{
    KhbvUseResourceDirectory();
    const HookReset reset;
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the list's pool gets no fresh block" : "memory enough");
        KhbvDisplayDB database;
        MakeDesign(database);
        KgrContext context;
        const int buckets[3] = {kRootBuckets, -1, -1};
        KgrDisplayPool::FailFreshBlocksAfter(1);   // the root's node, in the small first block, and no more
        KgrDisplayList list(&context, 3, buckets);
        // Only the list's own pool is refused: the parts, built on the threads, have memory enough.
        KgrDisplayPool::FailFreshBlocksAfter(refused ? 0 : -1, &list.Pool());
        KErrorStack::Clear();
        const bool whole = KhbvBuildDisplayListsWhole(list, database, 4);
        KgrDisplayPool::FailFreshBlocksAfter(-1);

        EXPECT_EQ(whole, !refused);
        EXPECT_EQ(list.FindNode1(database.LayerListA().Find("B", 0)->Key()) != nullptr, !refused);
        if (refused) {
            ASSERT_GE(KErrorStack::Top(), 0);
            EXPECT_EQ(KErrorStack::CodeAt(0), KgeoStatusNoMemory);
            EXPECT_EQ(KErrorStack::SeverityAt(0), KSeveritySevere);
        } else {
            EXPECT_EQ(KErrorStack::Top(), -1);
        }
        KErrorStack::Clear();
    }
}
