// A stand-in for the control, served by a library of its own and registered by the tests under the
// control's class identifier: the container creates it by class identifier, embeds its window, calls it
// by DISPID and receives its events, exactly as with the real control. It answers from the shared state
// and records each call there (fake_control_state.h).
#include "platform/com/com_class_factory.h"
#include "platform/com/com_connection_point.h"
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_object.h"
#include "platform/com/com_safe_array.h"
#include "viewer/container/tests/fake/fake_control_state.h"
#include "viewer/control/hbv_ids.h"

#include <QWidget>

// Serves one control class from a library whose parts meet in a single state object. The factory
// creates FakeControl, Invoke puts the arguments in order and call() answers by DISPID from that
// state, while FakeControlShared hands its address to the tests. Property 96 sets the target board
// that the later lists and searches use, so it has to be put before them. Events take the opposite
// way: a test calls state.fire, which the living control has installed, and the control raises the
// event to whoever is connected.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Belongs to the library, not to a control, so answers set before a control is created are already
// in place for its first call.
FakeControlState state;

// Goes through a string variant, so an argument of another type is read as its text form. One that
// cannot be converted gives an empty string, and the temporary is cleared before returning.
std::string utf8Of(const ComVariant& v)
{
    ComVariant text;
    if (ComFailed(ComVariantChangeType(&text, &v, kVtString)))
        return {};
    std::string bytes = ComBytesFromString(text.bstrVal, kComCodePageUtf8);
    ComVariantClear(&text);
    return bytes;
}

// An argument that cannot be converted counts as false.
bool boolOf(const ComVariant& v)
{
    ComVariant b;
    return ComSucceeded(ComVariantChangeType(&b, &v, kVtBool)) && b.boolVal != 0;
}

// Index i of the zero-based array holds names[i]. The string made for each element belongs to this
// function, which frees it after the put.
ComSafeArray* stringArray(const std::vector<std::string>& names)
{
    ComSafeArray* array = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(names.size()));
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(names.size()); ++i) {
        ComString s = ComStringFromBytes(names[static_cast<std::size_t>(i)], kComCodePageUtf8);
        ComSafeArrayPutElement(array, &i, s);
        ComFreeString(s);
    }
    return array;
}

// The element type and T must agree, since the element is passed by bare address: callers pair
// kVtI4 with 32-bit and kVtBool with 16-bit integers.
template <typename T>
ComSafeArray* valueArray(ComVarType type, const std::vector<T>& values)
{
    ComSafeArray* array = ComSafeArrayCreateVector(type, 0, static_cast<std::uint32_t>(values.size()));
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(values.size()); ++i) {
        T value = values[static_cast<std::size_t>(i)];
        ComSafeArrayPutElement(array, &i, &value);
    }
    return array;
}

// Stores an array into the caller's variant that an out-parameter refers to.
void store(const ComVariant& ref, ComVarType type, ComSafeArray* array)
{
    // Takes over the array in either case: it ends up in the caller's variant or, if the argument
    // is not a reference to a variant, is destroyed here.
    ComVariant* target = ref.vt == (kVtByRef | kVtVariant) ? ref.pvarVal : nullptr;
    if (!target) {
        ComSafeArrayDestroy(array);
        return;
    }
    // Releases what the variant held before its type and pointer are overwritten.
    ComVariantClear(target);
    target->vt = kVtArray | type;
    target->parray = array;
}

