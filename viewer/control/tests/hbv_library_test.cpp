// The control library as a host reaches it: registered by its own entry point into a temporary user hive,
// created by class identifier and by ProgID through platform/com, embedded in a host widget, called by
// name and by DISPID, its event interface found, kept loaded once it made its window, and unregistered.
#include "platform/com/com_connection_point.h"
#include "platform/com/com_control.h"
#include "platform/com/com_dispatch.h"
#include "platform/com/com_registration.h"
#include "platform/com/com_server.h"
#include "platform/com/com_variant.h"
#include "viewer/control/hbv_ids.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

class ControlLibraryTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hbvlibXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        setenv("HBV_REGISTRY_USER", (directory_ + "/user.ini").c_str(), 1);
        setenv("HBV_REGISTRY_MACHINE", (directory_ + "/machine.ini").c_str(), 1);
        ASSERT_EQ(ComCallServerEntry(HBV_CONTROL_LIBRARY, "DllRegisterServer"), kComOk);
    }
    void TearDown() override
    {
        unsetenv("HBV_REGISTRY_USER");
        unsetenv("HBV_REGISTRY_MACHINE");
        std::system(("rm -rf '" + directory_ + "'").c_str());
    }

    std::string directory_;
};

ComVariant call(ComDispatch* control, ComDispId member, ComVariant* args = nullptr, std::uint32_t count = 0)
{
    ComVariant result;
    EXPECT_EQ(ComInvoke(control, member, kDispatchMethod, args, count, &result), kComOk) << member;
    return result;
}

} // namespace

TEST_F(ControlLibraryTest, RegisteredLibraryMakesControlsByClassAndProgId)
{
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(HBV_CONTROL_LIBRARY, resolved), nullptr);
    EXPECT_EQ(ComInprocServerPath(kHbvControlClassId), std::string(resolved));
    EXPECT_EQ(ComClassIdFromProgId(kHbvControlProgId), kHbvControlClassId);
    EXPECT_EQ(ComTypeLibPath(kHbvTypeLibId, 1, 0), std::string(resolved));

    void* byProgId = nullptr;
    ASSERT_EQ(ComCreateInstanceByProgId(kHbvControlProgId, kIidDispatch, &byProgId), kComOk);
    static_cast<ComDispatch*>(byProgId)->Release();

    void* object = nullptr;
    ASSERT_EQ(ComCreateInstance(kHbvControlClassId, nullptr, kIidDispatch, &object), kComOk);
    auto* control = static_cast<ComDispatch*>(object);

    // Bound by name as well as by DISPID.
    ComString name = ComAllocString(u"DBOpen");
    ComChar* names[] = {name};
    ComDispId id = 0;
    EXPECT_EQ(control->GetIDsOfNames(kIidNull, names, 1, 0, &id), kComOk);
    EXPECT_EQ(id, 1);
    ComFreeString(name);

    // Embedded in a host window: the control window and its tool bar exist.
    QWidget host;
    host.resize(500, 300);
    host.show();
    void* embedding = nullptr;
    ASSERT_EQ(control->QueryInterface(kIidControl, &embedding), kComOk);
    auto* embedded = static_cast<ComControl*>(embedding);
    ASSERT_EQ(embedded->CreateControlWindow(&host, 0, 0, 500, 300), kComOk);
    ComWindow window = nullptr;
    EXPECT_EQ(embedded->GetControlWindow(&window), kComOk);
    EXPECT_EQ(static_cast<QWidget*>(window)->parentWidget(), &host);
    EXPECT_EQ(call(control, 2).boolVal, kComTrue);   // ShowToolBar
    EXPECT_EQ(call(control, 30).ulVal, 0u);          // OpenMode: nothing open

    void* container = nullptr;
    ASSERT_EQ(control->QueryInterface(kIidConnectionPointContainer, &container), kComOk);
    ComConnectionPoint* point = nullptr;
    EXPECT_EQ(static_cast<ComConnectionPointContainer*>(container)->FindConnectionPoint(kHbvEventsIid, &point),
              kComOk);
    point->Release();
    static_cast<ComConnectionPointContainer*>(container)->Release();

    embedded->DestroyControlWindow();
    embedded->Release();
    control->Release();
    QApplication::processEvents();

    // The library made Qt objects of its own: it stays loaded.
    auto canUnload = reinterpret_cast<ComDllCanUnloadNowFn>(
        dlsym(dlopen(HBV_CONTROL_LIBRARY, RTLD_NOW | RTLD_NOLOAD), "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), kComFalse);
}

TEST_F(ControlLibraryTest, UnregisteredClassIsNoLongerCreated)
{
    ASSERT_EQ(ComCallServerEntry(HBV_CONTROL_LIBRARY, "DllUnregisterServer"), kComOk);
    void* object = nullptr;
    EXPECT_EQ(ComCreateInstance(kHbvControlClassId, nullptr, kIidDispatch, &object), kClassNotRegistered);
    EXPECT_EQ(ComClassIdFromProgId(kHbvControlProgId), std::nullopt);
    EXPECT_EQ(ComTypeLibPath(kHbvTypeLibId, 1, 0), std::nullopt);
}
