// Two small records of the rule data that this system keeps and writes back unchanged. Stored after the
// object header, big-endian:
//
//   KrulMaterialRule (class 14055)   array of string members M1; array of string members M2
//                                    (u32 count n; n string members each)
//   KrulDPRuleStk (class 14067)      string member: the name; array of 32-bit integers (u32 count n; n i32)
//
// Neither has a property list or lives in a dictionary.
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"

class KrulMaterialRule : public KlayObject {
    PK_PERSISTENT_CLASS(KrulMaterialRule, KrulClassMaterialRule)

public:
    KrulMaterialRule() = default;
    explicit KrulMaterialRule(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayStringArray m1;
    KlayStringArray m2;
};

class KrulDPRuleStk : public KlayObject {
    PK_PERSISTENT_CLASS(KrulDPRuleStk, KrulClassDPRuleStk)

public:
    KrulDPRuleStk() = default;
    explicit KrulDPRuleStk(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString name;
    KlayWordArray values;
};
