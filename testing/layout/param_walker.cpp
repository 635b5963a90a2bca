// Walking the parameter root of a layout database: see param_walker.h.
#include "testing/layout/param_walker.h"

#include "model/layout/klay_database.h"
#include "model/params/kpara_cam_params.h"
#include "model/params/kpara_container.h"
#include "model/params/kpara_lay_param.h"
#include "model/params/kpara_lay_place.h"
#include "model/params/kpara_lay_tools.h"
#include "model/params/kpara_layer_refs.h"
#include "model/params/kpara_owning_table.h"
#include "model/params/kpara_place_commands.h"
#include "model/params/kpara_place_param.h"
#include "model/params/kpara_tool_holders.h"
#include "model/params/kpara_view_settings.h"
#include "model/params/kpara_wir2_cmpr.h"
#include "model/params/kpara_wir_cmpr.h"
#include "testing/layout/visit_once.h"


namespace {

// The walk: each object once (TstVisitOnce), read whole by Visit.
class Walk : public TstVisitOnce {
public:
    using TstVisitOnce::Push;
    // Resolves each item of the array to its object and pushes that. Declaring this overload would
    // hide the inherited Push, which is why the class brings it back with a using declaration.
    void Push(const KlayWordArray& references)
    {
        for (std::int32_t i = 0; i < references.Count(); ++i)
            Push(references.ObjectAt(i));
    }
    template <class Array>
    void PushAll(const Array& refs)
    {
        for (const KlayRef& ref : refs)
            Push(ref);
    }
    // Visit pushes further objects while the run is under way, and this is how the walk gets from
    // the starting objects to any depth.
    int Run() { return TstVisitOnce::Run([this](PkObject* object) { Visit(object); }); }

private:
    void Visit(PkObject* object);
};

// Reads every entry of a typed table without making one.
template <class Owner>
void ReadEntries(const Owner& owner, std::int32_t count)
{
    // The entries found are dropped; the lookup itself is the point, as it makes the stored data
    // of each entry be read.
    for (std::int32_t i = 0; i < count; ++i)
        owner.FindEntry(i);
}

// The first matching class wins, so a class derived from another one tested here would have to
// come before it. An object that matches no branch has no references followed from here. A new
// parameter class that holds references needs its own branch, or the walk stops at it.
void Walk::Visit(PkObject* object)
{
    if (auto* tools = dynamic_cast<KparaLayTools*>(object)) {
        for (int k = 0; k < 3; ++k)
            Push(tools->Reference(k));
        // Nothing is kept from this call; it is made for the reading it does, as are the GetFlag20
        // calls below.
        KparaWireBondFlag(tools);
    } else if (auto* wire = dynamic_cast<KparaLayWire*>(object)) {
        PushAll(wire->Values().refs);
    } else if (auto* util = dynamic_cast<KparaLayUtil*>(object)) {
        PushAll(util->Values().refs);
    } else if (auto* cam = dynamic_cast<KparaCamTools*>(object)) {
        PushAll(cam->Values().refs);
    } else if (auto* command = dynamic_cast<KparaCamComCmdParam*>(object)) {
        PushAll(command->Values().refs);
    } else if (auto* move = dynamic_cast<KparaMoveCompParam*>(object)) {
        PushAll(move->Values().refs);
    } else if (auto* place = dynamic_cast<KparaLayPlace*>(object)) {
        // This holder keeps its references in four forms: a plain set, a single one, a set of word
        // arrays and a counted list. Each has to be pushed separately.
        PushAll(place->refs);
        Push(place->single);
        for (const KlayWordArray& array : place->refArrays)
            Push(array);
        for (std::int32_t i = 0; i < place->refLists.Count(); ++i)
            Push(place->refLists[i]);
    } else if (auto* placement = dynamic_cast<KparaPlaceParam*>(object)) {
        // Of all the slots only this one holds references to objects, and it may be absent.
        if (const KparaPlaceSlot* slot = placement->SlotAt(KparaPlaceParam::kInfoSlot)) {
            for (std::int32_t i = 0; i < slot->infoLists.Count(); ++i)
                Push(slot->infoLists[i]);
        }
    } else if (auto* table = dynamic_cast<KparaOwningTable*>(object)) {
        Push(table->Entries());
    } else if (auto* set = dynamic_cast<KparaLayerRefs*>(object)) {
        Push(set->Bitmaps());
    } else if (auto* wiring = dynamic_cast<Kpara_WIR_CmPr*>(object)) {
        wiring->GetFlag20();
        ReadEntries(*wiring, wiring->Entries().Count());
    } else if (auto* wiring2 = dynamic_cast<Kpara_WIR2_CmPr*>(object)) {
        wiring2->GetFlag20();
        ReadEntries(*wiring2, wiring2->Entries().Count());
    } else if (auto* layout = dynamic_cast<KparaLayParam*>(object)) {
        ReadEntries(*layout, layout->Entries().Count());
    }
}

}  // namespace

int TstWalkParamRoot(KlayDatabase& database)
{
    // A missing root and a root of another class both give a null pointer here, and the walk then
    // reports 0 objects.
    auto* root = dynamic_cast<KparaContainer*>(database.GetParamRoot());
    if (!root)
        return 0;
    const KparaViewSettings settings = KparaReadViewSettings(root);
    Walk walk;
    // The three tools are pushed from the settings and not found through the list. One that is
    // also in the list is still visited once.
    walk.Push(settings.params.firstTool);
    walk.Push(settings.params.layTools);
    walk.Push(settings.params.thirdTool);
    KparaListIter it(root);
    for (KparaParaBase* param = it.First(); param; param = it.Next())
        walk.Push(param);
    // The root is not pushed above, so it is added by hand: a root with three separate tools, an
    // empty list and no further references gives 4.
    return 1 + walk.Run();
}
