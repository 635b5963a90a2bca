// The demo board's display lists as the viewer core builds them: records keyed by display layer and
// display net, every net of the logical board reaching keys of its own, the ground pour of the bottom
// layer under the ground net's keys, and nothing under a net key that no net has.
#include "demo/tests/demo_board_view.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "graphics/kgr_recording_device.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_picture_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const KgeoBox kEverywhere(-1000000000, -1000000000, 1000000000, 1000000000);

TEST(DemoDisplayLists, KeyedByDisplayLayerAndNet)
{
    const TstTempDir dir;
    const std::unique_ptr<KhbvPictureView> opened = OpenDemoBoardCopy(dir, 320, 200);
    ASSERT_NE(opened, nullptr);
    KhbvPictureView& view = *opened;
    KhbvDisplayDB& database = view.DisplayDatabase();
    KgrDisplayList& list = *view.GraphicsContext().DisplayList();

    std::vector<int> layerKeys;
    for (int i = 0; i < database.LayerListA().Count(); ++i) {
        if (database.LayerListA().At(i)->Key() > 0)
            layerKeys.push_back(database.LayerListA().At(i)->Key());
    }
    const KhbvDispLayer* bottom = database.LayerListA().Find("WIR4", 0);
    ASSERT_NE(bottom, nullptr);
    ASSERT_GT(bottom->Key(), 0) << "the bottom layer is shown";

    KgrRecordingDevice device;
    view.GraphicsContext().AddDevice(&device);
    ASSERT_EQ(device.SetWorldBox(view.ViewBox()), 0);
    auto calls = [&](int layer, int net) {
        device.Clear();
        list.DrawTwoKeys(&device, layer, net, kEverywhere);
        return device.Calls().size();
    };
    KhbvDispNetMgr& nets = database.DisplayNets();
    std::vector<std::string> names;
    int largestKey = 0;
    for (int n = 0; n < nets.Count(); ++n) {
        const KhbvDispNet* net = nets.At(n);
        names.emplace_back(net->Name().Text());
        largestKey = std::max(largestKey, static_cast<int>(net->Key()));
        std::size_t drawn = 0;
        for (int layer : layerKeys)
            drawn += calls(layer, net->Key());
        EXPECT_GT(drawn, 0u) << names.back();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"+3V3", "GND", "LED", "LEDK", "OUT", "RESET", "RXD", "SCL", "SDA", "TXD"}));

    const KhbvDispNet* ground = nets.Find("GND");
    ASSERT_NE(ground, nullptr);
    calls(bottom->Key(), ground->Key());
    EXPECT_NE(device.Text().find("DrawPolygon"), std::string::npos) << "the ground pour\n" << device.Text();
    for (int layer : layerKeys)
        EXPECT_EQ(calls(layer, largestKey + 1), 0u) << "layer key " << layer;
    view.GraphicsContext().RemoveDevice(&device);
}

}  // namespace
