// The object information report of a pick reaches the host: a click through the main canvas's window on a
// pad of the demo board writes the report of what was picked to the context's output file and names that
// file to the host; when the file cannot be written the same text arrives in pieces through the
// output-text callback.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_search.h"

#include "graphics/kgr_device.h"
#include "toolkit/ktk_event.h"
#include "toolkit/ktk_session.h"
#include "toolkit/ktk_graphics.h"
#include "ui/kui_graphics.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/tests/hbv_context_fixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> reports;   // the output file's text at each output-file callback
std::vector<std::string> pieces;    // the output-text callback's texts

void OnOutputFile(const char* path, intptr_t)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    reports.push_back(text.str());
}
void OnOutputText(const char* text, intptr_t) { pieces.emplace_back(text); }

class PickReportTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        reports.clear();
        pieces.clear();
        context = MakeContext(4);
        const std::string board = dir_.File("board.pcb");
        std::filesystem::copy_file("../../../demo/designs/demo_board.pcb", board);
        ASSERT_EQ(KhbvOpenData(context, board.c_str(), 0), 1) << context->openFailureText;
        KhbvSetOutputFileCallback(context, OnOutputFile);
        KhbvSetOutputStrCallback(context, OnOutputText);
    }

    // A left click in the canvas window at a data point, as the window reports it.
    void ClickWindow(KgeoPoint at)
    {
        KgeoPoint pixel;
        context->MainCanvas()->device->TransformPoint(&pixel, at);
        KtkGraphics* window = context->MainCanvas()->graphics->Widget();
        ASSERT_NE(window, nullptr);
        for (const int kind : {KtkEv::ButtonPress, KtkEv::ButtonRelease}) {
            KtkEvent event(kind);
            event.button = 1;
            event.position = pixel;
            event.target = window;
            toolkit->GetDispatcher()->Dispatch(&event);
        }
    }
    // Picks at the top edge of U1's pad of pin 1 and steps through what lies there until the pad is picked;
    // the number of picks made.
    int PickPadOfU1Pin1(const std::function<bool()>& padReported)
    {
        const KhbvCompRecord* u1 = context->DisplayDatabase().Components().FindByReference("U1");
        const KhbvPinRecord* pin = u1 != nullptr ? u1->FindPinByName("1") : nullptr;
        EXPECT_NE(pin, nullptr);
        if (pin == nullptr)
            return 0;
        ClickWindow({pin->position.x, pin->position.y + 30000});
        int picks = 1;
        for (; picks < 8 && !padReported(); ++picks)
            KhbvNext(context);
        return picks;
    }
    static bool IsPadOfU1Pin1(const std::string& report)
    {
        return report.find("=== PAD ===   (Belong to ComponentTERMINAL)") != std::string::npos &&
               report.find("Ref-Des         :U1 (") != std::string::npos &&
               report.find("Pin No.         :1\n") != std::string::npos;
    }

    KhbvContext* context = nullptr;
};

}  // namespace

TEST_F(PickReportTest, PickedPadIsReportedThroughTheOutputFile)
{
    PickPadOfU1Pin1([] { return !reports.empty() && IsPadOfU1Pin1(reports.back()); });
    ASSERT_FALSE(reports.empty()) << "no pick reported";
    EXPECT_TRUE(IsPadOfU1Pin1(reports.back())) << reports.back();
    EXPECT_NE(reports.back().find("Net name        :"), std::string::npos);
    EXPECT_EQ(reports.back().substr(reports.back().size() - 65), std::string(64, '-') + "\n");
    EXPECT_TRUE(pieces.empty());
}

TEST_F(PickReportTest, WithoutItsFileTheReportArrivesInPieces)
{
    std::string viaFile;
    PickPadOfU1Pin1([&] { return !reports.empty() && IsPadOfU1Pin1(viaFile = reports.back()); });
    ASSERT_TRUE(IsPadOfU1Pin1(viaFile));

    // A link planted under the file's name is not written through: the text goes to the callback.
    const std::string file = context->TemporaryFile();
    std::filesystem::remove(file);
    std::filesystem::create_symlink(dir_.File("elsewhere"), file);
    reports.clear();
    KhbvClearSelect(context);
    std::string joined;
    PickPadOfU1Pin1([&] {
        joined.clear();
        for (const std::string& piece : pieces)
            joined += piece;
        return IsPadOfU1Pin1(joined);
    });
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_.File("elsewhere")));
    ASSERT_GT(pieces.size(), 8u);
    const std::string last = joined.substr(joined.rfind("\n==="));
    EXPECT_EQ(last, viaFile);
}
