// The demo designs: the committed files are exactly what the generator writes (twice the same), and the
// board, the panel and the library open and walk as the viewer core will walk them (logical board,
// terminals with pad names, nets down to their primitives, the panel's sub-boards with their layer maps,
// each design opened once). A panel whose sub-board path leaves its folder is
// refused before any file is opened.
#include "demo/demo_designs.h"
#include "foundation/k_error_stack.h"
#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_txn.h"
#include "model/netlist/kpcb_sub_board.h"
#include "model/rules/krul_class_ids.h"
#include "objectdb/pk_class.h"
#include "model/layout/ktech_sub_layer.h"
#include "model/layout/ktech_tech.h"
#include "testing/layout/layout_builder.h"
#include "testing/layout/netlist_builder.h"
#include "testing/layout/tech_builder.h"
#include "testing/layout/layout_walker.h"
#include "testing/layout/netlist_walker.h"
#include "testing/layout/rules_walker.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The committed designs, from the test's working folder (demo/tests).
const std::string kCommitted = "../designs";

std::vector<char> Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DemoTest : public ::testing::Test {
protected:
    DemoTest() : m_classes(PkClassTable::Create())
    {
        TstRegisterLayoutClasses(m_classes);
        KErrorStack::Clear();
    }
    ~DemoTest() override { m_classes->Release(); }

    // A copy of the committed designs: opening a design locks it, and other tests open the committed files at
    // the same time.
    std::string CopyOfCommitted() const
    {
        const std::string folder = m_dir.File("designs");
        std::filesystem::create_directory(folder);
        for (const char* name : {kDemoBoardFile, kDemoPanelFile, kDemoLibraryFile})
            std::filesystem::copy_file(kCommitted + "/" + name, folder + "/" + name);
        return folder;
    }

    PkClassTable* m_classes;
    TstTempDir m_dir;
};

}  // namespace

TEST_F(DemoTest, CommittedFilesAreWhatTheGeneratorWrites)
{
    const std::string first = m_dir.File("first");
    const std::string second = m_dir.File("second");
    for (const std::string& folder : {first, second}) {
        std::filesystem::create_directory(folder);
        ASSERT_TRUE(DemoWriteDesigns(folder, m_classes));
    }
    for (const char* name : {kDemoBoardFile, kDemoPanelFile, kDemoLibraryFile}) {
        const std::vector<char> written = Contents(first + "/" + name);
        EXPECT_GT(written.size(), 1000u) << name;
        EXPECT_LT(written.size(), 1u << 20) << name;
        EXPECT_EQ(written, Contents(second + "/" + name)) << name;
        EXPECT_EQ(written, Contents(kCommitted + "/" + name))
            << name << " differs from the generator's: run the build target demo_designs and commit";
    }
}

TEST_F(DemoTest, BoardWalksAsTheViewerReadsIt)
{
    const std::string designs = CopyOfCommitted();
    KlayDatabase database(m_classes);
    ASSERT_EQ(database.Open((designs + "/" + kDemoBoardFile).c_str(), KlayKindBoard, KlayOpenForViewing), 1);
    KlayTxnBeginRead();
    const TstNetlistWalk walk = TstWalkLogicalBoard(database);
    EXPECT_EQ(walk.comps, 11);
    EXPECT_EQ(walk.terms, 38);      // two headers and two SOIC8 (4 + 8 + 8 + 4), seven two-pin parts
    EXPECT_EQ(walk.padNames, 38);   // from their footprints
    EXPECT_EQ(walk.wires, 0);
    EXPECT_EQ(walk.nets, 10);
    EXPECT_EQ(walk.netTerms, 35);   // three SOIC pins are not connected
    EXPECT_EQ(walk.subnets, 10);
    EXPECT_EQ(walk.primRefs, walk.linkedPrims);
    EXPECT_EQ(walk.primRefs, 35 + 30 + 16 + 1);   // pads, tracks, vias, the ground pour
    // Outline, mounting holes, tracks, vias, pour, texts and the dimension; the parts' outlines, names and
    // pad numbers belong to the parts.
    EXPECT_EQ(walk.boardPrims, 1 + 4 + 30 + 16 + 1 + 11 + 1);
    EXPECT_EQ(walk.layers, 4);
    EXPECT_EQ(walk.layerPrims, 30 + 1);   // pads and vias are on the hole layer
    EXPECT_EQ(TstWalkLayoutRoots(database), 572);   // every object the layout model reaches, design rules included
    // The design opens whole with its rules: a design rule, net rules, net classes, electrical nets and a
    // differential pair, and the queries find values on them.
    const TstRuleWalk rules = TstWalkRuleRoot(database.StoreDatabase());
    for (const std::int32_t id : {KrulClassDsnRule, KrulClassNetRule, KrulClassNetclass, KrulClassElectricalNet,
                                  KrulClassEnetPair}) {
        EXPECT_GT(rules.classes.count(id), 0u) << id;
    }
    EXPECT_GT(rules.queryValues, 0);
    KlayTxnEnd();
    EXPECT_EQ(database.Close(false, 0), 1);
}

