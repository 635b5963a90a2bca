// What the plotter manager needs of the system, each behind a small interface so that tests can stand in:
//   - KplmLauncher starts a program from an argument vector (posix_spawn; no shell) without waiting.
//   - KplmClock tells the time in seconds and sleeps; the waits of the temp-file watcher client use it.
//   - KplmPrinterSource lists the printers of the system (CUPS, kplm_cups_printers.cpp).
//   - Message boxes of the design system (a failed start, the debug switch) go to one message sink, by
//     default the standard error stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class KplmLauncher {
public:
    virtual ~KplmLauncher() = default;
    // Starts argv[0] with the arguments argv and the process environment extended (or overridden) by the
    // NAME=value entries of env. 0 and the child's id in *pid, or an errno value.
    virtual int Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, pid_t* pid) = 0;
};

class KplmClock {
public:
    virtual ~KplmClock() = default;
    virtual std::int64_t NowSeconds() = 0;
    virtual void SleepMilliseconds(int ms) = 0;
};

// One printer as the system describes it. Margins are whole millimetres, -1 when unknown.
struct KplmPrinterInfo {
    std::string name;
    bool colour = true;
    bool described = false;   // false: nothing but the name could be learned (the defaults stay)
    int paperCode = 1;
    int top = -1, bottom = -1, left = -1, right = -1;
};

class KplmPrinterSource {
public:
    virtual ~KplmPrinterSource() = default;
    // Fills printers in the system's order; 1, or 0 when the system's list could not be obtained.
    virtual int List(std::vector<KplmPrinterInfo>& printers) = 0;
};

// The process's launcher (posix_spawn) and clock (the system clock and nanosleep).
KplmLauncher& KplmSystemLauncher();
KplmClock& KplmSystemClock();
// The printers of the system through the CUPS library.
std::unique_ptr<KplmPrinterSource> KplmNewCupsPrinterSource();
// The paper code (1 .. 15) whose size matches a medium of width by length (hundredths of a millimetre,
// either orientation, within 2 mm); else the smallest paper that holds it; else 1 (A0).
int KplmPaperCodeOfMedium(int width, int length);

// Shows a message box of the design system: title and text to the message sink.
using KplmMessageSink = void (*)(const char* title, const char* text);
void KplmShowMessage(const char* title, const char* text);
// Replaces the sink (null restores the standard error stream); returns the previous one.
KplmMessageSink KplmSetMessageSink(KplmMessageSink sink);
