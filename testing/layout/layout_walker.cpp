// Walking the roots of a layout database: see layout_walker.h.
#include "testing/layout/layout_walker.h"

#include "geometry/kgeo_figure.h"
#include "model/layout/klay_config.h"
#include "model/layout/klay_foot_container.h"
#include "model/layout/klay_footprint.h"
#include "model/layout/klay_footprint_mgr.h"
#include "model/layout/klay_layout.h"
#include "model/layout/klay_lib_mgr.h"
#include "model/layout/klay_pad_refer.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "model/layout/klay_padstk_grp.h"
#include "model/layout/klay_padstk_refer.h"
#include "model/layout/klay_toeprint.h"
#include "model/layout/klay_database.h"
#include "model/layout/klay_db_status.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_header.h"
#include "model/layout/klay_id_object.h"
#include "model/layout/klay_prop_object.h"
#include "model/layout/klay_string_tbl.h"
#include "model/layout/klay_trash.h"
#include "testing/layout/family_walker.h"
#include "testing/layout/mrl_walker.h"
#include "testing/layout/netlist_walker.h"
#include "testing/layout/param_walker.h"
#include "testing/layout/rules_walker.h"

#include <cstring>

namespace {

// Touches every entry of a property list, names included.
int WalkProps(KlayPropList* list)
{
    int entries = 0;
    for (const KlayPropEntry* entry = list ? list->First() : nullptr; entry; entry = entry->Next()) {
        const char* name = entry->GetName();
        const char* text = entry->Text();
        // An entry adds up to 2: one for having a name, one for a non-empty text or, without a
        // text, a nonzero value. A named entry with value 5 adds 2, one with an empty text adds 1.
        // strlen also reads the text through to its terminator.
        entries += (name ? 1 : 0) + (text ? static_cast<int>(std::strlen(text) > 0) : entry->Value() != 0);
    }
    return entries;
}

// Walks one intrusive kind of list under an owner, as used for the trash and configuration
// managers. Trash elements are followed further, to the object they refer to and their properties,
// but each still counts as one.
int WalkList(PkObject* owner, const KlayListKind& kind)
{
    int visited = 0;
    KlayListIter it(owner, kind);
    for (PkObject* element = it.First(); element; element = it.Next()) {
        ++visited;
        if (auto* trash = dynamic_cast<KlayTrash*>(element)) {
            trash->Trashed().Get();
            WalkProps(&trash->Props());
        }
    }
    return visited;
}

int WalkDictionary(KlayDictionary* dictionary)
{
    int visited = 0;
    if (!dictionary)
        return 0;
    KlayDictIter it(dictionary);
    for (KlayObject* object = it.Begin(); object; object = it.Next()) {
        ++visited;
        // Looks each object up again by its own name, so the walk goes through the dictionary's
        // search as well as its iteration. The result is dropped and does not affect the count.
        if (const char* name = object->GetDictName())
            dictionary->Find(name);
        WalkProps(object->GetPropList());
    }
    return visited;
}

// What a viewer asks of a placement: its pads and hole from the library, as lists it then deletes.
void WalkPlacement(KlayLayoutPrim* primitive)
{
    if (auto* refer = dynamic_cast<KlayPadstkRefer*>(primitive)) {
        KgeoBoxRep box;
        refer->FullBoundingBox(&box);
        // The hole starts as null so that the delete below is harmless when GetHoleShape sets
        // nothing.
        KlayGeometry* hole = nullptr;
        refer->GetHoleShape(&hole);
        delete hole;
        const KlayFootContainer* library = KlayLibraryOf(refer);
        // `pads` stays null when the placement has no library, and the layer loop still runs with
        // it.
        const KlayPadMgr* pads = library ? library->PadManager() : nullptr;
        // Both end layers are included, so a placement from layer 2 to 4 is asked three times.
        // `list` is declared inside the loop so that no layer sees the list already deleted for
        // the one before.
        for (std::int32_t layer = refer->FirstLayer(); layer <= refer->LastLayer(); ++layer) {
            KlayGeoList* list = nullptr;
            refer->GetLayerPadShapes(pads, layer, &list);
            KlayGeoList::Delete(list);
        }
    } else if (auto* pad = dynamic_cast<KlayPadRefer*>(primitive)) {
        KlayGeoList* list = nullptr;
        pad->GetShapes(&list);
        KlayGeoList::Delete(list);
    }
}

// Reads what every primitive offers, then passes it to two helpers that act only on the classes
// they know. Both TstWalkLayout and WalkOwner come through here, so a read added at this point
// applies to layouts, footprint layers and padstack owners alike.
void WalkPrimitive(KlayLayoutPrim* primitive)
{
    KgeoBoxRep box;
    primitive->BoundingBox(&box);
    KgeoPoint point;
    primitive->ReferencePoint(&point);
    if (const KgeoFigure* figure = primitive->GetFigure())
        figure->TypeCode();
    WalkProps(primitive->GetPropList());
    WalkPlacement(primitive);
    TstWalkMark(primitive);
}

std::int64_t WalkOwner(KlayPrimOwner* owner)
{
    std::int64_t visited = 0;
    KlayPrimOwnerIter it(owner);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next(), ++visited)
        WalkPrimitive(primitive);
    return visited;
}

// A toeprint is itself a layout, so its primitives are walked by TstWalkLayout. Their number is
// dropped, and WalkFootprint counts the toeprint as one.
void WalkToeprint(KlayToeprint* toeprint)
{
    TstWalkLayout(toeprint);
    for (std::int32_t i = 0; i < toeprint->GetPairCount(); ++i) {
        KgeoPoint first;
        KgeoPoint second;
        toeprint->GetPointPairAt(&first, &second, i);
    }
}

