// The string hash of the UI layer.
#include "ui/kui_str_hash.h"

std::uint32_t KuiStrHash(const char* text)
{
    std::uint32_t h = 0;
    for (const char* p = text; p && *p; ++p)
        h = (h << 1) ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    return h ^ (h >> 10) ^ (h >> 20);
}
