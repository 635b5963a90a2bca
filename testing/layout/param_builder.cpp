// The design-parameter part of the design-database builder: see param_builder.h.
#include "testing/layout/param_builder.h"

#include "model/layout/klay_roots.h"
#include "model/params/kpara_bitmap.h"
#include "model/params/kpara_cam_definitions.h"
#include "model/params/kpara_cam_params.h"
#include "model/params/kpara_char_size.h"
#include "model/params/kpara_command_params.h"
#include "model/params/kpara_container.h"
#include "model/params/kpara_dim_parameter.h"
#include "model/params/kpara_dimension.h"
#include "model/params/kpara_edit_params.h"
#include "model/params/kpara_flex_art.h"
#include "model/params/kpara_hole_text.h"
#include "model/params/kpara_lay_param.h"
#include "model/params/kpara_lay_place.h"
#include "model/params/kpara_layer_refs.h"
#include "model/params/kpara_list_params.h"
#include "model/params/kpara_place_commands.h"
#include "model/params/kpara_place_param.h"
#include "model/params/kpara_si_check.h"
#include "model/params/kpara_si_check3.h"
#include "model/params/kpara_text_size_table.h"
#include "model/params/kpara_tool_holders.h"
#include "model/params/kpara_vfont_table.h"
#include "model/params/kpara_wir_cmpr.h"
#include "objectdb/pk_rod_table.h"

#include <algorithm>

