// The pad the board reader gives each emission on the demo board, on the panel that places it twice and on
// a panel of two boards: the reader takes it from the look-up its shape helper made, and it must be the pad
// a fresh look-up finds for the emission's primitive, layer and board, through every placement, and the
// placement, padstack and conductive position it comes with are the primitive's and the item layer's.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "demo/tests/demo_read_host.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_database.h"
#include "testing/temp_dir.h"
#include "viewer/core/cam/kcam_layout_helpers.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pcb_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks every emission's pad against a fresh look-up, then reads on.
class CheckingReader : public KhbvPcbRead {
public:
    using KhbvPcbRead::KhbvPcbRead;

    void Emit(std::vector<KgeoFigure*>& figures) override
    {
        if (!figures.empty() && pass_ != kPassWireBonds) {
            KlayDatabase* current = CurrentAssemblyDatabase();
            const KlayPadTemp* fresh = KcamPadOfPrim(topPrim_, itemLayer_, current);
            const KhbvLayerPad known = PadOfTopPrim(current);
            EXPECT_EQ(known.pad, fresh) << "pass " << pass_ << " kind " << currentKind_;
            // The placement, padstack and conductive position it carries stand for the primitive's cast,
            // its padstack and the layer's look-up in the description: they must be those.
            if (known.placement != nullptr) {
                EXPECT_EQ(known.placement, KlayClassCast<KlayPadstkRefer>(topPrim_));
                EXPECT_EQ(known.padstack, known.placement->Padstack());
                EXPECT_EQ(known.conductiveIndex, KhbvConductiveIndex(current, itemLayer_));
                ++placedPads;
            }
            if (fresh != nullptr) {
                ++padEmissions;
                const char* id = Navigation() != nullptr ? Navigation()->CurrentAssemblyId() : nullptr;
                placements.insert(id != nullptr ? id : "");
            }
        }
        KhbvPcbRead::Emit(figures);
    }

    int padEmissions = 0;
    int placedPads = 0;   // emissions whose pad came with its placement
    std::set<std::string> placements;   // the assemblies whose emissions had a pad ("" the main board)
};

// The placements with pads of reading a design; none when it does not open.
std::set<std::string> PlacementsWithPads(const std::string& file, std::int32_t mode)
{
    std::set<std::string> placements;
    DemoReadDesign<CheckingReader>(file, mode, [&](CheckingReader& reader, DemoReadHost&, bool layersRead) {
        if (!layersRead)
            return;
        EXPECT_GT(reader.padEmissions, 0);
        EXPECT_GT(reader.placedPads, 0);
        placements = reader.placements;
    });
    return placements;
}

}  // namespace

TEST(ReaderPads, EachEmissionsPadIsTheOneLookedUpOnBoardAndBothPanelPlacements)
{
    TstTempDir dir;
    for (const char* name : {kDemoBoardFile, kDemoPanelFile})
        std::filesystem::copy_file(std::string("../designs/") + name, dir.File(name));
    EXPECT_EQ(PlacementsWithPads(dir.File(kDemoBoardFile), 2).size(), 1u);
    EXPECT_EQ(PlacementsWithPads(dir.File(kDemoPanelFile), 4).size(), 2u);
}

// A panel of two different boards: each placement's pads come from its own board's library, so the look-up
// the reader keeps for a layer mapping must be made again when the placement's board changes.
TEST(ReaderPads, EachEmissionsPadIsTheOneLookedUpOnAPanelOfTwoBoards)
{
    TstTempDir dir;
    std::filesystem::copy_file(std::string("../designs/") + kDemoBoardFile, dir.File(kDemoBoardFile));
    {
        KhbvSchemaScope scope;
        PkClassTable* classes = scope.AcquireClassTable();
        ASSERT_TRUE(DemoWriteLargeBoard(dir.File("large.pcb"), classes, 400, 4));
        ASSERT_TRUE(DemoWritePanelOf(dir.File("mixed.pnl"), classes,
                                     {{"A", kDemoBoardFile}, {"L", "large.pcb"}, {"B", kDemoBoardFile}}));
    }
    EXPECT_EQ(PlacementsWithPads(dir.File("mixed.pnl"), 4).size(), 3u);
}
