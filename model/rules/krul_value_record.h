// The design rule's default block (KrulRuleValueRecord) and its two arrays of pad rule records, stored
// inline in the design rule (krul_dsn_rule.h) without object identifiers of their own. They have no
// version of their own: the design rule records the stored version it reads or writes in
// KrulCurrentRuleVersion before it reads or writes them. Stored forms, big-endian:
//
//   KrulRuleValueRecord            version   default when absent
//   1, 2    reference x 2          all       (1: a design-rule stack, 2: a trace rule stack)
//   3, 4    word-pair array x 2    all       (u32 count n; n x (i32, i32))
//   5-8     i32 x 4                all
//   9, 10   i16 x 2                all
//   11, 12  i32 x 2                all
//   13      string member          815       null
//   14-16   f32 x 3                815       -1.0
//   17, 18  i32 x 2                815       -1
//   19-22   f32 x 4                815       -1.0
//   23      i32                    815       -1
//   24      i32                    900       -1
//   25      string member          900       null
//   26-28   reference x 3          1000      none (design-rule stacks)
//
//   KrulQuPadstk    i16; i16; string member; string member; i16; i16
//   KrulQuTestPad   string member; string member; i16; i16
//
// The values 14 to 25 are the defaults that the rule queries read last; a negative one is not set.
#pragma once

#include "model/layout/klay_heap_array.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/krul_record_arrays.h"

#include <cstdint>

class PkArchive;

// The stored version of the design rule being read or written.
extern std::int32_t KrulCurrentRuleVersion;

struct KrulRuleValueRecord {
    KlayRef dsnRuleStk1;
    KlayRef trcRuleStk2;
    KrulWordPairArray pairs3;
    KrulWordPairArray pairs4;
    std::int32_t ints5to8[4] = {};
    std::int16_t shorts9to10[2] = {};
    std::int32_t ints11to12[2] = {};
    KlayString text13;
    float real14 = -1.0f, real15 = -1.0f, real16 = -1.0f;
    std::int32_t int17 = -1, int18 = -1;
    float real19 = -1.0f, real20 = -1.0f, real21 = -1.0f, real22 = -1.0f;
    std::int32_t int23 = -1;
    std::int32_t int24 = -1;
    KlayString text25;
    KlayRef dsnRuleStks26to28[3];
    // Held in memory only, never stored.
    std::int32_t transient = 0;

    // Reads in the layout of KrulCurrentRuleVersion; the members that layout lacks get their defaults.
    void Read(PkArchive& archive);
    // Writes all 28 items in the current layout.
    void Write(PkArchive& archive) const;
    void ReleaseStrings();
};

struct KrulQuPadstk {
    std::int16_t value1 = 0;
    std::int16_t value2 = 0;
    KlayString text3;
    KlayString text4;
    std::int16_t value5 = 0;
    std::int16_t value6 = 0;
};

struct KrulQuTestPad {
    KlayString text1;
    KlayString text2;
    std::int16_t value3 = 0;
    std::int16_t value4 = 0;
};

using KrulQuPadstkArray = KlayHeapArray<KrulQuPadstk>;
using KrulQuTestPadArray = KlayHeapArray<KrulQuTestPad>;

void KrulReadQuPadstk(PkArchive& archive, KrulQuPadstk& record);
void KrulWriteQuPadstk(PkArchive& archive, const KrulQuPadstk& record);
void KrulReadQuTestPad(PkArchive& archive, KrulQuTestPad& record);
void KrulWriteQuTestPad(PkArchive& archive, const KrulQuTestPad& record);
// u32 count n, then n records.
void KrulReadQuPadstkArray(PkArchive& archive, KrulQuPadstkArray& array);
void KrulWriteQuPadstkArray(PkArchive& archive, const KrulQuPadstkArray& array);
void KrulReadQuTestPadArray(PkArchive& archive, KrulQuTestPadArray& array);
void KrulWriteQuTestPadArray(PkArchive& archive, const KrulQuTestPadArray& array);
