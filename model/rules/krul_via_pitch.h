// The via pitch and the component clearance of the rule data: numbers and names that this system keeps
// and writes back unchanged. Stored after the object header, big-endian:
//
//   KrulViaPitch (class 14041)
//     property list; i32 x 10 (one run of 40 bytes); array of 32-bit integers (u32 count n; n i32);
//     u16 valueCount N; i16; N x i32 values (present only when N > 0, no further count)
//   KrulCompClearance (class 14040)
//     property list; string member; string member; i32; i16; i16
//
// The values of a via pitch lie in a block in the heap of its database, none when N is 0; a count that
// the rest of the image cannot hold refuses the image. Releasing the members gives the block back too, so
// that a released via pitch holds no storage.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"

class KrulViaPitch : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulViaPitch, KrulClassViaPitch)

public:
    KrulViaPitch() = default;
    explicit KrulViaPitch(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::uint16_t ValueCount() const { return static_cast<std::uint16_t>(values.Count()); }

    std::int32_t numbers[10] = {};
    KlayWordArray array;
    std::int16_t value14 = 0;
    KlayHeapArray<std::int32_t> values;
};

class KrulCompClearance : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulCompClearance, KrulClassCompClearance)

public:
    KrulCompClearance() = default;
    explicit KrulCompClearance(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString first;
    KlayString second;
    std::int32_t value = 0;
    std::int16_t short5 = 0;
    std::int16_t short6 = 0;
};
