// Pins of the net rules (krul_net_rule.h): a net rule keeps its pins in a ring (the list of
// klay_list_links.h: the net rule holds the last pin and the count, each pin its owner, previous and
// next). A pin names the function and the function terminal of the rule netlist that it stands for; pin
// pairs count the ends that name it in pinpairCount. A junction is a pin of the same ring with three
// references and two numbers more. Stored after the object header, big-endian:
//
//   KrulPin (class 14026)
//     references: owner (the net rule), previous, next; property list (the pin direction is the text
//     property 190, "io"); string member: function name; string member: terminal name; i32; i16;
//     u16 pinpairCount; i32, i32 (from version 815; 0 before); string member (from version 900; null
//     before)
//   KrulJunction (class 14046)
//     the pin part; reference: the junction's object; reference; reference; u16 flags (bit 0: the
//     junction flag); i16
//
// Older designs kept the pin direction in a user property "io": loading a pin of version 1100 or older
// moves a recognised direction into property 190 and drops the user property. The 1100 stored form has no
// property 190: a pin written in it leaves the property out of the stored list (the pin keeps it), and a
// downgrade check to 1100 reports 20386 once per run for the first pin that carries one.
#pragma once

#include "foundation/k_string.h"
#include "model/layout/klay_list_links.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/rules/krul_class_ids.h"

class KrulNetlist;
class KrulNetRule;

enum : std::int32_t {
    KrulPropPinDirection = 190,       // built-in property "io": the pin direction text
    KrulMsgPinDirectionDowngrade = 20386,
};

class KrulPin : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulPin, KrulClassPin)

public:
    KrulPin(const char* funcName, const char* termName);
    explicit KrulPin(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    void CheckDowngrade(const PkDowngradeReport& report, std::int32_t version) override;

    // Operations added by the pin, in this order.
    virtual int IsJunction() const { return 0; }
    virtual int GetJunctionFlag() const { return 0; }
    // The net rule that holds the pin (a junction: its own object), loaded on demand.
    virtual PkObject* GetReferredObject() const;

    KrulNetRule* Owner() const;
    KrulPin* Next() const;
    KrulPin* Previous() const;
    // Moves a user property "io" of a recognised direction into property 190 (see above).
    void UpgradePinDirection();
    // Finds the component and the component pin that the pin stands for in the netlist: 1 with both names
    // set; 0 after pushing 20016 when the function, its gate, the gate's component, the function
    // terminal or a component terminal that maps to it is missing.
    int FindCompPin(KrulNetlist* netlist, KString* compName, KString* pinName) const;
    // Takes the pin out of its owner's ring: the pin, or null after pushing 9011 when the links disagree.
    // A pin without a (loadable) owner is returned as it is.
    KrulPin* Unlink();
    // Marks the pin modified and makes it a ring of its own without owner.
    void ResetLinks();
    KlayListLinks& Links() { return m_links; }

    KlayString funcName;
    KlayString termName;
    std::int32_t value7 = 0;
    std::int16_t value8 = 0;
    std::uint16_t pinpairCount = 0;
    std::int32_t value10 = 0;
    std::int32_t value11 = 0;
    KlayString text12;

protected:
    void ReadPin(PkArchive& archive);

private:
    void WriteProps(PkArchive& archive) const;

    KlayListLinks m_links;
};

class KrulJunction : public KrulPin {
    PK_PERSISTENT_CLASS(KrulJunction, KrulClassJunction)

public:
    KrulJunction(const char* funcName, const char* termName) : KrulPin(funcName, termName) {}
    explicit KrulJunction(PkArchive& archive);

    void Write(PkArchive& archive) override;
    int IsJunction() const override { return 1; }
    int GetJunctionFlag() const override { return (flags & 1) && IsJunction() ? 1 : 0; }
    PkObject* GetReferredObject() const override { return junctionRef.Get(); }

    KlayRef junctionRef;
    KlayRef ref2;
    KlayRef ref3;
    std::uint16_t flags = 0;
    std::int16_t value5 = 0;
};

// Lets the downgrade check report the pin direction again (the report is made once per run).
void KrulResetPinDirectionReport();
