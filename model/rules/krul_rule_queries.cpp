// The rule queries: see krul_rule_queries.h. Each query names the start classes it takes and, per start,
// the rule levels it reads in order; most follow one of four walks:
//
//   net rule   pin, pin pair, net rule: NR, NC
//   enet       pin, pin pair, enet pin pair, net rule, electrical net: EN, ENC
//   mixed      the same starts: NR, EN, NC, ENC (an enet pin pair or an electrical net: EN, ENC)
//   chain      pin, net rule: NR, NC, EN, EP, BUS, ENC, DR; electrical net: from EN on; pin pair: own
//              value, then as a pin, then each pin-pair group; enet pin pair: own value, then from EN
//              on, then each group; differential pair: EP, DR; any other start: DR. The flag-1 chain goes
//              from a pin pair to its own value, each group with the group's bus, then DR.
//
// NR net rule, NC its net class, EN electrical net, EP its differential pair, BUS its bus, ENC its
// electrical-net net class, DR the design rule's default block.
#include "model/rules/krul_rule_queries.h"

#include "model/layout/klay_class_cast.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_container.h"
#include "model/rules/krul_dsn_rule.h"
#include "model/rules/krul_electrical_net.h"
#include "model/rules/krul_enet_bus.h"
#include "model/rules/krul_enet_netclass.h"
#include "model/rules/krul_enet_pair.h"
#include "model/rules/krul_net_rule.h"
#include "model/rules/krul_netclass.h"
#include "model/rules/krul_pin.h"
#include "model/rules/krul_pinpair.h"
#include "model/rules/krul_pinpair_grp.h"
#include "model/rules/krul_rule_props.h"
#include "model/rules/krul_trc_rule_stk.h"

#include <vector>

