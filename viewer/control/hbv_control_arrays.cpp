// The dispatch members that move lists and strings: arrays returned in the caller's variants (which the
// caller frees once), arrays of pins received (which stay the caller's), and strings returned.
//
// An out-variant is cleared before it is filled; one that cannot be cleared (a locked array) answers 0
// and is left alone. Every string crosses in the thread code page, so a name handed out comes back as
// the same bytes.
#include "viewer/control/hbv_control_arrays.h"

#include "viewer/control/hbv_control.h"

#include "foundation/k_arrays.h"
#include "foundation/k_string.h"
#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_safe_array.h"

namespace {

ComString toString(const KString& text)
{
    return ComStringFromBytes(text.Text() ? text.Text() : "", ComThreadCodePage());
}

// A new array of count values of the element type (kVtI4 or kVtBool) from flags.
ComSafeArray* makeFlagArray(ComVarType type, const HbvFlagArray& flags)
{
    ComSafeArray* array = ComSafeArrayCreateVector(type, 0, static_cast<std::uint32_t>(flags.Count()));
    if (!array)
        return nullptr;
    for (std::int32_t i = 0; i < flags.Count(); ++i) {
        const ComBool flag = flags[i] ? kComTrue : kComFalseBool;
        const std::int32_t value = flags[i];
        ComSafeArrayPutElement(array, &i, type == kVtBool ? static_cast<const void*>(&flag) : &value);
    }
    return array;
}

void store(ComVariant* target, ComVarType elementType, ComSafeArray* array)
{
    target->vt = kVtArray | elementType;
    target->parray = array;
}

KStringArray toStringArray(const ComStringList& list)
{
    KStringArray names;
    for (const std::string& item : list.items)
        names.AddEmpty().Assign(item.c_str());
    return names;
}

} // namespace

ComSafeArray* HbvMakeStringArray(const KStringArray& names)
{
    ComSafeArray* array = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(names.Count()));
    if (!array)
        return nullptr;
    void* data = nullptr;
    if (ComFailed(ComSafeArrayAccessData(array, &data))) {
        ComSafeArrayDestroy(array);
        return nullptr;
    }
    auto* elements = static_cast<ComString*>(data);
    bool ok = true;
    for (int i = 0; i < names.Count() && ok; ++i) {
        elements[i] = toString(names[i]);
        ok = elements[i] != nullptr;
    }
    ComSafeArrayUnaccessData(array);
    if (!ok) {
        ComSafeArrayDestroy(array);
        return nullptr;
    }
    return array;
}

std::uint32_t HbvControl::returnNames(ComVariant* target, void (*HbvCore::*getter)(KhbvContext*, KStringArray&))
{
    KhbvContext* ctx = context();
    if (!ctx || ComFailed(ComVariantClear(target)))
        return 0;
    KStringArray names;
    (core_.*getter)(ctx, names);
    ComSafeArray* array = HbvMakeStringArray(names);
    if (!array)
        return 0;
    store(target, kVtString, array);
    return static_cast<std::uint32_t>(names.Count());
}

std::uint32_t HbvControl::GetAllNets(ComVariant* netArray) { return returnNames(netArray, &HbvCore::GetAllNets); }
std::uint32_t HbvControl::GetAllFoots(ComVariant* footArray) { return returnNames(footArray, &HbvCore::GetAllFoots); }
std::uint32_t HbvControl::GetAllPins(ComVariant* pinArray) { return returnNames(pinArray, &HbvCore::GetAllPins); }
std::uint32_t HbvControl::GetAllPadstks(ComVariant* padstackArray)
{
    return returnNames(padstackArray, &HbvCore::GetAllPadstks);
}
std::uint32_t HbvControl::GetAllPads(ComVariant* padArray) { return returnNames(padArray, &HbvCore::GetAllPads); }
std::uint32_t HbvControl::GetSelectedPin(ComVariant* pinArray)
{
    return returnNames(pinArray, &HbvCore::GetSelectedPins);
}

std::uint32_t HbvControl::GetVisLayerGroups(ComVariant* names, ComBool user)
{
    return returnNames(names, user != 0 ? &HbvCore::GetUserVisLayerGroups : &HbvCore::GetPredefVisLayerGroups);
}

