// Fuzz target for the style-file tokenizer: the input is written to a file, which is read line by line
// and token by token to its end.
#include "ui/kui_rsc_tokenizer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char path[] = "/tmp/hbv-rsc-fuzz-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
        close(fd);
        unlink(path);
        return 0;
    }
    close(fd);
    KuiRscTokenizer tokenizer(path);
    while (tokenizer.NextLine()) {
        int kind = 0;
        while (char* token = tokenizer.NextToken(&kind))
            (void)token;
    }
    unlink(path);
    return 0;
}
