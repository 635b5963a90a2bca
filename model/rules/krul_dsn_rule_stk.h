// KrulDsnRuleStk (class 14012): a design-rule stack, a named list of a fixed number of entries, each naming
// a rule unit (krul_rule_unit.h) and counting in that unit's use count. Net rules, net-rule groups and
// groups of net-rule groups name a stack; it counts each kind of user. Stored after the object header,
// big-endian:
//
//   string member   the name
//   u16 N           the number of entries (fixed when the stack is loaded)
//   u16             netRuleCount
//   u16             netRuleGrpCount
//   u16             netRuleGrpGrpCount
//   N x reference   the entries (-1 for none)
//
// No property list. A count N that the rest of the image cannot hold refuses the image. Deleting a stack
// does not change the units' use counts: the design rule unhooks a stack before it deletes it.
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"

class KrulRuleUnit;

class KrulDsnRuleStk : public KlayObject {
    PK_PERSISTENT_CLASS(KrulDsnRuleStk, KrulClassDsnRuleStk)

public:
    // A new stack of `entries` empty entries.
    KrulDsnRuleStk(const char* name, std::uint16_t entries);
    explicit KrulDsnRuleStk(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::uint16_t EntryCount() const { return static_cast<std::uint16_t>(m_entries.Count()); }
    // The unit of an entry (index taken as 16 bits), loaded on demand; null for an empty entry; null
    // after pushing 20004 when the index is not below the entry count.
    KrulRuleUnit* GetRuleUnit(std::int32_t index) const;
    // Marks the stack modified and names a unit at an entry, moving one use from the old unit to the new
    // one: 1; 0 after pushing 20004 when the index is not below the entry count.
    int SetRuleUnit(std::int32_t index, KrulRuleUnit* unit);

    KlayString name;
    std::uint16_t netRuleCount = 0;
    std::uint16_t netRuleGrpCount = 0;
    std::uint16_t netRuleGrpGrpCount = 0;

private:
    KlayWordArray m_entries;
};
