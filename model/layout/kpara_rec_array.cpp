// Arrays of word arrays: see kpara_rec_array.h.
#include "model/layout/kpara_rec_array.h"

#include <new>

// Grows and shrinks an array whose items own storage, so SetSize constructs added items in place
// and destroys dropped ones.
int KparaRecArray::AppendEmpty(std::int32_t n)
{
    if (n < 0 || !Reserve(std::int64_t(m_count) + n + 1))
        return 0;
    return SetSize(m_count + n) ? 1 : 0;
}

bool KparaRecArray::SetSize(std::int32_t n)
{
    if (n < 0 || !Reserve(n))
        return false;
    for (std::int32_t i = m_count; i < n; ++i)
        new (&m_items[i]) KlayWordArray();
    for (std::int32_t i = n; i < m_count; ++i)
        m_items[i].~KlayWordArray();
    m_count = n;
    return true;
}

void KparaRecArray::Free()
{
    // Must come before the storage goes, since it runs the item destructors.
    SetSize(0);
    ReleaseStorage();
}
