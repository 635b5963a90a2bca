// KparaLayPlace (class 17031): the holder of the placement command parameters, derived from PkObject
// directly. It owns every object it references: deleting it deletes them (kpara_owned.h). Stored
// (big-endian, no version branch; a reference array is u32 count c and c object identifiers, -1 for none):
//
//   i32
//   10 references
//   3 reference arrays
//   2 × i32 (a pair)
//   reference
//   u32 n; n reference arrays (the reference lists)
#pragma once

#include "model/layout/klay_ref.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/kpara_rec_array.h"
#include "model/params/kpara_class_ids.h"
#include "objectdb/pk_object.h"

#include <array>
#include <cstdint>

class KparaLayPlace final : public PkObject {
    PK_PERSISTENT_CLASS(KparaLayPlace, KparaClassLayPlace)

public:
    KparaLayPlace() = default;
    explicit KparaLayPlace(PkArchive& archive);
    // Deletes the objects of the references and the single reference, then those of every reference list
    // and of the three reference arrays.
    ~KparaLayPlace() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::int32_t number = 0;
    std::array<KlayRef, 10> refs;
    std::array<KlayWordArray, 3> refArrays;
    std::array<std::int32_t, 2> pair{};
    KlayRef single;
    KparaRecArray refLists;
};
