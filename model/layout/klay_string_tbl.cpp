// Tables of texts: see klay_string_tbl.h.
#include "model/layout/klay_string_tbl.h"

#include "foundation/k_mb_code_set.h"
#include "foundation/k_mb_convert.h"
#include "model/layout/klay_store_string.h"
#include "objectdb/pk_archive.h"

#include <cstring>
#include <new>
#include <string>

// Keeps numbered texts in fixed pages, so that growth moves the page table but not the strings.
// Slot makes pages on demand for both the archive constructor and FindOrAdd. Slots count from 0,
// while the indices handed out count from 1 and leave 0 for "none". Find scans from the start,
// comparing texts in the form Normalised gives them.
KlayStringTbl::KlayStringTbl(PkArchive& archive) : PkObject(archive)
{
    try {
        const std::uint32_t count = archive.ReadCount(2);
        for (std::uint32_t i = 0; i < count; ++i) {
            PkString* slot = Slot(static_cast<std::int32_t>(i));
            if (!slot)
                archive.Corrupt();
            m_count = static_cast<std::int32_t>(i) + 1;
            KlayReadStoreString(archive, *slot);
        }
        m_sjis = archive.ReadBe<std::int32_t>();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the pages are
        // freed here.
        ReleaseMembers();
        throw;
    }
}

KlayStringTbl::~KlayStringTbl()
{
    ReleaseMembers();
}

void KlayStringTbl::Write(PkArchive& archive)
{
    PkObject::Write(archive);
    archive.WriteBe<std::int32_t>(m_count);
    for (std::int32_t i = 0; i < m_count; ++i)
        KlayWriteStoreString(archive, m_pages[i / kPageSize][i % kPageSize]);
    archive.WriteBe<std::int32_t>(m_sjis);
}

void KlayStringTbl::ReleaseMembers()
{
    PkMemHeap* heap = PkMemHeap::Of(this);
    for (std::int32_t page = 0; page < m_pageCount; ++page) {
        // Slot constructs every string of a page, so all of them are destroyed, not just those
        // below m_count.
        for (std::int32_t i = 0; i < kPageSize; ++i)
            m_pages[page][i].~PkString();
        heap->Free(m_pages[page]);
    }
    if (m_pages)
        heap->Free(m_pages);
    // Reset so that the destructor finds nothing left to free after an earlier call.
    m_pages = nullptr;
    m_pageCount = 0;
    m_pageCapacity = 0;
    m_count = 0;
}

PkString* KlayStringTbl::Slot(std::int32_t i)
{
    const std::int32_t page = i / kPageSize;
    PkMemHeap* heap = PkMemHeap::Of(this);
    if (page >= m_pageCapacity) {
        // One growth step is enough as long as slots are requested in order, as the callers here
        // do.
        const std::int32_t capacity = m_pageCapacity + kPageTableGrowth;
        void* table = heap->Realloc(m_pages, std::size_t(capacity) * sizeof(PkString*));
        if (!table)
            return nullptr;
        m_pages = static_cast<PkString**>(table);
        m_pageCapacity = capacity;
    }
    while (m_pageCount <= page) {
        auto* strings = static_cast<PkString*>(heap->Alloc(sizeof(PkString) * kPageSize));
        if (!strings)
            return nullptr;
        for (std::int32_t k = 0; k < kPageSize; ++k)
            new (&strings[k]) PkString(heap);
        // Counted only once its strings are constructed, so ReleaseMembers meets whole pages only.
        m_pages[m_pageCount++] = strings;
    }
    return &m_pages[page][i % kPageSize];
}

const char* KlayStringTbl::Normalised(const char* text, std::string& buffer) const
{
    if (!text)
        return "";
    if (!m_sjis || KGetMbCodeSet() != KMbCodeSetEuc)
        return text;
    // Room for each byte to become two, plus the zero: 3 bytes get 7. The result may point into
    // the buffer, which must outlive its use.
    buffer.assign(std::strlen(text) * 2 + 1, '\0');
    // A text that cannot be converted is used as it is.
    if (KMbToSjis(text, buffer.data(), static_cast<int>(buffer.size())) < 0)
        return text;
    return buffer.c_str();
}

std::int32_t KlayStringTbl::Find(const char* text)
{
    std::string buffer;
    const char* wanted = Normalised(text, buffer);
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (std::strcmp(m_pages[i / kPageSize][i % kPageSize].Text(), wanted) == 0)
            return i + 1;
    }
    return 0;
}

std::int32_t KlayStringTbl::FindOrAdd(const char* text)
{
    if (const std::int32_t found = Find(text))
        return found;
    std::string buffer;
    SetModified();
    PkString* slot = Slot(m_count);
    if (!slot || !slot->AssignText(Normalised(text, buffer)))
        return 0;
    // Raised only after the text is stored, so a failed add leaves the count alone and the next
    // one reuses the slot. The new count is also the 1-based index.
    return ++m_count;
}

const char* KlayStringTbl::GetText(std::int32_t index) const
{
    if (index < 1 || index > m_count)
        return nullptr;
    // Index 1025 is page 1, entry 0.
    return m_pages[(index - 1) / kPageSize][(index - 1) % kPageSize].Text();
}

void KlayStringTbl::SetSjis(bool on)
{
    SetModified();
    // Texts already in the table are not converted.
    m_sjis = on ? 1 : 0;
}
