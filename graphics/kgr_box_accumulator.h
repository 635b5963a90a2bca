// Two small helpers of the window device: a box that grows to cover every box added to it, and the top of
// a stack of pointers.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry/kgeo_box.h"

class KgrBoxAccumulator {
public:
    // The first box is taken as it is; later ones extend it. A null box changes nothing.
    void Add(const KgeoBox* box)
    {
        if (box == nullptr)
            return;
        if (!started_) {
            box_ = *box;
            started_ = true;
            return;
        }
        box_ = KgeoBox(std::min(box_.x1, box->x1), std::min(box_.y1, box->y1), std::max(box_.x2, box->x2),
                       std::max(box_.y2, box->y2));
    }
    bool Started() const { return started_; }
    const KgeoBox& Box() const { return box_; }

private:
    KgeoBox box_;
    bool started_ = false;
};

// Popping keeps the slots, so an emptied stack still answers its first slot.
template <typename T>
class KgrPtrStack {
public:
    void Push(T* p)
    {
        if (count_ < static_cast<int>(slots_.size()))
            slots_[static_cast<std::size_t>(count_)] = p;
        else
            slots_.push_back(p);
        ++count_;
    }
    void Pop()
    {
        if (count_ > 0)
            --count_;
    }
    // The element at count - 1, or the first slot when the count is 0 (null when nothing was ever pushed).
    T* Top() const
    {
        if (count_ > 0)
            return slots_[static_cast<std::size_t>(count_ - 1)];
        return slots_.empty() ? nullptr : slots_.front();
    }
    int Count() const { return count_; }

private:
    std::vector<T*> slots_;
    int count_ = 0;
};
