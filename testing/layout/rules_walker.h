// TstWalkRuleRoot: reads everything reachable from the rule root (KR15) of an open database, as a design
// that opens whole must let it be read: the design rule's tables, dictionaries and owned objects, the rule
// netlist's dictionaries with their components, functions, terminals and gates, the objects every one of
// them names (each object once), and the rule queries on every pin, pin pair, net rule, electrical net,
// differential pair and pin-pair group found. Used by the layout walker (layout_walker.h), so the layout
// fuzz target and the damaged-database tests reach every rule class; damaged data must end in a
// PkException, never a crash or a hang.
#pragma once

#include <cstdint>
#include <map>

class PkDatabase;

struct TstRuleWalk {
    std::map<std::int32_t, std::int64_t> classes;   // objects visited, by class identifier
    std::int64_t queryValues = 0;                   // values the queries collected

    std::int64_t Objects() const;
};

TstRuleWalk TstWalkRuleRoot(PkDatabase* database);
