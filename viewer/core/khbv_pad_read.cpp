// KhbvPadRead: see khbv_pad_read.h.
#include "viewer/core/khbv_pad_read.h"

#include "foundation/kio_rsc_file.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_geo_list.h"
#include "model/layout/klay_geometry.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_temp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_foot_layers.h"
#include "viewer/core/khbv_pcb_read.h"

#include <memory>

namespace {

constexpr const char* kPadLayer = "temporaryPadLayer";
constexpr int kDefaultPadColour = 3;

}  // namespace

int KhbvPadNounKind(int typeCode)
{
    switch (typeCode) {
    case 1: case 6: case 8: case 9: case 10: case 14: case 17: case 18: case 22: case 23: case 25: case 32:
        return KhbvKindLine;
    case 2: case 11: case 12: case 13: case 26: case 27: case 28: case 29:
        return KhbvKindSurface;
    case 3:
        return 24;
    case 5:
        return 25;
    case 34: case 35:
        return 26;
    case 36:
        return 27;
    default:
        // Codes without a case of their own, 4 or 7 for example, still get a noun kind.
        return KhbvKindPadRef;
    }
}

KhbvPadRead::KhbvPadRead(KhbvReadHost& host, KlayDatabase* database) : host_(host), database_(database) {}

int KhbvPadRead::ApplyDisplayAttributes(KhbvDispLayerList& list)
{
    // This colour holds unless the resource file is found and has an integer under the key; a
    // value of another kind is ignored.
    int colour = kDefaultPadColour;
    const std::string path = KhbvFindDispAttrFile("pad");
    if (!path.empty()) {
        KioRscFile file(path.c_str());
        const std::unique_ptr<KioRscValue> value = file.Lookup("Pad*padColor");
        if (value && value->Kind() == KioRscKindInteger)
            colour = value->IntValue();
    }
    KhbvDispLayer* layer = list.FindOrAdd(kPadLayer, 0);
    layer->SetVisible(1);
    layer->SetColour(colour);
    // Comes after the layer is set up, so that list B takes over its visibility and colour too.
    list.CopySettingsTo(host_.DisplayDatabase().LayerListB());
    return 1;
}

int KhbvPadRead::ReadPad(const char* name)
{
    // Each lookup passes null on to the next, so a missing database, a root that is no footprint
    // container, a missing pad manager and an unknown name all end at the one test below, before
    // the display database is touched.
    auto* library = database_ != nullptr ? dynamic_cast<KlayFootContainer*>(database_->GetLibraryRoot()) : nullptr;
    KlayPadMgr* pads = library != nullptr ? library->PadManager() : nullptr;
    const KlayPadTemp* pad = name != nullptr && pads != nullptr ? pads->FindByName(name) : nullptr;
    if (pad == nullptr)
        return 0;
    const KlayGeoList& shapes = pad->Shapes();
    for (std::int32_t i = 0; i < shapes.ItemCount(); ++i) {
        const KlayGeometry* shape = shapes.ShapeAt(i);
        const KgeoFigure* figure = shape != nullptr ? shape->GetFigure() : nullptr;
        // An entry without a figure is passed over before a primitive is allocated for it.
        if (figure == nullptr)
            continue;
        auto* prim = new KhbvDBPrim;
        prim->SetPadName(pad->GetNameText().c_str());
        AddFigure(*figure, prim);
    }
    KhbvDisplayDB& database = host_.DisplayDatabase();
    // Set once from the pad itself, not from its figures, so a pad without shapes also gets its
    // home point, home box and grid. The grid starts at the same origin as the home point.
    KgeoBoxRep box;
    pad->GetBox(&box);
    database.HomePoint() = pad->GridOrigin();
    database.HomeBox() = KgeoBox(box.x1, box.y1, box.x2, box.y2);
    host_.SetGrid(pad->GridOrigin(), {pad->GridPitchX(), pad->GridPitchY()}, {5, 5}, {10, 10});
    return 1;
}

// Takes ownership of prim: the unique_ptr deletes it if a step before the hand-over throws, and
// release() gives it up to AddPrim. The noun kind comes from the figure's type code, so code 5 is
// added as kind 25.
void KhbvPadRead::AddFigure(const KgeoFigure& figure, KhbvDBPrim* prim)
{
    std::unique_ptr<KhbvDBPrim> owned(prim);
    owned->AddFigure(&figure);
    KhbvNounFields noun;
    noun.SetKind(KhbvPadNounKind(figure.TypeCode()));
    host_.DisplayDatabase().AddPrim(kPadLayer, 1, noun, owned.release());
}
