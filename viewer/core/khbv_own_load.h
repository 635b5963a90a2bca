// The part of the machine's one-minute load average that this process makes itself, and what the other
// processes keep busy now.
//
// The viewer chooses its drawing threads by the processors the load average leaves idle
// (KhbvIdleProcessors). The load average counts the viewer's own threads as well: a viewer that has been
// drawing again and again for the last minute (or opening a large design) sees the load it made itself and
// draws on fewer threads, though its own threads are idle when it asks. So the process follows its own
// share the way the system follows the load: its processor time over the time between two looks is the
// threads it kept running, averaged with the load average's one-minute decay. What is left of the load
// once that share is taken off is the other processes'.
#pragma once

#include <string_view>

class KhbvOwnLoad {
public:
    // Starts following at `seconds` (of a steady clock), the process having used `cpuSeconds` by then.
    KhbvOwnLoad(double seconds, double cpuSeconds) : seconds_(seconds), cpuSeconds_(cpuSeconds) {}

    // The own load at `seconds`, the process having used `cpuSeconds` in all by then: the earlier value
    // decayed over the time since the last look, and the threads kept running since then averaged in. A
    // look no later than the last one changes nothing.
    double At(double seconds, double cpuSeconds);

    // The load average's time constant.
    static constexpr double kMinuteSeconds = 60.0;

private:
    double seconds_;
    double cpuSeconds_;
    double load_ = 0;
};

// This process's own share of the one-minute load average now, followed from the process's start.
// Safe to call from any thread.
double KhbvProcessOwnLoad();

// What the other processes keep busy now: the load average less the process's own share of it, but no more
// than the threads runnable at this moment less the process's own among them (`ownRunnable`). The load
// average follows a minute: work that has just ended still weighs in it, and the threads runnable now
// (a process kept busy is runnable all the time) say that it has ended. `runnable` < 0: not known.
double KhbvOthersLoad(double loadAverage, double ownShare, int runnable, int ownRunnable);

// The processors left to the process: the machine's `online` processors less those the other processes keep
// busy (`others`: the load average and the runnable threads are the whole machine's, wherever the process
// may run), but no more than the `allowed` processors the process may run on; none when the others take
// them all. An `online` count not known (0) is taken as `allowed`.
int KhbvProcessorsLeft(double others, int online, int allowed);

// The system's one-minute load average and the threads runnable at this moment, read from /proc/loadavg;
// false, with both left as they were, when it cannot be read.
bool KhbvReadLoad(double* loadAverage, int* runnable);

// The same from the text of /proc/loadavg, read as the system writes it whatever the process's locale:
// false without a load average (both left as they were); `runnable` -1 when the load average is there but
// not the runnable count.
bool KhbvParseLoad(std::string_view text, double* loadAverage, int* runnable);
