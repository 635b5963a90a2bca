// KhbvBaseEH: choosing pins with the mouse in pin selection. The candidates under the pointer are the
// primitives of the hit test that belong to a pin: on a footprint those with a pin name (a pin of the
// footprint's pin list), on a board those with a component and a pin index (a pin record of the
// component table, on the target board when one is set).
//
// A chain of clicks at one place steps through the pins lying there: the first click selects the first pin
// (adding it to the selection with Shift, else replacing the selection), each further click or "next"
// replaces it by the next pin that this chain has not picked yet. When none is left the chain ends and the
// next click there starts again from the first pin.
#include "viewer/core/khbv_base_eh.h"

#include "geometry/kgeo_box.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_pin_list.h"
#include "viewer/core/khbv_popup_menus.h"

#include <algorithm>

namespace {

// The first pin that `pinOf` gives for a primitive of the hit test at a point, from a running index on
// (primitives it gives none for are passed over), with the running index of its primitive.
template <class Pin, class PinOf>
Pin* FirstPinHit(KhbvDisplayDB& database, const KgeoPoint& at, const KgeoBox& pick, int start, bool forward,
                 int* running, PinOf pinOf)
{
    for (;;) {
        KhbvHit hit;
        const int found = database.HitTest(&hit, at, pick, pick, start, forward);
        if (found < 0 || hit.prim == nullptr)
            return nullptr;
        if (Pin* pin = pinOf(*hit.prim)) {
            *running = found;
            return pin;
        }
        start = found + 1;
    }
}

}  // namespace

KhbvPinEntry* KhbvBaseEH::FindFootprintPin(const KgeoPoint& at, int start, int* running)
{
    KhbvDisplayDB& database = context_->DisplayDatabase();
    const auto pinOf = [&](const KhbvDBPrim& prim) { return database.Terminals().FindByName(prim.TerminalName()); };
    return FirstPinHit<KhbvPinEntry>(database, at, PickBoxAt(at), start, context_->reverseOrder == 0, running, pinOf);
}

KhbvPinRecord* KhbvBaseEH::FindBoardPin(const KgeoPoint& at, int start, int* running)
{
    KhbvDisplayDB& database = context_->DisplayDatabase();
    const auto pinOf = [&](const KhbvDBPrim& prim) -> KhbvPinRecord* {
        if (prim.ComponentNumber() <= 0 || prim.PinIndex() <= 0 || !context_->OnTargetBoard(prim))
            return nullptr;
        const KhbvCompRecord* record = database.Components().FindByNumber(prim.ComponentNumber());
        return record != nullptr ? record->FindPinByIndex(prim.PinIndex()) : nullptr;
    };
    return FirstPinHit<KhbvPinRecord>(database, at, PickBoxAt(at), start, context_->reverseOrder == 0, running, pinOf);
}

KhbvBaseEH::PinPick KhbvBaseEH::FindPinCandidate(const KgeoPoint& at, int start, bool skipPicked, int* running)
{
    if (!context_->IsDataOpen() || at.x == kUnset)
        return {};
    const bool footprint = (context_->OpenMode() & KhbvContext::kFootprintData) != 0;
    for (;;) {
        PinPick pin;
        if (footprint)
            pin.entry = FindFootprintPin(at, start, running);
        else
            pin.record = FindBoardPin(at, start, running);
        if (!pin || !skipPicked || std::find(pickedPins_.begin(), pickedPins_.end(), pin) == pickedPins_.end())
            return pin;
        start = *running + 1;
    }
}

void KhbvBaseEH::TakePin(const PinPick& pin, int running)
{
    candidate_ = running;
    if (context_->popupMenuShown != 0)
        KhbvSetCanvasMenu(context_, new HbvRequestMenu(context_, KhbvMenusInJapanese()));
    pickedPins_.push_back(pin);
    context_->UpdatePinHighlights();
    context_->RaiseCanvasUpdated();
}

int KhbvBaseEH::SelectPinAt(const KgeoPoint& at, int keep)
{
    if (candidate_ != -1)
        return NextPinAt(at);
    pickedPins_.clear();
    int running = -1;
    const PinPick pin = FindPinCandidate(at, 0, false, &running);
    if (!pin) {
        if (at == pickPoint_)
            pickPoint_ = {kUnset, kUnset};
        return 0;
    }
    if (keep == 0) {
        context_->selectedBoardPins.clear();
        context_->selectedFootprintPins.clear();
    }
    if (pin.entry != nullptr)
        context_->SelectFootprintPin(pin.entry, 0);
    else
        context_->SelectBoardPin(pin.record, 0);
    pickPoint_ = at;
    TakePin(pin, running);
    return 1;
}

int KhbvBaseEH::NextPinAt(const KgeoPoint& at)
{
    int running = -1;
    const PinPick pin = FindPinCandidate(at, candidate_ + 1, true, &running);
    if (!pin) {
        // Every pin here has been picked: the chain ends, and the next click starts it again.
        pickPoint_ = {kUnset, kUnset};
        candidate_ = -1;
        return 0;
    }
    if (pin.entry != nullptr)
        context_->ReplaceLastFootprintPin(pin.entry->number);
    else
        context_->ReplaceLastBoardPin(pin.record->component, pin.record->index);
    TakePin(pin, running);
    return 1;
}

const char* KhbvBaseEH::PinText(const KgeoPoint& at)
{
    pinText_.clear();
    if (!context_->IsPinSelectMode() || !context_->IsDataOpen())
        return pinText_.c_str();
    int running = -1;
    const PinPick pin = FindPinCandidate(at, 0, false, &running);
    if (pin.entry != nullptr && pin.entry->name.Text() != nullptr) {
        pinText_ = pin.entry->name.Text();
    } else if (pin.record != nullptr) {
        const KhbvCompRecord* record = context_->DisplayDatabase().Components().FindByNumber(pin.record->component);
        if (record != nullptr && record->reference.Text() != nullptr && pin.record->name.Text() != nullptr)
            pinText_ = std::string(record->reference.Text()) + " " + pin.record->name.Text();
    }
    return pinText_.c_str();
}
