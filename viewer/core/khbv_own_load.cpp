// This process's own share of the load average (khbv_own_load.h).
#include "viewer/core/khbv_own_load.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>

namespace {

double ClockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// When the process started, near enough: its static objects are made before main. What it used before
// its first look is taken as spread evenly since then.
const double processStart = ClockSeconds(CLOCK_MONOTONIC);

}  // namespace

double KhbvOwnLoad::At(double seconds, double cpuSeconds)
{
    const double elapsed = seconds - seconds_;
    if (elapsed <= 0)
        return load_;
    const double running = std::max(cpuSeconds - cpuSeconds_, 0.0) / elapsed;
    const double kept = std::exp(-elapsed / kMinuteSeconds);
    load_ = load_ * kept + running * (1 - kept);
    seconds_ = seconds;
    cpuSeconds_ = cpuSeconds;
    return load_;
}

double KhbvProcessOwnLoad()
{
    static std::mutex mutex;
    static KhbvOwnLoad own(processStart, 0.0);
    const std::lock_guard<std::mutex> lock(mutex);
    return own.At(ClockSeconds(CLOCK_MONOTONIC), ClockSeconds(CLOCK_PROCESS_CPUTIME_ID));
}
