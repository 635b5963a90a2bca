// The C interface: the lists of the control's dialogs (see khbv_api_lists.h).
#include "viewer/core/api/khbv_api_lists.h"

#include "viewer/core/api/khbv_entry_arrays.h"
#include "viewer/core/cam/kcam_app_error.h"
#include "viewer/core/khbv_context.h"
#include "viewer/core/khbv_context_comments.h"
#include "viewer/core/khbv_disp.h"
#include "viewer/core/khbv_display_db.h"

#include <algorithm>

namespace {

// The rows of the options dialog: label message, display flag, the context's colour of the row.
struct OptionRow {
    // Message number; KhbvGetDisplayOptions turns it into the row's text through
    // KcamAppErrorLog().
    int label;
    // Bit of settings.displayFlags that holds the row's visible state; the other bits are left
    // alone when it is set or cleared.
    std::uint32_t flag;
    // A pointer to member, so one loop can read or write a different context field for each row.
    std::int16_t KhbvContext::*colour;
};
// Rows are matched with the caller's entries by index, so this order is part of the interface.
// Both option loops count to a literal 3 and must change together with the table.
constexpr OptionRow kOptionRows[] = {
    {45050, KhbvContext::kShowPinNumbers, &KhbvContext::pinNumberColour},
    {45051, KhbvContext::kShowPinReferences, &KhbvContext::pinReferenceColour},
    {45052, KhbvContext::kShowPadstackReferences, &KhbvContext::padstackReferenceColour},
};

}  // namespace

extern "C" {

// SetSize(i) is given the entry's index and returns the entry to fill. An empty layer list makes
// no such call, so the array then keeps what it held.
void KhbvGetLayerAttrs(KhbvContext* context, KhbvLayerEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    const KhbvDispLayerList& list = context->DisplayDatabase().LayerListA();
    for (int i = 0; i < list.Count(); ++i) {
        const KhbvDispLayer& layer = *list.At(i);
        KhbvLayerEntry& entry = entries->SetSize(i);
        entry.name = layer.Name();
        entry.isDocument = layer.Documentation();
        entry.visible = layer.Visible();
        entry.colour = layer.Colour();
        entry.mode = layer.Mode();
        entry.comment = layer.Comment();
    }
}

void KhbvSetLayerAttrs(KhbvContext* context, const KhbvLayerEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    const KhbvDispLayerList& list = context->DisplayDatabase().LayerListA();
    // Entry i goes to layer i without comparing names, so the array must still be in the order
    // KhbvGetLayerAttrs gave. The smaller count bounds the loop: 5 layers and 3 entries change
    // layers 0 to 2.
    for (int i = 0; i < std::min(list.Count(), entries->Count()); ++i) {
        const KhbvLayerEntry& entry = entries->At(i);
        list.At(i)->SetColour(entry.colour);
        list.At(i)->SetVisible(entry.visible);
        list.At(i)->SetMode(entry.mode);
    }
    // Called once, after all layers have their new values, not for each layer.
    KhbvApplyDisplaySettings(context);
}

void KhbvGetLayerOrder(KhbvContext* context, KhbvLayerEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    const KhbvDispLayerList& order = context->DisplayDatabase().LayerListB();
    const int count = order.Count();
    for (int j = 0; j < count; ++j) {
        // Reverses the list: of three layers, layer 0 goes to entry 2 and layer 2 to entry 0. The
        // highest index is asked for first, so SetSize must keep the higher entries when a lower
        // index follows.
        KhbvLayerEntry& entry = entries->SetSize(count - 1 - j);
        entry.name = order.At(j)->Name();
        entry.isDocument = order.At(j)->Documentation();
        // Fixed values, because KhbvSetLayerOrder reads back only the name and the document flag.
        entry.visible = 1;
        entry.colour = 0;
        entry.mode = 0;
        entry.comment = KString("");
    }
}

// Rebuilds list B from nothing, so a layer left out of the array drops out of the order, and an
// empty array leaves the order empty.
void KhbvSetLayerOrder(KhbvContext* context, const KhbvLayerEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    KhbvDispLayerList& order = context->DisplayDatabase().LayerListB();
    order.DeleteAll();
    // Walking backwards undoes the reversal of KhbvGetLayerOrder: of three entries, entry 2 is
    // added first and becomes layer 0 again.
    for (int i = entries->Count() - 1; i >= 0; --i) {
        const KhbvLayerEntry& entry = entries->At(i);
        order.FindOrAdd(entry.name.Text() != nullptr ? entry.name.Text() : "", entry.isDocument);
    }
    KhbvApplyDisplaySettings(context);
}

void KhbvGetNetAttrs(KhbvContext* context, KhbvNetEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    const KhbvDispNetMgr& nets = context->DisplayDatabase().DisplayNets();
    // Counts entries apart from slots, so null slots leave no gap: slots net, null, net fill
    // entries 0 and 1.
    int filled = 0;
    for (int i = 0; i < nets.Count(); ++i) {
        const KhbvDispNet* net = nets.At(i);
        if (net == nullptr)
            continue;
        KhbvNetEntry& entry = entries->SetSize(filled++);
        entry.name = net->Name();
        entry.visible = net->Visible();
        entry.colour = net->Colour();
        entry.mode = net->Mode();
    }
}

void KhbvSetNetAttrs(KhbvContext* context, const KhbvNetEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    const KhbvDispNetMgr& nets = context->DisplayDatabase().DisplayNets();
    int used = 0;
    // Skips null slots just as KhbvGetNetAttrs does, so entry 1 reaches slot 2 when slot 1 is
    // null. The pairing holds only while the net slots are the same as when the array was filled.
    for (int i = 0; i < nets.Count() && used < entries->Count(); ++i) {
        KhbvDispNet* net = nets.At(i);
        if (net == nullptr)
            continue;
        const KhbvNetEntry& entry = entries->At(used++);
        net->SetColour(entry.colour);
        net->SetVisible(entry.visible);
        net->SetMode(entry.mode);
    }
    KhbvApplyDisplaySettings(context);
}

void KhbvGetDisplayOptions(KhbvContext* context, KhbvLayerEntryArray* rows, int32_t* optionValue, int32_t* placement)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || rows == nullptr || optionValue == nullptr || placement == nullptr)
        return;
    for (int i = 0; i < 3; ++i) {
        const OptionRow& row = kOptionRows[i];
        KhbvLayerEntry& entry = rows->SetSize(i);
        entry.name = KString(KcamAppErrorLog().Text(row.label));
        entry.colour = context->*row.colour;
        entry.visible = (context->settings.displayFlags & row.flag) != 0 ? 1 : 0;
    }
    *optionValue = context->settings.optionValue;
    // Turns the stored code into an index without gaps; KhbvSetDisplayOptions stores 0, 1, 2, 4,
    // 5, 6, 8 and 9 for the indexes 0 to 7. Code 9 becomes 8, then 7. The test for 8 must come
    // first: in the other order code 8 would end as 7 instead of 6.
    int index = context->settings.pinNumberPlacement;
    if (index >= 8)
        --index;
    if (index >= 4)
        --index;
    *placement = index;
}

