// A small in-process server for the object model's tests: one class ("ComTest.Calculator.1") with a
// dispatch interface of numbers, strings and arrays, and one event, served through the four exported entry
// points. The tests register it, create it by class identifier and ProgID, call it, receive its event,
// follow its unload answer and unregister it.
#include "platform/com/com_class_factory.h"
#include "platform/com/com_connection_point.h"
#include "platform/com/com_dispatch_map.h"
#include "platform/com/com_object.h"
#include "platform/com/com_registration.h"
#include "platform/com/com_safe_array.h"
#include "platform/com/com_server.h"
#include "platform/com/com_type_info.h"

#include "platform/com/tests/server/com_test_server_ids.h"

#include <string>
#include <vector>

// Serves one COM-style class from a shared library. A client's request enters at
// DllGetClassObject, is answered from the factories table, and the factory builds a Calculator
// through createCalculator. Calls then arrive at Invoke, which looks the DISPID up in the table
// from Members and reaches the typed method bound there; the type information is built from that
// same table. Add also sends its sum to connected sinks through events_. The register and
// unregister entry points work on the same class identifier and ProgID.
#define HBV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class Calculator final : public ComObject<Calculator, ComDispatch, ComConnectionPointContainer> {
public:
    std::int32_t Add(std::int32_t a, std::int32_t b)
    {
        const std::int32_t sum = a + b;
        ComVariant arg = ComVariantFromLong(sum);
        // Sinks are called here, before Add returns, so they see the sum ahead of the caller.
        events_.Fire(kTestEventAdded, &arg, 1);
        return sum;
    }
    std::string GetName() { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // Counts the bytes of the stored name, so it follows SetName: the initial "calculator" gives
    // 10.
    std::int32_t GetCount() { return static_cast<std::int32_t>(name_.size()); }

    // The blank-separated words of text as a new string array in parts.
    std::uint32_t Split(const std::string& text, ComVariant* parts)
    {
        // The old value is freed before parts is overwritten. If that is refused, as for a locked
        // array, parts is left alone and no words are reported.
        if (ComFailed(ComVariantClear(parts)))
            return 0;
        std::vector<std::string> words;
        std::string word;
        // The added blank closes the last word, and runs of blanks add nothing: "U1 3  U2 1" gives
        // four words.
        for (const char c : text + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        ComSafeArray* array = ComSafeArrayCreateVector(kVtString, 0, static_cast<std::uint32_t>(words.size()));
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(words.size()); ++i) {
            ComString element = ComStringFromBytes(words[i], ComThreadCodePage());
            ComSafeArrayPutElement(array, &i, element);
            ComFreeString(element);
        }
        // From here parts owns the array, and the caller frees it by clearing the variant.
        parts->vt = kVtArray | kVtString;
        parts->parray = array;
        return static_cast<std::uint32_t>(words.size());
    }

    // The strings of an array joined with "+"; the array stays the caller's.
    std::string Join(const ComVariant& parts)
    {
        // The element type is checked because the data are read as strings below; anything that is
        // not a string array joins to an empty string.
        if (!(parts.vt & kVtArray) || !parts.parray || parts.parray->elementType != kVtString)
            return {};
        std::string joined;
        void* data = nullptr;
        if (ComFailed(ComSafeArrayAccessData(parts.parray, &data)))
            return {};
        const auto* strings = static_cast<ComString*>(data);
        for (std::uint64_t i = 0; i < ComSafeArrayElementCount(parts.parray); ++i)
            joined += (i ? "+" : "") + ComBytesFromString(strings[i], ComThreadCodePage());
        ComSafeArrayUnaccessData(parts.parray);
        return joined;
    }

    // Division by zero is reported through the result, and the caller's quotient then keeps its
    // old value.
    ComBool Divide(double a, double b, double* quotient)
    {
        if (b == 0)
            return kComFalseBool;
        *quotient = a / b;
        return kComTrue;
    }

    // ComDispatch
    ComResult GetTypeInfoCount(std::uint32_t* count) override
    {
        if (!count)
            return kComPointer;
        *count = 1;
        return kComOk;
    }
    ComResult GetTypeInfo(std::uint32_t index, ComLcid, ComTypeInfo** info) override
    {
        if (!info)
            return kComPointer;
        *info = index == 0 ? ComCreateTableTypeInfo(Interface()) : nullptr;
        return *info ? kComOk : kDispBadIndex;
    }
    ComResult GetIDsOfNames(const ComGuid&, ComChar** names, std::uint32_t count, ComLcid, ComDispId* ids) override
    {
        // Names and calls are resolved from the same table, so an identifier returned here is one
        // Invoke accepts.
        return ComDispatchGetIDsOfNames(Members(), names, count, ids);
    }
    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t flags, ComDispParams* params,
                     ComVariant* result, ComExcepInfo*, std::uint32_t* argError) override
    {
        return ComDispatchInvoke(Members(), this, member, flags, params, result, argError);
    }

    // ComConnectionPointContainer
    ComResult FindConnectionPoint(const ComGuid& iid, ComConnectionPoint** point) override
    {
        if (!point)
            return kComPointer;
        *point = nullptr;
        if (!(iid == kTestEventsIid))
            return kConnectNoConnection;
        // The point is a member of this object, handed out with a reference that the caller must
        // release.
        events_.AddRef();
        *point = &events_;
        return kComOk;
    }

    static std::span<const ComMemberInfo> Members();
    static const ComInterfaceInfo& Interface();

    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch, &kIidConnectionPointContainer};

    // Runs before the members are destroyed, so events_ is still whole when it lets its sinks go.
    ~Calculator() override { events_.DisconnectAll(); }

