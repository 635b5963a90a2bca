// Persistent circular lists of the layout, netlist and parameter classes. A list owner keeps a head: the
// last element (the anchor) and the element count; each element keeps a link triple: its owner, previous
// and next. The elements form a ring whose first element is the anchor's next; a detached element has no
// owner and is its own previous and next. Stored forms (references as in klay_ref.h):
//
//   list head     reference to the last element (-1 for an empty list); i32 count
//   link triple   references to owner, previous, next
//
// An owner may hold several lists and an element may sit in several, each through its own head and triple,
// so the list operations take a KlayListKind that finds the head in an owner and the triple in an element
// (null when the object is not of the expected class: stored references may name anything). Links that
// disagree are reported (9011) and change nothing; a ring that loops without reaching its anchor is damaged
// data (KlayDataFault).
#pragma once

#include "model/layout/klay_chain_guard.h"
#include "model/layout/klay_class_cast.h"
#include "model/layout/klay_ref.h"
#include "objectdb/pk_object.h"

#include <cstdint>

class PkArchive;

struct KlayListHead {
    KlayRef last;
    std::int32_t count = 0;
};

struct KlayListLinks {
    KlayRef owner;
    KlayRef previous;
    KlayRef next;
};

struct KlayListKind {
    KlayListHead* (*head)(PkObject* owner);
    KlayListLinks* (*links)(PkObject* element);
};

// The usual accessors: the owner's Head() and the element's Links(), for objects of those classes.
template <class Owner>
KlayListHead* KlayHeadOf(PkObject* owner)
{
    auto* typed = KlayClassCast<Owner>(owner);
    return typed ? &typed->Head() : nullptr;
}
template <class Element>
KlayListLinks* KlayLinksOf(PkObject* element)
{
    auto* typed = KlayClassCast<Element>(element);
    return typed ? &typed->Links() : nullptr;
}

// Readers and writers of the stored forms. A stored -1 leaves a reference as it was (constructors start
// them null).
void KpcbReadListHead(KlayListHead& head, PkArchive& archive);
void KpcbReadListLinks(KlayListLinks& links, PkArchive& archive);
void KlayWriteListHead(PkArchive& archive, const KlayListHead& head);
void KlayWriteListLinks(PkArchive& archive, const KlayListLinks& links);

// Detaches an element: marks it modified, no owner, previous and next itself. Returns its entry.
PkRodEntry* KpcbResetElementLinks(PkObject* element, const KlayListKind& kind);
// Takes an element out of the list its owner link names. Returns the element when it was unlinked or had
// no (loadable) owner; null after pushing 9011 when the owner's count or the links disagree. The element's
// own links stay as they were.
PkObject* KlayListUnlink(PkObject* element, const KlayListKind& kind);
// Links element after anchor, in anchor's list (the element becomes the last when the anchor was). Null
// after pushing 9012 when the anchor has no loadable owner.
PkObject* KlayListInsertAfter(PkObject* anchor, PkObject* element, const KlayListKind& kind);
// Detaches the element and appends it to the owner's list. False after pushing 9012 or 20004.
bool KlayListAppend(PkObject* owner, PkObject* element, const KlayListKind& kind);
// The first element (the anchor's next) of an owner's list, loaded on demand; null for an empty list.
PkObject* KlayListFirst(PkObject* owner, const KlayListKind& kind);
// The next and previous element of an element, loaded on demand; null when the link is null.
PkObject* KlayListNext(PkObject* element, const KlayListKind& kind);
PkObject* KlayListPrevious(PkObject* element, const KlayListKind& kind);
// Deletes every element of the owner's list, first to last, each taken out first when unlinkFirst is set
// (otherwise the element's destructor takes itself out).
void KlayListDeleteAll(PkObject* owner, const KlayListKind& kind, bool unlinkFirst);

// Iteration from the first element to the anchor:
//   for (PkObject* e = it.First(); e; e = it.Next()) ...
// The caller may take the current element out of the list after Next has moved past it.
class KlayListIter {
public:
    KlayListIter(PkObject* owner, const KlayListKind& kind);

    PkObject* First();
    // The element after the current one; null after the anchor.
    PkObject* Next();
    PkObject* Current() const { return m_current; }
    // Walks another owner's list from its first element.
    PkObject* Restart(PkObject* owner);

private:
    // Makes the element current; `entry` is its directory entry (the one of the link that led to it).
    PkObject* Visit(PkObject* element, const PkRodEntry* entry);

    PkObject* m_owner;
    const KlayListKind& m_kind;
    const KlayListHead* m_head = nullptr;   // the owner's, found by First (an owner keeps its head in place)
    PkObject* m_current = nullptr;
    const PkRodEntry* m_currentEntry = nullptr;   // m_current's entry: the walk's steps compare entries
    const KlayListLinks* m_currentLinks = nullptr;   // m_current's links, which the next step follows
    KlayChainGuard m_guard;
};