class FakeControl final
    : public ComObject<FakeControl, ComDispatch, ComControl, ComConnectionPointContainer> {
public:
    // The control's own dispatch identifier is listed beside the general one, so that a caller may
    // ask for either.
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch, &kIidControl, &kIidConnectionPointContainer,
                                                     &kHbvDispatchIid};

    FakeControl() : events_(*static_cast<ComDispatch*>(this), kHbvEventsIid)
    {
        state.fire = [this](std::int32_t event, const std::string& text) {
            // This event carries no argument, so the text given is ignored; the others send it as
            // their single string.
            if (event == kHbvEventRulerModeSwitched) {
                events_.Fire(event, nullptr, 0);
                return;
            }
            ComVariant arg = ComVariantTakeString(ComStringFromBytes(text, kComCodePageUtf8));
            events_.Fire(event, &arg, 1);
            ComVariantClear(&arg);
        };
    }
    ~FakeControl() override
    {
        // The function holds this object's address, so it is withdrawn before the object goes.
        state.fire = nullptr;
        events_.DisconnectAll();
        delete window_;
    }

    // ComDispatch
    ComResult GetTypeInfoCount(std::uint32_t* count) override
    {
        *count = 0;
        return kComOk;
    }
    ComResult GetTypeInfo(std::uint32_t, ComLcid, ComTypeInfo**) override { return kComNotImplemented; }
    ComResult GetIDsOfNames(const ComGuid&, ComChar**, std::uint32_t, ComLcid, ComDispId*) override
    {
        // No name is ever resolved; callers have to know the DISPID.
        return kDispUnknownName;
    }
    ComResult Invoke(ComDispId id, const ComGuid&, ComLcid, std::uint16_t flags, ComDispParams* params,
                     ComVariant* result, ComExcepInfo*, std::uint32_t*) override
    {
        // Arguments first to last.
        std::vector<const ComVariant*> a;
        // The parameters arrive last to first. The test comes before the decrement, so three
        // arguments are visited as 2, 1, 0 and a[0] becomes the first one; null parameters leave
        // the list empty.
        for (std::uint32_t i = params ? params->argCount : 0; i-- > 0;)
            a.push_back(&params->args[i]);
        ComVariant answer;
        call(id, flags, a, answer);
        // The caller takes over the answer if it asked for one; otherwise it is released here.
        if (result)
            *result = answer;
        else
            ComVariantClear(&answer);
        return kComOk;
    }

    // ComControl
    ComResult CreateControlWindow(ComWindow parent, std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) override
    {
        window_ = new QWidget(static_cast<QWidget*>(parent));
        // Needs window_ to be set already. Going through this method also notes the first position
        // in the shared state.
        SetObjectRect(left, top, right, bottom);
        window_->show();
        return kComOk;
    }
    ComResult DestroyControlWindow() override
    {
        delete window_;
        // Keeps the destructor from deleting the window a second time.
        window_ = nullptr;
        return kComOk;
    }
    ComResult SetObjectRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override
    {
        if (window_)
            window_->setGeometry(left, top, right - left, bottom - top);
        // The edges are kept as position and size: 10, 20, 110, 70 becomes 10, 20, 100, 50. This
        // happens even when there is no window.
        state.window[0] = left;
        state.window[1] = top;
        state.window[2] = right - left;
        state.window[3] = bottom - top;
        return kComOk;
    }
    ComResult GetControlWindow(ComWindow* window) override
    {
        *window = window_;
        return window_ ? kComOk : kComFail;
    }
    ComResult DoVerb(std::int32_t) override { return kComOk; }
    ComResult GetClassID(ComGuid* clsid) override
    {
        *clsid = kHbvControlClassId;
        return kComOk;
    }
    ComResult GetMiscStatus(std::uint32_t* status) override
    {
        *status = 0;
        return kComOk;
    }
    ComResult GetUserTypeName(ComString* name) override
    {
        *name = ComAllocString(u"Fake control");
        return kComOk;
    }
    ComResult GetPropertyPages(ComGuid*, std::uint32_t, std::uint32_t* count) override
    {
        *count = 0;
        return kComOk;
    }

    // ComConnectionPointContainer
    ComResult FindConnectionPoint(const ComGuid& iid, ComConnectionPoint** point) override
    {
        if (iid != kHbvEventsIid)
            return kConnectNoConnection;
        *point = &events_;
        // Counts the reference that the caller receives with the pointer.
        events_.AddRef();
        return kComOk;
    }

