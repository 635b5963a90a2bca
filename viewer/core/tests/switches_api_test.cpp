// Display switches and properties through the C interface on the demo board and panel: stored words,
// overlay switches that do nothing when unchanged, user lines and labels with their bounds, visible-layer
// groups, and the board assemblies of a panel with the target board.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_search.h"
#include "viewer/core/api/khbv_api_switches.h"

#include "foundation/k_arrays.h"
#include "foundation/kio_rsc_tokenizer.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_display_list.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/tests/hbv_context_fixture.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_rsc_io.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

int updates = 0;
void OnUpdated(intptr_t) { ++updates; }

class SwitchesApiTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        updates = 0;
        context = MakeContext(1);
        for (const char* name : {"demo_board.pcb", "demo_panel.pnl"})
            std::filesystem::copy_file(std::string("../../../demo/designs/") + name, dir_.File(name));
        KhbvSetCanvasUpdatedCallback(context, OnUpdated);
    }
    void Open(const char* name) { ASSERT_EQ(KhbvOpenData(context, dir_.File(name).c_str(), 0), 1) << context->openFailureText; }
    // The number of boards the open panel places.
    int BoardCount()
    {
        KStringArray boards;
        KhbvIntArray flags;
        return KhbvGetBoardAssembly(context, &boards, &flags) == 1 ? boards.Count() : 0;
    }

    KhbvContext* context = nullptr;
};

}  // namespace

TEST_F(SwitchesApiTest, StoredWordsAndUnchangedOverlays)
{
    Open("demo_board.pcb");
    KhbvShowObjectInfo(context, 2);   // only exactly 1 switches it on
    EXPECT_EQ(KhbvIsObjectInfoShown(context), 0);
    KhbvShowObjectInfo(context, 1);
    EXPECT_EQ(KhbvIsObjectInfoShown(context), 1);
    KhbvShowPinNo(context, 0);
    EXPECT_EQ(KhbvIsPinNoShown(context), 0);
    KhbvSetSelectMode(context, 1);
    EXPECT_EQ(KhbvGetSelectMode(context), 1);
    KhbvShowComment(context, 0);
    EXPECT_EQ(KhbvIsCommentShown(context), 0);

    const int grid = KhbvIsGridShown(context);
    updates = 0;
    KhbvShowGrid(context, grid);   // unchanged: nothing drawn, nothing raised
    KhbvShowOrigin(context, KhbvIsOriginShown(context));
    EXPECT_EQ(updates, 0);
    KhbvShowOrigin(context, !KhbvIsOriginShown(context));
    EXPECT_GT(updates, 0);

    std::int32_t x = -1, y = -1, r = -1;
    KhbvSetViewSettings(context, 1, 0, 1);
    KhbvGetViewSettings(context, &x, &y, &r);
    EXPECT_EQ(x * 100 + y * 10 + r, 101);
    EXPECT_EQ(KhbvIsGridShown(nullptr), 0);
}

TEST_F(SwitchesApiTest, UserLinesAndLabelsWithinTheirBounds)
{
    Open("demo_board.pcb");
    EXPECT_EQ(KhbvAppendDrawingLine(context, 0, 0, 100000, 100000, 152, 0, 0), 0);
    EXPECT_EQ(KhbvAppendDrawingLine(context, 0, 0, 100000, 100000, 3, 0, 4), 0);
    EXPECT_EQ(KhbvAppendDrawingLine(context, 0, 0, 100000, 100000, 3, 20000, 1), 1);
    EXPECT_EQ(KhbvAppendDrawingLabel(context, "", 0, 0, 3, 1), 0);
    EXPECT_EQ(KhbvAppendDrawingLabel(context, "note", 0, 0, 0xFFFFFFFFu, 1), 0);
    updates = 0;
    EXPECT_EQ(KhbvAppendDrawingLabel(context, "note", 0, 0, 5, 1), 1);
    EXPECT_EQ(updates, 1);
    KhbvDeleteDrawingLine(context);
    KhbvDeleteDrawingLabel(context);
}

