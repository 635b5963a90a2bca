// Single items of a small footprint library in a viewer context: a footprint, padstack or pad shown alone
// and fitted to the view, the layer choices kept from one footprint to the next (and not for padstacks),
// a missing item or file leaving nothing shown, the footprint read again, and a damaged library told to
// the user.
#include "viewer/core/api/khbv_api.h"
#include "viewer/core/api/khbv_api_library.h"
#include "viewer/core/api/khbv_api_search.h"

#include "foundation/k_arrays.h"
#include "foundation/k_error_stack.h"
#include "geometry/kgeo_circle.h"
#include "geometry/kgeo_rectangle.h"
#include "graphics/kgr_device.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geo_shapes.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/ktech_foot_layer.h"
#include "objectdb/pk_exception.h"
#include "pattern/kpat_polyline.h"
#include "pattern/kpat_rectangle.h"
#include "testing/layout/library_builder.h"
#include "testing/layout/tech_builder.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_error_box.h"
#include "viewer/core/khbv_schema_scope.h"
#include "viewer/core/tests/hbv_context_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A footprint on the TOP and SILK-TOP layers of the 4-layer stack: an outline, a pad R10 and a pin placing
// padstack PS (R10 on TOP as the first pad kind) for each pin position.
void AddFootprint(TstLibraryBuilder& library, const TstTechnology& tech, const char* name,
                  const std::vector<KgeoPoint>& pins, std::uint16_t padstack)
{
    KlayFootprint* footprint = library.AddFootprint(name);
    KlayLayer* top = library.AddLayer(footprint);
    top->TechLayer().Assign(tech.footLayers[0]);
    KlayLayer* silk = library.AddLayer(footprint);
    silk->TechLayer().Assign(tech.footLayers[3]);
    auto* padstacks = dynamic_cast<KlayPrimOwner*>(footprint->GetRefObject());
    for (std::size_t i = 0; i < pins.size(); ++i) {
        KlayToeprint* pin = library.AddToeprint(footprint, std::to_string(i + 1));
        const KgeoPoint at = pins[i];
        pin->SetGeometry(at, {at.x - 1000, at.y - 1000}, {at.x + 1000, at.y + 1000});
        pin->AddFootPadstkPos(padstacks, at, 0.0)->AddPair(1, padstack);
        pin->AddFootPad(top, "R10", {at.x, at.y + 3000}, 0.0);
        KpatPolyline mark;
        mark.AppendPoint({at.x - 2000, at.y - 3000});
        mark.AppendPoint({at.x + 2000, at.y - 3000});
        pin->AddLine(silk, mark);
    }
    footprint->SetCorners({-20000, -10000}, {20000, 10000});
}

// The library: pads R10 (a circle) and SQ (a square), padstack PS, footprints TWO (2 pins) and FOUR (4 pins).
bool WriteLibrary(const std::string& path, PkClassTable* classes)
{
    LayoutDbBuilder builder(path, classes);
    if (!builder.IsOpen())
        return false;
    const TstTechnology tech = TstStartFourLayerLibrary(builder);
    TstLibraryBuilder library(builder);
    library.AddPadTemplate("R10")->Shapes().AddCircle(KgeoCircle({0, 0}, 1000));
    library.AddPadTemplate("SQ")->Shapes().AddRect(KpatRectangle(KgeoRectangle({0, 0}, 2000, 2000, 0.0)));
    const auto r10 = static_cast<std::uint32_t>(library.Pads()->NameNumber("R10"));
    KlayPadstk* padstack = library.AddPadstack("PS");
    padstack->SetLayerPads(1)->pads[0] = r10;
    padstack->SetBoxes({-1000, -1000, 1000, 1000}, {-1000, -1000, 1000, 1000});
    const auto ps = static_cast<std::uint16_t>(library.Padstacks()->NameTable()->FindOrAdd("PS"));
    AddFootprint(library, tech, "TWO", {{-5000, 0}, {5000, 0}}, ps);
    AddFootprint(library, tech, "FOUR", {{-15000, 0}, {-5000, 0}, {5000, 0}, {15000, 0}}, ps);
    return builder.Close();
}

