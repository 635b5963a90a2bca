// Opening the demo designs through the viewer core: a board, a panel and a footprint library; a path
// without extension; failures that leave nothing open; a panel that places one board twice opens it once
// and closes it once; a panel whose board is missing or whose sub-board path leaves its folder.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "demo/demo_library.h"
#include "demo/demo_stack.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_box.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "model/netlist/kpcb_sub_board.h"
#include "objectdb/pk_side_files.h"
#include "objectdb/pk_transaction.h"
#include "pattern/kpat_surface.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/netlist_builder.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/tech_builder.h"
#include "testing/temp_dir.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_dump.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_picture_view.h"
#include "viewer/core/khbv_pnl_mgr.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;

const std::string kDesigns = "../designs/";

class DemoOpen : public ::testing::Test {
protected:
    std::string Copy(const char* name, const std::string& as = "") const
    {
        const std::string path = dir_.File(as.empty() ? name : as);
        fs::copy_file(kDesigns + name, path, fs::copy_options::overwrite_existing);
        return path;
    }
    // Nothing of a design stays open: no transaction level, no lock file beside it.
    static void ExpectClosed(const std::string& path)
    {
        EXPECT_EQ(PkTxnDepth(), 0) << path;
        EXPECT_FALSE(fs::exists(PkLockFileName(path.c_str()))) << path;
    }

    TstTempDir dir_;
};

}  // namespace

TEST_F(DemoOpen, BoardPanelAndLibraryOpenAndClose)
{
    Copy(kDemoBoardFile);
    const struct {
        std::string path;
        std::string opened;   // the name actually opened
        std::int32_t mode;   // open mode: bit 0 data shown, then board 2, panel 4, library 8
        int components;
        int draws;
    } cases[] = {
        {dir_.File(kDemoBoardFile), dir_.File(kDemoBoardFile), 1 | 2, 11, 1},
        {Copy(kDemoPanelFile), dir_.File(kDemoPanelFile), 1 | 4, 11, 1},   // one record for both placements
        // A library's footprints are shown one at a time by the footprint views.
        {Copy(kDemoLibraryFile), dir_.File(kDemoLibraryFile), 8, 0, 0},
        {(Copy(kDemoBoardFile, "noext.pcb"), Copy(kDemoLibraryFile, "noext.ftp"), dir_.File("noext")),
         dir_.File("noext.pcb"), 1 | 2, 11, 1},   // ".pnl", then ".pcb", then ".ftp"
    };
    for (const auto& c : cases) {
        KhbvPictureView view(64, 64);
        ASSERT_EQ(view.Open(c.path.c_str()), 1) << c.path << ": " << view.ErrorText();
        EXPECT_EQ(view.OpenMode(), c.mode) << c.path;
        EXPECT_EQ(KcamAppErrorLog().WarningsLogged(), 0) << c.path;
        EXPECT_EQ(view.DisplayDatabase().Components().Count(), c.components) << c.path;
        EXPECT_EQ(view.Draw(), c.draws) << c.path;
        ExpectClosed(c.opened);
    }
}

TEST_F(DemoOpen, FailuresNameEachCauseOnceAndLeaveNothingOpen)
{
    const std::string board = Copy(kDemoBoardFile);
    const std::string half = dir_.File("half.pcb");
    fs::copy_file(board, half);
    fs::resize_file(half, fs::file_size(half) / 2);
    for (const std::string& path : {dir_.File("none/missing.pcb"), half, dir_.File("missing")}) {
        KhbvPictureView view(64, 64);
        EXPECT_EQ(view.Open(path.c_str()), 0) << path;
        const std::string text = view.ErrorText();
        EXPECT_NE(text.find(path), std::string::npos) << text;
        // One line per distinct message: no line twice.
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end == std::string::npos ? text.size() : end + 1;
        }
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << text;
        EXPECT_EQ(view.OpenMode() & 1, 0);
        EXPECT_EQ(view.DisplayDatabase().PrimCount(), 0);
        ExpectClosed(path);
        EXPECT_EQ(view.Open(board.c_str()), 1) << "a good design opens after a failure";
        ExpectClosed(board);
        // After a good open the failure says the same: it names this path, not the design read before.
        EXPECT_EQ(view.Open(path.c_str()), 0) << path;
        EXPECT_EQ(view.ErrorText(), text);
    }
}

TEST_F(DemoOpen, PanelOpensItsBoardOnceForBothPlacements)
{
    const std::string board = Copy(kDemoBoardFile);
    KhbvSchemaScope scope;
    KlayDatabase panel(scope.AcquireClassTable());
    KString path(Copy(kDemoPanelFile).c_str());
    ASSERT_EQ(KhbvOpenDataFile(panel, path, 0, 1), 1);
    {
        KhbvBoardNav nav(&panel, nullptr);
        ASSERT_EQ(nav.OpenSubBoards(1, 0, 0, 0), 1);
        ASSERT_EQ(nav.SubBoardCount(), 1);
        const KhbvSubBoardEntry& entry = nav.PanelManager().SubBoardEntry(0);
        EXPECT_EQ(entry.linkCount, 2);
        ASSERT_NE(entry.database, nullptr);
        EXPECT_TRUE(fs::exists(PkLockFileName(board.c_str()))) << "open while the panel is";
        EXPECT_EQ(nav.PanelManager().AssemblyTable().size(), 2u);
        EXPECT_EQ(nav.CloseSubBoards(), 1);
        EXPECT_FALSE(fs::exists(PkLockFileName(board.c_str())));
    }
    EXPECT_EQ(KhbvCloseDataFile(&panel), 1);
    ExpectClosed(board);
}

