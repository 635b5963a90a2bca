// The board reader hands each primitive's object back to its database once the read is past it: after a
// whole read, the display database holds every primitive while the design's database holds almost none of
// them loaded, and what is read is the same as a read that keeps them (the display database's dump of the
// demo board and panel is checked against its golden elsewhere; here a board whose primitives were loaded
// before the read, and are therefore kept, reads the same as one read from scratch).
#include "demo/demo_large_board.h"
#include "demo/tests/demo_read_host.h"
#include "model/layout/klay_layout_prim.h"
#include "objectdb/pk_rod_table.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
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

// Every display primitive's net name and figure count, layer by layer, in the display database's order.
std::vector<std::string> DumpOf(const KhbvDisplayDB& database)
{
    std::vector<std::string> lines;
    for (KChainIterator layers(database.Layers()); layers.Current() != nullptr; layers.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(layers.Current());
        for (KChainIterator nouns(layer->Nouns()); nouns.Current() != nullptr; nouns.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(nouns.Current());
            for (KChainIterator prims(noun->Prims()); prims.Current() != nullptr; prims.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(prims.Current());
                KgeoBoxRep box{};
                const bool boxed = prim->FigureCount() > 0 && prim->FigureAt(0)->BoundingBox(&box) != nullptr;
                lines.push_back(std::to_string(prim->FigureCount()) + " " +
                                (prim->NetName() != nullptr ? prim->NetName() : "-") + " " +
                                (boxed ? std::to_string(box.x1) + "," + std::to_string(box.y1) : "?"));
            }
        }
    }
    return lines;
}

// Reads a generated board; `before` may load objects ahead of the read.
template <class Before>
std::vector<std::string> ReadBoard(const std::string& file, std::set<std::int32_t>* loadedAfter, Before before)
{
    KhbvSchemaScope scope;
    KlayDatabase database(scope.AcquireClassTable());
    KString path(file.c_str());
    EXPECT_TRUE(KhbvOpenDataFile(database, path, 0, 1));
    std::vector<std::string> dump;
    {
        DemoReadHost host(2);
        KhbvPcbRead reader(host, &database);
        EXPECT_NE(reader.OpenAndReadLayers(), 0);
        reader.BuildLayerList();
        before(*database.StoreDatabase());
        reader.OpenAndReadBoard();
        dump = DumpOf(host.DisplayDatabase());
        *loadedAfter = LoadedPrims(*database.StoreDatabase());
    }
    KhbvCloseDataFile(&database);
    return dump;
}

}  // namespace

TEST(ReaderReleasedObjects, ReadPrimitivesGoBackToTheDatabaseAndKeptOnesStay)
{
    TstTempDir dir;
    {
        KhbvSchemaScope scope;
        ASSERT_TRUE(DemoWriteLargeBoard(dir.File("large.pcb"), scope.AcquireClassTable(), 3000, 4));
    }
    std::set<std::int32_t> released;
    const std::vector<std::string> read = ReadBoard(dir.File("large.pcb"), &released, [](PkDatabase&) {});
    EXPECT_GT(read.size(), 2500u);
    EXPECT_TRUE(released.empty()) << released.size() << " primitives left loaded";

    // Objects pinned by someone else are theirs: the read leaves those it loads loaded.
    std::set<std::int32_t> pinned, kept;
    const std::vector<std::string> again = ReadBoard(dir.File("large.pcb"), &kept, [&](PkDatabase& store) {
        for (std::int32_t id : StoredIds(store)) {
            if (id % 2 == 0) {
                store.Rods().PinObject(&store, store.Rods().GetEntry(&store, id));
                pinned.insert(id);
            }
        }
    });
    EXPECT_GT(kept.size(), 1000u);
    for (std::int32_t id : kept)
        EXPECT_EQ(pinned.count(id), 1u) << "object " << id << " was not pinned but stayed loaded";
    EXPECT_EQ(again, read);
}
