// KhbvFtpRead: see khbv_ftp_read.h.
#include "viewer/core/khbv_ftp_read.h"

#include "foundation/kio_rsc_file.h"
#include "geometry/kgeo_affine.h"
#include "geometry/kgeo_line.h"
#include "model/layout/klay_area.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_foot_pad.h"
#include "model/layout/klay_foot_padstk_pos.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_hole.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_noun_refer.h"
#include "model/layout/klay_ob_hole.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_prim_owner.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/ktech_foot_layer.h"
#include "pattern/kpat_dim_settings.h"
#include "viewer/core/cam/kcam_helpers.h"
#include "viewer/core/cam/kcam_layout_helpers.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pcb_read.h"

#include <memory>

namespace {

// Copies one footprint of a library into the display database and prepares the display layers it
// is shown on. Layers must be listed before ReadFootprint, which walks the primitives of each
// listed layer and sends them through AddPrimitive; that one follows references, places pads and
// passes padstack positions on to AddPadstack. Figures end in KhbvStoreFigures, which copies them,
// so placed clones live just for one call. The padstack and pad managers are state shared by these
// methods and are renewed for each footprint.
constexpr double kPi = 3.141592653589793;
constexpr int kMaxReferenceDepth = 16;   // noun references of noun references, as deep as any library has

// Labels of the footprint layer kinds (the layer's kind byte), kept as these texts in every language.
const char* const kKindLabels[10] = {
    "\x96\xa2\x92\xe8\x8b\x60\x91\x77",                                   // undefined
    "\x93\xb1\x91\xcc\x91\x77",                                           // conductive
    "\x83\x56\x83\x93\x83\x7b\x83\x8b\x83\x7d\x81\x5b\x83\x4e\x91\x77",   // symbol mark
    "\x83\x8c\x83\x57\x83\x58\x83\x67\x91\x77",                           // resist
    "\x83\x81\x83\x5e\x83\x8b\x83\x7d\x83\x58\x83\x4e\x91\x77",           // metal mask
    nullptr,
    "\x95\x94\x95\x69\x97\xcc\x88\xe6\x91\x77",                           // component area
    "\x83\x7a\x81\x5b\x83\x8b\x91\x77",                                   // hole
    "\x8b\xd6\x8e\x7e\x91\x77",                                           // keep-out
    "\x88\xd9\x8c\x60\x8c\x8a\x91\x77",                                   // odd-shaped hole
};

const char* TextOf(const KioRscValue* cell)
{
    // A missing cell and a cell of another kind both give null, so callers test once for "no text
    // here".
    return cell != nullptr && cell->Kind() == KioRscKindText ? cell->StringValue() : nullptr;
}

// The transform that places a pad or padstack: turned by the primitive's angle, moved to its point.
KgeoAffine PlacementOf(const KlayLayoutPrim& prim, KgeoPoint* position)
{
    prim.ReferencePoint(position);
    KgeoAffine placement;
    // The angle is in degrees and is turned into radians: 90 gives about 1.5708. The turn comes
    // before the move so that the shape turns about its own origin and not about the origin of the
    // footprint.
    placement.Rotate(prim.GetAngle() * kPi / 180.0);
    placement.Move(*position);
    return placement;
}

// The figures of a pad template's shapes, placed; the caller deletes them.
std::vector<std::unique_ptr<KgeoFigure>> PlacedShapes(const KlayPadTemp& pad, const KgeoAffine& placement)
{
    std::vector<std::unique_ptr<KgeoFigure>> figures;
    const KlayGeoList& shapes = pad.Shapes();
    for (std::int32_t i = 0; i < shapes.ItemCount(); ++i) {
        const KlayGeometry* shape = shapes.ShapeAt(i);
        const KgeoFigure* figure = shape != nullptr ? shape->GetFigure() : nullptr;
        if (figure == nullptr)
            continue;
        // Transform changes a figure in place, and the template can serve many pads, so a clone is
        // placed and the library's figure stays as it was.
        figures.emplace_back(figure->Clone());
        figures.back()->Transform(placement);
    }
    return figures;
}

// The pointers are borrowed: the owning vector must outlive their use, as it does in the callers,
// which keep it in a local until KhbvStoreFigures returns.
std::vector<const KgeoFigure*> Views(const std::vector<std::unique_ptr<KgeoFigure>>& figures)
{
    std::vector<const KgeoFigure*> views;
    for (const auto& f : figures)
        views.push_back(f.get());
    return views;
}

const char* OwnerName(const KlayLayoutPrim& prim)
{
    KlayLayout* owner = prim.Layout();
    // A toeprint answers with its pin name and another owner with its dictionary name; without an
    // owner the result is null.
    if (const auto* pin = dynamic_cast<const KlayToeprint*>(owner))
        return pin->Name();
    return owner != nullptr ? owner->GetDictName() : nullptr;
}

bool IsFigureKind(int kind)
{
    // The first test is a range, so it relies on the order of the enumeration: a kind inserted
    // between KlayPrimText and KlayPrimObHole would count as a figure kind here.
    return (kind >= KlayPrimText && kind <= KlayPrimObHole) || kind == KlayPrimDimension || kind == KlayPrimDimLeader ||
           kind == KlayPrimMeshPlane || kind == KlayPrimHiePort || kind == KlayPrimRuleArea;
}

}  // namespace

