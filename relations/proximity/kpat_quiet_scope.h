// The relations answer by their result and post nothing: the geometry helpers they call may post status
// numbers on the way (a segment pair without a crossing, a null vector, a zero-length line), which would
// flood the three-entry error stack with noise that no caller reads. The scope notes the stack at the start
// of a relation's top entry and puts it back as it was when the entry returns.
#pragma once

#include <cstdint>

#include "foundation/k_error_stack.h"

class KpatQuietScope {
public:
    KpatQuietScope() : count_(KErrorStack::Top() + 1)
    {
        for (int i = 0; i < count_ && i < KErrorStack::kCapacity; ++i) {
            codes_[i] = KErrorStack::CodeAt(i);
            severities_[i] = KErrorStack::SeverityAt(i);
        }
    }
    ~KpatQuietScope()
    {
        if (KErrorStack::Top() + 1 == count_ && Unchanged())
            return;
        KErrorStack::Clear();
        for (int i = count_ - 1; i >= 0; --i)
            KErrorStack::Push(codes_[i], severities_[i]);
    }
    KpatQuietScope(const KpatQuietScope&) = delete;
    KpatQuietScope& operator=(const KpatQuietScope&) = delete;

private:
    bool Unchanged() const
    {
        for (int i = 0; i < count_; ++i) {
            if (KErrorStack::CodeAt(i) != codes_[i] || KErrorStack::SeverityAt(i) != severities_[i])
                return false;
        }
        return true;
    }

    int count_;
    std::int32_t codes_[KErrorStack::kCapacity] = {};
    std::int32_t severities_[KErrorStack::kCapacity] = {};
};
