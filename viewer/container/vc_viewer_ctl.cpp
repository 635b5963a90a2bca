// The control wrapper: creation by class identifier, dispatch calls by DISPID, and the arrays of the
// control's answers.
#include "viewer/container/vc_viewer_ctl.h"

#include "platform/com/com_connection_point.h"
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_safe_array.h"
#include "platform/com/com_server.h"
#include "platform/com/com_variant.h"
#include "viewer/container/vc_text.h"
#include "viewer/control/hbv_ids.h"

#include <QWidget>

#include <cstring>

namespace {

// DISPIDs of the members the program calls.
enum : ComDispId {
    kDBOpen = 1,
    kDBClose = 3,
    kSearchRef = 4,
    kGetAllRefs = 5,
    kSearchNet = 6,
    kGetAllNets = 7,
    kOpenFoot = 28,
    kGetAllFoots = 29,
    kOpenMode = 30,
    kSearchPin = 33,
    kGetAllPins = 35,
    kGetViewSettings = 40,
    kSetViewSettings = 41,
    kUnit = 49,
    kSetRulerParam = 89,
    kGetRulerParam = 90,
    kGetBoardAssembly = 95,
    kTargetBoardID = 96,
    kCreateVisLayerGroup = 97,
    kDeleteVisLayerGroup = 98,
    kSelectVisLayerGroup = 99,
    kGetVisLayerGroups = 100,
    kSearchBoardAssy = 101,
};

// The variant is built from a view of the text's UTF-16 units with an explicit length, so nothing
// depends on a terminator. Callers clear it after the call, through clearAll or ComVariantClear.
ComVariant stringArg(const QString& text)
{
    return ComVariantFromString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                    static_cast<std::size_t>(text.size())));
}

// An out-argument: the variant only points at target and owns nothing. Target must outlive the
// call, and it is target, not this reference, that is emptied afterwards.
ComVariant refTo(ComVariant* target)
{
    ComVariant ref;
    ref.vt = kVtByRef | kVtVariant;
    ref.pvarVal = target;
    return ref;
}

void clearAll(ComVariant* args, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i)
        ComVariantClear(&args[i]);
}

// The array of a variant of one dimension whose elements are of type (or variants), else null.
ComSafeArray* vectorOf(const ComVariant& variant, ComVarType type)
{
    // An array held by reference is refused like a missing one, because takeVector releases what
    // it reads and must own it.
    if (!(variant.vt & kVtArray) || variant.vt & kVtByRef || !variant.parray)
        return nullptr;
    const ComVarType elements = variant.vt & kVtTypeMask;
    // Asked for strings, an array of strings or of variants passes, and an array of longs is
    // refused. Variants pass here for each type, since their elements are converted one by one
    // later.
    if ((elements != type && elements != kVtVariant) || ComSafeArrayGetDim(variant.parray) != 1)
        return nullptr;
    return variant.parray;
}

