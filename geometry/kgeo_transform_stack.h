// KgeoTransformStack: a growable stack of affine records; the graphics device keeps its world-to-device
// mapping and the inverse mapping in two of them. Storage grows to 1, 2, 4, 8 ... records (by at most 256
// at a time) and is never shrunk; grown slots start as the identity.
#pragma once

#include "geometry/kgeo_affine.h"

class KgeoTransformStack {
public:
    KgeoTransformStack() = default;
    ~KgeoTransformStack();
    KgeoTransformStack(const KgeoTransformStack&) = delete;
    KgeoTransformStack& operator=(const KgeoTransformStack&) = delete;

    void Clear();                         // no records, no storage
    void Push(const KgeoAffine& t);       // copies t into records[top], then top + 1
    // top - 1 and out = records[top] when the stack holds a record; an empty stack answers its first slot
    // (the identity when it never held one).
    void Pop(KgeoAffine* out);
    void Top(KgeoAffine* out) const;      // records[top - 1], or the first slot when empty
    KgeoAffine* Grow(int index);          // room for records[index]; null when it cannot be allocated

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    int Depth() const { return top_; }

private:
    void FirstSlot(KgeoAffine* out) const;

    int count_ = 0;       // records that the storage holds constructed
    int capacity_ = 0;    // records allocated
    KgeoAffine* records_ = nullptr;
    int top_ = 0;         // records on the stack
};
