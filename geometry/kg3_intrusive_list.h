// Kg3IntrusiveList: the one list shape of the region engine, used for the curves of a loop and for the
// loops of a region. Singly linked through the items' own `link` member, appended at the tail.
//
// Ownership: the list owns its items. Destroying or clearing it deletes them; PopFront and Remove hand an
// item back as a unique_ptr; TakeAll moves items between lists without copying. An item sits in at most
// one list at a time, and a copied item starts outside every list (Kg3Link does not copy).
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>

template <class T>
struct Kg3Link {
    T* next = nullptr;

    Kg3Link() = default;
    Kg3Link(const Kg3Link&) {}
    Kg3Link& operator=(const Kg3Link&) { return *this; }
};

template <class T>
class Kg3IntrusiveList {
public:
    template <class Item>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;

        Iterator() = default;
        explicit Iterator(Item* item) : item_(item) {}
        Item& operator*() const { return *item_; }
        Item* operator->() const { return item_; }
        Iterator& operator++()
        {
            item_ = item_->link.next;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        Item* item_ = nullptr;
    };

    Kg3IntrusiveList() = default;
    Kg3IntrusiveList(const Kg3IntrusiveList&) = delete;
    Kg3IntrusiveList& operator=(const Kg3IntrusiveList&) = delete;
    ~Kg3IntrusiveList() { Clear(); }

    T* Head() const { return head_; }
    T* Tail() const { return tail_; }
    static T* Next(const T* item) { return item->link.next; }
    bool IsEmpty() const { return head_ == nullptr; }
    int Count() const
    {
        int n = 0;
        for (const T* item = head_; item; item = item->link.next)
            ++n;
        return n;
    }

    Iterator<T> begin() { return Iterator<T>(head_); }
    Iterator<T> end() { return Iterator<T>(); }
    Iterator<const T> begin() const { return Iterator<const T>(head_); }
    Iterator<const T> end() const { return Iterator<const T>(); }

    // Takes ownership of an item that is in no list.
    void Append(T* item) { InsertAfter(tail_, item); }
    void Append(std::unique_ptr<T> item) { Append(item.release()); }
    void Prepend(T* item) { InsertAfter(nullptr, item); }
    // Links item after pos (at the head when pos is null); pos must be in this list.
    void InsertAfter(T* pos, T* item)
    {
        T*& slot = pos ? pos->link.next : head_;
        item->link.next = slot;
        slot = item;
        if (tail_ == pos)
            tail_ = item;
    }
    std::unique_ptr<T> PopFront()
    {
        T* item = head_;
        if (!item)
            return nullptr;
        head_ = item->link.next;
        if (!head_)
            tail_ = nullptr;
        item->link.next = nullptr;
        return std::unique_ptr<T>(item);
    }
    // Unlinks the item; null (and no change) when it is not in this list.
    std::unique_ptr<T> Remove(T* item)
    {
        T* before = nullptr;
        for (T* at = head_; at; before = at, at = at->link.next) {
            if (at != item)
                continue;
            (before ? before->link.next : head_) = item->link.next;
            if (tail_ == item)
                tail_ = before;
            item->link.next = nullptr;
            return std::unique_ptr<T>(item);
        }
        return nullptr;
    }
    // Moves every item of other to the tail of this list, in order; other is left empty.
    void TakeAll(Kg3IntrusiveList* other)
    {
        if (other == this || other->IsEmpty())
            return;
        (tail_ ? tail_->link.next : head_) = other->head_;
        tail_ = other->tail_;
        other->head_ = other->tail_ = nullptr;
    }
    // Reverses the order of the items (not the items themselves).
    void ReverseOrder()
    {
        T* reversed = nullptr;
        tail_ = head_;
        for (T* item = head_; item;) {
            T* next = item->link.next;
            item->link.next = reversed;
            reversed = item;
            item = next;
        }
        head_ = reversed;
    }
    void Clear()
    {
        while (head_) {
            T* next = head_->link.next;
            delete head_;
            head_ = next;
        }
        tail_ = nullptr;
    }

private:
    T* head_ = nullptr;   // null when empty; then tail_ is null too
    T* tail_ = nullptr;
};