TEST_F(DemoOpen, PanelWithoutItsBoardSaysSo)
{
    const std::string panel = Copy(kDemoPanelFile);
    KhbvPictureView view(64, 64);
    EXPECT_EQ(view.Open(panel.c_str()), 0);
    EXPECT_NE(view.ErrorText().find("A board placed in [" + panel + "] cannot be opened"), std::string::npos)
        << view.ErrorText();
    ExpectClosed(panel);
}

// Regression (issue 34): a panel opened by a path relative to the working folder looked for its board in the
// panel's folder twice over ("designs/designs/demo_board.pcb") and said the board was missing.
// From the folder above the panel's ("designs/demo_panel.pnl"), and from two folders below it
// ("../../demo_panel.pnl"; regression, issue 34: such a path was read as one from the root, and the board
// refused as lying outside the panel's folder).
TEST_F(DemoOpen, PanelOpenedByARelativePathFindsItsBoardBesideIt)
{
    Copy(kDemoBoardFile);
    const fs::path panel = Copy(kDemoPanelFile);
    const fs::path below = panel.parent_path() / "a" / "b";
    fs::create_directories(below);
    const struct {
        fs::path from;
        fs::path relative;
    } cases[] = {{panel.parent_path().parent_path(), panel.parent_path().filename() / panel.filename()},
                 {below, fs::path("..") / ".." / panel.filename()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative.string());
        const fs::path cwd = fs::current_path();
        fs::current_path(c.from);
        int opened = 0;
        std::string error;
        {
            KhbvPictureView view(64, 64);
            opened = view.Open(c.relative.string().c_str());
            error = view.ErrorText();
        }
        fs::current_path(cwd);
        EXPECT_EQ(opened, 1) << error;
        ExpectClosed(panel.string());
    }
}

TEST_F(DemoOpen, SubBoardPathsLeavingThePanelsFolderAreNotOpened)
{
    // The board lies where each path leads: only the check keeps it from opening.
    fs::create_directories(dir_.File("panels/sub"));
    KhbvSchemaScope scope;
    PkClassTable* classes = scope.AcquireClassTable();
    ASSERT_TRUE(DemoWriteBoard(dir_.File(kDemoBoardFile), classes));
    const std::string inside = dir_.File("panels/sub/" + std::string(kDemoBoardFile));
    ASSERT_TRUE(DemoWriteBoard(inside, classes));
    const std::string path = dir_.File("panels/unsafe.pnl");
    const struct {
        std::string stored;
        bool opened;
    } cases[] = {{"../" + std::string(kDemoBoardFile), false},
                 {"sub/../../" + std::string(kDemoBoardFile), false},
                 {dir_.File(kDemoBoardFile), false},   // absolute: outside the folder
                 {"//otherhost/share/" + std::string(kDemoBoardFile), false},
                 {"otherhost:" + dir_.File("panels/sub/" + std::string(kDemoBoardFile)), false},
                 {"sub/" + std::string(kDemoBoardFile), true},
                 {inside, true}};   // absolute, inside the folder
    for (const auto& c : cases) {
        {
            LayoutDbBuilder builder(path, classes);
            builder.AddUserNames({"demo"});
            builder.AddHeader(KlayKindPanel);
            builder.AddStatus(false);
            TstLogicalBoard board = TstAddLogicalBoard(builder, 4);
            TstTechnology tech = TstAddFourLayerTechnology(builder, board);
            auto* assemblies = dynamic_cast<KlayPrimOwner*>(tech.subLayers[KtechPurposeBassy]->GetLayoutLayer());
            const bool absolute = c.stored[0] == '/' || c.stored.find(':') != std::string::npos;
            auto* subBoard = builder.Base().Create<KpcbSubBoard>(absolute ? c.stored.c_str() : nullptr,
                                                                  absolute ? nullptr : c.stored.c_str(), 0);
            auto* assembly = board.layout->Add<KlayBoardAssy>(assemblies, KpatSurface(KgeoBox(0, 0, 10, 10)));
            assembly->SetPlacement("X", {0, 0}, 0.0f, KlayBoardAssy::NotMirrored, subBoard);
            ASSERT_TRUE(builder.Close());
        }
        KlayDatabase panel(classes);
        KString opened(path.c_str());
        ASSERT_EQ(KhbvOpenDataFile(panel, opened, 0, 1), 1);
        KErrorStack::Clear();
        {
            KhbvBoardNav nav(&panel, nullptr);
            nav.OpenSubBoards(1, 0, 0, 0);
            ASSERT_EQ(nav.SubBoardCount(), 1) << c.stored;
            EXPECT_EQ(nav.PanelManager().SubBoardEntry(0).database != nullptr, c.opened) << c.stored;
            bool refused = false;
            for (int i = KErrorStack::Top(); i >= 0; --i)
                refused = refused || KErrorStack::CodeAt(i) == 55041;
            EXPECT_EQ(refused, !c.opened) << c.stored;
            nav.CloseSubBoards();
        }
        EXPECT_EQ(KhbvCloseDataFile(&panel), 1);
        ExpectClosed(path);
        EXPECT_FALSE(fs::exists(PkLockFileName(inside.c_str())));
    }
}

