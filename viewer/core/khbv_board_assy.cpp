// Board-assembly records: see khbv_board_assy.h.
#include "viewer/core/khbv_board_assy.h"

#include "model/layout/klay_board_assy.h"
#include "model/layout/klay_database.h"
#include "model/netlist/kpcb_sub_board.h"
#include "viewer/core/khbv_board_nav.h"

// Keeps one numbered record per board name and lets the navigator's current board be looked up or
// registered on demand. The vector owns the records and the map points at the same heap objects,
// so growth of the vector leaves handed-out pointers valid until DeleteAll.
// KhbvNavigatorAssemblyNumber ties the parts together: it tries the lookup first and adds a record
// only on a miss.
KhbvDBBoardAssy* KhbvBoardAssyDict::Find(const char* name) const
{
    const auto at = byName_.find(name != nullptr ? name : "");
    return at != byName_.end() ? at->second : nullptr;
}

KhbvDBBoardAssy* KhbvBoardAssyDict::FindById(std::int32_t number) const
{
    // Both sides are cut to 16 bits, so 0x10002 finds record 2.
    for (const auto& record : records_) {
        if ((record->number & 0xFFFF) == (number & 0xFFFF))
            return record.get();
    }
    return nullptr;
}

KhbvDBBoardAssy* KhbvBoardAssyDict::At(int index) const
{
    // The mask comes before the range check: -1 becomes 65535, which is null unless there are that
    // many records.
    const int i = index & 0xFFFF;
    return i < Count() ? records_[static_cast<std::size_t>(i)].get() : nullptr;
}

KhbvDBBoardAssy* KhbvBoardAssyDict::Add(const char* name, const char* subBoardName, const char* filePath,
                                        std::int32_t panel)
{
    // One emplace both tests for the name and reserves its slot; the null pointer is filled in
    // once the record exists.
    const auto [at, added] = byName_.emplace(name != nullptr ? name : "", nullptr);
    if (!added)
        return nullptr;
    auto record = std::make_unique<KhbvDBBoardAssy>();
    record->name = name;
    record->subBoardName = subBoardName;
    record->filePath = filePath;
    record->panel = panel;
    // Taken before the push, so the first record gets 1 and its position stays number - 1.
    record->number = Count() + 1;
    at->second = record.get();
    records_.push_back(std::move(record));
    return at->second;
}

void KhbvBoardAssyDict::DeleteAll()
{
    records_.clear();
    byName_.clear();
}

KhbvDBBoardAssy* KhbvFindNavigatorBoardAssy(KhbvBoardAssyDict& dict, KhbvBoardNav* nav)
{
    const char* name = nav != nullptr ? nav->CurrentAssemblyId() : nullptr;
    return name != nullptr ? dict.Find(name) : nullptr;
}

KhbvDBBoardAssy* KhbvAddNavigatorBoardAssy(KhbvBoardAssyDict& dict, KhbvBoardNav* nav)
{
    const char* name = nav != nullptr ? nav->CurrentAssemblyId() : nullptr;
    if (name == nullptr)
        return nullptr;
    KlayDatabase* database = nav->DatabaseOf(name);
    if (database == nullptr || dict.Find(name) != nullptr)
        return nullptr;
    const std::int32_t panel = database->GetKind() == 7 ? 1 : 0;
    KlayBoardAssy* placement = nav->FindAssembly(name);
    if (placement == nullptr)
        return nullptr;
    // A placement that is not linked to a sub-board still gets a record, with null passed for both
    // texts.
    const auto* record = dynamic_cast<const KpcbSubBoard*>(placement->GetLinkedObject());
    return dict.Add(name, record != nullptr ? record->AbsolutePath() : nullptr,
                    record != nullptr ? record->RelativePath() : nullptr, panel);
}

std::int32_t KhbvNavigatorAssemblyNumber(KhbvBoardAssyDict* dict, KhbvBoardNav* nav)
{
    if (dict == nullptr || nav == nullptr || nav->CurrentAssemblyId() == nullptr)
        return 0;
    KhbvDBBoardAssy* record = KhbvFindNavigatorBoardAssy(*dict, nav);
    if (record == nullptr)
        record = KhbvAddNavigatorBoardAssy(*dict, nav);
    return record != nullptr ? record->number & 0xFFFF : 0;
}
