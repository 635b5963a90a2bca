// What the benchmarks that open design files compare against and report: a plain read() of the whole file
// (the physical floor of opening it) and the process's peak resident memory.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Reads the whole file in 1 MB pieces; the number of bytes read.
inline std::int64_t ReadWhole(const std::string& path)
{
    static std::vector<char> piece(1 << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::int64_t bytes = 0;
    for (ssize_t got; fd >= 0 && (got = ::read(fd, piece.data(), piece.size())) > 0;)
        bytes += got;
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

// The peak resident memory of the process so far, in MB.
inline double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace bench
