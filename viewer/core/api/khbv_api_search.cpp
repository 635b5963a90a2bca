// The C interface: searches, lists, queries and the pick chain (see khbv_api_search.h).
#include "viewer/core/api/khbv_api_search.h"

#include "foundation/k_arrays.h"
#include "foundation/k_sort.h"
#include "foundation/k_string.h"
#include "platform/com/com_variant.h"
#include "viewer/core/khbv_base_eh.h"
#include "viewer/core/khbv_comp_table.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"
#include "viewer/core/khbv_figures.h"
#include "viewer/core/khbv_pin_list.h"

#include <algorithm>

namespace {

// Runs searches, lists names, answers queries and keeps the picked pins of the open data. Searches
// go to the top viewer handler, while lists and queries read the display database, on board data
// narrowed by the context's targetBoard. The open mode decides the path for pins: footprint data
// uses the terminal list and selectedFootprintPins, other data the component records and
// selectedBoardPins. Both selections hold pointers to pin records, so they rely on those records
// staying in place.
constexpr std::int32_t kNotFound = 0x7fffffff;

// Folds a null context and a missing top handler into one null result, so callers need a single
// test.
KhbvBaseEH* Top(KhbvContext* context)
{
    return context != nullptr ? context->TopViewerHandler() : nullptr;
}

bool HasText(const char* text)
{
    return text != nullptr && *text != '\0';
}

// Tests one bit, so other bits of the open mode may be set at the same time.
bool FootprintData(const KhbvContext& context)
{
    return (context.OpenMode() & KhbvContext::kFootprintData) != 0;
}

// The record of a reference on board or panel data (of the target board when one is set).
const KhbvCompRecord* Component(KhbvContext* context, const char* reference)
{
    const KhbvBusyScope held(context);
    // Footprint data is turned away here, so the queries built on this helper answer 0 for it.
    if (context == nullptr || !HasText(reference) || !context->IsDataOpen() || FootprintData(*context))
        return nullptr;
    return context->DisplayDatabase().Components().FindByReference(reference, context->targetBoard);
}

// Sort callback: the arguments point to the array's KString elements, and a null text is compared
// as an empty one.
int ComparePinNames(const void* a, const void* b)
{
    const char* x = static_cast<const KString*>(a)->Text();
    const char* y = static_cast<const KString*>(b)->Text();
    return KStrNaturalCompareDigits(x != nullptr ? x : "", y != nullptr ? y : "");
}

// Selects (toggle 0 or 1) or drops (toggle -1) the pins the texts name. On a panel with a target board a
// "reference pin" text names the pin of that board's component.
void ApplyPins(KhbvContext* context, const KStringArray& pins, int toggle)
{
    const KhbvBusyScope held(context);
    // The context is dereferenced without a test; KhbvSelectPins and KhbvCancelPins check it, and
    // that data is open, before calling.
    const bool footprint = FootprintData(*context);
    KhbvDisplayDB& database = context->DisplayDatabase();
    for (int i = 0; i < pins.Count(); ++i) {
        const char* text = pins[i].Text();
        if (!HasText(text))
            continue;
        if (footprint) {
            KhbvPinEntry* pin = database.Terminals().FindByName(text);
            if (toggle < 0) {
                auto& list = context->selectedFootprintPins;
                // Takes out every copy of the pointer. A name that was not found gives a null pin,
                // which removes no real pin.
                list.erase(std::remove(list.begin(), list.end(), pin), list.end());
            } else {
                // The pin is null when the name was not found, so SelectFootprintPin has to accept
                // null; the same goes for SelectBoardPin below.
                context->SelectFootprintPin(pin, toggle);
            }
            continue;
        }
        KStringArray words;
        KhbvSplitString(text, words, " ");
        // "U1 3" gives two words and is used; "U1" alone or three words are skipped without an
        // error, so the function result does not show it.
        if (words.Count() != 2)
            continue;
        const KhbvCompRecord* record = database.Components().FindByReference(words[0].Text(), context->targetBoard);
        KhbvPinRecord* pin = record != nullptr ? record->FindPinByName(words[1].Text()) : nullptr;
        if (toggle < 0) {
            auto& list = context->selectedBoardPins;
            list.erase(std::remove(list.begin(), list.end(), pin), list.end());
        } else {
            context->SelectBoardPin(pin, toggle);
        }
    }
    // Done once after the loop, so a long list of pins costs one update of the highlights and one
    // callback.
    context->UpdatePinHighlights();
    context->RaiseCanvasUpdated();
}

}  // namespace

extern "C" {

// The terminal is optional: null is passed on as an empty string, while a missing or empty
// reference answers 0 before the handler is asked.
int KhbvSearchRef(KhbvContext* context, const char* reference, const char* terminal, int32_t zoom)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    if (top == nullptr || !HasText(reference))
        return 0;
    return top->SearchRef(KString(reference), KString(terminal != nullptr ? terminal : ""), zoom, nullptr);
}