// Counts the footprint, each layer with its primitives, each toeprint, and the primitives of the
// padstack owner. One layer with three primitives and two toeprints give 1 + 4 + 2 = 7 when there
// is no such owner.
int WalkFootprint(KlayFootprint* footprint)
{
    int visited = 1;
    footprint->GetDictName();
    footprint->GetLibraryItem();
    KlayLayerIter layers(footprint);
    for (KlayLayer* layer = layers.First(); layer; layer = layers.Next())
        visited += 1 + static_cast<int>(WalkOwner(layer));
    KlayFootPadIter pads(footprint);
    for (KlayToeprint* toeprint = pads.First(); toeprint; toeprint = pads.Next(), ++visited)
        WalkToeprint(toeprint);
    // The referenced object may be null or of another class; the cast then gives null and nothing
    // is added. The owner itself is not counted, only its primitives.
    if (auto* padstacks = dynamic_cast<KlayPrimOwner*>(footprint->GetRefObject()))
        visited += static_cast<int>(WalkOwner(padstacks));
    return visited;
}

int WalkLibrary(KlayFootContainer* library)
{
    int visited = 1;
    for (std::int32_t i = 0; i < library->RecordCount(); ++i)
        library->GetRecord(i);
    if (const KlayPadMgr* pads = library->PadManager()) {
        // Entries are numbered from 1 and the last number equals EntryCount, so the loop includes
        // it. Numbers without a pad give null and are skipped; the padstack loop below works the
        // same way.
        for (std::int32_t n = 1; n <= pads->EntryCount(); ++n) {
            if (const KlayPadTemp* pad = pads->GetByNumber(n); pad && ++visited) {
                KgeoBoxRep box;
                pad->GetShapesBox(&box);
                pad->GetNameText();
            }
        }
    }
    if (const KlayPadstkMgr* padstacks = library->PadstkManager()) {
        for (std::int32_t n = 1; n <= padstacks->EntryCount(); ++n) {
            if (const KlayPadstk* padstack = padstacks->GetByNumber(n); padstack && ++visited) {
                KgeoBoxRep box;
                padstack->GetFullBox(&box);
                padstack->GetNameText();
            }
        }
    }
    if (const KlayPadstkGrpMgr* groups = library->PadstkGrpManager())
        visited += WalkDictionary(groups->Dictionary());
    if (const KlayFootprintMgr* footprints = library->FootprintManager()) {
        // Iterates here instead of calling WalkDictionary, because each footprint has to be walked
        // in depth. Entries that are not footprints are neither read nor counted.
        KlayDictIter it(footprints->Dictionary());
        for (KlayObject* object = it.Begin(); object; object = it.Next())
            if (auto* footprint = dynamic_cast<KlayFootprint*>(object))
                visited += WalkFootprint(footprint);
    }
    return visited;
}

// Tries the classes in turn and takes the first match. The general KlayObject test stands last, so
// it catches only what no earlier branch claimed; a new specific class belongs above it. Any
// non-null object counts at least 1, even when no branch matches.
int WalkObject(PkObject* object)
{
    if (!object)
        return 0;
    // A nonzero count means a family root was recognised and fully walked, so the remaining tests
    // are skipped.
    if (const int visited = TstWalkFamilyRoot(object))
        return visited;
    if (auto* library = dynamic_cast<KlayFootContainer*>(object))
        return WalkLibrary(library);
    if (auto* layout = dynamic_cast<KlayLayout*>(object))
        return 1 + static_cast<int>(TstWalkLayout(layout));
    if (auto* table = dynamic_cast<KlayStringTbl*>(object)) {
        // Table indices start at 1, so the loop runs up to and including Count. The texts are read
        // but add nothing to the result.
        for (std::int32_t i = 1; i <= table->Count(); ++i)
            table->GetText(i);
    } else if (auto* dictionary = dynamic_cast<KlayDictionary*>(object)) {
        return 1 + WalkDictionary(dictionary);
    } else if (auto* trash = dynamic_cast<KlayTrashMngr*>(object)) {
        return 1 + WalkList(trash, KlayTrash::ListKind());
    } else if (auto* configs = dynamic_cast<KlayConfigMgr*>(object)) {
        return 1 + WalkList(configs, KlayConfig::ListKind());
    } else if (auto* properties = dynamic_cast<KlayPropObject*>(object)) {
        WalkProps(&properties->List());
    } else if (auto* named = dynamic_cast<KlayObject*>(object)) {
        WalkProps(named->GetPropList());
    }
    return 1;
}

}  // namespace

// Counts the primitives only, without the layout; WalkObject adds 1 for that. Toeprints nested in
// footprints also come through here, by way of WalkToeprint.
std::int64_t TstWalkLayout(KlayLayout* layout)
{
    std::int64_t visited = 0;
    KlayLayoutIter it(layout);
    for (KlayLayoutPrim* primitive = it.First(); primitive; primitive = it.Next(), ++visited)
        WalkPrimitive(primitive);
    return visited;
}

int TstWalkLayoutRoots(KlayDatabase& database)
{
    int visited = 0;
    // Each index is asked for both through CachedRoot and through Root, and an object that both
    // return is walked and counted twice. The total is therefore a number of visits, not of
    // distinct objects.
    for (int n = 0; n < KlayRootCount; ++n) {
        visited += WalkObject(database.CachedRoot(n));
        visited += WalkObject(database.Root(n));
    }
    database.GetKind();
    // C++ leaves the order in which these four walks run unspecified, so none of them may depend
    // on another having run first.
    return visited + TstWalkParamRoot(database) + TstWalkMrlRoots(database) +
           static_cast<int>(TstWalkLogicalBoard(database).Objects()) +
           static_cast<int>(TstWalkRuleRoot(database.StoreDatabase()).Objects());
}
