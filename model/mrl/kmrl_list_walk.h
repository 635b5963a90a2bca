// The two circular lists of the manufacturing library (a library's entries, a line's processes; model/layout/
// klay_list_links.h) as their deleting operations use them. Deleting one element may delete others: a panel
// specification deletes what it names, a tool table's DeleteDependants every object its lists name, and in a
// damaged file those may be elements of the very list being walked. Two rules keep the lists sound:
//
//   - an element deleted while its owner still lists it takes itself out of the list first (its destructor
//     calls KmrlLeaveList), so a list never names a deleted element;
//   - a walk whose current element was deleted meanwhile starts again from the first element, which is
//     sound by the first rule, instead of following the links of a freed object.
#pragma once

#include "model/layout/klay_fault.h"
#include "model/layout/klay_list_links.h"
#include "objectdb/pk_rod_table.h"

// For the destructor of a list element: takes it out of its owner's list when it is still listed there, that
// is when the owner counts elements and the element is the anchor or its previous element's next (an
// element that KlayListUnlink took out keeps its links but is no longer listed; 9011 when its links
// disagree with its neighbours). Nothing for an object that never became its entry's object (its image
// failed to load). Damaged data found on the way is recorded by the store; nothing is thrown.
void KmrlLeaveList(PkObject* element, const KlayListKind& kind) noexcept;

// Walks an owner's list from the first element to the anchor, each element of class Element:
//   for (KmrlListWalk<E> it(owner); it.More(); it.Step()) use(it.Current());
// The caller may delete the current element once Step has moved past it. A ring that loops, or that gives
// the same element twice in a row, or an element of another class is damaged data (PkException).
template <class Element>
class KmrlListWalk {
public:
    explicit KmrlListWalk(PkObject* owner) : m_owner(owner), m_walk(owner, Element::ListKind())
    {
        Visit(m_walk.First());
    }

    // Whether there is a current element; when it was deleted since the last step, the walk starts again
    // from the first element.
    bool More()
    {
        if (m_currentEntry && m_currentEntry->IsDeleted())
            Visit(m_walk.First());
        return m_current != nullptr;
    }
    Element* Current() const { return m_current; }
    void Step()
    {
        PkObject* next = m_walk.Next();
        // A sound ring never gives the same element twice in a row; a damaged one may, also after the caller
        // took the current element out and deleted it.
        if (next && next == m_current)
            KlayDataFault(m_owner);
        Visit(next);
    }

private:
    void Visit(PkObject* element)
    {
        m_current = KlayExpectClass<Element>(element, m_owner);
        m_currentEntry = element ? element->GetRodEntry() : nullptr;
    }

    PkObject* m_owner;
    KlayListIter m_walk;
    Element* m_current = nullptr;
    const PkRodEntry* m_currentEntry = nullptr;   // outlives the object: tells whether it was deleted
};
