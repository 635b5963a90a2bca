// The box the board reader measures as it takes an emission's figures, and hands to the display database
// with the primitive: for every primitive it must be the union of the boxes of the figures the primitive
// holds, and so must every layer's extent and the database's, on the demo board, the panel that places it
// twice (figures moved and turned) and a generated board of tracks with arcs, where every figure kind the
// reader emits is met.
#include "demo/demo_designs.h"
#include "demo/demo_large_board.h"
#include "demo/tests/demo_read_host.h"
#include "geometry/kgeo_box.h"
#include "geometry/kgeo_figure.h"
#include "pattern/kpat_polyline.h"
#include "testing/temp_dir.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pcb_read.h"
#include "viewer/core/khbv_schema_scope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

// A box's corners, compared exactly (a box figure's equality allows a tolerance).
std::string Corners(const KgeoBox& box)
{
    return std::to_string(box.x1) + "," + std::to_string(box.y1) + " " + std::to_string(box.x2) + "," +
           std::to_string(box.y2);
}
std::string Corners(const KgeoBoxRep& box) { return Corners(KgeoBox(box)); }
std::string Corners(const KgeoBox* box) { return box != nullptr ? Corners(*box) : "none"; }

// Notes which kinds of figures the emissions carried, and the box measured of each emission's figures by
// its first figure, which the primitive goes on to hold. As each emission is filed, the one layer whose
// extent grows must grow by exactly the box of the emitted figures: the extents at the end alone would not
// show a box that missed a figure lying inside other primitives' boxes.
class NotingReader : public KhbvPcbRead {
public:
    NotingReader(KhbvReadHost& host, KlayDatabase* database) : KhbvPcbRead(host, database), host_(host) {}

    void Emit(std::vector<KgeoFigure*>& figures) override
    {
        KgeoBoxRep box;
        const bool hasBox = KhbvFiguresBox(figures, &box);
        if (hasBox)
            measured[figures.front()] = box;
        const Extents before = LayerExtents();
        for (const KgeoFigure* figure : figures) {
            const auto* line = figure->TypeCode() == KgeoTypePatPolyline ? dynamic_cast<const KpatPolyline*>(figure) : nullptr;
            bool arcs = false;
            if (line != nullptr) {
                for (const KpatVertex& record : line->UsedRecords())
                    arcs = arcs || record.Has(KpatVertexArc);
            }
            kinds.insert(std::to_string(figure->TypeCode()) + (arcs ? "+arc" : ""));
        }
        if (figures.size() > 1)
            ++severalFigures;
        KhbvPcbRead::Emit(figures);
        if (hasBox)
            CheckGrowth(before, box);
    }

    std::set<std::string> kinds;
    int severalFigures = 0;
    std::map<const KgeoFigure*, KgeoBoxRep> measured;
    std::string growthFault;   // the first emission that grew an extent wrongly

private:
    using Extents = std::map<const KhbvDBLayer*, KgeoBox>;

    Extents LayerExtents()
    {
        Extents extents;
        for (KChainIterator layers(host_.DisplayDatabase().Layers()); layers.Current() != nullptr; layers.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(layers.Current());
            if (layer->Extent() != nullptr)
                extents.emplace(layer, *layer->Extent());
        }
        return extents;
    }

    void CheckGrowth(const Extents& before, const KgeoBoxRep& box)
    {
        int grown = 0;
        for (KChainIterator layers(host_.DisplayDatabase().Layers()); layers.Current() != nullptr; layers.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(layers.Current());
            const auto old = before.find(layer);
            const std::string was = old != before.end() ? Corners(old->second) : "none";
            const std::string now = Corners(layer->Extent());
            if (now == was)
                continue;
            ++grown;
            KgeoBox expected(box);
            if (old != before.end())
                expected.Include(old->second);
            if (growthFault.empty() && (grown > 1 || now != Corners(expected)))
                growthFault = "figures " + Corners(box) + ": extent " + was + " became " + now;
        }
    }

    KhbvReadHost& host_;
};

