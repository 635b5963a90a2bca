// A server library end to end: registered by its own entry point into a temporary user hive, created by
// class identifier and by ProgID, called by DISPID and by name, its event received by a sink through its
// connection point, its unload answer following the live objects and server locks, and unregistered.
#include "platform/com/com_class_factory.h"
#include "platform/com/com_connection_point.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_object.h"
#include "platform/com/com_registration.h"
#include "platform/com/com_safe_array.h"
#include "platform/com/com_server.h"
#include "platform/com/com_type_info.h"
#include "platform/com/tests/server/com_test_server_ids.h"
#include "platform/registry/reg_key.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

// An event sink that records the events it receives.
class Sink final : public ComObject<Sink, ComSinkDispatch> {
public:
    // Records the DISPID with its single long argument; a call with any other argument count is
    // recorded as -1, so a test would see the wrong shape. The arguments stay the sender's and are
    // not freed here.
    ComResult Invoke(ComDispId member, const ComGuid&, ComLcid, std::uint16_t, ComDispParams* params, ComVariant*,
                     ComExcepInfo*, std::uint32_t*) override
    {
        received.push_back({member, params->argCount == 1 ? params->args[0].lVal : -1});
        return kComOk;
    }
    static constexpr const ComGuid* kInterfaces[] = {&kIidDispatch};

    std::vector<std::pair<ComDispId, std::int32_t>> received;
};

// Gives each test a registry of its own: two hive files in a fresh temporary directory, named
// through environment variables, with the server already registered. Tests may therefore alter or
// remove registrations without affecting the next one.
class ComServerTest : public testing::Test {
protected:
    // The variables are set before the server registers, since that call writes the entries the
    // tests look up.
    void SetUp() override
    {
        char pattern[] = "/tmp/comserverXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        setenv("HBV_REGISTRY_USER", (directory_ + "/user.ini").c_str(), 1);
        setenv("HBV_REGISTRY_MACHINE", (directory_ + "/machine.ini").c_str(), 1);
        ASSERT_EQ(ComCallServerEntry(HBV_COM_TEST_SERVER, "DllRegisterServer"), kComOk);
    }
    void TearDown() override
    {
        // By now the test has released its objects, so the server can go and the next test starts
        // without it loaded.
        ComFreeUnusedLibraries();
        unsetenv("HBV_REGISTRY_USER");
        unsetenv("HBV_REGISTRY_MACHINE");
        std::system(("rm -rf '" + directory_ + "'").c_str());
    }

    // Hands the caller a reference to release. The check is an EXPECT because gtest's ASSERT
    // macros return from the function without a value, which this one cannot do.
    static ComDispatch* create()
    {
        void* object = nullptr;
        EXPECT_EQ(ComCreateInstance(kTestClassId, nullptr, kIidDispatch, &object), kComOk);
        return static_cast<ComDispatch*>(object);
    }

    std::string directory_;
};

// Asks the loaded server itself whether it may go. kComOk stands both for its consent and for a
// library that is not loaded, so a test that needs the difference also looks at
// ComLoadedServerCount.
ComResult canUnloadServer()
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking never
    // loads it.
    void* handle = dlopen(HBV_COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return kComOk;   // not loaded at all
    auto canUnload = reinterpret_cast<ComDllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
    const ComResult answer = canUnload();
    dlclose(handle);   // the reference NOLOAD took
    return answer;
}

} // namespace

