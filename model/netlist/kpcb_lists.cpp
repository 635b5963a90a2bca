// Emptying lists of the logical board: see kpcb_lists.h.
#include "model/netlist/kpcb_lists.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_messages.h"
#include "objectdb/pk_exception.h"

void KpcbDetachAll(PkObject* owner, const KlayListKind& kind)
{
    try {
        for (KlayListHead* head = kind.head(owner); head && !head->last.IsNull();) {
            PkObject* element = KlayListFirst(owner, kind);
            KlayListLinks* links = element ? kind.links(element) : nullptr;
            if (!links)
                return;
            const bool mine = links->owner.Entry() == owner->GetRodEntry();
            if (!mine)
                KReportError(KlayMsgNotManaged);
            const bool unlinked = mine && KlayListUnlink(element, kind) != nullptr;
            KpcbResetElementLinks(element, kind);
            if (!unlinked)
                return;
        }
    } catch (const PkException&) {
        // A damaged list stays as it is; the store is marked damaged and writes nothing.
    }
}