std::uint32_t HbvControl::GetAllRefs(ComVariant* refArray, ComVariant* placed)
{
    KhbvContext* ctx = context();
    // Both are cleared: what placed held before would otherwise be lost.
    if (!ctx || ComFailed(ComVariantClear(refArray)) || ComFailed(ComVariantClear(placed)))
        return 0;
    KStringArray names;
    HbvFlagArray flags;
    core_.GetAllRefs(ctx, names, flags);
    flags.SetSize(names.Count());
    ComSafeArray* nameArray = HbvMakeStringArray(names);
    ComSafeArray* flagArray = makeFlagArray(kVtI4, flags);
    if (!nameArray || !flagArray) {
        ComSafeArrayDestroy(nameArray);
        ComSafeArrayDestroy(flagArray);
        return 0;
    }
    store(refArray, kVtString, nameArray);
    store(placed, kVtI4, flagArray);
    return static_cast<std::uint32_t>(names.Count());
}

std::uint32_t HbvControl::GetBoardAssembly(ComVariant* boardIds, ComVariant* panelFlags)
{
    KhbvContext* ctx = context();
    if (!ctx || ComFailed(ComVariantClear(boardIds)) || ComFailed(ComVariantClear(panelFlags)))
        return 0;
    KStringArray names;
    HbvFlagArray flags;
    core_.GetBoardAssembly(ctx, names, flags);
    if (names.Count() != flags.Count())
        return 0;
    ComSafeArray* nameArray = HbvMakeStringArray(names);
    ComSafeArray* flagArray = makeFlagArray(kVtBool, flags);
    if (!nameArray || !flagArray) {
        ComSafeArrayDestroy(nameArray);
        ComSafeArrayDestroy(flagArray);
        return 0;
    }
    store(boardIds, kVtString, nameArray);
    store(panelFlags, kVtBool, flagArray);
    return static_cast<std::uint32_t>(names.Count());
}

ComBool HbvControl::CenteringPins(const ComStringList& pins, bool zoom)
{
    KhbvContext* ctx = context();
    if (!ctx || !pins.readable)
        return kComFalseBool;
    KStringArray names = toStringArray(pins);
    if (names.Count() > 0)
        core_.CenteringPins(ctx, names, zoom);
    return kComTrue;
}

ComBool HbvControl::SelectPin(const ComStringList& pins, bool toggle)
{
    KhbvContext* ctx = context();
    if (!ctx || !pins.readable)
        return kComFalseBool;
    KStringArray names = toStringArray(pins);
    core_.SelectPins(ctx, names, toggle);
    return kComTrue;
}

ComBool HbvControl::CancelPin(const ComStringList& pins)
{
    KhbvContext* ctx = context();
    if (!ctx || !pins.readable)
        return kComFalseBool;
    KStringArray names = toStringArray(pins);
    core_.CancelPins(ctx, names);
    return kComTrue;
}

ComPath HbvControl::GetPathName()
{
    KhbvContext* ctx = context();
    KString path;
    if (ctx)
        core_.GetPathName(ctx, path);
    return path.Text();
}

ComBool HbvControl::TermNetName(const std::string& reference, const std::string& terminal, ComString* netName)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return kComFalseBool;
    KString name;
    const bool found = core_.TermNetName(ctx, reference.c_str(), terminal.c_str(), name) != 0;
    ComFreeString(*netName);
    *netName = found ? toString(name) : ComAllocString(u"");
    return found ? kComTrue : kComFalseBool;
}

ComBool HbvControl::PartName(const std::string& reference, ComString* partName)
{
    KhbvContext* ctx = context();
    if (!ctx)
        return kComFalseBool;
    KString name;
    const bool found = core_.PartName(ctx, reference.c_str(), name) != 0;
    ComFreeString(*partName);
    *partName = found ? toString(name) : ComAllocString(u"");
    return found ? kComTrue : kComFalseBool;
}

std::string HbvControl::GetTargetBoardID()
{
    KhbvContext* ctx = context();
    KString name;
    if (ctx)
        core_.GetTargetBoardID(ctx, name);
    return name.Text() ? name.Text() : "";
}

void HbvControl::SetTargetBoardID(const std::string& name)
{
    if (KhbvContext* ctx = context()) {
        core_.SetTargetBoardID(ctx, name.c_str());
        SetModifiedFlag(true);
    }
}
