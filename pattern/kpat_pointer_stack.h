// KpatPointerStack: the bounded stack of pending elements of the vertex iterators and the drawing modes.
// It holds at most four pointers; a push onto a full stack is dropped (answers 0). A vertex step pushes at
// most two elements, so a walk never drops one.
#pragma once

class KgeoFigure;

class KpatPointerStack {
public:
    static constexpr int kCapacity = 4;

    // 1 when pushed, 0 (dropped) when full.
    int Push(KgeoFigure* element)
    {
        if (count_ >= kCapacity)
            return 0;
        items_[count_++] = element;
        return 1;
    }
    // The top element, removed; null when empty.
    KgeoFigure* Pop() { return count_ > 0 ? items_[--count_] : nullptr; }
    void Clear() { count_ = 0; }
    int Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

private:
    KgeoFigure* items_[kCapacity] = {};
    int count_ = 0;
};
