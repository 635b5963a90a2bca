// KrulEnetBus (class 14056): a named group of electrical nets with the bus values, kept in the design
// rule's bus list. Stored after the object header, big-endian; every member is read only from version 901
// (an older bus loads with no texts, empty lists, an empty property list and zero values) and always
// written:
//
//   property list; string member: the name; string member (kept); E1-E10 (krul_members.h); pinned
//   reference list: the electrical nets; pinned reference list (kept); pinned reference list: the pin-pair
//   groups; string member: the bus text
//
// A reference list is a u32 count and the object identifiers (-1 for none); its objects stay pinned while
// listed.
#pragma once

#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/mrl/kmrl_entry_arrays.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

class KrulDsnRule;
class KrulElectricalNet;

class KrulEnetBus : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulEnetBus, KrulClassEnetBus)

public:
    static constexpr std::uint16_t kNotFound = 0xFFFF;

    explicit KrulEnetBus(const char* name = nullptr) { this->name.AssignText(name); }
    explicit KrulEnetBus(PkArchive& archive);

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    // The index of an object in the net list (the pin-pair group list), deleted entries counting as empty;
    // 0xFFFF when it is not there; 0xFFFF after pushing 20004 for null.
    std::uint16_t IndexOfNet(const PkObject* object) const;
    std::uint16_t IndexOfPinpairGroup(const PkObject* object) const;

    KlayString name;
    KlayString text3;
    KrulEnetValues values{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    KmrlRefArray nets;
    KmrlRefArray second;
    KmrlRefArray pinpairGroups;
    KlayString text17;
};

// The first bus of the design rule's bus list that lists the electrical net; null when none.
KrulEnetBus* KrulFindBusOfNet(const KrulDsnRule* rule, const KrulElectricalNet* net);
