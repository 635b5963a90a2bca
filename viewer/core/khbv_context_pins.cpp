// KhbvContext: pin selection. Footprint data selects entries of the footprint's pin list, other data pin
// records of the component table; the selected pins' primitives on visible layers are highlighted.
#include "viewer/core/khbv_context.h"

#include "geometry/kgeo_figure.h"
#include "graphics/kgr_context.h"
#include "graphics/kgr_device.h"
#include "graphics/kgr_display_list.h"
#include "ui/kapp_app.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_pin_list.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps two pin selections, one for footprint data and one for all other data, and turns the
// current one into highlighted figures. The footprint bit of openMode_ decides which vector the
// count, the getters and the highlight pass read. Selecting or replacing a pin only edits a
// vector; UpdatePinHighlights has to run afterwards for the picture to follow. The vectors hold
// plain pointers to pins found in the database, and nothing here deletes them.
constexpr int kPinList = 3;

// The result tells whether the selection changed, not whether the pin is selected: a selected pin
// met with toggle 0 stays in place and gives 0.
template <class Pin>
int Toggle(std::vector<Pin*>& selected, Pin* pin, int toggle)
{
    if (pin == nullptr)
        return 0;
    auto found = std::find(selected.begin(), selected.end(), pin);
    if (found != selected.end()) {
        if (toggle == 0)
            return 0;
        // Erasing keeps the order of the others, so the back of the vector stays the pin added
        // last, which the ReplaceLast methods rely on.
        selected.erase(found);
        return 1;
    }
    selected.push_back(pin);
    return 1;
}

}  // namespace

bool KhbvContext::OnTargetBoard(const KhbvDBPrim& prim) const
{
    // A negative targetBoard accepts the primitives of every board.
    return targetBoard < 0 || prim.AssemblyNumber() == targetBoard;
}

int KhbvContext::SelectedPinCount() const
{
    return static_cast<int>((openMode_ & kFootprintData) != 0 ? selectedFootprintPins.size() : selectedBoardPins.size());
}

KhbvPinEntry* KhbvContext::SelectedFootprintPinAt(int i) const
{
    // The index is checked against the footprint vector alone, and under other data the answer is
    // null whatever that vector still holds.
    if ((openMode_ & kFootprintData) == 0 || i < 0 || i >= static_cast<int>(selectedFootprintPins.size()))
        return nullptr;
    return selectedFootprintPins[static_cast<std::size_t>(i)];
}

KhbvPinRecord* KhbvContext::SelectedBoardPinAt(int i) const
{
    if ((openMode_ & kFootprintData) != 0 || i < 0 || i >= static_cast<int>(selectedBoardPins.size()))
        return nullptr;
    return selectedBoardPins[static_cast<std::size_t>(i)];
}

int KhbvContext::ReplaceLastFootprintPin(std::int32_t number)
{
    // The last pin goes before the new one is looked up, so an unknown number still shortens the
    // selection: 3 and 5 selected, then 99 not found, leaves 3 and returns 0.
    if (!selectedFootprintPins.empty())
        selectedFootprintPins.pop_back();
    KhbvPinEntry* pin = database_->Terminals().FindByNumber(number);
    SelectFootprintPin(pin, 0);
    // The vector is searched because the select call gives 0 for a pin that was selected already,
    // which counts as success here.
    return pin != nullptr && std::find(selectedFootprintPins.begin(), selectedFootprintPins.end(), pin) != selectedFootprintPins.end()
               ? 1
               : 0;
}

int KhbvContext::ReplaceLastBoardPin(std::int32_t component, std::int32_t pinIndex)
{
    if (!selectedBoardPins.empty())
        selectedBoardPins.pop_back();
    const KhbvCompRecord* record = database_->Components().FindByNumber(component);
    KhbvPinRecord* pin = record != nullptr ? record->FindPinByIndex(pinIndex) : nullptr;
    SelectBoardPin(pin, 0);
    // SelectBoardPin may refuse the pin of an unplaced component; the search then finds nothing
    // and the result is 0.
    return pin != nullptr && std::find(selectedBoardPins.begin(), selectedBoardPins.end(), pin) != selectedBoardPins.end()
               ? 1
               : 0;
}

int KhbvContext::SelectFootprintPin(KhbvPinEntry* pin, int toggle)
{
    return Toggle(selectedFootprintPins, pin, toggle);
}

int KhbvContext::SelectBoardPin(KhbvPinRecord* pin, int toggle)
{
    if (pin == nullptr)
        return 0;
    // The component is looked up at each call, so a pin whose component is unknown or unplaced is
    // neither added nor taken out.
    const KhbvCompRecord* component = database_->Components().FindByNumber(pin->component);
    if (component == nullptr || component->placed == 0)
        return 0;
    return Toggle(selectedBoardPins, pin, toggle);
}

void KhbvContext::UpdatePinHighlights()
{
    ClearHighlightLists();
    KgrDisplayList* list = GraphicsContext() != nullptr ? GraphicsContext()->DisplayList() : nullptr;
    const bool footprint = (openMode_ & kFootprintData) != 0;
    std::vector<const KhbvDBPrim*> found;
    for (KChainIterator l(database_->Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        // The display layer is found by name and side: data side 1 is looked up as 0, any other as
        // 1, and a nameless layer as an empty name.
        const KhbvDispLayer* shown = database_->LayerListA().Find(layer->Name() != nullptr ? layer->Name() : "",
                                                                 layer->DataSide() == 1 ? 0 : 1);
        if (shown == nullptr || shown->Visible() == 0)
            continue;
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            for (KChainIterator p(static_cast<const KhbvDBNoun*>(n.Current())->Prims()); p.Current(); p.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                // Footprint pins match by terminal name, so a primitive without one never matches;
                // board pins need both the component number and the pin index to agree.
                const bool selected =
                    footprint ? std::any_of(selectedFootprintPins.begin(), selectedFootprintPins.end(),
                                            [&](const KhbvPinEntry* pin) {
                                                return prim->TerminalName() != nullptr && pin->name == prim->TerminalName();
                                            })
                              : std::any_of(selectedBoardPins.begin(), selectedBoardPins.end(), [&](const KhbvPinRecord* pin) {
                                    return prim->ComponentNumber() == pin->component && prim->PinIndex() == pin->index;
                                });
                if (selected && prim->FigureCount() > 0 && OnTargetBoard(*prim))
                    found.push_back(prim);
            }
        }
    }
    for (const KhbvDBPrim* prim : found) {
        // Without a display list no figures are added, yet the primitives found still go to
        // AddHighlight below.
        if (list == nullptr)
            break;
        KhbvAddPrimToDisplayList(*list, 2, kPinList, *prim);
    }
    AddHighlight(found, kPinList);
    DrawHighlights(MainCanvas());
    RaiseSelPinUpdated();
}