namespace {

// Each start class has its own bit, so the classes a query takes can be held in one mask and
// checked with a single AND in Run. A new class needs a free bit, and kAnyStart must still cover
// it.
enum Start : int {
    kPin = 1 << 0,
    kPair = 1 << 1,
    kEpp = 1 << 2,
    kRule = 1 << 3,
    kEnet = 1 << 4,
    kEpair = 1 << 5,
    kGroup = 1 << 6,
    kOther = 1 << 7,
};
// The masks join the bits: kNetRuleStarts is 1 + 2 + 8 = 11, so an electrical net (16) gives 16 &
// 11 = 0 and is refused, while a pin pair (2) passes.
constexpr int kNetRuleStarts = kPin | kPair | kRule;
constexpr int kEnetStarts = kPin | kPair | kEpp | kRule | kEnet;
// Covers the eight bits from kPin (1) to kOther (128), so a walk with this mask refuses no start.
// A ninth bit would fall outside it.
constexpr int kAnyStart = 0xFF;

// The objects that one start leads to, filled once by Resolve and then only read by the walks. A
// null pointer means that the start has no such level. The pointers are borrowed: nothing here
// deletes them.
struct Levels {
    Start start = kOther;
    KrulPinpair* pinpair = nullptr;
    KrulPinpairGrp* group = nullptr;
    KrulNetRule* nr = nullptr;
    KrulNetclass* nc = nullptr;
    KrulElectricalNet* en = nullptr;
    KrulEnetPair* ep = nullptr;
    KrulEnetBus* bus = nullptr;
    KrulEnetNetclass* enc = nullptr;
    KrulDsnRule* dr = nullptr;
    // Filled only for the two pin-pair starts and empty for the others, so a loop over it needs no
    // check of the start class.
    std::vector<KrulPinpairGrp*> groups;
};

// Turns the class id into exactly one Start bit. An id that is not listed becomes kOther, which
// only a query with kAnyStart accepts. The start is dereferenced here, so it must not be null; Run
// checks that first.
Start StartOf(const PkObject* start)
{
    switch (start->GetClassId()) {
    case KrulClassPin: return kPin;
    case KrulClassPinpair: return kPair;
    case KrulClassEnetPinpair: return kEpp;
    case KrulClassNetRule: return kRule;
    case KrulClassElectricalNet: return kEnet;
    case KrulClassEnetPair: return kEpair;
    case KrulClassPinpairGrp: return kGroup;
    default: return kOther;
    }
}

// Fills the levels in two steps: first what the start class gives directly, then what can be
// reached from there. The casts trust l.start, so it must already hold the result of StartOf for
// this same object.
void Resolve(PkObject* start, Levels& l)
{
    switch (l.start) {
    case kPin: l.nr = static_cast<KrulPin*>(start)->Owner(); break;
    case kPair:
        l.pinpair = static_cast<KrulPinpair*>(start);
        // The owner is cast by class, and the null checks further down cover a cast that yields
        // null: the pair then has no net rule, and so no net class or electrical net either.
        l.nr = KlayClassCast<KrulNetRule>(l.pinpair->GetOwner());
        break;
    // An electrical-net pin pair uses the same KrulPinpair type as a plain one, but its owner is
    // taken as the electrical net. Its nr stays null, so net-rule values never show up for it.
    case kEpp:
        l.pinpair = static_cast<KrulPinpair*>(start);
        l.en = KlayClassCast<KrulElectricalNet>(l.pinpair->GetOwner());
        break;
    case kRule: l.nr = static_cast<KrulNetRule*>(start); break;
    case kEnet: l.en = static_cast<KrulElectricalNet*>(start); break;
    case kEpair: l.ep = static_cast<KrulEnetPair*>(start); break;
    case kGroup: l.group = static_cast<KrulPinpairGrp*>(start); break;
    default: break;
    }
    // This must run before the electrical-net block below, because for a pin, a pin pair or a net
    // rule this is where en comes from. Starts that set en themselves have a null nr, so their en
    // is not overwritten.
    if (l.nr) {
        l.nc = l.nr->GetNetclass();
        l.en = l.nr->GetElectricalNet();
    }
    // The design rule is looked up for every start class, and before the bus, since the bus search
    // takes it as an argument.
    l.dr = KrulDesignRuleOf(start);
    // Skipped for a differential-pair start, whose en is null; the ep set from the start itself
    // therefore survives, and its bus and enc stay null.
    if (l.en) {
        l.ep = l.en->GetPair();
        l.enc = l.en->GetNetclass();
        l.bus = KrulFindBusOfNet(l.dr, l.en);
    }
    // True for both pin-pair classes, since each of them sets pinpair above.
    if (l.pinpair)
        l.pinpair->CollectGroups(&l.groups);
}

// Appends the values that pass the test to the list.
class Collector {
public:
    // Keeps the caller's list by pointer without owning it, so a collector must not outlive the
    // call to Run that made it.
    Collector(KrulQueryValueList* list, std::int32_t test) : m_list(list), m_test(test) {}

    // Every value is stored together with the object it was read from, so the caller can tell
    // which level supplied it. The typed methods differ only in the setter, which decides the kind
    // of value that the test gets to see.
    void Int(PkObject* source, std::int32_t value)
    {
        KrulQueryValue v;
        v.SetInteger(value, source);
        Keep(v);
    }
    void Real(PkObject* source, float value)
    {
        KrulQueryValue v;
        v.SetReal(value, source);
        Keep(v);
    }
    void Text(PkObject* source, const char* value)
    {
        KrulQueryValue v;
        v.SetText(value, source);
        Keep(v);
    }
    void Object(PkObject* source, PkObject* value)
    {
        KrulQueryValue v;
        v.SetObject(value, source);
        Keep(v);
    }
    // A real appended without a test: when the accessor reported one.
    void RealReported(PkObject* source, int reported, float value)
    {
        // An accessor that reports nothing adds no entry, so the 0.0 that its caller put in as a
        // start value is not mistaken for a setting. A reported 0.0 is kept.
        if (!reported)
            return;
        KrulQueryValue v;
        v.SetReal(value, source);
        Append(v);
    }

private:
    void Keep(const KrulQueryValue& v)
    {
        // The one place where the test is applied. RealReported goes around it and calls Append
        // directly.
        if (v.Passes(m_test))
            Append(v);
    }
    // Writes to the index one past the last entry and relies on At to extend the list by that
    // entry; the new Count is what Run finally answers.
    void Append(const KrulQueryValue& v) { m_list->At(m_list->Count()) = v; }

