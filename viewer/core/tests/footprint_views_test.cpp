// The footprint, padstack and pad readers on a small library written by the test builders: what each
// stores in the display database (layers, noun kinds, names carried, pins and pin positions, wire bonds),
// the display attributes with and without the user's files, and the failures that leave the database as
// it was.
#include "viewer/core/khbv_ftp_read.h"
#include "viewer/core/khbv_pad_read.h"
#include "viewer/core/khbv_pstk_read.h"

#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "geometry/kgeo_vector_text.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/ktech_foot_layer.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_image_read.h"
#include "objectdb/pk_rod_table.h"
#include "objectdb/pk_swap.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "testing/layout/tech_builder.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/tests/hbv_test_environment.h"
#include "viewer/core/tests/hbv_test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes the library: the 4-layer stack (footprint layers TOP 1 ... RESIST-BOTTOM 7), pads R10 (a circle)
// and MIX (a circle, a rectangle, a line and a text in an unknown font), padstack PS (R10 on TOP for
// variant 1, R10 on a layer number no footprint layer has, a hole on INNER, an optional pad R10 on
// BOTTOM), and footprint FP: a line and a pad R10 at (-3000,0) on its TOP layer, pin "1" placing PS at
// (1000,0) turned 90 degrees with a wire bond, pin "2" whose padstack position has no keys.
bool WriteLibrary(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    const TstTechnology tech = TstStartFourLayerLibrary(builder);
    TstLibraryBuilder library(builder);

    library.AddPadTemplate("R10")->Shapes().AddCircle(KgeoCircle({0, 0}, 1000));
    const auto r10 = static_cast<std::uint32_t>(library.Pads()->NameNumber("R10"));
    KlayGeoList& mix = library.AddPadTemplate("MIX")->Shapes();
    mix.AddCircle(KgeoCircle({0, 0}, 500));
    mix.AddRect(KpatRectangle(KgeoRectangle({0, 0}, 2000, 1000, 0.0)));
    KpatPolyline line;
    line.AppendPoint({0, 0});
    line.AppendPoint({3000, 0});
    mix.AddPolyline(line);
    mix.AddText(KgeoVectorText({5, 6}, "T", 100, 100, 0, 10, 0, 0, 0, 0, 0, 0, 31420, 0), false);
    KlayPadTemp* mixPad = library.Pads()->FindByName("MIX");
    mixPad->SetGrid({10, 20}, 50, 60);
    mixPad->SetExtent({-100, -200, 300, 400});

    KlayPadstk* padstack = library.AddPadstack("PS");
    padstack->SetLayerPads(1)->pads[1] = r10;    // TOP
    padstack->SetLayerPads(9)->pads[1] = r10;    // no footprint layer is numbered 9
    padstack->AddHole(new (PkMemHeap::Of(padstack)) KlayGeoCircle(KgeoCircle({0, 0}, 400)), 2);
    padstack->AddOptPad(3, r10);                 // BOTTOM
    padstack->SetBoxes({-1000, -1000, 1000, 1000}, {-1000, -1000, 1000, 1000});
    const auto psNumber = static_cast<std::uint16_t>(library.Padstacks()->NameTable()->FindOrAdd("PS"));

    KlayFootprint* footprint = library.AddFootprint("FP");
    footprint->SetCorners({-5000, -4000}, {5000, 4000});
    footprint->values[0] = 100;
    footprint->values[1] = 200;
    footprint->values[2] = 2500;
    footprint->values[3] = 2500;
    KlayLayer* top = library.AddLayer(footprint);
    top->TechLayer().Assign(tech.footLayers[0]);
    auto* padstackGroup = dynamic_cast<KlayPrimOwner*>(footprint->GetRefObject());
    KlayToeprint* pin1 = library.AddToeprint(footprint, "1");
    pin1->SetGeometry({1000, 0}, {0, -1000}, {2000, 1000});
    KpatPolyline outline;
    outline.AppendPoint({-5000, 3000});
    outline.AppendPoint({5000, 3000});
    pin1->AddLine(top, outline);
    pin1->AddCircle(top, KgeoCircle({0, 3000}, 700));   // circles are no footprint primitive the viewer shows
    pin1->AddFootPad(top, "R10", {-3000, 0}, 0.0)->SetFlagBit6(true);
    KlayFootPadstkPos* position = pin1->AddFootPadstkPos(padstackGroup, {1000, 0}, 90.0);
    position->AddPair(1, psNumber);
    position->SetFlagBit7(true);
    pin1->AddPointPair(-3000, 0, 1000, 5000);   // kept relative to the flagged pad and position
    KlayToeprint* pin2 = library.AddToeprint(footprint, "2");
    pin2->SetGeometry({-1000, 0}, {-2000, -1000}, {0, 1000});
    pin2->AddFootPadstkPos(padstackGroup, {-1000, 0}, 0.0);
    return builder.Close();
}

