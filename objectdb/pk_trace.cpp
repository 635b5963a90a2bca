// The store's trace: see pk_trace.h.
#include "objectdb/pk_trace.h"

#include "objectdb/pk_environment.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Formats trace calls into single lines and passes them to the one installed logger. The first
// level check reads the settings, which either install the stream logger or leave tracing off;
// PkSetTraceLogger replaces that choice at any time.
constexpr std::size_t kLineBytes = 1024;

PkTraceLogger g_logger = nullptr;
void* g_argument = nullptr;
int g_fileDescriptor = -1;   // the file the configured logger appends to; -1: the message stream

void LogToStream(const char* line, void*)
{
    std::string text = line;
    // The line end joins the text first, so that one write carries the whole line.
    text += '\n';
    const int fd = g_fileDescriptor >= 0 ? g_fileDescriptor : STDERR_FILENO;
    if (::write(fd, text.data(), text.size()) < 0) {
        // Nothing to be done: a trace never fails the operation it reports.
    }
}

}  // namespace

void PkSetTraceLogger(PkTraceLogger logger, int level, void* argument)
{
    g_logger = logger;
    g_argument = argument;
    // A level of 120 is stored as 0, while a null logger stores -1, below every call's level.
    pk_trace_detail::g_level = logger ? (level >= 0 && level <= 99 ? level : 0) : -1;
}

void PkReadTraceSettings()
{
    if (g_fileDescriptor >= 0) {
        ::close(g_fileDescriptor);
        g_fileDescriptor = -1;
    }
    // This also replaces the unread mark, so an early return below leaves tracing off and the
    // settings are not read at each call.
    PkSetTraceLogger(nullptr, 0);
    const char* setting = PkGetenv("KPOS_TRACE");
    const int level = setting ? std::atoi(setting) : 0;
    if (level < 1 || level > 99)
        return;
    if (const char* file = PkGetenv("KPOS_TRACE_FILE"); file && *file) {
        g_fileDescriptor = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (g_fileDescriptor < 0)
            return;   // a trace file that cannot be made traces nothing
    }
    PkSetTraceLogger(LogToStream, level);
}

void PkTraceWrite(int, const char* file, int line, const char* format, ...)
{
    if (!g_logger)
        return;
    char text[kLineBytes];
    const char* slash = std::strrchr(file, '/');
    const int prefix = std::snprintf(text, sizeof text, "%s:%d: ", slash ? slash + 1 : file, line);
    // The message gets only the room the prefix left; a longer one is cut, still terminated.
    if (prefix > 0 && std::size_t(prefix) < sizeof text) {
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(text + prefix, sizeof text - std::size_t(prefix), format, arguments);
        va_end(arguments);
    }
    g_logger(text, g_argument);
}