    KrulQueryValueList* m_list;
    std::int32_t m_test;
};

// The common frame of the queries: check the start, empty the list, resolve the levels, let the
// body add values, answer the count. The body runs before Run returns, so lambdas may capture the
// caller's locals by reference. An answer of 0 can mean a null start, a refused class or no value
// kept.
template <class Body>
std::int32_t Run(PkObject* start, KrulQueryValueList* list, std::int32_t test, int accepts, Body body)
{
    if (!start)
        return 0;
    // Emptying stands after the null check and before the class check. Moving it would change what
    // the caller finds in the list when the answer is 0: old entries after a null start, none
    // after a refused class.
    list->At(0);
    list->SetCount(0);
    Levels levels;
    levels.start = StartOf(start);
    // The class is checked before Resolve, so a refused start costs no lookups. Bodies can also
    // rely on l.start being one of the classes in their mask.
    if (!(accepts & levels.start))
        return 0;
    Resolve(start, levels);
    Collector collector(list, test);
    body(levels, collector);
    return list->Count();
}

// The levels of one walk: a function per level, null for a level that the query does not read.
struct Walk {
    // Plain function pointers, so the lambdas assigned to them cannot capture anything; what they
    // need comes in as parameters. The order of the fields has no effect, because the walk
    // functions fix the order of reading. A field that the chosen walk does not read is ignored.
    void (*own)(Collector&, KrulPinpair*) = nullptr;
    void (*nr)(Collector&, KrulNetRule*) = nullptr;
    void (*nc)(Collector&, KrulNetclass*) = nullptr;
    void (*en)(Collector&, KrulElectricalNet*) = nullptr;
    void (*ep)(Collector&, KrulEnetPair*) = nullptr;
    void (*bus)(Collector&, KrulEnetBus*) = nullptr;
    void (*enc)(Collector&, KrulEnetNetclass*) = nullptr;
    void (*dr)(Collector&, KrulDsnRule*) = nullptr;
    void (*ppg)(Collector&, KrulPinpairGrp*) = nullptr;
    // Set for the flag-1 chain: each group's bus follows the group.
    void (*ppgBus)(Collector&, KrulEnetBus*) = nullptr;
};

// Joins the two reasons to skip a level: the query has no function for it, or the start has no
// such object. Thanks to this the level functions can use their object without a null check.
template <class T>
void Put(Collector& c, void (*add)(Collector&, T*), T* level)
{
    if (add && level)
        add(c, level);
}

// Second half of the chain, entered directly by starts that have no net rule and through FromNr by
// the others.
void FromEn(const Walk& w, const Levels& l, Collector& c)
{
    if (l.en) {
        Put(c, w.en, l.en);
        Put(c, w.ep, l.ep);
        Put(c, w.bus, l.bus);
        Put(c, w.enc, l.enc);
    }
    // Outside the check on purpose of the walk: a pin whose net rule has no electrical net still
    // gets the design default. In query 19 such a pin yields just defaults.real16, if it passes
    // the test.
    Put(c, w.dr, l.dr);
}

// The full chain. In query 22 a pin with every level present offers seven values in this order:
// WReal(2), real17, real10, then e1 of the pair, the bus and the net class, and last real14.
void FromNr(const Walk& w, const Levels& l, Collector& c)
{
    if (l.nr) {
        Put(c, w.nr, l.nr);
        Put(c, w.nc, l.nc);
    }
    // Runs even without a net rule, so the design default is still reached.
    FromEn(w, l, c);
}

// Reads the groups in the order in which CollectGroups delivered them. With ppgBus set, each bus
// value directly follows the value of its own group, and a group without a bus adds only its own.
void Groups(const Walk& w, const Levels& l, Collector& c)
{
    for (KrulPinpairGrp* group : l.groups) {
        Put(c, w.ppg, group);
        if (w.ppgBus)
            Put(c, w.ppgBus, group->FindEnetBus());
    }
}

// Accepts every start class and picks the route by class. Where a query leaves a level function
// null, that step drops out, so queries that read few levels can use this walk as well.
std::int32_t Chain(PkObject* start, KrulQueryValueList* list, std::int32_t test, const Walk& w)
{
    return Run(start, list, test, kAnyStart, [&](Levels& l, Collector& c) {
        switch (l.start) {
        case kPin:
        case kRule: FromNr(w, l, c); break;
        case kEnet: FromEn(w, l, c); break;
        case kPair:
        case kEpp:
            Put(c, w.own, l.pinpair);
            // Setting ppgBus does more than add bus values: it replaces the route. The net rule,
            // electrical net and their classes are then not read for a pin pair. In query 5 a pair
            // with two groups, each with a bus, offers at most 1 + 2 * 2 + 1 = 6 values.
            if (w.ppgBus) {
                Groups(w, l, c);
                // On this route the default comes after the groups, so when it passes the test it
                // is the last entry.
                Put(c, w.dr, l.dr);
            } else {
                l.start == kPair ? FromNr(w, l, c) : FromEn(w, l, c);
                // On this route the group values come after the design default, so the last entry
                // of the list need not be the default. A caller that goes by position must allow
                // for this.
                Groups(w, l, c);
            }
            break;
        case kEpair:
            // Only the pair itself and the default: Resolve does not go from a differential pair
            // back to a net, so there is no bus or net class to read.
            Put(c, w.ep, l.ep);
            Put(c, w.dr, l.dr);
            break;
        // A pin-pair group lands here too and gets only the default; its own value is not read.
        // Queries 6 and 21 do read it, and use their own bodies for that.
        default: Put(c, w.dr, l.dr); break;
        }
    });
}

// The net-rule walk: NR, NC.
std::int32_t NetRuleWalk(PkObject* start, KrulQueryValueList* list, std::int32_t test, const Walk& w)
{
    return Run(start, list, test, kNetRuleStarts, [&](Levels& l, Collector& c) {
        // A pin or pin pair without a net rule ends with an empty list, since this walk has no
        // design default to fall back on.
        if (l.nr) {
            Put(c, w.nr, l.nr);
            Put(c, w.nc, l.nc);
        }
    });
}

// The electrical-net walk: EN, ENC.
std::int32_t EnetWalk(PkObject* start, KrulQueryValueList* list, std::int32_t test, const Walk& w)
{
    return Run(start, list, test, kEnetStarts, [&](Levels& l, Collector& c) {
        // Pins, pin pairs and net rules get here through the net rule's electrical net. The
        // differential pair and the bus are resolved but not read by this walk.
        if (l.en) {
            Put(c, w.en, l.en);
            Put(c, w.enc, l.enc);
        }
    });
}

// The mixed walk: NR, EN, NC, ENC.
std::int32_t MixedWalk(PkObject* start, KrulQueryValueList* list, std::int32_t test, const Walk& w)
{
    return Run(start, list, test, kEnetStarts, [&](Levels& l, Collector& c) {
        // The values of the net rule and the electrical net come before those of their classes,
        // unlike the chain, which finishes NR and NC before it turns to EN.
        Put(c, w.nr, l.nr);
        Put(c, w.en, l.en);
        if (l.nr)
            Put(c, w.nc, l.nc);
        if (l.en)
            Put(c, w.enc, l.enc);
    });
}

// The same property accessor on every level of the mixed (or net-rule) walk.
template <float (*Accessor)(KlayObject*)>
Walk RealPropertyWalk()
{
    Walk w;
    // The accessor is a template argument, not a function parameter, so the lambdas need no
    // capture and still convert to the plain pointers in Walk.
    w.nr = [](Collector& c, KrulNetRule* x) { c.Real(x, Accessor(x)); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, Accessor(x)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Real(x, Accessor(x)); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, Accessor(x)); };
    return w;
}