// Writes a library whose footprint LINE holds a line and nothing else, then damages the stored pad
// manager: its image is marked as a padstack manager's (the two share one layout), so that loading the
// library's pad manager raises. True when the file was written and damaged.
bool WriteLibraryWithDamagedPads(const std::string& path, PkClassTable* classes)
{
    std::int32_t padsId = -1;
    {
        LayoutDbBuilder builder(path, classes);
        if (!builder.IsOpen())
            return false;
        const TstTechnology tech = TstStartFourLayerLibrary(builder);
        TstLibraryBuilder library(builder);
        KlayFootprint* footprint = library.AddFootprint("LINE");
        footprint->SetCorners({-5000, -4000}, {5000, 4000});
        KlayLayer* top = library.AddLayer(footprint);
        top->TechLayer().Assign(tech.footLayers[0]);
        KpatPolyline outline;
        outline.AppendPoint({-5000, 3000});
        outline.AppendPoint({5000, 3000});
        library.AddToeprint(footprint, "1")->AddLine(top, outline);
        padsId = library.Pads()->GetRodEntry()->Id();
        if (!builder.Close())
            return false;
    }
    std::uint32_t at = 0;
    {
        PkDatabase database(classes);
        if (!database.Open(path.c_str(), PkDatabase::kReadOnly, 0600, false))
            return false;
        const PkRodEntry* entry = database.Rods().GetEntry(&database, padsId);
        if (entry == nullptr || !entry->HasImage())
            return false;
        at = entry->ImagePosition();
        database.Close();
    }
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    std::uint8_t word[4] = {};
    file.seekg(at);
    file.read(reinterpret_cast<char*>(word), sizeof word);
    const std::uint32_t value = PkReadBe32(word);   // the object word, class id in its low bits
    if (!file || PkClassIdOfWord(value) != KlayClassPadMgr)
        return false;
    PkWriteBe32(word, value + (KlayClassPadstkMgr - KlayClassPadMgr));
    file.seekp(at);
    file.write(reinterpret_cast<const char*>(word), sizeof word);
    return static_cast<bool>(file);
}

struct Stored {
    std::int32_t kind;
    std::string pad, padstack, terminal;
    KgeoBoxRep box;
};

// What the display database holds, by layer name.
std::map<std::string, std::vector<Stored>> Contents(KhbvDisplayDB& database)
{
    std::map<std::string, std::vector<Stored>> out;
    for (KChainIterator l(database.Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            const auto* noun = static_cast<const KhbvDBNoun*>(n.Current());
            for (KChainIterator p(noun->Prims()); p.Current() != nullptr; p.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
                KgeoBoxRep box{};
                prim->FigureAt(0)->BoundingBox(&box);
                out[layer->Name()].push_back({noun->Kind(), text(prim->PadName()), text(prim->PadstackName()),
                                              text(prim->TerminalName()), box});
            }
        }
    }
    return out;
}

