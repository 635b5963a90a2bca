// Fuzz target for file-system paths as strings: any bytes must come back unchanged from their string, and
// any 16-bit units (a host's string, lone surrogates included) must make some path without fault.
#include "platform/com/com_string.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (ComPathFromUnits(ComUnitsFromPath(bytes)) != bytes)
        std::abort();
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    const std::string path = ComPathFromUnits(units);
    if (ComPathFromUnits(ComUnitsFromPath(path)) != path)
        std::abort();
    return 0;
}
