// Fuzz target for stroke pattern files: the input is read as a pattern file and a few strokes are matched
// against what was read.
#include "toolkit/ktk_stroke.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char path[] = "/tmp/hbv_fuzz_stroke_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        KtkStroke stroke(path);
        stroke.SetWeights(11, 1, 2, 1024);
        const int xs[] = {10, 60, 110, 110, -2147483647, 2147483647};
        const int ys[] = {50, 50, 50, 200, 2147483647, -2147483647};
        (void)stroke.Match(3, xs, ys);
        (void)stroke.Match(4, xs, ys);
        (void)stroke.Match(2, xs + 4, ys + 4);
    }
    unlink(path);
    return 0;
}
