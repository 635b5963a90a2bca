// Numbered library managers: see klay_lib_mgr.h.
#include "model/layout/klay_lib_mgr.h"

#include "model/layout/klay_fault.h"
#include "model/layout/klay_foot_name_tbl.h"
#include "model/layout/klay_pad_temp.h"
#include "model/layout/klay_padstk.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_database.h"
#include "objectdb/pk_exception.h"
#include "objectdb/pk_mem_heap.h"

#include <cstring>

// Maps 1-based numbers to directory entries held in fixed-size pages, and names to numbers through
// a separate name table. A lookup by name runs from name to number to slot to object, and number 0
// stands for "not found" along the whole way. Reserve has to succeed for an index before its slot
// is touched, since Slot does no checking of its own. The page table belongs to the manager, and
// FreePages gives it back on destruction, on release and after a failed load.
KlayNumberedMgr::KlayNumberedMgr(KlayFootNameTbl* names)
{
    m_names.Assign(names);
    Reserve(0);
}

KlayNumberedMgr::KlayNumberedMgr(PkArchive& archive) : KlayObject(archive)
{
    try {
        KrulReadRef(archive, m_names);
        KrulReadRef(archive, m_second);
        const std::uint32_t count = archive.ReadCount(4);
        if (!Reserve(0))
            archive.Corrupt();
        // Room is made entry by entry, so memory grows with the entries really read and not with
        // the stored count.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!Reserve(static_cast<std::int32_t>(i)))
                archive.Corrupt();
            Slot(static_cast<std::int32_t>(i)) = KlayReadEntry(archive);
            m_count = static_cast<std::int32_t>(i) + 1;
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the pages must be
        // freed here.
        FreePages();
        throw;
    }
}

KlayNumberedMgr::~KlayNumberedMgr()
{
    try {
        // ObjectAt loads each listed object so that it can be deleted; an empty slot gives null,
        // which delete ignores. The pages must stay until this loop is done.
        for (std::int32_t n = 1; n <= m_count; ++n)
            delete ObjectAt(n);
        delete m_names.Get();
        delete m_second.Get();
    } catch (const PkException&) {
        // A damaged entry stays; the store is marked damaged and writes nothing more.
    }
    FreePages();
}

void KlayNumberedMgr::Write(PkArchive& archive)
{
    KlayObject::Write(archive);
    KlayWriteRef(archive, m_names);
    KlayWriteRef(archive, m_second);
    archive.WriteBe<std::int32_t>(m_count);
    // Empty slots are written as well, so that later entries keep their numbers when the list is
    // read back.
    for (std::int32_t i = 0; i < m_count; ++i)
        KlayWriteRef(archive, KlayRef(Slot(i)));
}

void KlayNumberedMgr::ReleaseMembers()
{
    KlayObject::ReleaseMembers();
    // Only the table goes; the listed objects are not deleted. With the count back at 0, a
    // destructor run afterwards finds no listed object to delete.
    FreePages();
}

void KlayNumberedMgr::FreePages()
{
    PkMemHeap* heap = PkMemHeap::Of(this);
    for (std::int32_t page = 0; page < m_pageCount; ++page)
        heap->Free(m_pages[page]);
    if (m_pages)
        heap->Free(m_pages);
    // Resetting all four fields makes a second call harmless and lets Reserve start again from
    // nothing.
    m_pages = nullptr;
    m_pageCount = 0;
    m_pageCapacity = 0;
    m_count = 0;
}

bool KlayNumberedMgr::Reserve(std::int32_t n)
{
    PkMemHeap* heap = PkMemHeap::Of(this);
    // The table size is rounded up to whole steps of 16 pages, or 16384 entries: n = 20000 gives
    // 16 * (1 + 1) = 32 table slots, and the loop below then allocates pages until there are 20.
    const std::int32_t wantedTable = kPagesPerGrowth * (n / (kPageSize * kPagesPerGrowth) + 1);
    if (n / (kPageSize * kPagesPerGrowth) >= m_pageCapacity / kPagesPerGrowth) {
        void* table = heap->Realloc(m_pages, std::size_t(wantedTable) * sizeof(PkRodEntry**));
        if (!table)
            return false;
        m_pages = static_cast<PkRodEntry***>(table);
        m_pageCapacity = wantedTable;
    }
    while (m_pageCount <= n / kPageSize) {
        auto* page = static_cast<PkRodEntry**>(heap->Alloc(sizeof(PkRodEntry*) * kPageSize));
        if (!page)
            return false;
        // Zeroed slots read as empty entries.
        std::memset(page, 0, sizeof(PkRodEntry*) * kPageSize);
        m_pages[m_pageCount++] = page;
    }
    return true;
}

