// Environment services of the store: see pk_environment.h.
#include "objectdb/pk_environment.h"

#include "objectdb/pk_runtime_registry.h"

#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

namespace {

constexpr int kDefaultPort = 8799;
constexpr std::size_t kRegistryBufferBytes = 1024;

// Owns the text PkGetenv last returned. A look-up that finds nothing leaves it alone; a successful
// one frees the earlier text, so callers must copy what they need to keep.
std::unique_ptr<char[]> g_getenvResult;

// The copy is finished before the old buffer is released, so value may itself point into the
// previous result.
const char* KeepResult(const char* value, std::size_t length)
{
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), value, length);
    copy[length] = '\0';
    g_getenvResult = std::move(copy);
    return g_getenvResult.get();
}

std::string ProgramName()
{
    char path[4096];
    // readlink writes no terminator, so one byte is held back for the zero stored at path[n].
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    path[n] = '\0';
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

const char* PkGetenv(const char* name)
{
    if (const char* value = std::getenv(name))
        return KeepResult(value, std::strlen(value));
    const std::optional<std::string> value = PkReadRuntimeRegistry(name);
    // The terminator counts too: 1023 bytes is the longest value accepted.
    if (!value || value->size() >= kRegistryBufferBytes)
        return nullptr;   // the original reader's 1024-byte buffer refuses longer values
    return KeepResult(value->c_str(), std::strlen(value->c_str()));
}

int PkGetUserName(char* buffer, std::size_t size)
{
    const passwd* entry = ::getpwuid(::geteuid());
    // The terminator needs a byte as well: an 8-character name needs a size of at least 9. The
    // strcpy below relies on this bound.
    if (!entry || !entry->pw_name || std::strlen(entry->pw_name) >= size)
        return -1;
    std::strcpy(buffer, entry->pw_name);
    return 0;
}

std::int32_t PkGetPid() { return static_cast<std::int32_t>(::getpid()); }

std::int32_t PkGetTime() { return static_cast<std::int32_t>(std::time(nullptr)); }

int PkGetHostName(char* buffer, std::size_t size)
{
    // Refusing size 0 first keeps size - 1 below from wrapping round.
    if (size == 0 || ::gethostname(buffer, size) != 0)
        return -1;
    buffer[size - 1] = '\0';
    return 0;
}

int PkGetPort()
{
    int port = kDefaultPort;
    // s_port holds the port in network byte order: on a little-endian machine 8799 (0x225F) sits
    // there as 0x5F22, and ntohs turns it back.
    if (const servent* service = ::getservbyname("ovserver", "tcp"))
        port = ntohs(static_cast<std::uint16_t>(service->s_port));
    if (const char* value = PkGetenv("OV_PORTNO")) {
        // atoi gives 0 for text that does not start with a number, so such a value keeps the port
        // found above.
        const int chosen = std::atoi(value);
        if (chosen != 0)
            port = chosen;
    }
    return port;
}

float PkVersionNo()
{
    float version = 0;
    std::sscanf(kPkVersionText, "%f", &version);
    return version;
}

const char* PkGetCurrentProcessName()
{
    // Read once, at the first call; the pointer stays good across later calls, unlike a PkGetenv
    // result.
    static const std::string name = ProgramName();
    return name.c_str();
}

int PkStat(const char* path, PkStatRecord* record)
{
    struct stat status;
    if (const int result = ::stat(path, &status); result != 0)
        return result;
    record->device = static_cast<std::uint32_t>(status.st_dev);
    record->inode = static_cast<std::uint32_t>(status.st_ino);
    record->specialDevice = static_cast<std::uint32_t>(status.st_rdev);
    // Sizes past 2 GB do not fit the 32-bit field; they read as the largest value it holds.
    record->size = status.st_size > std::numeric_limits<std::int32_t>::max()
                       ? std::numeric_limits<std::int32_t>::max()
                       : static_cast<std::int32_t>(status.st_size);
    record->accessTime = static_cast<std::int32_t>(status.st_atime);
    record->modificationTime = static_cast<std::int32_t>(status.st_mtime);
    // st_ctime is the time of the last status change, such as a chmod, not of the file's birth.
    record->creationTime = static_cast<std::int32_t>(status.st_ctime);
    record->mode = static_cast<std::uint16_t>(status.st_mode);
    record->linkCount = static_cast<std::int16_t>(status.st_nlink);
    record->userId = static_cast<std::int16_t>(status.st_uid);
    record->groupId = static_cast<std::int16_t>(status.st_gid);
    return 0;
}
