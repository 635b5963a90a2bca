// The owning name dictionaries of the logical board: see kpcb_owning_dict.h.
#include "model/netlist/kpcb_owning_dict.h"

#include "objectdb/pk_exception.h"

template <std::int32_t ClassId>
KpcbOwningDict<ClassId>::~KpcbOwningDict()
{
    try {
        DeleteAll();
    } catch (const PkException&) {
        // A damaged chain keeps the objects past the fault; the store is marked damaged and writes nothing.
    }
}

template class KpcbOwningDict<KpcbClassNetDict>;
template class KpcbOwningDict<KpcbClassCompDict>;
template class KpcbOwningDict<KpcbClassCGroupDict>;
template class KpcbOwningDict<KpcbClassBusDict>;
