// This process's own share of the load average, and what the other processes keep busy (khbv_own_load.h).
#include "viewer/core/khbv_own_load.h"

#include "foundation/kio_replace_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <mutex>
#include <string>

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

double KhbvOthersLoad(double loadAverage, double ownShare, int runnable, int ownRunnable)
{
    const double others = std::max(loadAverage - ownShare, 0.0);
    if (runnable < 0)
        return others;
    return std::min(others, static_cast<double>(std::max(runnable - ownRunnable, 0)));
}

int KhbvProcessorsLeft(double others, int online, int allowed)
{
    const int idle = std::max(online, allowed) - static_cast<int>(std::lround(others));
    return std::clamp(idle, 0, allowed);
}

bool KhbvReadLoad(double* loadAverage, int* runnable)
{
    std::string text;
    return KioReadWholeFile("/proc/loadavg", &text) != 0 && KhbvParseLoad(text, loadAverage, runnable);
}

bool KhbvParseLoad(std::string_view text, double* loadAverage, int* runnable)
{
    // "0.52 0.58 0.59 3/467 12345": the averages over 1, 5 and 15 minutes, the entities runnable now over
    // those there are, the last process identifier. from_chars reads "0.52" in any locale (sscanf would
    // stop at the point where the decimal separator is a comma).
    const char* end = text.data() + text.size();
    double load = 0;
    if (std::from_chars(text.data(), end, load).ec != std::errc() || !std::isfinite(load) || load < 0)
        return false;
    *loadAverage = load;
    *runnable = -1;
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {   // past the three averages
        at = text.find(' ', at);
        if (at == std::string_view::npos)
            return true;
        ++at;
    }
    int count = 0;
    const auto [rest, error] = std::from_chars(text.data() + at, end, count);
    if (error == std::errc() && rest != end && *rest == '/' && count >= 0)
        *runnable = count;
    return true;
}