TEST_F(SwitchesApiTest, VisibleLayerGroups)
{
    Open("demo_board.pcb");
    KhbvDispLayerList& layers = context->DisplayDatabase().LayerListA();
    ASSERT_GT(layers.Count(), 3);
    for (int i = 0; i < layers.Count(); ++i)
        layers.At(i)->SetVisible(i < 2 ? 1 : 0);
    EXPECT_EQ(KhbvCreateVisLayerGroup(context, "two"), 0);   // the parameter file was written
    EXPECT_EQ(KhbvCreateVisLayerGroup(context, "two"), -1);
    for (int i = 0; i < layers.Count(); ++i)
        layers.At(i)->SetVisible(0);
    EXPECT_EQ(KhbvCreateVisLayerGroup(context, "Alpha"), 0);
    // The longest name is one whose row, quoted and with its empty list, fills a line the reader takes; a
    // longer one is refused, as the file holding it could not be read back and would never be saved again.
    const std::size_t longest = kRscLineMax - std::strlen("\t\"\" ( )");
    EXPECT_EQ(KhbvCreateVisLayerGroup(context, std::string(longest + 1, 'n').c_str()), -1);
    const std::string longName(longest, 'n');
    EXPECT_EQ(KhbvCreateVisLayerGroup(context, longName.c_str()), 0);
    EXPECT_EQ(KhbvRscIO(context->DisplayDatabase(), context->DataPath().Text(), 1).Read(), 1);
    EXPECT_EQ(KhbvDeleteVisLayerGroup(context, longName.c_str()), 0);
    std::stringstream file;
    file << std::ifstream(dir_.File("demo_board.pcb.hbvp")).rdbuf();
    EXPECT_NE(file.str().find("\"two\" ("), std::string::npos) << file.str();

    EXPECT_EQ(KhbvSelectVisLayerGroup(context, "two", 1), 1);
    int shown = 0;
    for (int i = 0; i < layers.Count(); ++i)
        shown += layers.At(i)->Visible();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(layers.At(0)->Visible() + layers.At(1)->Visible(), 2);
    EXPECT_EQ(KhbvSelectVisLayerGroup(context, "two", 0), 0);   // no design-defined group of that name
    KStringArray names;
    KhbvGetUserVisLayerGroups(context, &names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_STREQ(names[0].Text(), "Alpha");
    EXPECT_EQ(KhbvDeleteVisLayerGroup(context, "none"), -1);
    EXPECT_EQ(KhbvDeleteVisLayerGroup(context, "two"), 0);
    KhbvGetUserVisLayerGroups(context, &names);
    EXPECT_EQ(names.Count(), 1);
}

// Without data there is no parameter file: a group is kept in memory and nothing is written anywhere.
TEST_F(SwitchesApiTest, GroupsWithoutDataWriteNoParameterFile)
{
    const std::filesystem::path stray = std::filesystem::current_path() / ".hbvp";
    std::filesystem::remove(stray);
    EXPECT_EQ(KhbvCreateVisLayerGroup(context, "g"), 1);
    EXPECT_EQ(KhbvDeleteVisLayerGroup(context, "g"), 1);
    EXPECT_FALSE(std::filesystem::exists(stray));
    std::filesystem::remove(stray);
}

// The character check of a path refuses blanks and non-ASCII bytes; a panel in a folder so named still
// opens every board it places.
TEST_F(SwitchesApiTest, APanelInAFolderOfAnyNameOpensItsBoards)
{
    Open("demo_panel.pnl");
    const int boards = BoardCount();
    ASSERT_GE(boards, 1);
    KhbvCloseData(context);
    for (const char* folder : {"dir \xc3\xa4", "\xe5\x9f\xba\xe6\x9d\xbf"}) {
        std::filesystem::create_directory(dir_.File(folder));
        for (const char* name : {"demo_board.pcb", "demo_panel.pnl"})
            std::filesystem::copy_file(dir_.File(name), dir_.File(std::string(folder) + "/" + name));
        Open((std::string(folder) + "/demo_panel.pnl").c_str());
        EXPECT_EQ(BoardCount(), boards) << folder;
        KhbvCloseData(context);
    }
}

TEST_F(SwitchesApiTest, TargetBoardOfAPanel)
{
    Open("demo_panel.pnl");
    KStringArray boards;
    KhbvIntArray flags;
    ASSERT_EQ(KhbvGetBoardAssembly(context, &boards, &flags), 1);
    ASSERT_GE(boards.Count(), 1);
    ASSERT_EQ(flags.Count(), boards.Count());
    KStringArray all;
    KhbvIntArray allFlags;
    KhbvGetAllRefs(context, &all, &allFlags);

    const std::string first = boards[0].Text();
    KhbvSetTargetBoardID(context, first.c_str());
    ASSERT_NE(KhbvGetTargetBoardID(context), nullptr);
    EXPECT_EQ(KhbvGetTargetBoardID(context), first);
    KStringArray one;
    KhbvIntArray oneFlags;
    KhbvGetAllRefs(context, &one, &oneFlags);
    EXPECT_GT(one.Count(), 0);
    EXPECT_LE(one.Count(), all.Count());

    KhbvSetTargetBoardID(context, "no such board");   // changes nothing
    EXPECT_EQ(KhbvGetTargetBoardID(context), first);
    KhbvSetTargetBoardID(context, "");   // no target: every board listed again
    EXPECT_EQ(KhbvGetTargetBoardID(context), nullptr);
    KStringArray again;
    KhbvIntArray againFlags;
    KhbvGetAllRefs(context, &again, &againFlags);
    EXPECT_EQ(again.Count(), all.Count());
}
