// Intrusive rings: a KRing element lives in at most one KChain, which owns it. The elements of a chain
// form a circle through `next`; the chain keeps the element appended last, whose `next` is the first, so
// iteration runs first, ..., last in the order of appending. An unlinked element has no owner and points
// at itself both ways. Misuse (appending an element that belongs to a chain, removing one through a chain
// it does not belong to) pushes 516 or 517 on the error stack and changes nothing.
#pragma once

#include <cstdint>
#include <string>

class KChain;

class KRing {
public:
    KRing() = default;
    KRing(const KRing&) = delete;
    KRing& operator=(const KRing&) = delete;
    virtual ~KRing();                    // unlinks

    virtual KRing* NewElement() const;   // a new unlinked element of the same kind

    // Removes the element from its chain (nothing when unlinked); returns it.
    KRing* Unlink();
    // Unlinks x, then links it right after / right before this element in this element's chain. After
    // the last element x becomes last. Returns x; null for null x, for x == this, or when this element
    // is not in a chain.
    KRing* InsertNext(KRing* x);
    KRing* InsertPrevious(KRing* x);

    KChain* Owner() const { return m_owner; }
    KRing* Prev() const { return m_prev; }
    KRing* Next() const { return m_next; }

private:
    friend class KChain;
    bool CanLink(KRing* x, const char* where) const;
    void LinkBetween(KRing* before, KRing* after);

    KChain* m_owner = nullptr;
    KRing* m_prev = this;
    KRing* m_next = this;
};

class KChain {
public:
    KChain() = default;
    KChain(const KChain&) = delete;
    KChain& operator=(const KChain&) = delete;
    ~KChain() { DeleteAll(); }

    // Appends x as the new last element; null for null x, and 516 when x belongs to a chain. Inline: a
    // reader of a design appends every primitive it keeps.
    KRing* Append(KRing* x)
    {
        if (x == nullptr || x->m_owner != nullptr)
            return RefuseAppend(x);
        if (m_last == nullptr) {
            x->m_owner = this;
            m_count = 1;
        } else {
            x->LinkBetween(m_last, m_last->m_next);
        }
        m_last = x;
        return x;
    }
    // Unlinks x when it belongs to this chain; null for null x, and 517 when it does not.
    KRing* Remove(KRing* x);
    KRing* First() const { return m_last != nullptr ? m_last->m_next : nullptr; }
    KRing* Last() const { return m_last; }
    std::int32_t Count() const { return m_count; }
    // Unlinks and deletes every element, the last first; returns 1.
    int DeleteAll();
    // The invariant checker that tests run after each change: the elements form one circle of `count`
    // elements through next, linked back through prev, each owned by this chain, the last one's next being
    // the first. Empty when sound, else what is wrong.
    std::string Check() const;

private:
    friend class KRing;
    // Append's answer for null x (null) and for an element of a chain (516 pushed, null).
    static KRing* RefuseAppend(const KRing* x);

    KRing* m_last = nullptr;   // the element appended most recently; null when empty
    std::int32_t m_count = 0;
};

// Links this unlinked element between two neighbours of a chain.
inline void KRing::LinkBetween(KRing* before, KRing* after)
{
    m_owner = before->m_owner;
    m_prev = before;
    m_next = after;
    before->m_next = this;
    after->m_prev = this;
    ++m_owner->m_count;
}

// Walks a chain from its first element to its last: for (KChainIterator it(c); it.Current(); it.Step()).
class KChainIterator {
public:
    explicit KChainIterator(const KChain& chain) : m_chain(&chain), m_cursor(chain.First()) {}

    KRing* Current() const { return m_cursor; }
    // Moves to the next element (none after the last) and returns it.
    KRing* Step()
    {
        if (m_cursor != nullptr)
            m_cursor = m_cursor == m_chain->Last() ? nullptr : m_cursor->Next();
        return m_cursor;
    }

private:
    const KChain* m_chain;
    KRing* m_cursor;
};
