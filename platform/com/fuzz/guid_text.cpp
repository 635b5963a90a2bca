// Fuzz target for identifiers read from registry text: any text parses or is refused without fault, and an
// identifier that parses writes back to the same identifier.
#include "platform/com/com_types.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<ComGuid> guid = ComGuidFromString(text);
    if (guid && ComGuidFromString(ComGuidToString(*guid)) != guid)
        std::abort();
    return 0;
}
