// Walking the family roots and the marks of a layout: see family_walker.h.
#include "testing/layout/family_walker.h"

#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_dim_leader.h"
#include "model/layout/klay_dimension.h"
#include "model/layout/klay_grp_dimension.h"
#include "model/layout/klay_information.h"
#include "model/layout/klay_message.h"
#include "model/layout/klay_noun_refer.h"
#include "model/layout/kpart_container.h"
#include "model/layout/kpart_func_term.h"
#include "model/layout/kpart_function.h"
#include "model/layout/kpart_gate_def.h"
#include "model/layout/kpart_part.h"
#include "model/layout/kpart_part_term.h"
#include "model/layout/kpart_pin_assign.h"
#include "model/layout/kpart_stock_info.h"
#include "model/layout/kpkg_container.h"
#include "model/layout/kpkg_package.h"
#include "model/layout/ktech_cond_layer.h"
#include "model/layout/ktech_container.h"
#include "model/layout/ktech_layer_map.h"
#include "model/layout/ktech_tech.h"

namespace {

// Counts the entries that yield an object; a list of three with one null entry gives 2. GetAt is
// called on every index, so the walk touches the null ones as well.
int WalkIds(const KpartIdList& list)
{
    int visited = 0;
    for (std::int32_t i = 0; i < list.Count(); ++i)
        visited += list.GetAt(i) ? 1 : 0;
    return visited;
}

// Calls the getters for the reading they do and drops their results. `map` is null when the
// technology has no layer map, and FindMapEntry is then called with null. The result is 1 for any
// layer and 0 for a null one, however much was read.
int WalkLayer(KtechLayer* layer, const KtechLayerMap* map)
{
    if (!layer)
        return 0;
    layer->GetName();
    layer->GetNumber();
    layer->GetLayerType();
    layer->GetLayoutLayer();
    layer->GetFlag();
    layer->FindMapEntry(map);
    // Two separate tests instead of an else-if, so a layer that matches both classes has both its
    // companion and its associated layers read.
    if (auto* board = dynamic_cast<KtechBoardLayer*>(layer))
        board->GetCompanion();
    if (auto* cond = dynamic_cast<KtechCondLayer*>(layer))
        for (std::int32_t i = 0; i < cond->AssocCount(); ++i)
            cond->AssocAt(i).layer.Get();
    return 1;
}

// The count starts at 1 for the container and grows by layers only: technologies and map entries
// are read but not counted. One technology with four layers gives 5.
int WalkTechnology(KtechContainer* root)
{
    int visited = 1;
    KlayListIter it(root, KtechTech::ListKind());
    for (PkObject* object = it.First(); object; object = it.Next()) {
        auto* tech = dynamic_cast<KtechTech*>(object);
        if (!tech)
            continue;
        const KtechLayerMap* map = nullptr;
        // The loop does not stop at the first match, so with several layer maps the last one is
        // used for every layer below.
        for (const KlayRef& ref : tech->further)
            if (auto* found = dynamic_cast<KtechLayerMap*>(ref.Get()))
                map = found;
        // The null test on `map` sits in the loop condition, so a technology without a map skips
        // the entries but still has its layers walked.
        for (std::int32_t i = 0; map && i < map->EntryCount(); ++i)
            if (const KtechLayerMapEntry* entry = map->EntryAt(i))
                for (std::int32_t j = 0; j < entry->boardLayers.Count(); ++j)
                    entry->boardLayers.ObjectAt(j);
        // Steps through the layer lists by number, which needs the constants from KtechFootList to
        // KtechSubList to stay consecutive. A layer standing in two lists is counted twice.
        for (int list = KtechFootList; list <= KtechSubList; ++list)
            for (std::int32_t i = 0; i < tech->List(list).Count(); ++i)
                visited += WalkLayer(tech->LayerAt(list, i), map);
    }
    return visited;
}

// Counts what hangs from the function, not the function itself; WalkPartDictionary adds that one
// when it steps past the object.
int WalkFunction(KpartFunction* function)
{
    int visited = WalkIds(function->Owned());
    if (const KpartGateTable* gates = function->GateTable())
        visited += WalkIds(gates->functions);
    return visited;
}

int WalkPart(KpartPart* part)
{
    int visited = WalkIds(part->Owned()) + WalkIds(part->StockInfo());
    // `++visited` inside the condition counts the terminal and is nonzero here, because the count
    // never goes below 0. It therefore lets the body run for every non-null terminal.
    for (std::int32_t i = 0; i < part->TermCount(); ++i)
        if (KpartPartTerm* term = part->GetTermAt(i); term && ++visited)
            term->PadName();
    // The pin assignment counts as one object of its own in addition to its functions.
    if (KpartPinAssign* assign = part->GetPinAssign())
        visited += 1 + WalkIds(assign->Functions());
    return visited;
}

// Serves the dictionaries of both the part and the package container, hence the mix of classes
// tested. Each object counts once through the loop step, whatever its class, and the branches add
// only what it holds: a package owning three objects gives 4.
int WalkPartDictionary(KlayDictionary* dictionary)
{
    int visited = 0;
    KlayDictIter it(dictionary);
    // A null dictionary gives 0, because Begin is then never called on the iterator.
    for (KlayObject* object = dictionary ? it.Begin() : nullptr; object; object = it.Next(), ++visited) {
        if (auto* part = dynamic_cast<KpartPart*>(object))
            visited += WalkPart(part);
        else if (auto* function = dynamic_cast<KpartFunction*>(object))
            visited += WalkFunction(function);
        else if (auto* assign = dynamic_cast<KpartPinAssign*>(object))
            visited += WalkIds(assign->Functions());
        else if (auto* info = dynamic_cast<KpartStockInfo*>(object))
            info->GetPart();
        else if (auto* package = dynamic_cast<KpkgPackage*>(object))
            visited += WalkIds(package->Owned());
    }
    return visited;
}

}  // namespace

