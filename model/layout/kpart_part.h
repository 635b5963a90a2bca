// KpartPart (class 15006): a part of the part library: its terminals in order (owned), further owned
// objects, its pin assignment (held as an identifier, loaded on demand) and the stock information that
// names it. Named, kept in the part dictionary. Stored after the KlayIDObject part (big-endian):
//
//   i32 pin assignment id (-1 for none); stock information: u32 count, ids; i32 first word; u32 layout flags;
//   u32 codes (first code low, second high); counts: short form one u32 (terminal count low 16 bits, owned
//   count high 16 bits), long form (flags bit 17 set and bit 18 clear) u32 terminal count, u32 owned count;
//   the terminal ids; the owned ids
//
// The part writes the short form while both counts are at most 65534 (flags bits 17 and 18 cleared), else
// the long form (bit 17 set, bit 18 cleared); the flags as changed stay in the part. Deleting a part deletes
// its terminals and owned objects, gives back its use of the pin assignment and unlinks its stock
// information.
#pragma once

#include "model/layout/klay_class_ids.h"
#include "model/layout/kpart_coded_object.h"
#include "model/layout/kpart_id_list.h"

class KpartPartTerm;
class KpartPinAssign;
class KpartStockInfo;

class KpartPart : public KpartCodedObject {
    PK_PERSISTENT_CLASS(KpartPart, KpartClassPart)

public:
    enum : std::uint32_t { LongCounts = 0x20000, ShortCountsAnyway = 0x40000 };
    static constexpr std::int32_t kShortCountLimit = 65534;

    explicit KpartPart(const char* name);
    explicit KpartPart(PkArchive& archive);
    ~KpartPart() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    KlayDictionary* GetDictionary() override;
    const char* TypeTag() const override { return "ss_part"; }

    // The pin assignment, loaded on demand; null for -1.
    KpartPinAssign* GetPinAssign() const;
    // Names the pin assignment and takes one use of it, giving back the use of the former one.
    void SetPinAssign(KpartPinAssign* assign);
    // The terminal at an index, after binding the terminals to the pins of the pin assignment; null for a
    // -1 identifier or an index outside the list.
    KpartPartTerm* GetTermAt(std::int32_t index);
    std::int32_t TermCount() const { return m_terms.Count(); }
    KpartIdList& Terms() { return m_terms; }
    KpartIdList& Owned() { return m_owned; }
    KpartIdList& StockInfo() { return m_stockInfo; }
    // Lists a stock information and names this part in it (marks both modified).
    bool AddStockInfo(KpartStockInfo* info);
    // Takes a stock information out of the list: 1; 0 after pushing 20304 when it names another part. An
    // identifier that is not listed leaves the list as it was.
    int RemoveStockInfo(KpartStockInfo* info);

    std::uint32_t LayoutFlags() const { return m_layoutFlags; }
    void SetLayoutFlags(std::uint32_t flags) { SetModified(); m_layoutFlags = flags; }
    std::int32_t firstWord = 0;

private:
    void BindTermsToPins();
    void FreeMembers();

    std::int32_t m_pinAssignId = -1;
    KpartIdList m_stockInfo;
    std::uint32_t m_layoutFlags = 0;
    KpartIdList m_terms;
    KpartIdList m_owned;
};
