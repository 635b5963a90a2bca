// Persistent circular lists: see klay_list_links.h.
#include "model/layout/klay_list_links.h"

#include "foundation/k_error_stack.h"
#include "model/layout/klay_fault.h"
#include "model/layout/klay_messages.h"
#include "model/layout/klay_ref_ids.h"
#include "objectdb/pk_archive.h"
#include "objectdb/pk_image_prefetch.h"
#include "objectdb/pk_object.h"

namespace {

// The owner stores just the last element and a count; the ring closes through the last element's
// next, which is the first. The functions in the kind find the head and links inside an object, so
// one set of routines serves different lists. A null object gives null here, which the callers
// test.
KlayListHead* HeadOf(PkObject* owner, const KlayListKind& kind)
{
    return owner ? kind.head(owner) : nullptr;
}

KlayListLinks* LinksOf(PkObject* element, const KlayListKind& kind)
{
    return element ? kind.links(element) : nullptr;
}

// Compares directory entries, so the referenced object need not be loaded. An empty reference
// matches nothing, not even an object without an entry.
bool IsEntryOf(const KlayRef& ref, const PkObject* object)
{
    return ref.Entry() != nullptr && ref.Entry() == object->GetRodEntry();
}

// Whether the element is the first of its owner's list (the anchor's next).
bool IsFirst(const KlayListHead& head, const PkObject* element, const KlayListKind& kind)
{
    const KlayListLinks* anchor = LinksOf(head.last.Get(), kind);
    return anchor && IsEntryOf(anchor->next, element);
}

}  // namespace

void KpcbReadListHead(KlayListHead& head, PkArchive& archive)
{
    // Last element, then count: the same order as in KlayWriteListHead.
    KlayReadStoredRef(archive, head.last);
    head.count = archive.ReadBe<std::int32_t>();
}

void KpcbReadListLinks(KlayListLinks& links, PkArchive& archive)
{
    // Owner, previous, next: KlayWriteListLinks must keep this order.
    KlayReadStoredRef(archive, links.owner);
    KlayReadStoredRef(archive, links.previous);
    KlayReadStoredRef(archive, links.next);
}

void KlayWriteListHead(PkArchive& archive, const KlayListHead& head)
{
    KlayWriteRef(archive, head.last);
    archive.WriteBe<std::int32_t>(head.count);
}

void KlayWriteListLinks(PkArchive& archive, const KlayListLinks& links)
{
    KlayWriteRef(archive, links.owner);
    KlayWriteRef(archive, links.previous);
    KlayWriteRef(archive, links.next);
}

// Turns the element into a ring of one without an owner. Former neighbours and the former owner's
// count are not touched, so a listed element has to be unlinked first.
PkRodEntry* KpcbResetElementLinks(PkObject* element, const KlayListKind& kind)
{
    KlayListLinks* links = LinksOf(element, kind);
    if (!links)
        return nullptr;
    element->SetModified();
    links->owner.Clear();
    links->next.Assign(element);
    links->previous.Assign(element);
    return element->GetRodEntry();
}

// An element without links or without an owner's list comes back unchanged, as there is nothing to
// undo; null means that the ring around it is inconsistent.
PkObject* KlayListUnlink(PkObject* element, const KlayListKind& kind)
{
    KlayListLinks* links = LinksOf(element, kind);
    if (!links)
        return element;
    PkObject* owner = links->owner.Get();
    KlayListHead* head = HeadOf(owner, kind);
    if (!head)
        return element;
    PkObject* previous = links->previous.Get();
    PkObject* next = links->next.Get();
    KlayListLinks* previousLinks = LinksOf(previous, kind);
    KlayListLinks* nextLinks = LinksOf(next, kind);
    // Taken before any link changes, because the head is corrected only after the neighbours are
    // joined.
    const bool isLast = IsEntryOf(head->last, element);
    if (head->count <= 0 || !previousLinks || !nextLinks ||
        !(IsFirst(*head, element, kind) || IsEntryOf(previousLinks->next, element)) ||
        !(isLast || IsEntryOf(nextLinks->previous, element))) {
        KReportError(KlayMsgNotManaged);
        return nullptr;
    }
    element->SetModified();
    next->SetModified();
    // Joins the two neighbours. In a ring of A and B, unlinking B sets both links of A to A
    // itself, leaving a valid ring of one.
    nextLinks->previous = links->previous;
    previous->SetModified();
    previousLinks->next = links->next;
    if (isLast) {
        // An element that is its own previous was the only one, so the list becomes empty;
        // otherwise the previous element becomes the last.
        if (IsEntryOf(links->previous, element))
            head->last.Clear();
        else
            head->last = links->previous;
    }
    --head->count;
    owner->SetModified();
    // The element's own links still hold the old owner and neighbours; appending or inserting it
    // again overwrites them.
    return element;
}

