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

constexpr int kPinList = 3;

template <class Pin>
int Toggle(std::vector<Pin*>& selected, Pin* pin, int toggle)
{
    if (pin == nullptr)
        return 0;
    auto found = std::find(selected.begin(), selected.end(), pin);
    if (found != selected.end()) {
        if (toggle == 0)
            return 0;
        selected.erase(found);
        return 1;
    }
    selected.push_back(pin);
    return 1;
}

}  // namespace

int KhbvContext::SelectedPinCount() const
{
    return static_cast<int>((openMode_ & kFootprintData) != 0 ? selectedFootprintPins.size() : selectedBoardPins.size());
}

int KhbvContext::SelectFootprintPin(KhbvPinEntry* pin, int toggle)
{
    return Toggle(selectedFootprintPins, pin, toggle);
}

int KhbvContext::SelectBoardPin(KhbvPinRecord* pin, int toggle)
{
    if (pin == nullptr)
        return 0;
    const KhbvCompRecord* component = database_->Components().FindByNumber(pin->component);
    if (component == nullptr || component->placed == 0)
        return 0;
    return Toggle(selectedBoardPins, pin, toggle);
}

void KhbvContext::UpdatePinHighlights()
{
    KgrDisplayList* list = GraphicsContext() != nullptr ? GraphicsContext()->DisplayList() : nullptr;
    KAppCanvas* canvas = MainCanvas();
    KgrDevice* device = canvas != nullptr ? canvas->device : nullptr;
    if (device != nullptr && list != nullptr) {
        device->BeginBatch();
        device->SetColor(154);
        device->SetFillPattern(0);
        device->DrawDisplayKey2(2, kPinList);
        device->EndBatch();
    }
    if (list != nullptr)
        list->RemoveKey2(2, kPinList);
    ClearHighlight(kPinList);
    const bool footprint = (openMode_ & kFootprintData) != 0;
    std::vector<const KhbvDBPrim*> found;
    for (KChainIterator l(database_->Layers()); l.Current() != nullptr; l.Step()) {
        const auto* layer = static_cast<const KhbvDBLayer*>(l.Current());
        const KhbvDispLayer* shown = database_->LayerListA().Find(layer->Name() != nullptr ? layer->Name() : "",
                                                                 layer->DataSide() == 1 ? 0 : 1);
        if (shown == nullptr || shown->Visible() == 0)
            continue;
        for (KChainIterator n(layer->Nouns()); n.Current() != nullptr; n.Step()) {
            for (KChainIterator p(static_cast<const KhbvDBNoun*>(n.Current())->Prims()); p.Current(); p.Step()) {
                const auto* prim = static_cast<const KhbvDBPrim*>(p.Current());
                const bool selected =
                    footprint ? std::any_of(selectedFootprintPins.begin(), selectedFootprintPins.end(),
                                            [&](const KhbvPinEntry* pin) {
                                                return prim->TerminalName() != nullptr && pin->name == prim->TerminalName();
                                            })
                              : std::any_of(selectedBoardPins.begin(), selectedBoardPins.end(), [&](const KhbvPinRecord* pin) {
                                    return prim->ComponentNumber() == pin->component && prim->PinIndex() == pin->index;
                                });
                if (selected && prim->FigureCount() > 0)
                    found.push_back(prim);
            }
        }
    }
    for (const KhbvDBPrim* prim : found) {
        if (list == nullptr)
            break;
        KhbvAddPrimToDisplayList(*list, 2, kPinList, *prim);
    }
    AddHighlight(found, kPinList);
    if (device != nullptr && list != nullptr) {
        device->BeginBatch();
        device->SetColor(152);
        device->SetFillPattern(0);
        device->DrawDisplayKey2(2, kPinList);
        device->EndBatch();
    }
    RaiseSelPinUpdated();
}
