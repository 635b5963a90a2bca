// KrulContainer (class 14042): the root of a design's rule data, the layout database's named root KR15.
// Stored after the KlayContainer part (i32 value), big-endian:
//
//   offset  size  member
//   0       4     reference to an object the root owns (not followed)
//   4       4     reference to the design rule (KrulDsnRule)
//   8       4     reference to the rule netlist (KrulNetlist)
//   12      4     reference to the component map (KrulCompMap, krul_comp_map.h)
//
// References load on first access. Deleting the root deletes the four objects, in stored order.
#pragma once

#include "model/layout/klay_container.h"
#include "model/layout/klay_ref.h"
#include "model/rules/krul_class_ids.h"

class KrulCompMap;
class KrulDsnRule;
class KrulNetlist;
class PkClassTable;

class KrulContainer : public KlayContainer {
    PK_PERSISTENT_CLASS(KrulContainer, KrulClassContainer)

public:
    enum Member : int { First = 0, DsnRule = 1, Netlist = 2, CompMap = 3 };

    explicit KrulContainer(std::int32_t value = 0) : KlayContainer(value) {}
    explicit KrulContainer(PkArchive& archive);
    ~KrulContainer() override;

    void Write(PkArchive& archive) override;

    // The component map, loaded on demand; null when the reference is null. A reference to an object that
    // is not a component map is damaged data.
    KrulCompMap* GetCompMap() const;
    KrulDsnRule* GetDsnRule() const;
    KrulNetlist* GetNetlist() const;
    void SetMember(Member member, const PkObject* object);
    const KlayRef& MemberRef(Member member) const { return m_refs[member]; }

private:
    KlayRef m_refs[4];
};

// The design rule and the rule netlist of the rule root of the database that holds an object; null when
// the object has no database, the database no rule root or the root no such member.
KrulDsnRule* KrulDesignRuleOf(const PkObject* object);
KrulNetlist* KrulNetlistOf(const PkObject* object);

// Registers the 59 design-rule classes in their fixed order. Returns 1.
int KrulRegisterClasses(PkClassTable* table);
