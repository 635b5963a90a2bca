// KrulDsnRule (class 14011): the design rule of a design, the rule root's second reference
// (krul_container.h). It owns the rule objects of the design in its tables and dictionaries and keeps
// their cross references consistent when one of them is deleted; it switches electrical nets on and off,
// creates electrical nets and differential pairs, and converts data stored before version 901 once after
// loading. Stored after the object header, big-endian, in the current layout (1100 and later):
//
//   #      form                    member
//   1      property list
//   2      33 x i32 (132 bytes)    kept
//   3-5    i32 x 3                 kept
//   6, 7   string member, string array        kept
//   8      u32 n; n KrulQuPadstk   padstack rules (krul_value_record.h)
//   9, 10  string member, string array        kept
//   11     u32 n; n KrulQuTestPad  test-pad rules
//   12     KrulRuleValueRecord     the default block
//   13     reference array         owned0
//   14     reference               netRuleDict: the net rules by name
//   15     reference               ruleUnitDict: the rule units by name
//   16-21  reference arrays        trcRuleStks, dsnRuleStks, netRuleGrps, netRuleGrpGrps, pinpairGrps,
//                                  pinpairGrpGrps
//   22     reference               enetRoot: the electrical-net group "root"
//   23     reference array         enetPairs
//   24     u16                     flags (bit 13: electrical nets on)
//   25, 26 u8, u8                  kept
//   27     array of 32-bit ints    kept
//   28     reference array         owned1
//   29     reference               owned2
//   30     array of 32-bit ints    kept
//   31     reference               owned3
//   32-36  reference arrays        enetBuses, owned4, owned5, owned6, owned7
//   37     reference array         netclasses
//   38     i32                     kept
//   39     reference array         owned8
//
// Older layouts: up to 814 members 1-23, one more reference array, members 24-31; 815 to 900 members 1-36;
// 901 to 999 members 1-37; 1000 to 1099 members 1-38. Members that a layout lacks are empty (0 for member
// 38). Written always in the current layout. Every object of the tables, the dictionaries and the owned
// references belongs to the design rule; so do the objects of the array that layouts up to 814 store after
// member 23, which the design rule keeps in memory (legacyOwned) and deletes with its tables.
#pragma once

#include "model/layout/klay_dictionary.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_string_array.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"
#include "model/rules/krul_value_record.h"

class KrulDsnRuleStk;
class KrulElectricalNet;
class KrulEnetBus;
class KrulEnetGrp;
class KrulEnetPair;
class KrulNetRule;
class KrulNetRuleGrp;
class KrulNetRuleGrpGrp;
class KrulNetclass;
class KrulPinpair;
class KrulPinpairGrp;
class KrulPinpairGrpGrp;
class KrulRuleUnit;
class KrulTrcRuleStk;

class KrulDsnRule : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulDsnRule, KrulClassDsnRule)