// What a host's canvas-updated callback answers when it asks for another footprint while one is shown.
std::vector<int> nestedAnswers;
void OpenAnotherFootprint(intptr_t user)
{
    nestedAnswers.push_back(KhbvOpenFoot(reinterpret_cast<KhbvContext*>(user), "TWO"));
}

class LibraryViewsTest : public HbvContextTest {
protected:
    void SetUp() override
    {
        StartFreshSession();
        TakeMessages();
        context = MakeContext(3);
        library = dir_.File("library.ftp");
        {
            KhbvSchemaScope scope;
            ASSERT_TRUE(WriteLibrary(library, KhbvSchemaScope::CurrentTable()));
        }
        ASSERT_EQ(KhbvOpenData(context, library.c_str(), 0), 1) << context->openFailureText;
        ASSERT_NE(KhbvGetOpenMode(context) & KhbvContext::kFootprintData, 0);
    }

    KhbvDisplayDB& Database() const { return context->DisplayDatabase(); }
    // The first display layer of list A that is shown and holds primitives of the item shown.
    KhbvDispLayer* ShownLayerWithPrims() const
    {
        for (KChainIterator l(Database().Layers()); l.Current() != nullptr; l.Step()) {
            const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
            if (layer->Nouns().Count() == 0 || layer->Name() == nullptr)
                continue;
            KhbvDispLayer* shown = Database().LayerListA().Find(layer->Name(), layer->DataSide() == 1 ? 0 : 1);
            if (shown != nullptr && shown->Visible() != 0)
                return shown;
        }
        return nullptr;
    }
    // The world box of the main canvas holds the data extent.
    bool ViewHoldsExtent() const
    {
        const KgeoBox& view = context->MainCanvas()->device->WorldBox();
        const KgeoBox& data = context->dataExtent;
        return view.x1 <= data.x1 && view.y1 <= data.y1 && view.x2 >= data.x2 && view.y2 >= data.y2 &&
               data.x2 > data.x1 && data.y2 > data.y1;
    }
    std::vector<std::string> Pins() const
    {
        KStringArray names;
        KhbvGetAllPins(context, &names);
        std::vector<std::string> out;
        for (int i = 0; i < names.Count(); ++i)
            out.emplace_back(names[i].Text());
        return out;
    }

    std::string library;
};

}  // namespace

