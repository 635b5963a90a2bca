// The process-wide error stack: eight slots of which the first three are used, newest at `top`; and the
// error logs of captured work, which a thread's calls reach instead while it captures, each with the
// severe numbers it was given.
#include "foundation/k_error_stack.h"

#include <algorithm>

namespace {

struct Slot {
    std::int32_t number;
    std::int32_t severity;
};

// All slots start as {0, 0}; `top` is -1 while the stack is empty and never exceeds kCapacity - 1.
Slot slots[KErrorStack::kSlotCount] = {};
int top = -1;

// The log of the newest capture of this thread, null while it posts to the process-wide stack.
thread_local KErrorLog* capturing = nullptr;

int clampedIndex(int n)
{
    const int i = top - (n < 0 ? 0 : n);
    return i < 0 ? 0 : i;
}

} // namespace

void KErrorStack::Push(std::int32_t number, std::int32_t severity)
{
    if (capturing != nullptr) {
        capturing->Push(number, severity);
        return;
    }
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
    if (capturing != nullptr) {
        capturing->Clear();
        return;
    }
    top = -1;
}

std::int32_t KErrorStack::CodeAt(int n)
{
    if (capturing != nullptr) {
        const KErrorLog& log = *capturing;
        return log.count_ == 0 ? 0 : log.numbers_[std::max(log.count_ - 1 - std::max(n, 0), 0)];
    }
    return top < 0 ? 0 : slots[clampedIndex(n)].number;
}

std::int32_t KErrorStack::SeverityAt(int n)
{
    if (capturing != nullptr) {
        const KErrorLog& log = *capturing;
        return log.count_ == 0 ? 0 : log.severities_[std::max(log.count_ - 1 - std::max(n, 0), 0)];
    }
    return top < 0 ? 0 : slots[clampedIndex(n)].severity;
}

int KErrorStack::Top()
{
    return capturing != nullptr ? capturing->count_ - 1 : top;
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

void KErrorLog::Push(std::int32_t number, std::int32_t severity)
{
    if (severity == KSeveritySevere)
        NoteSevere(number);
    if (count_ == KErrorStack::kCapacity) {
        for (int i = 1; i < count_; ++i) {
            numbers_[i - 1] = numbers_[i];
            severities_[i - 1] = severities_[i];
        }
        --count_;
    }
    numbers_[count_] = number;
    severities_[count_] = severity;
    ++count_;
}

void KErrorLog::Clear()
{
    count_ = 0;
    cleared_ = true;
    severeCount_ = 0;
    severeOverflow_ = false;
}

void KErrorLog::NoteSevere(std::int32_t number)
{
    if (std::find(severe_, severe_ + severeCount_, number) != severe_ + severeCount_)
        return;
    if (severeCount_ == kSevereKept)
        severeOverflow_ = true;
    else
        severe_[severeCount_++] = number;
}

bool KErrorLog::HeldSevere(std::int32_t number) const
{
    return severeOverflow_ || std::find(severe_, severe_ + severeCount_, number) != severe_ + severeCount_;
}

void KErrorLog::Post() const
{
    if (cleared_)
        KErrorStack::Clear();
    if (capturing != nullptr) {
        for (int i = 0; i < severeCount_; ++i)
            capturing->NoteSevere(severe_[i]);
        capturing->severeOverflow_ = capturing->severeOverflow_ || severeOverflow_;
    }
    for (int i = 0; i < count_; ++i)
        KErrorStack::Push(numbers_[i], severities_[i]);
}

KErrorCapture::KErrorCapture(KErrorLog& log) : outer_(capturing)
{
    capturing = &log;
}

KErrorCapture::~KErrorCapture()
{
    capturing = outer_;
}
