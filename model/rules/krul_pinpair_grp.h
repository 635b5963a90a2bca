// Pin-pair groups and groups of pin-pair groups, kept in the design rule's lists. A group lists pin pairs
// (each counting the group in its groupCount) and, from version 1100, pairs of pin pairs (the
// differential-pair pin pairs of krul_pair_links.h); it may hold one member as the current one. A group of
// groups lists groups, each counting it in its groupCount. Stored after the object header, big-endian:
//
//   KrulPinpairGrp (class 14028)
//     property list; string member: the name; reference array: the member pin pairs; i32 (before version
//     900 a 0 reads -1); f32 (before 900 a 0.0 reads -1.0); i16; u16 groupCount;
//     from version 900 (older: -1, -1, -1.0, -1.0): i32; i32; f32; f32;
//     from version 1100 (older: 0, none, empty, 0, 0, 0.0, 0.0): i32 currentValue; reference: the current
//       member (pinned); reference array: pairMembers; i32; i32; f32; f32
//   KrulPinpairGrpGrp (class 14029)
//     property list; string member: the name; reference array: the member groups; i32; i32; i16; i16
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

class KrulEnetBus;
class KrulPinpair;

class KrulPinpairGrp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulPinpairGrp, KrulClassPinpairGrp)

public:
    explicit KrulPinpairGrp(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulPinpairGrp(PkArchive& archive);
    // Takes one from the groupCount of every member pin pair.
    ~KrulPinpairGrp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulPinpair* GetMember(std::int32_t index) const;
    // Marks the group modified and names a pin pair at a member index (the list grows with null items to
    // hold it), moving one groupCount; replacing the current member by another object clears the current
    // member and its value. 1.
    int SetMember(std::int32_t index, KrulPinpair* pinpair);
    std::int32_t PairMemberCount() const { return pairMembers.Count(); }
    PkObject* GetPairMember(std::int32_t index) const;
    // Marks the group modified and clears an item of pairMembers (and the current member when it is that
    // item): 1; 0 for an index past the count.
    int ClearPairMember(std::int32_t index);
    // Whether a member or a pair member's pin pair is the pin pair.
    int HoldsPinpair(const KrulPinpair* pinpair) const;
    // The first electrical-net bus of the design rule whose pin-pair-group list holds this group.
    KrulEnetBus* FindEnetBus() const;
    PkObject* GetCurrent() const { return m_current.Get(); }
    void SetCurrent(PkObject* member, std::int32_t value);

    KlayString name;
    KlayWordArray members;
    std::int32_t value4 = 0;
    float real5 = 0.0f;
    std::int16_t value6 = 0;
    std::uint16_t groupCount = 0;
    std::int32_t value8 = -1;
    std::int32_t value9 = -1;
    float real10 = -1.0f;
    float real11 = -1.0f;
    std::int32_t currentValue = 0;
    KlayWordArray pairMembers;
    std::int32_t value15 = 0;
    std::int32_t value16 = 0;
    float real17 = 0.0f;
    float real18 = 0.0f;

private:
    KrulPinnedRef m_current;
};

class KrulPinpairGrpGrp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulPinpairGrpGrp, KrulClassPinpairGrpGrp)

public:
    explicit KrulPinpairGrpGrp(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulPinpairGrpGrp(PkArchive& archive);
    // Takes one from the groupCount of every member group.
    ~KrulPinpairGrpGrp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KrulPinpairGrp* GetMember(std::int32_t index) const;
    // As KrulPinpairGrp::SetMember, for groups; 1.
    int SetMember(std::int32_t index, KrulPinpairGrp* group);

    KlayString name;
    KlayWordArray members;
    std::int32_t value4 = 0;
    std::int32_t value5 = 0;
    std::int16_t value6 = 0;
    std::int16_t value7 = 0;
};
