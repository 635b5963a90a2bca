// KDoubleLLItem: a plain doubly linked list item, the base of registry entries (heaps, message
// libraries). A list is headed by a sentinel item whose prev is never read and ends at a null next.
#pragma once

struct KDoubleLLItem {
    KDoubleLLItem* prev = nullptr;
    KDoubleLLItem* next = nullptr;

    // Links this item right after p.
    void LinkAfter(KDoubleLLItem* p)
    {
        prev = p;
        next = p->next;
        p->next = this;
        if (next != nullptr)
            next->prev = this;
    }

    // Takes this item out of its list; nothing when it is not linked.
    void Unlink()
    {
        if (prev == nullptr)
            return;
        prev->next = next;
        if (next != nullptr)
            next->prev = prev;
        prev = nullptr;
        next = nullptr;
    }

    bool IsLinked() const { return prev != nullptr; }
};