TEST_F(DemoTest, PanelOpensItsBoardOnceAndMapsLayers)
{
    const std::string designs = CopyOfCommitted();
    KlayDatabase panel(m_classes);
    ASSERT_EQ(panel.Open((designs + "/" + kDemoPanelFile).c_str(), KlayKindPanel, KlayOpenForViewing), 1);
    KlayTxnBeginRead();
    const TstPanelWalk walk = TstWalkPanel(panel, designs);
    EXPECT_EQ(walk.assemblies, 2);
    EXPECT_EQ(walk.refusedPaths, 0);
    EXPECT_EQ(walk.opened, 1);
    EXPECT_EQ(walk.boards.comps, 11);
    EXPECT_EQ(walk.connectors, 2 * 2 * 11);   // each placement: the record's map and flipped map
    EXPECT_EQ(walk.selected, walk.connectors);
    KlayTxnEnd();
    EXPECT_EQ(panel.Close(false, 0), 1);

    KlayDatabase library(m_classes);
    ASSERT_EQ(library.LibraryOpen((designs + "/" + kDemoLibraryFile).c_str(), KlayKindFootprintLibrary,
                                  KlayOpenForViewing), 1);
    KlayTxnBeginRead();
    // The footprints of the board's parts with their layers, pads, padstack positions and silkscreen, the
    // padstacks and pads, and the layer stack that names the footprint layers.
    EXPECT_EQ(TstWalkLayoutRoots(library), 248);
    KlayTxnEnd();
    library.LibraryClose(false, 0);
}

TEST_F(DemoTest, PanelWithUnsafeSubBoardPathsOpensNothing)
{
    // The board is there to be found beside the panel's folder: only the check keeps it from opening.
    std::filesystem::create_directory(m_dir.File("panels"));
    ASSERT_TRUE(DemoWriteBoard(m_dir.File(kDemoBoardFile), m_classes));
    const std::string path = m_dir.File("panels/unsafe.pnl");
    {
        LayoutDbBuilder builder(path, m_classes);
        builder.AddUserNames({"demo"});
        builder.AddHeader(KlayKindPanel);
        builder.AddStatus(false);
        TstLogicalBoard panel = TstAddLogicalBoard(builder, 4);
        TstTechnology tech = TstAddFourLayerTechnology(builder, panel);
        auto* assemblies = dynamic_cast<KlayPrimOwner*>(tech.subLayers[KtechPurposeBassy]->GetLayoutLayer());
        for (const char* relative : {"../demo_board.pcb", "sub/\x01.pcb", "/tmp/demo_board.pcb"}) {
            auto* subBoard = builder.Base().Create<KpcbSubBoard>(nullptr, relative, 0);
            auto* assembly = panel.layout->Add<KlayBoardAssy>(assemblies, KpatSurface(KgeoBox(0, 0, 10, 10)));
            assembly->SetPlacement("X", {0, 0}, 0.0f, KlayBoardAssy::NotMirrored, subBoard);
        }
        ASSERT_TRUE(builder.Close());
    }
    KlayDatabase panel(m_classes);
    ASSERT_EQ(panel.Open(path.c_str(), KlayKindPanel, KlayOpenForViewing), 1);
    KlayTxnBeginRead();
    const TstPanelWalk walk = TstWalkPanel(panel, m_dir.File("panels"));
    EXPECT_EQ(walk.assemblies, 3);
    EXPECT_EQ(walk.refusedPaths, 3);
    EXPECT_EQ(walk.opened, 0);
    KlayTxnEnd();
    panel.Close(false, 0);
}

TEST(SubBoardPathTest, PathsFromTheDesignAreCheckedBeforeOpening)
{
    const struct {
        const char* path;
        bool safe;
        bool relative;
    } cases[] = {
        {"demo_board.pcb", true, true},       {"boards/a.pcb", true, true},
        {"../a.pcb", false, true},            {"boards/../../a.pcb", false, true},
        {"boards\\..\\a.pcb", false, true},   {"..", false, true},
        {"a..b.pcb", true, true},             {"/abs/a.pcb", true, false},
        {"C:\\boards\\a.pcb", true, false},   {"\\\\host\\share\\a.pcb", true, false},
        {"a\nb.pcb", false, true},            {"a\x7f.pcb", false, true},
        {"", false, true},                    {nullptr, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KpcbSubBoard::IsSafePath(c.path), c.safe) << (c.path ? c.path : "null");
        if (c.path) {
            EXPECT_EQ(KpcbSubBoard::IsRelativePath(c.path), c.relative) << c.path;
        }
    }
}
