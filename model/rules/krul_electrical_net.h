// KrulElectricalNet (class 14048): an electrical net of the design rule, kept in an electrical-net group
// (krul_enet_grp.h). It joins net rules (each counting it in its enetCount), owns the pin pairs defined
// across them (electrical-net pin pairs), names its electrical-net net class and its differential pair
// (both pinned), and carries values of its own. Stored after the object header, big-endian, with the
// value an older object gets where the item is absent:
//
//   #       form              member                                default
//   1       property list     user properties ("maxWireCapacitance")
//   2       string member     the name                              null
//   3, 4    i16, i16          a value; the flags word (bit 0: the shield flag)    0
//   5-7     i32 x 3                                                  -1
//   8-12    f32 x 5                                                  -1.0
//   13      reference array   the net rules
//   14      reference array   the owned pin pairs
//   15      reference         the group that made the net          none
//   16-19   f32 x 4                                                  -1.0
//   20      i32                                                      -1
//   21      f32                                                      -1.0
//   22      i32                                                      -1
//   23, 24  f32, f32                                                 -1.0
//   25      reference         the electrical-net net class (pinned) none
//   26      i32               (stored 3 reads 9 from 815 to 899)     9
//   27, 28  i32, i32                                                 -1
//   29      string member                                            null
//   30      i32                                                      -1
//   31      string member                                            null
//   32      reference         the differential pair (pinned)        none
//
// Older forms: below 815 items 1-12, a dropped string member, items 13-15; 815 to 899 items 1-13, a
// reference array in the place of item 14, items 15-26; 900 and 901 items 1-26, a dropped pinned
// reference, items 27-31. Written always in the current form. The objects of the array that 815-899 kept
// in the place of item 14 stay owned by the net in memory (deleted with it); loading deletes nothing.
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

class KrulEnetNetclass;
class KrulEnetPair;
class KrulNetRule;
class KrulPinpair;

class KrulElectricalNet : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulElectricalNet, KrulClassElectricalNet)

public:
    // A new net: the name, room for the low 16 bits of `capacity` net rules, every other item its default.
    KrulElectricalNet(const char* name, std::int32_t capacity);
    explicit KrulElectricalNet(PkArchive& archive);
    // Releases the net rules' counts and deletes its pin pairs (out of the design rule's groups first).
    ~KrulElectricalNet() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    const char* Name() const { return m_name.Text(); }
    std::uint16_t NetRuleCount() const { return static_cast<std::uint16_t>(netRules.Count()); }
    // The net rule at an index, loaded on demand; null for a null item; null after pushing 20004 when the
    // index is not below the count.
    KrulNetRule* GetNetRule(std::int32_t index) const;
    // Marks the net modified and names a net rule at an index (the list grows with null items), moving one
    // enetCount from the old rule to the new one; 1.
    int SetNetRule(std::int32_t index, KrulNetRule* rule);
    std::uint16_t PinpairCount() const { return static_cast<std::uint16_t>(pinpairs.Count()); }
    KrulPinpair* GetPinpair(std::int32_t index) const;
    // Takes the pin pair of an index out of the design rule's pin-pair groups, deletes it and empties the
    // item: 1; 0 after posting 20005 when there is none.
    int DeletePinpair(std::int32_t index);
    int DeleteAllPinpairs();
    // Clears the electrical-net reference of every net rule of the net.
    void DetachNetRules();
    KrulEnetPair* GetPair() const;
    int SetPair(KrulEnetPair* pair);
    KrulEnetNetclass* GetNetclass() const;
    void SetNetclass(KrulEnetNetclass* netclass);
    // The number property "maxWireCapacitance"; 0.0 when missing or not a number.
    float GetMaxWireCapacitance();
    bool ShieldFlag() const { return (flags & 1) != 0; }

    std::int16_t value3 = 0;
    std::uint16_t flags = 0;
    std::int32_t int5 = -1, int6 = -1, int7 = -1;
    float real8 = -1.0f, real9 = -1.0f, real10 = -1.0f, real11 = -1.0f, real12 = -1.0f;
    KlayWordArray netRules;
    KlayWordArray pinpairs;
    KlayRef ref15;
    float real16 = -1.0f, real17 = -1.0f, real18 = -1.0f, real19 = -1.0f;
    std::int32_t int20 = -1;
    float real21 = -1.0f;
    std::int32_t int22 = -1;
    float real23 = -1.0f, real24 = -1.0f;
    std::int32_t int26 = 9;
    std::int32_t int27 = -1, int28 = -1;
    KlayString text29;
    std::int32_t int30 = -1;
    KlayString text31;
    // The objects that versions 815 to 899 kept in the place of the pin pairs.
    KlayWordArray legacyOwned;

private:
    void ReadItems15To26(PkArchive& archive);

    KlayString m_name;
    KrulPinnedRef m_netclass;
    KrulPinnedRef m_pair;
};
