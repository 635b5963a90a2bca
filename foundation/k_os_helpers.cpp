// Operating-system wrappers (k_os_helpers.h).
#include "foundation/k_os_helpers.h"

#include <fcntl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

namespace {

char g_formatBuffer[4096];

struct InterruptHandler {
    KInterruptCallback callback = nullptr;
    void* data = nullptr;
} g_interrupt;

} // namespace

// AsFdSet only reinterprets the pointer, and FD_ZERO clears a whole fd_set, so a size mismatch has
// to stop the build.
static_assert(sizeof(KFdSet) == sizeof(fd_set), "KFdSet stands for fd_set");

namespace {

fd_set* AsFdSet(KFdSet* set) { return reinterpret_cast<fd_set*>(set); }
const fd_set* AsFdSet(const KFdSet* set) { return reinterpret_cast<const fd_set*>(set); }

} // namespace

void KFdZero(KFdSet* set) { FD_ZERO(AsFdSet(set)); }

void KFdAdd(int fd, KFdSet* set)
{
    // FD_SET does no range check and would write outside the set. A descriptor out of range is
    // skipped silently, and KFdHas then answers false for it.
    if (fd >= 0 && fd < FD_SETSIZE)
        FD_SET(fd, AsFdSet(set));
}

bool KFdHas(int fd, const KFdSet* set) { return fd >= 0 && fd < FD_SETSIZE && FD_ISSET(fd, AsFdSet(set)); }

int KSelect(int nfds, KFdSet* readFds, KFdSet* writeFds, KFdSet* exceptFds, timeval* timeout)
{
    return select(nfds, AsFdSet(readFds), AsFdSet(writeFds), AsFdSet(exceptFds), timeout);
}

int KSleepMicroseconds(long us)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(us / 1000));
    return 0;
}

const char* KFormatStatic(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_formatBuffer, sizeof g_formatBuffer, format, args);
    va_end(args);
    return g_formatBuffer;
}

void KSetInterruptHandler(KInterruptCallback callback, void* data)
{
    g_interrupt = {callback, data};
}

std::FILE* KOpenRegularFile(const char* path)
{
    if (!path)
        return nullptr;
    // O_NONBLOCK lets the open of a FIFO return at once, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    const int flags = fcntl(fd, F_GETFL);
    // The kind is checked on the open descriptor, not the path, so it describes the very file that
    // will be read. O_NONBLOCK served only the open and is cleared before the stream is made.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "r");
    // On success the stream owns fd and fclose closes it; after a failed fdopen it is still ours.
    if (!file)
        close(fd);
    return file;
}
