// Test support of the rule family in a memory database: the user property names of the rule files (KR2),
// a rule root (KR15) with a design rule and its two dictionaries, and helpers that make net rules, pins,
// pin pairs and table objects the way a design holds them.
#pragma once

#include "rules_test_support.h"

#include "model/layout/klay_roots.h"
#include "model/layout/klay_string_tbl.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair.h"
#include "objectdb/pk_directory.h"
#include "objectdb/pk_rod_table.h"
#include "testing/layout/layout_images.h"

class RulesMemoryTest : public LayoutMemoryTest {
protected:
    RulesMemoryTest()
    {
        root = Make<KrulContainer>();
        rule = Make<KrulDsnRule>();
        root->SetMember(KrulContainer::DsnRule, rule);
        m_database.Directory()->Roots().Add(KlayRootName(KlayRootRules).c_str(), root->GetId());
        auto* userProps = Make<KlayUserNameTbl>();
        for (const std::string& name : kRuleUserProps)
            userProps->FindOrAdd(name.c_str());
        m_database.Directory()->Roots().Add(KlayRootName(KlayRootUserPropNames).c_str(), userProps->GetId());
        rule->SetNetRuleDict(Make<KlayDictionary>(7u));
        rule->SetRuleUnitDict(Make<KlayDictionary>(7u));
        KErrorStack::Clear();
    }

    KrulNetRule* AddNetRule(const char* name)
    {
        auto* made = Make<KrulNetRule>(name);
        rule->NetRuleDict()->Insert(made);
        return made;
    }
    // A table object appended to one of the design rule's tables.
    template <class X, class... Args>
    X* AddTo(KrulDsnRule::TableId table, Args&&... args)
    {
        X* made = Make<X>(std::forward<Args>(args)...);
        KrulSetItem(rule->Table(table), rule->Table(table).Count(), made);
        return made;
    }
    // A pin pair of two new pins appended to a net rule's ring and owned by the rule.
    KrulPinpair* AddPinpair(KrulNetRule* owner)
    {
        auto* a = Make<KrulPin>("F", "1");
        auto* b = Make<KrulPin>("F", "2");
        owner->AppendPin(a);
        owner->AppendPin(b);
        auto* pinpair = Make<KrulPinpair>();
        pinpair->SetPin(0, a);
        pinpair->SetPin(1, b);
        pinpair->SetOwner(owner);
        KrulSetItem(owner->pinpairs, owner->pinpairs.Count(), pinpair);
        return pinpair;
    }
    // Whether an object is gone: its entry marked deleted, or freed (a pinned object's entry is freed when
    // its last pin drops after its deletion).
    static bool Deleted(PkRodEntry* entry) { return entry->IsDeleted() || entry->IsFree(); }

    KrulContainer* root = nullptr;
    KrulDsnRule* rule = nullptr;
};
