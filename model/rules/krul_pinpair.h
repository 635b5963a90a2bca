// Pin pairs: KrulPinpair (class 14027) joins two pins of a net rule and carries the rule values of that
// connection; KrulEnetPinpair (class 14051) is a pin pair defined on an electrical net instead (its owner
// is the electrical net). Each end pins its pin and counts in the pin's pinpairCount; the trace rule stack
// that a pin pair names counts it in its pinpairCount; pin-pair groups count it in groupCount. Stored after
// the object header, big-endian (both classes):
//
//   property list; i32; i32; f32 x 4; reference: pin 0 (pinned); reference: pin 1 (pinned); reference:
//   the trace rule stack; u16 flags (bit 0: the pin pair's flag); u16 groupCount; i32 value (from
//   version 815; 0 before); reference: the owner, the net rule or electrical net (from version 900)
//
// An electrical-net pin pair stored before version 900 has an older form: property list; two references
// and six 32-bit values, read and dropped.
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

#include <vector>

class KrulDsnRule;
class KrulNetRule;
class KrulPin;
class KrulPinpairGrp;
class KrulTrcRuleStk;

class KrulPinpair : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulPinpair, KrulClassPinpair)

public:
    static constexpr std::int32_t kNetRuleKind = 0;
    static constexpr std::int32_t kEnetKind = 1;

    KrulPinpair() = default;
    explicit KrulPinpair(PkArchive& archive) : KrulPinpair(archive, kNetRuleKind) {}
    // The load of the pin-pair part of a pin pair of a kind (kEnetKind reads the older electrical-net form).
    KrulPinpair(PkArchive& archive, std::int32_t kind);
    // Releases the pins' and the stack's counts.
    ~KrulPinpair() override;

    void Write(PkArchive& archive) override;

    // Operations added by the pin pair, in this order.
    virtual int IsEnetPinpair() const { return 0; }
    // The first net rule of the design rule's net-rule dictionary that lists this pin pair; null when none.
    virtual KrulNetRule* FindNetRule(KrulDsnRule* rule) const;
    virtual void SetFlag(int on);
    virtual int GetFlag() const { return flags & 1; }
    virtual void SetValue(std::int32_t value);
    virtual std::int32_t GetValue() const { return value13; }

    // End 0 or 1, loaded on demand; null for none or a deleted pin; null after pushing 20004 for an index
    // above 1.
    KrulPin* GetPin(std::int32_t index) const;
    // Marks the pin pair modified and names a pin at an end, moving one pinpairCount from the old pin to
    // the new one: 1; 0 after pushing 20004 for an index above 1.
    int SetPin(std::int32_t index, KrulPin* pin);
    KrulTrcRuleStk* GetRuleRef() const;
    // Marks the pin pair modified and names a trace rule stack, moving one pinpairCount; 1.
    int SetRuleRef(KrulTrcRuleStk* stack);
    PkObject* GetOwner() const { return m_owner.Get(); }
    void SetOwner(PkObject* owner);
    // Fills the array with the design rule's pin-pair groups that hold this pin pair, in list order; the
    // number collected.
    std::int32_t CollectGroups(std::vector<KrulPinpairGrp*>* groups) const;

    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
    float reals[4] = {};
    std::uint16_t flags = 0;
    std::uint16_t groupCount = 0;
    std::int32_t value13 = 0;

private:
    KrulPinnedRef m_pins[2];
    KlayRef m_ruleRef;
    KlayRef m_owner;
};

class KrulEnetPinpair : public KrulPinpair {
    PK_PERSISTENT_CLASS(KrulEnetPinpair, KrulClassEnetPinpair)

public:
    KrulEnetPinpair() = default;
    explicit KrulEnetPinpair(PkArchive& archive) : KrulPinpair(archive, kEnetKind) {}

    int IsEnetPinpair() const override { return 1; }
    KrulNetRule* FindNetRule(KrulDsnRule*) const override { return nullptr; }
    void SetFlag(int) override {}
    int GetFlag() const override { return 0; }
    void SetValue(std::int32_t) override {}
    std::int32_t GetValue() const override { return 0; }
};