// Builds a demo set of design parameters and registers it as the parameter root of a test
// database. Some objects are created through their classes, while others are described as plain
// image structs, turned into bytes for a chosen version and placed in the database, which yields
// only an id. TstEntryOf turns such an id into an entry that references can hold.
// TstAddDemoParamRoot builds the holders from the bottom up, because the layout-tools image stores
// the ids of the others. TstFillFlat stands apart and copies a set of values into the members of a
// flat parameter object.
void TstFillFlat(const KparaFieldView& f, const TstFlatValues& v)
{
    // The field layout fixes how many members of each kind exist, and every loop below stops at
    // the smaller of that number and the values given. With 5 int members and 3 values, the last
    // two members keep what they had; with 7 values, the last two are ignored.
    const KparaFieldCounts c = KparaCountFields(f.layout);
    // A text value may be absent, which passes null to AssignText, while a present value passes
    // its characters.
    auto text = [](KlayString& member, const TstText& value) { member.AssignText(value ? value->c_str() : nullptr); };
    for (std::int32_t k = 0; k < c.ints && std::size_t(k) < v.ints.size(); ++k)
        f.ints[k] = v.ints[std::size_t(k)];
    for (std::int32_t k = 0; k < c.shorts && std::size_t(k) < v.shorts.size(); ++k)
        f.shorts[k] = v.shorts[std::size_t(k)];
    for (std::int32_t k = 0; k < c.bytes && std::size_t(k) < v.bytes.size(); ++k)
        f.bytes[k] = v.bytes[std::size_t(k)];
    for (std::int32_t k = 0; k < c.reals && std::size_t(k) < v.reals.size(); ++k)
        f.reals[k] = v.reals[std::size_t(k)];
    for (std::int32_t k = 0; k < c.texts && std::size_t(k) < v.texts.size(); ++k)
        text(f.texts[k], v.texts[std::size_t(k)]);
    for (std::int32_t k = 0; k < c.wordLists && std::size_t(k) < v.wordLists.size(); ++k) {
        const auto& words = v.wordLists[std::size_t(k)];
        // The list is resized to the number of values before they are written by index, so a
        // supplied empty list gives length 0. A list for which no value was supplied is not
        // touched.
        f.wordLists[k].Resize(static_cast<std::int32_t>(words.size()));
        for (std::size_t i = 0; i < words.size(); ++i)
            f.wordLists[k].SetValueAt(static_cast<std::int32_t>(i), words[i]);
    }
    for (std::int32_t k = 0; k < c.textLists && std::size_t(k) < v.textLists.size(); ++k) {
        const auto& texts = v.textLists[std::size_t(k)];
        f.textLists[k].Resize(static_cast<std::int32_t>(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            text(f.textLists[k][static_cast<std::int32_t>(i)], texts[i]);
    }
}

// Needed for objects made with PlaceImage, which returns an id and no object pointer that Assign
// could take.
PkRodEntry* TstEntryOf(DesignDbBuilder& builder, std::int32_t id)
{
    return builder.Database().Rods().GetEntry(&builder.Database(), id);
}

TstLayToolsImage TstDemoLayTools(std::int32_t layerCount, std::int32_t wire, std::int32_t place, std::int32_t util)
{
    TstLayToolsImage m;
    m.flags = 0x40;   // the grid is shown
    // These are object ids, so the wiring, placement and utility holders must already exist.
    m.refs = {wire, place, util};
    TstDisplaySet shown;
    for (int g = 0; g < 3; ++g)
        shown.groups[static_cast<std::size_t>(g)].assign(std::size_t(layerCount), 3);   // data and documentation side
    // All four displays start as equal copies, with one value per layer in each of the three
    // groups.
    m.displays.assign(4, shown);
    std::array<std::vector<TstLayerAttr>, 4> attrs;
    // Only the second attribute set has one record per layer. The sixth value cycles through 0 to
    // 15, so layer 17 gets 1 again. The first set gets a single default record, and the last two
    // stay empty.
    for (std::int32_t layer = 0; layer < layerCount; ++layer)
        attrs[1].push_back(TstLayerAttr{0, 1, 1, 100, 45, layer % 16, {}});
    attrs[0].push_back(TstLayerAttr{});
    m.attrs = attrs;
    m.boxes[0] = {-1000000, -1000000, 1000000, 1000000};
    m.number = 1;
    m.byteFlags = {0x40, 0};
    m.options = {0, 0, 0, 0, 0, 1};
    m.texts = {TstText("demo"), TstText()};
    // Origin, pitch (0.5 mm), first and second multiple.
    m.grids[0] = std::array<std::int32_t, 8>{0, 0, 50000, 50000, 1, 1, 5, 5};
    // On the scale of the first grid, where 50000 is 0.5 mm, the pitch here is 1 mm and that of
    // the next grid 0.25 mm. The fourth grid has pitch 0.
    m.grids[1] = std::array<std::int32_t, 8>{0, 0, 100000, 100000, 1, 1, 10, 10};
    m.grids[2] = std::array<std::int32_t, 8>{0, 0, 25000, 25000, 2, 2, 4, 4};
    m.grids[3] = std::array<std::int32_t, 8>{0, 0, 0, 0, -1, -1, -1, -1};
    m.boxArray = {{0, 0, 10, 10}};
    return m;
}

TstWirImage TstDemoWir()
{
    TstWirImage m;
    // Sized from the class's own item count, as are the pairs and entries below, so the image
    // follows if those constants change.
    m.values.assign(Kpara_WIR_CmPr::kItemCount, 0);
    m.values[20] = 1;        // the wire-bond layer is shown
    m.values[123] = 200000;
    m.units.assign(Kpara_WIR_CmPr::kPairCount, TstUnitOf(0.5));
    m.texts = {TstText("WIRE"), TstText()};
    // The entries start out empty and just two are filled, one with numbers and one with texts,
    // which leaves both kinds and the empty case in the image.
    m.entries.resize(Kpara_WIR_CmPr::kItemCount);
    m.entries[1] = TstTypedEntry{{1, 2, 3}, {}, {}};
    m.entries[3] = TstTypedEntry{{}, {TstText("A"), TstText("BC")}, {}};
    return m;
}

TstWir2Image TstDemoWir2()
{
    TstWir2Image m;
    m.ints.assign(Kpara_WIR2_CmPr::kIntCount, 0);
    m.ints[20] = 1;
    m.ints[317] = 3000;
    m.reals.assign(Kpara_WIR2_CmPr::kRealCount, 0.0);
    m.reals[21] = 90.0;
    m.texts.assign(56, TstText());
    m.texts[54] = "NET0";
    m.entries.resize(Kpara_WIR2_CmPr::kEntryCount);
    // The three filled entries each use a different member: texts, numbers and units. The other
    // entries stay empty.
    m.entries[0] = TstTypedEntry{{}, {TstText("via")}, {}};
    m.entries[2] = TstTypedEntry{{7}, {}, {}};
    m.entries[29] = TstTypedEntry{{}, {}, {TstUnitOf(0.25)}};
    // One record holds defaults and the other a different number in each position, 1 to 10, so two
    // swapped fields would show when it is read back.
    m.records = {KparaWir2Record{}, KparaWir2Record{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    return m;
}

namespace {

// The wiring holder: the twenty command parameter classes, then both wiring classes as images.
KparaLayWire* AddWiring(DesignDbBuilder& b, std::int32_t version)
{
    auto* wire = b.Create<KparaLayWire>();
    auto& refs = wire->Values().refs;
    int s = 0;
    // The elements of a braced list are evaluated from left to right, so the numbers passed are
    // reliably 1 to 20 in the order written. Inserting a class shifts the number of each one after
    // it, and its slot too, because the loop below assigns by position.
    const PkObject* commands[] = {
        TstNewFlat<Kpara_WT_Comm>(b, ++s),  TstNewFlat<Kpara_IL_CmPr>(b, ++s),  TstNewFlat<Kpara_IS_CmPr>(b, ++s),
        TstNewFlat<Kpara_WM_CmPr>(b, ++s),  TstNewFlat<Kpara_HG_CmPr>(b, ++s),  TstNewFlat<Kpara_OP_CmPr>(b, ++s),
        TstNewFlat<Kpara_MV_CmPr>(b, ++s),  TstNewFlat<Kpara_ER_CmPr>(b, ++s),  TstNewFlat<Kpara_RQ_CmPr>(b, ++s),
        TstNewFlat<Kpara_DC_CmPr>(b, ++s),  TstNewFlat<Kpara_EV_CmPr>(b, ++s),  TstNewFlat<Kpara_WA_CmPr>(b, ++s),
        TstNewFlat<Kpara_AT_CmPr>(b, ++s),  TstNewFlat<Kpara_FO_CmPr>(b, ++s),  TstNewFlat<Kpara_AR_CmPr>(b, ++s),
        TstNewFlat<Kpara_SIC_CmPr>(b, ++s), TstNewFlat<Kpara_LC_CmPr>(b, ++s),  TstNewFlat<Kpara_IB_CmPr>(b, ++s),
        TstNewFlat<Kpara_PR_CmPr>(b, ++s),  TstNewFlat<Kpara_CP_CmPr>(b, ++s)};
    for (std::size_t k = 0; k < std::size(commands); ++k)
        refs[k].Assign(commands[k]);
    // The two wiring classes are placed as images, so their slots are set by entry, where the
    // command slots take object pointers. The second image's bytes depend on the version; those of
    // the first do not.
    refs[KparaLayWireWiringRef].SetEntry(
        TstEntryOf(b, b.PlaceImage(KparaClassWirCmPr, version, TstWirBytes(TstDemoWir()))));
    refs[KparaLayWireWiringRef + 1].SetEntry(
        TstEntryOf(b, b.PlaceImage(KparaClassWir2CmPr, version, TstWir2Bytes(TstDemoWir2(), version))));
    return wire;
}

// The placement holder: every placement command class, the placement parameters with two component-info
// objects, the selection parameters and a text-size table.
KparaLayPlace* AddPlacement(DesignDbBuilder& b, std::int32_t version)
{
    auto* place = b.Create<KparaLayPlace>();
    int seed = 40;
    // Numbers 41 to 50 go to these ten classes in the order written, and each lands in the
    // reference slot of its position. The selection parameters below take 51.
    const PkObject* commands[] = {
        TstNewFlat<KparaMoveCompParam>(b, ++seed), TstNewFlat<KparaArrangeCompParam>(b, ++seed),
        TstNewFlat<KparaFormCompParam>(b, ++seed), TstNewFlat<KparaGeneAreaParam>(b, ++seed),
        TstNewFlat<KparaEditAreaParam>(b, ++seed), TstNewFlat<KparaMoveAreaParam>(b, ++seed),
        TstNewFlat<KparaJumperParam>(b, ++seed),   TstNewFlat<KparaExPlaceParam>(b, ++seed),
        TstNewFlat<KparaPGridParam>(b, ++seed),    TstNewFlat<KparaPExpandParam>(b, ++seed)};
    for (std::size_t k = 0; k < std::size(commands); ++k)
        place->refs[k].Assign(commands[k]);

    TstPlaceParamImage image;
    image.numbers.assign(KparaPlaceParam::kNumberCount, 0);
    image.numbers[0] = 100;
    image.texts.assign(KparaPlaceParam::kTextCount, TstText());
    image.texts[22] = "";
    image.slots.resize(14);
    image.slots[0] = TstPlaceSlot{{TstText("U*")}, {}};
    // The two component-info objects are created right here because the image stores their ids,
    // which must be known before the bytes are made.
    image.slots[KparaPlaceParam::kInfoSlot] =
        TstPlaceSlot{{}, {{b.Create<KparaPCInfoParam>()->GetId(), b.Create<KparaPCInfoParam>()->GetId()}}};
    image.tagged = {{7, {TstText("TOP")}}};
    // Serializes the image as it stands, so it has to be filled completely before this call.
    const std::int32_t placement = b.PlaceImage(KparaClassPlaceParam, version, TstPlaceParamBytes(image, version));
    auto* sizes = b.Create<KparaTextSizeTable>();
    sizes->Entries().Resize(2);
    // Brings the three objects to a common form, the id, since the placement parameters have
    // nothing else to offer. Each then becomes the first element of its own reference array:
    // placement in 0, selection in 1, text sizes in 2.
    const std::int32_t arrays[] = {placement, TstNewFlat<KparaCompSelectParam>(b, ++seed)->GetId(), sizes->GetId()};
    for (std::size_t k = 0; k < std::size(arrays); ++k)
        place->refArrays[k].InsertAt(0, KlayWordArray::FromEntry(TstEntryOf(b, arrays[k])));
    place->refLists.Resize(1);
    return place;
}

// The CAM tools: the common command parameter with the seven CAM definitions, then the panel, generation
// and artwork parameters and the dimension command parameter.
KparaCamTools* AddCamTools(DesignDbBuilder& b)
{
    // The counter rises with each flat object: 61 for the command, 62 to 68 for the definitions,
    // 69 for the tools and 70 to 72 for the panel, generation and artwork parameters. Moving a
    // creation therefore changes the numbers of those that follow.
    int seed = 60;
    auto* command = TstNewFlat<KparaCamComCmdParam>(b, ++seed);
    const PkObject* definitions[] = {
        TstNewFlat<KparaCamDefText>(b, ++seed),      TstNewFlat<KparaCamDefSymbol>(b, ++seed),
        TstNewFlat<KparaCamDefDimRadius>(b, ++seed), TstNewFlat<KparaCamDefLeader>(b, ++seed),
        TstNewFlat<KparaCamDefDimension>(b, ++seed), TstNewFlat<KparaCamDefDimAngle>(b, ++seed),
        TstNewFlat<KparaCamDefDimLinear>(b, ++seed)};
    // The position in the list above is the reference slot, so reordering the definitions changes
    // which slot each one fills.
    for (std::size_t k = 0; k < std::size(definitions); ++k)
        command->Values().refs[k].Assign(definitions[k]);
    auto* dimension = b.Create<KparaDimParameter>();
    dimension->Values().first = true;
    dimension->Values().real = 0.25;
    auto* tools = TstNewFlat<KparaCamTools>(b, ++seed);
    auto& refs = tools->Values().refs;
    refs[0].Assign(command);
    refs[1].Assign(TstNewFlat<KparaCamPnlParam>(b, ++seed));
    refs[2].Assign(TstNewFlat<KparaCamCamParam>(b, ++seed));
    refs[3].Assign(TstNewFlat<KparaCamArtParam>(b, ++seed));
    refs[4].Assign(dimension);
    return tools;
}

// Sets every bit of the first `layers` bits of a bitmap.
void SetLayers(KparaBitmap* bitmap, std::int32_t layers)
{
    // Lets callers pass the bitmap of a set that could not be added, which they hand over as null.
    if (!bitmap)
        return;
    KlayWordArray& words = bitmap->Words();
    // Rounds up to whole 32-bit words: 32 layers need 1 word, 33 need 2, and 0 layers leave none.
    words.Resize((layers + 31) / 32);
    for (std::int32_t layer = 0; layer < layers; ++layer) {
        const std::int32_t w = layer / 32;
        // Layer 33 is bit 1 of word 1, a mask of 2. The work is done unsigned because layer 31
        // uses the top bit, which is the sign bit of the stored value. The bit is ORed in, so
        // those set by earlier passes stay.
        const auto word = static_cast<std::uint32_t>(words.ValueAt(w)) | (1u << (layer % 32));
        words.SetValueAt(w, static_cast<std::int32_t>(word));
    }
}

// One parameter object of every kind, appended to the root's list.
void AddListObjects(DesignDbBuilder& b, KparaContainer* root, const TstParamPlan& plan)
{
    // Links a parameter into the root's list under the kind shared by all parameter classes. The
    // order of the calls below is the order of appending.
    auto append = [&](KparaParaBase* param) { KlayListAppend(root, param, KparaParaBase::ListKind()); };
    auto* dimension = b.Create<KparaDimension>();
    KparaDimValues dim;
    dim.arrowLength = 120000;
    dim.arrowAngle = 0.5;
    dim.dotSize = 15000;
    dim.textFrameMargin = 8000;
    dim.extensionOffset1 = 40000;
    dim.extensionOffset2 = 40000;
    dim.lineWidth = 2000;
    dim.textFrame = true;
    dimension->SetValues(dim);
    append(dimension);

    auto* sizes = b.Create<KparaCharSizeTable>();
    sizes->SetSize(KparaCharSizeTable::kKeptEntries);
    append(sizes);
    append(TstNewFlat<KparaWirNetEdt>(b, 81));
    append(TstNewFlat<KparaThermal>(b, 82));
    append(TstNewFlat<KparaSICheck>(b, 83));
    append(TstNewFlat<KparaPlot>(b, 84));
    auto* fonts = TstNewFlat<KparaVFontTable>(b, 85);
    append(fonts);

    auto* refs = b.Create<KparaLayerRefsTbl>();
    KparaLayerRefs* all = refs->AddSet("ALL");
    KparaLayerRefs* outer = refs->AddSet("OUTER");
    // Fills every second bitmap of the first set, starting at 0, with all planned layers, and
    // leaves the odd ones as they were created.
    for (std::int32_t k = 0; k < KparaLayerRefs::kBitmapCount; k += 2)
        SetLayers(all ? all->BitmapAt(k) : nullptr, plan.layerCount);
    // The second set gets layers 0 and 1 in bitmap 2 only, a first word of 3, whatever the planned
    // layer count is.
    SetLayers(outer ? outer->BitmapAt(2) : nullptr, 2);
    append(refs);

    auto* holes = b.Create<KparaHoleTextTable>();
    // Adds two entries and sets a text only in the second, so the table holds one entry as created
    // and one changed.
    holes->AddEntry();
    if (KparaHoleText* entry = holes->AddEntry())
        entry->Tail()[0].AssignText("HOLE");
    append(holes);

    auto* table = b.Create<KparaLayParam>();
    // Gives the table three words and then sizes a different list in each of two entries. GetEntry
    // is tested for null before its result is used.
    table->Words().Resize(3);
    if (KparaTypedEntry* entry = table->GetEntry(2))
        entry->texts.Resize(1);
    if (KparaTypedEntry* entry = table->GetEntry(11))
        entry->pairs.Resize(2);
    append(table);
    append(TstNewFlat<KparaFlexArt>(b, 86));
    append(TstNewFlat<KparaSICheck2>(b, 87));
    auto* check = b.Create<KparaSICheck3>();
    // The three lists take their lengths from the class constants, and only the flag bit is given
    // a value here.
    check->Checks().Resize(KparaSICheck3::kCheckCount);
    check->Pairs().Resize(KparaSICheck3::kPairCount, true);
    check->Texts().Resize(KparaSICheck3::kTextCount);
    check->SetFlagBit1(1);
    append(check);
}

}  // namespace

KparaContainer* TstAddDemoParamRoot(DesignDbBuilder& b, const TstParamPlan& plan)
{
    const std::int32_t version = plan.imageVersion;
    // The wiring, placement and utility holders come first, because the layout-tools image below
    // needs their ids.
    const KparaLayWire* wire = AddWiring(b, version);
    const KparaLayPlace* place = AddPlacement(b, version);
    auto* util = b.Create<KparaLayUtil>();
    util->Values().refs[0].Assign(TstNewFlat<KparaInsSfPr>(b, 91));
    util->Values().refs[1].Assign(TstNewFlat<KparaErasePr>(b, 92));
    TstLayToolsImage toolsImage = TstDemoLayTools(plan.layerCount, wire->GetId(), place->GetId(), util->GetId());
    // The caller's hook may change any part of the image, but only at this point: the next
    // statement turns it into bytes, and later changes to the struct would not reach the database.
    if (plan.adjustLayTools)
        plan.adjustLayTools(toolsImage);
    const std::int32_t tools = b.PlaceImage(KparaClassLayTools, version, TstLayToolsBytes(toolsImage, version));

    auto* root = b.Create<KparaContainer>();
    root->SetTool(KparaContainer::kFirstTool, AddCamTools(b)->GetRodEntry());
    // The layout tools exist only as a placed image, so their entry is looked up by id, while the
    // other two tools supply their own.
    root->SetTool(KparaContainer::kLayTools, TstEntryOf(b, tools));
    root->SetTool(KparaContainer::kThirdTool, TstNewFlat<KparaCdbTools>(b, 93)->GetRodEntry());
    AddListObjects(b, root, plan);
    // The root is registered under the parameter root's name once its tools and list are complete.
    b.AddRoot(KlayRootName(KlayRootParams).c_str(), root);
    return root;
}