private:
    std::string name_ = "calculator";
    ComEventSource events_{*static_cast<ComDispatch*>(this), kTestEventsIid};
};

std::span<const ComMemberInfo> Calculator::Members()
{
    using T = ComType;
    // The static array outlives the call, as the returned span only points to it. Each row's types
    // have to agree with the bound method, and Count has no setter, so a put to it fails.
    static const ComMemberInfo members[] = {
        {kTestAdd, "Add", ComMemberKind::Method, T::Long, {{{"a", T::Long}, {"b", T::Long}}}, ComBind<&Calculator::Add>()},
        {kTestName, "Name", ComMemberKind::Property, T::String, {}, ComBind<&Calculator::GetName>(),
         ComBind<&Calculator::SetName>()},
        {kTestSplit, "Split", ComMemberKind::Method, T::ULong, {{{"text", T::String}, {"parts", T::VariantRef}}},
         ComBind<&Calculator::Split>()},
        {kTestJoin, "Join", ComMemberKind::Method, T::String, {{{"parts", T::Variant}}}, ComBind<&Calculator::Join>()},
        {kTestCount, "Count", ComMemberKind::ReadOnlyProperty, T::Long, {}, ComBind<&Calculator::GetCount>()},
        {kTestDivide, "Divide", ComMemberKind::Method, T::Bool,
         {{{"a", T::Double}, {"b", T::Double}, {"quotient", T::DoubleRef}}}, ComBind<&Calculator::Divide>()},
    };
    return members;
}

const ComInterfaceInfo& Calculator::Interface()
{
    static const ComInterfaceInfo info{kTestDispatchIid, "ICalculator", "the test calculator", Members()};
    return info;
}

ComUnknown* createCalculator()
{
    // The class has two interface bases; the cast states through which one the ComUnknown pointer
    // is taken.
    return static_cast<ComDispatch*>(new Calculator);
}

ComSimpleClassFactory calculatorFactory(kTestClassId, &createCalculator);
ComSimpleClassFactory* const factories[] = {&calculatorFactory};

} // namespace

HBV_EXPORT ComResult DllGetClassObject(const ComGuid* clsid, const ComGuid* iid, void** object)
{
    if (!clsid || !iid)
        return kComPointer;
    // The 1 is the length of factories and has to grow with it.
    return ComGetClassObject(factories, 1, *clsid, *iid, object);
}

HBV_EXPORT ComResult DllCanUnloadNow()
{
    return ComModuleCanUnloadNow();
}

HBV_EXPORT ComResult DllRegisterServer()
{
    ComClassRegistration registration;
    registration.clsid = kTestClassId;
    registration.progId = kTestProgId;
    registration.typeName = "Test Calculator";
    // Looks up the file that contains this very function, so the entry names the library from
    // where it was loaded.
    registration.serverPath = ComModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    return ComRegisterClass(registration) ? kComOk : kSelfRegClass;
}

HBV_EXPORT ComResult DllUnregisterServer()
{
    return ComUnregisterClass(kTestClassId, kTestProgId) ? kComOk : kSelfRegClass;
}
