// KrulNetclass (class 14065): the rule values that a class of nets shares; net rules name (and pin) their
// net class, and the rule queries read its values beside the net rule's. Stored after the object header,
// big-endian; the members are read only from version 900 (an older class loads with no texts, no stack,
// an empty property list and zero values), member 21 only from version 903, and all are always written.
// The right column is the net-rule value (krul_net_rule.h) that a member stands beside:
//
//   #   form            net rule      #   form                net rule
//   1   property list                 12  i16                 H2
//   2   string member   (the name)    13  i16                 H3
//   3   i32             W6            14  i32                 W11
//   4   i32             W5            15  i32                 W10
//   5   i32             W8            16  f32                 W1
//   6   i32             W7            17  f32                 W2
//   7   i32             W13           18  f32                 W3
//   8   string member   second text   19  u16 encoded count   H5
//   9   i32             W12           20  i16                 H7
//   10  reference       (trace rule stack, counted in its netclassCount)
//   11  i32             W9            21  u16 flags           H4 (bit 6 shield, bits 10-11 route mode)
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/rules/krul_class_ids.h"

class KrulTrcRuleStk;

class KrulNetclass : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulNetclass, KrulClassNetclass)

public:
    explicit KrulNetclass(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulNetclass(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulTrcRuleStk* GetTraceRuleStack() const;
    // Marks the class modified and names a trace rule stack (null none), moving one netclassCount; 1.
    int SetTraceRuleStack(KrulTrcRuleStk* stack);
    std::int32_t GetRouteMode() const { return flags & 0x0C00; }
    std::int32_t GetLimitCount() const;
    bool ShieldFlag() const { return (flags & 0x40) != 0; }

    KlayString name;
    std::int32_t value3 = 0, value4 = 0, value5 = 0, value6 = 0, value7 = 0;
    KlayString text8;
    std::int32_t value9 = 0;
    std::int32_t value11 = 0;
    std::int16_t value12 = 0, value13 = 0;
    std::int32_t value14 = 0, value15 = 0;
    float real16 = 0.0f, real17 = 0.0f, real18 = 0.0f;
    std::uint16_t limitCount19 = 0;
    std::int16_t value20 = 0;
    std::uint16_t flags = 0;

private:
    KlayRef m_trcRuleStk;
};
