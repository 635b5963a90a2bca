// KhbvPstkRead: see khbv_pstk_read.h.
#include "viewer/core/khbv_pstk_read.h"

#include "foundation/kio_rsc_file.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/ktech_foot_layer.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pcb_read.h"

#include <string>

// Loads one named padstack from the footprint library into the host's display database.
// ReadPadstack finds it and hands it to AddPadstack, which resolves the footprint layer of each
// layer pad, hole and optional pad and passes the figures on to KhbvStoreFigures under that
// layer's name. Layer look-ups go through layers_, so layers have to be added, by AddLayer or
// AddAllLayers, before a padstack is read; a pad or hole whose layer isn't found is skipped.
// ApplyDisplayAttributes works on the layer list alone and reads no padstack.
KhbvPstkRead::KhbvPstkRead(KhbvReadHost& host, KlayDatabase* database, int optionValue)
    : host_(host), database_(database), optionValue_(optionValue), layers_(database)
{
}

int KhbvPstkRead::AddAllLayers()
{
    // Zeroed before the layers are added; in the other order, any count that the adding leaves
    // would be wiped.
    host_.DisplayDatabase().SetConductiveLayerCount(0);
    return layers_.AddAllLayers();
}

int KhbvPstkRead::ApplyDisplayAttributes(KhbvDispLayerList& list)
{
    // Defaults go in first so that the file's rows override them. A missing file or table leaves
    // the defaults standing and still answers 1.
    layers_.ShowStackLayers(list);
    const std::string path = KhbvFindDispAttrFile("disppsk");
    if (path.empty())
        return 1;
    KioRscFile file(path.c_str());
    const std::unique_ptr<KioRscValue> value = file.Lookup("DisplayAttributes");
    // The table belongs to value, so value has to stay alive for the whole loop.
    KioRscTable* table = value ? value->AsTable() : nullptr;
    if (table == nullptr)
        return 1;
    for (unsigned row = 0; row < table->Rows(); ++row) {
        const KioRscValue* name = table->At(row, 0);
        const KioRscValue* colour = table->At(row, 1);
        // A row with a missing or wrongly typed name or colour is passed over whole, its
        // visibility included; later rows still apply.
        if (name == nullptr || name->Kind() != KioRscKindText || colour == nullptr || colour->Kind() != KioRscKindInteger)
            continue;
        KhbvDispLayer* layer = list.Find(name->StringValue(), 0);
        if (layer == nullptr)
            continue;
        layer->SetColour(colour->IntValue());
        const KioRscValue* visible = table->At(row, 2);
        // The comparison is exact: "y" shows the layer, while "Y" or "yes" hides it. A cell that
        // is absent or not text leaves the visibility as it was.
        if (visible != nullptr && visible->Kind() == KioRscKindText)
            layer->SetVisible(std::string(visible->StringValue()) == "y" ? 1 : 0);
    }
    return 1;
}

KlayFootContainer* KhbvPstkRead::Library() const
{
    // The cast also gives null when the library root is of another class, so callers test a single
    // pointer.
    return database_ != nullptr ? dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot()) : nullptr;
}

int KhbvPstkRead::ReadPadstack(const char* name)
{
    KlayFootContainer* library = Library();
    // Both tests come before the display database is touched, which is why a 0 leaves it
    // unchanged. AddPadstack relies on them too, as it uses Library() without testing it.
    if (name == nullptr || library == nullptr || library->PadstkManager() == nullptr)
        return 0;
    const KlayPadstk* padstack = library->PadstkManager()->FindByName(name);
    if (padstack == nullptr)
        return 0;
    AddPadstack(*padstack);
    KgeoBoxRep box;
    padstack->GetBox(&box);
    host_.DisplayDatabase().HomeBox() = KgeoBox(box.x1, box.y1, box.x2, box.y2);
    return 1;
}

void KhbvPstkRead::AddPadstack(const KlayPadstk& padstack)
{
    KlayPadMgr* pads = Library()->PadManager();
    const std::string padstackName = padstack.GetNameText();
    for (std::int32_t i = 0; i < padstack.LayerPadCount(); ++i) {
        const KlayPadstkLayerPads* item = padstack.GetSubItem(i);
        const KtechFootLayer* layer = item != nullptr ? FindFootLayer(item->layer) : nullptr;
        // optionValue_ selects which of the item's pad numbers is used. A null here, from an
        // unknown layer, no pad manager or an unknown number, drops this item only.
        const KlayPadTemp* pad = layer != nullptr && pads != nullptr ? pads->GetByNumber(item->PadNumber(optionValue_)) : nullptr;
        if (pad != nullptr)
            AddPad(*pad, layer->GetName(), padstackName.c_str());
    }
    for (std::int32_t i = 0; i < padstack.HoleCount(); ++i)
        AddHole(padstack.GetItem(i), padstackName.c_str());
    for (std::int32_t i = 0; i < padstack.OptPadCount(); ++i) {
        const KlayPadstkOptPad* item = padstack.GetRecord(i);
        const KtechFootLayer* layer = item != nullptr ? FindFootLayer(static_cast<std::uint16_t>(item->key)) : nullptr;
        // Only the low 16 bits count, for the key as for the pad: a pad value of 0x00020005 looks
        // up pad 5.
        const KlayPadTemp* pad = layer != nullptr && pads != nullptr ? pads->GetByNumber(static_cast<std::int32_t>(item->pad & 0xFFFF))
                                                                   : nullptr;
        if (pad != nullptr)
            AddPad(*pad, layer->GetName(), padstackName.c_str());
    }
}

void KhbvPstkRead::AddPad(const KlayPadTemp& pad, const char* layerName, const char* padstackName)
{
    const KlayGeoList& shapes = pad.Shapes();
    for (std::int32_t i = 0; i < shapes.ItemCount(); ++i) {
        const KlayGeometry* shape = shapes.ShapeAt(i);
        const KgeoFigure* figure = shape != nullptr ? shape->GetFigure() : nullptr;
        if (figure == nullptr)
            continue;
        // Each figure gets a KhbvDBPrim of its own, so a pad with three shapes stores three
        // primitives with the same pad and padstack names.
        auto* stored = new KhbvDBPrim;
        stored->SetPadName(pad.GetNameText().c_str());
        stored->SetPadstackName(padstackName);
        KhbvStoreFigures(host_.DisplayDatabase(), {figure}, KhbvKindPadRef, layerName, stored, {});
    }
}

int KhbvPstkRead::AddHole(const KlayPadstkHole* hole, const char* padstackName)
{
    const KtechFootLayer* layer = hole != nullptr ? FindFootLayer(hole->layer) : nullptr;
    const KlayGeometry* shape = hole != nullptr ? hole->Shape() : nullptr;
    // Tested before the primitive is allocated, so a refused hole leaves nothing to free.
    // AddPadstack ignores the 0 and goes on with the next hole.
    if (layer == nullptr || shape == nullptr || shape->GetFigure() == nullptr)
        return 0;
    auto* stored = new KhbvDBPrim;
    stored->SetPadstackName(padstackName);
    KhbvStoreFigures(host_.DisplayDatabase(), {shape->GetFigure()}, KhbvKindHole, layer->GetName(), stored, {});
    return 1;
}