TEST_F(ComServerTest, RegistrationNamesTheLibraryByAbsolutePath)
{
    const std::optional<std::string> path = ComInprocServerPath(kTestClassId);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->front(), '/');
    EXPECT_EQ(ComClassIdFromProgId(kTestProgId), kTestClassId);
    EXPECT_EQ(ComClassesValue("CLSID\\" + ComGuidToString(kTestClassId) + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
}

TEST_F(ComServerTest, CreatedByClassIdAndProgIdAndCalled)
{
    ComDispatch* calculator = create();
    ASSERT_NE(calculator, nullptr);
    ComVariant args[2] = {ComVariantFromLong(40), ComVariantFromLong(2)};
    ComVariant result;
    ASSERT_EQ(ComInvoke(calculator, kTestAdd, kDispatchMethod, args, 2, &result), kComOk);
    EXPECT_EQ(result.lVal, 42);

    // Property put across the library, then read back through the read-only property that depends on it.
    ASSERT_EQ(ComPutProperty(calculator, kTestName, ComVariantFromLong(12345)), kComOk);
    // The long 12345 reaches SetName as the string "12345", and Count is the length of that name,
    // 5.
    ASSERT_EQ(ComInvoke(calculator, kTestCount, kDispatchPropertyGet, nullptr, 0, &result), kComOk);
    EXPECT_EQ(result.lVal, 5);
    EXPECT_EQ(ComPutProperty(calculator, kTestCount, ComVariantFromLong(1)), kDispMemberNotFound);

    void* byProgId = nullptr;
    ASSERT_EQ(ComCreateInstanceByProgId(kTestProgId, kIidDispatch, &byProgId), kComOk);
    auto* second = static_cast<ComDispatch*>(byProgId);
    ASSERT_EQ(ComInvoke(second, kTestName, kDispatchPropertyGet, nullptr, 0, &result), kComOk);
    EXPECT_EQ(ComStringView(result.bstrVal), u"calculator");   // a separate instance
    ComVariantClear(&result);

    // The lower-case spelling checks that names match without regard to case, as the member is
    // called Divide; the string is not const because the call takes pointers to writable
    // characters.
    std::u16string name = u"divide";
    ComChar* names[] = {name.data()};
    ComDispId id = 0;
    ASSERT_EQ(second->GetIDsOfNames(kIidNull, names, 1, 0, &id), kComOk);
    EXPECT_EQ(id, kTestDivide);
    ComTypeInfo* info = nullptr;
    ASSERT_EQ(second->GetTypeInfo(0, 0, &info), kComOk);
    ComTypeAttr attr;
    info->GetTypeAttr(&attr);
    EXPECT_EQ(attr.guid, kTestDispatchIid);
    EXPECT_EQ(attr.functionCount, 4);
    EXPECT_EQ(attr.variableCount, 2);
    info->Release();

    second->Release();
    calculator->Release();
    // byProgId still holds the address of the object just released, so the failed call has to
    // overwrite it with null.
    EXPECT_EQ(ComCreateInstanceByProgId("ComTest.Missing.1", kIidDispatch, &byProgId), kClassNotRegistered);
    EXPECT_EQ(byProgId, nullptr);
}

TEST_F(ComServerTest, ArraysCrossOwnedByTheirReceiver)
{
    ComDispatch* calculator = create();
    ComVariant text = ComVariantFromString(u"U1 3  U2 1");
    ComVariant parts;   // out: the caller owns the array after the call
    parts.vt = kVtArray | kVtString;
    parts.parray = ComSafeArrayCreateVector(kVtString, 0, 1);   // replaced (and freed) by the callee
    ComVariant partsRef;
    // The reference is to the whole variant, so Split can replace both the type and the array in
    // parts.
    partsRef.vt = kVtByRef | kVtVariant;
    partsRef.pvarVal = &parts;
    ComVariant args[2] = {text, partsRef};
    ComVariant result;
    ASSERT_EQ(ComInvoke(calculator, kTestSplit, kDispatchMethod, args, 2, &result), kComOk);
    // The words are U1, 3, U2 and 1; the double blank adds no empty word.
    EXPECT_EQ(result.ulVal, 4u);
    ASSERT_EQ(parts.vt, kVtArray | kVtString);

    // By value: the callee reads the array and leaves it to the caller, who frees it once.
    ASSERT_EQ(ComInvoke(calculator, kTestJoin, kDispatchMethod, &parts, 1, &result), kComOk);
    EXPECT_EQ(ComStringView(result.bstrVal), u"U1+3+U2+1");
    ComVariantClear(&result);
    ComVariantClear(&parts);
    ComVariantClear(&text);

    double quotient = 0;
    ComVariant quotientRef;
    quotientRef.vt = kVtByRef | kVtR8;
    quotientRef.pdblVal = &quotient;
    // In declared order a is 1 and b is 4, so 0.25 is stored through the reference; swapped
    // arguments would give 4.
    ComVariant divide[3] = {ComVariantFromDouble(1), ComVariantFromDouble(4), quotientRef};
    ASSERT_EQ(ComInvoke(calculator, kTestDivide, kDispatchMethod, divide, 3, &result), kComOk);
    EXPECT_EQ(result.boolVal, kComTrue);
    EXPECT_EQ(quotient, 0.25);
    calculator->Release();
}

TEST_F(ComServerTest, EventsReachConnectedSinksOnly)
{
    ComDispatch* calculator = create();
    void* containerPointer = nullptr;
    ASSERT_EQ(calculator->QueryInterface(kIidConnectionPointContainer, &containerPointer), kComOk);
    auto* container = static_cast<ComConnectionPointContainer*>(containerPointer);
    ComConnectionPoint* point = nullptr;
    // The calculator's own dispatch interface is no event interface, so the lookup fails and
    // leaves point null, with nothing to release.
    EXPECT_EQ(container->FindConnectionPoint(kTestDispatchIid, &point), kConnectNoConnection);
    ASSERT_EQ(container->FindConnectionPoint(kTestEventsIid, &point), kComOk);

    // The test keeps its own reference until the end, so received can still be read after the sink
    // is disconnected.
    Sink* sink = new Sink;
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(static_cast<ComDispatch*>(sink), &cookie), kComOk);
    EXPECT_NE(cookie, 0u);
    ComVariant args[2] = {ComVariantFromLong(1), ComVariantFromLong(2)};
    ComVariant result;
    ComInvoke(calculator, kTestAdd, kDispatchMethod, args, 2, &result);
    // The event is fired inside Add, so it has been recorded by the time the call returns, with 1
    // + 2 = 3 as its argument.
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_EQ(sink->received[0], std::make_pair(ComDispId{kTestEventAdded}, 3));

    ASSERT_EQ(point->Unadvise(cookie), kComOk);
    // A cookie is good for one disconnect; using it again finds no connection.
    EXPECT_EQ(point->Unadvise(cookie), kConnectNoConnection);
    ComInvoke(calculator, kTestAdd, kDispatchMethod, args, 2, &result);
    EXPECT_EQ(sink->received.size(), 1u);
    sink->Release();

    point->Release();
    container->Release();
    calculator->Release();
}

