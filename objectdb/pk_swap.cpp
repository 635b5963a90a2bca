// In-place byte swapping: see pk_swap.h.
#include "objectdb/pk_swap.h"

#include <algorithm>

// Reverses each item end to end, whatever its size: bytes 1 2 3 become 3 2 1.
void PkSwapBytesGeneric(void* buffer, std::size_t size, std::size_t count)
{
    auto* item = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < count; ++i, item += size)
        std::reverse(item, item + size);
}