// A recognised root gives at least 1, since the container itself is counted. WalkObject in the
// layout walker relies on this: it takes 0 to mean that the object is no family root and tries its
// other classes.
int TstWalkFamilyRoot(PkObject* root)
{
    if (auto* tech = dynamic_cast<KtechContainer*>(root))
        return WalkTechnology(tech);
    int visited = 0;
    if (auto* parts = dynamic_cast<KpartContainer*>(root)) {
        // The container's slots are walked in two ranges: up to KpartFunctionDict they are
        // dictionaries and are walked in depth, and from there to kRefCount they are plain
        // references, counted when they resolve. A new dictionary slot has to fall in the first
        // range to be walked.
        for (int i = KpartPartDict; i <= KpartFunctionDict; ++i)
            visited += WalkPartDictionary(parts->Dictionary(i));
        for (int i = KpartFunctionDict + 1; i < KpartContainer::kRefCount; ++i)
            visited += parts->Ref(i).Get() ? 1 : 0;
        return 1 + visited;
    }
    if (auto* packages = dynamic_cast<KpkgContainer*>(root)) {
        for (int i = KpkgPackageDict; i <= KpkgPkgTypeDict; ++i)
            visited += WalkPartDictionary(packages->Dictionary(i));
        return 1 + visited;
    }
    return 0;
}

// The branches form one else-if chain, so a primitive is handled by the first class it matches and
// the order matters for any class derived from another. Primitives of other classes, and null,
// pass through untouched.
void TstWalkMark(KlayLayoutPrim* primitive)
{
    if (auto* information = dynamic_cast<KlayInformation*>(primitive)) {
        KlayMessageIter it(information);
        // A message may have no detail and a detail no shape, so both are tested before the figure
        // is asked for its type.
        for (KlayMessage* message = it.First(); message; message = it.Next())
            if (const KlayMessageDetail* detail = message->Detail(); detail && detail->shape.Shape())
                detail->shape.Shape()->GetFigure()->TypeCode();
    } else if (auto* group = dynamic_cast<KlayGrpDimension*>(primitive)) {
        KlayGrpDimensionIter it(group);
        for (KlayDimension* member = it.First(); member; member = it.Next())
            member->Figure();
    } else if (auto* message = dynamic_cast<KlayMessage*>(primitive)) {
        message->GetInformation();
    } else if (auto* dimension = dynamic_cast<KlayDimension*>(primitive)) {
        dimension->Group();
        if (const KpatDimension* figure = dimension->Figure(); figure && figure->Text())
            figure->Text()->TypeCode();
    } else if (auto* refer = dynamic_cast<KlayNounRefer*>(primitive)) {
        refer->GetLinkedObject();
        KgeoPoint attach;
        refer->GetAttachPoint(&attach);
    } else if (auto* assembly = dynamic_cast<KlayBoardAssy*>(primitive)) {
        assembly->GetLinkedObject();
    }
}