// Reads every element of a vector as a variant converted to type, then releases the array.
template <typename T, typename Convert>
std::optional<std::vector<T>> takeVector(ComVariant& variant, ComVarType type, Convert convert)
{
    // Each way out from here clears the variant, so the caller's variant ends empty whether or not
    // the elements could be read.
    ComSafeArray* array = vectorOf(variant, type);
    if (!array) {
        ComVariantClear(&variant);
        return std::nullopt;
    }
    // These starting bounds describe an empty array: if the bounds cannot be read, upper stays
    // below lower and nothing is reserved.
    std::int32_t lower = 0;
    std::int32_t upper = -1;
    ComSafeArrayGetLBound(array, 1, &lower);
    ComSafeArrayGetUBound(array, 1, &upper);
    std::vector<T> values;
    // The count is worked out in 64 bits, since the difference of two 32-bit bounds can overflow.
    // Bounds 0 to 4 give 5. This is only a reservation; the loop below runs by the array's own
    // element count.
    values.reserve(static_cast<std::size_t>(upper >= lower ? std::int64_t{upper} - lower + 1 : 0));
    void* data = nullptr;
    if (ComFailed(ComSafeArrayAccessData(array, &data))) {
        ComVariantClear(&variant);
        return std::nullopt;
    }
    const bool ofVariants = (variant.vt & kVtTypeMask) == kVtVariant;
    const std::uint64_t count = ComSafeArrayElementCount(array);
    bool ok = true;
    // The first element that does not convert ends the loop, and the whole result becomes nullopt:
    // a partial list would no longer line up with a parallel one, such as the states beside the
    // names.
    for (std::uint64_t i = 0; i < count && ok; ++i) {
        ComVariant element;
        if (ofVariants) {
            // The conversion writes into a separate variant, so the array keeps its own element
            // and still releases it itself.
            ok = ComSucceeded(ComVariantChangeType(&element, &static_cast<ComVariant*>(data)[i], type));
        } else {
            element.vt = type;
            // Elements lie packed at elementSize bytes each: with 4-byte longs, element 3 is read
            // at byte 12. The raw copy fills the variant's value without a case for each type.
            std::memcpy(&element.raw, static_cast<char*>(data) + i * array->elementSize, array->elementSize);
            // Without a copy, clearing the element and later releasing the array would both free
            // the same string.
            if (type == kVtString)   // borrowed from the array: copied before the array goes
                element.bstrVal = ComAllocString(std::u16string_view(ComStringView(element.bstrVal)));
        }
        // The conversion has to run before the clear below, while the element still holds its
        // string.
        if (ok)
            values.push_back(convert(element));
        ComVariantClear(&element);
    }
    // Access ends before the variant is cleared, because the clear releases the array that data
    // points into.
    ComSafeArrayUnaccessData(array);
    ComVariantClear(&variant);
    // An array without elements leaves ok true and gives an empty vector, which callers can tell
    // from nullopt.
    if (!ok)
        return std::nullopt;
    return values;
}

} // namespace

std::optional<QStringList> ViewerTakeStrings(ComVariant& variant)
{
    auto strings = takeVector<QString>(variant, kVtString, [](const ComVariant& v) { return ViewerQString(v.bstrVal); });
    if (!strings)
        return std::nullopt;
    return QStringList(strings->begin(), strings->end());
}

std::optional<std::vector<std::int32_t>> ViewerTakeLongs(ComVariant& variant)
{
    return takeVector<std::int32_t>(variant, kVtI4, [](const ComVariant& v) { return v.lVal; });
}

// Any non-zero value counts as true, so both -1, the usual true of the object model, and 1 are
// accepted.
std::optional<std::vector<bool>> ViewerTakeBools(ComVariant& variant)
{
    return takeVector<bool>(variant, kVtBool, [](const ComVariant& v) { return v.boolVal != 0; });
}

CViewerCtl::~CViewerCtl()
{
    Destroy();
}

// An earlier control is let go first, so the wrapper can be reused. If a later step fails, the
// wrapper ends up empty again, and IsCreated never reports a half-made control.
ComResult CViewerCtl::Create(const ComGuid& clsid, QWidget* parent)
{
    Destroy();
    void* object = nullptr;
    ComResult result = ComCreateInstance(clsid, nullptr, kIidDispatch, &object);
    if (ComFailed(result))
        return result;
    dispatch_ = static_cast<ComDispatch*>(object);
    void* embedding = nullptr;
    // The embedding interface is a second reference to the same object, kept in control_ and
    // released separately from dispatch_.
    result = dispatch_->QueryInterface(kIidControl, &embedding);
    if (ComSucceeded(result)) {
        control_ = static_cast<ComControl*>(embedding);
        // Without a parent the window starts at 0 by 0; Place can give it a size later.
        result = control_->CreateControlWindow(parent, 0, 0, parent ? parent->width() : 0,
                                               parent ? parent->height() : 0);
    }
    // The failure code is already in result, so undoing the creation does not change what the
    // caller is told.
    if (ComFailed(result))
        Destroy();
    return result;
}

// Since control_ stays null for an attached object, ControlWindow answers null and Place does
// nothing, while calls by DISPID work as usual. A null argument just leaves the wrapper empty.
void CViewerCtl::Attach(ComDispatch* dispatch)
{
    Destroy();
    dispatch_ = dispatch;
    if (dispatch_)
        dispatch_->AddRef();
}

void CViewerCtl::Destroy()
{
    // The window is taken down while the control is still referenced; after the release there
    // would be nothing left to ask. An attached object has no control_ and skips this step.
    if (control_) {
        control_->DestroyControlWindow();
        ComReleaseAndClear(control_);
    }
    ComReleaseAndClear(dispatch_);
}

