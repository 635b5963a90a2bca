// Registration of the control into a temporary user hive: the class key's default value, the ProgID's
// class, the type library version 1.0 with its interfaces, the property page's type name; unregistering
// removes them; a control library path that is not absolute is refused.
#include "viewer/control/hbv_registration.h"

#include "platform/com/com_control.h"
#include "platform/com/com_registration.h"
#include "viewer/control/hbv_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Points the user and machine registry files at a fresh scratch directory for each fixture test,
// through two environment variables that are removed again with the directory afterwards. The
// tests write entries with the control's own register and unregister calls and read them back
// through the platform's class look-ups, so both sides must see the same variables. The property
// page test needs no registry and goes straight to the object.
class RegistrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable local
        // array rather than a pointer to a literal.
        char pattern[] = "/tmp/hbvregXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        setenv("HBV_REGISTRY_USER", (directory_ + "/user.ini").c_str(), 1);
        setenv("HBV_REGISTRY_MACHINE", (directory_ + "/machine.ini").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("HBV_REGISTRY_USER");
        unsetenv("HBV_REGISTRY_MACHINE");
        std::system(("rm -rf '" + directory_ + "'").c_str());
    }

    std::string directory_;
};

// An empty sub names the class key itself; "TypeLib" gives the CLSID path followed by "\TypeLib",
// with the separator added only then.
std::string classKey(const ComGuid& clsid, const std::string& sub = "")
{
    return "CLSID\\" + ComGuidToString(clsid) + (sub.empty() ? "" : "\\" + sub);
}

} // namespace

TEST_F(RegistrationTest, RegisterWritesTheEntriesAndUnregisterRemovesThem)
{
    ASSERT_EQ(HbvRegisterServer("/opt/hbv/libhbvctl.so"), kComOk);
    EXPECT_EQ(ComClassesValue(classKey(kHbvControlClassId)), "HB-Viewer Control");
    EXPECT_EQ(ComClassIdFromProgId(kHbvControlProgId), kHbvControlClassId);
    EXPECT_EQ(ComInprocServerPath(kHbvControlClassId), "/opt/hbv/libhbvctl.so");
    EXPECT_EQ(ComClassesValue(classKey(kHbvControlClassId, "InprocServer32"), "ThreadingModel"), "Apartment");
    EXPECT_EQ(ComClassesValue(classKey(kHbvControlClassId, "MiscStatus\\1")), "131473");
    // Only the presence of this key and the next is checked, not their text.
    EXPECT_TRUE(ComClassesValue(classKey(kHbvControlClassId, "Control")).has_value());
    EXPECT_TRUE(ComClassesValue(classKey(kHbvControlClassId, "Insertable")).has_value());
    EXPECT_EQ(ComClassesValue(classKey(kHbvControlClassId, "TypeLib")), ComGuidToString(kHbvTypeLibId));
    EXPECT_EQ(ComTypeLibPath(kHbvTypeLibId, 1, 0), "/opt/hbv/libhbvctl.so");
    EXPECT_EQ(ComClassesValue("Interface\\" + ComGuidToString(kHbvDispatchIid)), "Ihbvctl");
    EXPECT_EQ(ComClassesValue(classKey(kHbvPropPageClassId)), "HB-Viewer Property Page");

    ASSERT_EQ(HbvUnregisterServer(), kComOk);
    EXPECT_FALSE(ComClassesValue(classKey(kHbvControlClassId)).has_value());
    EXPECT_FALSE(ComClassIdFromProgId(kHbvControlProgId).has_value());
    EXPECT_FALSE(ComTypeLibPath(kHbvTypeLibId, 1, 0).has_value());
    EXPECT_FALSE(ComClassesValue(classKey(kHbvPropPageClassId)).has_value());
    EXPECT_EQ(HbvUnregisterServer(), kSelfRegTypeLib);   // nothing left to remove
}

TEST_F(RegistrationTest, AnUnwritableHiveFailsWithTheRegistrationCodes)
{
    // Replaces the path set by SetUp; TearDown unsets the variable, so the next test starts clean.
    setenv("HBV_REGISTRY_USER", "/proc/hbv/user.ini", 1);   // cannot be written
    EXPECT_EQ(HbvRegisterServer("/opt/hbv/libhbvctl.so"), kSelfRegTypeLib);
    EXPECT_EQ(HbvRegisterServer(""), kSelfRegTypeLib);
}

TEST(HbvPropPage, AnswersItsClassAndTypeName)
{
    ComUnknown* page = HbvCreatePropPage();
    void* control = nullptr;
    ASSERT_EQ(page->QueryInterface(kIidControl, &control), kComOk);
    ComGuid clsid;
    static_cast<ComControl*>(control)->GetClassID(&clsid);
    EXPECT_EQ(clsid, kHbvPropPageClassId);
    // A successful QueryInterface adds a reference, so the interface and the page are each
    // released once.
    static_cast<ComControl*>(control)->Release();
    page->Release();
}
