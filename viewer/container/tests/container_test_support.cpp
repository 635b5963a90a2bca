// The registered stand-in control for the container's tests.
#include "viewer/container/tests/container_test_support.h"

#include "platform/com/com_registration.h"
#include "platform/com/com_string.h"
#include "viewer/container/vc_message.h"
#include "viewer/control/hbv_ids.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <limits.h>

// Builds a private world for each test and takes it down again. The two registry variables must
// point into the new folder before ComRegisterClass runs, so that the registration lands there.
// The message hook and the variables are process-wide, which is why TearDown resets them before it
// removes the folder.
void FakeControlTest::SetUp()
{
    char pattern[] = "/tmp/hbvviewerXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    setenv("HBV_REGISTRY_USER", (directory_ + "/user.ini").c_str(), 1);
    setenv("HBV_REGISTRY_MACHINE", (directory_ + "/machine.ini").c_str(), 1);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(HBV_FAKE_CONTROL, resolved), nullptr);
    ComClassRegistration registration;
    registration.clsid = kHbvControlClassId;
    registration.progId = kHbvControlProgId;
    registration.typeName = "Fake control";
    registration.serverPath = resolved;
    registration.control = true;
    ASSERT_TRUE(ComRegisterClass(registration));
    // Loading the same resolved path that was registered yields the same library instance, so
    // state_ is the very object the created control answers from.
    void* library = dlopen(resolved, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    using SharedFn = FakeControlState* (*)();
    state_ = reinterpret_cast<SharedFn>(dlsym(library, "FakeControlShared"))();
    ASSERT_NE(state_, nullptr);
    // The library stays loaded between tests, so values left by the previous one must go.
    state_->Reset();
    ComSetThreadCodePage(kComCodePageUtf8);
    // No message box opens in a test: each is answered OK (Yes for questions) unless a test says otherwise.
    ViewerSetMessageHook([](const ViewerMessageRequest& request) {
        return (request.buttons & QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
}

void FakeControlTest::TearDown()
{
    ViewerSetMessageHook({});
    unsetenv("HBV_REGISTRY_USER");
    unsetenv("HBV_REGISTRY_MACHINE");
    // Only the folder SetUp made, without a shell between the name and the removal.
    if (!directory_.empty())
        std::filesystem::remove_all(directory_);
}

std::vector<std::pair<std::string, std::int32_t>> FakeComponents(std::initializer_list<const char*> names, int pinCount)
{
    // With {"R7"} and 2 pins the result is R7 with state 1, then "1" and "2" with state -1.
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (const char* name : names) {
        entries.emplace_back(name, 1);
        for (int pin = 1; pin <= pinCount; ++pin)
            entries.emplace_back(std::to_string(pin), -1);
    }
    return entries;
}