TEST_F(LibraryViewsTest, FootprintShownAloneAndTheNextKeepsTheLayerChoices)
{
    EXPECT_EQ(Database().PrimCount(), 0);
    ASSERT_EQ(KhbvOpenFoot(context, "FOUR"), 1);
    EXPECT_TRUE(context->IsDataOpen());
    EXPECT_STREQ(context->FootprintName().Text(), "FOUR");
    EXPECT_GT(Database().PrimCount(), 0);
    EXPECT_EQ(Pins(), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(ViewHoldsExtent());
    const KgeoBox fourExtent = context->dataExtent;

    KhbvDispLayer* chosen = ShownLayerWithPrims();
    ASSERT_NE(chosen, nullptr);
    const std::string name = chosen->Name().Text();
    const std::int32_t documentation = chosen->Documentation();
    chosen->SetVisible(0);
    chosen->SetColour(9);
    const int layers = Database().LayerListA().Count();

    ASSERT_EQ(KhbvOpenFoot(context, "TWO"), 1);
    EXPECT_STREQ(context->FootprintName().Text(), "TWO");
    EXPECT_EQ(Pins(), (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(context->dataExtent == fourExtent);
    EXPECT_TRUE(ViewHoldsExtent());
    EXPECT_EQ(Database().LayerListA().Count(), layers);
    const KhbvDispLayer* kept = Database().LayerListA().Find(name.c_str(), documentation);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Visible(), 0);
    EXPECT_EQ(kept->Colour(), 9);
    const KhbvDispLayer* inOrder = Database().LayerListB().Find(name.c_str(), documentation);
    ASSERT_NE(inOrder, nullptr);
}

TEST_F(LibraryViewsTest, MissingItemOrFileShowsNothing)
{
    ASSERT_EQ(KhbvOpenFoot(context, "FOUR"), 1);
    EXPECT_EQ(KhbvOpenFoot(context, "NO-SUCH"), 0);
    EXPECT_FALSE(context->IsDataOpen());
    EXPECT_EQ(Database().PrimCount(), 0);
    EXPECT_EQ(context->FootprintName().Length(), 0);
    EXPECT_EQ(KhbvReloadFoot(context), 0);   // no footprint shown
    EXPECT_EQ(KhbvOpenPadstk(context, "NO-SUCH"), 0);
    EXPECT_EQ(KhbvOpenPad(context, "NO-SUCH"), 0);

    // Null handles and names, and a data file that has gone.
    EXPECT_EQ(KhbvOpenFoot(nullptr, "FOUR"), 0);
    EXPECT_EQ(KhbvOpenFoot(context, nullptr), 0);
    EXPECT_EQ(KhbvReloadFoot(nullptr), 0);
    ASSERT_EQ(KhbvOpenFoot(context, "FOUR"), 1);
    std::filesystem::remove(library);
    EXPECT_EQ(KhbvOpenFoot(context, "TWO"), 0);
    EXPECT_EQ(Database().PrimCount(), 0);
    EXPECT_EQ(KhbvReloadFoot(context), 0);
}

TEST_F(LibraryViewsTest, PadstacksAndPadsRebuildTheirLayers)
{
    ASSERT_EQ(KhbvOpenPadstk(context, "PS"), 1);
    EXPECT_STREQ(context->PadstackName().Text(), "PS");
    EXPECT_EQ(context->FootprintName().Length(), 0);
    EXPECT_GT(Database().PrimCount(), 0);
    EXPECT_TRUE(ViewHoldsExtent());
    KhbvDispLayer* chosen = ShownLayerWithPrims();
    ASSERT_NE(chosen, nullptr);
    const std::string name = chosen->Name().Text();
    const std::int32_t documentation = chosen->Documentation();
    chosen->SetVisible(0);
    ASSERT_EQ(KhbvOpenPadstk(context, "PS"), 1);
    ASSERT_NE(Database().LayerListA().Find(name.c_str(), documentation), nullptr);
    EXPECT_NE(Database().LayerListA().Find(name.c_str(), documentation)->Visible(), 0);

    ASSERT_EQ(KhbvOpenPad(context, "SQ"), 1);
    EXPECT_STREQ(context->PadName().Text(), "SQ");
    EXPECT_EQ(context->PadstackName().Length(), 0);
    EXPECT_EQ(Database().PrimCount(), 1);
    EXPECT_NE(Database().LayerListA().Find("temporaryPadLayer", 0), nullptr);
    EXPECT_NE(Database().LayerListB().Find("temporaryPadLayer", 0), nullptr);
    EXPECT_TRUE(ViewHoldsExtent());
    // A footprint after a pad starts from the library's layers again.
    ASSERT_EQ(KhbvOpenFoot(context, "FOUR"), 1);
    EXPECT_EQ(Database().LayerListA().Find("temporaryPadLayer", 0), nullptr);
}

TEST_F(LibraryViewsTest, ReloadReadsTheFootprintWithTheCurrentOptions)
{
    context->settings.optionValue = 0;
    ASSERT_EQ(KhbvOpenFoot(context, "FOUR"), 1);
    const std::int64_t withPads = Database().PrimCount();
    KhbvDispLayer* chosen = ShownLayerWithPrims();
    ASSERT_NE(chosen, nullptr);
    chosen->SetVisible(0);
    const std::string name = chosen->Name().Text();

    context->settings.optionValue = -1;   // padstacks without their pads
    ASSERT_EQ(KhbvReloadFoot(context), 1);
    EXPECT_STREQ(context->FootprintName().Text(), "FOUR");
    EXPECT_TRUE(context->IsDataOpen());
    EXPECT_LT(Database().PrimCount(), withPads);
    EXPECT_EQ(Database().LayerListA().Find(name.c_str(), chosen->Documentation())->Visible(), 0);
    context->settings.optionValue = 0;
    ASSERT_EQ(KhbvReloadFoot(context), 1);
    EXPECT_EQ(Database().PrimCount(), withPads);
}

TEST_F(LibraryViewsTest, AHostCallingInWhileAnItemIsShownIsRefused)
{
    nestedAnswers.clear();
    context->userValue = reinterpret_cast<intptr_t>(context);
    KhbvSetCanvasUpdatedCallback(context, OpenAnotherFootprint);
    ASSERT_EQ(KhbvOpenFoot(context, "FOUR"), 1);
    KhbvSetCanvasUpdatedCallback(context, nullptr);
    ASSERT_FALSE(nestedAnswers.empty());
    EXPECT_EQ(nestedAnswers.front(), 0);
    EXPECT_STREQ(context->FootprintName().Text(), "FOUR");
    EXPECT_EQ(Pins().size(), 4u);
}

namespace {

// The texts given to the core's error box while a BoxesShown lives.
std::vector<std::string>& ShownBoxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

class BoxesShown {
public:
    BoxesShown() : old_(KhbvSetErrorBoxHandler([](const char* text) { ShownBoxes().push_back(text); }))
    {
        ShownBoxes().clear();
    }
    ~BoxesShown() { KhbvSetErrorBoxHandler(old_); }
    BoxesShown(const BoxesShown&) = delete;
    BoxesShown& operator=(const BoxesShown&) = delete;

private:
    KhbvErrorBoxHandler old_;
};

}  // namespace

// A library whose pad record (TH-RELIEF's) cannot be loaded, the footprint-library fuzz target's find kept
// in its corpus: the pad listing gives nothing (the caller's names stay as they were, the store keeps the
// fault as its last), reading that pad shows nothing, and each time the user is told once, in words naming
// the file, that the library is damaged; the host finds the message's number on the error stack. The
// library's other pads still read, without a word.
TEST_F(LibraryViewsTest, ALibraryWithADamagedPadListsNoPadsAndSaysSo)
{
    const BoxesShown boxes;
    KStringArray names;
    ASSERT_EQ(KhbvGetAllPads(context, &names), 1);
    EXPECT_EQ(names.Count(), 2);
    EXPECT_TRUE(ShownBoxes().empty()) << ShownBoxes().front();

    const char* data = std::getenv("HBV_TEST_DATA");   // the tests run in their tests/ folder unless told
    const std::filesystem::path damaged =
        std::filesystem::path(data != nullptr ? data : ".") / "corpus" / "footprint_library" / "pad_record_damaged";
    ASSERT_TRUE(std::filesystem::exists(damaged)) << "missing corpus file";
    std::filesystem::remove(library);   // a new file in its place, not the open one overwritten
    std::filesystem::copy_file(damaged, library);
    const std::string told = "The footprint library [" + library + "] is damaged: a record in it cannot be read.";
    names.SetSize(0);
    names.AddEmpty() = KString("KEPT");
    PkClearLastFault();
    EXPECT_EQ(KhbvGetAllPads(context, &names), 0);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_STREQ(names[0].Text(), "KEPT");
    ASSERT_NE(PkLastFault(), nullptr);
    EXPECT_EQ(PkLastFault()->Code(), kPkFaultLoadObject);
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{told});
    ASSERT_EQ(KErrorStack::Top(), 0);
    EXPECT_EQ(KErrorStack::CodeAt(0), 55057);

    ShownBoxes().clear();
    EXPECT_EQ(KhbvOpenPad(context, "TH-RELIEF"), 0);
    EXPECT_FALSE(context->IsDataOpen());
    EXPECT_EQ(Database().PrimCount(), 0);
    EXPECT_EQ(ShownBoxes(), std::vector<std::string>{told});
    ShownBoxes().clear();
    EXPECT_EQ(KhbvOpenPad(context, "TH-PAD"), 1);
    EXPECT_EQ(KhbvOpenFoot(context, "SOIC8"), 1);
    EXPECT_TRUE(ShownBoxes().empty()) << ShownBoxes().front();
}
