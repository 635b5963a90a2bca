// Layer bit sets: see kpara_bitmap.h.
#include "model/params/kpara_bitmap.h"

#include "objectdb/pk_archive.h"

// Loads, stores and changes a word array followed by a 16-bit value. The constructor reads in the
// order Write emits, so both must change together.
KparaBitmap::KparaBitmap(PkArchive& archive) : PkObject(archive)
{
    KparaReadWordArray(archive, m_words);
    m_value = archive.ReadBe<std::int16_t>();
}

void KparaBitmap::Write(PkArchive& archive)
{
    KparaWriteWordArray(archive, m_words);
    archive.WriteBe<std::int16_t>(m_value);
}

KparaBitmap& KparaBitmap::Assign(const KparaBitmap& other)
{
    // Marking precedes the self-check, so even self-assignment marks the bitmap.
    SetModified();
    if (&other == this)
        return *this;
    m_words.CopyFrom(other.m_words);
    m_value = other.m_value;
    return *this;
}

void KparaBitmap::SetValue(std::int16_t value)
{
    SetModified();
    m_value = value;
}