// Integer twin of RealPropertyWalk. The separate type matters because the value is stored as an
// integer and tested as one.
template <std::int32_t (*Accessor)(KlayObject*)>
Walk IntPropertyWalk()
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, Accessor(x)); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, Accessor(x)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, Accessor(x)); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, Accessor(x)); };
    return w;
}

// Fills only the net rule and its class, which suits NetRuleWalk. Under MixedWalk the electrical
// net and its class would be passed over silently.
template <const char* (*Accessor)(KlayObject*)>
Walk TextPropertyWalk()
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Text(x, Accessor(x)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Text(x, Accessor(x)); };
    return w;
}

// For accessors that answer whether a value exists and return it through a pointer. The values go
// through RealReported, so the test kind given to the query has no influence on them.
template <int (*Accessor)(KlayObject*, float*)>
Walk VoltageWalk()
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) {
        float value = 0.0f;
        const int reported = Accessor(x, &value);
        c.RealReported(x, reported, value);
    };
    w.nc = [](Collector& c, KrulNetclass* x) {
        float value = 0.0f;
        const int reported = Accessor(x, &value);
        c.RealReported(x, reported, value);
    };
    return w;
}

// Binds the property name, so that the lookup has the one-argument form that RealPropertyWalk
// expects of its accessor.
float MaxWireCapacitance(KlayObject* object)
{
    return KrulPropNumber(object, "maxWireCapacitance");
}

}  // namespace

