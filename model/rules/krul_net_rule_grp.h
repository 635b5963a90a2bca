// Net-rule groups and groups of net-rule groups, kept in the design rule's lists. Each group belongs to a
// design-rule stack (counted in the stack's netRuleGrpCount, or netRuleGrpGrpCount for a group of groups);
// a group lists net rules (each counting it in its groupCount), a group of groups lists groups (each
// counting it in its own groupCount). Stored after the object header, big-endian:
//
//   KrulNetRuleGrp (class 14022)
//     property list; reference: the owning stack; reference array: the member net rules; four arrays of
//     word pairs (u32 count n; n x (i32, i32)); i32 value8; i32 value9; i32 value10; string member: the
//     name; i32 value12; u16 flags (bit 1: GetFlag1); u16 groupCount
//   KrulNetRuleGrpGrp (class 14021)
//     property list; reference: the owning stack; string member: the name; reference array: the member
//     groups; i32; i16; i16
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/layout/krul_record_arrays.h"
#include "model/rules/krul_class_ids.h"

class KrulDsnRuleStk;
class KrulNetRule;

void KrulReadWordPair(PkArchive& archive, KrulWordPair& pair);
void KrulWriteWordPair(PkArchive& archive, const KrulWordPair& pair);
// u32 count n, then n pairs; reading sizes the array to n first (new pairs zero).
void KrulReadWordPairArray(PkArchive& archive, KrulWordPairArray& array);
void KrulWriteWordPairArray(PkArchive& archive, const KrulWordPairArray& array);

class KrulNetRuleGrp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulNetRuleGrp, KrulClassNetRuleGrp)

public:
    explicit KrulNetRuleGrp(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulNetRuleGrp(PkArchive& archive);
    // Releases its owner's and its members' counts.
    ~KrulNetRuleGrp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    int GetFlag1() const { return (flags >> 1) & 1; }
    // The member net rule of an index, loaded on demand; null for a null item; null after pushing 20004
    // when the index is not below the count.
    KrulNetRule* GetMember(std::int32_t index) const;
    std::int32_t MemberCount() const { return members.Count(); }
    KrulDsnRuleStk* GetOwner() const;
    // Marks the group modified and names its owning stack (null none), moving one count; 1.
    int SetOwner(KrulDsnRuleStk* stack);
    // Marks the group modified and names a net rule at an index (the list grows with null items), moving
    // one groupCount; 1.
    int SetMember(std::int32_t index, KrulNetRule* rule);

    KlayWordArray members;
    KrulWordPairArray pairs[4];
    std::int32_t value8 = 0;
    std::int32_t value9 = 0;
    std::int32_t value10 = 0;
    KlayString name;
    std::int32_t value12 = 0;
    std::uint16_t flags = 0;
    std::uint16_t groupCount = 0;

private:
    KlayRef m_owner;
};

class KrulNetRuleGrpGrp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulNetRuleGrpGrp, KrulClassNetRuleGrpGrp)

public:
    explicit KrulNetRuleGrpGrp(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulNetRuleGrpGrp(PkArchive& archive);
    // Releases its owner's and its members' counts.
    ~KrulNetRuleGrpGrp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulNetRuleGrp* GetMember(std::int32_t index) const;
    KrulDsnRuleStk* GetOwner() const;
    int SetOwner(KrulDsnRuleStk* stack);
    int SetMember(std::int32_t index, KrulNetRuleGrp* group);

    KlayString name;
    KlayWordArray members;
    std::int32_t value5 = 0;
    std::int16_t value6 = 0;
    std::int16_t value7 = 0;

private:
    KlayRef m_owner;
};
