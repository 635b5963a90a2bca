// The board reader hands each primitive's object back to its database once the read is past it: after a
// whole read, the display database holds every primitive while the design's database holds none of them
// loaded, and what is read is the same as a read that keeps them (the display database's dump of the demo
// board and panel is checked against its golden elsewhere; here a board half of whose primitives are pinned
// before the read, and are therefore kept, reads the same as one whose primitives all go back). A panel that
// places a board twice walks it once per placement, and meets an object again right after itself where a
// layer holds one primitive alone: read or passed over, that object goes back only once the walk is past it.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "demo/demo_stack.h"
#include "demo/tests/demo_read_host.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_layout_prim.h"
#include "model/netlist/kpcb_board.h"
#include "model/layout/ktech_non_cond_layer.h"
#include "model/netlist/kpcb_comp.h"
#include "objectdb/pk_rod_table.h"
#include "testing/layout/board_generator.h"
#include "testing/layout/param_builder.h"
#include "testing/layout/primitive_builder.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_display_dump.h"
#include "viewer/core/khbv_pcb_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The identifiers of the store's objects that have a stored image.
std::vector<std::int32_t> StoredIds(PkDatabase& store)
{
    std::vector<std::int32_t> ids;
    store.Rods().ForEachImage(&store, [&](std::uint32_t, std::int32_t id) { ids.push_back(id); });
    return ids;
}

// The identifiers of the layout primitives of the design's store that are loaded now (nothing is loaded to
// tell).
std::set<std::int32_t> LoadedPrims(PkDatabase& store)
{
    std::set<std::int32_t> loaded;
    for (std::int32_t id : StoredIds(store)) {
        const PkRodEntry* entry = store.Rods().MadeEntry(id);
        if (dynamic_cast<KlayLayoutPrim*>(entry != nullptr ? entry->Object() : nullptr) != nullptr)
            loaded.insert(id);
    }
    return loaded;
}

// What a read of a board filed, and the primitives it left loaded.
struct BoardRead {
    std::string dump;   // the display database, primitive by primitive
    std::int64_t prims = 0;
    std::set<std::int32_t> leftLoaded;
};

// Reads a generated board as the viewer does; `before` sees the design's store ahead of the board's read.
template <class Before>
BoardRead ReadBoard(const std::string& file, Before before)
{
    KhbvSchemaScope scope;
    KlayDatabase database(scope.AcquireClassTable());
    KString path(file.c_str());
    EXPECT_TRUE(KhbvOpenDataFile(database, path, 0, 1));
    BoardRead read;
    {
        DemoReadHost host(2);
        KhbvPcbRead reader(host, &database);
        EXPECT_NE(reader.OpenAndReadLayers(), 0);
        reader.BuildLayerList();
        before(*database.StoreDatabase());
        reader.OpenAndReadBoard();
        read.dump = KhbvDumpDisplayDB(host.DisplayDatabase(), true);
        read.prims = host.DisplayDatabase().PrimCount();
        read.leftLoaded = LoadedPrims(*database.StoreDatabase());
    }
    KhbvCloseDataFile(&database);
    return read;
}

// The display primitives a read of a design files as the viewer reads it in an open mode (2 a board, 4 a panel).
std::int64_t PrimsRead(const std::string& file, std::int32_t mode)
{
    std::int64_t prims = -1;
    EXPECT_TRUE(DemoReadDesign<KhbvPcbRead>(file, mode, [&](KhbvPcbRead&, DemoReadHost& host, bool layersRead) {
        EXPECT_TRUE(layersRead);
        prims = host.DisplayDatabase().PrimCount();
    }));
    return prims;
}

}  // namespace

TEST(ReaderReleasedObjects, ReadPrimitivesGoBackToTheDatabaseAndKeptOnesStay)
{
    TstTempDir dir;
    {
        KhbvSchemaScope scope;
        ASSERT_TRUE(DemoWriteLargeBoard(dir.File("large.pcb"), scope.AcquireClassTable(), 3000, 4));
    }
    const BoardRead read = ReadBoard(dir.File("large.pcb"), [](PkDatabase&) {});
    EXPECT_GT(read.prims, 2500);
    EXPECT_TRUE(read.leftLoaded.empty()) << read.leftLoaded.size() << " primitives left loaded";

    // Objects pinned by someone else are theirs: the read leaves those it loads loaded.
    std::set<std::int32_t> pinned;
    const BoardRead again = ReadBoard(dir.File("large.pcb"), [&](PkDatabase& store) {
        for (std::int32_t id : StoredIds(store)) {
            if (id % 2 == 0) {
                store.Rods().PinObject(&store, store.Rods().GetEntry(&store, id));
                pinned.insert(id);
            }
        }
    });
    EXPECT_GT(again.leftLoaded.size(), 1000u);
    for (std::int32_t id : again.leftLoaded)
        EXPECT_EQ(pinned.count(id), 1u) << "object " << id << " was not pinned but stayed loaded";
    EXPECT_EQ(again.dump, read.dump);
}