// The cast relies on window handles being widgets here, just as Create passes its parent widget as
// the parent window.
QWidget* CViewerCtl::ControlWindow() const
{
    ComWindow window = nullptr;
    if (!control_ || ComFailed(control_->GetControlWindow(&window)))
        return nullptr;
    return static_cast<QWidget*>(window);
}

void CViewerCtl::Place(int width, int height)
{
    if (control_)
        control_->SetObjectRect(0, 0, width, height);
}

ComConnectionPoint* CViewerCtl::EventPoint() const
{
    if (!dispatch_)
        return nullptr;
    void* object = nullptr;
    if (ComFailed(dispatch_->QueryInterface(kIidConnectionPointContainer, &object)))
        return nullptr;
    auto* container = static_cast<ComConnectionPointContainer*>(object);
    ComConnectionPoint* point = nullptr;
    // A failed search is turned into a plain null, whatever the out-pointer was left holding.
    if (ComFailed(container->FindConnectionPoint(kHbvEventsIid, &point)))
        point = nullptr;
    // The container was needed only for the search. The point carries a reference of its own,
    // which the caller releases.
    container->Release();
    return point;
}

// Without an object the call fails and result is not touched. Callers pass an empty result, so
// their conversions end in false, 0 or nullopt with no separate check.
ComResult CViewerCtl::invoke(ComDispId member, std::uint16_t flags, ComVariant* argsFirstToLast,
                             std::uint32_t count, ComVariant* result)
{
    if (!dispatch_)
        return kComUnexpected;
    return ComInvoke(dispatch_, member, flags, argsFirstToLast, count, result);
}

// Takes over the arguments: they are cleared here whether or not the call succeeds, so callers
// such as DBOpen can build strings in place and forget them.
bool CViewerCtl::boolResult(ComDispId member, ComVariant* argsFirstToLast, std::uint32_t count)
{
    ComVariant result;
    const ComResult answer = invoke(member, kDispatchMethod, argsFirstToLast, count, &result);
    clearAll(argsFirstToLast, count);
    ComVariant converted;
    // Both the call and the conversion must succeed. An answer of another type still counts: a
    // long 5 converts to true. The converted value is a plain boolean and needs no clearing.
    const bool value = ComSucceeded(answer) && ComSucceeded(ComVariantChangeType(&converted, &result, kVtBool)) &&
                       converted.boolVal != 0;
    ComVariantClear(&result);
    return value;
}

// An answer that the member gives anyway is received and cleared, so that it cannot leak.
void CViewerCtl::CallMethod(ComDispId member)
{
    ComVariant result;
    invoke(member, kDispatchMethod, nullptr, 0, &result);
    ComVariantClear(&result);
}

// A property that cannot be read looks the same as one that is false.
bool CViewerCtl::GetBool(ComDispId member)
{
    ComVariant result;
    const ComResult answer = invoke(member, kDispatchPropertyGet, nullptr, 0, &result);
    ComVariant converted;
    const bool value = ComSucceeded(answer) && ComSucceeded(ComVariantChangeType(&converted, &result, kVtBool)) &&
                       converted.boolVal != 0;
    ComVariantClear(&result);
    return value;
}

void CViewerCtl::SetBool(ComDispId member, bool value)
{
    if (dispatch_)
        ComPutProperty(dispatch_, member, ComVariantFromBool(value));
}

bool CViewerCtl::DBOpen(const QString& path, bool pathCheck)
{
    ComVariant args[] = {stringArg(path), ComVariantFromBool(pathCheck)};
    return boolResult(kDBOpen, args, 2);
}

void CViewerCtl::DBClose()
{
    CallMethod(kDBClose);
}

bool CViewerCtl::SearchRef(const QString& reference, const QString& terminal, bool zoom)
{
    ComVariant args[] = {stringArg(reference), stringArg(terminal), ComVariantFromBool(zoom)};
    return boolResult(kSearchRef, args, 3);
}

