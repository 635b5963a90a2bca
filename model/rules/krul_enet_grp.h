// Electrical-net groups: KrulEnetGrp (class 14049) owns the electrical nets of a design and creates them
// by name; the design rule keeps one, named "root". KrulEnetPinpairGrp (class 14052) is a retired class:
// only objects stored before version 815 carry members. Stored after the object header, big-endian:
//
//   KrulEnetGrp         property list; reference (kept, not followed); reference array (owned, kept);
//                       string member: the name; reference array: the electrical nets (owned)
//   KrulEnetPinpairGrp  before version 815: property list; string member: the name; reference array.
//                       From 815 on: nothing.
//
// The current stored form of an electrical-net pin-pair group is empty, so the members of an older one
// cannot be written: the group never marks itself modified, and the store keeps its older image (and its
// members) for as long as nothing else changes it.
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_ref.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"

#include <string>

class KrulDsnRule;
class KrulElectricalNet;

class KrulEnetGrp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulEnetGrp, KrulClassEnetGrp)

public:
    // A new group with room for the low 16 bits of `capacity` nets.
    KrulEnetGrp(const char* name, std::int32_t capacity);
    explicit KrulEnetGrp(PkArchive& archive);
    // Deletes its owned objects and its nets (each detached from its net rules first).
    ~KrulEnetGrp() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    const char* Name() const { return m_name.Text(); }
    std::uint16_t GetNetCount() const { return static_cast<std::uint16_t>(nets.Count()); }
    // The net of a slot, loaded on demand; null past the last slot or for an empty slot (no report).
    KrulElectricalNet* GetNet(std::int32_t index) const;
    // The first net whose name equals the text byte for byte; null when none.
    KrulElectricalNet* FindNet(const char* name) const;
    // A new electrical net of that name appended to the group: the net; null after pushing 20004 for a
    // null name, or posting 20002 when the group has a net of that name.
    KrulElectricalNet* CreateNet(const char* name, std::int32_t capacity);
    // Marks the group modified, detaches and deletes every net and empties the list; 1.
    int DeleteAllNets();
    // Marks the group modified, deletes the owned objects and empties their list; 1.
    int DeleteAllOwned();

    KlayRef kept2;
    KlayWordArray owned;
    KlayWordArray nets;

private:
    KlayString m_name;
};

class KrulEnetPinpairGrp : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulEnetPinpairGrp, KrulClassEnetPinpairGrp)

public:
    KrulEnetPinpairGrp() = default;
    explicit KrulEnetPinpairGrp(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    KlayString name;
    KlayWordArray refs;
};

// A name for a new electrical net of the design rule: the name when no electrical net has it, else the
// same rule applied to the name followed by "_enet".
std::string KrulUniqueEnetName(KrulDsnRule* rule, const char* name);
