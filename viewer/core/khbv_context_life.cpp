// The end of a viewer context: a destroy asked while an entry into the context is on the stack (a host
// callback, a drained message or a canvas event calling back in) is carried out by the outermost entry
// as it returns. See KhbvBusyScope in khbv_context.h.
#include "viewer/core/khbv_context.h"

void KhbvContext::Destroy(KhbvContext* context)
{
    if (context == nullptr)
        return;
    // The host that owned the callbacks is going: from here on none of them is called, neither by the work
    // still on the stack nor by the handlers and canvases that report while they are taken down.
    context->callbacks = KhbvCallbacks{};
    if (context->entries > 0) {
        context->destroyAsked = true;
        return;
    }
    delete context;
}

KhbvBusyScope::KhbvBusyScope(KhbvContext* context, std::int32_t task) : context_(context), task_(0)
{
    if (context_ == nullptr)
        return;
    ++context_->entries;
    task_ = task & ~context_->busy;
    context_->busy |= task_;
}

KhbvBusyScope::~KhbvBusyScope()
{
    if (context_ == nullptr)
        return;
    context_->busy &= ~task_;
    if (--context_->entries == 0 && context_->destroyAsked) {
        context_->destroyAsked = false;
        delete context_;
    }
}