// The call's own answer is not checked: if it fails, both variants stay empty and both lists
// become nullopt. The two are read independently, so one can be nullopt while the other is filled,
// and their lengths are not compared.
void CViewerCtl::GetAllRefs(std::optional<QStringList>& names, std::optional<std::vector<std::int32_t>>& states)
{
    ComVariant nameArray;
    ComVariant stateArray;
    ComVariant args[] = {refTo(&nameArray), refTo(&stateArray)};
    ComVariant result;
    invoke(kGetAllRefs, kDispatchMethod, args, 2, &result);
    ComVariantClear(&result);
    // Both arrays have to be taken, even if a caller wants just one, because taking is also what
    // releases them.
    names = ViewerTakeStrings(nameArray);
    states = ViewerTakeLongs(stateArray);
}

bool CViewerCtl::SearchNet(const QString& net, bool zoom)
{
    ComVariant args[] = {stringArg(net), ComVariantFromBool(zoom)};
    return boolResult(kSearchNet, args, 2);
}

namespace {

// Shared by the members whose first argument is an out-array of names. It goes through Dispatch(),
// since invoke is private to the class.
std::optional<QStringList> takeNames(CViewerCtl& ctl, ComDispId member, ComVariant* extra = nullptr)
{
    ComVariant names;
    // The optional second argument is copied as it stands and not cleared here, so it must be a
    // plain value such as the boolean of GetVisLayerGroups. Without it the second slot exists but
    // is not sent, as the count is 1.
    ComVariant args[] = {refTo(&names), extra ? *extra : ComVariant{}};
    ComVariant result;
    if (ctl.Dispatch())
        ComInvoke(ctl.Dispatch(), member, kDispatchMethod, args, extra ? 2 : 1, &result);
    ComVariantClear(&result);
    return ViewerTakeStrings(names);
}

} // namespace

std::optional<QStringList> CViewerCtl::GetAllNets()
{
    return takeNames(*this, kGetAllNets);
}

bool CViewerCtl::OpenFoot(const QString& name)
{
    ComVariant args[] = {stringArg(name)};
    return boolResult(kOpenFoot, args, 1);
}

std::optional<QStringList> CViewerCtl::GetAllFoots()
{
    return takeNames(*this, kGetAllFoots);
}

// The answer is a set of bits, of which CVisLayGrp::UpdateControls tests one. A failed call gives
// 0, so each bit reads as unset.
std::uint32_t CViewerCtl::OpenMode()
{
    ComVariant result;
    const ComResult answer = invoke(kOpenMode, kDispatchMethod, nullptr, 0, &result);
    ComVariant converted;
    std::uint32_t mode = 0;
    if (ComSucceeded(answer) && ComSucceeded(ComVariantChangeType(&converted, &result, kVtUi4)))
        mode = converted.ulVal;
    ComVariantClear(&result);
    return mode;
}

bool CViewerCtl::SearchPin(const QString& pin, bool zoom)
{
    ComVariant args[] = {stringArg(pin), ComVariantFromBool(zoom)};
    return boolResult(kSearchPin, args, 2);
}

std::optional<QStringList> CViewerCtl::GetAllPins()
{
    return takeNames(*this, kGetAllPins);
}

ViewerViewSettings CViewerCtl::GetViewSettings()
{
    // The control writes straight into these locals. They start at zero, so a failed call yields
    // three times false. The arguments only point here and own nothing to clear.
    ComBool values[3] = {};
    ComVariant args[3];
    for (int i = 0; i < 3; ++i) {
        args[i].vt = kVtByRef | kVtBool;
        args[i].pboolVal = &values[i];
    }
    ComVariant result;
    invoke(kGetViewSettings, kDispatchMethod, args, 3, &result);
    ComVariantClear(&result);
    return {values[0] != 0, values[1] != 0, values[2] != 0};
}

void CViewerCtl::SetViewSettings(const ViewerViewSettings& settings)
{
    // The order horizontal, vertical, reverse must match the one in which GetViewSettings reads
    // them back.
    ComVariant args[] = {ComVariantFromBool(settings.horizontal), ComVariantFromBool(settings.vertical),
                         ComVariantFromBool(settings.reverse)};
    ComVariant result;
    invoke(kSetViewSettings, kDispatchMethod, args, 3, &result);
    ComVariantClear(&result);
}

void CViewerCtl::SetUnit(std::int32_t unit)
{
    if (dispatch_)
        ComPutProperty(dispatch_, kUnit, ComVariantFromLong(unit));
}

