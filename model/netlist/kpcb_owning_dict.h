// The name dictionaries of the logical board: nets, components, component groups and buses by name. Each
// is a KlayDictionary under a class identifier of its own, with the same stored form (see
// klay_dictionary.h), load constructor, Write and ReleaseMembers. They differ from the plain dictionary in
// one rule: they own their objects, so deleting one of them deletes every object in it first. Unloading a
// dictionary from memory (ReleaseMembers) touches none of its objects.
#pragma once

#include "model/layout/klay_dictionary.h"
#include "model/netlist/kpcb_class_ids.h"

#include <cstdint>

template <std::int32_t ClassId>
class KpcbOwningDict final : public KlayDictionary {
    PK_PERSISTENT_CLASS(KpcbOwningDict, ClassId)

public:
    explicit KpcbOwningDict(std::uint32_t bucketCount) : KlayDictionary(bucketCount) {}
    explicit KpcbOwningDict(PkArchive& archive) : KlayDictionary(archive) {}
    // Deletes every object of the dictionary, then frees the bucket table.
    ~KpcbOwningDict() override;
};

extern template class KpcbOwningDict<KpcbClassNetDict>;
extern template class KpcbOwningDict<KpcbClassCompDict>;
extern template class KpcbOwningDict<KpcbClassCGroupDict>;
extern template class KpcbOwningDict<KpcbClassBusDict>;

using KpcbNetDict = KpcbOwningDict<KpcbClassNetDict>;         // nets
using KpcbCompDict = KpcbOwningDict<KpcbClassCompDict>;       // components
using KpcbCGroupDict = KpcbOwningDict<KpcbClassCGroupDict>;   // component groups
using KpcbBusDict = KpcbOwningDict<KpcbClassBusDict>;         // buses