// The two levels keep this setting in unrelated slots: W(6) here goes with value3, while in query
// 1 W(5) goes with value4. The numbers give no rule for deriving one from the other, so each pair
// must be changed with care.
std::int32_t KrulRuleQuery0(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(6)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value3); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery1(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(5)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value4); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery2(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->int6); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->value16); };
    return EnetWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery3(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->int5); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->value17); };
    return EnetWalk(start, list, test, w);
}

// Reads all nine kinds of level. It has group values but no ppgBus, so a pin pair takes the full
// net-rule route first and its groups last.
std::int32_t KrulRuleQuery4(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.own = [](Collector& c, KrulPinpair* x) { c.Int(x, x->value2); };
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(8)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value5); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->int27); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Int(x, x->values.e4); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Int(x, x->values.e4); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->values.e4); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Int(x, x->defaults.int17); };
    w.ppg = [](Collector& c, KrulPinpairGrp* x) { c.Int(x, x->value8); };
    return Chain(start, list, test, w);
}

// Has ppgBus, so a pin pair skips the net-rule and electrical-net functions set here. They still
// serve the other starts, such as a pin or a net rule.
std::int32_t KrulRuleQuery5(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.own = [](Collector& c, KrulPinpair* x) { c.Int(x, x->value3); };
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(7)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value6); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->int28); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Int(x, x->values.e10); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Int(x, x->values.e10); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->values.e10); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Int(x, x->defaults.int23); };
    w.ppg = [](Collector& c, KrulPinpairGrp* x) { c.Int(x, x->value9); };
    w.ppgBus = [](Collector& c, KrulEnetBus* x) { c.Int(x, x->values.e10); };
    return Chain(start, list, test, w);
}

// Has its own body because it reads a group's own value, which Chain does not, and refuses pins
// and pin pairs. A net rule with all its levels offers W(13), value7, int22, e5 of the
// electrical-net class and int18.
std::int32_t KrulRuleQuery6(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return Run(start, list, test, kRule | kEnet | kEpair | kGroup, [](Levels& l, Collector& c) {
        if (l.nr) {
            c.Int(l.nr, l.nr->W(13));
            if (l.nc)
                c.Int(l.nc, l.nc->value7);
        }
        // Decided by the start class and not by l.ep, since ep is also set when a net that has a
        // pair was reached. Testing the pointer would give a net start the pair's value in place
        // of its own.
        if (l.start == kEpair)
            c.Int(l.ep, l.ep->values.e5);
        else if (l.start == kGroup)
            c.Int(l.group, l.group->value4);
        else if (l.en) {
            c.Int(l.en, l.en->int22);
            if (l.enc)
                c.Int(l.enc, l.enc->values.e5);
        }
        if (l.dr)
            c.Int(l.dr, l.dr->defaults.int18);
    });
}

