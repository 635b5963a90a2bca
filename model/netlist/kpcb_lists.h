// Emptying a list of the logical board without deleting its elements: what deleting a bus, a component
// group or a net does to the nets, components, terminals and subnets it lists, so that none of them is left
// naming a deleted owner.
#pragma once

#include "model/layout/klay_list_links.h"

// As long as the owner's list has a last element, takes the first element out of the list and detaches it
// (no owner, its own previous and next). An element whose owner link names another object, or whose links
// disagree with the list, is reported (9011) and ends the walk, since the list cannot shrink past it.
void KpcbDetachAll(PkObject* owner, const KlayListKind& kind);
