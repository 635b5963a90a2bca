// Time: a stopwatch on the processor clock, the current time as a system file time, and calendar times
// formatted in local time.
#pragma once

#include "foundation/k_string.h"

#include <cstdint>
#include <ctime>

class KClock {
public:
    // start := the current processor clock; returns it.
    std::clock_t Reset();
    std::clock_t Start() const { return m_start; }

private:
    std::clock_t m_start = 0;
};

// The current UTC time as a system file time: 100-nanosecond intervals since 1601-01-01.
void KGetSystemFileTime(std::uint64_t& out);

class KTimeStamp {
public:
    explicit KTimeStamp(std::int64_t seconds = 0) : m_seconds(seconds) {}

    // The time in local time formatted with strftime into at most 127 bytes; empty when the conversion
    // or the formatting fails, or the format is null.
    KString Format(const char* format) const;

    std::int64_t Seconds() const { return m_seconds; }

private:
    std::int64_t m_seconds;   // calendar time in seconds since 1970
};
