// Clearances between names, the entries of a rule unit's six clearance lists (krul_rule_unit.h). Their
// classes are registered, so a clearance also loads and writes as an object of its own; inside a rule unit
// a clearance is a record of the unit's list, stored inline. Stored forms, big-endian:
//
//   KrulNameNameClr (class 14053)   string member: first name; string member: second name; i32 value
//                                   (-1: no value)
//   KrulNameItemClr (class 14054)   string member: the name; array of 32-bit integers: item kinds (0 an
//                                   empty entry); array of 32-bit integers: the value of each kind at the
//                                   same index (-1 an empty value)
//
// Empty entries (a name-name clearance without value, an item entry (0, -1), a name-item clearance
// without name inside a rule unit) are left out when written. Writing changes nothing in memory: the
// entries are only skipped in the stored form.
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"

struct KrulNameNameClearance {
    KlayString first;
    KlayString second;
    std::int32_t value = -1;

    bool IsEmpty() const { return value == -1; }
    void CopyFrom(const KrulNameNameClearance& other);
    void Read(PkArchive& archive);
    void Write(PkArchive& archive) const;
};

struct KrulNameItemClearance {
    KlayString name;
    KlayWordArray kinds;
    KlayWordArray values;

    bool IsEmpty() const { return !name.Text() || !*name.Text(); }
    void CopyFrom(const KrulNameItemClearance& other);
    void Read(PkArchive& archive);
    // Writes the name and the pairs of (kind, value) that are not (0, -1); a value missing beyond the
    // value array counts as -1.
    void Write(PkArchive& archive) const;
};

class KrulNameNameClr : public KlayObject {
    PK_PERSISTENT_CLASS(KrulNameNameClr, KrulClassNameNameClr)

public:
    KrulNameNameClr() = default;
    explicit KrulNameNameClr(PkArchive& archive) : KlayObject(archive) { clearance.Read(archive); }

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulNameNameClearance clearance;
};

class KrulNameItemClr : public KlayObject {
    PK_PERSISTENT_CLASS(KrulNameItemClr, KrulClassNameItemClr)

public:
    KrulNameItemClr() = default;
    explicit KrulNameItemClr(PkArchive& archive) : KlayObject(archive) { clearance.Read(archive); }

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulNameItemClearance clearance;
};
