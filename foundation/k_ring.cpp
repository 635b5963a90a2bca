// Rings and chains (k_ring.h).
#include "foundation/k_ring.h"

#include "foundation/k_error_stack.h"

#include <cstdio>

// Splices intrusive elements in and out of a chain's circle while keeping the neighbour pointers,
// the chain's last element and its count in step. Destruction, removal and both inserts all go
// through Unlink, which leaves the element pointing at itself and ready to be linked again. The
// first element is not stored but found as the last one's next, so moving the last pointer also
// decides where iteration starts.
KRing::~KRing()
{
    Unlink();
}

KRing* KRing::NewElement() const
{
    return new KRing;
}

KRing* KRing::Unlink()
{
    KChain* chain = m_owner;
    if (chain == nullptr)
        return this;
    // Done while m_prev still names the neighbour. An element that is its own predecessor is
    // alone, so the chain becomes empty: from A, B, unlinking B makes A last, and unlinking A then
    // leaves null.
    if (chain->m_last == this)
        chain->m_last = m_prev != this ? m_prev : nullptr;
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    --chain->m_count;
    m_owner = nullptr;
    m_prev = this;
    m_next = this;
    return this;
}

bool KRing::CanLink(KRing* x, const char* where) const
{
    if (x == nullptr)
        return false;
    if (x == this || m_owner == nullptr) {
        std::fprintf(stderr, "%s: %s\n", where, x == this ? "element linked to itself" : "element not in a chain");
        return false;
    }
    return true;
}

KRing* KRing::InsertNext(KRing* x)
{
    if (!CanLink(x, "KRing::InsertNext"))
        return nullptr;
    x->Unlink();
    // m_next is read only after x has left its old place: in A, B, C, A.InsertNext(B) finds C
    // here, not B itself.
    x->LinkBetween(this, m_next);
    if (m_owner->m_last == this)
        m_owner->m_last = x;
    return x;
}

KRing* KRing::InsertPrevious(KRing* x)
{
    if (!CanLink(x, "KRing::InsertPrevious"))
        return nullptr;
    x->Unlink();
    // Before the first element, x lands between last and first; m_last stays, so x becomes the new
    // first.
    x->LinkBetween(m_prev, this);
    return x;
}

KRing* KChain::RefuseAppend(const KRing* x)
{
    if (x != nullptr)
        KErrorStack::Push(KMsgChainAlreadyLinked, KSeverityError);
    return nullptr;
}

KRing* KChain::Remove(KRing* x)
{
    if (x == nullptr)
        return nullptr;
    if (x->m_owner != this) {
        KErrorStack::Push(KMsgChainNotMember, KSeverityError);
        return nullptr;
    }
    return x->Unlink();
}

int KChain::DeleteAll()
{
    while (m_last != nullptr)
        delete m_last->Unlink();
    return 1;
}

std::string KChain::Check() const
{
    if (m_count < 0 || (m_count == 0) != (m_last == nullptr))
        return "the count and the last element disagree";
    const KRing* element = First();
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (element->m_owner != this)
            return "element " + std::to_string(i) + " belongs to another chain";
        if (element->m_next->m_prev != element)
            return "broken link after element " + std::to_string(i);
        // With a count of 3, the last element must turn up at i = 2, neither sooner nor later.
        if ((element == m_last) != (i == m_count - 1))
            return "the circle does not hold count elements up to the last";
        element = element->m_next;
    }
    return m_count == 0 || element == First() ? std::string() : "the circle does not close at the first element";
}