std::int32_t KrulRuleQuery7(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, KrulShieldZDir(x, x->ShieldFlag())); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, KrulShieldZDir(x, x->ShieldFlag())); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, KrulShieldZDir(x, x->ShieldFlag())); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, KrulShieldZDir(x, x->ShieldFlag())); };
    return MixedWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery8(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Text(x, x->text11.Text()); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Text(x, x->text29.Text()); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Text(x, x->text8.Text()); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Text(x, x->text19.Text()); };
    return MixedWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery9(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(12)); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->int30); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value9); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->value20); };
    return MixedWalk(start, list, test, w);
}

// The value is itself an object, the trace rule stack, while the source is the level that holds
// it. No null check is made here, so whether a missing stack is kept is up to the test.
std::int32_t KrulRuleQuery10(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Object(x, x->GetSecondTraceRuleStack()); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Object(x, x->GetTraceRuleStack()); };
    return NetRuleWalk(start, list, test, w);
}

// Uses Chain though it reads few levels, so that every start class can reach the design default.
// There is no own or group function, so a pin pair gives the same levels as its net rule would.
std::int32_t KrulRuleQuery11(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->int7); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->value14); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Int(x, x->defaults.int24); };
    return Chain(start, list, test, w);
}

std::int32_t KrulRuleQuery12(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(9)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value11); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery13(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->GetRouteMode()); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->GetRouteMode()); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery14(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->H(2)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value12); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery15(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->H(3)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value13); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery16(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(11)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value14); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery17(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->W(10)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value15); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery18(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Real(x, x->WReal(1)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Real(x, x->real16); };
    return NetRuleWalk(start, list, test, w);
}

// Without nr and nc functions, a pin or net rule begins at its electrical net. A pin pair gives
// its own value, then the levels from the net on, and its groups after the default.
std::int32_t KrulRuleQuery19(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.own = [](Collector& c, KrulPinpair* x) { c.Real(x, x->reals[0]); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, x->real21); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Real(x, x->values.e3); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e3); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, x->values.e3); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Real(x, x->defaults.real16); };
    w.ppg = [](Collector& c, KrulPinpairGrp* x) { c.Real(x, x->real10); };
    return Chain(start, list, test, w);
}

// The second query with ppgBus: a pin pair gives reals[3], then each group's real11 with its bus's
// e9, and finally real22.
std::int32_t KrulRuleQuery20(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.own = [](Collector& c, KrulPinpair* x) { c.Real(x, x->reals[3]); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, x->real24); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Real(x, x->values.e9); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e9); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, x->values.e9); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Real(x, x->defaults.real22); };
    w.ppg = [](Collector& c, KrulPinpairGrp* x) { c.Real(x, x->real11); };
    w.ppgBus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e9); };
    return Chain(start, list, test, w);
}

// Like query 6 but without the net-rule start, so a net rule gets an empty list here even if it
// has an electrical net.
std::int32_t KrulRuleQuery21(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return Run(start, list, test, kEnet | kEpair | kGroup, [](Levels& l, Collector& c) {
        if (l.start == kEpair) {
            c.Real(l.ep, l.ep->values.e7);
        } else if (l.start == kGroup) {
            c.Real(l.group, l.group->real5);
        } else {
            // Needs no null check: the mask leaves only an electrical net for this branch, and
            // Resolve has set en to the start itself.
            c.Real(l.en, l.en->real23);
            if (l.enc)
                c.Real(l.enc, l.enc->values.e7);
        }
        if (l.dr)
            c.Real(l.dr, l.dr->defaults.real20);
    });
}

// No group function is set, so a pin pair's groups add nothing, although Resolve collects them.
std::int32_t KrulRuleQuery22(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.own = [](Collector& c, KrulPinpair* x) { c.Real(x, x->reals[1]); };
    w.nr = [](Collector& c, KrulNetRule* x) { c.Real(x, x->WReal(2)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Real(x, x->real17); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, x->real10); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Real(x, x->values.e1); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e1); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, x->values.e1); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Real(x, x->defaults.real14); };
    return Chain(start, list, test, w);
}