void CViewerCtl::SetRulerParam(const ViewerRulerParams& p)
{
    // Six flags and then two lengths, in the same order as in GetRulerParam; all are plain values,
    // so none needs clearing.
    ComVariant args[] = {ComVariantFromBool(p.search), ComVariantFromBool(p.edge),
                         ComVariantFromBool(p.textShape), ComVariantFromBool(p.xyDist),
                         ComVariantFromBool(p.xLock), ComVariantFromBool(p.yLock),
                         ComVariantFromDouble(p.pitch), ComVariantFromDouble(p.height)};
    ComVariant result;
    invoke(kSetRulerParam, kDispatchMethod, args, 8, &result);
    ComVariantClear(&result);
}

ViewerRulerParams CViewerCtl::GetRulerParam()
{
    ComBool flags[6] = {};
    double lengths[2] = {};
    ComVariant args[8];
    for (int i = 0; i < 6; ++i) {
        args[i].vt = kVtByRef | kVtBool;
        args[i].pboolVal = &flags[i];
    }
    for (int i = 0; i < 2; ++i) {
        args[6 + i].vt = kVtByRef | kVtR8;
        // The lengths follow the six flags: pitch is argument 6 and height argument 7.
        args[6 + i].pdblVal = &lengths[i];
    }
    ComVariant result;
    invoke(kGetRulerParam, kDispatchMethod, args, 8, &result);
    ComVariantClear(&result);
    // The values fill ViewerRulerParams by position, so reordering its fields would swap settings
    // without a compile error.
    return {flags[0] != 0, flags[1] != 0, flags[2] != 0, flags[3] != 0, flags[4] != 0, flags[5] != 0,
            lengths[0], lengths[1]};
}

void CViewerCtl::GetBoardAssembly(std::optional<QStringList>& names, std::optional<std::vector<bool>>& panelFlags)
{
    ComVariant nameArray;
    ComVariant flagArray;
    ComVariant args[] = {refTo(&nameArray), refTo(&flagArray)};
    ComVariant result;
    invoke(kGetBoardAssembly, kDispatchMethod, args, 2, &result);
    ComVariantClear(&result);
    names = ViewerTakeStrings(nameArray);
    panelFlags = ViewerTakeBools(flagArray);
}

void CViewerCtl::SetTargetBoardID(const QString& board)
{
    // Leaving before the string is made means there is nothing to release on this path.
    if (!dispatch_)
        return;
    ComVariant value = stringArg(board);
    ComPutProperty(dispatch_, kTargetBoardID, value);
    ComVariantClear(&value);
}

namespace {

// Empties the result as well as reading it. An empty or unconvertible answer gives 0.
std::int32_t longOf(ComVariant& result)
{
    ComVariant converted;
    std::int32_t value = 0;
    if (ComSucceeded(ComVariantChangeType(&converted, &result, kVtI4)))
        value = converted.lVal;
    ComVariantClear(&result);
    return value;
}

} // namespace

// The dialog's OnOK reads -1 as a name already in use and 1 as a reason to warn about the
// parameter file.
std::int32_t CViewerCtl::CreateVisLayerGroup(const QString& name)
{
    ComVariant args[] = {stringArg(name)};
    ComVariant result;
    invoke(kCreateVisLayerGroup, kDispatchMethod, args, 1, &result);
    clearAll(args, 1);
    return longOf(result);
}

std::int32_t CViewerCtl::DeleteVisLayerGroup(const QString& name)
{
    ComVariant args[] = {stringArg(name)};
    ComVariant result;
    invoke(kDeleteVisLayerGroup, kDispatchMethod, args, 1, &result);
    clearAll(args, 1);
    return longOf(result);
}

bool CViewerCtl::SelectVisLayerGroup(const QString& name, bool org)
{
    ComVariant args[] = {stringArg(name), ComVariantFromBool(org)};
    return boolResult(kSelectVisLayerGroup, args, 2);
}

std::optional<QStringList> CViewerCtl::GetVisLayerGroups(bool org)
{
    // The flag lives on this stack frame, which is enough because takeNames finishes the call
    // before it returns.
    ComVariant flag = ComVariantFromBool(org);
    return takeNames(*this, kGetVisLayerGroups, &flag);
}

bool CViewerCtl::SearchBoardAssy(const QString& name, bool zoom)
{
    ComVariant args[] = {stringArg(name), ComVariantFromBool(zoom)};
    return boolResult(kSearchBoardAssy, args, 2);
}