// The union of boxes, none before the first.
void Grow(std::optional<KgeoBoxRep>& box, const KgeoBoxRep& rep)
{
    if (box)
        box->Include(rep);
    else
        box = rep;
}

// Checks every layer's extent and the database's against the boxes of the figures held; answers the kinds
// of figures the reader emitted (type codes, "+arc" for lines with arcs), "n" once for a primitive of
// several figures.
std::set<std::string> CheckExtents(const std::string& file, std::int32_t mode)
{
    std::set<std::string> kinds;
    const bool opened = DemoReadDesign<NotingReader>(file, mode, [&](NotingReader& reader, DemoReadHost& host, bool layersRead) {
        ASSERT_TRUE(layersRead);
        const KhbvDisplayDB& database = host.DisplayDatabase();
        std::optional<KgeoBoxRep> all;
        for (KChainIterator layers(database.Layers()); layers.Current() != nullptr; layers.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(layers.Current());
            std::optional<KgeoBoxRep> held;
            for (KChainIterator nouns(layer->Nouns()); nouns.Current() != nullptr; nouns.Step()) {
                const auto* noun = static_cast<const KhbvDBNoun*>(nouns.Current());
                for (KChainIterator prims(noun->Prims()); prims.Current() != nullptr; prims.Step()) {
                    const auto* prim = static_cast<const KhbvDBPrim*>(prims.Current());
                    std::optional<KgeoBoxRep> figures;
                    for (int i = 0; i < prim->FigureCount(); ++i) {
                        KgeoBoxRep rep;
                        Grow(figures, *prim->FigureAt(i)->BoundingBox(&rep));
                    }
                    ASSERT_TRUE(figures.has_value());
                    const auto found = reader.measured.find(prim->FigureAt(0));
                    ASSERT_NE(found, reader.measured.end());
                    EXPECT_EQ(Corners(found->second), Corners(*figures)) << prim->FigureCount() << " figures";
                    Grow(held, *figures);
                }
            }
            const std::string name = layer->Name() != nullptr ? layer->Name() : "";
            ASSERT_EQ(held.has_value(), layer->Extent() != nullptr) << name;
            if (held) {
                EXPECT_EQ(Corners(*layer->Extent()), Corners(*held)) << name << "/" << layer->DataSide();
                Grow(all, *held);
            }
        }
        ASSERT_TRUE(all.has_value());
        ASSERT_NE(database.Extent(), nullptr);
        EXPECT_EQ(Corners(*database.Extent()), Corners(*all));
        EXPECT_EQ(reader.growthFault, "");
        kinds = reader.kinds;
        if (reader.severalFigures > 0)
            kinds.insert("n");
    });
    EXPECT_TRUE(opened) << file;
    return kinds;
}

}  // namespace

TEST(ReaderBoxes, ExtentsAreTheUnionOfTheFiguresHeldForEveryKindTheReaderEmits)
{
    TstTempDir dir;
    for (const char* name : {kDemoBoardFile, kDemoPanelFile})
        std::filesystem::copy_file(std::string("../designs/") + name, dir.File(name));
    {
        KhbvSchemaScope scope;
        ASSERT_TRUE(DemoWriteLargeBoard(dir.File("large.pcb"), scope.AcquireClassTable(), 2000, 4));
    }
    std::set<std::string> kinds = CheckExtents(dir.File(kDemoBoardFile), 2);
    kinds.merge(CheckExtents(dir.File(kDemoPanelFile), 4));
    kinds.merge(CheckExtents(dir.File("large.pcb"), 2));
    for (const std::string& kind : {std::to_string(KgeoTypePatPolyline), std::to_string(KgeoTypePatPolyline) + "+arc",
                                   std::to_string(KgeoTypeText), std::to_string(KgeoTypeCircle), std::string("n")})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    // Surfaces or polygons: the outlines the reader takes.
    EXPECT_TRUE(kinds.count(std::to_string(KgeoTypePatSurface)) || kinds.count(std::to_string(KgeoTypePatPolygon)));
}
