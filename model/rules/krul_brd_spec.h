// The board specifications of the rule family. This system does not interpret their values; it loads
// them with the rest of the rule data and writes them back unchanged. Stored after the object header,
// big-endian:
//
// KrulBrdSpec (class 14002):
//   property list; strings A1-A4; i32 B1-B4; reference to an owned object; short-pair array (u32 count,
//   count x (i16, i16)); 8-byte record array (u32 count, count x (i32, i16, i16)); strings C1-C4;
//   reference to the specification's dictionary (owned, with its objects); array of string members;
//   i16 D1-D4; from version 800: string-pair array (u32 count, count x two string members; older
//   objects read it empty, and it is always written)
//
// KrulPhyBrdSpec (class 14025):
//   property list; reference arrays P and Q (owned objects); string member; i32 E1, E2; reference arrays
//   R and S (owned objects)
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/rules/krul_class_ids.h"

class KlayDictionary;

class KrulBrdSpec : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulBrdSpec, KrulClassBrdSpec)

public:
    KrulBrdSpec() = default;
    explicit KrulBrdSpec(PkArchive& archive);
    // Clears the dictionary, deletes the owned object and the dictionary.
    ~KrulBrdSpec() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // Deletes every object of the dictionary and empties it, marking the specification modified: 1; 0
    // (nothing changed) when the specification has no dictionary.
    int ClearDictionary();
    KlayDictionary* Dictionary() const;
    void SetDictionary(const KlayDictionary* dictionary);

    KlayString a[4];
    std::int32_t b[4] = {};
    KlayRef owned;
    KrulShortPairArray shortPairs;
    KrulRec8Array records;
    KlayString c[4];
    KlayStringArray strings;
    std::int16_t d[4] = {};
    KrulStringPairArray stringPairs;

private:
    void ReadMembers(PkArchive& archive);

    KlayRef m_dictionary;
};

class KrulPhyBrdSpec : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulPhyBrdSpec, KrulClassPhyBrdSpec)

public:
    KrulPhyBrdSpec() = default;
    explicit KrulPhyBrdSpec(PkArchive& archive);
    // Deletes the objects of R and S, then of P and Q.
    ~KrulPhyBrdSpec() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // Mark modified, delete the objects of P (Q) and empty the array, keeping its storage: 1.
    int DeleteAllP();
    int DeleteAllQ();

    KlayWordArray p;
    KlayWordArray q;
    KlayString text;
    std::int32_t e[2] = {};
    KlayWordArray r;
    KlayWordArray s;

private:
    int DeleteAll(KlayWordArray& array);
};