TEST_F(DemoOpen, GeneratedLargeBoardOpensOnEveryLayer)
{
    KhbvSchemaScope scope;
    const std::string path = dir_.File("large.pcb");
    ASSERT_TRUE(DemoWriteLargeBoard(path, scope.AcquireClassTable(), 2000, 8));
    EXPECT_FALSE(DemoWriteLargeBoard(dir_.File("none.pcb"), scope.AcquireClassTable(), 0, 8));
    EXPECT_FALSE(DemoWriteLargeBoard(dir_.File("none.pcb"), scope.AcquireClassTable(), 10, 65));
    KhbvPictureView view(64, 64);
    std::vector<std::string> progress;
    view.progress = [&](const char* line) { progress.emplace_back(line); };
    ASSERT_EQ(view.Open(path.c_str()), 1) << view.ErrorText();
    EXPECT_EQ(progress.size(), 8u);
    for (int n = 1; n <= 8; ++n) {
        const KhbvDispLayer* layer = view.DisplayDatabase().LayerListA().Find(("WIR" + std::to_string(n)).c_str(), 0);
        ASSERT_NE(layer, nullptr) << n;
        EXPECT_EQ(layer->Visible(), 1) << n;
    }
    EXPECT_GT(view.DisplayDatabase().PrimCount(), 1900);
    // The generator's circles and donuts (primitive kinds 24 and 25) reach the display database with the
    // rest: they were once refused one by one with only a status message, and drawn nowhere.
    const std::string dump = KhbvDumpDisplayDB(view.DisplayDatabase(), false);
    EXPECT_NE(dump.find("noun kind 24 "), std::string::npos);
    EXPECT_NE(dump.find("noun kind 25 "), std::string::npos);
    EXPECT_EQ(view.Draw(), 1);
    ExpectClosed(path);
}

TEST_F(DemoOpen, LayerSpansPastTheStackAreLeftOutNotFatal)
{
    KhbvSchemaScope scope;
    const std::string path = dir_.File("spans.pcb");
    {
        LayoutDbBuilder builder(path, scope.AcquireClassTable());
        builder.AddUserNames({"demo"});
        builder.AddHeader(KlayKindBoard);
        builder.AddStatus(false);
        const DemoLibrary library = DemoAddLibrary(builder);
        TstLogicalBoard board = TstAddLogicalBoard(builder, 4);
        const DemoStack stack = DemoAddStack(builder, board.layers);
        // Spans within the stack, reaching past it, wholly past it, and turned round.
        const std::pair<std::uint16_t, std::uint16_t> spans[] = {{0, 3}, {0, 9}, {7, 9}, {3, 1}, {65535, 65535}};
        std::int32_t x = 0;
        for (const auto& [first, last] : spans)
            board.layout->AddPadstkRefer(stack.HoleGroup(), library.via, {x += 500000, 0}, 0, first, last);
        TstParamPlan parameters;
        parameters.adjustLayTools = [](TstLayToolsImage& tools) { DemoLayerDisplay(tools); };
        TstAddDemoParamRoot(builder.Base(), parameters);
        ASSERT_TRUE(builder.Close());
    }
    KhbvPictureView view(64, 64);
    ASSERT_EQ(view.Open(path.c_str()), 1) << view.ErrorText();
    EXPECT_EQ(view.Draw(), 1);
    // The vias whose span reaches a layer of the four: a hole each and their pads; the others left out.
    std::map<std::string, int> prims;
    for (KChainIterator l(view.DisplayDatabase().Layers()); l.Current() != nullptr; l.Step()) {
        auto* layer = static_cast<KhbvDBLayer*>(l.Current());
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step())
            for (KChainIterator p(static_cast<KhbvDBNoun*>(n.Current())->Prims()); p.Current() != nullptr; p.Step())
                ++prims[layer->Name() != nullptr ? layer->Name() : ""];
    }
    EXPECT_EQ(prims["WIR1-H"], 2);
    for (const char* copper : {"WIR1", "WIR2", "WIR3", "WIR4"})
        EXPECT_EQ(prims[copper], 2) << copper;
    EXPECT_EQ(prims.size(), 5u);
    // The three left out are each named in the warning log.
    EXPECT_EQ(KcamAppErrorLog().WarningsLogged(), 3);
    std::ifstream log(KcamAppErrorLog().WarningLogPath());
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Padstack [VIA06] spans layers 8 to 10"), std::string::npos) << text;
    ExpectClosed(path);
}
