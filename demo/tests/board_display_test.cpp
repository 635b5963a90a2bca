// The demo board built into a display list: records keyed by layer (technology order) and net, every net
// of the logical board reaching its own keys, the ground pour on the bottom layer in the ground net's.
#include "demo/board_display.h"
#include "demo/board_picture.h"
#include "demo/demo_designs.h"
#include "geometry/kgeo_box.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_recording_device.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const std::string kBoard = std::string("../designs/") + kDemoBoardFile;
const KgeoBox kEverywhere(-1000000000, -1000000000, 1000000000, 1000000000);

}  // namespace

TEST(BoardDisplay, DemoBoardIsKeyedByLayerAndNet)
{
    // A copy: opening a design locks it, and other tests open the committed board at the same time.
    const TstTempDir dir;
    const std::string board = dir.File(kDemoBoardFile);
    std::filesystem::copy_file(kBoard, board);
    KgrContext context;
    KgrDisplayList list(&context, 3);
    BoardDisplayBuilder builder(list, kBoardPaletteSize);
    std::string error;
    ASSERT_TRUE(builder.BuildFile(board, BoardDesignClasses(), &error)) << error;
    const BoardDisplayResult& result = builder.Result();

    std::vector<std::string> nets = result.netNames;
    std::sort(nets.begin(), nets.end());
    EXPECT_EQ(nets, (std::vector<std::string>{"+3V3", "GND", "LED", "LEDK", "OUT", "RESET", "RXD", "SCL", "SDA", "TXD"}));

    KgrRecordingDevice device;
    context.AddDevice(&device);
    ASSERT_EQ(device.SetWorldBox(KgeoBox(result.extent)), 0);
    auto calls = [&](int layer, int net) {
        device.Clear();
        list.DrawTwoKeys(&device, layer, net, kEverywhere);
        return device.Calls().size();
    };
    for (int net = 1; net <= static_cast<int>(result.netNames.size()); ++net) {
        std::size_t drawn = 0;
        for (int layer = 1; layer <= 4; ++layer)
            drawn += calls(layer, net);
        EXPECT_GT(drawn, 0u) << result.netNames[static_cast<std::size_t>(net - 1)];
    }
    const auto ground = std::find(result.netNames.begin(), result.netNames.end(), "GND");
    ASSERT_NE(ground, result.netNames.end());
    calls(4, static_cast<int>(ground - result.netNames.begin()) + 1);
    EXPECT_NE(device.Text().find("FillPolygons"), std::string::npos) << "the ground pour\n" << device.Text();
    EXPECT_EQ(calls(1, static_cast<int>(result.netNames.size()) + 1), 0u);
    context.RemoveDevice(&device);
}