int KhbvSearchNet(KhbvContext* context, const char* name, int32_t zoom)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr && HasText(name) ? top->SearchNet(KString(name), zoom, nullptr) : 0;
}

int KhbvSearchPin(KhbvContext* context, const char* pin, int32_t zoom)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr && HasText(pin) ? top->SearchPin(KString(pin), zoom) : 0;
}

int KhbvSearchBoardAssy(KhbvContext* context, const char* name, int32_t zoom)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr && HasText(name) ? top->SearchBoardAssy(KString(name), zoom) : 0;
}

// An empty list answers 0 without reaching the handler.
int KhbvCenteringPins(KhbvContext* context, const KStringArray* pins, int32_t zoom)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr && pins != nullptr && pins->Count() > 0 ? top->CenterPins(*pins, zoom) : 0;
}

// Asks whichever handler is on top now, which need not be the one that ran the last search.
int KhbvAskExistNext(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    KhbvBaseEH* top = Top(context);
    return top != nullptr ? top->HasNextCandidate() : 0;
}

void KhbvClearSelect(KhbvContext* context)
{
    const KhbvBusyScope held(context);
    if (KhbvBaseEH* top = Top(context))
        top->Cancel();
}

// Appends to two parallel arrays without clearing them. A component adds its reference with flag 0
// when not placed, 1 on the A side and 2 otherwise; its pins follow with flag -1. A placed A-side
// U1 with pins 1 and 2 adds the names U1, 1, 2 and the flags 1, -1, -1.
int KhbvGetAllRefs(KhbvContext* context, KStringArray* names, KhbvIntArray* flags)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || names == nullptr || flags == nullptr || !context->IsDataOpen())
        return 0;
    KhbvCompTable& table = context->DisplayDatabase().Components();
    // Sorts the database's own table, not a copy, so table positions noted before this call may no
    // longer fit.
    table.SortByReference();
    for (int i = 0; i < table.Count(); ++i) {
        const KhbvCompRecord* record = table.At(i);
        if (!record->IsInAssembly(context->targetBoard))
            continue;
        names->Add(record->reference);
        flags->Add(record->placed == 0 ? 0 : record->aSide != 0 ? 1 : 2);
        for (int p = 0; p < record->PinCount(); ++p) {
            names->Add(record->PinAt(p)->name);
            flags->Add(-1);
        }
    }
    return 1;
}

int KhbvGetAllNets(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || names == nullptr || !context->IsDataOpen())
        return 0;
    KhbvDisplayDB& database = context->DisplayDatabase();
    // A negative targetBoard means no single board is chosen, and the display nets are listed. The
    // cast gives both branches the common type KhbvNetMgr.
    const KhbvNetMgr& nets = context->targetBoard < 0 ? static_cast<KhbvNetMgr&>(database.DisplayNets())
                                                      : database.AssemblyNets();
    for (int i = 0; i < nets.Count(); ++i) {
        const KhbvDispNet* net = nets.At(i);
        // With a target board, a net's Value() is compared with the board number, so only that
        // board's nets are listed.
        if (context->targetBoard < 0 || net->Value() == context->targetBoard)
            names->Add(net->Name());
    }
    return 1;
}

int KhbvGetAllPins(KhbvContext* context, KStringArray* names)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || names == nullptr || !context->IsDataOpen() || !FootprintData(*context))
        return 0;
    const KhbvPinList& pins = context->DisplayDatabase().Terminals();
    for (int i = 0; i < pins.Count(); ++i)
        names->Add(pins.At(i)->name);
    // Sorts the whole array, so names the caller already had in it are sorted in with the new
    // ones.
    names->Sort(ComparePinNames);
    return 1;
}

// Both outputs are set to kNotFound before the other checks, so a failed query never leaves old
// coordinates behind. A component that is not placed counts as a failure even though its record
// exists.
int KhbvRefPoint(KhbvContext* context, const char* reference, const char* terminal, int32_t* x, int32_t* y)
{
    const KhbvBusyScope held(context);
    if (x == nullptr || y == nullptr)
        return 0;
    *x = *y = kNotFound;
    const KhbvCompRecord* record = Component(context, reference);
    if (record == nullptr || record->placed == 0)
        return 0;
    if (HasText(terminal)) {
        const KhbvPinRecord* pin = record->FindPinByName(terminal);
        // A named terminal that does not exist fails the query; the component's own position is
        // not used in its place.
        if (pin == nullptr)
            return 0;
        const KgeoPoint at = pin->PositionIn(context->targetBoard);
        *x = at.x;
        *y = at.y;
        return 1;
    }
    const KgeoPoint at = record->PositionIn(context->targetBoard);
    *x = at.x;
    *y = at.y;
    return 1;
}

