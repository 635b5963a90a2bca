// Vectors of string members: see klay_string_vector.h.
#include "model/layout/klay_string_vector.h"

#include <new>

// Makes the item at an index exist, constructing null strings from the old count up to it so that
// no gap stays raw.
KlayString* KlayStringVector::Reserve(std::int32_t index)
{
    index = std::max(index, 0);
    if (index >= m_capacity) {
        // With capacity 8, index 8 asks for 16; the step never exceeds 256.
        const std::int64_t grown = std::int64_t(index) + std::min<std::int64_t>(std::max(m_capacity, 1), 256);
        if (!GrowTo(grown, false) || index >= m_capacity)
            return nullptr;
    }
    for (std::int32_t i = m_count; i <= index; ++i)
        new (&m_items[i]) KlayString();
    m_count = std::max(m_count, index + 1);
    return &m_items[index];
}