// Only stores the options: unlike the other set functions here it does not call
// KhbvApplyDisplaySettings. Null rows leave colours and flags as they are, while the option value
// and placement are still stored. The context passed in is the result.
KhbvContext* KhbvSetDisplayOptions(KhbvContext* context, const KhbvLayerEntryArray* rows, int32_t optionValue,
                                   int32_t placement)
{
    if (context == nullptr)
        return nullptr;
    for (int i = 0; rows != nullptr && i < std::min(3, rows->Count()); ++i) {
        const OptionRow& row = kOptionRows[i];
        const KhbvLayerEntry& entry = rows->At(i);
        context->*row.colour = static_cast<std::int16_t>(entry.colour);
        if (entry.visible != 0)
            context->settings.displayFlags |= row.flag;
        else
            context->settings.displayFlags &= ~row.flag;
    }
    context->settings.optionValue = optionValue;
    // The inverse of the mapping in KhbvGetDisplayOptions, leaving out codes 3 and 7: index 3
    // becomes 4, and index 6 becomes 7, then 8. Testing against 5 first matters, since otherwise
    // index 5 would be raised twice, to 7.
    int code = placement;
    if (code > 5)
        ++code;
    if (code > 2)
        ++code;
    context->settings.pinNumberPlacement = static_cast<std::uint8_t>(code);
    return context;
}

void KhbvGetComments(KhbvContext* context, KhbvCommentEntryArray* entries)
{
    const KhbvBusyScope held(context);
    if (context == nullptr || entries == nullptr)
        return;
    int i = 0;
    // Walks the record chain in its stored order. The cast below relies on the chain holding only
    // KcamMsgDBPrim records, and null texts are handed out as empty strings.
    for (KChainIterator it(context->Comments().Manager().Store().Records()); it.Current() != nullptr; it.Step()) {
        const auto* record = static_cast<const KcamMsgDBPrim*>(it.Current());
        KhbvCommentEntry& entry = entries->SetSize(i++);
        entry.number = record->Number();
        entry.text = KString(record->Text() != nullptr ? record->Text() : "");
        entry.userName = KString(record->User() != nullptr ? record->User() : "");
        entry.hostName = KString(record->Host() != nullptr ? record->Host() : "");
    }
}

}  // extern "C"
