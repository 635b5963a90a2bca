// The drawing modes of a display-list build on several threads: a mode counts among the live modes of the
// primitive buffer of the thread that made it, so each is destroyed on that thread. The calling thread's
// count is left as the build found it, whichever threads made converters.
#include "viewer/core/khbv_display_lists.h"

#include "drawmodes/kpat_dsm_draw.h"
#include "drawmodes/kpat_primitive_buffer.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_drawing_modes.h"
#include "pattern/kpat_line.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

KgrDrawingModeMaker realModes;
std::atomic<int> madeElsewhere{0};   // modes made on a thread other than the test's
std::thread::id testThread;

KpatDsmBase* CreateNoting(int selector)
{
    if (std::this_thread::get_id() != testThread)
        ++madeElsewhere;
    return realModes.create(selector);
}

// Slow enough that the kept threads take pieces of their own.
int DrawSlowly(KpatDsmBase* mode, KgrModeEntry entry, const KgeoFigure& figure)
{
    std::this_thread::sleep_for(std::chrono::microseconds(20));
    return realModes.draw(mode, entry, figure);
}

TEST(DisplayListModes, AThreadedBuildLeavesTheCallersLiveModesAsItFoundThem)
{
    KhbvUseResourceDirectory();
    realModes = KgrDrawingModesMaker();
    KgrSetDrawingModeMaker({CreateNoting, realModes.destroy, DrawSlowly, realModes.stream});
    testThread = std::this_thread::get_id();
    madeElsewhere = 0;
    KhbvDisplayDB database;
    for (const char* name : {"A", "B"}) {
        for (int i = 0; i < 300; ++i) {
            KhbvDBNoun noun;
            noun.SetKind(1);
            auto* prim = new KhbvDBPrim();
            const KpatLine line(KgeoPoint{i * 1000, 0}, KgeoPoint{i * 1000 + 500, 0}, 20, 0);
            prim->AddFigure(&line);
            database.AddPrim(name, 1, noun, prim);
        }
    }
    const KpatDsmDraw held;   // the caller's own mode, live through the builds
    const int live = KpatPrimitiveBuffer::Shared().LiveModes();
    for (int run = 0; run < 10; ++run) {
        KgrContext context;
        KgrDisplayList list(&context, 3);
        KhbvBuildDisplayLists(list, database, 4);
        EXPECT_EQ(KpatPrimitiveBuffer::Shared().LiveModes(), live) << "run " << run;
    }
    KgrSetDrawingModeMaker({});
    EXPECT_GT(madeElsewhere, 0) << "the kept threads made converters of their own";
}

}  // namespace
