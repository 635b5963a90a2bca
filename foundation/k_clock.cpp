// Time services (k_clock.h).
#include "foundation/k_clock.h"

#include <ctime>

namespace {

// Reads the processor clock for the stopwatch, shifts the real-time clock to the 1601 epoch, and
// turns stored calendar seconds into local-time text.
constexpr std::uint64_t kSecondsFrom1601To1970 = 11644473600ull;
constexpr std::size_t kFormatBufferSize = 128;

} // namespace

std::clock_t KClock::Reset()
{
    m_start = std::clock();
    return m_start;
}

void KGetSystemFileTime(std::uint64_t& out)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Seconds are shifted, then scaled to ticks: second 0 of 1970 gives 116444736000000000.
    // Nanoseconds round down, so 250 adds 2.
    out = (static_cast<std::uint64_t>(now.tv_sec) + kSecondsFrom1601To1970) * 10000000ull +
          static_cast<std::uint64_t>(now.tv_nsec) / 100;
}

KString KTimeStamp::Format(const char* format) const
{
    if (format == nullptr)
        return KString("");
    const std::time_t time = static_cast<std::time_t>(m_seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr)
        return KString("");
    char buffer[kFormatBufferSize];
    const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    // A result that does not fit gives n = 0 and unspecified buffer contents, so the length is
    // passed explicitly.
    return KString(buffer, static_cast<int>(n));
}