class FootprintViews : public ::testing::Test {
protected:
    // Writes a display-attribute file below a root variable's directory.
    void WriteFile(const char* variable, const std::string& below, const std::string& text)
    {
        const std::string path = env_.Root(variable) + "/" + below;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void SetUp() override
    {
        database_ = std::make_unique<KlayDatabase>(scope_.AcquireClassTable());
        path_ = env_.Dir().File("lib.ftp");
        ASSERT_TRUE(WriteLibrary(path_, KhbvSchemaScope::CurrentTable()));
        KString path(path_.c_str());
        ASSERT_EQ(KhbvOpenDataFile(*database_, path, 0, 0), 1);
        KcamAppErrorLog().SetWarningCallback(
            [](const char* line, void* user, const char*) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
            &warnings_);
    }
    void TearDown() override
    {
        KcamAppErrorLog().SetWarningCallback(nullptr, nullptr);
        KhbvCloseDataFile(database_.get());
        database_.reset();
    }

    HbvTestEnvironment env_;
    KhbvSchemaScope scope_;
    std::unique_ptr<KlayDatabase> database_;
    std::string path_;
    HbvTestHost host_;
    std::vector<std::string> warnings_;
};

TEST_F(FootprintViews, FootprintPrimitivesPadsHolesPinsAndBonds)
{
    KhbvFtpRead reader(host_, database_.get(), 1);
    reader.AddAllLayers();
    ASSERT_EQ(reader.ReadFootprint("FP"), 1);
    auto contents = Contents(*host_.database);

    // The padstack group is read first: the pad of pin 1's padstack, then the line and the footprint pad
    // of the layer (the two pads in one noun).
    ASSERT_EQ(contents["TOP"].size(), 3u);
    EXPECT_EQ(contents["TOP"][0].kind, KhbvKindLine);
    EXPECT_EQ(contents["TOP"][2].kind, KhbvKindPadRef);
    EXPECT_EQ(contents["TOP"][2].pad, "R10");
    EXPECT_EQ(contents["TOP"][2].box.x1, -4000);
    EXPECT_EQ(contents["TOP"][2].terminal, "");
    const Stored& pad = contents["TOP"][1];
    EXPECT_EQ(pad.kind, KhbvKindPadRef);
    EXPECT_EQ(pad.pad, "R10");
    EXPECT_EQ(pad.padstack, "PS");
    EXPECT_EQ(pad.terminal, "1");
    EXPECT_EQ(pad.box.x1, 0);
    EXPECT_EQ(pad.box.x2, 2000);
    ASSERT_EQ(contents["INNER"].size(), 1u);
    EXPECT_EQ(contents["INNER"][0].kind, KhbvKindHole);
    EXPECT_EQ(contents["INNER"][0].box.x1, 600);
    ASSERT_EQ(contents["BOTTOM"].size(), 1u);   // the optional pad, without pin name
    EXPECT_EQ(contents["BOTTOM"][0].terminal, "");
    ASSERT_EQ(contents["WBOND"].size(), 1u);
    EXPECT_EQ(contents["WBOND"][0].kind, KhbvKindNull);
    EXPECT_EQ(contents["WBOND"][0].box.x1, -3000);
    EXPECT_EQ(contents["WBOND"][0].box.y2, 5000);
    EXPECT_EQ(contents.size(), 4u);   // the item on layer number 9 stored nothing

    KhbvDisplayDB& db = *host_.database;
    ASSERT_EQ(db.Terminals().Count(), 2);
    EXPECT_EQ(db.Terminals().FindByName("2")->number, 2);
    EXPECT_EQ(db.Terminals().FindByName("1")->position.x, 1000);
    EXPECT_EQ(db.PinPositions().Count(), 1);   // pin 2's position has no keys
    EXPECT_EQ(db.HomeBox().x1, -5000);
    EXPECT_EQ(db.HomePoint().y, 200);
    ASSERT_FALSE(host_.grid.empty());
    EXPECT_EQ(host_.grid[1].x, 2500);
}

TEST_F(FootprintViews, MissingNamesLeaveTheDatabaseAlone)
{
    KhbvFtpRead footprints(host_, database_.get(), 1);
    footprints.AddAllLayers();
    EXPECT_EQ(footprints.ReadFootprint("NONE"), 0);
    KhbvPstkRead padstacks(host_, database_.get(), 1);
    EXPECT_EQ(padstacks.ReadPadstack("NONE"), 0);
    EXPECT_EQ(padstacks.ReadPadstack(nullptr), 0);
    KhbvPadRead pads(host_, database_.get());
    EXPECT_EQ(pads.ReadPad("NONE"), 0);
    EXPECT_EQ(host_.database->PrimCount(), 0);
    KhbvFtpRead unopened(host_, nullptr, 1);
    EXPECT_EQ(unopened.ReadFootprint("FP"), 0);
}

// A footprint without pads reads whole in a library whose pad manager is damaged: nothing of it needs
// the pads.
TEST_F(FootprintViews, FootprintWithoutPadsNeedsNoPadManager)
{
    const std::string damaged = env_.Dir().File("damaged.ftp");
    ASSERT_TRUE(WriteLibraryWithDamagedPads(damaged, KhbvSchemaScope::CurrentTable()));
    KhbvCloseDataFile(database_.get());
    KString path(damaged.c_str());
    ASSERT_EQ(KhbvOpenDataFile(*database_, path, 0, 0), 1);
    KhbvFtpRead reader(host_, database_.get(), 1);
    reader.AddAllLayers();
    EXPECT_EQ(reader.ReadFootprint("LINE"), 1);
    auto contents = Contents(*host_.database);
    ASSERT_EQ(contents["TOP"].size(), 1u);
    EXPECT_EQ(contents["TOP"][0].kind, KhbvKindLine);
    // The damage is there: the pad manager itself cannot be had.
    auto* library = dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot());
    ASSERT_NE(library, nullptr);
    EXPECT_THROW(library->PadManager(), PkException);
}