// The element must not be in a list of this kind: its links are overwritten here without telling
// its old neighbours.
PkObject* KlayListInsertAfter(PkObject* anchor, PkObject* element, const KlayListKind& kind)
{
    KlayListLinks* anchorLinks = LinksOf(anchor, kind);
    KlayListLinks* links = LinksOf(element, kind);
    PkObject* owner = anchorLinks ? anchorLinks->owner.Get() : nullptr;
    KlayListHead* head = HeadOf(owner, kind);
    if (!links || !head) {
        KReportError(KlayMsgIllegalParent);
        return nullptr;
    }
    PkObject* next = anchorLinks->next.Get();
    KlayListLinks* nextLinks = LinksOf(next, kind);
    if (!nextLinks) {
        KReportError(KlayMsgNotManaged);
        return nullptr;
    }
    anchor->SetModified();
    element->SetModified();
    // The anchor's next has to be copied before it is replaced below. With A alone in the ring,
    // inserting B gives B next A, A previous B, B previous A and A next B; anchor and next are
    // then the same object.
    links->owner = anchorLinks->owner;
    links->next = anchorLinks->next;
    next->SetModified();
    nextLinks->previous.Assign(element);
    links->previous.Assign(anchor);
    anchorLinks->next.Assign(element);
    // Inserting behind the last element makes the new one last, which is what KlayListAppend
    // relies on; elsewhere the head keeps its last element.
    if (IsEntryOf(head->last, anchor))
        head->last.Assign(element);
    ++head->count;
    owner->SetModified();
    return element;
}

bool KlayListAppend(PkObject* owner, PkObject* element, const KlayListKind& kind)
{
    KlayListHead* head = HeadOf(owner, kind);
    KlayListLinks* links = LinksOf(element, kind);
    if (!head || !links) {
        KReportError(KlayMsgBadArgument);
        return false;
    }
    // Drops links left from an earlier unlink. It also makes the element a ring of one, so for an
    // empty list just the owner and the head remain to be set. If the insertion then fails, the
    // element stays without an owner.
    KpcbResetElementLinks(element, kind);
    if (PkObject* anchor = head->last.Get(); anchor && LinksOf(anchor, kind))
        return KlayListInsertAfter(anchor, element, kind) != nullptr;
    owner->SetModified();
    links->owner.Assign(owner);
    head->last.Assign(element);
    head->count = 1;
    return true;
}

PkObject* KlayListFirst(PkObject* owner, const KlayListKind& kind)
{
    const KlayListHead* head = HeadOf(owner, kind);
    const KlayListLinks* anchor = head ? LinksOf(head->last.Get(), kind) : nullptr;
    return anchor ? anchor->next.Get() : nullptr;
}

// The ring has no end: the next of the last element is the first again, so a caller looping with
// this must find its own stopping point or use KlayListIter.
PkObject* KlayListNext(PkObject* element, const KlayListKind& kind)
{
    const KlayListLinks* links = LinksOf(element, kind);
    return links ? links->next.Get() : nullptr;
}

PkObject* KlayListPrevious(PkObject* element, const KlayListKind& kind)
{
    const KlayListLinks* links = LinksOf(element, kind);
    return links ? links->previous.Get() : nullptr;
}

void KlayListDeleteAll(PkObject* owner, const KlayListKind& kind, bool unlinkFirst)
{
    KlayListIter it(owner, kind);
    for (PkObject* element = it.First(); element;) {
        // The iterator must step on before the delete, because Next reads the links inside the
        // current element.
        PkObject* next = it.Next();
        // Without unlinking, this loop itself leaves the owner's last element and count as they
        // were.
        if (unlinkFirst)
            KlayListUnlink(element, kind);
        delete element;
        element = next;
    }
}

KlayListIter::KlayListIter(PkObject* owner, const KlayListKind& kind)
    : m_owner(owner), m_kind(kind)
{
}

PkObject* KlayListIter::First()
{
    // Clears what the guard saw on an earlier walk, whose entries would otherwise count as
    // repeats.
    m_guard.Reset();
    m_head = HeadOf(m_owner, m_kind);
    PkObject* first = KlayListFirst(m_owner, m_kind);
    return Visit(first, first != nullptr ? first->GetRodEntry() : nullptr);
}

PkObject* KlayListIter::Restart(PkObject* owner)
{
    m_owner = owner;
    return First();
}

PkObject* KlayListIter::Next()
{
    // Once a walk has ended, it stays ended until First or Restart.
    if (!m_current)
        return nullptr;
    // The element reached through a link is the object of the link's entry: each step compares and guards
    // entries it holds, without looking the element's own entry up in the directory.
    if (!m_head || (m_head->last.Entry() != nullptr && m_head->last.Entry() == m_currentEntry))
        return Visit(nullptr, nullptr);
    // These links lie inside the current element, so it must still exist when Next is called. They
    // are read at this moment, so an element inserted behind the current one in the meantime is
    // visited too.
    const KlayListLinks* links = m_currentLinks;
    return links != nullptr ? Visit(links->next.Get(), links->next.Entry()) : Visit(nullptr, nullptr);
}

PkObject* KlayListIter::Visit(PkObject* element, const PkRodEntry* entry)
{
    if (element && m_guard.Repeats(entry))
        KlayDataFault(m_owner);   // the ring loops without reaching its anchor
    // Element, entry and links are set together, so that the end test and the next step refer to
    // the same element.
    m_current = element;
    m_currentEntry = element != nullptr ? entry : nullptr;
    // The links are found once a step: the next step follows them. The walk's next element is asked for
    // now, while the caller works on this one.
    m_currentLinks = LinksOf(element, m_kind);
    if (m_currentLinks != nullptr)
        PkPrefetchImage(m_currentLinks->next.Entry());
    return element;
}
