// The rule queries: which values of one rule setting apply to an object, from the most specific rule level
// to the design-wide default block. Each query takes a start object (a pin, pin pair, electrical-net pin
// pair, net rule, electrical net, differential pair, pin-pair group or any other), a result list and a test
// kind; it empties the list, then appends one value per rule level it consults, in its fixed order, keeping
// those that pass the test (krul_query_value.h), and answers how many it kept. A null start answers 0 and
// leaves the list as it was; a start class that the query does not take gives an empty list.
//
// The levels: the start's own value; its net rule (a pin's owner, a pin pair's owner); the net rule's net
// class; its electrical net (an electrical-net pin pair's owner); the net's differential pair, its bus (the
// first of the design rule's buses that lists it) and its electrical-net net class; the design rule's
// default block; the pin-pair groups that hold a pin pair, each with its bus. A missing level is skipped
// with every level reached only through it. Reading the default block changes nothing (the design rule is
// not marked modified).
#pragma once

#include "model/rules/krul_query_value.h"

#include <cstdint>

class PkObject;

using KrulRuleQueryFunction = std::int32_t (*)(PkObject* start, KrulQueryValueList* list, std::int32_t test);

std::int32_t KrulRuleQuery0(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery1(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery2(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery3(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery4(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery5(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery6(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery7(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery8(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery9(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery10(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery11(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery12(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery13(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery14(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery15(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery16(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery17(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery18(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery19(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery20(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery21(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery22(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery23(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery24(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery25(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery26(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery27(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery28(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery29(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery30(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery31(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery32(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery33(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery34(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery35(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery36(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery37(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery38(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery39(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery40(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery41(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery42(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery43(PkObject* start, KrulQueryValueList* list, std::int32_t test);
std::int32_t KrulRuleQuery44(PkObject* start, KrulQueryValueList* list, std::int32_t test);

// The query table: 45 entries {test kind, query number, function, flag} in their fixed order (30 to 33
// stand before 22 to 29). Flag 1 marks the queries whose walk from a pin pair goes through its pin-pair
// groups instead of its net rule, 2 the other queries that reach pin-pair groups, 4 query 38. The test
// column is kept as listed: queries 8 (a text, test 5), 9 (an integer, test 3), 11 (an integer, test 4)
// and 34 (an integer, test 3) keep no value under their own test, whose field their value type leaves
// empty; a caller that wants their values passes another test kind.
struct KrulQueryTableEntry {
    std::int32_t test;
    std::int32_t query;
    KrulRuleQueryFunction function;
    std::int32_t flag;
};

inline constexpr int KrulQueryCount = 45;
extern const KrulQueryTableEntry KrulQueryTable[KrulQueryCount];