TEST_F(ComServerTest, UnloadFollowsObjectsAndLocksThenUnregisterEndsCreation)
{
    ComDispatch* calculator = create();
    EXPECT_EQ(canUnloadServer(), kComFalse);
    void* factoryPointer = nullptr;
    ASSERT_EQ(ComGetClassObject(kTestClassId, kIidClassFactory, &factoryPointer), kComOk);
    auto* factory = static_cast<ComClassFactory*>(factoryPointer);
    // Taken before the object is released, so that at no moment is the server free to unload and
    // afterwards the lock is left holding it.
    factory->LockServer(true);
    calculator->Release();
    EXPECT_EQ(canUnloadServer(), kComFalse);   // the lock holds it
    ComFreeUnusedLibraries();
    EXPECT_EQ(ComLoadedServerCount(), 1u);
    // The lock is undone through the factory pointer, which is then released, all before the
    // unload, because the factory is a static object inside the library.
    factory->LockServer(false);
    factory->Release();
    EXPECT_EQ(canUnloadServer(), kComOk);
    ComFreeUnusedLibraries();
    EXPECT_EQ(ComLoadedServerCount(), 0u);

    ASSERT_EQ(ComCallServerEntry(HBV_COM_TEST_SERVER, "DllUnregisterServer"), kComOk);
    void* object = nullptr;
    EXPECT_EQ(ComCreateInstance(kTestClassId, nullptr, kIidDispatch, &object), kClassNotRegistered);
    EXPECT_FALSE(ComClassIdFromProgId(kTestProgId).has_value());
}

