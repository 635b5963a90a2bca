// Named groups of the rule netlist (krul_netlist.h) whose entries name other netlist objects: the
// component group, whose entries name components (each counting the entry in its groupCount), and the
// bus, whose entries name nets (each counting it in its busCount). Both share one stored form, after the
// object header, big-endian:
//
//   KrulCompGrp (class 14005), KrulBus (class 14003)
//     reference: successor in its dictionary bucket; property list; string member: the name (the
//     dictionary key); reference array: the entries (-1 for none)
//
// Deleting a group takes one from the count of every object its entries name (an object named twice
// loses two); it stays in its dictionary (the netlist takes it out).
#pragma once

#include "model/layout/klay_object.h"
#include "model/layout/klay_word_array.h"
#include "model/netlist/kpcb_named.h"
#include "model/rules/krul_class_ids.h"
#include "model/rules/krul_comp.h"
#include "model/rules/krul_net.h"

// The shared part; Member is the class the entries name and Count the count it keeps of them.
template <class Member, std::uint16_t Member::*Count>
class KrulEntryGroup : public KpcbNamed<KlayObject> {
public:
    ~KrulEntryGroup() override;

    void Write(PkArchive& archive) override;
    void ReleaseMembers() override;

    std::int32_t EntryCount() const { return entries.Count(); }
    // The object of an entry, loaded on demand; null for an empty entry or an index past the count.
    Member* GetEntry(std::int32_t index) const;
    // Marks the group modified and names an object at an entry (index taken as 16 bits; the entries grow
    // with empty ones to hold it), moving one count from the old object to the new one; 1.
    int SetEntry(std::int32_t index, Member* member);

    KlayWordArray entries;

protected:
    explicit KrulEntryGroup(const char* name) : KpcbNamed(name) {}
    explicit KrulEntryGroup(PkArchive& archive);
};

class KrulCompGrp : public KrulEntryGroup<KrulComp, &KrulComp::groupCount> {
    PK_PERSISTENT_CLASS(KrulCompGrp, KrulClassCompGrp)

public:
    explicit KrulCompGrp(const char* name) : KrulEntryGroup(name) {}
    explicit KrulCompGrp(PkArchive& archive) : KrulEntryGroup(archive) {}
};

class KrulBus : public KrulEntryGroup<KrulNet, &KrulNet::busCount> {
    PK_PERSISTENT_CLASS(KrulBus, KrulClassBus)

public:
    explicit KrulBus(const char* name) : KrulEntryGroup(name) {}
    explicit KrulBus(PkArchive& archive) : KrulEntryGroup(archive) {}
};

extern template class KrulEntryGroup<KrulComp, &KrulComp::groupCount>;
extern template class KrulEntryGroup<KrulNet, &KrulNet::busCount>;
