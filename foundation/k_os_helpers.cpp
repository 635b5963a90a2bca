// Operating-system wrappers (k_os_helpers.h).
#include "foundation/k_os_helpers.h"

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

int KSelect(int nfds, fd_set* readFds, fd_set* writeFds, fd_set* exceptFds, timeval* timeout)
{
    return select(nfds, readFds, writeFds, exceptFds, timeout);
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