bool KlayNumberedMgr::SetAt(std::int32_t number, const PkObject* object)
{
    // A null object empties the slot, yet the count still grows to the number.
    return SetEntryAt(number, object ? object->GetRodEntry() : nullptr);
}

bool KlayNumberedMgr::SetEntryAt(std::int32_t number, PkRodEntry* entry)
{
    if (number < 1 || !Reserve(number - 1))
        return false;
    SetModified();
    // Blanks the gap when the number lies beyond the end: with 3 entries and number 7, indexes 3
    // to 5 become null, index 6 takes the entry and the count becomes 7.
    for (std::int32_t i = m_count; i < number - 1; ++i)
        Slot(i) = nullptr;
    Slot(number - 1) = entry;
    if (number > m_count)
        m_count = number;
    return true;
}

PkObject* KlayNumberedMgr::ObjectAt(std::int32_t number) const
{
    // Only the low 16 bits select the entry: 0x10003 reaches entry 3.
    const std::int32_t n = number & 0xFFFF;
    if (n == 0 || n > m_count)
        return nullptr;
    return PkDatabase::ObjectOfEntry(Slot(n - 1));
}

KlayFootNameTbl* KlayNumberedMgr::NameTable() const
{
    return KlayExpectClass<KlayFootNameTbl>(m_names.Get(), this);
}

std::int32_t KlayNumberedMgr::NameCount() const
{
    const KlayFootNameTbl* names = NameTable();
    return names ? names->Count() & 0xFFFF : 0;
}

const char* KlayNumberedMgr::NameText(std::int32_t number) const
{
    const KlayFootNameTbl* names = NameTable();
    return names ? names->NameText(number) : nullptr;
}

std::int32_t KlayNumberedMgr::NumberOfName(const char* name) const
{
    KlayFootNameTbl* names = NameTable();
    // The 0 given for a null name or a missing table is a number ObjectAt answers with null, so
    // the callers need no check.
    return names && name ? names->Find(name) : 0;
}

KlayPadstk* KlayPadstkMgr::GetByNumber(std::int32_t number) const
{
    return KlayExpectClass<KlayPadstk>(ObjectAt(number), this);
}

KlayPadstk* KlayPadstkMgr::FindByName(const char* name, const char* suffix) const
{
    if (!suffix)
        return GetByNumber(NumberOfName(name));
    return GetByNumber(NumberOfName(JoinName(name, suffix).c_str()));
}

std::string KlayPadstkMgr::JoinName(const char* name, const char* suffix)
{
    std::string base = name ? name : "";
    std::string side;
    // The length test keeps at least one character in front of the side suffix: "{B}X" alone is
    // not split and with T becomes "{B}X{T}".
    if (base.size() >= 5 && (base.ends_with("{B}X") || base.ends_with("{B}Y"))) {
        side = base.substr(base.size() - 4);
        base.resize(base.size() - 4);
    }
    return base + "{" + (suffix ? suffix : "") + "}" + side;
}

KlayPadTemp* KlayPadMgr::GetByNumber(std::int32_t number) const
{
    return KlayExpectClass<KlayPadTemp>(ObjectAt(number), this);
}

KlayPadTemp* KlayPadMgr::FindByName(const char* name) const
{
    return GetByNumber(NumberOfName(name));
}

// Works on the name table only: the manager's own slot for the number stays as it was until SetAt
// or SetEntryAt fills it.
std::int32_t KlayPadMgr::NameNumber(const char* name)
{
    SetModified();
    KlayFootNameTbl* names = NameTable();
    return names ? names->FindOrAdd(name) : 0;
}
