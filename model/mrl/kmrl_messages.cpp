// Posting messages of the manufacturing library: see kmrl_messages.h.
#include "model/mrl/kmrl_messages.h"

#include "foundation/k_error_stack.h"

int KmrlPost(std::int32_t number)
{
    KErrorStack::Push(number, KSeverityStatus);
    return 0;
}