private:
    void record(std::string line) { state.calls.push_back(std::move(line)); }

    // Property puts and gets are dealt with first, then methods by DISPID. A case that sets no
    // answer leaves it empty.
    void call(ComDispId id, std::uint16_t flags, const std::vector<const ComVariant*>& a, ComVariant& answer)
    {
        // A missing argument reads as an empty string, or false for flag. Cases that use a[...]
        // directly have no such default and need their arguments to be present.
        const auto text = [&](std::size_t i) { return i < a.size() ? utf8Of(*a[i]) : std::string(); };
        const auto flag = [&](std::size_t i) { return i < a.size() && boolOf(*a[i]); };
        const auto yes = [](bool b) { return std::string(b ? "1" : "0"); };
        if (flags & kDispatchPropertyPut) {
            // The target is stored without a record of its own; it shows up in the "target=" part
            // of the searches that follow.
            if (id == 96) {
                state.targetBoard = text(0);
            } else if (id == 49) {
                ComVariant v;
                ComVariantChangeType(&v, a[0], kVtI4);
                state.unit = v.lVal;
                record("Unit " + std::to_string(v.lVal));
            } else {
                state.properties[id] = flag(0);
                record("put " + std::to_string(id) + " " + yes(flag(0)));
            }
            return;
        }
        // A call flagged as both get and method goes on to the switch; only a pure get is answered
        // from the property table.
        if (flags & kDispatchPropertyGet && !(flags & kDispatchMethod)) {
            answer = ComVariantFromBool(state.properties[id]);
            return;
        }
        switch (id) {
        case 1:
            record("DBOpen " + text(0) + " " + yes(flag(1)));
            state.openMode = state.openAnswer ? state.modeAfterOpen : 0;
            answer = ComVariantFromBool(state.openAnswer);
            return;
        case 3:
            record("DBClose");
            state.openMode = 0;
            return;
        case 4:
            record("SearchRef " + text(0) + " [" + text(1) + "] " + yes(flag(2)) + " target=" + state.targetBoard);
            answer = ComVariantFromBool(state.searchAnswer);
            return;
        case 5: {
            // Failure means the caller's arrays stay untouched and the answer empty, which differs
            // from a list of no names.
            if (state.listsFail)
                return;
            std::vector<std::string> names;
            std::vector<std::int32_t> states;
            // A board with no entry of its own gives two empty lists, not a failure.
            for (const auto& [name, s] : state.refs[state.targetBoard]) {
                names.push_back(name);
                states.push_back(s);
            }
            // The arrays run in parallel: entry i of the second is the state of name i in the
            // first. The answer is their common length.
            store(*a[0], kVtString, stringArray(names));
            store(*a[1], kVtI4, valueArray(kVtI4, states));
            answer = ComVariantFromLong(static_cast<std::int32_t>(names.size()));
            return;
        }
        case 6:
            record("SearchNet " + text(0) + " " + yes(flag(1)) + " target=" + state.targetBoard);
            answer = ComVariantFromBool(state.searchAnswer);
            return;
        case 7:
            if (!state.listsFail)
                store(*a[0], kVtString, stringArray(state.nets[state.targetBoard]));
            return;
        case 28:
            record("OpenFoot " + text(0));
            // Adds a bit and keeps the others: mode 8 becomes 9 once a footprint is open.
            state.openMode |= 1;
            answer = ComVariantFromBool(true);
            return;
        case 29:
            if (!state.listsFail)
                store(*a[0], kVtString, stringArray(state.foots));
            return;
        case 30: {
            answer.vt = kVtUi4;
            answer.ulVal = state.openMode;
            return;
        }
        case 33:
            record("SearchPin " + text(0) + " " + yes(flag(1)));
            answer = ComVariantFromBool(true);
            return;
        case 35:
            if (!state.listsFail)
                store(*a[0], kVtString, stringArray(state.pins));
            return;
        case 40:
            // Only arguments passed as references to a boolean are filled; others are skipped.
            for (int i = 0; i < 3; ++i) {
                if (a[static_cast<std::size_t>(i)]->vt == (kVtByRef | kVtBool))
                    *a[static_cast<std::size_t>(i)]->pboolVal = state.viewSettings[i] ? kComTrue : kComFalseBool;
            }
            return;
        case 41:
            record("SetViewSettings " + yes(flag(0)) + yes(flag(1)) + yes(flag(2)));
            // Kept as well as recorded, so that call 40 reads back what was set here.
            for (int i = 0; i < 3; ++i)
                state.viewSettings[i] = flag(static_cast<std::size_t>(i));
            return;
        case 89: {
            ComVariant pitch;
            ComVariant height;
            ComVariantChangeType(&pitch, a[6], kVtR8);
            ComVariantChangeType(&height, a[7], kVtR8);
            // The six flags are written without gaps, the sizes with six decimals, as in
            // "SetRulerParam 110000 1.500000 2.000000".
            std::string line = "SetRulerParam ";
            for (std::size_t i = 0; i < 6; ++i) {
                state.rulerFlags[i] = flag(i);
                line += yes(flag(i));
            }
            state.rulerPitch = pitch.dblVal;
            state.rulerHeight = height.dblVal;
            record(line + " " + std::to_string(pitch.dblVal) + " " + std::to_string(height.dblVal));
            return;
        }
        // Reads back what call 89 stored, in the same argument order: six flags, pitch, height.
        // Every argument must be a reference of the fitting type, as none is checked.
        case 90:
            for (std::size_t i = 0; i < 6; ++i)
                *a[i]->pboolVal = state.rulerFlags[i] ? kComTrue : kComFalseBool;
            *a[6]->pdblVal = state.rulerPitch;
            *a[7]->pdblVal = state.rulerHeight;
            return;
        case 95: {
            if (state.listsFail)
                return;
            std::vector<std::string> names;
            // Holds 16-bit values because the array made from it has kVtBool elements.
            std::vector<std::int16_t> panel;
            for (const auto& [name, flagValue] : state.assemblies) {
                names.push_back(name);
                panel.push_back(flagValue ? kComTrue : kComFalseBool);
            }
            store(*a[0], kVtString, stringArray(names));
            store(*a[1], kVtBool, valueArray(kVtBool, panel));
            answer = ComVariantFromLong(static_cast<std::int32_t>(names.size()));
            return;
        }
        case 97:
            record("CreateVisLayerGroup " + text(0));
            answer = ComVariantFromLong(state.createAnswer);
            return;
        case 98:
            record("DeleteVisLayerGroup " + text(0));
            answer = ComVariantFromLong(state.deleteAnswer);
            return;
        case 99:
            record("SelectVisLayerGroup " + text(0) + " " + yes(flag(1)));
            answer = ComVariantFromBool(true);
            return;
        case 100:
            // The second argument picks the user's groups when true and the design's when false.
            // listsFail has no effect here.
            store(*a[0], kVtString, stringArray(flag(1) ? state.userGroups : state.designGroups));
            return;
        case 101:
            record("SearchBoardAssy " + text(0) + " " + yes(flag(1)));
            answer = ComVariantFromBool(state.searchAnswer);
            return;
        default:
            // A call with no case of its own still succeeds, but its number in the record lets a
            // test notice it.
            record("call " + std::to_string(id));
            return;
        }
    }

    ComEventSource events_;
    QWidget* window_ = nullptr;
};

ComUnknown* createControl()
{
    // The cast chooses the dispatch base as the way to ComUnknown.
    return static_cast<ComDispatch*>(new FakeControl);
}

ComSimpleClassFactory factory(kHbvControlClassId, &createControl);
// The count passed in DllGetClassObject has to match the length of this table.
ComSimpleClassFactory* const factories[] = {&factory};

} // namespace

FAKE_EXPORT ComResult DllGetClassObject(const ComGuid* clsid, const ComGuid* iid, void** object)
{
    return ComGetClassObject(factories, 1, *clsid, *iid, object);
}

FAKE_EXPORT ComResult DllCanUnloadNow()
{
    // Refusing to unload also keeps the shared state alive between controls.
    return kComFalse;   // its windows are Qt objects of the host's session
}

FAKE_EXPORT FakeControlState* FakeControlShared()
{
    return &state;
}