TEST_F(ComServerTest, RelativeLibraryPathsAreRefused)
{
    // A registration that names its library by a relative path would let the library search pick the code.
    ComClassRegistration registration;
    registration.clsid = {0x7E57FFFF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    registration.typeName = "relative";
    registration.serverPath = "libcom_test_server.so";
    // Registering succeeds with the relative path; the refusal comes when the library is about to
    // be loaded, here and in the direct entry call.
    ASSERT_TRUE(ComRegisterClass(registration));
    void* object = nullptr;
    EXPECT_EQ(ComCreateInstance(registration.clsid, nullptr, kIidDispatch, &object), kClassDllNotFound);
    EXPECT_EQ(ComCallServerEntry("libcom_test_server.so", "DllRegisterServer"), kClassDllNotFound);
}

TEST_F(ComServerTest, ClassesAreLookedUpInTheUsersOwnRegistrationOnly)
{
    // A machine-wide entry that names another library for the class, its ProgID and a class of its own.
    const std::string machineClass = "Software\\Classes\\CLSID\\" + ComGuidToString(kTestClassId);
    const ComGuid other{0x7E57EEEE, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, machineClass + "\\InprocServer32", "",
                            RegValue::String("/nonexistent/libother.so")));
    // This entry names the real server library, so a missing file cannot be the reason when
    // creation of other fails.
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, "Software\\Classes\\CLSID\\" + ComGuidToString(other) +
                                "\\InprocServer32", "", RegValue::String(HBV_COM_TEST_SERVER)));
    ASSERT_TRUE(RegSetValue(RegHive::LocalMachine, "Software\\Classes\\Machine.Only.1\\CLSID", "",
                            RegValue::String(ComGuidToString(other))));

    ComDispatch* calculator = create();   // from the user's registration
    ASSERT_NE(calculator, nullptr);
    calculator->Release();
    EXPECT_NE(ComInprocServerPath(kTestClassId), "/nonexistent/libother.so");
    void* object = nullptr;
    EXPECT_EQ(ComCreateInstance(other, nullptr, kIidDispatch, &object), kClassNotRegistered);
    EXPECT_FALSE(ComClassIdFromProgId("Machine.Only.1").has_value());

    // Once the user unregisters, the machine's entry does not stand in for it.
    ASSERT_EQ(ComCallServerEntry(HBV_COM_TEST_SERVER, "DllUnregisterServer"), kComOk);
    EXPECT_EQ(ComCreateInstance(kTestClassId, nullptr, kIidDispatch, &object), kClassNotRegistered);
}

TEST_F(ComServerTest, UnregisteringLeavesAProgIdAnotherClassHasTaken)
{
    ComClassRegistration first;
    first.clsid = {0x7E570001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    first.progId = "Shared.Name.1";
    first.typeName = "first";
    first.serverPath = "/nonexistent/libfirst.so";
    // Copies the ProgID along with the rest, so the two classes compete for one name. The library
    // files need not exist, because registering does not load them.
    ComClassRegistration second = first;
    second.clsid = {0x7E570002, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    second.typeName = "second";
    ASSERT_TRUE(ComRegisterClass(first));
    ASSERT_TRUE(ComRegisterClass(second));   // takes the program identifier over
    // Succeeds and removes the first class, but the ProgID now leads to the second one, so it is
    // left in place.
    EXPECT_TRUE(ComUnregisterClass(first.clsid, first.progId));
    ASSERT_TRUE(ComClassIdFromProgId("Shared.Name.1").has_value());
    EXPECT_EQ(*ComClassIdFromProgId("Shared.Name.1"), second.clsid);
    EXPECT_TRUE(ComUnregisterClass(second.clsid, second.progId));
    EXPECT_FALSE(ComClassIdFromProgId("Shared.Name.1").has_value());
}
