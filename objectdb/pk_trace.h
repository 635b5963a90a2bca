// The store's trace: its files, heaps and databases report the entry to and exit from their operations,
// their failures and their constructions, each with the source file, the line and a level:
//   10 failures (texts beginning "FAILED:")      40 detailed exits
//   20 entry and exit ("(ENTERING)", "(EXITING)") 50 a missing file
//   30 constructors and destructors               70 heap calls
// A call is formatted (into 1024 bytes) and handed to the logger only when a logger is installed whose level
// is at least the call's; a level outside 0 to 99 counts as 0. Without a logger a call costs a comparison.
//
// The process installs a logger at the first call when the configuration variable KPOS_TRACE holds a level
// from 1 to 99: it writes one line per call ("file:line: text") to the message stream, or, when
// KPOS_TRACE_FILE names a file, appends to that file. PkSetTraceLogger installs another one (tests).
#pragma once

#include <cstdint>

// Receives one formatted line (without line end).
using PkTraceLogger = void (*)(const char* line, void* argument);

enum : int {
    kPkTraceFailure = 10,
    kPkTraceEntry = 20,
    kPkTraceLife = 30,
    kPkTraceDetail = 40,
    kPkTraceMissingFile = 50,
    kPkTraceHeap = 70,
};

// Installs a logger of a level (null: none); the configuration is not read any more.
void PkSetTraceLogger(PkTraceLogger logger, int level, void* argument = nullptr);
// Reads KPOS_TRACE and KPOS_TRACE_FILE again and installs the logger they ask for (none when unset).
void PkReadTraceSettings();

namespace pk_trace_detail {
inline constexpr int kUnread = -2;
inline int g_level = kUnread;   // the logger's level; -1 without a logger
}  // namespace pk_trace_detail

// Whether a call of this level is logged.
inline bool PkTraceWanted(int level)
{
    if (pk_trace_detail::g_level == pk_trace_detail::kUnread)
        PkReadTraceSettings();
    return pk_trace_detail::g_level >= (level >= 0 && level <= 99 ? level : 0);
}

void PkTraceWrite(int level, const char* file, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));

#define PK_TRACE(level, ...)                                      \
    do {                                                          \
        if (PkTraceWanted(level))                                 \
            PkTraceWrite(level, __FILE__, __LINE__, __VA_ARGS__); \
    } while (0)
