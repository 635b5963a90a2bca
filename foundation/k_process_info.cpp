// Process setup: the process information, the values copied at start, host and user names.
#include "foundation/k_process_info.h"

#include "foundation/k_clock.h"
#include "foundation/k_config.h"
#include "foundation/k_heap.h"
#include "foundation/k_mb_code_set.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <pwd.h>
#include <unistd.h>

namespace {

// Builds the single process information and fills the values kept beside it. KInitProcess ends any
// earlier information, then makes the heap registry, copies the arguments and runs Setup, each
// step only while bit 0 of its result is still set. A failure deletes the half-built object, whose
// destructor frees what was made so far. The values from KProcessGlobals are a separate static, so
// they stay readable after KEndProcess.
constexpr const char* kUndefined = "Undefined";
constexpr int kHostNameBufferSize = 100;

KProcessInfo* currentProcessInfo = nullptr;

void copyConfigVar(KString& copy, const char* name, bool undefinedWhenEmpty)
{
    const char* value = KGetConfigVar(name);
    copy.Assign((undefinedWhenEmpty && (!value || !*value)) ? kUndefined : value);
}

} // namespace

KProcessValues& KProcessGlobals()
{
    static KProcessValues values;
    return values;
}

KProcessInfo::~KProcessInfo()
{
    // argumentCount_ covers just the finished copies, so this also works on an array left partly
    // filled by a failed copyArguments.
    for (int i = 0; arguments_ && i < argumentCount_; ++i)
        delete[] arguments_[i];
    delete[] arguments_;
    KDestroyHeapRegistry();
}

void KProcessInfo::InitHeapRegistry(bool create, std::uint32_t* status)
{
    if (!create)
        return;
    std::uint32_t made = 0;
    auto* registry = new (std::nothrow) KHeapRegistry(made);
    if (registry && !(made & 1u))
        delete registry;   // another registry is already current: keep that one
    // Only a failed allocation clears the bit; finding another registry already current still
    // counts as success.
    if (!registry)
        *status &= ~1u;
}

bool KProcessInfo::copyArguments(int count, const char* const* arguments)
{
    if (count < 0 || (count > 0 && !arguments))
        return false;
    // The extra entry and the zeroing "()" give the array its closing null: 2 arguments take 3
    // entries.
    arguments_ = new (std::nothrow) char*[static_cast<std::size_t>(count) + 1]();
    if (!arguments_)
        return false;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i] ? arguments[i] : "";
        arguments_[i] = new (std::nothrow) char[std::strlen(argument) + 1];
        if (!arguments_[i])
            return false;
        std::strcpy(arguments_[i], argument);
        // Raised after each finished copy: if the third allocation fails, the count is 2 and the
        // destructor frees entries 0 and 1.
        argumentCount_ = i + 1;
    }
    return true;
}

void KProcessInfo::Setup()
{
    KProcessValues& values = KProcessGlobals();
    KClock clock;
    values.startClock = clock.Reset();
    KGetSystemFileTime(values.startFileTime);
    KMbInitCharLengths();
    copyConfigVar(values.language, "KLANG", false);
    copyConfigVar(values.systemRoot, "KSYSROOT", false);
    copyConfigVar(values.systemPath, "KSYSPATH", false);
    copyConfigVar(values.localRoot, "KLOCALROOT", false);
    copyConfigVar(values.group, "KGROUP", true);
    copyConfigVar(values.user, "KUSER", true);
    char host[kHostNameBufferSize] = "";
    values.hostName.Assign((KGetHostName(host, sizeof host) == 0 && host[0]) ? host : kUndefined);
}

KProcessInfo* KInitProcess(int count, const char* const* arguments, std::uintptr_t value, std::uint32_t* status,
                           bool withHeapRegistry)
{
    // Must come first, as deleting the old information also destroys the current heap registry. It
    // frees the old argument copies too, so arguments must not point to them.
    KEndProcess();   // one process information per process
    std::uint32_t result = 1;
    auto* info = new (std::nothrow) KProcessInfo;
    if (!info)
        result = 0;
    if (info)
        info->InitHeapRegistry(withHeapRegistry, &result);
    if (info && (result & 1u) && !info->copyArguments(count, arguments))
        result &= ~1u;
    if (info && (result & 1u)) {
        KProcessGlobals().callerValue = value;
        info->Setup();
    }
    if (!(result & 1u)) {
        delete info;   // also destroys the heap registry
        info = nullptr;
    }
    // The caller's other bits are kept: a status of 6 becomes 7 on success and stays 6 on failure.
    if (status)
        *status = (*status & ~1u) | (result & 1u);
    currentProcessInfo = info;
    return info;
}

KProcessInfo* KCurrentProcessInfo()
{
    return currentProcessInfo;
}

void KEndProcess()
{
    delete currentProcessInfo;
    currentProcessInfo = nullptr;
}

void KDestroyHeapRegistry()
{
    delete KHeapRegistry::Current();
}

int KGetHostName(char* buffer, int size)
{
    if (!buffer || size < 1)
        return -1;
    char name[256];
    if (gethostname(name, sizeof name) != 0)
        return -1;
    // gethostname may leave a cut name without a NUL, which strlen below needs.
    name[sizeof name - 1] = '\0';
    // With a size of 100, a 120-byte name is cut to 99 bytes plus the NUL.
    const std::size_t length = std::min(std::strlen(name), static_cast<std::size_t>(size) - 1);   // cut to the buffer
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
    return 0;
}

const char* KGetUserName()
{
    static char name[256];
    passwd entry;
    passwd* found = nullptr;
    char scratch[4096];
    // An unknown user can return 0 with found null, so both are tested. pw_name points into
    // scratch, hence the copy into the static buffer.
    if (getpwuid_r(geteuid(), &entry, scratch, sizeof scratch, &found) != 0 || !found || !found->pw_name)
        return nullptr;
    if (std::strlen(found->pw_name) >= sizeof name)
        return nullptr;
    std::strcpy(name, found->pw_name);
    return name;
}