TEST_F(FootprintViews, PadstackLayersAndHoleKind)
{
    KhbvPstkRead reader(host_, database_.get(), 1);
    reader.AddAllLayers();
    ASSERT_EQ(reader.ReadPadstack("PS"), 1);
    auto contents = Contents(*host_.database);
    ASSERT_EQ(contents["TOP"].size(), 1u);
    EXPECT_EQ(contents["TOP"][0].padstack, "PS");
    EXPECT_EQ(contents["TOP"][0].box.x1, -1000);   // not placed
    EXPECT_EQ(contents["INNER"][0].kind, KhbvKindHole);
    EXPECT_EQ(contents["BOTTOM"].size(), 1u);
    EXPECT_EQ(contents.size(), 3u);
    EXPECT_EQ(host_.database->HomeBox().x2, 1000);
}

TEST_F(FootprintViews, PadFiguresByTypeAndUnknownFontsReported)
{
    KhbvPadRead reader(host_, database_.get());
    ASSERT_EQ(reader.ReadPad("MIX"), 1);
    auto contents = Contents(*host_.database);
    ASSERT_EQ(contents.size(), 1u);
    std::vector<std::int32_t> kinds;
    for (const Stored& s : contents["temporaryPadLayer"])
        kinds.push_back(s.kind);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{KhbvKindLine, KhbvKindSurface, KhbvKindPadRef, 24}));
    EXPECT_TRUE(warnings_.empty());   // the pad reader makes no font check
    EXPECT_EQ(host_.database->HomePoint().x, 10);
    EXPECT_EQ(host_.database->HomeBox().y2, 400);
    EXPECT_EQ(host_.grid.at(1).y, 60);

    // The same text in a footprint's padstack pad is reported once, and stored all the same.
    HbvTestHost other;
    KhbvFtpRead footprints(other, database_.get(), 1);
    footprints.AddAllLayers();
    KlayPadstk* padstack = dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot())->PadstkManager()->FindByName("PS");
    const KlayPadTemp* mix = dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot())->PadManager()->FindByName("MIX");
    const_cast<KlayPadstkLayerPads*>(padstack->GetSubItem(1))->pads[1] = static_cast<std::uint32_t>(
        dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot())->PadManager()->NameNumber(mix->GetName()));
    ASSERT_EQ(footprints.ReadFootprint("FP"), 1);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("55398"), std::string::npos) << warnings_[0];
    EXPECT_EQ(Contents(*other.database)["TOP"].size(), 3u);   // the four shapes of MIX make one primitive
}

TEST(PadNounKind, ByFigureType)
{
    const std::pair<int, int> cases[] = {{1, 3}, {32, 3}, {2, 4}, {29, 4}, {3, 24}, {5, 25},
                                         {34, 26}, {35, 26}, {36, 27}, {4, 11}, {7, 11}, {99, 11}};
    for (const auto& [type, kind] : cases)
        EXPECT_EQ(KhbvPadNounKind(type), kind) << type;
}