std::int32_t KrulRuleQuery23(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.own = [](Collector& c, KrulPinpair* x) { c.Real(x, x->reals[2]); };
    w.nr = [](Collector& c, KrulNetRule* x) { c.Real(x, x->WReal(3)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Real(x, x->real18); };
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, x->real11); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Real(x, x->values.e8); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e8); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, x->values.e8); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Real(x, x->defaults.real21); };
    return Chain(start, list, test, w);
}

// The cast narrows the count to a signed 16-bit number before it is stored as an integer: a count
// of 65535 would come out as -1, and 70000 as 4464. The test sees the narrowed number.
std::int32_t KrulRuleQuery24(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, static_cast<std::int16_t>(x->GetLimitCount())); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, static_cast<std::int16_t>(x->GetLimitCount())); };
    return NetRuleWalk(start, list, test, w);
}

// The temporary Walk lives until the whole call has finished, which is enough because the walk
// uses it only during the call.
std::int32_t KrulRuleQuery25(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, VoltageWalk<KrulPropVoltage>());
}

std::int32_t KrulRuleQuery26(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, VoltageWalk<KrulPropHighPeakVoltage>());
}

std::int32_t KrulRuleQuery27(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, VoltageWalk<KrulPropLowPeakVoltage>());
}

std::int32_t KrulRuleQuery28(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, TextPropertyWalk<KrulPropPhase>());
}

std::int32_t KrulRuleQuery29(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, TextPropertyWalk<KrulPropPotentialGroup>());
}

std::int32_t KrulRuleQuery30(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, RealPropertyWalk<KrulPropPeriod>());
}

// The property walk also sets functions for the electrical net and its class, but NetRuleWalk does
// not read them, so only the net rule and its net class can supply a value.
std::int32_t KrulRuleQuery31(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, RealPropertyWalk<KrulPropDuty>());
}

std::int32_t KrulRuleQuery32(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, RealPropertyWalk<KrulPropRiseTime>());
}

std::int32_t KrulRuleQuery33(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, RealPropertyWalk<KrulPropVoltAmplitude>());
}

std::int32_t KrulRuleQuery34(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.nr = [](Collector& c, KrulNetRule* x) { c.Int(x, x->H(7)); };
    w.nc = [](Collector& c, KrulNetclass* x) { c.Int(x, x->value20); };
    return NetRuleWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery35(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Int(x, x->value3); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Int(x, x->value18); };
    return EnetWalk(start, list, test, w);
}

std::int32_t KrulRuleQuery36(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, IntPropertyWalk<KrulPropCrosstalkRole>());
}

std::int32_t KrulRuleQuery37(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, IntPropertyWalk<KrulPropMaxParallelLength>());
}

std::int32_t KrulRuleQuery38(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, IntPropertyWalk<KrulPropGroundProhibit>());
}

std::int32_t KrulRuleQuery39(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, RealPropertyWalk<MaxWireCapacitance>());
}

std::int32_t KrulRuleQuery40(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return MixedWalk(start, list, test, RealPropertyWalk<KrulPropCrosstalkIntensity>());
}

// Has no own function, so for a pin pair the first value comes from its electrical net, or is the
// design default when there is none.
std::int32_t KrulRuleQuery41(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, x->real8); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Real(x, x->values.e2); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e2); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, x->values.e2); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Real(x, x->defaults.real15); };
    return Chain(start, list, test, w);
}

std::int32_t KrulRuleQuery42(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return NetRuleWalk(start, list, test, RealPropertyWalk<KrulPropMaxNoise>());
}

std::int32_t KrulRuleQuery43(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    Walk w;
    w.en = [](Collector& c, KrulElectricalNet* x) { c.Real(x, x->real9); };
    w.ep = [](Collector& c, KrulEnetPair* x) { c.Real(x, x->values.e6); };
    w.bus = [](Collector& c, KrulEnetBus* x) { c.Real(x, x->values.e6); };
    w.enc = [](Collector& c, KrulEnetNetclass* x) { c.Real(x, x->values.e6); };
    w.dr = [](Collector& c, KrulDsnRule* x) { c.Real(x, x->defaults.real19); };
    return Chain(start, list, test, w);
}