int KhbvHoleNounKind(int shapeKind)
{
    return shapeKind == 106 || shapeKind == 111 ? KhbvKindObHole : shapeKind == 107 ? KhbvKindSqHole : KhbvKindHole;
}

KhbvFtpRead::KhbvFtpRead(KhbvReadHost& host, KlayDatabase* database, int optionValue)
    : host_(host), database_(database), optionValue_(optionValue), layers_(database)
{
}

int KhbvFtpRead::AddAllLayers()
{
    host_.DisplayDatabase().SetConductiveLayerCount(0);
    return layers_.AddAllLayers();
}

int KhbvFtpRead::ApplyDisplayAttributes(KhbvDispLayerList& list)
{
    const std::vector<KtechFootLayer*> stack = layers_.StackLayers();
    // The defaults go in first, so that the rows of the user's file can override them layer by
    // layer.
    layers_.ShowStackLayers(list);
    KhbvDispLayer* bonds = list.FindOrAdd("WBOND", 0);
    bonds->SetVisible(1);
    bonds->SetColour(1);
    bonds->SetMode(0);

    const std::string path = KhbvFindDispAttrFile("dispftp");
    // Without a file the defaults stand and the call ends here, before the groups by kind are
    // filled.
    if (path.empty())
        return 1;
    KioRscFile file(path.c_str());
    const std::unique_ptr<KioRscValue> value = file.Lookup("DisplayAttributes");
    // A file without the entry gives a null value and goes on to the groups with the default
    // settings; an entry that is not a table ends the call.
    if (value && value->AsTable() == nullptr)
        return 1;
    if (KioRscTable* table = value ? value->AsTable() : nullptr) {
        for (unsigned row = 0; row < table->Rows(); ++row) {
            const char* name = TextOf(table->At(row, 0));
            const KioRscValue* colour = table->At(row, 1);
            // Find, not FindOrAdd: a row naming a layer that is not in the list is passed over and
            // creates nothing.
            KhbvDispLayer* layer = name != nullptr ? list.Find(name, 0) : nullptr;
            // The colour decides over the whole row: if it is missing or not an integer, the row's
            // mode and visibility are ignored as well.
            if (layer == nullptr || colour == nullptr || colour->Kind() != KioRscKindInteger)
                continue;
            layer->SetColour(colour->IntValue());
            const char* mode = TextOf(table->At(row, 3));
            // Column 3 is applied even when it is empty or missing, which gives mode 0, while a
            // missing column 7 leaves the visibility as it was.
            layer->SetMode(mode != nullptr && std::string(mode) == "f" ? 1 : 0);
            if (const char* visible = TextOf(table->At(row, 7)))
                layer->SetVisible(std::string(visible) == "y" ? 1 : 0);
        }
    }
    for (int kind = 0; kind <= 9; ++kind) {
        if (kKindLabels[kind] == nullptr)
            continue;
        // Categories and layer names are matched by position: each category adds one run of layer
        // names closed by an empty name. The kind without a label adds neither, so the two lists
        // stay in step. A kind without layers still adds its closing empty name.
        list.categories.Add(kKindLabels[kind]);
        for (KtechFootLayer* layer : stack) {
            if (layer->byte1 == kind)
                list.layerNames.Add(layer->GetName());
        }
        list.layerNames.Add("");
    }
    return 1;
}

