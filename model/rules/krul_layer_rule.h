// The physical layer and the layer rule of the rule data: texts and numbers that this system keeps and
// writes back unchanged. Stored after the object header, big-endian:
//
//   KrulPhysicalLayer (class 14047)   property list; i32; i32; string member: the layer name; i32
//   KrulLayerRule (class 14017)       property list; string member: the rule name; string member; i32;
//                                     i16; i16; eight i32
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/rules/krul_class_ids.h"

class KrulPhysicalLayer : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulPhysicalLayer, KrulClassPhysicalLayer)

public:
    KrulPhysicalLayer() = default;
    explicit KrulPhysicalLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
    KlayString name;
    std::int32_t value5 = 0;
};

class KrulLayerRule : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulLayerRule, KrulClassLayerRule)

public:
    KrulLayerRule() = default;
    explicit KrulLayerRule(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString name;
    KlayString text;
    std::int32_t value4 = 0;
    std::int16_t short5 = 0;
    std::int16_t short6 = 0;
    std::int32_t values[8] = {};
};
