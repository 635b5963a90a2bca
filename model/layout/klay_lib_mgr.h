// The numbered managers of the footprint library: KlayPadstkMgr (class 12018) lists the padstacks and
// KlayPadMgr (class 12014) the pad templates, each by a 1-based number that is also the number of the
// object's name in the manager's name table (KlayFootNameTbl). Both have one layout (KlayNumberedMgr).
// Stored after the object header (big-endian):
//
//   reference to the name table; second reference (kept, not read); u32 N; N object ids (-1: empty slot)
//
// In memory entry n lies in slot (n - 1) % 1024 of page (n - 1) / 1024; the page table grows 16 pages at a
// time, so a library of many thousand entries never moves its slots. Entries are directory entries: an
// object is loaded only when a number or name reaches it. Deleting a manager deletes every listed object,
// then the objects of its two references.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"

#include <cstdint>
#include <string>

class KlayFootNameTbl;
class KlayPadTemp;
class KlayPadstk;

class KlayNumberedMgr : public KlayObject {
public:
    static constexpr std::int32_t kPageSize = 1024;
    static constexpr std::int32_t kPagesPerGrowth = 16;

    // A new manager: a page table of 16 slots and one page.
    explicit KlayNumberedMgr(KlayFootNameTbl* names);
    explicit KlayNumberedMgr(PkArchive& archive);
    ~KlayNumberedMgr() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The listed object of a 1-based 16-bit number, loaded on demand; null for 0, a number beyond N or an
    // empty slot.
    PkObject* ObjectAt(std::int32_t number) const;
    std::int32_t EntryCount() const { return m_count; }
    KlayFootNameTbl* NameTable() const;
    // The entry count of the name table (low 16 bits), and the text of a number (null for 0, beyond the
    // table, or an empty text).
    std::int32_t NameCount() const;
    const char* NameText(std::int32_t number) const;
    // Makes room for 0-based entry index n; false when the heap has no room.
    bool Reserve(std::int32_t n);
    // Lists an object at a number (the count grows to it); false for number 0 or without room.
    bool SetAt(std::int32_t number, const PkObject* object);
    bool SetEntryAt(std::int32_t number, PkRodEntry* entry);
    KlayRef& Second() { return m_second; }

protected:
    // The number of a name in the name table (after joining it for padstacks); 0 when it has none.
    std::int32_t NumberOfName(const char* name) const;

private:
    PkRodEntry*& Slot(std::int32_t index) const { return m_pages[index / kPageSize][index % kPageSize]; }
    void FreePages();

    KlayRef m_names;
    KlayRef m_second;
    std::int32_t m_count = 0;
    std::int32_t m_pageCount = 0;
    std::int32_t m_pageCapacity = 0;
    PkRodEntry*** m_pages = nullptr;   // m_pageCapacity pages of kPageSize entries, in the manager's heap
};

class KlayPadstkMgr : public KlayNumberedMgr {
    PK_PERSISTENT_CLASS(KlayPadstkMgr, KlayClassPadstkMgr)

public:
    explicit KlayPadstkMgr(KlayFootNameTbl* names) : KlayNumberedMgr(names) {}
    explicit KlayPadstkMgr(PkArchive& archive) : KlayNumberedMgr(archive) {}

    KlayPadstk* GetByNumber(std::int32_t number) const;
    // The padstack of a name, the name first joined with the suffix when one is given; null when none.
    KlayPadstk* FindByName(const char* name, const char* suffix = nullptr) const;
    // The name with a suffix: a trailing side suffix "{B}X" or "{B}Y" (names of 5 characters or more) is
    // taken off, "{suffix}" appended, and the side suffix put back: P100{B}X with T gives P100{T}{B}X.
    static std::string JoinName(const char* name, const char* suffix);
};

class KlayPadMgr : public KlayNumberedMgr {
    PK_PERSISTENT_CLASS(KlayPadMgr, KlayClassPadMgr)

public:
    explicit KlayPadMgr(KlayFootNameTbl* names) : KlayNumberedMgr(names) {}
    explicit KlayPadMgr(PkArchive& archive) : KlayNumberedMgr(archive) {}

    KlayPadTemp* GetByNumber(std::int32_t number) const;
    KlayPadTemp* FindByName(const char* name) const;
    // Marks the manager modified; the name's number in the name table, added when missing (0 when it
    // cannot be added).
    std::int32_t NameNumber(const char* name);
};