int KhbvFootTermPoint(KhbvContext* context, const char* pin, int32_t* x, int32_t* y)
{
    const KhbvBusyScope held(context);
    if (x == nullptr || y == nullptr)
        return 0;
    *x = *y = kNotFound;
    // Besides footprint data being open, a footprint must have a name in the context; otherwise
    // the outputs stay at kNotFound.
    if (context == nullptr || !HasText(pin) || !context->IsDataOpen() || !FootprintData(*context) ||
        context->FootprintName().Length() == 0)
        return 0;
    const KhbvPinEntry* entry = context->DisplayDatabase().Terminals().FindByName(pin);
    if (entry == nullptr)
        return 0;
    *x = entry->position.x;
    *y = entry->position.y;
    return 1;
}

// The name is emptied first, so it is empty after any failure. The pin of a component that is not
// placed counts as not found.
int KhbvTermNetName(KhbvContext* context, const char* reference, const char* terminal, KString* name)
{
    const KhbvBusyScope held(context);
    if (name == nullptr)
        return 0;
    *name = KString("");
    const KhbvCompRecord* record = HasText(terminal) ? Component(context, reference) : nullptr;
    const KhbvPinRecord* pin = record != nullptr && record->placed != 0 ? record->FindPinByName(terminal) : nullptr;
    if (pin == nullptr)
        return 0;
    *name = pin->netName;
    return 1;
}

// Unlike KhbvTermNetName, this accepts a component that is not placed and leaves the caller's
// string untouched on failure.
int KhbvPartName(KhbvContext* context, const char* reference, KString* name)
{
    const KhbvBusyScope held(context);
    const KhbvCompRecord* record = name != nullptr ? Component(context, reference) : nullptr;
    if (record == nullptr)
        return 0;
    *name = record->partName;
    return 1;
}

int KhbvNetAttr(KhbvContext* context, const char* net, const char* attribute, ComVariant* value)
{
    const KhbvBusyScope held(context);
    if (value == nullptr)
        return 0;
    ComVariantInit(value);
    // Set before the checks, so lVal is -1 on failure. The type is not kVtI4 at this point, so a
    // caller has to look at vt before taking lVal as a value.
    value->lVal = -1;
    if (context == nullptr || !context->IsDataOpen() || FootprintData(*context) || !HasText(net) || !HasText(attribute))
        return 0;
    const KhbvDispNet* display = context->DisplayDatabase().DisplayNets().Find(net);
    // A net without a class answers 0, just like an unknown net; this also guards the dereference
    // below.
    if (display == nullptr || display->NetClass() == nullptr)
        return 0;
    // The one attribute that fills the value. Any other name on a net with a class still answers
    // 1, with lVal at -1.
    if (KStrCaseCmp(attribute, "SignalType") == 0) {
        value->vt = kVtI4;
        value->lVal = *display->NetClass();
    }
    return 1;
}

int KhbvSelectPins(KhbvContext* context, const KStringArray* pins, int32_t toggle)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || pins == nullptr || !context->IsDataOpen())
        return 0;
    // Toggle 0 replaces the selection, so both lists are emptied whatever the data kind; any other
    // value adds to it.
    if (toggle == 0) {
        context->selectedBoardPins.clear();
        context->selectedFootprintPins.clear();
    }
    // Reduced to 0 or 1 because ApplyPins takes a negative toggle as a request to drop pins.
    ApplyPins(context, *pins, toggle != 0 ? 1 : 0);
    return 1;
}

// Shares the name lookup with KhbvSelectPins; the -1 makes ApplyPins drop the pins. It answers 1
// even when no name matched.
int KhbvCancelPins(KhbvContext* context, const KStringArray* pins)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || pins == nullptr || !context->IsDataOpen())
        return 0;
    ApplyPins(context, *pins, -1);
    return 1;
}

// Replaces the array's contents with footprint pin names or, for other data, "reference pin" texts
// such as "U1 3". This is the form ApplyPins reads, so the array can be passed back to
// KhbvSelectPins or KhbvCancelPins.
int KhbvGetSelectedPins(KhbvContext* context, KStringArray* pins)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || pins == nullptr)
        return 0;
    pins->RemoveAll();
    if (FootprintData(*context)) {
        for (const KhbvPinEntry* pin : context->selectedFootprintPins)
            pins->Add(pin->name);
        return 1;
    }
    const KhbvCompTable& table = context->DisplayDatabase().Components();
    for (const KhbvPinRecord* pin : context->selectedBoardPins) {
        // Added before the component lookup, so a pin whose component is not found keeps its place
        // as an empty text, which ApplyPins skips.
        KString& text = pins->AddEmpty();
        if (const KhbvCompRecord* record = table.FindByNumber(pin->component))
            text = KString((std::string(record->reference.Text() != nullptr ? record->reference.Text() : "") + " " +
                            (pin->name.Text() != nullptr ? pin->name.Text() : "")).c_str());
    }
    return 1;
}

}  // extern "C"