KlayFootContainer* KhbvFtpRead::Library() const
{
    return database_ != nullptr ? dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot()) : nullptr;
}

KlayPadMgr* KhbvFtpRead::Pads()
{
    // The flag, not the pointer, tells whether the lookup was made, because null is a valid answer
    // for a library without pads and must not cause a new lookup for each pad.
    if (!padsFound_) {
        KlayFootContainer* library = Library();
        pads_ = library != nullptr ? library->PadManager() : nullptr;
        padsFound_ = true;
    }
    return pads_;
}

int KhbvFtpRead::ReadFootprint(const char* name)
{
    KlayFootContainer* library = Library();
    // These checks and the search by name come before the first write to the display database,
    // which is why a result of 0 leaves it unchanged.
    if (name == nullptr || library == nullptr || library->FootprintManager() == nullptr ||
        library->PadstkManager() == nullptr)
        return 0;
    KlayFootprint* footprint = library->FootprintManager()->FindByName(name);
    if (footprint == nullptr)
        return 0;
    // Clearing the flag makes Pads look the manager up again for this footprint. Both this and the
    // padstack manager must be set before the first AddPrimitive, which uses padstacks_ without a
    // null test.
    padsFound_ = false;
    padstacks_ = library->PadstkManager();
    // An owner may be null, as when the footprint has nothing on a listed layer. The depth starts
    // at 0 for each primitive.
    auto readOwner = [this](const char* layerName, KlayPrimOwner* owner) {
        if (owner == nullptr)
            return;
        KlayPrimOwnerIter it(owner);
        for (KlayLayoutPrim* prim = it.First(); prim != nullptr; prim = it.Next()) {
            if (KcamIsOwnerShown(prim))
                AddPrimitive(layerName, prim, 0);
        }
    };
    readOwner("PADSTK", dynamic_cast<KlayPrimOwner*>(footprint->GetRefObject()));
    // Only listed layers are read, in list order; with none listed, just the "PADSTK" primitives,
    // the pin entries and the wire bonds are stored.
    for (KtechFootLayer* layer : layers_.Listed())
        readOwner(layer->GetName(), footprint->FindLayerOf(layer));

    KhbvDisplayDB& database = host_.DisplayDatabase();
    KlayFootPadIter pins(footprint);
    for (KlayToeprint* pin = pins.First(); pin != nullptr; pin = pins.Next()) {
        // Entries are found by pin name, so pins of the same name share one entry, and the last
        // one read sets its position and shape.
        if (KhbvPinEntry* entry = database.Terminals().FindOrAdd(pin->Name())) {
            entry->position = pin->Origin();
            entry->shape = std::make_unique<KgeoBox>(pin->GetOutline());
        }
        for (std::int32_t i = 0; i < pin->GetPairCount(); ++i) {
            KgeoPoint first{0, 0}, second{0, 0};
            if (!pin->GetPointPairAt(&first, &second, i))
                continue;
            // The line is a local: KhbvStoreFigures copies it before the loop goes on. Each point
            // pair becomes a primitive of its own.
            const KgeoLine bond(first, second);
            KhbvStoreFigures(database, {&bond}, KhbvKindNull, "WBOND", nullptr, {});
        }
    }
    KgeoBoxRep box;
    footprint->GetBox(&box);
    // The stored values 1 to 4 are the footprint's grid origin and pitch, as a pad template keeps its grid.
    const KgeoPoint origin{footprint->values[0], footprint->values[1]};
    const KgeoPoint pitch{footprint->values[2], footprint->values[3]};
    database.HomePoint() = origin;
    database.HomeBox() = KgeoBox(box.x1, box.y1, box.x2, box.y2);
    host_.SetGrid(origin, pitch, {5, 5}, {10, 10});
    // The settings are replaced only when the footprint has its own; otherwise those already in
    // force stay.
    if (const KpatDimSettings* settings = footprint->GetLibraryItem())
        KpatProcessDimSettings() = *settings;
    return 1;
}

