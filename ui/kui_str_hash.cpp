/*
 * Hashes a text given directly or through an object's first pointer; the final shifts mix high
 * bits into the low ones.
 */
#include "ui/kui_str_hash.h"

std::uint32_t KuiStrHash(const char* text)
{
    std::uint32_t h = 0;
    // For "ab", h is 97, then 194 XOR 98 = 160.
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        h = (h << 1) ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
    return h ^ (h >> 10) ^ (h >> 20);
}

std::uint32_t KuiStrHashOf(const void* object)
{
    return KuiStrHash(*static_cast<const char* const*>(object));
}
