// KpcbDictLink: the dictionary-chain successor that every named class of the logical board and of the
// rule family keeps (components, nets, buses, component groups, component-map entries). A name
// dictionary (model/layout/klay_dictionary.h) chains the objects of one bucket through it. Stored as one
// reference (-1 for the end of the chain).
#pragma once

#include "model/layout/klay_fault.h"
#include "model/layout/klay_object.h"
#include "model/layout/klay_ref.h"

struct KpcbDictLink {
    KlayRef next;

    // Marks the holder modified and names the successor (null ends the chain).
    void Set(PkObject* holder, const KlayObject* successor)
    {
        holder->SetModified();
        next.Assign(successor);
    }
    // The successor, loaded on demand; null at the end of the chain. A successor that is not a layout
    // object is damaged data.
    KlayObject* Get(const PkObject* holder) const { return KlayExpectClass<KlayObject>(next.Get(), holder); }
};
