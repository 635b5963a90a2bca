// The control library's entry points (libhbvctl.so): the class factories of the control and of its
// property page, and the four functions a host or a registration tool calls by name.
//
// The library's application session (the toolkit's session on Qt) is made when the first object is
// created and lives as long as the process: once it exists the library holds Qt objects and code that
// they point into, so DllCanUnloadNow keeps the library loaded from then on.
#include "platform/com/com_class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/com_registration.h"
#include "toolkit/qt/ktk_map_session.h"
#include "viewer/control/hbv_control.h"
#include "viewer/control/hbv_ids.h"
#include "viewer/control/hbv_qt_platform.h"
#include "viewer/control/hbv_registration.h"

#define HBV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool sessionMade = false;

void ensureSession()
{
    if (sessionMade)
        return;
    sessionMade = true;
    if (!KtkMapSession::Get())
        new KtkMapSession;   // kept for the life of the process
}

ComUnknown* createControl()
{
    ensureSession();
    auto* control = new HbvControl(
        HbvDirectCore(), [](HbvControl& c) { return std::make_unique<HbvQtPlatform>(c); }, &HbvMakeDisplayDialogs);
    return static_cast<ComDispatch*>(control);
}

ComUnknown* createPropPage()
{
    ensureSession();
    return HbvCreatePropPage();
}

// The property page's factory first, as the library's static objects are made.
ComSimpleClassFactory propPageFactory(kHbvPropPageClassId, &createPropPage);
ComSimpleClassFactory controlFactory(kHbvControlClassId, &createControl);
ComSimpleClassFactory* const factories[] = {&propPageFactory, &controlFactory};

std::string libraryPath()
{
    return ComModulePathOf(reinterpret_cast<const void*>(&createControl));
}

} // namespace

HBV_EXPORT ComResult DllGetClassObject(const ComGuid* clsid, const ComGuid* iid, void** object)
{
    if (!clsid || !iid)
        return kComPointer;
    return ComGetClassObject(factories, std::size(factories), *clsid, *iid, object);
}

HBV_EXPORT ComResult DllCanUnloadNow()
{
    return sessionMade ? kComFalse : ComModuleCanUnloadNow();
}

HBV_EXPORT ComResult DllRegisterServer()
{
    return HbvRegisterServer(libraryPath());
}

HBV_EXPORT ComResult DllUnregisterServer()
{
    return HbvUnregisterServer();
}