// A panel that places a board twice walks that board's layers once per placement: where a layer holds one
// primitive alone, the walk meets that object again right after reading it, and reads it again before it
// goes back. Both placements show it.
TEST(ReaderReleasedObjects, ABoardPlacedTwiceShowsItsOnlyPrimitiveInBothPlacements)
{
    TstTempDir dir;
    {
        KhbvSchemaScope scope;
        PkClassTable* classes = scope.AcquireClassTable();
        ASSERT_TRUE(DemoWriteLargeBoard(dir.File("one.pcb"), classes, 1, 4));
        ASSERT_TRUE(DemoWritePanelOf(dir.File("once.pnl"), classes, {{"A", "one.pcb"}}));
        ASSERT_TRUE(DemoWritePanelOf(dir.File("twice.pnl"), classes, {{"A", "one.pcb"}, {"B", "one.pcb"}}));
    }
    const std::int64_t board = PrimsRead(dir.File("one.pcb"), 2);
    EXPECT_GE(board, 1);
    EXPECT_EQ(PrimsRead(dir.File("twice.pnl"), 4) - PrimsRead(dir.File("once.pnl"), 4), board);
}

// The same when the walk passes over the primitive unread: a line of a component that is not shown, alone on
// the top silkscreen of a generated board (whose one component has no flag to show it). The walk meets that
// object again as it leaves it: it keeps the object while it is the current one, and gives it back after.
TEST(ReaderReleasedObjects, ABoardPlacedTwiceWalksPastItsOnlyHiddenPrimitiveInBothPlacements)
{
    constexpr int kLayers = 4;
    TstTempDir dir;
    {
        KhbvSchemaScope scope;
        PkClassTable* classes = scope.AcquireClassTable();
        TstBoardPlan plan;
        plan.primitives = 100;   // one component
        plan.layers = kLayers;
        plan.logicalBoard = true;
        bool hidden = false;
        plan.finish = [&hidden](LayoutDbBuilder& builder, TstBoardLayout& board) {
            const DemoStack stack = DemoAddStack(builder, board.layers);
            TstParamPlan parameters;
            parameters.adjustLayTools = [](TstLayToolsImage& tools) { DemoLayerDisplay(tools, kLayers); };
            TstAddDemoParamRoot(builder.Base(), parameters);
            auto* pcb = KlayClassCast<KpcbBoard>(board.layout);
            KlayDictIter comps;
            if (pcb != nullptr)
                pcb->StartBoardComps(comps);
            auto* comp = KlayClassCast<KpcbComp>(comps.Current());
            if (comp == nullptr || (comp->Flags() & KpcbComp::FlagTest0) != 0)
                return;
            KpatPolyline line;
            line.AppendPoint({1000000, 1000000});
            line.AppendPoint({2000000, 1000000});
            line.SetWidth(15000, -1);
            comp->AddLine(stack.Group(stack.silkTop), line);
            hidden = true;
        };
        ASSERT_TRUE(TstGenerateBoard(dir.File("hidden.pcb"), classes, plan));
        ASSERT_TRUE(hidden);
        ASSERT_TRUE(DemoWritePanelOf(dir.File("once.pnl"), classes, {{"A", "hidden.pcb"}}));
        ASSERT_TRUE(DemoWritePanelOf(dir.File("twice.pnl"), classes, {{"A", "hidden.pcb"}, {"B", "hidden.pcb"}}));
    }
    const std::int64_t board = PrimsRead(dir.File("hidden.pcb"), 2);
    EXPECT_GE(board, 1);
    EXPECT_EQ(PrimsRead(dir.File("twice.pnl"), 4) - PrimsRead(dir.File("once.pnl"), 4), board);
}
