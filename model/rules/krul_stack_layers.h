// The two layer classes of a rule stack-up: numbers and texts that this system keeps and writes back
// unchanged. Stored after the object header, big-endian:
//
//   KrulDielLayer (class 14010)  property list; i32; i32; string member; i32; reference array A and
//                                reference array B (their objects belong to the layer)
//   KrulCondLayer (class 14009)  property list; i32; i32; i32; string member; array of string members;
//                                i16; i16
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"

class KrulDielLayer : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulDielLayer, KrulClassDielLayer)

public:
    KrulDielLayer() = default;
    explicit KrulDielLayer(PkArchive& archive);
    // Deletes the objects of both arrays.
    ~KrulDielLayer() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::int32_t value2 = 0;
    std::int32_t value3 = 0;
    KlayString text;
    std::int32_t value5 = 0;
    KlayWordArray ownedA;
    KlayWordArray ownedB;
};

class KrulCondLayer : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulCondLayer, KrulClassCondLayer)

public:
    KrulCondLayer() = default;
    explicit KrulCondLayer(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::int32_t values[3] = {};
    KlayString text;
    KlayStringArray texts;
    std::int16_t short7 = 0;
    std::int16_t short8 = 0;
};
