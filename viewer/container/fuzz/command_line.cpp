// Fuzz target: the command-line scanner and the scan for options over any bytes (a line the user or a
// desktop launcher passes), and the output window's line-end handling of the same bytes as text.
#include "viewer/container/vc_command_line.h"
#include "viewer/container/vc_output.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    // The scanner works on a zero-terminated text: the bytes up to the first zero.
    const ViewerCommandLine scanned = ViewerScanCommandLine(line.c_str());
    if (scanned.design.size() > size)
        __builtin_trap();
    std::string copy = line.c_str();
    char* rest = copy.data();
    while (rest) {
        char* token = nullptr;
        rest = ViewerNextToken(rest, &token);
        if (!token)
            break;
        if (token < copy.data() || token > copy.data() + copy.size())
            __builtin_trap();
    }
    const QString shown = ViewerOutputDisplayText(QString::fromLatin1(line.data(), static_cast<qsizetype>(size)));
    if (shown.size() > static_cast<qsizetype>(size))
        __builtin_trap();
    return 0;
}