TEST_F(FootprintViews, DefaultDisplayAttributes)
{
    KhbvFtpRead reader(host_, database_.get(), 1);
    KhbvDispLayerList list;
    EXPECT_EQ(reader.ApplyDisplayAttributes(list), 1);
    ASSERT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Find("TOP", 0)->Colour(), 2);
    EXPECT_EQ(list.Find("RESIST-BOTTOM", 0)->Colour(), 8);
    EXPECT_EQ(list.Find("WBOND", 0)->Colour(), 1);
    EXPECT_EQ(list.Find("WBOND", 0)->Visible(), 1);
    EXPECT_EQ(list.categories.Count(), 0);   // groups only with a file

    KhbvPstkRead padstacks(host_, database_.get(), 1);
    KhbvDispLayerList padstackList;
    padstacks.ApplyDisplayAttributes(padstackList);
    EXPECT_EQ(padstackList.Count(), 7);   // no WBOND
    EXPECT_EQ(padstackList.Find("BOTTOM", 0)->Colour(), 4);

    KhbvPadRead pads(host_, database_.get());
    KhbvDispLayerList padList;
    pads.ApplyDisplayAttributes(padList);
    EXPECT_EQ(padList.Find("temporaryPadLayer", 0)->Colour(), 3);
    EXPECT_EQ(host_.database->LayerListB().Find("temporaryPadLayer", 0)->Visible(), 1);
}

TEST_F(FootprintViews, UserFilesSetColoursModesVisibilityAndGroups)
{
    // The file under MT6_PROJECT_ROOT counts when HOME has none.
    WriteFile("MT6_PROJECT_ROOT", "kcs/info/dispftp.rsc",
                       "DisplayAttributes 8 {\n"
                       " TOP 9 x f x x x n\n"
                       " INNER 10 x l x x x y\n"
                       " BOTTOM 11 x f x x x 3\n"
                       " NOSUCH 12 x f x x x y\n"
                       "}\n");
    KhbvFtpRead reader(host_, database_.get(), 1);
    KhbvDispLayerList list;
    reader.ApplyDisplayAttributes(list);
    const struct {
        const char* name;
        int colour, mode, visible;
    } expected[] = {{"TOP", 9, 1, 0}, {"INNER", 10, 0, 1}, {"BOTTOM", 11, 1, 1}, {"SILK-TOP", 5, 0, 1}};
    for (const auto& e : expected) {
        const KhbvDispLayer* layer = list.Find(e.name, 0);
        ASSERT_NE(layer, nullptr) << e.name;
        EXPECT_EQ(layer->Colour(), e.colour) << e.name;
        EXPECT_EQ(layer->Mode(), e.mode) << e.name;
        EXPECT_EQ(layer->Visible(), e.visible) << e.name;
    }
    EXPECT_EQ(list.Find("NOSUCH", 0), nullptr);
    EXPECT_EQ(list.categories.Count(), 9);   // kinds 0 to 9 but 5
    EXPECT_EQ(list.layerNames.Count(), 9 + 7);   // every layer once, each group closed by ""

    WriteFile("HOME", "mt6400/cs/disppsk.rsc", "DisplayAttributes 3 {\n TOP 6 n\n INNER 7 4\n}\n");
    KhbvPstkRead padstacks(host_, database_.get(), 1);
    KhbvDispLayerList padstackList;
    padstacks.ApplyDisplayAttributes(padstackList);
    EXPECT_EQ(padstackList.Find("TOP", 0)->Visible(), 0);
    EXPECT_EQ(padstackList.Find("INNER", 0)->Colour(), 7);
    EXPECT_EQ(padstackList.Find("INNER", 0)->Visible(), 1);

    WriteFile("HOME", "mt6400/cs/pad.rsc", "Pad*padColor: 7\n");
    KhbvPadRead pads(host_, database_.get());
    KhbvDispLayerList padList;
    pads.ApplyDisplayAttributes(padList);
    EXPECT_EQ(padList.Find("temporaryPadLayer", 0)->Colour(), 7);
}

TEST_F(FootprintViews, AttributesThatAreNotATableChangeNothing)
{
    WriteFile("HOME", "mt6400/cs/dispftp.rsc", "DisplayAttributes: ( TOP 9 )\n");
    KhbvFtpRead reader(host_, database_.get(), 1);
    KhbvDispLayerList list;
    reader.ApplyDisplayAttributes(list);
    EXPECT_EQ(list.Find("TOP", 0)->Colour(), 2);
    EXPECT_EQ(list.categories.Count(), 0);
}

TEST(FootLayers, AddingALayerAgainMovesItToTheEnd)
{
    KhbvFootLayers layers(nullptr);
    KtechFootLayer a("A", 1), b("B", 2);
    EXPECT_EQ(layers.AddLayer(nullptr), 0);
    layers.AddLayer(&a);
    layers.AddLayer(&b);
    layers.AddLayer(&a);
    EXPECT_EQ(layers.Listed(), (std::vector<KtechFootLayer*>{&b, &a}));
}

}  // namespace