public:
    static constexpr std::uint16_t kElectricalNetsFlag = 0x2000;
    static constexpr int kValueCount2 = 33;

    // The reference-array tables, with the deletion rules of krul_dsn_rule_tables.cpp.
    enum TableId : int {
        TrcRuleStks, DsnRuleStks, NetRuleGrps, NetRuleGrpGrps, PinpairGrps, PinpairGrpGrps, EnetPairs,
        Owned1, EnetBuses, Owned4, Owned5, Owned6, Owned7, Netclasses, kTableCount
    };

    KrulDsnRule() = default;
    explicit KrulDsnRule(PkArchive& archive);
    // Resets the tables, then deletes the two dictionaries.
    ~KrulDsnRule() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;
    // For a design rule stored before version 901: the conversions of older data.
    void AfterRead() override;

    // Deletes every object the design rule owns and empties its tables (see the source for the order):
    // 1 when every step succeeded, else 0; it never stops early.
    int ResetTables();

    KlayDictionary* NetRuleDict() const;
    KlayDictionary* RuleUnitDict() const;
    void SetNetRuleDict(KlayDictionary* dictionary);
    void SetRuleUnitDict(KlayDictionary* dictionary);
    // Start a walk of the net rules or the rule units: the iteration at the first one (KlayDictIter::Begin).
    // The dictionary must exist.
    KlayDictIter& StartNetRules(KlayDictIter& iter) const;
    KlayDictIter& StartRuleUnits(KlayDictIter& iter) const;
    KrulEnetGrp* GetEnetRoot() const;

    // The tables. GetAt: the object of an index (16-bit) loaded on demand; null for a null item; null
    // after pushing 20004 when the index is not below the count. DeleteAt: unhooks the object from its
    // users, deletes it and nulls the item: 1; 0 after posting 20005 when there is none. DeleteAll: DeleteAt
    // for every set item that loads; 1, or 0 when one failed. Counts stay.
    KlayWordArray& Table(TableId table) { return m_tables[table]; }
    const KlayWordArray& Table(TableId table) const { return m_tables[table]; }
    PkObject* GetAt(TableId table, std::int32_t index) const { return KrulItemAt(m_tables[table], index); }
    int DeleteAt(TableId table, std::int32_t index);
    int DeleteAll(TableId table);

    KrulTrcRuleStk* GetTrcRuleStkAt(std::int32_t i) const;
    KrulDsnRuleStk* GetDsnRuleStkAt(std::int32_t i) const;
    KrulNetRuleGrp* GetNetRuleGrpAt(std::int32_t i) const;
    KrulNetRuleGrpGrp* GetNetRuleGrpGrpAt(std::int32_t i) const;
    KrulPinpairGrp* GetPinpairGrpAt(std::int32_t i) const;
    KrulPinpairGrpGrp* GetPinpairGrpGrpAt(std::int32_t i) const;
    KrulEnetPair* GetEnetPairAt(std::int32_t i) const;
    KrulEnetBus* GetEnetBusAt(std::int32_t i) const;
    KrulNetclass* GetNetclassAt(std::int32_t i) const;
    PkObject* GetOwned1At(std::int32_t i) const { return GetAt(Owned1, i); }
    int DeleteTrcRuleStkAt(std::int32_t i) { return DeleteAt(TrcRuleStks, i); }
    int DeleteDsnRuleStkAt(std::int32_t i) { return DeleteAt(DsnRuleStks, i); }
    int DeleteNetRuleGrpAt(std::int32_t i) { return DeleteAt(NetRuleGrps, i); }
    int DeleteNetRuleGrpGrpAt(std::int32_t i) { return DeleteAt(NetRuleGrpGrps, i); }
    int DeletePinpairGrpAt(std::int32_t i) { return DeleteAt(PinpairGrps, i); }
    int DeletePinpairGrpGrpAt(std::int32_t i) { return DeleteAt(PinpairGrpGrps, i); }
    int DeleteEnetPairAt(std::int32_t i) { return DeleteAt(EnetPairs, i); }
    int DeleteEnetBusAt(std::int32_t i) { return DeleteAt(EnetBuses, i); }
    int DeleteNetclassAt(std::int32_t i) { return DeleteAt(Netclasses, i); }
    int DeleteAllTrcRuleStks() { return DeleteAll(TrcRuleStks); }
    int DeleteAllDsnRuleStks() { return DeleteAll(DsnRuleStks); }
    int DeleteAllNetRuleGrps() { return DeleteAll(NetRuleGrps); }
    int DeleteAllNetRuleGrpGrps() { return DeleteAll(NetRuleGrpGrps); }
    int DeleteAllPinpairGrps() { return DeleteAll(PinpairGrps); }
    int DeleteAllPinpairGrpGrps() { return DeleteAll(PinpairGrpGrps); }
    int DeleteAllEnetPairs() { return DeleteAll(EnetPairs); }
    int DeleteAllEnetBuses() { return DeleteAll(EnetBuses); }
    int DeleteAllNetclasses() { return DeleteAll(Netclasses); }
    std::uint16_t GetEnetBusCount() const { return static_cast<std::uint16_t>(Table(EnetBuses).Count()); }
    // owned8: no report; 0 for an index past the count, a null item or an object that does not load.
    int DeleteOwned8At(std::int32_t index);
    int DeleteAllOwned8();
    int DeleteAllOwned0();
    // Deletes the root electrical-net group: 1; 0 when there is none.
    int DeleteEnetRoot();
    int DeleteOwned2();

    // Takes a net rule out of the dictionary and out of the groups and electrical nets that list it,
    // deletes its pin pairs, then the rule: 1; 0 after pushing 20004 for null, or when a pin pair could not
    // be deleted (the rule then stays, out of the dictionary).
    int DeleteNetRule(KrulNetRule* rule);
    int DeleteAllNetRules();
    // Takes a rule unit out of the dictionary and out of the design-rule stacks, then deletes it: 1; 0 after
    // pushing 20004 for null.
    int DropRuleUnit(KrulRuleUnit* unit);
    int DeleteAllRuleUnits();
    // Clears every pin-pair group member that is the pin pair.
    void RemovePinpairFromGroups(KrulPinpair* pinpair);

    // Electrical nets (krul_dsn_rule_enets.cpp).
    bool ElectricalNetsOn() const { return (flags & kElectricalNetsFlag) != 0; }
    void SetElectricalNets(bool on);
    // The electrical net of a name in a group (the root group for null): null after pushing 20004 for a
    // null name or 20005 when there is no root group; null when none has the name.
    KrulElectricalNet* FindElectricalNet(const char* name, KrulEnetGrp* group = nullptr) const;
    // Whether an electrical net of the root group has the name; no report.
    bool HasElectricalNet(const char* name) const;
    // The net at an index of a group (the root group for null): null after pushing 20004 when the index
    // is not below the group's count.
    KrulElectricalNet* GetElectricalNetAt(std::int32_t index, KrulEnetGrp* group = nullptr) const;
    // A new electrical net in a group (the root group, made when missing, for null): the net; null with
    // the switch off, or after posting 20002 when the name exists.
    KrulElectricalNet* CreateElectricalNet(const char* name, std::int32_t kind, KrulEnetGrp* group = nullptr);
    KrulEnetPair* FindEnetPair(const char* name) const;
    // A new pair in the first empty item of enetPairs or appended: the pair; null with the switch off, after
    // pushing 20004 for a null name or posting 20002 when the name exists.
    KrulEnetPair* CreateEnetPair(const char* name);
    // Joins two net rules into a differential pair through their electrical nets (see the source): the
    // pair; null after 20004 (a missing rule) or 20002 (no electrical nets, different pairs, or already
    // routed).
    KrulEnetPair* PairNetRules(KrulNetRule* a, KrulNetRule* b);

    // The conversions of data stored before version 901, run by AfterRead in this order.
    void ConvertElectricalNets();
    void SetBackReferences();
    void ConvertPairs();

    std::int32_t values2[kValueCount2] = {};
    std::int32_t values3to5[3] = {};
    KlayString text6;
    KlayStringArray strings7;
    KrulQuPadstkArray padstacks;
    KlayString text9;
    KlayStringArray strings10;
    KrulQuTestPadArray testPads;
    KrulRuleValueRecord defaults;
    KlayWordArray owned0;
    std::uint16_t flags = 0;
    std::uint8_t byte25 = 0;
    std::uint8_t byte26 = 0;
    KlayWordArray words27;
    KlayRef owned2;
    KlayWordArray words30;
    KlayRef owned3;
    std::int32_t value38 = 0;
    KlayWordArray owned8;
    // The objects of the array that layouts up to 814 store after member 23.
    KlayWordArray legacyOwned;
    KlayRef enetRoot;

private:
    void ReadHead(PkArchive& archive);
    void ReadMiddle(PkArchive& archive);
    void UnhookTrcRuleStk(KrulTrcRuleStk* stack);
    void UnhookDsnRuleStk(KrulDsnRuleStk* stack);
    void Unhook(TableId table, PkObject* object);
    // Empties a table when its whole deletion succeeded: true; false when it failed.
    bool ResetTable(TableId table);

    KlayRef m_netRuleDict;
    KlayRef m_ruleUnitDict;
    KlayWordArray m_tables[kTableCount];
};
