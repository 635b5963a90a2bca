// The process-wide error stack: eight slots of which the first three are used, newest at `top`.
#include "foundation/k_error_stack.h"

namespace {

struct Slot {
    std::int32_t number;
    std::int32_t severity;
};

// All slots start as {0, 0}; `top` is -1 while the stack is empty and never exceeds kCapacity - 1.
Slot slots[KErrorStack::kSlotCount] = {};
int top = -1;

int clampedIndex(int n)
{
    const int i = top - (n < 0 ? 0 : n);
    return i < 0 ? 0 : i;
}

} // namespace

void KErrorStack::Push(std::int32_t number, std::int32_t severity)
{
    ++top;
    if (top >= kCapacity) {
        for (int i = 1; i < kCapacity; ++i)
            slots[i - 1] = slots[i];
        top = kCapacity - 1;
    }
    slots[top] = {number, severity};
}

void KErrorStack::Clear()
{
    top = -1;
}

std::int32_t KErrorStack::CodeAt(int n)
{
    return top < 0 ? 0 : slots[clampedIndex(n)].number;
}

std::int32_t KErrorStack::SeverityAt(int n)
{
    return top < 0 ? 0 : slots[clampedIndex(n)].severity;
}

int KErrorStack::Top()
{
    return top;
}

int KReportError(std::int32_t number)
{
    KErrorStack::Push(number, KSeverityError);
    return 0;
}

int KReportSevereError(std::int32_t number)
{
    KErrorStack::Push(number, KSeveritySevere);
    return 0;
}
