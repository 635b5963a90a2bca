// The design-rule part of the design-database builder: the rule root (KR15, made when the builder has none)
// with a design rule and a rule netlist built by the classes' own constructors and setters, in one call:
//
//   TstRuleDesign rules = TstAddRuleDesign(builder.Base(), TstDemoRulePlan());
//   rules.netRules["SIG1"]->...;                     // objects stored at the next Flush or Close
//
// The rule netlist holds the plan's components, each with terminals named "1", "2", ... from the netlist's
// name table and a function linked to a gate of the component, whose terminals the component's terminals
// map to; its nets connect those terminals. The design rule holds a trace rule stack and a design-rule
// stack (with one rule unit), the plan's net classes and one net rule per net (the net's pins in plan
// order, a pin pair of its first two pins, the stacks and the net class), a net-rule group of all net rules
// and a group of it, a pin-pair group of all pin pairs and a group of it, electrical nets switched on (one
// per net rule, with an electrical-net net class), the plan's differential pairs (with their routings and
// differential pin pairs) and a bus of the first pair's nets, and values in the default block. With
// `everyClass` one object of every other rule class hangs in the design rule's owned tables, a junction in
// the first net rule's ring, an electrical-net pin pair on the first electrical net and a differential-pair
// pin pair on the first pair, so that every one of the 59 classes is stored.
#pragma once

#include "testing/design_db_builder.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class KrulContainer;
class KrulDsnRule;
class KrulEnetPair;
class KrulNetRule;
class KrulNetclass;
class KrulNetlist;
class LayoutDbBuilder;

struct TstRulePin {
    std::string comp;
    int terminal = 1;   // 1-based
};

struct TstRuleNet {
    std::string name;
    std::vector<TstRulePin> pins;
    std::string netclass;   // empty: none
};

struct TstRulePlan {
    std::vector<std::pair<std::string, int>> comps;   // name, terminal count
    std::vector<TstRuleNet> nets;
    std::vector<std::pair<std::string, std::string>> pairs;   // differential pairs of two nets
    bool everyClass = true;
};

struct TstRuleDesign {
    KrulContainer* root = nullptr;
    KrulDsnRule* rule = nullptr;
    KrulNetlist* netlist = nullptr;
    std::map<std::string, KrulNetRule*> netRules;
    std::map<std::string, KrulNetclass*> netclasses;
    std::vector<KrulEnetPair*> pairs;
    // One object of each rule class the design holds, by class identifier.
    std::map<std::int32_t, PkObject*> samples;
};

// The demo board's rules: U1 and U2 (8 terminals), C1 and R1 (2); nets GND, VCC (class POWER), SIG1 and
// SIG2 (class SIGNAL); a differential pair of SIG1 and SIG2.
TstRulePlan TstDemoRulePlan();
TstRuleDesign TstAddRuleDesign(DesignDbBuilder& builder, const TstRulePlan& plan);
// What the demo board carries: the demo plan without the objects of every class.
void TstAddDemoRules(LayoutDbBuilder& builder);
