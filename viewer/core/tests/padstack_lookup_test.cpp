// The padstack look-up of the readers on the demo board and the demo panel: the shapes found through a held
// pad (PrimShapesOfPad with what LayerPadOf answered) are those of the full look-up (PrimShapesOnLayer) for
// every primitive on every layer of each board, a pad held for another primitive or layer is never taken, and
// the look-up's virtual-pad answers are the pads' own.
#include "viewer/core/khbv_layout_lookup.h"

#include "foundation/k_string.h"
#include "geometry/kgeo_box_rep.h"
#include "geometry/kgeo_figure.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_layout_prim.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/ktech_layer.h"
#include "model/layout/ktech_tech.h"
#include "viewer/core/khbv_board_nav.h"
#include "viewer/core/khbv_open_data.h"
#include "viewer/core/khbv_pnl_mgr.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/tests/hbv_test_environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What a primitive puts on a layer, placed: each shape's kind and box in list order, and the list the
// shapes are taken from where they are not a copy.
struct PlacedShapes {
    const KlayGeoList* source = nullptr;
    std::vector<std::array<std::int32_t, 5>> shapes;

    bool operator==(const PlacedShapes&) const = default;
};

PlacedShapes Placed(const KhbvPadShapes& found)
{
    PlacedShapes out;
    out.source = found.source.shapes;
    const KlayGeoList* list = found.copy != nullptr ? found.copy.get() : found.source.shapes;
    for (std::int32_t i = 0; list != nullptr && i < list->ItemCount(); ++i) {
        const KlayGeometry* shape = list->ShapeAt(i);
        const KgeoFigure* figure = shape != nullptr ? shape->GetFigure() : nullptr;
        if (figure == nullptr)
            continue;
        std::unique_ptr<KgeoFigure> copy(figure->Clone());
        if (found.copy == nullptr && !found.source.placed)
            found.placement->PlaceFigure(*copy);
        KgeoBoxRep box;
        copy->BoundingBox(&box);
        out.shapes.push_back({shape->ShapeKind(), box.x1, box.y1, box.x2, box.y2});
    }
    return out;
}

// Every layer of a board's stack, conductive, non-conductive and system.
std::vector<KtechLayer*> LayersOf(KlayDatabase* database)
{
    std::vector<KtechLayer*> layers;
    KtechTech* stack = KhbvLayerStack(database);
    for (int list : {KtechCondList, KtechNonCondList, KtechSubList}) {
        for (std::int32_t i = 0; stack != nullptr && i < stack->List(list).Count(); ++i) {
            if (KtechLayer* layer = stack->LayerAt(list, i))
                layers.push_back(layer);
        }
    }
    return layers;
}

// Every primitive of the board's layer groups, once each.
std::vector<KlayLayoutPrim*> PrimsOf(const std::vector<KtechLayer*>& layers)
{
    std::vector<KlayLayoutPrim*> prims;
    std::set<KlayLayoutPrim*> met;
    for (KtechLayer* layer : layers) {
        auto* group = dynamic_cast<KlayPrimOwner*>(layer->GetLayoutLayer());
        if (group == nullptr)
            continue;
        KlayPrimOwnerIter walk(group);
        for (KlayLayoutPrim* prim = walk.First(); prim != nullptr; prim = walk.Next()) {
            if (met.insert(prim).second)
                prims.push_back(prim);
        }
    }
    return prims;
}

struct Tally {
    int held = 0;    // pairs for which LayerPadOf held a padstack's pad
    int stale = 0;   // pairs also given a pad held for another primitive or layer
};

// Compares the two look-ups over every primitive and layer of one board; the pad held for the pair before
// that had one is handed in too, and must be looked past.
void CompareBoard(KlayDatabase* database, Tally& tally)
{
    const KhbvPadstkLookup lookup(database);
    const std::vector<KtechLayer*> layers = LayersOf(database);
    KhbvLayerPad previous;
    const std::vector<KlayLayoutPrim*> prims = PrimsOf(layers);
    for (std::size_t p = 0; p < prims.size(); ++p) {
        KlayLayoutPrim* prim = prims[p];
        for (KtechLayer* layer : layers) {
            const char* name = layer->GetName();
            SCOPED_TRACE("primitive " + std::to_string(p) + " on layer " + (name != nullptr ? name : "?"));
            const PlacedShapes full = Placed(lookup.PrimShapesOnLayer(prim, layer));
            const KhbvLayerPad found = lookup.LayerPadOf(prim, layer);
            EXPECT_EQ(Placed(lookup.PrimShapesOfPad(prim, layer, found)), full);
            if (found.pad != nullptr) {
                // The look-up's remembered answer, asked twice, is the pad's own.
                const bool virtualPad = found.pad->IsVirtualPad() != 0;
                EXPECT_EQ(lookup.IsVirtualPad(*found.pad), virtualPad);
                EXPECT_EQ(lookup.IsVirtualPad(*found.pad), virtualPad);
            }
            if (found.placement != nullptr)
                ++tally.held;
            if (previous.placement != nullptr) {
                EXPECT_EQ(Placed(lookup.PrimShapesOfPad(prim, layer, previous)), full);
                ++tally.stale;
            }
            if (found.placement != nullptr)
                previous = found;
        }
    }
}

class PadstackLookup : public ::testing::TestWithParam<const char*> {
protected:
    HbvTestEnvironment env_;
    KhbvSchemaScope scope_;
};

TEST_P(PadstackLookup, HeldPadGivesTheFullLookUpsShapesOnEveryLayer)
{
    auto database = std::make_unique<KlayDatabase>(scope_.AcquireClassTable());
    // The designs are opened from a folder of this test's own: an open locks its design, and the other
    // tests open the demo designs at the same time. The panel opens its board from its own folder, named by
    // the canonical path.
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("hbv-padstack-" + std::to_string(::getpid()) + "-" + GetParam());
    fs::create_directories(folder);
    for (const char* design : {"demo_board.pcb", "demo_panel.pnl"})
        fs::copy_file(fs::path("../../../demo/designs") / design, folder / design,
                      fs::copy_options::overwrite_existing);
    KString path(fs::canonical(folder / GetParam()).c_str());
    ASSERT_EQ(KhbvOpenDataFile(*database, path, 0, 1), 1);
    Tally tally;
    {
        KhbvBoardNav nav(database.get(), nullptr);
        nav.OpenSubBoards(1, 0, 0, 0);
        CompareBoard(database.get(), tally);
        for (int i = 0; i < nav.SubBoardCount(); ++i) {
            if (KlayDatabase* board = nav.DatabaseAt(i))
                CompareBoard(board, tally);
        }
        nav.CloseSubBoards();
    }
    // The demo designs hold padstacks on conductive layers, so both checks really ran.
    EXPECT_GT(tally.held, 0);
    EXPECT_GT(tally.stale, 0);
    KhbvCloseDataFile(database.get());
    database.reset();
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(DemoDesigns, PadstackLookup, ::testing::Values("demo_board.pcb", "demo_panel.pnl"));

}  // namespace