// Takes pins only and reads neither the net rule nor its class, though the electrical net is
// reached through the net rule.
std::int32_t KrulRuleQuery44(PkObject* start, KrulQueryValueList* list, std::int32_t test)
{
    return Run(start, list, test, kPin, [&](Levels& l, Collector& c) {
        // Levels has no field for the pin, so the body captures start itself. The cast holds
        // because the kPin mask has refused every other class.
        c.Text(start, static_cast<KrulPin*>(start)->text12.Text());
        if (l.en) {
            c.Text(l.en, l.en->text31.Text());
            // The net class comes before the bus here, the reverse of the order in FromEn, and the
            // differential pair is not read. Switching this query to Chain would therefore change
            // its list.
            if (l.enc)
                c.Text(l.enc, l.enc->text21.Text());
            if (l.bus)
                c.Text(l.bus, l.bus->text17.Text());
        }
        if (l.dr)
            c.Text(l.dr, l.dr->defaults.text25.Text());
    });
}

// The position is not the query number everywhere: index 22 holds query 30 and index 26 holds
// query 22; from index 34 on they agree again. Search by the query field. The flags are separate
// data, so a change to ppgBus or to the group functions of a query must be matched here. Too few
// entries would still compile and leave null functions at the end.
const KrulQueryTableEntry KrulQueryTable[KrulQueryCount] = {
    {0, 0, KrulRuleQuery0, 0},   {1, 1, KrulRuleQuery1, 0},   {1, 2, KrulRuleQuery2, 0},
    {1, 3, KrulRuleQuery3, 0},   {1, 4, KrulRuleQuery4, 2},   {1, 5, KrulRuleQuery5, 1},
    {1, 6, KrulRuleQuery6, 2},   {2, 7, KrulRuleQuery7, 0},   {5, 8, KrulRuleQuery8, 0},
    {3, 9, KrulRuleQuery9, 0},   {1, 10, KrulRuleQuery10, 0}, {4, 11, KrulRuleQuery11, 0},
    {2, 12, KrulRuleQuery12, 0}, {1, 13, KrulRuleQuery13, 0}, {0, 14, KrulRuleQuery14, 0},
    {0, 15, KrulRuleQuery15, 0}, {0, 16, KrulRuleQuery16, 0}, {1, 17, KrulRuleQuery17, 0},
    {1, 18, KrulRuleQuery18, 0}, {1, 19, KrulRuleQuery19, 2}, {1, 20, KrulRuleQuery20, 1},
    {1, 21, KrulRuleQuery21, 2}, {2, 30, KrulRuleQuery30, 0}, {1, 31, KrulRuleQuery31, 0},
    {1, 32, KrulRuleQuery32, 0}, {1, 33, KrulRuleQuery33, 0}, {1, 22, KrulRuleQuery22, 0},
    {1, 23, KrulRuleQuery23, 0}, {1, 24, KrulRuleQuery24, 0}, {2, 25, KrulRuleQuery25, 0},
    {7, 26, KrulRuleQuery26, 0}, {7, 27, KrulRuleQuery27, 0}, {7, 28, KrulRuleQuery28, 0},
    {3, 29, KrulRuleQuery29, 0}, {3, 34, KrulRuleQuery34, 0}, {0, 35, KrulRuleQuery35, 0},
    {1, 36, KrulRuleQuery36, 0}, {6, 37, KrulRuleQuery37, 0}, {1, 38, KrulRuleQuery38, 4},
    {7, 39, KrulRuleQuery39, 0}, {1, 40, KrulRuleQuery40, 0}, {1, 41, KrulRuleQuery41, 0},
    {2, 42, KrulRuleQuery42, 0}, {1, 43, KrulRuleQuery43, 0}, {2, 44, KrulRuleQuery44, 0},
};