// Sorts a primitive by kind into a plain figure, a reference, a single pad or a padstack position;
// other kinds are passed over. The layer name is used for the first three, while a padstack
// position spreads over the layers its padstack names.
void KhbvFtpRead::AddPrimitive(const char* layerName, KlayLayoutPrim* prim, int depth)
{
    KhbvDisplayDB& database = host_.DisplayDatabase();
    const int kind = prim->PrimKind();
    if (IsFigureKind(kind)) {
        const KgeoFigure* figure = prim->GetFigure();
        if (figure == nullptr)
            return;
        auto* stored = new KhbvDBPrim;
        KhbvHoleBytes hole;
        // Each cast is tried only for its own kind, so at most one branch runs, and a figure of
        // another kind is stored without heights or hole bytes.
        if (const auto* area = kind == KlayPrimArea ? dynamic_cast<const KlayArea*>(prim) : nullptr) {
            // The two limits differ at zero: a low value of 0 is not stored, a high value of 0 is.
            // An area from 0 to 0 thus carries only an upper height.
            if (area->lowValue > 0)
                stored->SetLowerHeight(area->lowValue);
            if (area->highValue >= 0)
                stored->SetUpperHeight(area->highValue);
            stored->SetAreaText(area->GetName());
        } else if (const auto* round = kind == KlayPrimHole ? dynamic_cast<const KlayHole*>(prim) : nullptr) {
            hole = {true, round->fields.attribute1, static_cast<std::uint8_t>(round->fields.attribute2 & 7)};
        } else if (const auto* oblong = kind == KlayPrimObHole ? dynamic_cast<const KlayObHole*>(prim) : nullptr) {
            hole = {true, oblong->fields.attribute1, 0};
        }
        KhbvStoreFigures(database, {figure}, kind, layerName, stored, hole);
    } else if (kind == KlayPrimNounRefer) {
        const auto* reference = dynamic_cast<const KlayNounRefer*>(prim);
        KlayLayoutPrim* referred = reference != nullptr ? reference->Referred() : nullptr;
        // The referred primitive is drawn on the layer of the reference. The test against prim
        // stops a direct self-reference; the depth limit stops longer loops such as A to B to A,
        // after 16 references.
        if (referred != nullptr && referred != prim && depth < kMaxReferenceDepth)
            AddPrimitive(layerName, referred, depth + 1);
    } else if (kind == KlayPrimFootPad) {
        const auto* pad = dynamic_cast<const KlayFootPad*>(prim);
        KlayPadMgr* pads = Pads();
        const KlayPadTemp* shape = pad != nullptr && pads != nullptr ? pads->GetByNumber(pad->PadNumber()) : nullptr;
        if (shape == nullptr)
            return;
        KgeoPoint position;
        // PlacementOf also fills the position, so this line must come before SetReferencePoint
        // below.
        const auto figures = PlacedShapes(*shape, PlacementOf(*prim, &position));
        auto* stored = new KhbvDBPrim;
        stored->SetPadName(shape->GetNameText().c_str());
        stored->SetReferencePoint(position);
        // If the template has no figures, KhbvStoreFigures deletes the new primitive and nothing
        // is stored.
        KhbvStoreFigures(database, Views(figures), KhbvKindPadRef, layerName, stored, {});
    } else if (kind == KlayPrimFootPadstkPos) {
        const auto* pin = dynamic_cast<const KlayFootPadstkPos*>(prim);
        if (pin == nullptr || pin->PairCount() == 0)
            return;
        KgeoPoint position;
        const KgeoAffine placement = PlacementOf(*prim, &position);
        // The position is recorded before the padstack is looked up, so a pin whose padstack
        // cannot be found still has its position.
        database.PinPositions().Add()->SetPoint(position);
        const KlayPadstkPair* key = pin->FindKey(1);
        const KlayPadstk* numbered = key != nullptr ? padstacks_->GetByNumber(key->number) : nullptr;
        // The number leads to a name, and the padstack drawn is the one the manager finds under
        // that name, which decides if several share it.
        const KlayPadstk* padstack = numbered != nullptr ? padstacks_->FindByName(numbered->GetName()) : nullptr;
        if (padstack != nullptr)
            AddPadstack(*padstack, OwnerName(*prim), placement, position);
    }
}

