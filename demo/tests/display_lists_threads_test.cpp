// The viewer core's display lists built on several threads hold what one thread builds: under every
// display layer's key the same records in the same order (replayed call by call), on the demo board and
// on a generated board, built once and built again (which adds nothing); and the two lists draw the same
// picture.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "foundation/k_config.h"
#include "geometry/kgeo_circle.h"
#include "graphics/kgr_canvas.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_recording_device.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_lists.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The replayed calls of every display layer that has records, by the layer's name (the keys themselves
// differ between two views: they come from one counter), and of the figures without a display layer.
std::map<std::string, std::vector<std::string>> ReplayByLayer(KhbvPictureView& view)
{
    KgrRecordingDevice device;
    view.GraphicsContext().AddDevice(&device);
    device.SetWindowBox(KgeoBox(0, 0, kWidth, kHeight));
    device.SetWorldBox(KgeoBox(-1000000000, -1000000000, 1000000000, 1000000000));
    KgrDisplayList& list = *view.GraphicsContext().DisplayList();
    std::map<std::string, std::vector<std::string>> replayed;
    auto replay = [&](const std::string& name, int key) {
        device.Clear();
        list.DrawKey(&device, key, KgeoBox(0, 0, 0, 0));
        if (!device.Calls().empty())
            replayed[name] = device.Calls();
    };
    replay("(no display layer)", 1);
    KhbvDispLayerList& layers = view.DisplayDatabase().LayerListA();
    for (int i = 0; i < layers.Count(); ++i) {
        if (layers.At(i)->Key() > 0)
            replay(std::string(layers.At(i)->Name().Text()) + (layers.At(i)->Documentation() != 0 ? " [doc]" : ""),
                   layers.At(i)->Key());
    }
    view.GraphicsContext().RemoveDevice(&device);
    return replayed;
}

std::size_t Calls(const std::map<std::string, std::vector<std::string>>& replayed)
{
    std::size_t calls = 0;
    for (const auto& [name, layer] : replayed)
        calls += layer.size();
    return calls;
}

std::vector<std::uint32_t> Pixels(KhbvPictureView& view)
{
    const GdiSurface& s = *view.Canvas().Surface();
    return std::vector<std::uint32_t>(s.Row32(0), s.Row32(0) + std::size_t{kWidth} * kHeight);
}

// Opens the design twice (two copies: opening locks a design), builds one view's lists on one thread and
// the other's on `threads`, and compares them, then again after a second build into the same lists.
void ExpectThreadsBuildWhatOneThreadBuilds(const std::string& design, int threads, std::size_t leastCalls,
                                          const std::function<void(KhbvDisplayDB&)>& prepare)
{
    const TstTempDir dir;
    KhbvPictureView alone(kWidth, kHeight), shared(kWidth, kHeight);
    for (KhbvPictureView* view : {&alone, &shared}) {
        const std::string copy = dir.File(view == &alone ? "alone.pcb" : "shared.pcb");
        std::filesystem::copy_file(design, copy);
        ASSERT_EQ(view->Open(copy.c_str()), 1) << view->ErrorText();
        prepare(view->DisplayDatabase());
        view->SetDrawingThreads(1);
    }
    std::map<std::string, std::vector<std::string>> first;
    for (int build = 0; build < 2; ++build) {
        KhbvBuildDisplayLists(*alone.GraphicsContext().DisplayList(), alone.DisplayDatabase(), 1);
        KhbvBuildDisplayLists(*shared.GraphicsContext().DisplayList(), shared.DisplayDatabase(), threads);
        const auto expected = ReplayByLayer(alone);
        EXPECT_GE(Calls(expected), leastCalls) << "build " << build;
        EXPECT_GE(expected.size(), 4u) << "build " << build;
        // A second build adds nothing to what the first built: not even the figures without a display layer.
        if (build == 0)
            first = expected;
        else
            EXPECT_TRUE(expected == first);
        const auto built = ReplayByLayer(shared);
        ASSERT_EQ(built.size(), expected.size()) << "build " << build;
        for (const auto& [name, calls] : expected)
            EXPECT_TRUE(built.at(name) == calls) << name << ", build " << build;
    }
    ASSERT_EQ(alone.Draw(), 1);
    ASSERT_EQ(shared.Draw(), 1);
    EXPECT_TRUE(Pixels(alone) == Pixels(shared));
}

TEST(DisplayListsOnThreads, DemoBoardAsOnOneThread)
{
    unsetenv("KFONT_PATH");   // the resource directory's fonts, whatever another test pointed at
    KResetConfigVarCache();
    // With one figure on a layer that has no display layer, kept under the key of figures without one.
    ExpectThreadsBuildWhatOneThreadBuilds(std::string("../designs/") + kDemoBoardFile, 4, 250, [](KhbvDisplayDB& database) {
        auto* prim = new KhbvDBPrim();
        const KgeoCircle circle({50000, 30000}, 2000);
        prim->AddFigure(&circle);
        database.AddPrim("NO-DISPLAY", 1, KhbvDBNoun(), prim);
    });
}

TEST(DisplayListsOnThreads, GeneratedBoardWithEveryLayerAndNetShownAsOnOneThread)
{
    const TstTempDir dir;
    KhbvSchemaScope scope;
    const std::string path = dir.File("generated.pcb");
    ASSERT_TRUE(DemoWriteLargeBoard(path, scope.AcquireClassTable(), 3000, 8));
    // 5 threads: their shares end inside layers, which are cut there; 16: every layer cut into pieces.
    for (const int threads : {5, 16}) {
        SCOPED_TRACE(threads);
        ExpectThreadsBuildWhatOneThreadBuilds(path, threads, 2000, [](KhbvDisplayDB& database) {
            for (int i = 0; i < database.LayerListA().Count(); ++i)
                database.LayerListA().At(i)->SetVisible(1);
            KhbvDispNetMgr& nets = database.DisplayNets();
            for (int i = 0; i < nets.Count(); ++i) {
                nets.At(i)->SetVisible(1);
                nets.At(i)->SetColour(2 + i % 9);
            }
        });
    }
}

}  // namespace
