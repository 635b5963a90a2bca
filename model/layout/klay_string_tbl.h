// KlayStringTbl (class 10004): a numbered table of texts, the database's table of user login names (root
// KR3) and, as KlayUserNameTbl (10020), of user property names (KR2); KlayPropNameTbl (10019) has the same
// form. Indices are 1-based. Stored fields after the object header:
//
//   u32 count N; N store strings (model/layout/klay_store_string.h); u32 Shift-JIS flag
//
// In memory the texts lie in pages of 1024 store strings in the database's heap; the page table grows by 16
// pages. With the Shift-JIS flag set and a process code set that is double-byte but not Shift-JIS (EUC),
// texts are converted to Shift-JIS before they are compared or added.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "objectdb/pk_object.h"
#include "objectdb/pk_string.h"

#include <cstdint>
#include <string>

class KlayStringTbl : public PkObject {
    PK_PERSISTENT_CLASS(KlayStringTbl, KlayClassStringTbl)

public:
    static constexpr std::int32_t kPageSize = 1024;
    static constexpr std::int32_t kPageTableGrowth = 16;

    KlayStringTbl() = default;
    explicit KlayStringTbl(PkArchive& archive);
    ~KlayStringTbl() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The 1-based index of the first equal text, 0 when none (a null text counts as empty).
    std::int32_t Find(const char* text);
    // The index of the text, appended (table marked modified) when missing; 0 when the heap has no room.
    std::int32_t FindOrAdd(const char* text);
    // The text of a 1-based index; null for 0 or an index above the count.
    const char* GetText(std::int32_t index) const;
    std::int32_t Count() const { return m_count; }
    bool IsSjis() const { return m_sjis != 0; }
    void SetSjis(bool on);

protected:
    // The store string of a 0-based index, its page made when missing; null when the heap has no room.
    PkString* Slot(std::int32_t i);
    // The text as the table compares and keeps it (converted to Shift-JIS when the flag asks).
    const char* Normalised(const char* text, std::string& buffer) const;
    std::int32_t PageCapacity() const { return m_pageCapacity; }

    std::int32_t m_count = 0;

private:
    std::int32_t m_pageCount = 0;
    std::int32_t m_pageCapacity = 0;
    PkString** m_pages = nullptr;   // m_pageCapacity page pointers in the heap of the table
    std::int32_t m_sjis = 0;
};

class KlayUserNameTbl : public KlayStringTbl {
    PK_PERSISTENT_CLASS(KlayUserNameTbl, KlayClassUserNameTbl)

public:
    KlayUserNameTbl() = default;
    explicit KlayUserNameTbl(PkArchive& archive) : KlayStringTbl(archive) {}
};

class KlayPropNameTbl : public KlayStringTbl {
    PK_PERSISTENT_CLASS(KlayPropNameTbl, KlayClassPropNameTbl)

public:
    KlayPropNameTbl() = default;
    explicit KlayPropNameTbl(PkArchive& archive) : KlayStringTbl(archive) {}
};
