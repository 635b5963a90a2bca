// The lists of the manufacturing library under deletion: see kmrl_list_walk.h.
#include "model/mrl/kmrl_list_walk.h"

#include "model/mrl/kmrl_lib_object.h"

namespace {

// Asks the owner and the previous element, not the element's own links, which survive an unlink.
// In a ring A, B, C anchored at C, B is listed because A's next is B; once B is out, A's next is C
// and the answer is false.
bool IsListed(PkObject* element, const KlayListKind& kind)
{
    const KlayListLinks* links = kind.links(element);
    PkObject* owner = links ? links->owner.Get() : nullptr;
    const KlayListHead* head = owner ? kind.head(owner) : nullptr;
    if (!head || head->count <= 0)
        return false;
    if (head->last.Entry() == element->GetRodEntry())
        return true;
    PkObject* previous = links->previous.Get();
    const KlayListLinks* previousLinks = previous ? kind.links(previous) : nullptr;
    return previousLinks && previousLinks->next.Entry() == element->GetRodEntry();
}

}  // namespace

void KmrlLeaveList(PkObject* element, const KlayListKind& kind) noexcept
{
    const PkRodEntry* entry = element->GetRodEntry();
    // IsListed compares entries only, so an object that is not its entry's own would pass for the
    // listed element.
    if (!entry || entry->Object() != element)
        return;
    // Loading the owner or a neighbour can throw, and an exception leaving this noexcept function
    // would end the program.
    KmrlDeleting(element, [&] {
        if (IsListed(element, kind))
            KlayListUnlink(element, kind);
    });
}
