// Growth and access of the transform stack.
#include "geometry/kgeo_transform_stack.h"

#include <algorithm>
#include <cstdint>
#include <new>

// Keeps affine records in one heap array that the class owns and frees. Push asks Grow for the
// slot at the top and copies into it; Pop and Top copy records out. A popped record stays in the
// array, so an emptied stack still answers whatever was last written to its bottom slot.
KgeoTransformStack::~KgeoTransformStack()
{
    delete[] records_;
}

void KgeoTransformStack::Clear()
{
    delete[] records_;
    records_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    top_ = 0;
}

KgeoAffine* KgeoTransformStack::Grow(int index)
{
    index = std::max(index, 0);
    if (index >= capacity_) {
        // The step is the present capacity held between 1 and 256: index 4 at capacity 4 gives 8,
        // index 512 at capacity 512 gives 768.
        const std::int64_t step = std::min(std::max(capacity_, 1), 256);
        const std::int64_t wanted = std::int64_t{index} + step;
        if (wanted > INT32_MAX)
            return nullptr;
        KgeoAffine* grown = new (std::nothrow) KgeoAffine[wanted];   // every record the identity
        if (!grown)
            return nullptr;
        std::copy(records_, records_ + count_, grown);
        delete[] records_;
        records_ = grown;
        capacity_ = static_cast<int>(wanted);
    }
    if (index >= count_)
        count_ = index + 1;
    return &records_[index];
}

void KgeoTransformStack::Push(const KgeoAffine& t)
{
    KgeoAffine* slot = Grow(top_);
    if (!slot)
        return;
    *slot = t;
    ++top_;
}

void KgeoTransformStack::FirstSlot(KgeoAffine* out) const
{
    *out = records_ ? records_[0] : KgeoAffine();
}

void KgeoTransformStack::Pop(KgeoAffine* out)
{
    if (top_ > 0) {
        --top_;
        *out = records_[top_];
    } else {
        FirstSlot(out);
    }
}

void KgeoTransformStack::Top(KgeoAffine* out) const
{
    if (top_ > 0)
        *out = records_[top_ - 1];
    else
        FirstSlot(out);
}
