// KrulEnetPair (class 14050): a differential pair, two electrical nets routed together, kept in the design
// rule's pair list. It owns its routings (two net rules routed as a pair), its differential pin pairs (a
// pin of one net matched with a pin of the other) and its differential-pair pin pairs (krul_pair_links.h).
// Stored after the object header, big-endian:
//
//   #      form              member                       default of older objects
//   1      property list
//   2, 3   2 x reference     net 0, net 1 (pinned)
//   4      string member     the pair name                 null (below 815)
//   5      reference array   routings (owned)              empty (below 815)
//   6      reference array   differential pin pairs        empty (below 815)
//   7      string member     a second text                 null (below 815)
//   8-17   E1-E10            the pair values (krul_members.h)   -1 (below 815)
//   18     i32               a pair value; 3 reads 9 from 815 to 901   9 (below 815)
//   19     i32               a pair value                  -1 (below 902)
//   20     reference array   differential-pair pin pairs   empty (below 1100)
//   21     reference         kept, pinned                  none (below 1100)
//
// Written always in the current form.
#pragma once

#include "foundation/k_string.h"
#include "model/layout/klay_prop_owner.h"
#include "model/layout/klay_string.h"
#include "model/layout/klay_word_array.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_members.h"

class KrulDiffPairPinpair;
class KrulElectricalNet;
class KrulEnetDiffpairrouting;
class KrulEnetDiffpinpair;
class KrulNetRule;
class KrulPin;

class KrulEnetPair : public KlayPropOwner {
    PK_PERSISTENT_CLASS(KrulEnetPair, KrulClassEnetPair)

public:
    explicit KrulEnetPair(const char* name);
    explicit KrulEnetPair(PkArchive& archive);
    // Deletes the routings, differential pin pairs and differential-pair pin pairs.
    ~KrulEnetPair() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    const char* Name() const { return m_name.Text(); }
    // Net 0 or 1, loaded on demand; null for none or deleted; null after pushing 20004 for an index above 1.
    KrulElectricalNet* GetNet(std::int32_t index) const;
    // Marks the pair modified and names (pins) a net: 1; 0 after pushing 20004 for an index above 1.
    int SetNet(KrulElectricalNet* net, std::int32_t index);
    int SetName(const char* text);
    int SetValue12(std::int32_t value);
    int SetValue19(std::int32_t value);

    KrulEnetDiffpairrouting* GetRouting(std::int32_t index) const;
    KrulEnetDiffpinpair* GetDiffPinpair(std::int32_t index) const;
    int HasRoutingFor(const KrulNetRule* rule) const;
    int HasDiffPinpairFor(const KrulPin* pin) const;
    KrulEnetDiffpairrouting* FindRouting(const KrulNetRule* a, const KrulNetRule* b) const;
    KrulEnetDiffpinpair* FindDiffPinpair(const KrulPin* a, const KrulPin* b) const;
    // A new routing (differential pin pair) in the first empty slot or appended: the object; null after
    // pushing 20004 for a missing end, or posting 20002 when the two are paired already.
    KrulEnetDiffpairrouting* AddRouting(KrulNetRule* a, KrulNetRule* b);
    KrulEnetDiffpinpair* AddDiffPinpair(KrulPin* a, KrulPin* b, std::int32_t value);
    // Delete the object of a slot and empty it: 1; 0 after posting 20005 when the slot holds none.
    int DeleteRouting(std::int32_t index);
    int DeleteDiffPinpair(std::int32_t index);
    // Mark the pair modified and delete every loadable element: 1; 0 when a deletion failed.
    int DeleteAllRoutings();
    int DeleteAllDiffPinpairs();
    // Clears the object from every pin-pair group's pair members, deletes it and empties the slot: 1; 0 for
    // an index past the count or an empty slot.
    int DeleteDiffPairPinpair(std::int32_t index);
    int DeleteAllDiffPairPinpairs();
    // Matches the pins of the routing's two net rules component by component (see the source): 1; 0 when a
    // net rule is missing or their pin counts differ.
    int BuildDiffPinpairs(KrulEnetDiffpairrouting* routing);

    KlayWordArray routings;
    KlayWordArray diffPinpairs;
    KlayString text7;
    KrulEnetValues values;
    std::int32_t value18 = 9;
    std::int32_t value19 = -1;
    KlayWordArray diffPairPinpairs;
    KrulPinnedRef kept21;

private:

    KrulPinnedRef m_nets[2];
    KlayString m_name;
};

// The name of a new pair of two electrical nets: "a-b", "a" when both are the same net, "" when either
// is missing.
KString KrulEnetPairName(const KrulElectricalNet* a, const KrulElectricalNet* b);
