// KparaSICheck3 (class 17081, parameter kind 12): the third set of SI-check parameters, an object of a
// parameter root's list with tables of fixed sizes. Stored after the KparaParaBase part (big-endian, no
// version branch):
//
//   check table             u32 count; i32 items          (48 after loading)
//   array of 8-byte units   u32 count; items              (64 after loading)
//   array of string members u32 count; members            (22 after loading)
//
// Item 46 of the check table packs three flags in bits 0 to 2. A table stored shorter than 48 items is an
// older object: it gets the defaults of items 43 to 47 and of string 21 and is marked modified. Tables are
// then cut or grown to their sizes without a mark, so a longer stored table is written at the fixed size
// the next time the object is written.
#pragma once

#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/params/kpara_class_ids.h"
#include "model/params/kpara_para_base.h"

#include <cstdint>

class KparaSICheck3 final : public KparaParaBase {
    PK_PERSISTENT_CLASS(KparaSICheck3, KparaClassSICheck3)

public:
    static constexpr std::int32_t kCheckCount = 48;
    static constexpr std::int32_t kPairCount = 64;
    static constexpr std::int32_t kTextCount = 22;
    static constexpr std::int32_t kFlagItem = 46;

    KparaSICheck3() = default;
    explicit KparaSICheck3(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    std::int32_t GetParamKind() const override { return KparaKindSICheck3; }
    // Copies the three stored tables of an object of the same kind and marks this one modified; 0 and
    // nothing changed for another kind.
    int CopyFrom(KparaParaBase* other) override;

    // Mark the object modified, make the check table hold at least 47 items and set bit 0, 1 or 2 of item
    // 46 to 1 for a non-zero value, to 0 for 0; the other bits stay.
    void SetFlagBit0(std::int32_t value) { SetFlagBit(0, value); }
    void SetFlagBit1(std::int32_t value) { SetFlagBit(1, value); }
    void SetFlagBit2(std::int32_t value) { SetFlagBit(2, value); }

    KlayWordArray& Checks() { return m_checks; }
    KrulPairArray& Pairs() { return m_pairs; }
    KlayStringArray& Texts() { return m_texts; }

private:
    void SetFlagBit(int bit, std::int32_t value);
    void Upgrade();

    KlayWordArray m_checks;
    KrulPairArray m_pairs;
    KlayStringArray m_texts;
    KlayWordArray m_unstored;   // kept in memory only: empty after loading, freed with the object
};