// Draws a padstack in three passes: layer pads, optional pads, then holes. Each item names its own
// layer by number and is skipped when the stack has no such layer. The same placement serves all
// three, so pads and holes stay aligned.
void KhbvFtpRead::AddPadstack(const KlayPadstk& padstack, const char* pinName, const KgeoAffine& placement,
                              const KgeoPoint& position)
{
    KhbvDisplayDB& database = host_.DisplayDatabase();
    KlayPadMgr* pads = Pads();
    const std::string padstackName = padstack.GetNameText();
    // An unknown layer, a library without pads or a number without a template ends here with
    // nothing stored, so the loops need not check for these.
    auto storePad = [&](const KtechFootLayer* layer, std::uint32_t number, const char* pin) {
        const KlayPadTemp* pad = layer != nullptr && pads != nullptr ? pads->GetByNumber(static_cast<std::int32_t>(number))
                                                                   : nullptr;
        if (pad == nullptr)
            return;
        const auto figures = PlacedShapes(*pad, placement);
        auto* stored = new KhbvDBPrim;
        stored->SetPadName(pad->GetNameText().c_str());
        stored->SetPadstackName(padstackName.c_str());
        stored->SetTerminalName(pin);
        stored->SetReferencePoint(position);
        KhbvStoreFigures(database, Views(figures), KhbvKindPadRef, layer->GetName(), stored, {});
    };
    for (std::int32_t i = 0; i < padstack.LayerPadCount(); ++i) {
        const KlayPadstkLayerPads* item = padstack.GetSubItem(i);
        // The option value picks which pad number of the item is used, so the same padstack can
        // show different pads for different readers.
        if (item != nullptr)
            storePad(FindFootLayer(item->layer), item->PadNumber(optionValue_), pinName);
    }
    for (std::int32_t i = 0; i < padstack.OptPadCount(); ++i) {
        const KlayPadstkOptPad* item = padstack.GetRecord(i);
        // Only the low 16 bits of the pad field are the number: 0x20005 looks up pad 5. These pads
        // are stored without a pin name.
        if (item != nullptr)
            storePad(FindFootLayer(static_cast<std::uint16_t>(item->key)), item->pad & 0xFFFF, nullptr);
    }
    for (std::int32_t i = 0; i < padstack.HoleCount(); ++i) {
        const KlayPadstkHole* hole = padstack.GetItem(i);
        const KtechFootLayer* layer = hole != nullptr ? FindFootLayer(hole->layer) : nullptr;
        const KlayGeometry* shape = hole != nullptr ? hole->Shape() : nullptr;
        if (layer == nullptr || shape == nullptr || shape->GetFigure() == nullptr)
            continue;
        // The clone is placed and then freed at the end of the turn; the stored primitive has its
        // own copy.
        std::unique_ptr<KgeoFigure> figure(shape->GetFigure()->Clone());
        figure->Transform(placement);
        auto* stored = new KhbvDBPrim;
        stored->SetPadstackName(padstackName.c_str());
        // The empty hole bytes mean that the noun gets its kind from the shape but no hole type or
        // attribute, unlike a hole stored by AddPrimitive.
        KhbvStoreFigures(database, {figure.get()}, KhbvHoleNounKind(shape->ShapeKind()), layer->GetName(), stored, {});
    }
}
